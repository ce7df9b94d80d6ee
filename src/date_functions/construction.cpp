// Timestamps, dates and times built from numbers; a timestamp cut down to its date or its time;
// moves by seconds up to years with month-end clamping; day fractions; UTC and local time.
#include "field_build.h"
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/rounding.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>

namespace {

using tarvo::fields::build;
using tarvo::fields::floor_div;
using tarvo::fields::moved;

constexpr bool month_ok(int m) noexcept { return m >= 1 && m <= 12; }
constexpr bool day_ok(int d) noexcept { return d >= 1 && d <= 31; }
constexpr bool clock_ok(int h, int mi, int s) noexcept
{
    return h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
}

// A day the month lacks is only tested against 1 to 31: the encoder carries 30 February into March.
ISC_TIMESTAMP* encode_checked(int year, int month, int day, int hour, int minute, int second) noexcept
{
    if (!month_ok(month) || !day_ok(day) || !clock_ok(hour, minute, second)) return nullptr;
    return build(year, month - 1, day, hour, minute, second);
}

bool date_fields(int year, int month, int day, std::tm& f) noexcept
{
    if (!month_ok(month) || !day_ok(day) || !tarvo::fields::year_in_range(year)) return false;
    f = tarvo::fields::make_fields(year, month - 1, day);
    return true;
}

// The months are counted from year 0 with a floor division, so that dates before 1900 (whose month
// total is negative) land on a month 0 to 11 of the right year and the clamps apply to them too.
struct YearMonth {
    std::int64_t year;   // calendar year
    int mon0;            // 0 = January
};
YearMonth shift_months(const std::tm& f, std::int64_t months) noexcept
{
    const std::int64_t t = static_cast<std::int64_t>(f.tm_year) * 12 + f.tm_mon + months;
    const std::int64_t y = floor_div(t, 12);
    return {y + 1900, static_cast<int>(t - y * 12)};
}

constexpr bool thirty_day_month(int mon0) noexcept { return mon0 == 3 || mon0 == 5 || mon0 == 8 || mon0 == 10; }

// The day clamped into the month (February by the leap rule of `year`, April, June, September,
// November at 30).
int clamp_day(int day, int mon0, std::int64_t year) noexcept
{
    if (mon0 == 1 && day > 28) return tarvo::is_leap_year(static_cast<int>(year)) ? 29 : 28;
    if (day > 30 && thirty_day_month(mon0)) return 30;
    return day;
}

// incdate and incdatetime: months and years as one step, clamped, then the wide move in seconds.
ISC_TIMESTAMP* inc_date(const ISC_TIMESTAMP& ts, std::int64_t move_seconds, int months, int years) noexcept
{
    const std::tm f = tarvo::decode(ts);
    const YearMonth ym = shift_months(f, months);
    if (!tarvo::fields::year_in_range(ym.year)) return nullptr;
    const std::int64_t year = ym.year + years;
    if (!tarvo::fields::year_in_range(year)) return nullptr;
    int day = f.tm_mday;
    if (ym.mon0 == 1) {
        // February: clamped by the leap rule of the year the months lead to, and once more if the
        // years step then lands on a common year.
        if (day > 28) {
            day = tarvo::is_leap_year(static_cast<int>(ym.year)) ? 29 : 28;
            if (day == 29 && !tarvo::is_leap_year(static_cast<int>(year))) day = 28;
        }
    } else {
        day = clamp_day(day, ym.mon0, ym.year);
    }
    const std::tm g = tarvo::fields::make_fields(year, ym.mon0, day, f.tm_hour, f.tm_min, f.tm_sec);
    return moved(tarvo::encode(g), move_seconds);
}

// The day number and time word of a day count with a fraction. The whole part is the floor, so
// that negative values (days before 17 November 1858) keep a time of day from 0 up, as the
// timestamp itself does; a fraction that rounds up to a whole day is carried into the next day.
bool split_day_fraction(double x, std::int64_t& days, ISC_TIME& ticks) noexcept
{
    constexpr double kTicksPerDay = 864000000.0;
    if (!std::isfinite(x)) return false;
    const double whole = std::floor(x);
    if (whole < static_cast<double>(std::numeric_limits<ISC_DATE>::min()) ||
        whole > static_cast<double>(std::numeric_limits<ISC_DATE>::max()))
        return false;
    days = static_cast<std::int64_t>(whole);
    const double t = intern_zahlrunden((x - whole) * kTicksPerDay, 0);
    if (t >= kTicksPerDay) {
        ++days;
        ticks = 0;
    } else {
        ticks = static_cast<ISC_TIME>(t);
    }
    return true;
}

}  // namespace

// ---- construction ----

extern "C" TARVO_EXPORT ISC_TIMESTAMP* encodetimestamp(const int* year, const int* month, const int* day,
                                                       const int* hour, const int* minute, const int* second)
{
    if (tarvo::any_null(year, month, day, hour, minute, second)) return nullptr;
    return encode_checked(*year, *month, *day, *hour, *minute, *second);
}

extern "C" TARVO_EXPORT ISC_TIMESTAMP* r_encodedatetime(const int* day, const int* month, const int* year,
                                                        const int* hour, const int* minute, const int* second)
{
    if (tarvo::any_null(day, month, year, hour, minute, second)) return nullptr;
    return encode_checked(*year, *month, *day, *hour, *minute, *second);
}

extern "C" TARVO_EXPORT ISC_TIMESTAMP* r_encodedate(const int* day, const int* month, const int* year)
{
    if (tarvo::any_null(day, month, year)) return nullptr;
    return encode_checked(*year, *month, *day, 0, 0, 0);
}

extern "C" TARVO_EXPORT ISC_DATE* encodedate(const int* year, const int* month, const int* day)
{
    if (tarvo::any_null(year, month, day)) return nullptr;
    std::tm f;
    if (!date_fields(*year, *month, *day, f)) return nullptr;
    return tarvo::date_result(tarvo::encode_date(f));
}

extern "C" TARVO_EXPORT ISC_DATE* encodedatenull(const int* year, const int* month, const int* day)
{
    if (tarvo::any_null(year, month, day)) return nullptr;
    std::tm f;
    if (!date_fields(*year, *month, *day, f)) return nullptr;
    const ISC_DATE d = tarvo::encode_date(f);
    // A day the month does not have was carried into the next month: that date does not exist.
    if (tarvo::decode_date(d).tm_mon != f.tm_mon) return nullptr;
    return tarvo::date_result(d);
}

extern "C" TARVO_EXPORT ISC_TIME* encodetime(const int* hour, const int* minute, const int* second)
{
    if (tarvo::any_null(hour, minute, second)) return nullptr;
    if (!clock_ok(*hour, *minute, *second)) return nullptr;
    std::tm f{};
    f.tm_hour = *hour;
    f.tm_min = *minute;
    f.tm_sec = *second;
    return tarvo::time_result(tarvo::encode_time(f));
}

extern "C" TARVO_EXPORT ISC_TIME* encodetimenull(const int* hour, const int* minute, const int* second)
{
    // After the range tests every clock time reads back unchanged, so there is nothing more to refuse.
    return encodetime(hour, minute, second);
}

extern "C" TARVO_EXPORT ISC_TIMESTAMP* striptime(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    return tarvo::timestamp_result(ISC_TIMESTAMP{ts->timestamp_date, 0});
}

extern "C" TARVO_EXPORT ISC_TIMESTAMP* stripdate(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    // Day 0 of January 1900 is what the encoder makes of zero date fields: 31 December 1899.
    std::tm f = tarvo::decode(*ts);
    f.tm_mday = 0;
    f.tm_mon = 0;
    f.tm_year = 0;
    return gen_ib_date(&f);
}

// ---- moving a timestamp ----

namespace {
ISC_TIMESTAMP* add_units(const ISC_TIMESTAMP* ts, const int* n, std::int64_t unit_seconds) noexcept
{
    if (tarvo::any_null(ts, n)) return nullptr;
    // The product is formed in 64 bits: a count beyond the 32-bit second range still moves exactly.
    return moved(*ts, static_cast<std::int64_t>(*n) * unit_seconds);
}
}  // namespace

extern "C" TARVO_EXPORT ISC_TIMESTAMP* addsecond(const ISC_TIMESTAMP* ts, const int* n) { return add_units(ts, n, 1); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* addminute(const ISC_TIMESTAMP* ts, const int* n) { return add_units(ts, n, 60); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* addhour(const ISC_TIMESTAMP* ts, const int* n) { return add_units(ts, n, 3600); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* addday(const ISC_TIMESTAMP* ts, const int* n) { return add_units(ts, n, 86400); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* addweek(const ISC_TIMESTAMP* ts, const int* n) { return add_units(ts, n, 604800); }

extern "C" TARVO_EXPORT ISC_TIMESTAMP* addmonth(const ISC_TIMESTAMP* ts, const int* n)
{
    if (tarvo::any_null(ts, n)) return nullptr;
    const std::tm f = tarvo::decode(*ts);
    const YearMonth ym = shift_months(f, *n);
    if (!tarvo::fields::year_in_range(ym.year)) return nullptr;
    return build(ym.year, ym.mon0, clamp_day(f.tm_mday, ym.mon0, ym.year), f.tm_hour, f.tm_min, f.tm_sec);
}

extern "C" TARVO_EXPORT ISC_TIMESTAMP* addyear(const ISC_TIMESTAMP* ts, const int* n)
{
    if (tarvo::any_null(ts, n)) return nullptr;
    const std::tm f = tarvo::decode(*ts);
    const std::int64_t year = static_cast<std::int64_t>(f.tm_year) + 1900 + *n;
    if (!tarvo::fields::year_in_range(year)) return nullptr;
    int mon0 = f.tm_mon;
    int day = f.tm_mday;
    // 29 February of a year that has none is 1 March, not 28 February.
    if (mon0 == 1 && day == 29 && !tarvo::is_leap_year(static_cast<int>(year))) {
        mon0 = 2;
        day = 1;
    }
    return build(year, mon0, day, f.tm_hour, f.tm_min, f.tm_sec);
}

extern "C" TARVO_EXPORT ISC_TIMESTAMP* incdate(const ISC_TIMESTAMP* ts, const int* days, const int* months,
                                               const int* years)
{
    if (tarvo::any_null(ts, days, months, years)) return nullptr;
    return inc_date(*ts, static_cast<std::int64_t>(*days) * 86400, *months, *years);
}

extern "C" TARVO_EXPORT ISC_TIMESTAMP* incdatetime(const ISC_TIMESTAMP* ts, const int* days, const int* months,
                                                   const int* years, const int* hours, const int* minutes,
                                                   const int* seconds)
{
    if (tarvo::any_null(ts, days, months, years, hours, minutes, seconds)) return nullptr;
    const std::int64_t move = static_cast<std::int64_t>(*days) * 86400 + static_cast<std::int64_t>(*hours) * 3600 +
                              static_cast<std::int64_t>(*minutes) * 60 + *seconds;
    return inc_date(*ts, move, *months, *years);
}

// ---- day fractions ----

extern "C" TARVO_EXPORT ISC_TIMESTAMP* doubletodate(const double* x)
{
    if (!x) return nullptr;
    std::int64_t days;
    ISC_TIME ticks;
    if (!split_day_fraction(*x, days, ticks) || days > std::numeric_limits<ISC_DATE>::max()) return nullptr;
    return tarvo::timestamp_result(ISC_TIMESTAMP{static_cast<ISC_DATE>(days), ticks});
}

extern "C" TARVO_EXPORT ISC_TIMESTAMP* doubletotime(const double* x)
{
    if (!x) return nullptr;
    std::int64_t days;
    ISC_TIME ticks;
    // Only the time of day counts here; a fraction that rounds to a whole day is midnight.
    if (!split_day_fraction(*x, days, ticks)) return nullptr;
    return tarvo::timestamp_result(ISC_TIMESTAMP{0, ticks});
}

// ---- UTC and local time ----

namespace {
ISC_TIMESTAMP* from_calendar_time(std::time_t t, bool local) noexcept
{
    std::tm out{};
    if (!(local ? localtime_r(&t, &out) : gmtime_r(&t, &out))) return nullptr;
    return build(static_cast<std::int64_t>(out.tm_year) + 1900, out.tm_mon, out.tm_mday, out.tm_hour, out.tm_min,
                 out.tm_sec);
}
}  // namespace

extern "C" TARVO_EXPORT ISC_TIMESTAMP* utc2local(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    std::tm f = tarvo::decode(*ts);
    // The fields name a UTC instant: timegm reads them as such directly, so neither the zone's
    // summer time nor a historical change of its standard offset can shift the instant.
    f.tm_isdst = 0;
    const std::time_t t = timegm(&f);
    return from_calendar_time(t, true);
}

namespace {
// The zone's offset east of UTC at instant t.
bool offset_at(std::time_t t, long& offset) noexcept
{
    std::tm out{};
    if (!localtime_r(&t, &out)) return false;
    offset = out.tm_gmtoff;
    return true;
}

// The instant whose local wall-clock fields are f. In the hour that repeats when summer time ends
// the fields name two instants, and in the hour skipped when it begins they name none; mktime
// settles both by a guess it keeps from its earlier calls (one for the whole process, shared by
// every thread), so its answer would depend on what was converted before. Here the offset in
// force before the change decides, every time: the first of the two instants of a repeated hour,
// and a skipped time read with the offset it would have had. No zone changes its offset twice
// within two days, so the offsets a day either side of the fields are the only candidates.
bool local_instant(std::tm f, std::time_t& t) noexcept
{
    f.tm_isdst = 0;
    const std::time_t wall = timegm(&f);   // the fields read as UTC
    long before = 0, after = 0;
    if (!offset_at(wall - 86400, before) || !offset_at(wall + 86400, after)) return false;
    for (const long offset : {before, after}) {
        long actual = 0;
        if (offset_at(wall - offset, actual) && actual == offset) {
            t = wall - offset;
            return true;
        }
    }
    t = wall - before;
    return true;
}
}  // namespace

extern "C" TARVO_EXPORT ISC_TIMESTAMP* local2utc(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    std::time_t t;
    if (!local_instant(tarvo::decode(*ts), t)) return nullptr;
    return from_calendar_time(t, false);
}

extern "C" TARVO_EXPORT double* tzvalue_to_utc()
{
    tzset();
    return tarvo::double_result(static_cast<double>(timezone) / 3600.0);
}
