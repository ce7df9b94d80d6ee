// The calendar core: month lengths, the day count, both week numberings, moving by seconds.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/udr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>

using namespace tarvo_test;
namespace chr = std::chrono;


namespace {

// Builds a midnight timestamp straight from a chrono day, so the inputs of the long loops below do
// not depend on the library's own encoding. The date field is a plain day difference: 1 January
// 1900 becomes 15020.
ISC_TIMESTAMP at(const chr::sys_days& day)
{
    ISC_TIMESTAMP ts;
    // The server's day 0 is 17 November 1858.
    ts.timestamp_date = static_cast<ISC_DATE>((day - chr::sys_days(chr::year(1858) / 11 / 17)).count());
    ts.timestamp_time = 0;
    return ts;
}

// The independent reference for ISO weeks. A week belongs to the year that holds its Thursday, so
// the day is first moved to that Thursday and whole weeks are counted from 1 January of the
// Thursday's year. Sunday 3 January 2010 moves to 31 December 2009, 364 days after 1 January 2009,
// and 364 / 7 + 1 gives week 53.
int iso_week(const chr::sys_days& day)
{
    const chr::weekday wd(day);
    const int monday_based = static_cast<int>(wd.iso_encoding()) - 1;
    const chr::sys_days thursday = day - chr::days(monday_based) + chr::days(3);
    const chr::year iso_year = chr::year_month_day(thursday).year();
    return static_cast<int>((thursday - chr::sys_days(iso_year / 1 / 1)).count() / 7 + 1);
}

}  // namespace

TEST(Calendar, DaysOfMonth)
{
    struct Case { int month, year, days; };
    // 1900 is divisible by 100 but not by 400, so its February has 28 days, while 2000 has 29.
    // Months outside 1 to 12 are expected to give 31, not an error.
    const Case cases[] = {{2, 1900, 28}, {2, 2000, 29}, {2, 2008, 29}, {2, 2009, 28}, {4, 2010, 30},
                          {12, 2010, 31}, {13, 2010, 31}, {0, 2010, 31}, {-3, 2010, 31}};
    for (const auto& c : cases) EXPECT_EQ(tarvo::intern_daysofmonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(Calendar, DtimeExamples)
{
    struct Case { Ts ts; int days; };
    // From 1900 on the value is the distance from 1 January 1900, and the time of day is ignored:
    // 110 years of 365 days plus 27 leap days make 40177 for 2010. Before 1900 it is the
    // zero-based day within the year, so 31 December 1899 gives 364 and 1 January of year 1 gives
    // 0.
    const Case cases[] = {
        {{1900, 1, 1}, 0}, {{2000, 3, 1}, 36584}, {{2010, 1, 1, 23, 59, 59}, 40177},
        {{1899, 12, 31}, 364}, {{1899, 1, 1}, 0}, {{1, 1, 1}, 0}, {{9999, 12, 31}, 2958463},
    };
    for (const auto& c : cases) {
        const ISC_TIMESTAMP ts = c.ts.isc();
        EXPECT_EQ(take(dtime(&ts)), c.days) << c.ts;
    }
    EXPECT_EQ(dtime(nullptr), nullptr);
}

TEST(Calendar, DtimeIsTheDayDifferenceFrom1900)
{
    const chr::sys_days origin = chr::year(1900) / 1 / 1;
    // 13 and 7 share no factor, so the stride passes through all weekdays. The loop starts at 1900
    // because earlier dates do not yield a true distance.
    for (chr::sys_days d = origin; d < chr::sys_days(chr::year(2200) / 1 / 1); d += chr::days(13)) {
        const ISC_TIMESTAMP ts = at(d);
        ASSERT_EQ(tarvo::intern_dtime(&ts), (d - origin).count());
    }
}

TEST(Calendar, DayOfYearAndWeekdayAgreeWithTheCalendar)
{
    // Starting in 1890 takes in dates before 1900, where these two functions must still be right
    // although the day count is not a distance there.
    for (chr::sys_days d = chr::year(1890) / 1 / 1; d < chr::sys_days(chr::year(2110) / 1 / 1); d += chr::days(5)) {
        const ISC_TIMESTAMP ts = at(d);
        const chr::year_month_day ymd(d);
        const int yday = static_cast<int>((d - chr::sys_days(ymd.year() / 1 / 1)).count()) + 1;
        ASSERT_EQ(tarvo::intern_dayofyear(&ts), yday);
        // chrono counts Sunday as 0, the library as 1, so Saturday is 7.
        ASSERT_EQ(tarvo::intern_dayofweek(&ts), static_cast<int>(chr::weekday(d).c_encoding()) + 1);
    }
}

TEST(Calendar, SundayBasedWeek)
{
    struct Case { Ts ts; int week, year; };
    // Friday 1 January 2010 lies in the week from Sunday 27 December 2009. The Wednesday of that
    // week is 30 December, which makes it week 52 of 2009.
    const Case cases[] = {
        {{2010, 1, 1}, 52, 2009}, {{2010, 1, 3}, 1, 2010}, {{2008, 12, 28}, 53, 2008},
        {{2012, 12, 30}, 1, 2013}, {{2020, 12, 31}, 53, 2020}, {{2010, 1, 2}, 52, 2009},
    };
    for (const auto& c : cases) {
        const ISC_TIMESTAMP ts = c.ts.isc();
        int week = 0, year = 0;
        // The year comes back both as the return value and through the pointer, and the two must
        // agree.
        EXPECT_EQ(tarvo::i_week_of_year(&ts, &week, &year), c.year) << c.ts;
        EXPECT_EQ(week, c.week) << c.ts;
        EXPECT_EQ(year, c.year) << c.ts;
    }
}

TEST(Calendar, SundayBasedWeekHoldsSevenDaysFromSunday)
{
    // Every Sunday starts a new week number (or week 1); the six days after it share it.
    for (chr::sys_days d = chr::year(1950) / 1 / 1; d < chr::sys_days(chr::year(2060) / 1 / 1); d += chr::days(1)) {
        if (chr::weekday(d) != chr::Sunday) continue;
        const ISC_TIMESTAMP sunday = at(d);
        int w0, y0;
        tarvo::i_week_of_year(&sunday, &w0, &y0);
        // The week belongs to the year of its Wednesday.
        ASSERT_EQ(y0, static_cast<int>(chr::year_month_day(d + chr::days(3)).year())) << static_cast<int>(chr::year_month_day(d).year());
        // The shared number has to hold across New Year too: 28 December 2008 to 3 January 2009 is
        // week 53 of 2008 throughout.
        for (int i = 1; i < 7; ++i) {
            const ISC_TIMESTAMP day = at(d + chr::days(i));
            int w, y;
            tarvo::i_week_of_year(&day, &w, &y);
            ASSERT_EQ(w, w0);
            ASSERT_EQ(y, y0);
        }
    }
}

TEST(Calendar, IsoWeekExamples)
{
    struct Case { Ts ts; int week; };
    const Case cases[] = {{{2010, 1, 3}, 53}, {{2010, 1, 4}, 1}, {{2008, 12, 29}, 1},
                          {{2009, 12, 31}, 53}, {{2021, 1, 3}, 53}, {{2004, 12, 31}, 53}};
    for (const auto& c : cases) {
        const ISC_TIMESTAMP ts = c.ts.isc();
        EXPECT_EQ(tarvo::intern_kalenderwoche(&ts), c.week) << c.ts;
    }
}

TEST(Calendar, IsoWeekEqualsIso8601From1901To2100)
{
    for (chr::sys_days d = chr::year(1901) / 1 / 1; d <= chr::sys_days(chr::year(2100) / 12 / 31); d += chr::days(1)) {
        const ISC_TIMESTAMP ts = at(d);
        ASSERT_EQ(tarvo::intern_kalenderwoche(&ts), iso_week(d)) << static_cast<int>(chr::year_month_day(d).year());
    }
}

TEST(Calendar, AddSeconds)
{
    struct Case { Ts from; int seconds; Ts to; };
    // The last two rows use the ends of the int range. 2147483647 seconds are 24855 days and 11647
    // seconds, hence 03:14:07. The minimum is written as a subtraction because 2147483648 does not
    // fit in an int.
    const Case cases[] = {
        {{2008, 2, 28, 23, 59, 59}, 1, {2008, 2, 29, 0, 0, 0}},
        {{2008, 3, 1, 0, 0, 0}, -1, {2008, 2, 29, 23, 59, 59}},
        {{2009, 12, 31, 23, 0, 0}, 3600, {2010, 1, 1, 0, 0, 0}},
        {{2010, 1, 1, 0, 0, 0}, -86400 * 365, {2009, 1, 1, 0, 0, 0}},
        {{2010, 5, 5, 5, 5, 5}, 0, {2010, 5, 5, 5, 5, 5}},
        {{2000, 1, 1, 0, 0, 0}, 2147483647, {2068, 1, 19, 3, 14, 7}},
        {{2000, 1, 1, 0, 0, 0}, -2147483647 - 1, {1931, 12, 13, 20, 45, 52}},
    };
    for (const auto& c : cases) {
        const ISC_TIMESTAMP ts = c.from.isc();
        EXPECT_EQ(take_ts(tarvo::addseconds(&ts, c.seconds)), c.to) << c.from << " + " << c.seconds;
    }
}

TEST(Calendar, AddSecondsDropsTheFraction)
{
    ISC_TIMESTAMP ts = Ts{2010, 6, 1, 12, 0, 0}.isc();
    ts.timestamp_time += 5000;   // 12:00:00.5
    const ISC_TIMESTAMP moved = tarvo::seconds_later(ts, 0);
    EXPECT_EQ(moved.timestamp_date, ts.timestamp_date);
    EXPECT_EQ(moved.timestamp_time, 12u * 3600 * 10000);
}

TEST(Calendar, GenIbDateCarriesDaysOutsideTheMonth)
{
    std::tm f{};
    f.tm_year = 2010 - 1900;
    // std::tm counts months from 0, so 2 is March.
    f.tm_mon = 2;
    f.tm_mday = 0;   // the day before 1 March
    f.tm_hour = 6;
    EXPECT_EQ(take_ts(gen_ib_date(&f)), (Ts{2010, 2, 28, 6, 0, 0}));
    // March has 31 days, so day 32 carries forward to 1 April.
    f.tm_mday = 32;
    EXPECT_EQ(take_ts(gen_ib_date(&f)), (Ts{2010, 4, 1, 6, 0, 0}));
}

// ---- timestamps beyond the server's range, as a client can bind them

namespace {

using tarvo::udr::Kind;
using tarvo::udr::Result;

// Calls the entry point with harmless values for every argument and `odd` in place of the
// timestamp argument at position `at`; true when it gave SQL NULL.
bool refuses(const tarvo::udr::Routine& r, unsigned at, const ISC_TIMESTAMP& odd)
{
    std::int64_t numbers[tarvo::udr::kMaxArgs];
    double doubles[tarvo::udr::kMaxArgs];
    ISC_TIMESTAMP stamps[tarvo::udr::kMaxArgs];
    char text[] = "1";
    void* args[tarvo::udr::kMaxArgs] = {};
    for (unsigned i = 0; i < r.arg_count; ++i) {
        switch (r.args[i].kind) {
        case Kind::Double: doubles[i] = 1.0; args[i] = &doubles[i]; break;
        case Kind::Timestamp:
            stamps[i] = i == at ? odd : Ts{2010, 6, 15, 12, 0, 0}.isc();
            args[i] = &stamps[i];
            break;
        case Kind::Text: args[i] = text; break;
        case Kind::Date: numbers[i] = Ts{2010, 6, 15}.isc().timestamp_date; args[i] = &numbers[i]; break;
        default: numbers[i] = 1; args[i] = &numbers[i]; break;   // integers and times, little-endian
        }
    }
    void* block = tarvo::udr::call_pointer(tarvo::udr::resolve_entry(r.name), r.arg_count, args);
    std::free(block);
    return block == nullptr;
}

}  // namespace

// A timestamp that the server cannot hold (bound by a client that does not check, such as a
// JavaScript date of year 275760) is refused with SQL NULL by every entry point that takes one, in
// any argument position, as the server itself refuses it before a UDR call: both forms agree.
TEST(Calendar, TimestampsBeyondTheServersRangeAreRefused)
{
    const ISC_TIMESTAMP odd[] = {
        {100000000, 0},                       // far beyond 9999
        {100025567, 0},
        {tarvo::kLastServerDay + 1, 0},       // 1 January 10000
        {tarvo::kFirstServerDay - 1, 0},      // 31 December of year 0
        {INT_MIN, 0},
        {0, tarvo::kLastServerTick + 1},      // 24:00:00 of a day in range
        {0, UINT_MAX},
    };
    unsigned checked = 0;
    for (std::size_t k = 0; k < tarvo::udr::kRoutineCount; ++k) {
        const tarvo::udr::Routine& r = tarvo::udr::kRoutines[k];
        if (r.result == Result::Blob || r.result == Result::IntegerByValue) continue;
        if (std::any_of(r.args, r.args + r.arg_count, [](const auto& a) { return a.kind == Kind::Blob; })) continue;
        for (unsigned at = 0; at < r.arg_count; ++at) {
            if (r.args[at].kind != Kind::Timestamp) continue;
            ++checked;
            for (const ISC_TIMESTAMP& ts : odd)
                EXPECT_TRUE(refuses(r, at, ts)) << r.name << " argument " << at + 1 << ": day " << ts.timestamp_date
                                                << ", time " << ts.timestamp_time;
        }
    }
    EXPECT_GT(checked, 100u) << "the table lists the date functions";
}

// The ends of the range are still days: the first and last day the server keeps, at the last
// tick of the day, are taken.
TEST(Calendar, TheEndsOfTheServersRangeAreTaken)
{
    const ISC_TIMESTAMP first{tarvo::kFirstServerDay, tarvo::kLastServerTick};
    const ISC_TIMESTAMP last{tarvo::kLastServerDay, tarvo::kLastServerTick};
    EXPECT_EQ(Ts::of(first), (Ts{1, 1, 1, 23, 59, 59}));
    EXPECT_EQ(Ts::of(last), (Ts{9999, 12, 31, 23, 59, 59}));
    EXPECT_EQ(take(year(&first)), 1);
    EXPECT_EQ(take(year(&last)), 9999);
    EXPECT_TRUE(take(dtime(&last)).has_value());
    const ISC_TIMESTAMP beyond{100000000, 0};
    EXPECT_EQ(dtime(&beyond), nullptr);
    EXPECT_EQ(year(&beyond), nullptr);
}
