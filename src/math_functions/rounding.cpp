// The rounding functions of SQL: commercial, to even, soft, to a step, and the integer parts.
#include "tarvo/entry_points.h"
#include "tarvo/rounding.h"

#include <climits>
#include <cmath>

namespace {

// The 32-bit value of an integral double, or INT_MIN when it lies outside the range (or is NaN).
int to_int_or_min(long double v) noexcept
{
    if (!(v >= static_cast<long double>(INT_MIN) && v <= static_cast<long double>(INT_MAX))) return INT_MIN;
    return static_cast<int>(v);
}

double round_to_even(double x, int n) noexcept
{
    const bool negative = std::signbit(x);
    const double scale = std::pow(10.0, n);
    const long double f = std::fabs(x) * static_cast<long double>(scale);
    if (tarvo::place_finer_than_value(f)) return x;
    const long double i = std::floor(f);
    const long double r = f - i;
    long double m;
    if (r - 0.5L >= static_cast<long double>(tarvo::kRoundingTolerance)) {
        m = std::floor(f + 0.5L);
    } else if (std::fmod(i, 2.0L) != 0) {
        m = std::floor(f + 0.5L);   // odd: a half (or the tie band above it) goes up to even
    } else {
        m = i;                      // even: stays
    }
    const double result = tarvo::scale_back(static_cast<double>(m), scale, std::fabs(x));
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
    const long double q = static_cast<long double>(x) / step;
    // A step finer than the double holds at x's magnitude leaves x as it is.
    if (tarvo::place_finer_than_value(std::fabs(q))) return x;
    const double units = static_cast<double>(std::floor(q + 0.5L));
    const double result = step * units;
    if (std::isfinite(result)) return result;
    // Past the double range (1.7e308 to a step of 1e308): the nearest multiple toward zero.
    const double toward_zero = step * static_cast<double>(std::trunc(q));
    return std::isfinite(toward_zero) ? toward_zero : x;
}

double fraction(double x) noexcept
{
    if (x > 0) return x - std::floor(x);
    if (x < 0) return x - std::ceil(x);
    return 0.0;
}

}  // namespace

extern "C" TARVO_EXPORT double* zahlrunden(const double* x, const int* n)
{
    if (tarvo::any_null(x, n)) return nullptr;
    return tarvo::double_result(intern_zahlrunden(*x, *n));
}

extern "C" TARVO_EXPORT double* roundtoeven(const double* x, const int* n)
{
    if (tarvo::any_null(x, n)) return nullptr;
    return tarvo::double_result(round_to_even(*x, *n));
}

extern "C" TARVO_EXPORT double* rappenrundung(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(tarvo::round_with_factor(*x, 20.0));
}

extern "C" TARVO_EXPORT double* softround(const double* x, const int* n)
{
    if (tarvo::any_null(x, n)) return nullptr;
    return tarvo::double_result(soft_round(*x, *n));
}

extern "C" TARVO_EXPORT double* roundfloat(const double* x, const double* step)
{
    if (tarvo::any_null(x, step)) return nullptr;
    return tarvo::double_result(round_to_step(*x, *step));
}

extern "C" TARVO_EXPORT int* f_round(const double* x)
{
    if (!x) return nullptr;
    // The sum with one half is truncated in extended precision, so 0.49999999999999994 gives 0.
    const long double v = *x >= 0 ? std::trunc(*x + 0.5L) : std::trunc(*x - 0.5L);
    return tarvo::int_result(to_int_or_min(v));
}

extern "C" TARVO_EXPORT int* f_truncate(const double* x)
{
    if (!x) return nullptr;
    return tarvo::int_result(to_int_or_min(std::trunc(static_cast<long double>(*x))));
}

extern "C" TARVO_EXPORT double* f_floor(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(std::floor(*x));
}

extern "C" TARVO_EXPORT double* f_ceiling(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(std::ceil(*x));
}

extern "C" TARVO_EXPORT double* f_frac(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(fraction(*x));
}
