// Time differences by unit letter, ages in seconds, minutes and hours, and industrial minutes.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tarvo_test;

namespace {

using Age2 = int* (*)(const ISC_TIMESTAMP*, const ISC_TIMESTAMP*);
using Age6 = int* (*)(const ISC_TIMESTAMP*, const ISC_TIMESTAMP*, const int*, const int*, const int*, const int*);

// One row holds the five entry points of a unit. The first three share the two-timestamp
// signature; the two threshold variants also take a lower and an upper bound, each followed by its
// flag. A new unit needs all five, because the tests loop over the rows and call every member.
struct Family {
    const char* unit;
    Age2 plain, null, between;
    Age6 threshold, threshold_null;
};
// The order seconds, minutes, hours matters: AgesTruncateTowardZero pairs row u with entry u of
// its own array of expected values.
const Family kFamilies[] = {
    {"seconds", ageinseconds, ageinsecondsnull, secondsbetween, ageinsecondsthreshold, ageinsecondsthresholdnull},
    {"minutes", ageinminutes, ageinminutesnull, minutesbetween, ageinminutesthreshold, ageinminutesthresholdnull},
    {"hours", ageinhours, ageinhoursnull, hoursbetween, ageinhoursthreshold, ageinhoursthresholdnull},
};

// The result is a minus b, so it is positive when a is the later moment. This is the reverse of
// age(), where a later b gives the positive value.
std::optional<double> diff(Ts a, Ts b, const char* unit)
{
    const ISC_TIMESTAMP x = a.isc(), y = b.isc();
    return take(zeitdifferenz(&x, &y, unit));
}

// Counts from a to b. An SQL NULL comes back as std::nullopt, so one comparison covers both a
// value and a NULL.
std::optional<int> age(Age2 fn, Ts a, Ts b)
{
    const ISC_TIMESTAMP x = a.isc(), y = b.isc();
    return take(fn(&x, &y));
}

// The bounds and flags arrive by value so that callers can write plain numbers; the entry point
// receives the addresses of these parameters, in the order lower bound, its flag, upper bound, its
// flag.
std::optional<int> age6(Age6 fn, Ts a, Ts b, int lo, int lof, int hi, int hif)
{
    const ISC_TIMESTAMP x = a.isc(), y = b.isc();
    return take(fn(&x, &y, &lo, &lof, &hi, &hif));
}

// ISC_TIME counts ten-thousandths of a second since midnight, so clock(8, 0) is 8 × 3600 × 10000 =
// 288000000. The largest time of a day, below 864000000, still fits the int arithmetic.
ISC_TIME clock(int h, int m, int s = 0) { return static_cast<ISC_TIME>((h * 3600 + m * 60 + s) * 10000); }

std::optional<int> thr(Ts a, Ts b, ISC_TIME start, int sflag, ISC_TIME end, int eflag)
{
    const ISC_TIMESTAMP x = a.isc(), y = b.isc();
    return take(indminutesbetweenthr(&x, &y, &start, &sflag, &end, &eflag));
}

}  // namespace

TEST(DateSubday, ZeitdifferenzByUnit)
{
    struct Case { Ts a, b; const char* unit; double expected; };
    // From 1 January 00:00 to 2 January 06:00 is 30 hours, which gives 1.25 days, 1800 minutes or
    // 108000 seconds. An unknown unit yields 0 and not NULL. The expected values are exact in
    // binary, so comparing doubles for equality is sound here.
    const Case cases[] = {
        {{2010, 1, 2, 6}, {2010, 1, 1}, "t", 1.25},
        {{2010, 1, 2, 6}, {2010, 1, 1}, "h", 30.0},
        {{2010, 1, 2, 6}, {2010, 1, 1}, "m", 1800.0},
        {{2010, 1, 2, 6}, {2010, 1, 1}, "s", 108000.0},
        {{2010, 1, 1}, {2010, 1, 2, 6}, "h", -30.0},   // first minus second
        {{2010, 1, 1, 0, 0, 30}, {2010, 1, 1}, "m", 0.5},
        {{2010, 3, 1}, {2010, 2, 28, 12}, "t", 0.5},
        {{2010, 1, 2, 6}, {2010, 1, 1}, "x", 0.0},
        {{2010, 1, 2, 6}, {2010, 1, 1}, "hh", 0.0},
        {{2010, 1, 2, 6}, {2010, 1, 1}, "", 0.0},
        {{2010, 1, 2, 6}, {2010, 1, 1}, "H", 0.0},     // letters are lower case only
        {{2010, 1, 2, 6}, {2010, 1, 1}, "T", 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(diff(c.a, c.b, c.unit), c.expected) << c.a << " - " << c.b << ' ' << c.unit;

    const ISC_TIMESTAMP t = Ts{2010, 1, 1}.isc();
    EXPECT_EQ(zeitdifferenz(nullptr, &t, "s"), nullptr);
    EXPECT_EQ(zeitdifferenz(&t, nullptr, "s"), nullptr);
    // A null unit gives NULL, unlike the empty unit in the table above, which gives 0.
    EXPECT_EQ(zeitdifferenz(&t, &t, nullptr), nullptr);
}

TEST(DateSubday, FractionsOfASecondDoNotCount)
{
    ISC_TIMESTAMP a = Ts{2010, 1, 1, 10}.isc(), b = a;
    // 9999 units are 0.9999 seconds, the largest step that does not complete a second.
    b.timestamp_time += 9999;
    EXPECT_EQ(take(zeitdifferenz(&b, &a, "s")), 0.0);
    EXPECT_EQ(take(ageinseconds(&a, &b)), 0);
}

TEST(DateSubday, AgesTruncateTowardZero)
{
    // Seconds are the exact span, and the other two columns are cut from it: 86370 seconds are
    // 1439.5 minutes and 23.99 hours, so 1439 and 23.
    struct Case { Ts a, b; int seconds, minutes, hours; };
    const Case cases[] = {
        {{2010, 1, 1, 10}, {2010, 1, 1, 10}, 0, 0, 0},
        {{2010, 1, 1, 10}, {2010, 1, 1, 10, 1, 30}, 90, 1, 0},
        {{2010, 1, 1, 10, 1, 30}, {2010, 1, 1, 10}, -90, -1, 0},
        {{2010, 1, 1, 10, 0, 30}, {2010, 1, 1, 10}, -30, 0, 0},          // -0.5 minutes is 0
        {{2010, 1, 1, 0}, {2010, 1, 1, 23, 59, 59}, 86399, 1439, 23},
        {{2010, 1, 1, 10, 0, 30}, {2010, 1, 2, 10}, 86370, 1439, 23},
        {{2009, 12, 31, 23}, {2010, 1, 1, 1}, 7200, 120, 2},
        {{2008, 2, 28}, {2008, 3, 1}, 172800, 2880, 48},
    };
    for (const auto& c : cases) {
        const int expected[] = {c.seconds, c.minutes, c.hours};
        for (int u = 0; u < 3; ++u) {
            const auto& f = kFamilies[u];
            const int e = expected[u];
            EXPECT_EQ(age(f.plain, c.a, c.b), e) << f.unit << ' ' << c.a << " -> " << c.b;
            // The sign is judged after truncation. A span of -30 seconds is NULL in seconds, but
            // its age in minutes is 0 and so stays 0.
            EXPECT_EQ(age(f.null, c.a, c.b), e < 0 ? std::nullopt : std::optional<int>(e)) << f.unit << ' ' << c.a;
            // The between variant gives the size of the truncated age: -90 seconds become 1
            // minute.
            EXPECT_EQ(age(f.between, c.a, c.b), e < 0 ? -e : e) << f.unit << ' ' << c.a;
        }
    }
}

TEST(DateSubday, ThresholdsAndNulls)
{
    const Ts a{2010, 1, 1}, b{2010, 1, 2, 6};   // 30 hours
    // hours is the result after the bounds, and hours_null the same with negatives turned into
    // NULL. In the last row the upper bound pulls 30 down to -2, so the null variant gives NULL
    // although the real age is positive.
    struct Case { int lo, lof, hi, hif; int hours; std::optional<int> hours_null; };
    const Case cases[] = {
        {0, 0, 24, 1, 24, 24},     // upper bound in force
        {0, 0, 24, 2, 30, 30},     // a flag other than 1 switches the bound off
        {40, 1, 50, 1, 40, 40},    // lower bound
        {40, 1, 35, 1, 40, 40},    // crossed bounds: the lower one wins
        {-5, 1, -2, 1, -2, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(age6(ageinhoursthreshold, a, b, c.lo, c.lof, c.hi, c.hif), c.hours) << c.lo << ' ' << c.hi;
        EXPECT_EQ(age6(ageinhoursthresholdnull, a, b, c.lo, c.lof, c.hi, c.hif), c.hours_null) << c.lo << ' ' << c.hi;
    }
    // Negative ages: the threshold null variant returns NULL unless a bound lifts the age.
    EXPECT_EQ(age6(ageinminutesthresholdnull, b, a, 0, 0, 0, 0), std::nullopt);
    // The age is -1800 minutes; the lower bound lifts it to 0 before the sign is tested, so the
    // result is not NULL.
    EXPECT_EQ(age6(ageinminutesthresholdnull, b, a, 0, 1, 0, 0), 0);
    EXPECT_EQ(age6(ageinsecondsthreshold, b, a, -60, 1, 0, 0), -60);

    const ISC_TIMESTAMP x = a.isc();
    int v = 0;
    for (const auto& f : kFamilies) {
        EXPECT_EQ(f.plain(nullptr, &x), nullptr);
        EXPECT_EQ(f.null(&x, nullptr), nullptr);
        EXPECT_EQ(f.between(nullptr, nullptr), nullptr);
        for (int k = 0; k < 4; ++k) {
            // Exactly one of the four pointers is null in each round. Both timestamps are valid,
            // so a NULL result can only come from that pointer, even though its bound is not in
            // force.
            const int* p[4] = {&v, &v, &v, &v};
            p[k] = nullptr;
            EXPECT_EQ(f.threshold(&x, &x, p[0], p[1], p[2], p[3]), nullptr) << f.unit << k;
            EXPECT_EQ(f.threshold_null(&x, &x, p[0], p[1], p[2], p[3]), nullptr) << f.unit << k;
        }
    }
}

TEST(DateSubday, LongSpansStopAtTheIntegerLimits)
{
    // The span is 39812 days, or 3439756800 seconds, beyond the 2147483647 an int can hold. The
    // results must stop at the limit and not wrap.
    const Ts a{1901, 1, 1}, b{2010, 1, 1};
    EXPECT_EQ(age(ageinseconds, a, b), std::numeric_limits<int>::max());
    EXPECT_EQ(age(ageinseconds, b, a), std::numeric_limits<int>::min());
    // Here the negative span must give the positive limit. Negating an age already held at the int
    // minimum would overflow.
    EXPECT_EQ(age(secondsbetween, b, a), std::numeric_limits<int>::max());
    EXPECT_EQ(age(ageinminutes, a, b), 39812 * 1440);   // in minutes the span still fits
}

TEST(DateSubday, IndustrialMinutes)
{
    // The unit is a hundredth of an hour, and rounding happens twice: first to whole minutes, then
    // to hundredths. Thirty seconds become 1 minute, then 1.67, then 2, where a single rounding of
    // 0.83 would give 1. Likewise 59:30 becomes 60 minutes and 100, not 99.
    struct Case { Ts a, b; int expected; };
    const Case cases[] = {
        {{2010, 1, 1, 8}, {2010, 1, 1, 8, 30}, 50},
        {{2010, 1, 1, 8}, {2010, 1, 1, 8, 0, 29}, 0},
        {{2010, 1, 1, 8}, {2010, 1, 1, 8, 0, 30}, 2},
        {{2010, 1, 1, 8}, {2010, 1, 1, 8, 1, 30}, 3},
        {{2010, 1, 1, 8}, {2010, 1, 1, 8, 45}, 75},
        {{2010, 1, 1, 8}, {2010, 1, 1, 8, 59, 30}, 100},
        {{2010, 1, 1, 8}, {2010, 1, 2, 8}, 2400},
        {{2010, 1, 1, 8}, {2010, 1, 1, 8, 1}, 2},    // one minute is 1.67 hundredths
    };
    for (const auto& c : cases) {
        const ISC_TIMESTAMP x = c.a.isc(), y = c.b.isc();
        EXPECT_EQ(take(indminutesbetween(&x, &y)), c.expected) << c.a << " -> " << c.b;
        EXPECT_EQ(take(indminutesbetween(&y, &x)), c.expected) << c.b << " -> " << c.a;
    }
    const ISC_TIMESTAMP x = Ts{2010, 1, 1}.isc();
    EXPECT_EQ(indminutesbetween(nullptr, &x), nullptr);
    EXPECT_EQ(indminutesbetween(&x, nullptr), nullptr);
}

TEST(DateSubday, IndustrialMinutesCutToTheWorkingDay)
{
    // The uncut span is 35 hours, hence 3500. Cutting the start to 08:00 takes one hour off, and
    // cutting the end to 17:00 another. The night between the two days stays in.
    const Ts monday7{2010, 1, 4, 7}, tuesday18{2010, 1, 5, 18};
    struct Case { Ts a, b; ISC_TIME start; int sflag; ISC_TIME end; int eflag; int expected; };
    // The start bound moves only the earlier moment and the end bound only the later one. With
    // 06:00 to 07:00 and a start of 08:00, the earlier becomes 08:00 and passes the later, leaving
    // one hour as an absolute distance. In the last row the seconds must survive the cut: 17:00:00
    // against 17:00:40 would round to a minute and give 2.
    const Case cases[] = {
        {monday7, tuesday18, clock(8, 0), 1, clock(17, 0), 1, 3300},
        {tuesday18, monday7, clock(8, 0), 1, clock(17, 0), 1, 3300},   // order does not matter
        {monday7, tuesday18, clock(8, 0), 0, clock(17, 0), 0, 3500},
        {monday7, tuesday18, clock(8, 0), 1, clock(17, 0), 0, 3400},
        {monday7, tuesday18, clock(8, 0), 2, clock(17, 0), -1, 3500},   // only a flag of 1 cuts
        {{2010, 1, 4, 7, 59, 30}, {2010, 1, 4, 9}, clock(8, 0), 1, clock(17, 0), 0, 100},   // keeps its seconds
        {{2010, 1, 4, 6}, {2010, 1, 4, 7}, clock(8, 0), 1, clock(17, 0), 0, 100},          // absolute distance
        {{2010, 1, 4, 18}, {2010, 1, 4, 19}, clock(8, 0), 0, clock(17, 0), 1, 100},
        {{2010, 1, 4, 8, 30}, {2010, 1, 4, 16, 45}, clock(8, 0), 1, clock(17, 0), 1, 825},
        {{2010, 1, 4, 17, 0, 40}, {2010, 1, 4, 17, 0, 50}, clock(8, 0), 1, clock(17, 0), 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(thr(c.a, c.b, c.start, c.sflag, c.end, c.eflag), c.expected) << c.a << " -> " << c.b;

    // The arguments themselves are left as they were.
    ISC_TIMESTAMP x = monday7.isc(), y = tuesday18.isc();
    // Both bounds apply to these moments, so a cut made in place would change both times of day
    // and show against the copies.
    const ISC_TIMESTAMP x0 = x, y0 = y;
    ISC_TIME s = clock(8, 0), e = clock(17, 0);
    int on = 1;
    take(indminutesbetweenthr(&x, &y, &s, &on, &e, &on));
    EXPECT_EQ(x.timestamp_time, x0.timestamp_time);
    EXPECT_EQ(y.timestamp_time, y0.timestamp_time);

    // Unlike indminutesbetweenthrib in the next test, this variant gives NULL for a missing bound
    // or flag.
    EXPECT_EQ(indminutesbetweenthr(&x, &y, nullptr, &on, &e, &on), nullptr);
    EXPECT_EQ(indminutesbetweenthr(&x, &y, &s, nullptr, &e, &on), nullptr);
    EXPECT_EQ(indminutesbetweenthr(&x, &y, &s, &on, nullptr, &on), nullptr);
    EXPECT_EQ(indminutesbetweenthr(&x, &y, &s, &on, &e, nullptr), nullptr);
    EXPECT_EQ(indminutesbetweenthr(nullptr, &y, &s, &on, &e, &on), nullptr);
}

TEST(DateSubday, IndustrialMinutesCutByTimestamps)
{
    // The same 35-hour span as in the previous test, so the results can be compared: 3300 with
    // both cuts, 3400 with only the start, 3500 with none.
    const ISC_TIMESTAMP a = Ts{2010, 1, 4, 7}.isc(), b = Ts{2010, 1, 5, 18}.isc();
    // Only the time of day of start and end counts, whatever their date.
    const ISC_TIMESTAMP start = Ts{1999, 5, 5, 8}.isc(), end = Ts{2031, 1, 1, 17}.isc();
    int on = 1, off = 0;
    EXPECT_EQ(take(indminutesbetweenthrib(&a, &b, &start, &on, &end, &on)), 3300);
    EXPECT_EQ(take(indminutesbetweenthrib(&a, &b, &start, &off, &end, &off)), 3500);
    // A missing start or end is 00:00: the later moment is cut back to midnight of its day.
    EXPECT_EQ(take(indminutesbetweenthrib(&a, &b, &start, &on, nullptr, &on)), 1600);
    // A start of 00:00 cannot move 07:00, since the bound only raises earlier times, and the end
    // is switched off, so the full span remains.
    EXPECT_EQ(take(indminutesbetweenthrib(&a, &b, nullptr, &on, nullptr, &off)), 3500);
    // A missing flag leaves its bound off.
    EXPECT_EQ(take(indminutesbetweenthrib(&a, &b, &start, nullptr, &end, nullptr)), 3500);
    EXPECT_EQ(take(indminutesbetweenthrib(&a, &b, &start, &on, &end, nullptr)), 3400);
    // The two moments themselves have no default: without either one the result is NULL.
    EXPECT_EQ(indminutesbetweenthrib(nullptr, &b, &start, &on, &end, &on), nullptr);
    EXPECT_EQ(indminutesbetweenthrib(&a, nullptr, &start, &on, &end, &on), nullptr);
}
