// The calendar that every date function counts with: timestamps broken into fields and built back
// through the client library, day counts, weekdays, weeks, and the builders other families share.
#include "tarvo/calendar.h"

#include <cstdint>

namespace tarvo {

std::tm decode(const ISC_TIMESTAMP& ts) noexcept
{
    std::tm fields{};
    isc_decode_timestamp(&ts, &fields);
    return fields;
}

std::tm decode_date(ISC_DATE d) noexcept
{
    std::tm fields{};
    isc_decode_sql_date(&d, &fields);
    return fields;
}

std::tm decode_time(ISC_TIME t) noexcept
{
    std::tm fields{};
    isc_decode_sql_time(&t, &fields);
    return fields;
}

ISC_TIMESTAMP encode(const std::tm& fields) noexcept
{
    ISC_TIMESTAMP ts{};
    isc_encode_timestamp(&fields, &ts);
    return ts;
}

ISC_DATE encode_date(const std::tm& fields) noexcept
{
    ISC_DATE d{};
    isc_encode_sql_date(&fields, &d);
    return d;
}

ISC_TIME encode_time(const std::tm& fields) noexcept
{
    ISC_TIME t{};
    isc_encode_sql_time(&fields, &t);
    return t;
}

int intern_daysofmonth(int month, int year) noexcept
{
    switch (month) {
    case 2: return is_leap_year(year) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
    }
}

int daysoftsmonth(const std::tm& fields) noexcept
{
    return intern_daysofmonth(fields.tm_mon + 1, fields.tm_year + 1900);
}

namespace {
// Leap years from year 1 up to and including y (y >= 0).
constexpr std::int64_t leap_years_through(std::int64_t y) noexcept { return y / 4 - y / 100 + y / 400; }
}  // namespace

int day_count(const std::tm& f) noexcept
{
    std::int64_t days = 0;
    if (f.tm_year > 0) {
        // Whole years from 1900 up to the year before, in closed form rather than year by year.
        days = 365 * static_cast<std::int64_t>(f.tm_year) + leap_years_through(f.tm_year + 1900 - 1) -
               leap_years_through(1899);
    }
    // tm_yday is the days of the months before plus the day of month less one.
    return static_cast<int>(days + f.tm_yday);
}

int intern_dtime(const ISC_TIMESTAMP* ts) noexcept { return day_count(decode(*ts)); }

int intern_dayofyear(const ISC_TIMESTAMP* ts) noexcept { return decode(*ts).tm_yday + 1; }

int intern_dayofweek(const ISC_TIMESTAMP* ts) noexcept { return decode(*ts).tm_wday + 1; }

int i_week_of_year(const ISC_TIMESTAMP* ts, int* week, int* year) noexcept
{
    const std::tm f = decode(*ts);
    const int y = f.tm_year + 1900;
    const int w = f.tm_wday;
    const int d = f.tm_yday;
    const int a = (w - d % 7 + 7) % 7;   // weekday of 1 January, 0 = Sunday
    int wk;
    int wy = y;
    if (d - w < 0) {
        // The Sunday that opens this week lies in the previous year.
        if (a <= 3) {
            wk = 1;
        } else {
            wy = y - 1;
            wk = (a == 4 || (a == 5 && is_leap_year(y - 1))) ? 53 : 52;
        }
    } else {
        wk = a <= 3 ? (d - w + a + 7) / 7 : (d - w) / 7 + 1;
        if (wk > 52 && !(a == 3 || (is_leap_year(y) && a == 2))) {
            wk = 1;
            wy = y + 1;
        }
    }
    *week = wk;
    *year = wy;
    return wy;
}

int intern_wd11(const ISC_TIMESTAMP* ts, int offset) noexcept
{
    std::tm f = decode(*ts);
    f.tm_mday = 1;
    f.tm_mon = 0;
    f.tm_year += offset;
    return decode(encode(f)).tm_wday + 1;
}

int intern_kalenderwoche(const ISC_TIMESTAMP* ts) noexcept
{
    const int d = intern_dayofyear(ts) - 1;
    auto monday_based = [](int v) { return v == 1 ? 6 : v - 2; };
    const int b = monday_based(intern_wd11(ts, 0));
    const int e = monday_based(intern_wd11(ts, -1));
    const int f = monday_based(intern_wd11(ts, 1));
    const int h = b <= 3 ? b + d : b + d - 7;
    if (h < 0) return (b == 4 || e == 3) ? 53 : 52;
    const int w = h / 7 + 1;
    if (h <= 360 || w <= 52) return w;
    return (b == 3 || f == 4) ? 53 : 1;
}

ISC_TIMESTAMP seconds_later(const ISC_TIMESTAMP& ts, int n) noexcept
{
    // Moving the field representation with carries through minutes, hours, days and months gives
    // exactly the day number and second of day below; the arithmetic form does it in constant time.
    const std::int64_t seconds = static_cast<std::int64_t>(ts.timestamp_time / kTicksPerSecond) + n;
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    ISC_TIMESTAMP out;
    out.timestamp_date = static_cast<ISC_DATE>(static_cast<std::int64_t>(ts.timestamp_date) + days);
    out.timestamp_time = static_cast<ISC_TIME>(rest) * kTicksPerSecond;
    return out;
}

ISC_TIMESTAMP* addseconds(const ISC_TIMESTAMP* ts, int n) noexcept
{
    return timestamp_result(seconds_later(*ts, n));
}

}  // namespace tarvo

extern "C" TARVO_EXPORT ISC_TIMESTAMP* gen_ib_date(const struct tm* fields)
{
    return tarvo::timestamp_result(tarvo::encode(*fields));
}
