// Building timestamp results from calendar fields and moving timestamps by wide second counts,
// for the construction, arithmetic and Easter functions. The server's day number is a signed 32-bit
// word: a year far enough from 1858 has none, and the encoder would wrap it into some unrelated
// date. Such results are SQL NULL instead.
#pragma once

#include "tarvo/calendar.h"
#include "tarvo/frame.h"

#include <cstdint>
#include <ctime>
#include <limits>

namespace tarvo::fields {

// Five million years either side of 1900 keep every day number well inside 32 bits
// (5 000 000 × 366 < 2^31).
inline constexpr std::int64_t kYearLimit = 5'000'000;

constexpr bool year_in_range(std::int64_t year) noexcept { return year >= -kYearLimit && year <= kYearLimit; }

// Floor division and the matching non-negative remainder.
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) noexcept
{
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
constexpr std::int64_t floor_mod(std::int64_t a, std::int64_t b) noexcept { return a - floor_div(a, b) * b; }

// Fields for the encoder: calendar year, month 0 to 11 (or any value the encoder carries), day,
// hour, minute, second. The caller has checked the year.
inline std::tm make_fields(std::int64_t year, int mon0, int mday, int hour = 0, int minute = 0, int second = 0) noexcept
{
    std::tm f{};
    f.tm_year = static_cast<int>(year - 1900);
    f.tm_mon = mon0;
    f.tm_mday = mday;
    f.tm_hour = hour;
    f.tm_min = minute;
    f.tm_sec = second;
    return f;
}

// A timestamp result built from the fields, or nullptr when the year has no day number.
inline ISC_TIMESTAMP* build(std::int64_t year, int mon0, int mday, int hour = 0, int minute = 0, int second = 0) noexcept
{
    if (!year_in_range(year)) return nullptr;
    const std::tm f = make_fields(year, mon0, mday, hour, minute, second);
    return gen_ib_date(&f);
}

// The timestamp moved by any number of seconds, its fraction dropped; false when the moved day
// number does not fit the 32-bit date word.
inline bool move_wide(const ISC_TIMESTAMP& ts, std::int64_t seconds, ISC_TIMESTAMP& out) noexcept
{
    const std::int64_t total = static_cast<std::int64_t>(ts.timestamp_time / kTicksPerSecond) + seconds;
    const std::int64_t days = static_cast<std::int64_t>(ts.timestamp_date) + floor_div(total, kSecondsPerDay);
    if (days < std::numeric_limits<ISC_DATE>::min() || days > std::numeric_limits<ISC_DATE>::max()) return false;
    out.timestamp_date = static_cast<ISC_DATE>(days);
    out.timestamp_time = static_cast<ISC_TIME>(floor_mod(total, kSecondsPerDay)) * kTicksPerSecond;
    return true;
}

// A result block with the moved timestamp. Moves that fit a signed 32-bit second count go through
// the shared adder; larger ones are computed exactly instead of wrapping.
inline ISC_TIMESTAMP* moved(const ISC_TIMESTAMP& ts, std::int64_t seconds) noexcept
{
    if (seconds >= std::numeric_limits<int>::min() && seconds <= std::numeric_limits<int>::max())
        return addseconds(&ts, static_cast<int>(seconds));
    ISC_TIMESTAMP out;
    if (!move_wide(ts, seconds, out)) return nullptr;
    return timestamp_result(out);
}

}  // namespace tarvo::fields
