// Integer, bit and comparison functions.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

using namespace tarvo_test;

namespace {
using Int2 = int* (*)(const int*, const int*);
using Int1 = int* (*)(const int*);
// One table row: the function under test, its name for the failure message (a function pointer
// prints only as an address), the two inputs and the result. The functions take pointers, so the
// runner passes the addresses of the row's own a and b.
struct Int2Case { Int2 fn; const char* name; int a, b, expected; };
struct Int1Case { Int1 fn; const char* name; int a, expected; };
}  // namespace

TEST(Integers, TwoArguments)
{
    // Shift counts are used modulo 32: 33 acts as 1, so 1 becomes 2, and 36 acts as 4, so 256
    // becomes 16. A bit index outside 0..31 gives -1, which cannot be confused with a bit value. A
    // zero divisor gives 0 in isdivisibleby, modulo and r_div. INT_MIN with -1 has its own rows
    // because the quotient does not fit 32 bits and plain C++ division is undefined there. The
    // remainder takes the sign of the dividend, so -7 and 3 give -1.
    const Int2Case cases[] = {
        {f_bin_and, "f_bin_and", 12, 10, 8},
        {f_bin_or, "f_bin_or", 12, 10, 14},
        {f_bin_xor, "f_bin_xor", 12, 10, 6},
        {f_bin_shl, "f_bin_shl", 1, 31, INT_MIN},
        {f_bin_shl, "f_bin_shl", 1, 33, 2},
        {f_bin_shl, "f_bin_shl", 1, -1, INT_MIN},     // -1 counts as 31
        {f_bin_shl, "f_bin_shl", -1, 4, -16},
        {f_bin_shr, "f_bin_shr", -8, 1, -4},         // the sign is kept
        {f_bin_shr, "f_bin_shr", INT_MIN, 31, -1},
        {f_bin_shr, "f_bin_shr", 256, 36, 16},
        {r_getbit, "r_getbit", 8, 3, 1},
        {r_getbit, "r_getbit", 8, 2, 0},
        {r_getbit, "r_getbit", -1, 31, 1},
        {r_getbit, "r_getbit", 8, 32, -1},
        {r_getbit, "r_getbit", 8, -1, -1},
        {isdivisibleby, "isdivisibleby", -9, 3, 1},
        {isdivisibleby, "isdivisibleby", 10, 0, 0},
        {isdivisibleby, "isdivisibleby", 10, 4, 0},
        {isdivisibleby, "isdivisibleby", INT_MIN, -1, 1},
        {modulo, "modulo", 7, 3, 1},
        {modulo, "modulo", -7, 3, -1},
        {modulo, "modulo", 7, -3, 1},
        {modulo, "modulo", 7, 0, 0},
        {modulo, "modulo", INT_MIN, -1, 0},
        {r_div, "r_div", 7, 2, 3},
        {r_div, "r_div", -7, 2, -3},
        {r_div, "r_div", 7, 0, 0},
        {r_div, "r_div", INT_MIN, 1, INT_MIN},
        {r_div, "r_div", INT_MIN, -1, INT_MAX},     // saturates: 2147483648 does not fit
        {equalinteger, "equalinteger", 5, 5, 1},
        {equalinteger, "equalinteger", 5, -5, 0},
    };
    // take yields an optional, and an empty one equals no number, so an unexpected NULL fails the
    // row instead of being dereferenced.
    for (const auto& c : cases) EXPECT_EQ(take(c.fn(&c.a, &c.b)), c.expected) << c.name << "(" << c.a << ", " << c.b << ")";
}

TEST(Integers, OneArgument)
{
    // evenodd answers 1 for even and 0 for odd. The row for -3 matters because the C++ remainder
    // -3 % 2 is -1, so a test for a remainder of 1 would take it for even.
    const Int1Case cases[] = {
        {f_bin_not, "f_bin_not", 0, -1},
        {f_bin_not, "f_bin_not", INT_MIN, INT_MAX},
        {evenodd, "evenodd", 0, 1},
        {evenodd, "evenodd", -3, 0},
        {evenodd, "evenodd", -4, 1},
        {evenodd, "evenodd", INT_MIN, 1},
        {integerabs, "integerabs", -5, 5},
        {integerabs, "integerabs", INT_MAX, INT_MAX},
        {integerabs, "integerabs", INT_MIN, INT_MIN},   // no 32-bit |INT_MIN|: unchanged
    };
    for (const auto& c : cases) EXPECT_EQ(take(c.fn(&c.a)), c.expected) << c.name << "(" << c.a << ")";
}

TEST(Integers, SetBit)
{
    // An index outside 0..31 or a state other than 0 and 1 returns the value unchanged, not NULL.
    // Bit 31 is the sign: setting it in 0 gives INT_MIN, clearing it in -1 gives INT_MAX. In 5 bit
    // 1 is clear, so treating state 2 as "set" would show up as 7.
    struct Case { int a, bit, state, expected; };
    const Case cases[] = {
        {0, 3, 1, 8}, {15, 0, 0, 14}, {0, 31, 1, INT_MIN}, {-1, 31, 0, INT_MAX},
        {5, 32, 1, 5}, {5, -1, 1, 5}, {5, 1, 2, 5}, {5, 1, -1, 5}, {8, 3, 1, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(take(r_setbit(&c.a, &c.bit, &c.state)), c.expected) << c.a << ", " << c.bit << ", " << c.state;
}

TEST(Integers, DoubleComparisonsAndArithmetic)
{
    // The parameters are taken by value so that literals can be passed to functions that want
    // addresses. They stay alive until take has finished with the result.
    auto d2 = [](double* (*fn)(const double*, const double*), double x, double y) { return take(fn(&x, &y)); };
    auto sign = [](double x) { return take(f_sign(&x)); };
    auto eq = [](double x, double y) { return take(equalfloat(&x, &y)); };

    EXPECT_EQ(sign(-0.5), -1);
    EXPECT_EQ(sign(0.0), 0);
    // The sign comes from comparing with zero, not from the sign bit, which is set in -0.0.
    EXPECT_EQ(sign(-0.0), 0);
    EXPECT_EQ(sign(1e-300), 1);
    EXPECT_EQ(eq(1.0, 1.0), 1);
    EXPECT_EQ(eq(0.1 + 0.2, 0.3), 0);   // exact, no tolerance
    // The two zeros differ in their bits but compare equal, so a bytewise comparison would fail
    // here.
    EXPECT_EQ(eq(0.0, -0.0), 1);

    const double m = -2.5;
    EXPECT_EQ(take(doubleabs(&m)), 2.5);
    EXPECT_EQ(d2(minnum, 1, 2), 1.0);
    EXPECT_EQ(d2(minnum, 2, 1), 1.0);
    EXPECT_EQ(d2(maxnum, 1, 2), 2.0);
    EXPECT_EQ(d2(maxnum, 2, 1), 2.0);
    // Equal arguments give the first one.
    EXPECT_FALSE(std::signbit(*d2(minnum, 0.0, -0.0)));
    // EXPECT_EQ cannot tell the zeros apart, so the sign bit shows which argument came back.
    EXPECT_TRUE(std::signbit(*d2(maxnum, -0.0, 0.0)));

    // The result is the change from the second argument to the first, in percent of the second:
    // (50 - 200) / 200 is -75 percent. A zero base is divided as IEEE does, giving infinity for 5
    // and NaN for 0.
    EXPECT_EQ(d2(prozente, 110, 100), 10.0);
    EXPECT_EQ(d2(prozente, 50, 200), -75.0);
    EXPECT_EQ(d2(prozente, 5, 0), INFINITY);
    EXPECT_TRUE(std::isnan(*d2(prozente, 0, 0)));

    auto divz = [](double x, double y, double z) { return take(r_dividezero(&x, &y, &z)); };
    EXPECT_EQ(divz(10, 4, 99), 2.5);
    EXPECT_EQ(divz(10, 0, 99), 99.0);
    // Negative zero also counts as a zero divisor and selects the third argument; dividing would
    // give minus infinity.
    EXPECT_EQ(divz(10, -0.0, 99), 99.0);
}

TEST(Integers, Factorial)
{
    struct Case { int n; double expected; };
    // Arguments outside 1..100 give 0.0, and that includes 0, whose mathematical factorial is 1.
    // The upper limit is a rule of the function, not an overflow: 101! would still fit a double.
    // 20! can be compared exactly because it contains 18 factors of two, which leaves an odd part
    // well below 2^53.
    const Case cases[] = {{0, 0.0}, {1, 1.0}, {2, 2.0}, {5, 120.0}, {20, 2432902008176640000.0},
                          {101, 0.0}, {-3, 0.0}, {INT_MIN, 0.0}};
    for (const auto& c : cases) EXPECT_EQ(take(fact(&c.n)), c.expected) << c.n;
    // 100! is the largest result; its leading digits are 9.33262154439441e157.
    const int hundred = 100;
    // Dividing by the reference turns the absolute tolerance of EXPECT_NEAR into a relative one.
    // At 1e157 neighbouring doubles lie far more than 1e-14 apart.
    EXPECT_NEAR(*take(fact(&hundred)) / 9.33262154439441e157, 1.0, 1e-14);
    // A product rounded to double at every step drifts from 28! on (3.0488834461171384e29); the
    // product kept wider and rounded once gives the double nearest the true 28!.
    const int n28 = 28;
    EXPECT_EQ(take(fact(&n28)), 304888344611713860501504000000.0);
}

TEST(Integers, EightBytesPassThrough)
{
    // 1234567890123 needs more than 32 bits and INT64_MIN has only its top bit set, so losing the
    // upper half would change both.
    for (const ISC_INT64 v : {ISC_INT64{0}, ISC_INT64{-1}, ISC_INT64{1234567890123}, ISC_INT64{INT64_MIN}}) EXPECT_EQ(take(r_z(&v)), v);
}

TEST(Integers, NullArguments)
{
    // The returned pointers are compared directly, without take, since the expected result is NULL
    // itself. Where a function has several arguments, the others are valid, so the null one alone
    // decides the result.
    const int i = 1;
    const double d = 1;
    EXPECT_EQ(f_bin_and(nullptr, &i), nullptr);
    EXPECT_EQ(f_bin_shl(&i, nullptr), nullptr);
    EXPECT_EQ(f_bin_not(nullptr), nullptr);
    EXPECT_EQ(r_setbit(&i, &i, nullptr), nullptr);
    EXPECT_EQ(r_getbit(nullptr, &i), nullptr);
    EXPECT_EQ(evenodd(nullptr), nullptr);
    EXPECT_EQ(modulo(&i, nullptr), nullptr);
    EXPECT_EQ(r_div(nullptr, &i), nullptr);
    EXPECT_EQ(integerabs(nullptr), nullptr);
    EXPECT_EQ(equalfloat(&d, nullptr), nullptr);
    EXPECT_EQ(f_sign(nullptr), nullptr);
    EXPECT_EQ(minnum(nullptr, &d), nullptr);
    EXPECT_EQ(fact(nullptr), nullptr);
    EXPECT_EQ(prozente(&d, nullptr), nullptr);
    EXPECT_EQ(r_dividezero(&d, &d, nullptr), nullptr);
    EXPECT_EQ(r_z(nullptr), nullptr);
}
