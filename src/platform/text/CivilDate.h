/*
 * Converts between calendar dates and day numbers with integer arithmetic alone, so everything can
 * run at compile time. Both directions count in 400-year eras of 146097 days whose years begin in
 * March, and are inverses for valid dates; the assertions at the end check this at chosen points.
 */
#pragma once
// Internal: proleptic Gregorian calendar arithmetic on day numbers counted
// from 0001-01-01 (day 0).

#include <cstdint>

namespace engine::civil {

struct Date {
    int year;
    int month;
    int day;
};

constexpr bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Returns 0 for a month outside 1 to 12, tested before the table is indexed.
constexpr int DaysInMonth(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days from 0001-01-01 to the date (valid dates only).
constexpr std::int64_t DaysFromCivil(int year, int month, int day) {
    // Counting years from March puts the leap day last.
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = y / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    // Gives the days before a month counted from March: 0 for March, (153 + 2) / 5 = 31 for April,
    // (306 + 2) / 5 = 61 for May.
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 0000-03-01 is day -306 from 0001-01-01.
    return era * 146097 + dayOfEra - 306;
}

// Day 719162 gives z 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and mp 10, which
// is 1970-01-01.
constexpr Date CivilFromDays(std::int64_t days) {
    const std::int64_t z = days + 306;
    const std::int64_t era = z / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters only on an era's final
    // day: 146096 gives 145999 / 365 = 399, where 146000 would give year 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

static_assert(DaysFromCivil(1, 1, 1) == 0);
static_assert(DaysFromCivil(1970, 1, 1) == 719162);
static_assert(CivilFromDays(719162).year == 1970 && CivilFromDays(719162).month == 1);
static_assert(CivilFromDays(DaysFromCivil(2024, 2, 29)).day == 29);
static_assert(CivilFromDays(DaysFromCivil(9999, 12, 31)).year == 9999);

}  // namespace engine::civil
