// Distances below the day: the time difference in a unit chosen by a letter, ages in hours, minutes
// and seconds, and worked time in industrial minutes (hundredths of an hour), optionally cut to a
// working day.
#include "tarvo/ages.h"
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/rounding.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace tarvo {

namespace {
// Whole seconds since midnight (hour × 3600 + minute × 60 + second of the broken-down time, read
// straight from the time word); fractions of a second never take part.
long double seconds_of_day(const ISC_TIMESTAMP& ts) noexcept
{
    return static_cast<long double>(ts.timestamp_time / kTicksPerSecond);
}
}  // namespace

// a − b in the unit named by a one-letter text: "t" days, "h" hours, "m" minutes, "s" seconds.
// Any other text, upper-case letters and longer texts included, gives 0.
long double intern_zeitdifferenz(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b, const char* unit) noexcept
{
    if (unit[0] == '\0' || unit[1] != '\0') return 0;
    const long double days = static_cast<long double>(intern_dtime(a)) - intern_dtime(b);
    const long double diff = seconds_of_day(*a) - seconds_of_day(*b);
    switch (unit[0]) {
    case 't': return diff / 86400 + days;
    case 'h': return diff / 3600 + days * 24;
    case 'm': return days * 1440 + diff / 60;
    case 's': return days * 86400 + diff;
    default: return 0;
    }
}

namespace {

// Truncation toward zero into an INTEGER. Spans too long for the unit (beyond about 68 years in
// seconds) stop at the nearest INTEGER instead of wrapping.
int truncate_to_int(long double v) noexcept
{
    if (v >= static_cast<long double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<long double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int age_seconds(const ISC_TIMESTAMP* first, const ISC_TIMESTAMP* second) noexcept
{
    return truncate_to_int(intern_zeitdifferenz(second, first, "s"));
}
int age_minutes(const ISC_TIMESTAMP* first, const ISC_TIMESTAMP* second) noexcept
{
    return truncate_to_int(intern_zeitdifferenz(second, first, "m"));
}
int age_hours(const ISC_TIMESTAMP* first, const ISC_TIMESTAMP* second) noexcept
{
    return truncate_to_int(intern_zeitdifferenz(second, first, "h"));
}

// A span in whole seconds as industrial minutes: rounded to whole minutes first, then to
// hundredths of an hour, halves away from zero both times; the sign is dropped.
int industrial_minutes(std::int64_t seconds) noexcept
{
    const double m = static_cast<double>(seconds) / 60.0;
    const double r1 = intern_zahlrunden(std::fabs(m), 0);
    const double r2 = intern_zahlrunden(r1 / 0.6, 0);
    if (r2 >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(r2);
}

std::int64_t span_seconds(const ISC_TIMESTAMP& from, const ISC_TIMESTAMP& to) noexcept
{
    // Exact: the difference of whole seconds is an integer well inside the long double mantissa.
    return static_cast<std::int64_t>(intern_zeitdifferenz(&to, &from, "s"));
}

constexpr bool earlier(const ISC_TIMESTAMP& a, const ISC_TIMESTAMP& b) noexcept
{
    return a.timestamp_date < b.timestamp_date ||
           (a.timestamp_date == b.timestamp_date && a.timestamp_time < b.timestamp_time);
}

// Clock times as hour × 60 + minute; a missing one is midnight.
struct ClockCut {
    bool on;
    int hour, minute;
};
ClockCut cut_of(const ISC_TIME* clock, const int* flag) noexcept
{
    if (!flag || *flag != 1) return {false, 0, 0};
    if (!clock) return {true, 0, 0};
    const std::tm f = decode_time(*clock);
    return {true, f.tm_hour, f.tm_min};
}

// The working-day cut on copies of the two moments: the earlier one no earlier than the start
// clock time of its day, the later one no later than the end clock time of its day; each keeps its
// own seconds. The days between count in full.
int cut_span(const ISC_TIMESTAMP& a, const ISC_TIMESTAMP& b, ClockCut start, ClockCut end) noexcept
{
    const ISC_TIMESTAMP& early_ts = earlier(b, a) ? b : a;
    const ISC_TIMESTAMP& late_ts = earlier(b, a) ? a : b;
    std::tm e = decode(early_ts);
    std::tm l = decode(late_ts);
    if (start.on && e.tm_hour * 60 + e.tm_min < start.hour * 60 + start.minute) {
        e.tm_hour = start.hour;
        e.tm_min = start.minute;
    }
    if (end.on && l.tm_hour * 60 + l.tm_min > end.hour * 60 + end.minute) {
        l.tm_hour = end.hour;
        l.tm_min = end.minute;
    }
    return industrial_minutes(span_seconds(encode(e), encode(l)));
}

}  // namespace
}  // namespace tarvo

extern "C" TARVO_EXPORT double* zeitdifferenz(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b, const char* unit)
{
    if (tarvo::any_null(a, b, unit)) return nullptr;
    return tarvo::double_result(static_cast<double>(tarvo::intern_zeitdifferenz(a, b, unit)));
}

// ---- ages in seconds, minutes and hours ----

#define TARVO_SUBDAY_AGE_FAMILY(plain, nullv, thr, thrnull, between, base)                                         \
    extern "C" TARVO_EXPORT int* plain(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b)                              \
    {                                                                                                               \
        return tarvo::age_plain(base, a, b);                                                                        \
    }                                                                                                               \
    extern "C" TARVO_EXPORT int* nullv(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b)                              \
    {                                                                                                               \
        return tarvo::age_null(base, a, b);                                                                         \
    }                                                                                                               \
    extern "C" TARVO_EXPORT int* thr(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b, const int* lo, const int* lof, \
                                     const int* hi, const int* hif)                                                 \
    {                                                                                                               \
        return tarvo::age_threshold(base, a, b, lo, lof, hi, hif);                                                  \
    }                                                                                                               \
    extern "C" TARVO_EXPORT int* thrnull(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b, const int* lo,             \
                                         const int* lof, const int* hi, const int* hif)                             \
    {                                                                                                               \
        return tarvo::age_threshold_null(base, a, b, lo, lof, hi, hif);                                             \
    }                                                                                                               \
    extern "C" TARVO_EXPORT int* between(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b)                            \
    {                                                                                                               \
        return tarvo::age_between(base, a, b);                                                                      \
    }

TARVO_SUBDAY_AGE_FAMILY(ageinseconds, ageinsecondsnull, ageinsecondsthreshold, ageinsecondsthresholdnull,
                        secondsbetween, tarvo::age_seconds)
TARVO_SUBDAY_AGE_FAMILY(ageinminutes, ageinminutesnull, ageinminutesthreshold, ageinminutesthresholdnull,
                        minutesbetween, tarvo::age_minutes)
TARVO_SUBDAY_AGE_FAMILY(ageinhours, ageinhoursnull, ageinhoursthreshold, ageinhoursthresholdnull, hoursbetween,
                        tarvo::age_hours)

#undef TARVO_SUBDAY_AGE_FAMILY

// ---- industrial minutes ----

extern "C" TARVO_EXPORT int* indminutesbetween(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b)
{
    if (tarvo::any_null(a, b)) return nullptr;
    return tarvo::int_result(tarvo::industrial_minutes(tarvo::span_seconds(*a, *b)));
}

extern "C" TARVO_EXPORT int* indminutesbetweenthr(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b,
                                                  const ISC_TIME* start, const int* start_flag, const ISC_TIME* end,
                                                  const int* end_flag)
{
    if (tarvo::any_null(a, b, start, start_flag, end, end_flag)) return nullptr;
    return tarvo::int_result(
        tarvo::cut_span(*a, *b, tarvo::cut_of(start, start_flag), tarvo::cut_of(end, end_flag)));
}

// Start and end come from the time of day of two timestamps; a missing one is 00:00, and a
// missing flag leaves its bound off.
extern "C" TARVO_EXPORT int* indminutesbetweenthrib(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b,
                                                    const ISC_TIMESTAMP* start, const int* start_flag,
                                                    const ISC_TIMESTAMP* end, const int* end_flag)
{
    if (tarvo::any_null(a, b)) return nullptr;
    // The clock times may be NULL (midnight); one given must still be a timestamp the server keeps.
    if ((start && tarvo::any_null(start)) || (end && tarvo::any_null(end))) return nullptr;
    const ISC_TIME start_clock = start ? start->timestamp_time : 0;
    const ISC_TIME end_clock = end ? end->timestamp_time : 0;
    return tarvo::int_result(
        tarvo::cut_span(*a, *b, tarvo::cut_of(&start_clock, start_flag), tarvo::cut_of(&end_clock, end_flag)));
}
