#pragma once
// Dates are day serials counted from 30/12/1899 with the time of day as the
// fraction, as the stored tables hold them. The empty date is day -657434
// (01/01/0100): it is what a date field holds when nothing was entered and it
// shows blank.
#include <cmath>
#include <compare>
#include <optional>
#include <string>

namespace kodavi {

class Date {
public:
    static constexpr double kEmptySerial = -657434.0;

    constexpr Date() = default;  // the empty date
    static constexpr Date fromSerial(double serial) { return Date(serial); }
    static constexpr Date empty() { return Date(); }
    // Proleptic Gregorian; nullopt for an impossible day (31/02, month 13...).
    static std::optional<Date> fromYMD(int year, int month, int day);
    // Like fromYMD but rolls over out-of-range months and days (month 13 ->
    // January next year, day 0 -> last day of the previous month).
    static Date serialOf(int year, int month, int day);
    static Date fromYMDHMS(int year, int month, int day, int hour, int minute, int second);

    constexpr double serial() const { return serial_; }
    bool isEmpty() const { return serial_ == kEmptySerial; }
    // Whole day number. Before 30/12/1899 the serial counts days backwards and
    // adds the time of day away from zero (06:00 on 29/12/1899 is -1.25), so
    // the fraction is dropped toward zero.
    long dayNumber() const { return static_cast<long>(std::trunc(serial_)); }
    Date dateOnly() const { return Date(std::trunc(serial_)); }
    // Moves by whole days keeping the time of day.
    Date addDays(long days) const {
        const double day = std::trunc(serial_);
        const double time = std::fabs(serial_ - day);
        const double moved = day + static_cast<double>(days);
        return Date(moved >= 0 ? moved + time : moved - time);
    }
    // Time of day as a fraction of a day (0 <= t < 1).
    double timeOfDay() const { return std::fabs(serial_ - std::trunc(serial_)); }

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    // 1 = Sunday ... 7 = Saturday.
    int weekday() const;

    // "dd/mm/yyyy"; empty text for the empty date.
    std::string toDMY() const;

    friend constexpr auto operator<=>(Date a, Date b) = default;
    friend constexpr bool operator==(Date a, Date b) = default;

private:
    constexpr explicit Date(double serial) : serial_(serial) {}
    double serial_ = kEmptySerial;
};

}  // namespace kodavi
