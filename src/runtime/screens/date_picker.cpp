/*
 * Opens the screen host's month view for a date field and writes the day chosen back as text in
 * the field's picture. PickDateForField wraps PickDate with the screen's busy flag and the
 * control's enabled state, then reads the text back into the field's value.
 */
#include "runtime/screens/date_picker.h"

#include "runtime/values/clock.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/screen_host.h"
#include "runtime/values/field_text.h"
#include "runtime/values/date_rules.h"

namespace kodavi::date_picker {

Date MonthViewStart(Date date) {
    if (!date.isEmpty()) {
        const int year = date.year();
        // Years outside 1601 to 9999 fall back to today, and the time part is dropped.
        if (year >= 1601 && year <= 9999) return date.dateOnly();
    }
    return Clock::today();
}

Placement CalendarPlacement(int controlLeft, int controlTop, int controlWidth,
                            int calendarWidth, int calendarHeight, int screenWidth,
                            int screenHeight) {
    Placement p{controlLeft + controlWidth, controlTop};
    // Example: a control at left 500 and 100 wide, with a calendar 250 wide on an 800-wide screen.
    // 600 + 250 passes 800, so the calendar moves to 500 - 250 = 250.
    if (p.left + calendarWidth > screenWidth) p.left = controlLeft - calendarWidth;
    if (p.top + calendarHeight > screenHeight) p.top = controlTop - calendarHeight;
    return p;
}

std::string PickDate(const std::string& fieldText, Screen& form, const std::string& control,
                     const std::string& picture) {
    bool error = false;
    Date picked = field_text::StrToDateTime(fieldText, picture, Date::empty(), error);
    // An empty text is not an error and stays the empty date.
    if (error) picked = Clock::today();
    if (ScreenHost* host = CurrentScreenHost()) {
        if (auto day = host->ShowCalendar(form, control, MonthViewStart(picked))) picked = *day;
    }
    return date_rules::FormatDate(picked, picture);
}

bool PickDateForField(Screen& form, const std::string& control, const std::string& picture,
                      Date& value) {
    const bool wasBusy = form.IsBusy;
    form.IsBusy = true;  // the screen refuses to close while the calendar is open
    form.SetEnabled(control, false);
    const std::string text = PickDate(form.Text(control), form, control, picture);
    form.SetText(control, text);
    form.SetEnabled(control, true);
    bool error = false;
    // The field's previous value is the reference date for reading the text.
    value = field_text::StrToDateTime(text, picture, value, error);
    form.SetFocusTo({control});
    // The earlier busy state is restored rather than cleared, so a busy period already under way
    // is kept.
    form.IsBusy = wasBusy;
    return !error;
}

}  // namespace kodavi::date_picker
