// Building timestamps, dates and times from numbers, stripping, moving by seconds to years,
// day fractions, and the UTC / local time conversions.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <thread>

using namespace tarvo_test;
namespace chr = std::chrono;

namespace {

// Day 0 of the server calendar is 17 November 1858, so 1 January 1900 is day 15020.
// StripTimeAndDate expects a clock reading without a date to sit on this day.
constexpr ISC_DATE kDay0Of1900 = 15019;   // server day number of 31 December 1899

// The server's day number of a civil date, computed independently of the client library.
ISC_DATE day_number(int y, int m, int d)
{
    // The calendar types count the days here, so the expected values do not rest on the encoding
    // functions under test. The tables pass only real dates and write the carried date themselves,
    // for instance day_number(2010, 3, 1) for 29 February 2010.
    const chr::sys_days day{chr::year{y} / m / d};
    const chr::sys_days epoch{chr::year{1858} / 11 / 17};
    return static_cast<ISC_DATE>((day - epoch).count());
}

// Ts is built from whole seconds, so a fraction has to be added to the raw time word. One tick is
// 1/10000 of a second: 5000 extra ticks turn 15:45:10 into 15:45:10.5.
ISC_TIMESTAMP with_ticks(Ts t, ISC_TIME extra_ticks)
{
    ISC_TIMESTAMP v = t.isc();
    v.timestamp_time += extra_ticks;
    return v;
}

using Ts6 = ISC_TIMESTAMP* (*)(const int*, const int*, const int*, const int*, const int*, const int*);

// The entry points take every number by address, so the by-value parameters serve as the storage.
// An empty optional stands for a NULL result, which lets a table hold both outcomes in one column.
std::optional<Ts> call6(Ts6 fn, int a, int b, int c, int d, int e, int f)
{
    return take_ts(fn(&a, &b, &c, &d, &e, &f));
}

// All seven single-unit moves from addsecond to addyear share this signature, so a table row can
// carry the function itself.
std::optional<Ts> move(ISC_TIMESTAMP* (*fn)(const ISC_TIMESTAMP*, const int*), Ts at, int n)
{
    const ISC_TIMESTAMP t = at.isc();
    return take_ts(fn(&t, &n));
}

// The arguments come as days, months, years, but the steps are applied as months, years, then
// days. Keep this order when adding rows.
std::optional<Ts> inc(Ts at, int days, int months, int years)
{
    const ISC_TIMESTAMP t = at.isc();
    return take_ts(incdate(&t, &days, &months, &years));
}

}  // namespace

// The day is checked against 1 to 31 whatever the month, and only then does the excess carry: 30
// February 2010 is two days past the 28th, giving 2 March, while day 32 is NULL. Clock fields
// never carry, so hour 24 or second 60 is NULL too.
TEST(DateConstruction, EncodeTimestampChecksRangesAndCarriesDays)
{
    struct Case { int y, mo, d, h, mi, s; std::optional<Ts> expected; };
    const Case cases[] = {
        {2010, 3, 12, 15, 45, 10, Ts{2010, 3, 12, 15, 45, 10}},
        {2010, 2, 30, 0, 0, 0, Ts{2010, 3, 2}},          // a day the month lacks carries on
        {2008, 2, 30, 0, 0, 0, Ts{2008, 3, 1}},
        {2010, 4, 31, 23, 59, 59, Ts{2010, 5, 1, 23, 59, 59}},
        {1899, 12, 31, 0, 0, 0, Ts{1899, 12, 31}},
        {2010, 0, 1, 0, 0, 0, std::nullopt},
        {2010, 13, 1, 0, 0, 0, std::nullopt},
        {2010, 1, 0, 0, 0, 0, std::nullopt},
        {2010, 1, 32, 0, 0, 0, std::nullopt},
        {2010, 1, 1, -1, 0, 0, std::nullopt},
        {2010, 1, 1, 24, 0, 0, std::nullopt},
        {2010, 1, 1, 0, 60, 0, std::nullopt},
        {2010, 1, 1, 0, -1, 0, std::nullopt},
        {2010, 1, 1, 0, 0, 60, std::nullopt},
        {2010, 1, 1, 0, 0, -1, std::nullopt},
        // Years without a 32-bit day number give NULL rather than a wrapped date.
        {std::numeric_limits<int>::max(), 1, 1, 0, 0, 0, std::nullopt},
        {std::numeric_limits<int>::min(), 1, 1, 0, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call6(encodetimestamp, c.y, c.mo, c.d, c.h, c.mi, c.s), c.expected) << c.y << '-' << c.mo << '-' << c.d;
        // The r_ variants take the day first and the year last, so the same row is passed in a
        // different order and must give the same answer.
        EXPECT_EQ(call6(r_encodedatetime, c.d, c.mo, c.y, c.h, c.mi, c.s), c.expected) << c.y << '-' << c.mo << '-' << c.d;
        // r_encodedate has no clock arguments. A row such as hour 24 would still be a valid date
        // for it, so only the midnight rows can share the expected value.
        if (c.h == 0 && c.mi == 0 && c.s == 0) {
            int d = c.d, mo = c.mo, y = c.y;
            EXPECT_EQ(take_ts(r_encodedate(&d, &mo, &y)), c.expected);
        }
    }
}

TEST(DateConstruction, NullArgumentsGiveNull)
{
    int v[6] = {2010, 1, 1, 0, 0, 0};
    // Each round nulls exactly one pointer and keeps the other five valid, so every argument
    // position is shown to be checked by itself.
    for (int k = 0; k < 6; ++k) {
        const int* p[6] = {&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]};
        p[k] = nullptr;
        EXPECT_EQ(encodetimestamp(p[0], p[1], p[2], p[3], p[4], p[5]), nullptr) << k;
        EXPECT_EQ(r_encodedatetime(p[0], p[1], p[2], p[3], p[4], p[5]), nullptr) << k;
        EXPECT_EQ(incdatetime(nullptr, p[0], p[1], p[2], p[3], p[4], p[5]), nullptr);
        // The three-argument functions see only p[0] to p[2]. From k = 3 on those are all valid
        // pointers, and the result would rightly not be NULL.
        if (k < 3) {
            EXPECT_EQ(r_encodedate(p[0], p[1], p[2]), nullptr);
            EXPECT_EQ(encodedate(p[0], p[1], p[2]), nullptr);
            EXPECT_EQ(encodedatenull(p[0], p[1], p[2]), nullptr);
            EXPECT_EQ(encodetime(p[0], p[1], p[2]), nullptr);
            EXPECT_EQ(encodetimenull(p[0], p[1], p[2]), nullptr);
        }
    }
    const ISC_TIMESTAMP t = Ts{2010, 1, 1}.isc();
    int n = 1;
    for (auto fn : {addsecond, addminute, addhour, addday, addweek, addmonth, addyear}) {
        EXPECT_EQ(fn(nullptr, &n), nullptr);
        EXPECT_EQ(fn(&t, nullptr), nullptr);
    }
    EXPECT_EQ(incdate(&t, &n, &n, nullptr), nullptr);
    EXPECT_EQ(incdatetime(&t, &n, &n, &n, &n, &n, nullptr), nullptr);
    EXPECT_EQ(striptime(nullptr), nullptr);
    EXPECT_EQ(stripdate(nullptr), nullptr);
    EXPECT_EQ(doubletodate(nullptr), nullptr);
    EXPECT_EQ(doubletotime(nullptr), nullptr);
    EXPECT_EQ(utc2local(nullptr), nullptr);
    EXPECT_EQ(local2utc(nullptr), nullptr);
}

// The plain function lets a day the month lacks run on, while the null variant refuses it: 29
// February 1900 is 1 March for one and NULL for the other, because 1900 is not a leap year. Both
// refuse month 13 and day 0. The row for 17 November 1858 shows that 0 is a real day number,
// distinct from NULL.
TEST(DateConstruction, EncodeDateAndItsNullVariant)
{
    struct Case { int y, m, d; std::optional<ISC_DATE> plain, strict; };
    const Case cases[] = {
        {2010, 2, 29, day_number(2010, 3, 1), std::nullopt},
        {2008, 2, 29, day_number(2008, 2, 29), day_number(2008, 2, 29)},
        {2010, 4, 31, day_number(2010, 5, 1), std::nullopt},
        {2010, 2, 30, day_number(2010, 3, 2), std::nullopt},
        {1900, 2, 29, day_number(1900, 3, 1), std::nullopt},
        {2000, 2, 29, day_number(2000, 2, 29), day_number(2000, 2, 29)},
        {2010, 12, 31, day_number(2010, 12, 31), day_number(2010, 12, 31)},
        {1858, 11, 17, 0, 0},
        {2010, 13, 1, std::nullopt, std::nullopt},
        {2010, 1, 0, std::nullopt, std::nullopt},
        {std::numeric_limits<int>::max(), 1, 1, std::nullopt, std::nullopt},
    };
    for (auto c : cases) {
        EXPECT_EQ(take(encodedate(&c.y, &c.m, &c.d)), c.plain) << c.y << '-' << c.m << '-' << c.d;
        EXPECT_EQ(take(encodedatenull(&c.y, &c.m, &c.d)), c.strict) << c.y << '-' << c.m << '-' << c.d;
    }
}

// The time word counts 10000 ticks a second, so 23:59:59 is 86399 * 10000 = 863990000. Unlike the
// date pair, the two variants must agree on every row, since an out-of-range clock field gives
// NULL in both.
TEST(DateConstruction, EncodeTime)
{
    struct Case { int h, m, s; std::optional<ISC_TIME> expected; };
    const Case cases[] = {
        {23, 59, 59, 863990000}, {0, 0, 0, 0}, {12, 30, 15, (12 * 3600 + 30 * 60 + 15) * 10000},
        {24, 0, 0, std::nullopt}, {-1, 0, 0, std::nullopt}, {0, 60, 0, std::nullopt}, {0, 0, 60, std::nullopt},
        {0, 0, -1, std::nullopt},
    };
    for (auto c : cases) {
        EXPECT_EQ(take(encodetime(&c.h, &c.m, &c.s)), c.expected) << c.h << ':' << c.m << ':' << c.s;
        EXPECT_EQ(take(encodetimenull(&c.h, &c.m, &c.s)), c.expected) << c.h << ':' << c.m << ':' << c.s;
    }
}

TEST(DateConstruction, StripTimeAndDate)
{
    // The half second makes the two functions tell apart: striptime clears the whole time word,
    // while stripdate keeps 56710 whole seconds as 567100000 ticks and loses the 5000.
    const ISC_TIMESTAMP t = with_ticks(Ts{2010, 3, 12, 15, 45, 10}, 5000);
    const auto day = take(striptime(&t));
    ASSERT_TRUE(day);
    EXPECT_EQ(day->timestamp_date, t.timestamp_date);
    EXPECT_EQ(day->timestamp_time, 0u);
    const auto clock = take(stripdate(&t));
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->timestamp_date, kDay0Of1900);
    EXPECT_EQ(clock->timestamp_time, (15u * 3600 + 45 * 60 + 10) * 10000);   // the fraction is dropped
}

// The large counts sit on both sides of the 32-bit limit in seconds. -35791394 minutes is
// -2147483640 seconds and just fits, while 30000 days is 2592000000 seconds and does not.
TEST(DateArithmetic, MovesBySecondsToWeeks)
{
    using Fn = ISC_TIMESTAMP* (*)(const ISC_TIMESTAMP*, const int*);
    struct Case { Fn fn; Ts at; int n; Ts expected; };
    const Case cases[] = {
        {addsecond, {2008, 2, 28, 23, 59, 59}, 1, {2008, 2, 29}},
        {addsecond, {2008, 3, 1}, -1, {2008, 2, 29, 23, 59, 59}},
        {addminute, {2009, 12, 31, 23, 59}, 2, {2010, 1, 1, 0, 1}},
        {addminute, {2010, 1, 1}, -35791394, {1941, 12, 13, 20, 46}},
        {addhour, {2009, 12, 31, 23}, 1, {2010, 1, 1}},
        {addhour, {2010, 3, 1, 1}, -2, {2010, 2, 28, 23}},
        {addday, {2008, 3, 1, 12}, -1, {2008, 2, 29, 12}},
        {addday, {1899, 12, 31}, 1, {1900, 1, 1}},
        {addweek, {2010, 12, 28, 8}, 1, {2011, 1, 4, 8}},
        {addweek, {2010, 1, 1}, -3550, {1941, 12, 19}},
        // Beyond the 32-bit second count the move is still exact.
        {addday, {2010, 1, 1}, 30000, {2092, 2, 20}},
        {addday, {2010, 1, 1}, -100000, {1736, 3, 18}},
        {addweek, {2010, 1, 1}, 5000, {2105, 10, 30}},
        {addhour, {2010, 1, 1}, 700000, {2089, 11, 8, 16}},
    };
    for (const auto& c : cases) EXPECT_EQ(move(c.fn, c.at, c.n), c.expected) << c.at << " + " << c.n;

    // The fraction of a second is dropped.
    const ISC_TIMESTAMP t = with_ticks(Ts{2008, 3, 1, 12}, 5000);
    int n = -1;
    // The parentheses around Ts{...} are needed because the macro would otherwise split its
    // argument at the commas inside the braces.
    EXPECT_EQ(take_ts(addday(&t, &n)), (Ts{2008, 2, 29, 12}));
    // The assignment yields n itself, so its address can be passed. Even a move by zero drops the
    // fraction: the time word is exactly 12:00:00.
    EXPECT_EQ(take(addsecond(&t, &(n = 0)))->timestamp_time, 12u * 3600 * 10000);
}

TEST(DateArithmetic, WideMovesMatchTheDayNumber)
{
    const Ts start{2000, 6, 15, 10, 20, 30};
    // 24856 is the first day count whose seconds pass the 32-bit limit: 24855 * 86400 is
    // 2147472000, and one day more is 2147558400. The result is compared as raw day number and
    // time word, which needs no civil date for the far years.
    for (int n : {24856, -24856, 1000000, -600000, std::numeric_limits<int>::max() / 1000}) {
        const ISC_TIMESTAMP t = start.isc();
        const auto r = take(addday(&t, &n));
        ASSERT_TRUE(r) << n;
        EXPECT_EQ(r->timestamp_date, start.isc().timestamp_date + n);
        EXPECT_EQ(r->timestamp_time, start.isc().timestamp_time);
    }
    // A move that leaves the 32-bit day number is NULL, not a wrapped date.
    const ISC_TIMESTAMP t = start.isc();
    int huge = std::numeric_limits<int>::max();
    // Seven times the largest int is about 15 billion days, far past what a 32-bit day number can
    // hold.
    EXPECT_EQ(addweek(&t, &huge), nullptr);
    int tiny = std::numeric_limits<int>::min();
    EXPECT_EQ(addweek(&t, &tiny), nullptr);
    // The smallest int is still a valid count of seconds: 24855 days, 3 hours, 14 minutes and 8
    // seconds back, so 10:20:30 becomes 07:06:22.
    const auto s = take_ts(addsecond(&t, &tiny));
    EXPECT_EQ(s, (Ts{1932, 5, 28, 7, 6, 22}));
}

// The day changes only when the target month is shorter, and the clock is kept. Counting months
// from January 1900, December 1899 is -1; ten months earlier is -11, which must be read as year
// -1, month index 1, that is February 1899. Division that rounds toward zero would pick the wrong
// year.
TEST(DateArithmetic, AddMonthClampsTheDay)
{
    struct Case { Ts at; int n; Ts expected; };
    const Case cases[] = {
        {{2010, 1, 31}, 1, {2010, 2, 28}},   {{2008, 1, 31}, 1, {2008, 2, 29}},
        {{2010, 3, 31}, 1, {2010, 4, 30}},   {{2010, 3, 31}, -1, {2010, 2, 28}},
        {{2010, 7, 31}, 1, {2010, 8, 31}},   {{2010, 1, 15}, 13, {2011, 2, 15}},
        {{2010, 1, 15, 9, 8, 7}, -13, {2008, 12, 15, 9, 8, 7}},
        {{1900, 3, 31}, -1, {1900, 2, 28}},  {{2000, 3, 31}, -1, {2000, 2, 29}},
        // Before 1900 the month total is negative; the clamps still apply in the right year.
        {{1899, 12, 31}, -10, {1899, 2, 28}}, {{1896, 1, 31}, 1, {1896, 2, 29}},
        {{1899, 1, 31}, -1, {1898, 12, 31}},  {{1850, 5, 31}, -1, {1850, 4, 30}},
        {{1899, 12, 15}, 1, {1900, 1, 15}},
    };
    for (const auto& c : cases) EXPECT_EQ(move(addmonth, c.at, c.n), c.expected) << c.at << " + " << c.n;
    int far = std::numeric_limits<int>::max();
    const ISC_TIMESTAMP t = Ts{2010, 1, 1}.isc();
    EXPECT_EQ(addmonth(&t, &far), nullptr);
}

// A year step is not the same as twelve month steps: 29 February 2008 plus one year is 1 March
// 2009, whereas addmonth by 12 would clamp to 28 February. The target year decides, so -108 lands
// in 1900 and moves to March, but -8 lands in 2000 and keeps the 29th.
TEST(DateArithmetic, AddYearMovesLeapDayToMarch)
{
    struct Case { Ts at; int n; Ts expected; };
    const Case cases[] = {
        {{2008, 2, 29}, 1, {2009, 3, 1}},  {{2008, 2, 29}, 4, {2012, 2, 29}}, {{2008, 2, 29}, -1, {2007, 3, 1}},
        {{2008, 2, 29}, -108, {1900, 3, 1}}, {{2008, 2, 29, 6, 7, 8}, -8, {2000, 2, 29, 6, 7, 8}},
        {{2010, 12, 31}, -200, {1810, 12, 31}},
    };
    for (const auto& c : cases) EXPECT_EQ(move(addyear, c.at, c.n), c.expected) << c.at << " + " << c.n;
    int far = std::numeric_limits<int>::max();
    const ISC_TIMESTAMP t = Ts{2010, 1, 1}.isc();
    EXPECT_EQ(addyear(&t, &far), nullptr);
}

// The year step here clamps to 28 February, unlike addyear. The row from 31 May 2010 fixes the
// order: month first gives 30 June, the year 2009, and a day back 29 June. Taking the day off
// first would end on 30 June.
TEST(DateArithmetic, IncDateStepsMonthsAndYearsThenDays)
{
    struct Case { Ts at; int days, months, years; Ts expected; };
    const Case cases[] = {
        {{2008, 2, 29}, 0, 0, 1, {2009, 2, 28}},
        {{2010, 1, 31}, 1, 1, 0, {2010, 3, 1}},
        {{2008, 1, 31}, 0, 1, 1, {2009, 2, 28}},   // 29 February 2008, then the years step clamps again
        {{2007, 1, 31}, 0, 1, 1, {2008, 2, 28}},   // clamped in 2007, stays 28 in 2008
        {{2010, 5, 31}, -1, 1, -1, {2009, 6, 29}},
        {{2010, 1, 1, 12}, 365, 0, 0, {2011, 1, 1, 12}},
    };
    for (const auto& c : cases) EXPECT_EQ(inc(c.at, c.days, c.months, c.years), c.expected) << c.at;
}

// The date steps come first and the clock moves last. In the second row 29 February 2008 plus a
// year clamps to 28 February 2009, a day more is 1 March 10:00, and going back 10:01:01 gives 28
// February 23:58:59.
TEST(DateArithmetic, IncDateTimeMovesTheClock)
{
    struct Case { Ts at; int d, mo, y, h, mi, s; Ts expected; };
    const Case cases[] = {
        {{2009, 12, 31, 23}, 0, 0, 0, 2, 0, 0, {2010, 1, 1, 1}},
        {{2008, 2, 29, 10}, 1, 0, 1, -10, -1, -1, {2009, 2, 28, 23, 58, 59}},
        {{2010, 1, 31}, 0, 1, 0, 0, 0, 86400, {2010, 3, 1}},
        // The total move is formed in 64 bits: 30000 days and a day of seconds more.
        {{2010, 1, 1}, 30000, 0, 0, 0, 0, 86400, {2092, 2, 21}},
    };
    for (auto c : cases) {
        const ISC_TIMESTAMP t = c.at.isc();
        EXPECT_EQ(take_ts(incdatetime(&t, &c.d, &c.mo, &c.y, &c.h, &c.mi, &c.s)), c.expected) << c.at;
    }
}

// The rules as written, against the civil calendar of <chrono>: a month step keeps the day unless
// the target month is shorter (then its last day); a year step does the same except that 29
// February of a target year without one is 1 March; incdate clamps after the month step and again
// after the year step, then moves by days.
TEST(DateArithmetic, ClampedArithmeticSweepOfMonthEndsAndLeapDays)
{
    // The minutes and seconds are fixed at 7 and 9, so a move that lost or reset the clock would
    // fail the comparison as well.
    auto to_ts = [](chr::year_month_day d, int h) {
        return Ts{static_cast<int>(d.year()), static_cast<int>(unsigned(d.month())), static_cast<int>(unsigned(d.day())), h, 7, 9};
    };
    // Adding months or years to a year_month_day keeps the day field, even if that date does not
    // exist. The month stays valid, so a date that is not ok can only have too large a day, and
    // the last day of the month replaces it.
    auto clamp = [](chr::year_month_day d) {
        return d.ok() ? d : chr::year_month_day{chr::year_month_day_last{d.year(), chr::month_day_last{d.month()}}};
    };
    // The range takes in 1900 and 2100, which are not leap years, and 2000, which is, along with
    // years on both sides of 1900 where the month total changes sign.
    for (int y = 1890; y <= 2110; y += 1) {
        for (unsigned m = 1; m <= 12; ++m) {
            const chr::year_month_day last{chr::year_month_day_last{chr::year{y}, chr::month_day_last{chr::month{m}}}};
            for (unsigned day : {28u, 29u, 30u, 31u}) {
                const chr::year_month_day start{chr::year{y}, chr::month{m}, chr::day{day}};
                // Days the month lacks are skipped, and the 28th is tried only in February, where
                // it is the month end in common years. It must stay the 28th when the target
                // February has 29 days.
                if (!start.ok() || (day < 29 && m != 2) || start > last) continue;
                const Ts at = to_ts(start, 13);
                for (int n : {-25, -13, -12, -11, -1, 1, 2, 11, 12, 13, 48}) {
                    const auto month_step = clamp(start + chr::months{n});
                    ASSERT_EQ(move(addmonth, at, n), to_ts(month_step, 13)) << at << " addmonth " << n;
                    chr::year_month_day year_step = start + chr::years{n};
                    // With the month unchanged, only 29 February can become invalid in a year
                    // step, so this branch is the leap day rule of addyear.
                    if (!year_step.ok()) year_step = {year_step.year(), chr::March, chr::day{1}};
                    ASSERT_EQ(move(addyear, at, n), to_ts(year_step, 13)) << at << " addyear " << n;
                    // The remainder keeps the sign of n, so all three steps go the same way or the
                    // year step is zero: -13 gives -3 years and -39 days, 48 gives 3 years and 144
                    // days.
                    const int years = n % 5, days = n * 3;
                    const auto stepped = clamp(clamp(start + chr::months{n}) + chr::years{years});
                    // A year_month_day has no day arithmetic, so the days are added on the serial
                    // day count and the sum is turned back into a civil date.
                    const chr::year_month_day expected{chr::sys_days{stepped} + chr::days{days}};
                    ASSERT_EQ(inc(at, days, n, years), to_ts(expected, 13)) << at << " incdate " << n;
                }
            }
        }
    }
}

// The whole part is rounded down, not toward zero: -100.25 is day -101 plus 0.75, and 0.75 *
// 864000000 is 648000000 ticks. doubletotime puts the clock on day 0, not on the 1899 day that
// stripdate uses. Values that are not finite or whose day exceeds 32 bits give NULL.
TEST(DateConversion, DayFractions)
{
    struct Case { double x; std::optional<ISC_TIMESTAMP> date, time; };
    const Case cases[] = {
        {40000.75, ISC_TIMESTAMP{40000, 648000000}, ISC_TIMESTAMP{0, 648000000}},
        {0.5, ISC_TIMESTAMP{0, 432000000}, ISC_TIMESTAMP{0, 432000000}},
        {0.0, ISC_TIMESTAMP{0, 0}, ISC_TIMESTAMP{0, 0}},
        {55000.0, ISC_TIMESTAMP{55000, 0}, ISC_TIMESTAMP{0, 0}},
        // Negative values are days before 17 November 1858 with a time of day from midnight up.
        {-0.5, ISC_TIMESTAMP{-1, 432000000}, ISC_TIMESTAMP{0, 432000000}},
        {-1.0, ISC_TIMESTAMP{-1, 0}, ISC_TIMESTAMP{0, 0}},
        {-100.25, ISC_TIMESTAMP{-101, 648000000}, ISC_TIMESTAMP{0, 648000000}},
        // A fraction within half a tick of the next day rounds up into it.
        {1.99999999999999, ISC_TIMESTAMP{2, 0}, ISC_TIMESTAMP{0, 0}},
        {1.0 + 863999999.4 / 864000000.0, ISC_TIMESTAMP{1, 863999999}, ISC_TIMESTAMP{0, 863999999}},
        {std::nan(""), std::nullopt, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt, std::nullopt},
        {1e12, std::nullopt, std::nullopt},
        {-1e12, std::nullopt, std::nullopt},
    };
    // ISC_TIMESTAMP is a plain C struct without an equality operator, so the two words are
    // compared by hand. Two empty results count as equal, one empty result does not.
    auto same = [](std::optional<ISC_TIMESTAMP> a, std::optional<ISC_TIMESTAMP> b) {
        if (!a || !b) return !a && !b;
        return a->timestamp_date == b->timestamp_date && a->timestamp_time == b->timestamp_time;
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(same(take(doubletodate(&c.x)), c.date)) << c.x;
        EXPECT_TRUE(same(take(doubletotime(&c.x)), c.time)) << c.x;
    }
}

TEST(DateConversion, DoubleToDateInvertsTheDayFraction)
{
    // datetodouble writes day number + time word / 864000000; reading it back gives the timestamp.
    for (ISC_DATE d : {-678575, -1, 0, 1, 15019, 40000, 2973483}) {
        for (ISC_TIME t : {0u, 1u, 10000u, 432000000u, 863999999u}) {
            // The sum is formed in long double and rounded to double once. At day 2973483
            // neighbouring doubles are about 0.4 ticks apart, so the rounding error stays near 0.2
            // ticks and rounding to the nearest tick recovers the exact time word.
            const double x = static_cast<double>(static_cast<long double>(d) + t / 864000000.0L);
            const auto r = take(doubletodate(&x));
            ASSERT_TRUE(r);
            EXPECT_EQ(r->timestamp_date, d) << d << ' ' << t;
            EXPECT_EQ(r->timestamp_time, t) << d << ' ' << t;
        }
    }
}

namespace {

// Runs the conversions in a child with the zone set, printing "utc2local|local2utc|tz".
std::string zone_report(const char* zone, Ts at)
{
    return in_child({{"TZ", std::string(zone)}}, [at] {
        const ISC_TIMESTAMP t = at.isc();
        std::ostringstream os;
        os << *take_ts(utc2local(&t)) << '|' << *take_ts(local2utc(&t)) << '|' << *take(tzvalue_to_utc());
        return os.str();
    });
}

}  // namespace

// The third field stays at the standard offset all year: Berlin reports -1 in July too, although
// the conversions beside it use two hours. Around the March switch one second of UTC takes the
// local clock from 1:59:59 to 3:00:00.
TEST(DateTimeZones, ConversionsUnderSeveralZones)
{
    struct Case { const char* zone; Ts at; const char* expected; };
    const Case cases[] = {
        {"UTC", {2010, 7, 1, 12}, "2010-7-1 12:0:0|2010-7-1 12:0:0|0"},
        {"UTC", {2010, 1, 1, 0}, "2010-1-1 0:0:0|2010-1-1 0:0:0|0"},
        // East of Greenwich with summer time: one hour in winter, two in summer.
        {"Europe/Berlin", {2010, 1, 15, 12}, "2010-1-15 13:0:0|2010-1-15 11:0:0|-1"},
        {"Europe/Berlin", {2010, 7, 1, 12}, "2010-7-1 14:0:0|2010-7-1 10:0:0|-1"},
        {"Europe/Berlin", {2009, 12, 31, 23, 30}, "2010-1-1 0:30:0|2009-12-31 22:30:0|-1"},
        // The switch to summer time at 01:00 UTC on 28 March 2010.
        {"Europe/Berlin", {2010, 3, 28, 0, 59, 59}, "2010-3-28 1:59:59|2010-3-27 23:59:59|-1"},
        {"Europe/Berlin", {2010, 3, 28, 1, 0, 0}, "2010-3-28 3:0:0|2010-3-28 0:0:0|-1"},
        {"Europe/Berlin", {2010, 3, 28, 3, 30, 0}, "2010-3-28 5:30:0|2010-3-28 1:30:0|-1"},
        // West of Greenwich.
        {"America/New_York", {2010, 1, 15, 12}, "2010-1-15 7:0:0|2010-1-15 17:0:0|5"},
        {"America/New_York", {2010, 7, 1, 2}, "2010-6-30 22:0:0|2010-7-1 6:0:0|5"},
        // A half-hour zone, and a POSIX rule string without the zone database.
        {"Asia/Kolkata", {2010, 7, 1, 12}, "2010-7-1 17:30:0|2010-7-1 6:30:0|-5.5"},
        {"EST5EDT,M3.2.0,M11.1.0", {2010, 7, 1, 12}, "2010-7-1 8:0:0|2010-7-1 16:0:0|5"},
    };
    for (const auto& c : cases) EXPECT_EQ(zone_report(c.zone, c.at), c.expected) << c.zone << ' ' << c.at;
}

// Every hour of 2010 in Berlin against the European rule: UTC+2 from 01:00 UTC on the last Sunday
// of March to 01:00 UTC on the last Sunday of October, UTC+1 otherwise. local2utc inverts each
// local time outside the doubled hour of October.
TEST(DateTimeZones, BerlinYearSweep)
{
    const std::string out = in_child({{"TZ", std::string("Europe/Berlin")}}, [] {
        const chr::sys_seconds summer_from{chr::sys_days{chr::year{2010} / chr::March / chr::Sunday[chr::last]} + chr::hours{1}};
        const chr::sys_seconds summer_to{chr::sys_days{chr::year{2010} / chr::October / chr::Sunday[chr::last]} + chr::hours{1}};
        const chr::sys_seconds begin{chr::sys_days{chr::year{2010} / 1 / 1}};
        // Mismatches are counted, not asserted, because in_child hands back a string and the check
        // is made on that text afterwards.
        int wrong = 0;
        for (int h = 0; h < 365 * 24; ++h) {
            // The 17 minutes keep each sample off the exact moment of a switch and give the
            // conversion a nonzero minute to preserve.
            const chr::sys_seconds utc = begin + chr::hours{h} + chr::minutes{17};
            // The result has the type of a UTC time but holds the local wall clock, so ts_of can
            // split both kinds into fields in the same way.
            const auto local = utc + ((utc >= summer_from && utc < summer_to) ? chr::hours{2} : chr::hours{1});
            auto ts_of = [](chr::sys_seconds s) {
                const auto day = chr::floor<chr::days>(s);
                const chr::year_month_day d{day};
                const chr::hh_mm_ss clock{s - day};
                return Ts{int(d.year()), int(unsigned(d.month())), int(unsigned(d.day())), int(clock.hours().count()),
                          int(clock.minutes().count()), int(clock.seconds().count())};
            };
            const ISC_TIMESTAMP u = ts_of(utc).isc();
            const auto got = take_ts(utc2local(&u));
            if (got != ts_of(local)) ++wrong;
            // The change comes at 01:00 UTC, so the local hour from 02:00 to 03:00 occurs twice:
            // 00:17 UTC and 01:17 UTC both read 02:17. No single inverse exists there, so only
            // utc2local is checked for those two samples.
            const bool doubled = local >= summer_to + chr::hours{1} && local < summer_to + chr::hours{2};
            if (!doubled) {
                const ISC_TIMESTAMP l = ts_of(local).isc();
                if (take_ts(local2utc(&l)) != ts_of(utc)) ++wrong;
            }
        }
        return std::to_string(wrong);
    });
    EXPECT_EQ(out, "0");
}

// In the hour that repeats when summer time ends the local fields name two instants, and in the
// hour skipped when it begins they name none. The answer must not depend on what was converted
// before (by this thread or any other): the offset in force before the change decides.
TEST(DateTimeZones, RepeatedAndSkippedHoursIgnoreEarlierCalls)
{
    const std::string out = in_child({{"TZ", std::string("Europe/Berlin")}}, [] {
        std::ostringstream os;
        // The primers cover winter, summer, and the last day of October just after and just before
        // the doubled hour, so any offset remembered from an earlier call would show up as a
        // different answer.
        const Ts primers[] = {{2010, 1, 15, 12}, {2010, 7, 1, 12}, {2010, 10, 31, 3, 30}, {2010, 10, 31, 1, 30}};
        for (const Ts& p : primers) {
            // The primer is converted again before each of the two questions, so both directly
            // follow it and neither follows the other.
            const ISC_TIMESTAMP primer = p.isc();
            const ISC_TIMESTAMP repeated = Ts{2010, 10, 31, 2, 30}.isc(), skipped = Ts{2010, 3, 28, 2, 30}.isc();
            (void)take_ts(local2utc(&primer));
            os << *take_ts(local2utc(&repeated)) << '|';
            (void)take_ts(local2utc(&primer));
            os << *take_ts(local2utc(&skipped)) << ';';
        }
        return os.str();
    });
    // The offset before the change gives each answer: 2:30 on 31 October at UTC+2 is 0:30, and
    // 2:30 on 28 March at UTC+1 is 1:30. The same pair must appear once for each of the four
    // primers.
    EXPECT_EQ(out, "2010-10-31 0:30:0|2010-3-28 1:30:0;2010-10-31 0:30:0|2010-3-28 1:30:0;"
                   "2010-10-31 0:30:0|2010-3-28 1:30:0;2010-10-31 0:30:0|2010-3-28 1:30:0;");
}

TEST(DateTimeZones, ConcurrentConversionsAgree)
{
    // Each call works on its own broken-down time: threads converting different moments at once
    // get the same answers as one thread does.
    const std::string out = in_child({{"TZ", std::string("Europe/Berlin")}}, [] {
        auto run = [](int offset) {
            long sum = 0;
            for (int h = 0; h < 2000; ++h) {
                const ISC_TIMESTAMP t = Ts{2010, 1, 1, 0, 0, 0}.isc();
                // Steps of seven hours, wrapped at the 8760 hours of the year, mix winter and
                // summer moments. The offset shifts the second sequence by an hour, so the two
                // threads work on different times.
                int n = (h * 7 + offset) % 8760;
                const auto moved = take(addhour(&t, &n));
                const auto local = take(utc2local(&*moved));
                const auto back = take(local2utc(&*local));
                // The long factor widens the product, since day 55197 * 86400 is already
                // 4769020800. The sum folds both conversions into one number that can be compared
                // between runs.
                sum += local->timestamp_date * 86400L + local->timestamp_time / 10000 + back->timestamp_time / 10000;
            }
            return sum;
        };
        // The reference sums are taken before any thread starts, so they come from undisturbed
        // calls.
        const long expected0 = run(0), expected1 = run(1);
        long got0 = 0, got1 = 0;
        // Each thread writes only its own variable, and both are read after the joins, so the test
        // adds no data race of its own.
        std::thread a([&] { got0 = run(0); });
        std::thread b([&] { got1 = run(1); });
        a.join();
        b.join();
        return std::string(got0 == expected0 && got1 == expected1 ? "agree" : "differ");
    });
    EXPECT_EQ(out, "agree");
}
