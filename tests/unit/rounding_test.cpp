// The rounding family.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/rounding.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

using namespace tarvo_test;

namespace {
using PlacesFn = double* (*)(const double*, const int*);
using UnaryFn = double* (*)(const double*);
using IntFn = int* (*)(const double*);

// The tables hold function pointers, so `name` is carried along only to make a failure message
// readable; nothing calls through it. `x` and `n` are stored by value and handed over by address,
// since the functions take pointers.
struct PlacesCase { PlacesFn fn; const char* name; double x; int n; double expected; };
struct UnaryCase { UnaryFn fn; const char* name; double x; double expected; };
}  // namespace

TEST(Rounding, ToDecimalPlaces)
{
    // zahlrunden breaks ties away from zero: 2.5 gives 3 and -2.5 gives -3. A negative count
    // rounds left of the decimal point, so 25 at -1 gives 30. The double for 2.675 lies slightly
    // below the decimal, yet zahlrunden must give 2.68 while roundtoeven must give 2.67. In the
    // softround rows a value below one unit of the last place comes back untouched: 0.006 is less
    // than 0.01 and stays, 0.014 becomes 0.01, and the negative -5.555 stays too.
    const PlacesCase cases[] = {
        {zahlrunden, "zahlrunden", 2.675, 2, 2.68},
        {zahlrunden, "zahlrunden", 1.005, 2, 1.01},
        {zahlrunden, "zahlrunden", -2.675, 2, -2.68},
        {zahlrunden, "zahlrunden", 2.5, 0, 3.0},
        {zahlrunden, "zahlrunden", -2.5, 0, -3.0},
        {zahlrunden, "zahlrunden", 1234.5678, -2, 1200.0},
        {zahlrunden, "zahlrunden", 25, -1, 30.0},
        {zahlrunden, "zahlrunden", 2.4999, 0, 2.0},
        {roundtoeven, "roundtoeven", 2.5, 0, 2.0},
        {roundtoeven, "roundtoeven", 3.5, 0, 4.0},
        {roundtoeven, "roundtoeven", -2.5, 0, -2.0},
        {roundtoeven, "roundtoeven", 1.25, 1, 1.2},
        {roundtoeven, "roundtoeven", 0.375, 2, 0.38},
        {roundtoeven, "roundtoeven", 1350, -2, 1400.0},
        {roundtoeven, "roundtoeven", 1250, -2, 1200.0},
        {roundtoeven, "roundtoeven", 1.35, 1, 1.4},
        {roundtoeven, "roundtoeven", 1.45, 1, 1.4},
        {roundtoeven, "roundtoeven", 2.675, 2, 2.67},
        {roundtoeven, "roundtoeven", 2.6, 0, 3.0},
        {softround, "softround", 0.004, 2, 0.004},
        {softround, "softround", 0.006, 2, 0.006},
        {softround, "softround", 0.014, 2, 0.01},
        {softround, "softround", 5.555, 2, 5.56},
        {softround, "softround", -5.555, 2, -5.555},
        {softround, "softround", 0.05, 1, 0.05},
    };
    // The comparison is exact, without tolerance, so a result one bit away from the literal's
    // double fails. A NULL result fails as well, because it holds no value to compare.
    for (const auto& c : cases) EXPECT_EQ(take(c.fn(&c.x, &c.n)), c.expected) << c.name << "(" << c.x << ", " << c.n << ")";
}

TEST(Rounding, SingleArgument)
{
    // rappenrundung goes to the nearest 0.05, ties away from zero: 1.025 is 20.5 steps, becomes 21
    // steps and gives 1.05, whereas 1.024 is 20.48 steps and gives 1.00. f_frac keeps the sign of
    // its argument, so -2.25 yields -0.25 and not 0.75.
    const UnaryCase cases[] = {
        {rappenrundung, "rappenrundung", 1.025, 1.05},
        {rappenrundung, "rappenrundung", 1.024, 1.0},
        {rappenrundung, "rappenrundung", 1.074, 1.05},
        {rappenrundung, "rappenrundung", 0.975, 1.0},
        {rappenrundung, "rappenrundung", -1.025, -1.05},
        {f_frac, "f_frac", 3.75, 0.75},
        {f_frac, "f_frac", -2.25, -0.25},
        {f_frac, "f_frac", 0, 0.0},
        {f_floor, "f_floor", -2.5, -3.0},
        {f_ceiling, "f_ceiling", -2.5, -2.0},
        {f_floor, "f_floor", 2.5, 2.0},
        {f_ceiling, "f_ceiling", 2.5, 3.0},
    };
    for (const auto& c : cases) EXPECT_EQ(take(c.fn(&c.x)), c.expected) << c.name << "(" << c.x << ")";
}

TEST(Rounding, ToStep)
{
    struct Case { double x, step, expected; };
    // 7.3 at step 0.5 is 14.6 steps, rounded to 15, hence 7.5. Ties go upward here, not away from
    // zero: -2.5 at step 1 gives -2, where zahlrunden gives -3. A step of 0 must answer 0 instead
    // of dividing by it.
    const Case cases[] = {{7.3, 0.5, 7.5}, {17, 5, 15.0}, {12.3456, 0.01, 12.35},
                          {2.5, 1, 3.0}, {-2.5, 1, -2.0}, {7, 0, 0.0}};
    for (const auto& c : cases) EXPECT_EQ(take(roundfloat(&c.x, &c.step)), c.expected) << c.x << " step " << c.step;
}

TEST(Rounding, ToInteger)
{
    struct Case { IntFn fn; const char* name; double x; int expected; };
    // INT_MIN is the answer for NaN and for results an int cannot hold: 2147483647.4 still rounds
    // to INT_MAX, while 2147483647.5 rounds to one more. For -2147483648.4 and -2147483648.9
    // INT_MIN is simply the correct result. The value 0.49999999999999994 catches an
    // implementation that adds 0.5 and takes the floor, since that sum is 1.0 in double
    // arithmetic.
    const Case cases[] = {
        {f_round, "f_round", 2.5, 3},
        {f_round, "f_round", -2.5, -3},
        {f_round, "f_round", -2.4, -2},
        {f_round, "f_round", 0.49999999999999994, 0},
        {f_round, "f_round", 2147483647.4, 2147483647},
        {f_round, "f_round", 2147483647.5, INT_MIN},
        {f_round, "f_round", -2147483648.4, INT_MIN},
        {f_round, "f_round", NAN, INT_MIN},
        {f_round, "f_round", INFINITY, INT_MIN},
        {f_truncate, "f_truncate", -2.7, -2},
        {f_truncate, "f_truncate", 3.0e9, INT_MIN},
        {f_truncate, "f_truncate", -2147483648.9, INT_MIN},
        {f_truncate, "f_truncate", -1e300, INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(take(c.fn(&c.x)), c.expected) << c.name << "(" << c.x << ")";
}

// Place counts and magnitudes at the ends of the double range. A place beyond the value's magnitude
// gives 0 (not 0 / 0 from a factor that ran down to zero); a place finer than the double holds gives
// the value as it is (not inf / inf, nor a half added to a magnitude that has no fraction left); a
// rounded result beyond the double range is the nearest multiple toward zero. Huge place counts stay
// cheap: the factor stops growing once it is infinite or zero.
TEST(Rounding, ExtremePlacesAndMagnitudesStayFinite)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    // 4503599627370497 is 2^52 + 1, where neighbouring doubles are 1 apart; adding 0.5 would be a
    // tie and land on the even ...498, changing a value that is already whole. 1.7e308 at -308
    // places would round to 2e308, which is beyond the largest double, so 1e308 is expected, but
    // 9.4e307 can round up to 1e308 normally.
    const PlacesCase cases[] = {
        {zahlrunden, "zahlrunden", 1e308, -400, 0.0},
        {zahlrunden, "zahlrunden", -1e308, -400, 0.0},
        {zahlrunden, "zahlrunden", 2.5, INT_MIN, 0.0},
        {zahlrunden, "zahlrunden", 1e-300, -5, 0.0},
        {zahlrunden, "zahlrunden", 2.5, INT_MAX, 2.5},
        {zahlrunden, "zahlrunden", 0.0, 400, 0.0},
        {zahlrunden, "zahlrunden", 1e300, 10, 1e300},
        {zahlrunden, "zahlrunden", 123.456, 300, 123.456},
        {zahlrunden, "zahlrunden", 1.0, 20, 1.0},
        {zahlrunden, "zahlrunden", 4503599627370497.0, 0, 4503599627370497.0},
        {zahlrunden, "zahlrunden", -4503599627370497.0, 0, -4503599627370497.0},
        {zahlrunden, "zahlrunden", kMax, 0, kMax},
        {zahlrunden, "zahlrunden", 1.7e308, -308, 1e308},
        {zahlrunden, "zahlrunden", -1.7e308, -308, -1e308},
        {zahlrunden, "zahlrunden", 9.4e307, -308, 1e308},
        {roundtoeven, "roundtoeven", 1e308, -400, 0.0},
        {roundtoeven, "roundtoeven", 2.5, INT_MIN, 0.0},
        {roundtoeven, "roundtoeven", 2.5, 400, 2.5},
        {roundtoeven, "roundtoeven", 0.0, 400, 0.0},
        {roundtoeven, "roundtoeven", 1e300, 10, 1e300},
        {roundtoeven, "roundtoeven", 1.7e308, -308, 1e308},
        {roundtoeven, "roundtoeven", -1.7e308, -308, -1e308},
        {softround, "softround", 2.5, 400, 2.5},
        {softround, "softround", 1e300, 10, 1e300},
        {softround, "softround", 1e308, -400, 1e308},
    };
    for (const auto& c : cases) {
        // A NULL result becomes NaN, so it fails the finite check below as an ordinary mismatch
        // instead of reading an empty value.
        const double got = take(c.fn(&c.x, &c.n)).value_or(NAN);
        EXPECT_TRUE(std::isfinite(got)) << c.name << "(" << c.x << ", " << c.n << ")";
        // 10^-308 built by steps is off by a few units in its last place, so 1e308 is met closely,
        // not exactly; every other case is exact.
        const double slack = std::fabs(c.expected) >= 1e308 ? 1e294 : 0.0;
        // A slack of 0 makes this an equality check. Doubles near 1e308 are about 2e292 apart, so
        // 1e294 allows roughly fifty of those gaps.
        EXPECT_NEAR(got, c.expected, slack) << c.name << "(" << c.x << ", " << c.n << ")";
    }

    // Dividing these by 0.05 would overflow to infinity, so the value itself has to come back.
    const UnaryCase single[] = {
        {rappenrundung, "rappenrundung", 1e308, 1e308},
        {rappenrundung, "rappenrundung", -kMax, -kMax},
    };
    for (const auto& c : single) EXPECT_EQ(take(c.fn(&c.x)), c.expected) << c.name << "(" << c.x << ")";

    struct StepCase { double x, step, expected; };
    // In the first two rows the quotient x / step overflows, and x is returned as it is. 1.7e308
    // is 1.7 steps of 1e308, but two steps do not fit a double, so one is expected. In the last
    // row the quotient underflows to 0.
    const StepCase steps[] = {
        {1e308, 1e-10, 1e308},
        {1.0, 5e-324, 1.0},
        {1.7e308, 1e308, 1e308},
        {-1.7e308, 1e308, -1e308},
        {1e-300, 1e300, 0.0},
    };
    for (const auto& c : steps) EXPECT_EQ(take(roundfloat(&c.x, &c.step)), c.expected) << c.x << " step " << c.step;
}

// The numbers-as-text function that rounds first prints the rounded value, never "nan" or "inf".
TEST(Rounding, FixedPointTextOfExtremePlaces)
{
    struct Case { double x; int n; const char* expected; };
    char wide[512];
    // The expected text is made by the C library because 1e300 prints the full digits of its
    // binary value, not a 1 followed by zeros. It takes 301 digits, a point and 10 decimals, 312
    // characters, which fits the buffer.
    std::snprintf(wide, sizeof wide, "%.10f", 1e300);
    const Case cases[] = {{1e308, -400, "0"}, {2.5, INT_MIN, "0"}, {2.5, 40, "2.5000000000000000000000000000000000000000"},
                          {1e300, 10, wide}};
    for (const auto& c : cases)
        EXPECT_EQ(take_text(fixedpointlang(&c.x, &c.n, ".", "")), std::string(c.expected)) << c.x << ", " << c.n;
}

TEST(Rounding, NullArgumentsGiveNull)
{
    const double x = 1.5;
    const int n = 1;
    // One argument is NULL at a time and the other valid, so each check is proved separately. The
    // results are compared directly, as there is no value to take.
    for (PlacesFn fn : {zahlrunden, roundtoeven, softround}) {
        EXPECT_EQ(fn(nullptr, &n), nullptr);
        EXPECT_EQ(fn(&x, nullptr), nullptr);
    }
    EXPECT_EQ(roundfloat(nullptr, &x), nullptr);
    EXPECT_EQ(roundfloat(&x, nullptr), nullptr);
    for (UnaryFn fn : {rappenrundung, f_floor, f_ceiling, f_frac}) EXPECT_EQ(fn(nullptr), nullptr);
    for (IntFn fn : {f_round, f_truncate}) EXPECT_EQ(fn(nullptr), nullptr);
}
