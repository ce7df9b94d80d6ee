// Date parts and comparisons: calendar fields, weekday and week numberings, month lengths,
// timestamps as numbers, equality and the earlier or later of two timestamps.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace tarvo_test;
namespace chr = std::chrono;

namespace {

using TsFn = int* (*)(const ISC_TIMESTAMP*);

// Builds the timestamp from chrono alone, so the sweep below does not depend on the library's own
// date conversion. Day 0 is 17 November 1858 and the time is midnight.
ISC_TIMESTAMP at(const chr::sys_days& day)
{
    ISC_TIMESTAMP ts;
    ts.timestamp_date = static_cast<ISC_DATE>((day - chr::sys_days(chr::year(1858) / 11 / 17)).count());
    ts.timestamp_time = 0;
    return ts;
}

// A timestamp with ten-thousandths of a second on top of the whole seconds.
ISC_TIMESTAMP with_fraction(const Ts& t, unsigned ticks)
{
    // The ticks must stay below 10000, or they would carry into the next second. One second is
    // 10000 ticks, so 7890 ticks on top of 12:34:56 leave the second at 56.
    ISC_TIMESTAMP ts = t.isc();
    ts.timestamp_time += ticks;
    return ts;
}

// The fallback turns a null result into an ordinary mismatch. It has to be a value that no case
// expects, and all the fields tested here are non-negative.
int call(TsFn fn, const ISC_TIMESTAMP& ts) { return take(fn(&ts)).value_or(-9999); }

}  // namespace

TEST(DateParts, FieldsOfOneTimestamp)
{
    // 12:34:56.7890: the fraction is ten-thousandths, not milliseconds.
    const ISC_TIMESTAMP ts = with_fraction({2008, 2, 29, 12, 34, 56}, 7890);
    struct Case { const char* name; TsFn fn; int value; };
    // 29 February is day 31 + 29 = 60 of the year; dayofyear counts from 1 and r_yearday from 0,
    // hence 60 and 59.
    const Case cases[] = {
        {"second", second, 56}, {"minute", minute, 34}, {"hour", hour, 12}, {"millisecond", millisecond, 7890},
        {"dayofmonth", dayofmonth, 29}, {"month", month, 2}, {"quarter", quarter, 1}, {"year", year, 2008},
        {"dayofyear", dayofyear, 60}, {"r_yearday", r_yearday, 59}, {"isleapyear", isleapyear, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(call(c.fn, ts), c.value) << c.name;
}

TEST(DateParts, QuarterAndFieldsAtTheirLimits)
{
    struct Case { Ts ts; TsFn fn; int value; };
    // The quarter has to change exactly between 31 March and 1 April and between 30 September and
    // 1 October, and stay 4 on the last day of the year. The leap year 2012 gives the highest day
    // numbers, 366 and 365. 1900 is divisible by 4 but is not a leap year, as only centuries
    // divisible by 400 are.
    const Case cases[] = {
        {{2010, 3, 31, 23, 59, 59}, quarter, 1}, {{2010, 4, 1}, quarter, 2}, {{2010, 9, 30}, quarter, 3},
        {{2010, 10, 1}, quarter, 4}, {{2010, 12, 31}, quarter, 4},
        {{2010, 12, 31, 23, 59, 59}, second, 59}, {{2010, 12, 31, 23, 59, 59}, minute, 59},
        {{2010, 12, 31, 23, 59, 59}, hour, 23}, {{2010, 1, 1}, hour, 0},
        {{2012, 12, 31}, dayofyear, 366}, {{2012, 12, 31}, r_yearday, 365}, {{2011, 1, 1}, r_yearday, 0},
        {{1, 1, 1}, year, 1}, {{9999, 12, 31}, year, 9999}, {{1900, 6, 1}, isleapyear, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(call(c.fn, c.ts.isc()), c.value) << c.ts;
    // One tick before midnight. The fields must be cut off, not rounded, or the second would read
    // 60 or spill into the next day.
    const ISC_TIMESTAMP last_tick = with_fraction({2010, 1, 1, 23, 59, 59}, 9999);
    EXPECT_EQ(call(millisecond, last_tick), 9999);
    EXPECT_EQ(call(second, last_tick), 59);
}

TEST(DateParts, WeekdayNumberings)
{
    struct Case { Ts ts; int dayofweek, r_weekday, r_dow; };
    // Three numberings of the same week: dayofweek runs from Sunday 1 to Saturday 7, r_weekday
    // from Sunday 0 to Saturday 6, and r_dow from Monday 1 to Sunday 7. On a Sunday all three
    // differ; from Monday to Saturday r_weekday and r_dow agree.
    const Case cases[] = {
        {{2010, 1, 3}, 1, 0, 7},   // Sunday
        {{2010, 1, 4}, 2, 1, 1},   // Monday
        {{2010, 1, 9}, 7, 6, 6},   // Saturday
    };
    for (const auto& c : cases) {
        const ISC_TIMESTAMP ts = c.ts.isc();
        EXPECT_EQ(call(dayofweek, ts), c.dayofweek) << c.ts;
        EXPECT_EQ(call(r_weekday, ts), c.r_weekday) << c.ts;
        EXPECT_EQ(call(r_dow, ts), c.r_dow) << c.ts;
    }
}

TEST(DateParts, WeekNumbers)
{
    struct Case { Ts ts; int weekofyear, yearofyear, week; };
    // weekofyear and yearofyear belong together: 1 January 2010 lies in a week whose Wednesday is
    // 30 December 2009, so it is week 52 of 2009. week stays within the calendar year and starts
    // again at 1 on 1 January. It can reach 54: 31 December 2000 is 365 days after a Saturday, and
    // (365 + 6) / 7 + 1 = 54.
    const Case cases[] = {
        {{2010, 1, 1}, 52, 2009, 1},    // Friday
        {{2010, 1, 3}, 1, 2010, 2},     // Sunday
        {{2012, 12, 30}, 1, 2013, 53},  // Sunday
        {{2008, 12, 28}, 53, 2008, 53},
        {{2000, 12, 31}, 1, 2001, 54},   // a leap year that begins on a Saturday
        {{2006, 1, 1}, 1, 2006, 1},      // 1 January on a Sunday
        {{2006, 1, 7}, 1, 2006, 1},
        {{2006, 1, 8}, 2, 2006, 2},
    };
    for (const auto& c : cases) {
        const ISC_TIMESTAMP ts = c.ts.isc();
        EXPECT_EQ(call(weekofyear, ts), c.weekofyear) << c.ts;
        EXPECT_EQ(call(yearofyear, ts), c.yearofyear) << c.ts;
        EXPECT_EQ(call(week, ts), c.week) << c.ts;
    }
}

// Every day of 1890 to 2110 against the calendar computed independently: weekday, day of year,
// leap year, the simple week (week 1 holds 1 January) and the Sunday-based week that belongs to
// the year of its Wednesday.
TEST(DateParts, SweepAgreesWithTheCalendar)
{
    // The range takes in 1900 and 2100, centuries without a leap day, and 2000, which has one. The
    // upper bound is exclusive.
    for (chr::sys_days d = chr::year(1890) / 1 / 1; d < chr::sys_days(chr::year(2111) / 1 / 1); d += chr::days(1)) {
        const ISC_TIMESTAMP ts = at(d);
        const chr::year_month_day ymd(d);
        const chr::sys_days jan1 = ymd.year() / 1 / 1;
        const int yday = static_cast<int>((d - jan1).count());
        // c_encoding counts from Sunday 0 to Saturday 6, which makes wday the distance back to the
        // start of a Sunday-based week.
        const int wday = static_cast<int>(chr::weekday(d).c_encoding());
        const int jan1_wday = static_cast<int>(chr::weekday(jan1).c_encoding());
        // Back to the Sunday, then forward to the Wednesday. Friday 1 January 2010 goes back 5
        // days to 27 December and on to 30 December 2009.
        const chr::sys_days wednesday = d - chr::days(wday) + chr::days(3);
        const chr::year_month_day wed(wednesday);
        // The count starts from 1 January of the Wednesday's year, which may not be the year of d.
        // 30 December 2009 is 363 days in, and 363 / 7 + 1 = 52.
        const int sunday_week = static_cast<int>((wednesday - chr::sys_days(wed.year() / 1 / 1)).count()) / 7 + 1;

        // ASSERT ends the sweep at the first wrong day; otherwise one error in a rule could be
        // reported for tens of thousands of days.
        ASSERT_EQ(call(dayofweek, ts), wday + 1) << static_cast<int>(ymd.year()) << "-" << static_cast<unsigned>(ymd.month()) << "-" << static_cast<unsigned>(ymd.day());
        ASSERT_EQ(call(r_dow, ts), static_cast<int>(chr::weekday(d).iso_encoding())) << static_cast<int>(ymd.year()) << "-" << static_cast<unsigned>(ymd.month()) << "-" << static_cast<unsigned>(ymd.day());
        ASSERT_EQ(call(dayofyear, ts), yday + 1) << static_cast<int>(ymd.year()) << "-" << static_cast<unsigned>(ymd.month()) << "-" << static_cast<unsigned>(ymd.day());
        ASSERT_EQ(call(isleapyear, ts), ymd.year().is_leap() ? 1 : 0) << static_cast<int>(ymd.year()) << "-" << static_cast<unsigned>(ymd.month()) << "-" << static_cast<unsigned>(ymd.day());
        // Adding the weekday of 1 January fills up the partial first week, so the number rises on
        // Sundays. For 3 January 2010 that is (2 + 5) / 7 + 1 = 2.
        ASSERT_EQ(call(week, ts), (yday + jan1_wday) / 7 + 1) << static_cast<int>(ymd.year()) << "-" << static_cast<unsigned>(ymd.month()) << "-" << static_cast<unsigned>(ymd.day());
        ASSERT_EQ(call(weekofyear, ts), sunday_week) << static_cast<int>(ymd.year()) << "-" << static_cast<unsigned>(ymd.month()) << "-" << static_cast<unsigned>(ymd.day());
        ASSERT_EQ(call(yearofyear, ts), static_cast<int>(wed.year())) << static_cast<int>(ymd.year()) << "-" << static_cast<unsigned>(ymd.month()) << "-" << static_cast<unsigned>(ymd.day());
        ASSERT_EQ(call(month, ts), static_cast<int>(static_cast<unsigned>(ymd.month()))) << static_cast<int>(ymd.year()) << "-" << static_cast<unsigned>(ymd.month()) << "-" << static_cast<unsigned>(ymd.day());
        ASSERT_EQ(call(dayofmonth, ts), static_cast<int>(static_cast<unsigned>(ymd.day()))) << static_cast<int>(ymd.year()) << "-" << static_cast<unsigned>(ymd.month()) << "-" << static_cast<unsigned>(ymd.day());
    }
}

TEST(DateParts, LeapYearOfAnyInteger)
{
    struct Case { int year, leap; };
    // The year is taken as it stands, and the rule holds for zero and negative years too: -100 is
    // a century not divisible by 400, -400 is one that is. The smallest int is written as a
    // subtraction because 2147483648 alone does not fit an int.
    const Case cases[] = {{1900, 0}, {2000, 1}, {2012, 1}, {2010, 0}, {0, 1}, {-4, 1}, {-100, 0}, {-400, 1},
                          {2147483647, 0}, {-2147483647 - 1, 1}};
    for (const auto& c : cases) EXPECT_EQ(take(r_isleapyear(&c.year)), c.leap) << c.year;
}

TEST(DateParts, DaysOfMonthAndLastDayTakeTheirArgumentsInOppositeOrder)
{
    struct Case { int month, year, days; };
    // A month outside 1 to 12 gives 31, not null, and is not carried into a neighbouring year.
    const Case cases[] = {{2, 1900, 28}, {2, 2000, 29}, {2, 2004, 29}, {2, 2010, 28}, {4, 2010, 30},
                          {1, 2010, 31}, {13, 2010, 31}, {0, 2010, 31}, {-1, 2010, 31}};
    for (const auto& c : cases) {
        // Month first here, year first in the call below. Both arguments are int pointers, so the
        // compiler cannot notice a swap.
        EXPECT_EQ(take(daysofmonth(&c.month, &c.year)), c.days) << c.month << "/" << c.year;
        EXPECT_EQ(take(lastday(&c.year, &c.month)), c.days) << c.year << "-" << c.month;
    }
}

TEST(DateParts, TimestampsAsDayNumbers)
{
    struct Case { ISC_TIMESTAMP ts; double date, time; };
    // The whole part is the day number and the time is added forwards, also before day 0: 18:00 on
    // 16 November 1858 is -1 + 0.75 = -0.25, while its time alone stays 0.75.
    const Case cases[] = {
        {Ts{1858, 11, 17, 12}.isc(), 0.5, 0.5},
        {Ts{1858, 11, 16, 18}.isc(), -1 + 0.75, 0.75},
        {Ts{2010, 1, 1, 18}.isc(), 55197.75, 0.75},
        {Ts{2010, 1, 1}.isc(), 55197.0, 0.0},
        {with_fraction({2010, 1, 1, 23, 59, 59}, 9999), 55197 + 863999999.0 / 864000000.0, 863999999.0 / 864000000.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(*take(datetodouble(&c.ts)), c.date) << Ts::of(c.ts);
        EXPECT_DOUBLE_EQ(*take(timetodouble(&c.ts)), c.time) << Ts::of(c.ts);
    }
    const ISC_TIMESTAMP last = with_fraction({2010, 1, 1, 23, 59, 59}, 9999);
    // The last tick of a day must stay below 1, because a time of 1.0 would mean midnight of the
    // next day.
    EXPECT_LT(*take(timetodouble(&last)), 1.0);
}

TEST(DateParts, EqualityIgnoresTheFractionOfASecond)
{
    struct Case { ISC_TIMESTAMP a, b; int datetime, date; };
    // 12:00:00.1 and 12:00:00.9 count as the same moment, while a difference of one whole second
    // does not. The last two cases share the day of the month but not the year or the month, so
    // comparing the day alone would be caught.
    const Case cases[] = {
        {with_fraction({2010, 5, 5, 12}, 1000), with_fraction({2010, 5, 5, 12}, 9000), 1, 1},
        {Ts{2010, 5, 5, 0, 0}.isc(), Ts{2010, 5, 5, 23, 59}.isc(), 0, 1},
        {Ts{2010, 5, 5, 12, 0, 0}.isc(), Ts{2010, 5, 5, 12, 0, 1}.isc(), 0, 1},
        {Ts{2010, 5, 5}.isc(), Ts{2010, 5, 6}.isc(), 0, 0},
        {Ts{2010, 5, 5}.isc(), Ts{2011, 5, 5}.isc(), 0, 0},
        {Ts{2010, 5, 5}.isc(), Ts{2010, 6, 5}.isc(), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(take(equaldatetime(&c.a, &c.b)), c.datetime) << Ts::of(c.a) << " / " << Ts::of(c.b);
        EXPECT_EQ(take(equaldate(&c.a, &c.b)), c.date) << Ts::of(c.a) << " / " << Ts::of(c.b);
    }
}

TEST(DateParts, MinAndMaxCopyTheWholeTimestamp)
{
    struct Case { ISC_TIMESTAMP a, b; bool a_earlier; };
    // The first two pairs lie within the same second, so here, unlike in the equality test, the
    // fraction decides. 1 January 1800 has a negative day number; read as unsigned it would be
    // larger than that of 1900 and come out as the later one.
    const Case cases[] = {
        {with_fraction({2010, 5, 5, 12}, 1), with_fraction({2010, 5, 5, 12}, 2), true},
        {with_fraction({2010, 5, 5, 12}, 9999), with_fraction({2010, 5, 5, 12}, 0), false},
        // Before 17 November 1858 the day number is negative: it must compare as signed.
        {Ts{1800, 1, 1}.isc(), Ts{1900, 1, 1}.isc(), true},
        {Ts{2000, 1, 1}.isc(), Ts{1, 1, 1, 23, 59, 59}.isc(), false},
    };
    // Compares the raw fields, as equaldatetime would overlook a fraction lost on the way.
    auto same = [](const ISC_TIMESTAMP& x, const ISC_TIMESTAMP& y) {
        return x.timestamp_date == y.timestamp_date && x.timestamp_time == y.timestamp_time;
    };
    for (const auto& c : cases) {
        const ISC_TIMESTAMP lo = *take(mindate(&c.a, &c.b));
        const ISC_TIMESTAMP hi = *take(maxdate(&c.a, &c.b));
        EXPECT_TRUE(same(lo, c.a_earlier ? c.a : c.b)) << Ts::of(c.a) << " / " << Ts::of(c.b);
        EXPECT_TRUE(same(hi, c.a_earlier ? c.b : c.a)) << Ts::of(c.a) << " / " << Ts::of(c.b);
    }
    // With a tie, and even with the same object passed twice, both functions must still return the
    // complete value.
    const ISC_TIMESTAMP e = with_fraction({2010, 5, 5, 12}, 5);
    EXPECT_TRUE(same(*take(mindate(&e, &e)), e));
    EXPECT_TRUE(same(*take(maxdate(&e, &e)), e));
}

TEST(DateParts, NullArgumentGivesNull)
{
    const ISC_TIMESTAMP ts = Ts{2010, 1, 1}.isc();
    // Serves as a valid month and as a valid year, so that in the calls with two arguments only
    // the null one can cause the null result.
    const int n = 2;
    for (TsFn fn : {second, minute, hour, millisecond, dayofmonth, month, quarter, year, dayofyear, r_yearday,
                    dayofweek, r_weekday, r_dow, weekofyear, yearofyear, week, isleapyear})
        EXPECT_EQ(fn(nullptr), nullptr);
    EXPECT_EQ(r_isleapyear(nullptr), nullptr);
    EXPECT_EQ(daysofmonth(nullptr, &n), nullptr);
    EXPECT_EQ(daysofmonth(&n, nullptr), nullptr);
    EXPECT_EQ(lastday(nullptr, &n), nullptr);
    EXPECT_EQ(lastday(&n, nullptr), nullptr);
    EXPECT_EQ(datetodouble(nullptr), nullptr);
    EXPECT_EQ(timetodouble(nullptr), nullptr);
    // The functions with two arguments are tried with the null on each side in turn, since a check
    // of only one pointer would pass half of these.
    EXPECT_EQ(equaldatetime(&ts, nullptr), nullptr);
    EXPECT_EQ(equaldatetime(nullptr, &ts), nullptr);
    EXPECT_EQ(equaldate(&ts, nullptr), nullptr);
    EXPECT_EQ(equaldate(nullptr, &ts), nullptr);
    EXPECT_EQ(mindate(&ts, nullptr), nullptr);
    EXPECT_EQ(mindate(nullptr, &ts), nullptr);
    EXPECT_EQ(maxdate(&ts, nullptr), nullptr);
    EXPECT_EQ(maxdate(nullptr, &ts), nullptr);
}
