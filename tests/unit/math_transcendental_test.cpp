// Exponentials, logarithms, trigonometry, hyperbolic and area functions.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tarvo_test;

namespace {
using Fn = double* (*)(const double*);
// Marks rows where the function must return a NULL pointer, as distinct from a returned NaN or
// infinity.
constexpr std::nullopt_t kNull = std::nullopt;
constexpr double kInf = std::numeric_limits<double>::infinity();

// A row without a tolerance is compared exactly. The tolerance is absolute: near 1.0, where
// doubles above it are about 2.2e-16 apart, 1e-15 allows an error of a few units in the last
// place.
struct Case { Fn fn; const char* name; double x; std::optional<double> expected; double tolerance = 0; };

// Returns void because the ASSERT macros need that. A fatal failure leaves only this call, so the
// caller's loop goes on with the next row.
void check(const Case& c)
{
    const auto got = take(c.fn(&c.x));
    // Must come first: the comparisons below dereference the expected value, which is empty in
    // these rows.
    if (!c.expected) {
        EXPECT_FALSE(got.has_value()) << c.name << "(" << c.x << ") = " << got.value_or(0);
        return;
    }
    ASSERT_TRUE(got.has_value()) << c.name << "(" << c.x << ") is NULL";
    // NaN is unequal to itself, so it needs its own test before the others. Infinite results
    // belong in the exact branch, because the difference of two infinities is NaN and would fail
    // EXPECT_NEAR; their rows therefore carry no tolerance.
    if (std::isnan(*c.expected)) EXPECT_TRUE(std::isnan(*got)) << c.name << "(" << c.x << ") = " << *got;
    else if (c.tolerance == 0) EXPECT_EQ(*got, *c.expected) << c.name << "(" << c.x << ")";
    else EXPECT_NEAR(*got, *c.expected, c.tolerance) << c.name << "(" << c.x << ")";
}
}  // namespace

TEST(Transcendental, ExponentialsLogarithmsRoots)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Arguments outside the domain of these functions give the IEEE value, not NULL: the logarithm
    // of 0 is minus infinity and the root of -4 is NaN.
    const Case cases[] = {
        {f_exp, "f_exp", 0, 1.0},
        {f_exp, "f_exp", 1, std::exp(1.0)},
        {f_ln, "f_ln", 1, 0.0},
        {f_ln, "f_ln", 0, -kInf},      // IEEE, not NULL
        {f_ln, "f_ln", -1, nan},
        {f_log10, "f_log10", 1000, 3.0},
        {f_log10, "f_log10", 0, -kInf},
        {f_sqrt, "f_sqrt", 16, 4.0},
        {f_sqrt, "f_sqrt", -4, nan},
    };
    for (const auto& c : cases) check(c);

    auto two = [](double* (*fn)(const double*, const double*), double x, double y) { return take(fn(&x, &y)); };
    EXPECT_EQ(two(f_power, 2, 10), 1024.0);
    EXPECT_EQ(two(f_power, 4, 0.5), 2.0);
    // 1.0 / 3 is not an integer, and a negative base with such an exponent gives NaN, not the real
    // cube root -2.
    EXPECT_TRUE(std::isnan(*two(f_power, -8, 1.0 / 3)));
    EXPECT_EQ(two(f_log, 1, 10), 0.0);
    // The first argument is the number and the second the base. The expected value is the same
    // quotient of natural logarithms, so both sides round alike.
    EXPECT_EQ(two(f_log, 8, 2), std::log(8.0) / std::log(2.0));
    EXPECT_EQ(two(f_log, 5, 1), kInf);   // ln 1 = 0: IEEE division
    EXPECT_EQ(f_power(nullptr, nullptr), nullptr);
}

TEST(Transcendental, Trigonometry)
{
    const double pi = 3.141592653589793;
    // Sines and cosines outside -1..1 give NULL, tested just past the edge with 1.0000001.
    // Cotangents are reciprocals of the tangent, so 0 gives infinity. The arc cotangents are
    // reciprocals of the arc tangent in radians, converted to degrees afterwards: 1 / atan 1 is
    // about 1.2732, times 180 / pi about 72.95. Converting first would give 1 / 45.
    const Case cases[] = {
        {sin_rad, "sin_rad", pi / 2, 1.0},
        {cos_rad, "cos_rad", 0, 1.0},
        {tan_rad, "tan_rad", pi / 4, 1.0, 1e-15},
        {cot_rad, "cot_rad", 0, kInf},                   // 1 / tan 0, not NULL
        {cot_rad, "cot_rad", pi / 4, 1.0, 1e-15},
        {sin_deg, "sin_deg", 90, 1.0},
        {sin_deg, "sin_deg", 30, 0.5, 1e-15},
        {cos_deg, "cos_deg", 0, 1.0},
        {cos_deg, "cos_deg", 60, 0.5, 1e-15},
        {tan_deg, "tan_deg", 45, 1.0, 1e-15},
        {cot_deg, "cot_deg", 45, 1.0, 1e-15},
        {cot_deg, "cot_deg", 0, kInf},
        {arcsin_rad, "arcsin_rad", 1, pi / 2},
        {arcsin_rad, "arcsin_rad", 2, kNull},
        {arcsin_rad, "arcsin_rad", -1.0000001, kNull},
        {arccos_rad, "arccos_rad", -1, pi},
        {arccos_rad, "arccos_rad", 1.5, kNull},
        {arcsin_deg, "arcsin_deg", 1, 90.0},
        {arcsin_deg, "arcsin_deg", -1, -90.0},
        {arcsin_deg, "arcsin_deg", 1.0000001, kNull},
        {arccos_deg, "arccos_deg", -1, 180.0},
        {arccos_deg, "arccos_deg", -1.0000001, kNull},
        {arctan_rad, "arctan_rad", 1, pi / 4},
        {arctan_deg, "arctan_deg", 1, 45.0},
        {arccot_rad, "arccot_rad", 1, 1.2732395447351628},   // 1 / atan 1, not pi / 4
        {arccot_rad, "arccot_rad", 0, kInf},
        {arccot_deg, "arccot_deg", 1, 72.95125222248319, 1e-12},
    };
    for (const auto& c : cases) check(c);

    auto atan2_of = [](double y, double x) { return take(arctan2_rad(&y, &x)); };
    EXPECT_EQ(atan2_of(1, 0), pi / 2);    // the first argument is y
    EXPECT_EQ(atan2_of(0, -1), pi);
    // The signs of both arguments choose the quadrant. The quotient here is 1, from which a plain
    // arc tangent would give pi / 4.
    EXPECT_EQ(atan2_of(-1, -1), -3 * pi / 4);
}

TEST(Transcendental, HyperbolicAndArea)
{
    // Here poles and arguments outside the domain give NULL, unlike the cotangents of 0 above:
    // cothyp at either zero, arcosh below 1, artanh at 1 and -1, and arcoth from -1 to 1. arcoth 2
    // and artanh 0.5 share one expected value because both are half the logarithm of 3.
    const Case cases[] = {
        {sinhyp, "sinhyp", 0, 0.0},
        {coshyp, "coshyp", 0, 1.0},
        {tanhyp, "tanhyp", 1, std::tanh(1.0)},
        {cothyp, "cothyp", 0, kNull},
        {cothyp, "cothyp", -0.0, kNull},
        {cothyp, "cothyp", 1, 1 / std::tanh(1.0)},
        {arsinh, "arsinh", 0, 0.0},
        {arsinh, "arsinh", 1, 0.881373587019543, 1e-15},
        {arcosh, "arcosh", 1, 0.0},
        {arcosh, "arcosh", 0.5, kNull},
        {arcosh, "arcosh", 2, 1.3169578969248166, 1e-15},
        {artanh, "artanh", 0, 0.0},
        {artanh, "artanh", 1, kNull},
        {artanh, "artanh", -1, kNull},
        {artanh, "artanh", 0.5, 0.5493061443340549, 1e-15},
        {arcoth, "arcoth", 1, kNull},
        {arcoth, "arcoth", -1, kNull},
        {arcoth, "arcoth", 0.5, kNull},
        {arcoth, "arcoth", 2, 0.5493061443340549, 1e-15},
        {arcoth, "arcoth", -2, -0.5493061443340549, 1e-15},
    };
    for (const auto& c : cases) check(c);
}

TEST(Transcendental, AreaFunctionsUseTheLogarithmicFormula)
{
    // For large x the formula loses what the C library's asinh keeps: x * x overflows at 1e155,
    // so the sum becomes infinite. The functions keep the formula.
    const double big = 1e200;
    // The square would be 1e400, beyond the largest double of about 1.8e308, and the logarithm of
    // infinity is infinity. The true value is only about 461.
    EXPECT_EQ(take(arsinh(&big)), kInf);
    EXPECT_EQ(take(arcosh(&big)), kInf);
    // Negative arguments are not mirrored: the sum x + sqrt(x^2 + 1) cancels, and for -1e200 it
    // is -1e200 + inf.
    const double neg = -1e200;
    EXPECT_EQ(take(arsinh(&neg)), kInf);
}

TEST(Transcendental, NullArguments)
{
    // A new function of one double argument needs an entry here to have its NULL handling checked.
    const Fn unary[] = {f_exp, f_ln, f_log10, f_sqrt, sin_rad, cos_rad, tan_rad, cot_rad, sin_deg, cos_deg,
                        tan_deg, cot_deg, arcsin_rad, arccos_rad, arcsin_deg, arccos_deg, arctan_rad,
                        arctan_deg, arccot_rad, arccot_deg, sinhyp, coshyp, tanhyp, cothyp, arsinh,
                        arcosh, artanh, arcoth};
    for (Fn fn : unary) EXPECT_EQ(fn(nullptr), nullptr);
    const double one = 1;
    EXPECT_EQ(f_log(&one, nullptr), nullptr);
    EXPECT_EQ(arctan2_rad(nullptr, &one), nullptr);
}
