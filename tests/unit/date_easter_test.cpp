// Easter Sunday and the feasts that hang on it.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tarvo_test;

namespace {

using YearFn = ISC_TIMESTAMP* (*)(const int*);

// The entry points take the year by address. Pointing at this by-value parameter is enough,
// because it lives until the call has returned.
std::optional<Ts> on(YearFn fn, int year) { return take_ts(fn(&year)); }

// The anonymous Gregorian computation (Meeus, Jones, Butcher): a different method from the one
// under test, valid for every Gregorian year.
Ts gregorian_easter(int y)
{
    // For 2010: a = 15, b = 20, c = 10, d = 5, e = 0, f = 1, g = 6. All operands stay non-negative
    // for the years used here, so % gives true remainders.
    const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    // For 2010, h = 309 % 30 = 9 and, with i = 2 and k = 2, l = 25 % 7 = 4.
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // The sum counts days so that division by 31 gives the month and the remainder the day. With h
    // = l = m = 0 it is 114, which means 22 March, the earliest Easter. For 2010 it is 9 + 4 + 114
    // = 127, which means month 4 and day 3 + 1 = 4.
    const int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return {y, month, day};
}

struct Feast {
    const char* name;
    YearFn fn;
    // Signed distance in days: negative before Easter Sunday, positive after it.
    int days_from_easter;
};
// Easter itself is listed with offset 0, so the null and range checks at the end of the file reach
// it together with the other feasts.
const Feast kFeasts[] = {
    {"weiberfastnacht", weiberfastnacht, -52}, {"rosenmontag", rosenmontag, -48},
    {"karnevalsdienstag", karnevalsdienstag, -47}, {"aschermittwoch", aschermittwoch, -46},
    {"palmsonntag", palmsonntag, -7}, {"gruendonnerstag", gruendonnerstag, -3}, {"karfreitag", karfreitag, -2},
    {"ostersamstag", ostersamstag, -1}, {"osterdatum", osterdatum, 0}, {"ostermontag", ostermontag, 1},
    {"himmelfahrt", himmelfahrt, 39}, {"pfingstsonntag", pfingstsonntag, 49}, {"pfingstmontag", pfingstmontag, 50},
    {"fronleichnam", fronleichnam, 60},
};

}  // namespace

TEST(DateEaster, GregorianEasterFrom1583To2299)
{
    for (int y = 1583; y <= 2299; ++y) {
        const auto got = on(osterdatum, y);
        // Comparing the optional with a plain value fails on an empty result too, and ASSERT
        // leaves the test then, so the dereference below is reached only with a value.
        ASSERT_EQ(got, gregorian_easter(y)) << y;
        const ISC_TIMESTAMP t = got->isc();
        ASSERT_EQ(tarvo::intern_dayofweek(&t), 1) << y;   // a Sunday
    }
}

TEST(DateEaster, EveryFeastIsEasterPlusItsOffset)
{
    for (int y = 1583; y <= 2299; ++y) {
        int year = y;
        const auto easter = take(osterdatum(&year));
        ASSERT_TRUE(easter);
        for (const auto& f : kFeasts) {
            const auto day = take(f.fn(&year));
            ASSERT_TRUE(day) << f.name << ' ' << y;
            // Day numbers run straight through month ends and leap days, so one addition checks
            // each feast. In 2010, 52 days before 4 April is 11 February.
            ASSERT_EQ(day->timestamp_date, easter->timestamp_date + f.days_from_easter) << f.name << ' ' << y;
            ASSERT_EQ(day->timestamp_time, 0u) << f.name << ' ' << y;
        }
    }
}

TEST(DateEaster, KnownDatesExceptionsAndTwoDigitYears)
{
    struct Case { int year; Ts easter; };
    // Years below 100 are given a century: 80 becomes 2080 while 81 becomes 1981. 100 is the first
    // year taken as it stands.
    const Case cases[] = {
        {2010, {2010, 4, 4}},  {2011, {2011, 4, 24}}, {2008, {2008, 3, 23}}, {2019, {2019, 4, 21}},
        {1981, {1981, 4, 19}},   // the rule first gives 26 April
        {1954, {1954, 4, 18}},   // 25 April with d = 28, e = 6, a = 16
        {10, {2010, 4, 4}},    {81, {1981, 4, 19}},   {0, {2000, 4, 23}},    {80, {2080, 4, 7}},
        {99, {1999, 4, 4}},    {100, {100, 4, 22}},
        {-5, {1995, 4, 16}},     // a negative year is read as a two-digit year
        {2300, {2300, 4, 14}},   // the rule is not continued beyond 2299
    };
    for (const auto& c : cases) EXPECT_EQ(on(osterdatum, c.year), c.easter) << c.year;
}

TEST(DateEaster, FeastsOf2010And2008)
{
    struct Case { YearFn fn; int year; Ts expected; };
    // The last case shows that the feasts read two-digit years as Easter does: 8 means 2008, and
    // 60 days after 23 March is 22 May.
    const Case cases[] = {
        {weiberfastnacht, 2010, {2010, 2, 11}}, {rosenmontag, 2010, {2010, 2, 15}},
        {karnevalsdienstag, 2010, {2010, 2, 16}}, {aschermittwoch, 2010, {2010, 2, 17}},
        {palmsonntag, 2010, {2010, 3, 28}},     {gruendonnerstag, 2010, {2010, 4, 1}},
        {karfreitag, 2010, {2010, 4, 2}},       {ostersamstag, 2010, {2010, 4, 3}},
        {ostermontag, 2010, {2010, 4, 5}},      {himmelfahrt, 2010, {2010, 5, 13}},
        {pfingstsonntag, 2010, {2010, 5, 23}},  {pfingstmontag, 2010, {2010, 5, 24}},
        {fronleichnam, 2010, {2010, 6, 3}},
        // Counting back across 29 February.
        {aschermittwoch, 2008, {2008, 2, 6}},   {weiberfastnacht, 2008, {2008, 1, 31}},
        {fronleichnam, 8, {2008, 5, 22}},
    };
    for (const auto& c : cases) EXPECT_EQ(on(c.fn, c.year), c.expected) << c.year;
}

TEST(DateEaster, NullAndYearsWithoutADayNumber)
{
    for (const auto& f : kFeasts) {
        EXPECT_EQ(f.fn(nullptr), nullptr) << f.name;
        // The extremes of int lie far outside the years that have a day number. The result has to
        // be null there, not a date made from a wrapped calculation.
        int far = std::numeric_limits<int>::max();
        EXPECT_EQ(f.fn(&far), nullptr) << f.name;
        int far_back = std::numeric_limits<int>::min();
        EXPECT_EQ(f.fn(&far_back), nullptr) << f.name;
    }
}
