// The calendar core shared by every date and time function: breaking the server's values down into
// calendar fields and building them back (through the server's client library), leap years and
// month lengths, the day count from 1 January 1900, weekdays, and the two week numberings.
#pragma once

#include "tarvo/frame.h"

#include <ctime>

namespace tarvo {

// Broken-down forms through the client library: every field of std::tm is filled, tm_wday and
// tm_yday included. The encoders read year, month, day, hour, minute and second only, and carry a
// day of month outside the month into the neighbouring months.
std::tm decode(const ISC_TIMESTAMP& ts) noexcept;
std::tm decode_date(ISC_DATE d) noexcept;
std::tm decode_time(ISC_TIME t) noexcept;
ISC_TIMESTAMP encode(const std::tm& fields) noexcept;
ISC_DATE encode_date(const std::tm& fields) noexcept;
ISC_TIME encode_time(const std::tm& fields) noexcept;

inline constexpr ISC_TIME kTicksPerSecond = 10000;     // the time word counts ten-thousandths
inline constexpr int kSecondsPerDay = 86400;

constexpr bool is_leap_year(int year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days in a month; any month number outside 1 to 12 has 31 days.
int intern_daysofmonth(int month, int year) noexcept;
// Days in the month that the fields name.
int daysoftsmonth(const std::tm& fields) noexcept;
// Days since 1 January 1900 (day 0). Before 1900 only the day's place within its own year counts.
int intern_dtime(const ISC_TIMESTAMP* ts) noexcept;
// The same count from fields already decoded (tm_year and tm_yday are read).
int day_count(const std::tm& fields) noexcept;
// 1 to 366.
int intern_dayofyear(const ISC_TIMESTAMP* ts) noexcept;
// 1 = Sunday to 7 = Saturday.
int intern_dayofweek(const ISC_TIMESTAMP* ts) noexcept;
// Sunday-based week (a week belongs to the year of its Wednesday); stores week and week-year,
// returns the week-year.
int i_week_of_year(const ISC_TIMESTAMP* ts, int* week, int* year) noexcept;
// Weekday (1 = Sunday) of 1 January of the timestamp's year plus offset.
int intern_wd11(const ISC_TIMESTAMP* ts, int offset) noexcept;
// ISO 8601 week number, 1 to 53.
int intern_kalenderwoche(const ISC_TIMESTAMP* ts) noexcept;

// The timestamp moved by n seconds, its fraction of a second dropped.
ISC_TIMESTAMP seconds_later(const ISC_TIMESTAMP& ts, int n) noexcept;
// The same in a result block (nullptr when no block can be had).
ISC_TIMESTAMP* addseconds(const ISC_TIMESTAMP* ts, int n) noexcept;

}  // namespace tarvo

// A result block holding the timestamp built from the fields.
extern "C" TARVO_EXPORT ISC_TIMESTAMP* gen_ib_date(const struct tm* fields);
