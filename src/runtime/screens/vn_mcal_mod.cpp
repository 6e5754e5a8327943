/*
 * Opens a calendar beside a date field and writes the chosen day back in the field's picture.
 * PickDate parses the field text and falls back to today on a parse error. It then asks the
 * current screen host for a day and formats the result. PickDateForField marks the form busy and
 * disables the control around that call, then parses the new text into the caller's value.
 */
#include "runtime/screens/vn_mcal_mod.h"

#include "runtime/values/clock.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/screen_host.h"
#include "runtime/values/vn_stdfu_mod.h"
#include "runtime/values/vndtfun_mod.h"

namespace kodavi::vn_mcal_mod {

// An empty date or a year outside 1601 to 9999 opens the calendar on today; otherwise the time
// part is dropped.
Date MonthViewStart(Date date) {
    if (!date.isEmpty()) {
        const int year = date.year();
        if (year >= 1601 && year <= 9999) return date.dateOnly();
    }
    return Clock::today();
}

Placement CalendarPlacement(int controlLeft, int controlTop, int controlWidth,
                            int calendarWidth, int calendarHeight, int screenWidth,
                            int screenHeight) {
    // Placed right of the control at its top, then flipped to its left or above it when it would
    // pass the screen edge.
    Placement p{controlLeft + controlWidth, controlTop};
    if (p.left + calendarWidth > screenWidth) p.left = controlLeft - calendarWidth;
    if (p.top + calendarHeight > screenHeight) p.top = controlTop - calendarHeight;
    return p;
}

std::string PickDate(const std::string& fieldText, Screen& form, const std::string& control,
                     const std::string& picture) {
    bool error = false;
    Date picked = vn_stdfu_mod::StrToDateTime(fieldText, picture, Date::empty(), error);
    if (error) picked = Clock::today();
    if (ScreenHost* host = CurrentScreenHost()) {
        if (auto day = host->ShowCalendar(form, control, MonthViewStart(picked))) picked = *day;
    }
    return vndtfun_mod::FormatDate(picked, picture);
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
    value = vn_stdfu_mod::StrToDateTime(text, picture, value, error);
    form.SetFocusTo({control});
    form.IsBusy = wasBusy;
    return !error;
}

}  // namespace kodavi::vn_mcal_mod
