// Period boundaries: first and last days of months, quarters and weeks, and weeks by number.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace tarvo_test;
namespace chr = std::chrono;
using TS = ISC_TIMESTAMP;

namespace {

using Boundary = TS* (*)(const TS*);
using ByNumber = TS* (*)(const int*, const int*);

const chr::sys_days kServerEpoch = chr::year(1858) / 11 / 17;

TS at(const chr::sys_days& day, unsigned time = 0)
{
    TS ts;
    ts.timestamp_date = static_cast<ISC_DATE>((day - kServerEpoch).count());
    ts.timestamp_time = time;
    return ts;
}

std::string iso(const chr::sys_days& d)
{
    const chr::year_month_day v(d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(v.year()), static_cast<unsigned>(v.month()),
                  static_cast<unsigned>(v.day()));
    return buf;
}
std::string iso(const chr::year_month_day& d) { return iso(chr::sys_days(d)); }

// The result as a calendar day; fails the test if its time of day is not midnight.
std::optional<std::string> day_of(TS* block)
{
    if (!block) return std::nullopt;
    const TS v = *block;
    std::free(block);
    EXPECT_EQ(v.timestamp_time, 0u);
    return iso(kServerEpoch + chr::days(v.timestamp_date));
}

chr::sys_days ymd(int y, unsigned m, unsigned d) { return chr::year(y) / m / d; }

std::optional<std::string> by_number(ByNumber fn, int week, int year) { return day_of(fn(&week, &year)); }

}  // namespace

TEST(DatePeriods, Examples)
{
    struct Case { const char* name; Boundary fn; Ts in; chr::sys_days out; };
    const Case cases[] = {
        {"lastdaymonth", lastdaymonth, {2000, 2, 15}, ymd(2000, 2, 29)},
        {"lastdaymonth", lastdaymonth, {1900, 2, 15}, ymd(1900, 2, 28)},
        {"firstdaymonth", firstdaymonth, {2010, 3, 31, 23, 59, 59}, ymd(2010, 3, 1)},
        {"lastdaynextmonth", lastdaynextmonth, {2009, 12, 10, 15, 30}, ymd(2010, 1, 31)},
        {"firstdaynextmonth", firstdaynextmonth, {2009, 12, 10, 15, 30}, ymd(2010, 1, 1)},
        {"lastdaynextmonth", lastdaynextmonth, {2010, 1, 31}, ymd(2010, 2, 28)},
        {"lastdaylastmonth", lastdaylastmonth, {2010, 1, 10}, ymd(2009, 12, 31)},
        {"firstdaylastmonth", firstdaylastmonth, {2010, 1, 10}, ymd(2009, 12, 1)},
        {"lastdaylastmonth", lastdaylastmonth, {2008, 3, 31}, ymd(2008, 2, 29)},
        {"firstdayquarter", firstdayquarter, {2010, 6, 30}, ymd(2010, 4, 1)},
        {"lastdayquarter", lastdayquarter, {2010, 8, 1}, ymd(2010, 9, 30)},
        {"firstdaylastquarter", firstdaylastquarter, {2010, 2, 15}, ymd(2009, 10, 1)},
        {"lastdaylastquarter", lastdaylastquarter, {2010, 2, 15}, ymd(2009, 12, 31)},
        {"lastdaynextquarter", lastdaynextquarter, {2010, 11, 15}, ymd(2011, 3, 31)},
        {"firstdaynextquarter", firstdaynextquarter, {2010, 12, 31}, ymd(2011, 1, 1)},
        // Wednesday 6 January 2010
        {"firstdayweek", firstdayweek, {2010, 1, 6, 13}, ymd(2010, 1, 3)},
        {"lastdayweek", lastdayweek, {2010, 1, 6}, ymd(2010, 1, 9)},
        {"firstdaynextweek", firstdaynextweek, {2010, 1, 6}, ymd(2010, 1, 10)},
        {"lastdaynextweek", lastdaynextweek, {2010, 1, 6}, ymd(2010, 1, 16)},
        {"firstdaylastweek", firstdaylastweek, {2010, 1, 6}, ymd(2009, 12, 27)},
        {"lastdaylastweek", lastdaylastweek, {2010, 1, 6}, ymd(2010, 1, 2)},
        {"firstdayweekiso", firstdayweekiso, {2010, 1, 6}, ymd(2010, 1, 4)},
        {"lastdayweekiso", lastdayweekiso, {2010, 1, 6}, ymd(2010, 1, 10)},
        {"firstdaynextweekiso", firstdaynextweekiso, {2010, 1, 6}, ymd(2010, 1, 11)},
        {"lastdaynextweekiso", lastdaynextweekiso, {2010, 1, 6}, ymd(2010, 1, 17)},
        {"firstdaylastweekiso", firstdaylastweekiso, {2010, 1, 6}, ymd(2009, 12, 28)},
        {"lastdaylastweekiso", lastdaylastweekiso, {2010, 1, 6}, ymd(2010, 1, 3)},
        // Sunday 10 January 2010: the day before the Monday week that follows
        {"firstdayweek", firstdayweek, {2010, 1, 10}, ymd(2010, 1, 10)},
        {"lastdayweek", lastdayweek, {2010, 1, 10}, ymd(2010, 1, 16)},
        {"firstdayweekiso", firstdayweekiso, {2010, 1, 10}, ymd(2010, 1, 11)},
        {"lastdayweekiso", lastdayweekiso, {2010, 1, 10}, ymd(2010, 1, 17)},
        {"lastdaylastweekiso", lastdaylastweekiso, {2010, 1, 10}, ymd(2010, 1, 10)},
        {"firstdaylastweekiso", firstdaylastweekiso, {2010, 1, 10}, ymd(2010, 1, 4)},
        {"lastdaynextweek", lastdaynextweek, {2010, 1, 10}, ymd(2010, 1, 23)},
        // Saturday 1 January 2011 carries back into the previous year
        {"firstdayweek", firstdayweek, {2011, 1, 1}, ymd(2010, 12, 26)},
        {"lastdayweek", lastdayweek, {2010, 12, 31}, ymd(2011, 1, 1)},
    };
    for (const auto& c : cases) {
        const TS in = c.in.isc();
        EXPECT_EQ(day_of(c.fn(&in)), iso(c.out)) << c.name << " of " << c.in;
    }
}

// Every day of 1890 to 2110, at a time of day with a fraction of a second, against month and
// quarter ends and weekday arithmetic computed independently.
TEST(DatePeriods, SweepAgreesWithTheCalendar)
{
    // Days from the Sunday on or before the input day: the Sunday weeks start there, the Monday
    // weeks the day after it (so a Sunday belongs to the Monday week that ends on it).
    struct Week { Boundary fn; int from_sunday; };
    const Week weeks[] = {
        {firstdayweek, 0}, {lastdayweek, 6}, {firstdaynextweek, 7}, {lastdaynextweek, 13},
        {firstdaylastweek, -7}, {lastdaylastweek, -1},
        {firstdayweekiso, 1}, {lastdayweekiso, 7}, {firstdaynextweekiso, 8}, {lastdaynextweekiso, 14},
        {firstdaylastweekiso, -6}, {lastdaylastweekiso, 0},
    };
    for (chr::sys_days d = ymd(1890, 1, 1); d < ymd(2111, 1, 1); d += chr::days(1)) {
        const TS ts = at(d, 12 * 36000000u + 34 * 600000u + 5678);
        const chr::year_month_day ym(d);
        const chr::year_month ymo{ym.year(), ym.month()};
        const chr::year_month next = ymo + chr::months(1), prev = ymo - chr::months(1);
        auto last_of = [](chr::year_month m) { return chr::sys_days(chr::year_month_day_last(m.year(), chr::month_day_last(m.month()))); };
        ASSERT_EQ(day_of(firstdaymonth(&ts)), iso(chr::sys_days(ymo / 1))) << iso(ym);
        ASSERT_EQ(day_of(lastdaymonth(&ts)), iso(last_of(ymo))) << iso(ym);
        ASSERT_EQ(day_of(firstdaynextmonth(&ts)), iso(chr::sys_days(next / 1))) << iso(ym);
        ASSERT_EQ(day_of(lastdaynextmonth(&ts)), iso(last_of(next))) << iso(ym);
        ASSERT_EQ(day_of(firstdaylastmonth(&ts)), iso(chr::sys_days(prev / 1))) << iso(ym);
        ASSERT_EQ(day_of(lastdaylastmonth(&ts)), iso(last_of(prev))) << iso(ym);

        const unsigned qm = (static_cast<unsigned>(ym.month()) - 1) / 3 * 3 + 1;
        const chr::year_month q{ym.year(), chr::month(qm)};
        ASSERT_EQ(day_of(firstdayquarter(&ts)), iso(chr::sys_days(q / 1))) << iso(ym);
        ASSERT_EQ(day_of(lastdayquarter(&ts)), iso(last_of(q + chr::months(2)))) << iso(ym);
        ASSERT_EQ(day_of(firstdaynextquarter(&ts)), iso(chr::sys_days((q + chr::months(3)) / 1))) << iso(ym);
        ASSERT_EQ(day_of(lastdaynextquarter(&ts)), iso(last_of(q + chr::months(5)))) << iso(ym);
        ASSERT_EQ(day_of(firstdaylastquarter(&ts)), iso(chr::sys_days((q - chr::months(3)) / 1))) << iso(ym);
        ASSERT_EQ(day_of(lastdaylastquarter(&ts)), iso(last_of(q - chr::months(1)))) << iso(ym);

        const chr::sys_days sunday = d - chr::days(chr::weekday(d).c_encoding());
        for (const Week& w : weeks) {
            const chr::sys_days expected = sunday + chr::days(w.from_sunday);
            ASSERT_EQ(day_of(w.fn(&ts)), iso(expected)) << iso(ym);
        }
    }
}

TEST(DatePeriods, IsoWeeksByNumber)
{
    struct Case { int week, year; chr::sys_days first; };
    const Case cases[] = {
        {1, 2010, ymd(2010, 1, 4)}, {1, 2009, ymd(2008, 12, 29)}, {53, 2009, ymd(2009, 12, 28)},
        {53, 2010, ymd(2011, 1, 3)},   // past the last week: runs on into the next year
        {0, 2010, ymd(2009, 12, 28)},  // the week before week 1
        {-1, 2010, ymd(2009, 12, 21)},
        {1, 2005, ymd(2005, 1, 3)},    // 1 January on a Saturday
        {1, 2010 + 1, ymd(2011, 1, 3)},
        {1, 2016, ymd(2016, 1, 4)},    // Friday
        {1, 2015, ymd(2014, 12, 29)},  // Thursday
        {1, 2012, ymd(2012, 1, 2)},    // Sunday
    };
    for (const auto& c : cases) {
        EXPECT_EQ(by_number(firstdaykw, c.week, c.year), iso(c.first)) << c.week << "/" << c.year;
        EXPECT_EQ(by_number(lastdaykw, c.week, c.year), iso(c.first + chr::days(6))) << c.week << "/" << c.year;
    }
}

TEST(DatePeriods, SimpleWeeksByNumber)
{
    struct Case { int week, year; chr::sys_days first; };
    const Case cases[] = {
        {1, 2010, ymd(2009, 12, 27)}, {1, 2006, ymd(2006, 1, 1)}, {2, 2006, ymd(2006, 1, 8)},
        {54, 2000, ymd(2000, 12, 31)}, {0, 2006, ymd(2005, 12, 25)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(by_number(firstdaywoy, c.week, c.year), iso(c.first)) << c.week << "/" << c.year;
        EXPECT_EQ(by_number(lastdaywoy, c.week, c.year), iso(c.first + chr::days(6))) << c.week << "/" << c.year;
    }
}

// Every week of 1901 to 2100: the kw Monday lies in that ISO week of that ISO year, and the woy
// Sunday opens the Sunday-to-Saturday week that holds day 7 × (week - 1) + 1 of the year.
TEST(DatePeriods, WeeksByNumberAgreeWithTheCalendar)
{
    for (int y = 1901; y <= 2100; ++y) {
        const chr::sys_days jan1 = ymd(y, 1, 1);
        const chr::sys_days jan1_sunday = jan1 - chr::days(chr::weekday(jan1).c_encoding());
        const chr::sys_days jan4 = ymd(y, 1, 4);
        const chr::sys_days iso_week1 = jan4 - chr::days(chr::weekday(jan4).iso_encoding() - 1);
        for (int w = 1; w <= 53; ++w) {
            ASSERT_EQ(by_number(firstdaykw, w, y), iso(iso_week1 + chr::weeks(w - 1))) << w << "/" << y;
            ASSERT_EQ(by_number(firstdaywoy, w, y), iso(jan1_sunday + chr::weeks(w - 1))) << w << "/" << y;
        }
    }
}

// Week numbers whose move in seconds does not fit 32 bits still give the true day, and a year or
// result outside the dates the server keeps (1 January 1 to 31 December 9999) gives NULL.
TEST(DatePeriods, WeeksByNumberBeyondTheUsualRange)
{
    EXPECT_EQ(by_number(firstdaykw, 4000, 2010), iso(ymd(2010, 1, 4) + chr::weeks(3999)));
    EXPECT_EQ(by_number(firstdaywoy, -4000, 2010), iso(ymd(2009, 12, 27) - chr::weeks(4001)));
    EXPECT_EQ(by_number(firstdaykw, 1, 1), iso(ymd(1, 1, 1)));
    EXPECT_EQ(by_number(lastdaywoy, 52, 9999), iso(ymd(9999, 12, 25)));
    EXPECT_EQ(by_number(firstdaykw, 1000000, 2010), std::nullopt);
    EXPECT_EQ(by_number(lastdaykw, 2147483647, 2010), std::nullopt);
    EXPECT_EQ(by_number(firstdaywoy, -2147483647 - 1, 2010), std::nullopt);
    EXPECT_EQ(by_number(firstdaykw, 0, 1), std::nullopt);
    EXPECT_EQ(by_number(lastdaywoy, 53, 9999), std::nullopt);
    EXPECT_EQ(by_number(firstdaykw, 1, 0), std::nullopt);
    EXPECT_EQ(by_number(firstdaykw, 1, 10000), std::nullopt);
    EXPECT_EQ(by_number(firstdaywoy, 1, -2147483647 - 1), std::nullopt);
    EXPECT_EQ(by_number(firstdaywoy, 1, 2147483647), std::nullopt);
}

// At the ends of the server's range the boundary day is still the neighbouring day number (the
// server then refuses the value as out of range); nothing wraps.
TEST(DatePeriods, BoundariesPastTheEndsOfTheRange)
{
    struct Case { Boundary fn; Ts in; int days_from_input; };
    const Case cases[] = {
        {lastdayweek, {9999, 12, 31}, 1},         // a Friday: its Saturday is 1 January 10000
        {firstdaynextmonth, {9999, 12, 31}, 1},
        {lastdaynextquarter, {9999, 12, 31}, 91},  // 10000 is a leap year
        {firstdayweek, {1, 1, 1}, -1},            // a Monday: its Sunday lies in the year 0
        {lastdaylastmonth, {1, 1, 1}, -1},
        {firstdaylastquarter, {1, 1, 1}, -92},
    };
    for (const auto& c : cases) {
        const TS in = c.in.isc();
        TS* out = c.fn(&in);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->timestamp_date, in.timestamp_date + c.days_from_input) << c.in;
        EXPECT_EQ(out->timestamp_time, 0u);
        std::free(out);
    }
}

TEST(DatePeriods, NullArgumentGivesNull)
{
    for (Boundary fn : {firstdaymonth, lastdaymonth, firstdaynextmonth, lastdaynextmonth, firstdaylastmonth,
                        lastdaylastmonth, firstdayquarter, lastdayquarter, firstdaynextquarter, lastdaynextquarter,
                        firstdaylastquarter, lastdaylastquarter, firstdayweek, lastdayweek, firstdaynextweek,
                        lastdaynextweek, firstdaylastweek, lastdaylastweek, firstdayweekiso, lastdayweekiso,
                        firstdaynextweekiso, lastdaynextweekiso, firstdaylastweekiso, lastdaylastweekiso})
        EXPECT_EQ(fn(nullptr), nullptr);
    const int n = 1;
    for (ByNumber fn : {firstdaykw, lastdaykw, firstdaywoy, lastdaywoy}) {
        EXPECT_EQ(fn(nullptr, &n), nullptr);
        EXPECT_EQ(fn(&n, nullptr), nullptr);
    }
}
