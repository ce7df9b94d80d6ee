// Ages in days, weeks, ISO weeks, months and years, each with its five members, the weekday
// counter and the working-day ages. An age counts from the first timestamp to the second.
#include "tarvo/ages.h"
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <cstdint>

namespace tarvo {
namespace {

// What the day-based ages need of one timestamp, from a single decoding: the day count from
// 1 January 1900 (the same number intern_dtime gives, dates before 1900 counting only within their
// year) and the weekday.
struct DayPoint {
    int day;    // day count
    int wday;   // 0 = Sunday to 6 = Saturday
};

DayPoint day_point(const ISC_TIMESTAMP& ts) noexcept
{
    const std::tm f = decode(ts);
    return {day_count(f), f.tm_wday};
}

int age_days(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b) noexcept
{
    return day_point(*b).day - day_point(*a).day;
}

// Sunday-to-Saturday week boundaries crossed: both dates moved back to their Sunday first.
int intern_ageinweeks(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b) noexcept
{
    const DayPoint pa = day_point(*a);
    const DayPoint pb = day_point(*b);
    return ((pb.day - pb.wday) - (pa.day - pa.wday)) / 7;
}

// Whole seven-day spans, truncated toward zero.
int intern_ageinweeksiso(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b) noexcept
{
    return age_days(a, b) / 7;
}

int seconds_of_day(const std::tm& f) noexcept { return f.tm_hour * 3600 + f.tm_min * 60 + f.tm_sec; }

// Whole months. A span that falls short of its last month moves the result toward zero; on
// the way forward that also covers a second timestamp earlier in the same month (-1).
int intern_ageinmonths(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b) noexcept
{
    const std::tm fa = decode(*a);
    const std::tm fb = decode(*b);
    int m = (fb.tm_year - fa.tm_year) * 12 + (fb.tm_mon - fa.tm_mon);
    const int sa = seconds_of_day(fa);
    const int sb = seconds_of_day(fb);
    if (m < 0) {
        if (fa.tm_mday < fb.tm_mday || (fa.tm_mday == fb.tm_mday && sa < sb)) ++m;
    } else {
        if (fb.tm_mday < fa.tm_mday || (fb.tm_mday == fa.tm_mday && sb < sa)) --m;
    }
    return m;
}

// Whole years: the (month, day, time of day) keys decide whether the last year is complete.
int intern_ageinyears(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b) noexcept
{
    const std::tm fa = decode(*a);
    const std::tm fb = decode(*b);
    auto key_less = [](const std::tm& x, const std::tm& y) {
        if (x.tm_mon != y.tm_mon) return x.tm_mon < y.tm_mon;
        if (x.tm_mday != y.tm_mday) return x.tm_mday < y.tm_mday;
        return seconds_of_day(x) < seconds_of_day(y);
    };
    int y = fb.tm_year - fa.tm_year;
    if (y >= 0) {
        if (key_less(fb, fa)) --y;
    } else {
        if (key_less(fa, fb)) ++y;
    }
    return y;
}

constexpr bool earlier(const ISC_TIMESTAMP& a, const ISC_TIMESTAMP& b) noexcept
{
    if (a.timestamp_date != b.timestamp_date) return a.timestamp_date < b.timestamp_date;
    return a.timestamp_time < b.timestamp_time;
}

// The two timestamps of a weekday count, in order and decoded once, so that the working-day age
// can count several weekdays without decoding again.
struct Span {
    int days;         // day count of the later minus that of the earlier
    int first_iso;    // weekday of the earlier, 1 = Monday to 7 = Sunday
    int last_iso;     // weekday of the later
    bool reversed;    // the first argument was the later one
};

constexpr int iso_weekday(int wday) noexcept { return wday == 0 ? 7 : wday; }

Span span_of(const ISC_TIMESTAMP& a, const ISC_TIMESTAMP& b) noexcept
{
    const bool a_first = !earlier(b, a);
    const DayPoint e = day_point(a_first ? a : b);
    const DayPoint l = day_point(a_first ? b : a);
    return {l.day - e.day, iso_weekday(e.wday), iso_weekday(l.wday), !a_first};
}

// How often weekday wd (1 = Monday to 7 = Sunday) falls on the days from the earlier to the later
// date, both included: once per whole week, plus once if it lies in the remaining stretch from the
// earlier date's weekday to the later one's. Constant time whatever the span.
int count_weekdays(const Span& s, int wd) noexcept
{
    if (wd < 1 || wd > 7) return 0;
    const int whole = s.days / 7;
    const int rest = s.days % 7;
    int count = whole;
    if (rest == 0) {
        if (wd == s.first_iso) ++count;
    } else if (rest > 0) {
        if (s.first_iso <= s.last_iso) {
            if (wd >= s.first_iso && wd <= s.last_iso) ++count;
        } else if (wd >= s.first_iso || wd <= s.last_iso) {
            ++count;
        }
    }
    return count;
}

// The day age less every excluded weekday counted over the span. The excluded set is written as
// decimal digits (67 = Saturday and Sunday); digits 0, 8 and 9 count nothing and a repeated digit
// counts again. While the running age is positive a count is taken off, otherwise it is added,
// which decides how the two end dates come out.
int age_working_days(const ISC_TIMESTAMP& a, const ISC_TIMESTAMP& b, int excluded) noexcept
{
    const Span s = span_of(a, b);
    int r = s.reversed ? -s.days : s.days;   // the day age, second minus first
    for (int x = excluded; x > 0; x /= 10) {
        const int n = count_weekdays(s, x % 10);
        if (r > 0) r -= n;
        else r += n;
    }
    return r;
}

int intern_countweekdays(const ISC_TIMESTAMP* a, const ISC_TIMESTAMP* b, int wd) noexcept
{
    return count_weekdays(span_of(*a, *b), wd);
}

}  // namespace
}  // namespace tarvo

using tarvo::age_between;
using tarvo::age_null;
using tarvo::age_plain;
using tarvo::age_threshold;
using tarvo::age_threshold_null;
using TS = ISC_TIMESTAMP;

// days
extern "C" TARVO_EXPORT int* ageindays(const TS* a, const TS* b) { return age_plain(tarvo::age_days, a, b); }
extern "C" TARVO_EXPORT int* ageindaysnull(const TS* a, const TS* b) { return age_null(tarvo::age_days, a, b); }
extern "C" TARVO_EXPORT int* ageindaysthreshold(const TS* a, const TS* b, const int* lo, const int* lof, const int* hi, const int* hif) { return age_threshold(tarvo::age_days, a, b, lo, lof, hi, hif); }
extern "C" TARVO_EXPORT int* ageindaysthresholdnull(const TS* a, const TS* b, const int* lo, const int* lof, const int* hi, const int* hif) { return age_threshold_null(tarvo::age_days, a, b, lo, lof, hi, hif); }
extern "C" TARVO_EXPORT int* daysbetween(const TS* a, const TS* b) { return age_between(tarvo::age_days, a, b); }

// weeks: Sunday-to-Saturday week boundaries
extern "C" TARVO_EXPORT int* ageinweeks(const TS* a, const TS* b) { return age_plain(tarvo::intern_ageinweeks, a, b); }
extern "C" TARVO_EXPORT int* ageinweeksnull(const TS* a, const TS* b) { return age_null(tarvo::intern_ageinweeks, a, b); }
extern "C" TARVO_EXPORT int* ageinweeksthreshold(const TS* a, const TS* b, const int* lo, const int* lof, const int* hi, const int* hif) { return age_threshold(tarvo::intern_ageinweeks, a, b, lo, lof, hi, hif); }
extern "C" TARVO_EXPORT int* ageinweeksthresholdnull(const TS* a, const TS* b, const int* lo, const int* lof, const int* hi, const int* hif) { return age_threshold_null(tarvo::intern_ageinweeks, a, b, lo, lof, hi, hif); }
extern "C" TARVO_EXPORT int* weeksbetween(const TS* a, const TS* b) { return age_between(tarvo::intern_ageinweeks, a, b); }

// ISO weeks: whole seven-day spans
extern "C" TARVO_EXPORT int* ageinweeksiso(const TS* a, const TS* b) { return age_plain(tarvo::intern_ageinweeksiso, a, b); }
extern "C" TARVO_EXPORT int* ageinweeksnulliso(const TS* a, const TS* b) { return age_null(tarvo::intern_ageinweeksiso, a, b); }
extern "C" TARVO_EXPORT int* ageinweeksthresholdiso(const TS* a, const TS* b, const int* lo, const int* lof, const int* hi, const int* hif) { return age_threshold(tarvo::intern_ageinweeksiso, a, b, lo, lof, hi, hif); }
extern "C" TARVO_EXPORT int* ageinweeksthresholdnulliso(const TS* a, const TS* b, const int* lo, const int* lof, const int* hi, const int* hif) { return age_threshold_null(tarvo::intern_ageinweeksiso, a, b, lo, lof, hi, hif); }
extern "C" TARVO_EXPORT int* weeksbetweeniso(const TS* a, const TS* b) { return age_between(tarvo::intern_ageinweeksiso, a, b); }

// months
extern "C" TARVO_EXPORT int* ageinmonths(const TS* a, const TS* b) { return age_plain(tarvo::intern_ageinmonths, a, b); }
extern "C" TARVO_EXPORT int* ageinmonthsnull(const TS* a, const TS* b) { return age_null(tarvo::intern_ageinmonths, a, b); }
extern "C" TARVO_EXPORT int* ageinmonthsthreshold(const TS* a, const TS* b, const int* lo, const int* lof, const int* hi, const int* hif) { return age_threshold(tarvo::intern_ageinmonths, a, b, lo, lof, hi, hif); }
extern "C" TARVO_EXPORT int* ageinmonthsthresholdnull(const TS* a, const TS* b, const int* lo, const int* lof, const int* hi, const int* hif) { return age_threshold_null(tarvo::intern_ageinmonths, a, b, lo, lof, hi, hif); }
extern "C" TARVO_EXPORT int* monthsbetween(const TS* a, const TS* b) { return age_between(tarvo::intern_ageinmonths, a, b); }

// years
extern "C" TARVO_EXPORT int* ageinyears(const TS* a, const TS* b) { return age_plain(tarvo::intern_ageinyears, a, b); }
extern "C" TARVO_EXPORT int* ageinyearsnull(const TS* a, const TS* b) { return age_null(tarvo::intern_ageinyears, a, b); }
extern "C" TARVO_EXPORT int* ageinyearsthreshold(const TS* a, const TS* b, const int* lo, const int* lof, const int* hi, const int* hif) { return age_threshold(tarvo::intern_ageinyears, a, b, lo, lof, hi, hif); }
extern "C" TARVO_EXPORT int* ageinyearsthresholdnull(const TS* a, const TS* b, const int* lo, const int* lof, const int* hi, const int* hif) { return age_threshold_null(tarvo::intern_ageinyears, a, b, lo, lof, hi, hif); }
extern "C" TARVO_EXPORT int* yearsbetween(const TS* a, const TS* b) { return age_between(tarvo::intern_ageinyears, a, b); }

// working days and weekday counts
extern "C" TARVO_EXPORT int* ageinworkingdays(const TS* a, const TS* b, const int* excluded)
{
    if (tarvo::any_null(a, b, excluded)) return nullptr;
    return tarvo::int_result(tarvo::age_working_days(*a, *b, *excluded));
}

// The excluded weekdays come last, after the four threshold arguments.
extern "C" TARVO_EXPORT int* ageinworkingdaysthreshold(const TS* a, const TS* b, const int* lo, const int* lof, const int* hi,
                                                       const int* hif, const int* excluded)
{
    if (tarvo::any_null(a, b, lo, lof, hi, hif, excluded)) return nullptr;
    return tarvo::int_result(tarvo::apply_threshold(tarvo::age_working_days(*a, *b, *excluded), *lo, *lof, *hi, *hif));
}

extern "C" TARVO_EXPORT int* workingdaysbetween(const TS* a, const TS* b, const int* excluded)
{
    if (tarvo::any_null(a, b, excluded)) return nullptr;
    return tarvo::int_result(tarvo::absolute_age(tarvo::age_working_days(*a, *b, *excluded)));
}

extern "C" TARVO_EXPORT int* countweekdays(const TS* a, const TS* b, const int* wd)
{
    if (tarvo::any_null(a, b, wd)) return nullptr;
    return tarvo::int_result(tarvo::intern_countweekdays(a, b, *wd));
}
