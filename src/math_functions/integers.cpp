// Integer, bit and comparison functions on SQL INTEGER and DOUBLE PRECISION values.
//
// Bit operations work on the unsigned pattern of the 32-bit value, so that no shift or negation
// here is undefined for any input (INT_MIN included); a division by zero or the one quotient that
// overflows (INT_MIN / -1, which traps on x86) is never handed to the processor.
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t bits(int a) noexcept { return static_cast<std::uint32_t>(a); }
constexpr int from_bits(std::uint32_t u) noexcept { return static_cast<int>(u); }   // two's complement

int set_bit(int a, int bit, int state) noexcept
{
    // The bit number is taken as unsigned: a negative number counts as out of range.
    if (static_cast<unsigned>(bit) > 31 || (state != 0 && state != 1)) return a;
    const std::uint32_t mask = std::uint32_t{1} << bit;
    return from_bits(state ? bits(a) | mask : bits(a) & ~mask);
}

int get_bit(int a, int bit) noexcept
{
    if (static_cast<unsigned>(bit) > 31) return -1;
    return (a >> bit) & 1;
}

int remainder_of(int a, int b) noexcept
{
    if (b == 0) return 0;
    if (b == -1) return 0;   // also INT_MIN % -1, whose quotient does not fit
    return a % b;
}

// INT_MIN / -1 is 2147483648, one more than the largest INTEGER: the quotient saturates at
// 2147483647, the representable value nearest the true one (the division itself would trap).
int quotient_of(int a, int b) noexcept
{
    if (b == 0) return 0;
    if (a == INT_MIN && b == -1) return INT_MAX;
    return a / b;
}

// |INT_MIN| has no 32-bit value; the pattern comes back unchanged.
int absolute(int a) noexcept
{
    return a < 0 ? from_bits(0u - bits(a)) : a;
}

int sign_of(double x) noexcept
{
    if (x < 0) return -1;
    if (x > 0) return 1;
    return 0;   // zero of either sign (and NaN, which SQL does not produce)
}

// n! for 1 <= n <= 100, the running product kept at extended precision and rounded once.
double factorial(int n) noexcept
{
    if (n < 1 || n > 100) return 0.0;
    long double p = 1.0L;
    for (int i = 2; i <= n; ++i) p *= i;
    return static_cast<double>(p);
}

}  // namespace

extern "C" TARVO_EXPORT int* f_bin_and(const int* a, const int* b)
{
    if (tarvo::any_null(a, b)) return nullptr;
    return tarvo::int_result(*a & *b);
}

extern "C" TARVO_EXPORT int* f_bin_or(const int* a, const int* b)
{
    if (tarvo::any_null(a, b)) return nullptr;
    return tarvo::int_result(*a | *b);
}

extern "C" TARVO_EXPORT int* f_bin_xor(const int* a, const int* b)
{
    if (tarvo::any_null(a, b)) return nullptr;
    return tarvo::int_result(*a ^ *b);
}

extern "C" TARVO_EXPORT int* f_bin_not(const int* a)
{
    if (!a) return nullptr;
    return tarvo::int_result(~*a);
}

// Only the low five bits of the count are used: 33 shifts by 1, -1 by 31.
extern "C" TARVO_EXPORT int* f_bin_shl(const int* a, const int* n)
{
    if (tarvo::any_null(a, n)) return nullptr;
    return tarvo::int_result(from_bits(bits(*a) << (bits(*n) & 31u)));
}

// Arithmetic shift: copies of the sign bit come in from the left.
extern "C" TARVO_EXPORT int* f_bin_shr(const int* a, const int* n)
{
    if (tarvo::any_null(a, n)) return nullptr;
    return tarvo::int_result(*a >> (bits(*n) & 31u));
}

extern "C" TARVO_EXPORT int* r_setbit(const int* a, const int* bit, const int* state)
{
    if (tarvo::any_null(a, bit, state)) return nullptr;
    return tarvo::int_result(set_bit(*a, *bit, *state));
}

extern "C" TARVO_EXPORT int* r_getbit(const int* a, const int* bit)
{
    if (tarvo::any_null(a, bit)) return nullptr;
    return tarvo::int_result(get_bit(*a, *bit));
}

extern "C" TARVO_EXPORT int* evenodd(const int* a)
{
    if (!a) return nullptr;
    return tarvo::int_result((bits(*a) & 1u) == 0 ? 1 : 0);
}

extern "C" TARVO_EXPORT int* isdivisibleby(const int* a, const int* b)
{
    if (tarvo::any_null(a, b)) return nullptr;
    return tarvo::int_result(*b != 0 && remainder_of(*a, *b) == 0 ? 1 : 0);
}

extern "C" TARVO_EXPORT int* modulo(const int* a, const int* b)
{
    if (tarvo::any_null(a, b)) return nullptr;
    return tarvo::int_result(remainder_of(*a, *b));
}

extern "C" TARVO_EXPORT int* r_div(const int* a, const int* b)
{
    if (tarvo::any_null(a, b)) return nullptr;
    return tarvo::int_result(quotient_of(*a, *b));
}

extern "C" TARVO_EXPORT int* integerabs(const int* a)
{
    if (!a) return nullptr;
    return tarvo::int_result(absolute(*a));
}

extern "C" TARVO_EXPORT int* equalinteger(const int* a, const int* b)
{
    if (tarvo::any_null(a, b)) return nullptr;
    return tarvo::int_result(*a == *b ? 1 : 0);
}

// Exact comparison, no tolerance.
extern "C" TARVO_EXPORT int* equalfloat(const double* x, const double* y)
{
    if (tarvo::any_null(x, y)) return nullptr;
    return tarvo::int_result(*x == *y ? 1 : 0);
}

extern "C" TARVO_EXPORT int* f_sign(const double* x)
{
    if (!x) return nullptr;
    return tarvo::int_result(sign_of(*x));
}

extern "C" TARVO_EXPORT double* doubleabs(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(std::fabs(*x));
}

// Equal arguments give the first one: minnum(0.0, -0.0) is 0.0.
extern "C" TARVO_EXPORT double* minnum(const double* x, const double* y)
{
    if (tarvo::any_null(x, y)) return nullptr;
    return tarvo::double_result(*y < *x ? *y : *x);
}

extern "C" TARVO_EXPORT double* maxnum(const double* x, const double* y)
{
    if (tarvo::any_null(x, y)) return nullptr;
    return tarvo::double_result(*x < *y ? *y : *x);
}

extern "C" TARVO_EXPORT double* fact(const int* n)
{
    if (!n) return nullptr;
    return tarvo::double_result(factorial(*n));
}

// The percentage by which x exceeds y, in this order: 100 / y * x - 100. A zero y follows IEEE
// arithmetic (an infinity, or NaN when x is zero too).
extern "C" TARVO_EXPORT double* prozente(const double* x, const double* y)
{
    if (tarvo::any_null(x, y)) return nullptr;
    return tarvo::double_result(100.0 / *y * *x - 100.0);
}

extern "C" TARVO_EXPORT double* r_dividezero(const double* x, const double* y, const double* z)
{
    if (tarvo::any_null(x, y, z)) return nullptr;
    return tarvo::double_result(*y == 0 ? *z : *x / *y);
}

// The argument's eight bytes, copied unchanged: whatever 8-byte type the declaration gives it.
extern "C" TARVO_EXPORT ISC_INT64* r_z(const ISC_INT64* v)
{
    if (!v) return nullptr;
    void* block = tarvo::result_block();
    if (!block) return nullptr;
    std::memcpy(block, v, sizeof *v);
    return static_cast<ISC_INT64*>(block);
}
