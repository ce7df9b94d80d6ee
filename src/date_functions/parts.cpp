// Date parts and comparisons: one calendar field, count or flag of a timestamp, and the earlier or
// later of two timestamps.
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

namespace tarvo {
namespace {

// The server's time word counts ten-thousandths of a second: this many make a day.
constexpr long double kTicksPerDay = 864000000.0L;

// A field of the broken-down timestamp, in a result block; SQL NULL for a null argument.
template <class Field>
int* field_result(const ISC_TIMESTAMP* ts, Field field) noexcept
{
    if (tarvo::any_null(ts)) return nullptr;
    return int_result(field(decode(*ts)));
}

// Timestamps order by their date words (signed), then by their time words (unsigned).
constexpr bool earlier(const ISC_TIMESTAMP& a, const ISC_TIMESTAMP& b) noexcept
{
    if (a.timestamp_date != b.timestamp_date) return a.timestamp_date < b.timestamp_date;
    return a.timestamp_time < b.timestamp_time;
}

// Simple week number: weeks run Sunday to Saturday and week 1 holds 1 January, so a leap year
// that begins on a Saturday reaches week 54.
constexpr int simple_week(int wday, int yday) noexcept
{
    const int k = (yday - wday + 7) / 7;
    const bool starts_on_sunday = (wday - yday % 7 + 7) % 7 == 0;
    return starts_on_sunday ? k : k + 1;
}

bool same_date(const std::tm& a, const std::tm& b) noexcept
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

}  // namespace
}  // namespace tarvo

using tarvo::field_result;

extern "C" TARVO_EXPORT int* second(const ISC_TIMESTAMP* ts)
{
    return field_result(ts, [](const std::tm& f) { return f.tm_sec; });
}

extern "C" TARVO_EXPORT int* minute(const ISC_TIMESTAMP* ts)
{
    return field_result(ts, [](const std::tm& f) { return f.tm_min; });
}

extern "C" TARVO_EXPORT int* hour(const ISC_TIMESTAMP* ts)
{
    return field_result(ts, [](const std::tm& f) { return f.tm_hour; });
}

// The fraction of the second in ten-thousandths (0 to 9999), the unit of the server's time word:
// together with second() it gives the time to the last digit the server keeps.
extern "C" TARVO_EXPORT int* millisecond(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    return tarvo::int_result(static_cast<int>(ts->timestamp_time % tarvo::kTicksPerSecond));
}

extern "C" TARVO_EXPORT int* dayofmonth(const ISC_TIMESTAMP* ts)
{
    return field_result(ts, [](const std::tm& f) { return f.tm_mday; });
}

extern "C" TARVO_EXPORT int* month(const ISC_TIMESTAMP* ts)
{
    return field_result(ts, [](const std::tm& f) { return f.tm_mon + 1; });
}

extern "C" TARVO_EXPORT int* quarter(const ISC_TIMESTAMP* ts)
{
    return field_result(ts, [](const std::tm& f) { return f.tm_mon / 3 + 1; });
}

extern "C" TARVO_EXPORT int* year(const ISC_TIMESTAMP* ts)
{
    return field_result(ts, [](const std::tm& f) { return f.tm_year + 1900; });
}

extern "C" TARVO_EXPORT int* dayofyear(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    return tarvo::int_result(tarvo::intern_dayofyear(ts));
}

extern "C" TARVO_EXPORT int* r_yearday(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    return tarvo::int_result(tarvo::intern_dayofyear(ts) - 1);
}

extern "C" TARVO_EXPORT int* dayofweek(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    return tarvo::int_result(tarvo::intern_dayofweek(ts));
}

extern "C" TARVO_EXPORT int* r_weekday(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    return tarvo::int_result(tarvo::intern_dayofweek(ts) - 1);
}

// Monday = 1 to Sunday = 7.
extern "C" TARVO_EXPORT int* r_dow(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    const int w = tarvo::intern_dayofweek(ts);
    return tarvo::int_result(w == 1 ? 7 : w - 1);
}

extern "C" TARVO_EXPORT int* weekofyear(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    int week = 0, week_year = 0;
    tarvo::i_week_of_year(ts, &week, &week_year);
    return tarvo::int_result(week);
}

extern "C" TARVO_EXPORT int* yearofyear(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    int week = 0, week_year = 0;
    tarvo::i_week_of_year(ts, &week, &week_year);
    return tarvo::int_result(week_year);
}

extern "C" TARVO_EXPORT int* week(const ISC_TIMESTAMP* ts)
{
    return field_result(ts, [](const std::tm& f) { return tarvo::simple_week(f.tm_wday, f.tm_yday); });
}

extern "C" TARVO_EXPORT int* isleapyear(const ISC_TIMESTAMP* ts)
{
    return field_result(ts, [](const std::tm& f) { return tarvo::is_leap_year(f.tm_year + 1900) ? 1 : 0; });
}

// Any integer is taken as a year as it stands, 0 and negative ones included.
extern "C" TARVO_EXPORT int* r_isleapyear(const int* y)
{
    if (!y) return nullptr;
    return tarvo::int_result(tarvo::is_leap_year(*y) ? 1 : 0);
}

extern "C" TARVO_EXPORT int* daysofmonth(const int* m, const int* y)
{
    if (tarvo::any_null(m, y)) return nullptr;
    return tarvo::int_result(tarvo::intern_daysofmonth(*m, *y));
}

// daysofmonth with year first.
extern "C" TARVO_EXPORT int* lastday(const int* y, const int* m)
{
    return daysofmonth(m, y);
}

extern "C" TARVO_EXPORT double* datetodouble(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    const long double v = static_cast<long double>(ts->timestamp_date) + ts->timestamp_time / tarvo::kTicksPerDay;
    return tarvo::double_result(static_cast<double>(v));
}

extern "C" TARVO_EXPORT double* timetodouble(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    return tarvo::double_result(static_cast<double>(ts->timestamp_time / tarvo::kTicksPerDay));
}

// Equal to the whole second: fractions of a second are not compared.
extern "C" TARVO_EXPORT int* equaldatetime(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b)
{
    if (tarvo::any_null(a, b)) return nullptr;
    const std::tm fa = tarvo::decode(*a);
    const std::tm fb = tarvo::decode(*b);
    const bool equal = tarvo::same_date(fa, fb) && fa.tm_hour == fb.tm_hour && fa.tm_min == fb.tm_min &&
                       fa.tm_sec == fb.tm_sec;
    return tarvo::int_result(equal ? 1 : 0);
}

extern "C" TARVO_EXPORT int* equaldate(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b)
{
    if (tarvo::any_null(a, b)) return nullptr;
    return tarvo::int_result(tarvo::same_date(tarvo::decode(*a), tarvo::decode(*b)) ? 1 : 0);
}

// Both copy the chosen timestamp whole, fraction of a second included; on a tie the second one.
extern "C" TARVO_EXPORT ISC_TIMESTAMP* mindate(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b)
{
    if (tarvo::any_null(a, b)) return nullptr;
    return tarvo::timestamp_result(tarvo::earlier(*a, *b) ? *a : *b);
}

extern "C" TARVO_EXPORT ISC_TIMESTAMP* maxdate(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b)
{
    if (tarvo::any_null(a, b)) return nullptr;
    return tarvo::timestamp_result(tarvo::earlier(*b, *a) ? *a : *b);
}

// The day count of intern_dtime as an SQL result.
extern "C" TARVO_EXPORT int* dtime(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    return tarvo::int_result(tarvo::intern_dtime(ts));
}
