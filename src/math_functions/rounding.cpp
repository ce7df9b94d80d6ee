#include "tarvo/entry_points.h"
#include "tarvo/rounding.h"

#include <climits>
#include <cmath>

namespace {

// 25 * 2^-50, one hundred times the double epsilon. Kept as a float constant, which holds it exactly.
constexpr float kTolerance = 2.220446049250313080847263336181640625e-14f;
static_assert(static_cast<double>(kTolerance) == 25.0 / 1125899906842624.0);

// 10^n built step by step, the running factor rounded to double after each step. Once the factor
// has become infinite or zero further steps cannot change it, so the loop ends there: the result is
// the same and a place count of two thousand million costs no more than one of three hundred.
double power_of_ten_by_steps(int n) noexcept
{
    double p = 1.0;
    for (int i = 0; i < n && !std::isinf(p); ++i) p = p * 10.0;
    for (int i = 0; i > n && p != 0.0; --i) p = p / 10.0;
    return p;
}

// Round half away from zero with the tolerance, on the factor given (10^n or 20). The sum and
// product are carried in extended precision and rounded to double once, as the rule states.
double round_with_factor(double x, double factor) noexcept
{
    const bool negative = x < 0;
    const long double a = std::fabs(x);
    const double v = static_cast<double>((a + static_cast<long double>(kTolerance)) * factor + 0.5L);
    const double r = std::trunc(v) / factor;
    return negative ? -r : r;
}

// The 32-bit value of an integral double, or INT_MIN when it lies outside the range (or is NaN).
int to_int_or_min(long double v) noexcept
{
    if (!(v >= static_cast<long double>(INT_MIN) && v <= static_cast<long double>(INT_MAX))) return INT_MIN;
    return static_cast<int>(v);
}

double round_to_even(double x, int n) noexcept
{
    const bool negative = std::signbit(x);
    const long double scale = std::pow(10.0, n);
    const long double f = std::fabs(x) * scale;
    const long double i = std::floor(f);
    const long double r = f - i;
    long double m;
    if (r - 0.5L >= static_cast<long double>(kTolerance)) {
        m = std::floor(f + 0.5L);
    } else if (std::fmod(i, 2.0L) != 0) {
        m = std::floor(f + 0.5L);   // odd: a half (or the tie band above it) goes up to even
    } else {
        m = i;                      // even: stays
    }
    const double result = static_cast<double>(m / scale);
    return negative ? -result : result;
}

double soft_round(double x, int n) noexcept
{
    // The test is on the signed value: negative amounts and amounts below one unit of the last
    // kept place come back as they are.
    const long double s = static_cast<long double>(x) * std::pow(10.0, n);
    return s >= 1 ? intern_zahlrunden(x, n) : x;
}

double round_to_step(double x, double step) noexcept
{
    if (step == 0) return 0.0;
    const double units = static_cast<double>(std::floor(static_cast<long double>(x) / step + 0.5L));
    return step * units;
}

double fraction(double x) noexcept
{
    if (x > 0) return x - std::floor(x);
    if (x < 0) return x - std::ceil(x);
    return 0.0;
}

}  // namespace

extern "C" TARVO_EXPORT double intern_zahlrunden(double x, int n)
{
    return round_with_factor(x, power_of_ten_by_steps(n));
}

extern "C" {

TARVO_EXPORT double* zahlrunden(const double* x, const int* n)
{
    if (tarvo::any_null(x, n)) return nullptr;
    return tarvo::double_result(intern_zahlrunden(*x, *n));
}

TARVO_EXPORT double* roundtoeven(const double* x, const int* n)
{
    if (tarvo::any_null(x, n)) return nullptr;
    return tarvo::double_result(round_to_even(*x, *n));
}

TARVO_EXPORT double* rappenrundung(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(round_with_factor(*x, 20.0));
}

TARVO_EXPORT double* softround(const double* x, const int* n)
{
    if (tarvo::any_null(x, n)) return nullptr;
    return tarvo::double_result(soft_round(*x, *n));
}

TARVO_EXPORT double* roundfloat(const double* x, const double* step)
{
    if (tarvo::any_null(x, step)) return nullptr;
    return tarvo::double_result(round_to_step(*x, *step));
}

TARVO_EXPORT int* f_round(const double* x)
{
    if (!x) return nullptr;
    // The sum with one half is truncated in extended precision, so 0.49999999999999994 gives 0.
    const long double v = *x >= 0 ? std::trunc(*x + 0.5L) : std::trunc(*x - 0.5L);
    return tarvo::int_result(to_int_or_min(v));
}

TARVO_EXPORT int* f_truncate(const double* x)
{
    if (!x) return nullptr;
    return tarvo::int_result(to_int_or_min(std::trunc(static_cast<long double>(*x))));
}

TARVO_EXPORT double* f_floor(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(std::floor(*x));
}

TARVO_EXPORT double* f_ceiling(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(std::ceil(*x));
}

TARVO_EXPORT double* f_frac(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(fraction(*x));
}

}  // extern "C"
