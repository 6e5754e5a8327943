// vn_mcal_mod — the pop-up calendar of date fields
#pragma once
// The pop-up calendar of the date fields: a right click on a date field opens
// a month view beside it; a click on a day writes that day into the field,
// dismissing it (Escape, a click elsewhere) leaves the date it opened with.
#include <string>

#include "runtime/values/date.h"

namespace kodavi {
class Screen;
}

namespace kodavi::date_picker {

// Reads the field text by the picture (an unreadable text: today; an empty
// text: the empty date), lets the user pick a day in the month view beside
// the control and returns the day picked, or the date read when nothing was
// picked, formatted by the picture (the empty date gives "").
std::string PickDate(const std::string& fieldText, Screen& form, const std::string& control,
                     const std::string& picture);

// What a date field does on a right click (the screen's OnMouseDown calls it
// for button 2): refuses the screen's close meanwhile, disables the field,
// picks, puts the text back, enables the field, reads the text into `value`
// (its previous value is the reference for a two-digit year; unreadable: the
// empty date) and puts the focus on the field. Returns false when the text
// could not be read.
bool PickDateForField(Screen& form, const std::string& control, const std::string& picture,
                      Date& value);

// The day the month view opens on: the date itself when its year is within
// 1601 to 9999, else today.
Date MonthViewStart(Date date);

// Where the calendar goes (screen pixels): its left edge on the control's
// right edge and its top on the control's top; on the control's left side
// when it would pass the right edge of the screen, above the control's top
// edge when it would pass the bottom.
struct Placement {
    int left = 0;
    int top = 0;
};
Placement CalendarPlacement(int controlLeft, int controlTop, int controlWidth,
                            int calendarWidth, int calendarHeight, int screenWidth,
                            int screenHeight);

}  // namespace kodavi::date_picker
