/*
 * Fills a Cell with one kind of value, turning calendar values into serials of the 1900 date
 * system: whole days from 1 January 1900, plus a fraction of a day for times. Dates before 1900
 * fall back to day/month/year text, with the time appended for date-times. Non-finite numbers
 * leave the cell empty, and text is made well formed and cut to the cell limit.
 */
#include "cell.h"

#include "unicode_text.h"

#include <cmath>
#include <cstdio>

namespace zerkel {

namespace {

constexpr double kSecondsPerDay = 86400.0;

// Days from 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(long long year, unsigned month, unsigned day)
{
    // Counts years from March so a leap day ends the year. Eras are 400 years of 146097 days.
    // Example: 2000-03-01 gives era 5, dayOfEra 0 and 730485 − 719468 = 11017.
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

// The serial day of the 1900 date system, which counts a 29 February 1900
// that never was: day 1 is 1 January 1900, day 61 is 1 March 1900.
bool serialDay(int year, int month, int day, double& serial)
{
    if (year < 1900)
        return false;
    const long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const long long firstOfMarch1900 = daysFromCivil(1900, 3, 1);
    const long long lastOfDecember1899 = daysFromCivil(1899, 12, 31);
    // Days from 31 December 1899, plus one from March 1900 on. So 1 January 1900 is 1, 28 February
    // is 59 and 1 March is 61. 1 January 2000 is 36525 + 1 = 36526.
    serial = static_cast<double>(days < firstOfMarch1900 ? days - lastOfDecember1899 : days - lastOfDecember1899 + 1);
    return true;
}

std::string dateText(int year, int month, int day)
{
    char text[32];
    // Zero padded, day first: 5 March 1899 gives "05/03/1899".
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", day, month, year);
    return text;
}

std::string timeText(double secondsOfDay)
{
    // Fractions of a second are dropped: 3661.9 gives "01:01:01".
    const auto whole = static_cast<long>(secondsOfDay);
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

} // namespace

void Cell::setNumber(double value)
{
    // NaN and infinities leave the cell empty and leave number as it was.
    if (!std::isfinite(value)) {
        kind = CellKind::Empty;
        return;
    }
    kind = CellKind::Number;
    number = value;
}

void Cell::setBoolean(bool value)
{
    kind = CellKind::Boolean;
    number = value ? 1 : 0;
}

void Cell::setText(std::string_view value)
{
    kind = CellKind::Text;
    assignWellFormed(text, value, kMaxCellText);
}

void Cell::setDate(int year, int month, int day)
{
    // serialDay writes straight into number, and leaves it untouched when it returns false.
    if (!serialDay(year, month, day, number)) {
        setText(dateText(year, month, day));
        return;
    }
    kind = CellKind::Date;
}

void Cell::setDateTime(int year, int month, int day, double secondsOfDay)
{
    if (!serialDay(year, month, day, number)) {
        setText(dateText(year, month, day) + ' ' + timeText(secondsOfDay));
        return;
    }
    kind = CellKind::DateTime;
    // The time is added as a fraction of a day: 43200 seconds adds 0.5.
    number += secondsOfDay / kSecondsPerDay;
}

void Cell::setTime(double secondsOfDay)
{
    kind = CellKind::Time;
    number = secondsOfDay / kSecondsPerDay;
}

} // namespace zerkel
