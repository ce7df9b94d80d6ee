// Commercial rounding: halves away from zero, with a tolerance that lets decimal halves stored a
// little below the half still round up.
#include "tarvo/rounding.h"

#include <cmath>

static_assert(static_cast<double>(tarvo::kRoundingTolerance) == 25.0 / 1125899906842624.0);

namespace {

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

}  // namespace

namespace tarvo {

// Round half away from zero with the tolerance, on the factor given (10^n or 20). The sum and
// product are carried in extended precision and rounded to double once, as the rule states.
double round_with_factor(double x, double factor) noexcept
{
    const bool negative = x < 0;
    const long double a = std::fabs(x);
    if (place_finer_than_value(a * factor)) return x;
    const double v = static_cast<double>((a + static_cast<long double>(kRoundingTolerance)) * factor + 0.5L);
    const double r = scale_back(std::trunc(v), factor, a);
    return negative ? -r : r;
}

double scale_back(double units, double factor, long double a) noexcept
{
    if (factor == 0) return 0.0;
    const double r = units / factor;
    if (std::isfinite(r)) return r;
    const double toward_zero = static_cast<double>(std::trunc(a * factor)) / factor;
    return std::isfinite(toward_zero) ? toward_zero : static_cast<double>(a);
}

}  // namespace tarvo

extern "C" TARVO_EXPORT double intern_zahlrunden(double x, int n)
{
    return tarvo::round_with_factor(x, power_of_ten_by_steps(n));
}
