// Ages in days, weeks, ISO weeks, months and years with their null, threshold and between
// members; weekday counts and working-day ages.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <optional>
#include <random>

using namespace tarvo_test;
namespace chr = std::chrono;
using TS = ISC_TIMESTAMP;

namespace {

using Age2 = int* (*)(const TS*, const TS*);
using Age6 = int* (*)(const TS*, const TS*, const int*, const int*, const int*, const int*);

struct Unit {
    const char* name;
    Age2 plain, null;
    Age6 threshold, threshold_null;
    Age2 between;
};
const Unit kUnits[] = {
    {"days", ageindays, ageindaysnull, ageindaysthreshold, ageindaysthresholdnull, daysbetween},
    {"weeks", ageinweeks, ageinweeksnull, ageinweeksthreshold, ageinweeksthresholdnull, weeksbetween},
    {"iso weeks", ageinweeksiso, ageinweeksnulliso, ageinweeksthresholdiso, ageinweeksthresholdnulliso, weeksbetweeniso},
    {"months", ageinmonths, ageinmonthsnull, ageinmonthsthreshold, ageinmonthsthresholdnull, monthsbetween},
    {"years", ageinyears, ageinyearsnull, ageinyearsthreshold, ageinyearsthresholdnull, yearsbetween},
};

std::optional<int> age(Age2 fn, const Ts& a, const Ts& b)
{
    const TS x = a.isc(), y = b.isc();
    return take(fn(&x, &y));
}

TS at(const chr::sys_days& day)
{
    TS ts;
    ts.timestamp_date = static_cast<ISC_DATE>((day - chr::sys_days(chr::year(1858) / 11 / 17)).count());
    ts.timestamp_time = 0;
    return ts;
}

std::optional<int> working(const Ts& a, const Ts& b, int excluded)
{
    const TS x = a.isc(), y = b.isc();
    return take(ageinworkingdays(&x, &y, &excluded));
}

std::optional<int> count(const Ts& a, const Ts& b, int wd)
{
    const TS x = a.isc(), y = b.isc();
    return take(countweekdays(&x, &y, &wd));
}

}  // namespace

TEST(DateAges, Days)
{
    struct Case { Ts a, b; int days; };
    const Case cases[] = {
        {{2010, 1, 1}, {2010, 1, 1}, 0},
        {{2010, 1, 1, 23, 59}, {2010, 1, 2, 0, 1}, 1},      // the time of day plays no part
        {{2010, 1, 2, 0, 1}, {2010, 1, 1, 23, 59}, -1},
        {{2010, 1, 1, 0, 0}, {2010, 1, 1, 23, 59, 59}, 0},
        {{2000, 2, 28}, {2000, 3, 1}, 2},
        {{1900, 1, 1}, {9999, 12, 31}, 2958463},
        // Before 1900 only the place within the year counts: not a true distance.
        {{1899, 12, 31}, {1900, 1, 1}, -364},
        {{1850, 3, 1}, {1850, 3, 11}, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(age(ageindays, c.a, c.b), c.days) << c.a << " -> " << c.b;
}

TEST(DateAges, Weeks)
{
    struct Case { Ts a, b; int weeks, iso_weeks; };
    const Case cases[] = {
        {{2010, 1, 9}, {2010, 1, 10}, 1, 0},    // Saturday to Sunday crosses a week boundary
        {{2010, 1, 10}, {2010, 1, 9}, -1, 0},
        {{2010, 1, 3}, {2010, 1, 16}, 1, 1},    // Sunday to the Saturday of the next week
        {{2010, 1, 16}, {2010, 1, 3}, -1, -1},
        {{2010, 1, 3}, {2010, 1, 9}, 0, 0},
        {{2010, 1, 4}, {2010, 1, 11}, 1, 1},
        {{2010, 1, 4}, {2010, 1, 17}, 2, 1},    // Monday to the Sunday after next
        {{2010, 1, 17}, {2010, 1, 4}, -2, -1},  // -13 days: truncated toward zero
        {{2010, 1, 1}, {2010, 1, 1}, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(age(ageinweeks, c.a, c.b), c.weeks) << c.a << " -> " << c.b;
        EXPECT_EQ(age(ageinweeksiso, c.a, c.b), c.iso_weeks) << c.a << " -> " << c.b;
    }
}

// Pairs of dates after 1900 against an independent day difference: calendar days, whole
// seven-day spans and Sunday-to-Saturday boundaries crossed.
TEST(DateAges, DayAndWeekAgesAgreeWithTheCalendarAfter1900)
{
    std::mt19937 rng(20100104);
    std::uniform_int_distribution<int> pick(0, (chr::sys_days(chr::year(2200) / 1 / 1) -
                                                chr::sys_days(chr::year(1900) / 1 / 1)).count());
    const chr::sys_days origin = chr::year(1900) / 1 / 1;
    auto sunday_of = [](chr::sys_days d) { return d - chr::days(chr::weekday(d).c_encoding()); };
    for (int i = 0; i < 20000; ++i) {
        const chr::sys_days da = origin + chr::days(pick(rng));
        const chr::sys_days db = i % 4 == 0 ? da + chr::days(i % 15) : origin + chr::days(pick(rng));
        const TS a = at(da), b = at(db);
        const int diff = static_cast<int>((db - da).count());
        ASSERT_EQ(take(ageindays(&a, &b)), diff);
        ASSERT_EQ(take(ageinweeksiso(&a, &b)), diff / 7);
        ASSERT_EQ(take(ageinweeks(&a, &b)), static_cast<int>((sunday_of(db) - sunday_of(da)).count() / 7));
    }
}

TEST(DateAges, Months)
{
    struct Case { Ts a, b; int months; };
    const Case cases[] = {
        {{2010, 1, 15, 12}, {2010, 2, 15, 11}, 0},
        {{2010, 1, 15, 12}, {2010, 2, 15, 12}, 1},
        {{2010, 1, 31}, {2010, 2, 28}, 0},
        {{2010, 1, 15}, {2010, 1, 10}, -1},   // earlier in the same month
        {{2010, 3, 10}, {2010, 1, 20}, -1},
        {{2010, 3, 20}, {2010, 1, 20}, -2},
        {{2010, 3, 20, 10}, {2010, 1, 20, 11}, -1},
        {{2010, 1, 10}, {2010, 1, 15}, 0},
        {{2010, 1, 10}, {2010, 1, 10}, 0},
        {{2009, 11, 30}, {2010, 2, 28}, 2},
        {{1899, 12, 15}, {1900, 1, 15}, 1},   // correct in any century
        {{1, 1, 1}, {9999, 12, 31, 23, 59, 59}, 119987},
    };
    for (const auto& c : cases) EXPECT_EQ(age(ageinmonths, c.a, c.b), c.months) << c.a << " -> " << c.b;
}

TEST(DateAges, Years)
{
    struct Case { Ts a, b; int years; };
    const Case cases[] = {
        {{2000, 2, 29}, {2001, 2, 28}, 0},
        {{2000, 2, 29}, {2004, 2, 29}, 4},
        {{2010, 3, 1}, {2008, 6, 1}, -1},
        {{2010, 6, 1}, {2008, 3, 1}, -2},
        {{2010, 6, 1}, {2010, 3, 1}, -1},
        {{2010, 3, 1}, {2010, 6, 1}, 0},
        {{1970, 5, 5, 12}, {2010, 5, 5, 11, 59, 59}, 39},
        {{1970, 5, 5, 12}, {2010, 5, 5, 12}, 40},
        {{2010, 5, 5, 12}, {1970, 5, 5, 12, 0, 1}, -39},
        {{1850, 1, 1}, {1950, 1, 1}, 100},
    };
    for (const auto& c : cases) EXPECT_EQ(age(ageinyears, c.a, c.b), c.years) << c.a << " -> " << c.b;
}

// The null and between members follow from the plain age in every unit; the null variant hands
// back no block for a negative age.
TEST(DateAges, NullAndBetweenMembersOfEveryUnit)
{
    const std::pair<Ts, Ts> spans[] = {
        {{2010, 1, 15}, {2010, 1, 10}}, {{2010, 1, 10}, {2010, 1, 15}}, {{2010, 6, 1}, {2010, 3, 1}},
        {{2000, 2, 29}, {2012, 7, 1}},  {{2012, 7, 1}, {2000, 2, 29}},  {{2010, 1, 9}, {2010, 1, 10}},
        {{2010, 5, 5}, {2010, 5, 5}},
    };
    for (const Unit& u : kUnits) {
        for (const auto& [a, b] : spans) {
            const int plain = *age(u.plain, a, b);
            EXPECT_EQ(age(u.null, a, b), plain < 0 ? std::nullopt : std::optional<int>(plain)) << u.name << " " << a << " -> " << b;
            EXPECT_EQ(age(u.between, a, b), plain < 0 ? -plain : plain) << u.name << " " << a << " -> " << b;
        }
    }
    // Not symmetric around zero: the absolute value is of the age as computed.
    EXPECT_EQ(age(monthsbetween, {2010, 1, 15}, {2010, 1, 10}), 1);
    EXPECT_EQ(age(monthsbetween, {2010, 1, 10}, {2010, 1, 15}), 0);
    EXPECT_EQ(age(yearsbetween, {2010, 6, 1}, {2010, 3, 1}), 1);
    EXPECT_EQ(age(yearsbetween, {2010, 3, 1}, {2010, 6, 1}), 0);
    EXPECT_EQ(age(ageinyearsnull, {2010, 6, 1}, {2010, 3, 1}), std::nullopt);
    EXPECT_EQ(age(ageinyears, {2010, 6, 1}, {2010, 3, 1}), -1);
}

// The clamping rule, on day ages of 400 and -3: the lower bound is looked at first and wins when
// the bounds cross; a bound counts only when its flag is exactly 1.
TEST(DateAges, ThresholdRule)
{
    struct Case { int age, lower, lower_flag, upper, upper_flag; std::optional<int> clamped, clamped_null; };
    const Case cases[] = {
        {400, 0, 1, 365, 1, 365, 365},
        {400, 0, 1, 365, 2, 400, 400},
        {400, 0, 1, 365, 0, 400, 400},
        {-3, 0, 1, 365, 1, 0, 0},
        {-3, 0, 0, 365, 1, -3, std::nullopt},
        {-3, -5, 1, 365, 1, -3, std::nullopt},   // -3 is not below -5: stays, and is negative
        {-3, 0, -1, 365, 1, -3, std::nullopt},
        {100, 200, 1, 50, 1, 200, 200},          // crossed bounds, age below the lower one
        {300, 200, 1, 50, 1, 50, 50},            // crossed bounds, age above both
        {-3, -1, 1, -2, 1, -1, std::nullopt},
        {400, 0, 1, -10, 1, -10, std::nullopt},
        {365, 0, 1, 365, 1, 365, 365},
    };
    const Ts a{2010, 1, 10};
    for (const auto& c : cases) {
        const TS x = a.isc();
        TS y = x;
        y.timestamp_date += c.age;
        EXPECT_EQ(take(ageindaysthreshold(&x, &y, &c.lower, &c.lower_flag, &c.upper, &c.upper_flag)), c.clamped)
            << c.age << " [" << c.lower << "/" << c.lower_flag << ", " << c.upper << "/" << c.upper_flag << "]";
        EXPECT_EQ(take(ageindaysthresholdnull(&x, &y, &c.lower, &c.lower_flag, &c.upper, &c.upper_flag)), c.clamped_null)
            << c.age << " [" << c.lower << "/" << c.lower_flag << ", " << c.upper << "/" << c.upper_flag << "]";
    }
}

TEST(DateAges, ThresholdMembersClampTheirOwnUnit)
{
    const int lo = 1, on = 1, hi = 3;
    const TS a = Ts{2000, 2, 29}.isc(), b = Ts{2010, 1, 9}.isc();
    for (const Unit& u : kUnits) {
        const int plain = *take(u.plain(&a, &b));
        const int expected = plain < lo ? lo : (plain > hi ? hi : plain);
        EXPECT_EQ(take(u.threshold(&a, &b, &lo, &on, &hi, &on)), expected) << u.name;
        EXPECT_EQ(take(u.threshold_null(&a, &b, &lo, &on, &hi, &on)), expected) << u.name;
        const int off = 0;
        EXPECT_EQ(take(u.threshold_null(&b, &a, &lo, &off, &hi, &off)), std::nullopt) << u.name;
        EXPECT_EQ(take(u.threshold(&b, &a, &lo, &off, &hi, &off)), *take(u.plain(&b, &a))) << u.name;
    }
}

TEST(DateAges, NullArgumentGivesNull)
{
    const TS t = Ts{2010, 1, 1}.isc();
    const int v = 1;
    for (const Unit& u : kUnits) {
        for (Age2 fn : {u.plain, u.null, u.between}) {
            EXPECT_EQ(fn(nullptr, &t), nullptr) << u.name;
            EXPECT_EQ(fn(&t, nullptr), nullptr) << u.name;
        }
        for (Age6 fn : {u.threshold, u.threshold_null}) {
            // Each of the six pointers in turn.
            for (int missing = 0; missing < 6; ++missing) {
                const TS* ts[2] = {&t, &t};
                const int* ints[4] = {&v, &v, &v, &v};
                if (missing < 2) ts[missing] = nullptr;
                else ints[missing - 2] = nullptr;
                EXPECT_EQ(fn(ts[0], ts[1], ints[0], ints[1], ints[2], ints[3]), nullptr) << u.name << " " << missing;
            }
        }
    }
    for (int missing = 0; missing < 3; ++missing) {
        const TS* a = missing == 0 ? nullptr : &t;
        const TS* b = missing == 1 ? nullptr : &t;
        const int* x = missing == 2 ? nullptr : &v;
        EXPECT_EQ(ageinworkingdays(a, b, x), nullptr);
        EXPECT_EQ(workingdaysbetween(a, b, x), nullptr);
        EXPECT_EQ(countweekdays(a, b, x), nullptr);
    }
    for (int missing = 0; missing < 7; ++missing) {
        const TS* ts[2] = {&t, &t};
        const int* ints[5] = {&v, &v, &v, &v, &v};
        if (missing < 2) ts[missing] = nullptr;
        else ints[missing - 2] = nullptr;
        EXPECT_EQ(ageinworkingdaysthreshold(ts[0], ts[1], ints[0], ints[1], ints[2], ints[3], ints[4]), nullptr) << missing;
    }
}

TEST(DateAges, CountWeekdays)
{
    struct Case { Ts a, b; int wd, n; };
    const Case cases[] = {
        {{2010, 1, 4}, {2010, 1, 11}, 1, 2},   // Monday to Monday, both included
        {{2010, 1, 4}, {2010, 1, 11}, 3, 1},
        {{2010, 1, 4}, {2010, 1, 11}, 9, 0},
        {{2010, 1, 4}, {2010, 1, 11}, 0, 0},
        {{2010, 1, 4}, {2010, 1, 11}, -1, 0},
        {{2010, 1, 11}, {2010, 1, 4}, 1, 2},   // the order does not matter
        {{2010, 1, 4}, {2010, 1, 4}, 1, 1},
        {{2010, 1, 4}, {2010, 1, 4}, 2, 0},
        {{2010, 1, 9}, {2010, 1, 11}, 7, 1},   // Saturday to Monday: the stretch wraps past Sunday
        {{2010, 1, 9}, {2010, 1, 11}, 6, 1},
        {{2010, 1, 9}, {2010, 1, 11}, 1, 1},
        {{2010, 1, 9}, {2010, 1, 11}, 3, 0},
        {{2010, 1, 4, 23}, {2010, 1, 4, 1}, 1, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(count(c.a, c.b, c.wd), c.n) << c.a << " -> " << c.b << " wd " << c.wd;
}

// Spans after 1900 against counting the days one by one.
TEST(DateAges, CountWeekdaysAgreesWithCountingDayByDay)
{
    std::mt19937 rng(42);
    const chr::sys_days origin = chr::year(1900) / 1 / 1;
    std::uniform_int_distribution<int> start(0, 80000), length(0, 60), wdpick(1, 7);
    for (int i = 0; i < 5000; ++i) {
        const chr::sys_days da = origin + chr::days(start(rng));
        const chr::sys_days db = da + chr::days(length(rng));
        const int wd = wdpick(rng);
        int expected = 0;
        for (chr::sys_days d = da; d <= db; d += chr::days(1))
            if (static_cast<int>(chr::weekday(d).iso_encoding()) == wd) ++expected;
        const TS a = at(da), b = at(db);
        ASSERT_EQ(take(countweekdays(&a, &b, &wd)), expected);
        ASSERT_EQ(take(countweekdays(&b, &a, &wd)), expected);
    }
    // The whole range after 1900 at once: 1 January 1900 is a Monday, 31 December 9999 a Friday.
    const TS a = Ts{1900, 1, 1}.isc(), b = Ts{9999, 12, 31}.isc();
    const int days = 2958464;
    for (int wd = 1; wd <= 7; ++wd) EXPECT_EQ(take(countweekdays(&a, &b, &wd)), days / 7 + (wd <= days % 7 ? 1 : 0)) << wd;
}

TEST(DateAges, WorkingDays)
{
    struct Case { Ts a, b; int excluded, age; };
    const Case cases[] = {
        {{2010, 1, 4}, {2010, 1, 8}, 67, 4},    // Monday to Friday
        {{2010, 1, 4}, {2010, 1, 11}, 67, 5},   // Monday to the next Monday
        {{2010, 1, 9}, {2010, 1, 11}, 67, 0},   // Saturday to Monday
        {{2010, 1, 9}, {2010, 1, 9}, 67, 1},    // a Saturday to itself: r = 0 adds
        {{2010, 1, 4}, {2010, 1, 4}, 67, 0},
        {{2010, 1, 8}, {2010, 1, 10}, 67, 0},   // Friday to Sunday
        {{2010, 1, 11}, {2010, 1, 4}, 67, -5},
        {{2010, 1, 4}, {2010, 2, 1}, 67, 20},   // four whole weeks
        // Saturday to Sunday: the Sunday brings the age to 0, so the Saturday is then added.
        {{2010, 1, 9}, {2010, 1, 10}, 67, 1},
        {{2010, 1, 4}, {2010, 1, 11}, 7, 6},
        {{2010, 1, 4}, {2010, 1, 11}, 77, 5},   // a repeated digit counts again
        {{2010, 1, 4}, {2010, 1, 11}, 1, 5},    // both Mondays
        {{2010, 1, 4}, {2010, 1, 11}, 809, 7},  // 0, 8 and 9 count nothing
        {{2010, 1, 4}, {2010, 1, 11}, 0, 7},
        {{2010, 1, 4}, {2010, 1, 11}, -67, 7},  // no digits taken from a negative set
        // Every weekday: the last digit's two Mondays take the age from 1 past zero.
        {{2010, 1, 4}, {2010, 1, 11}, 1234567, -1},
        {{2010, 1, 4}, {2010, 1, 18}, 67, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(working(c.a, c.b, c.excluded), c.age) << c.a << " -> " << c.b << " x " << c.excluded;
}

TEST(DateAges, WorkingDaysOverLongSpans)
{
    // The rule over a long span: the day difference less every Saturday and Sunday of the span,
    // both ends included. 1 January 1900 is a Monday and 1 January 2100 a Friday.
    const chr::sys_days from = chr::year(1900) / 1 / 1, to = chr::year(2100) / 1 / 1;
    int weekend = 0;
    for (chr::sys_days d = from; d <= to; d += chr::days(1)) {
        const unsigned wd = chr::weekday(d).c_encoding();
        if (wd == 0 || wd == 6) ++weekend;
    }
    const int expected = static_cast<int>((to - from).count()) - weekend;
    const TS a = at(from), b = at(to);
    const int x = 67;
    EXPECT_EQ(take(ageinworkingdays(&a, &b, &x)), expected);
    EXPECT_EQ(take(workingdaysbetween(&b, &a, &x)), expected);
    EXPECT_EQ(take(ageinworkingdays(&b, &a, &x)), -expected);
}

TEST(DateAges, WorkingDaysBetweenAndThreshold)
{
    const TS mon = Ts{2010, 1, 4}.isc(), next = Ts{2010, 2, 1}.isc();
    const int x = 67;
    EXPECT_EQ(take(workingdaysbetween(&mon, &next, &x)), 20);
    EXPECT_EQ(take(workingdaysbetween(&next, &mon, &x)), 20);

    struct Case { const TS *a, *b; int lower, lower_flag, upper, upper_flag, clamped; };
    const Case cases[] = {
        {&mon, &next, 0, 1, 10, 1, 10},
        {&mon, &next, 0, 1, 10, 0, 20},
        {&next, &mon, 0, 1, 10, 1, 0},
        {&next, &mon, 0, 2, 10, 1, -20},
        {&mon, &next, 30, 1, 10, 1, 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(take(ageinworkingdaysthreshold(c.a, c.b, &c.lower, &c.lower_flag, &c.upper, &c.upper_flag, &x)), c.clamped)
            << c.lower << "/" << c.lower_flag << " " << c.upper << "/" << c.upper_flag;
}
