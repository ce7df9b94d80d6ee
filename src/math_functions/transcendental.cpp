// Exponentials and logarithms, trigonometry in radians and degrees, hyperbolic and area functions.
//
// Outside a function's real domain the C mathematics library decides (infinity or NaN), except
// where a function refuses the argument with SQL NULL: the inverse sine and cosine outside
// [-1, 1], the hyperbolic cotangent of 0, and the area functions outside their domains.
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr float kHalfTurnDegrees = 180.0f;

// Degrees to radians divides first: x / 180 * pi; radians to degrees: r / pi * 180.
double to_radians(double x) noexcept { return x / kHalfTurnDegrees * kPi; }
double to_degrees(double r) noexcept { return r / kPi * kHalfTurnDegrees; }

bool outside_unit_interval(double x) noexcept { return x < -1 || x > 1; }

// The area functions by their logarithmic formulas (not the C library's asinh and friends); the
// sum or quotient is rounded to double before the logarithm.
double area_sinh(double x) noexcept
{
    const double s = x + std::sqrt(x * x + 1);
    return std::log(s);
}
double area_cosh(double x) noexcept
{
    const double s = x + std::sqrt(x * x - 1);
    return std::log(s);
}
double area_tanh(double x) noexcept
{
    const double q = (1 + x) / (1 - x);
    return 0.5 * std::log(q);
}
double area_coth(double x) noexcept
{
    const double q = (x + 1) / (x - 1);
    return 0.5 * std::log(q);
}

template <double (*F)(double)>
double* unary(const double* x) noexcept
{
    if (!x) return nullptr;
    return tarvo::double_result(F(*x));
}

double exp_(double x) noexcept { return std::exp(x); }
double ln_(double x) noexcept { return std::log(x); }
double log10_(double x) noexcept { return std::log10(x); }
double sqrt_(double x) noexcept { return std::sqrt(x); }
double sin_rad_(double x) noexcept { return std::sin(x); }
double cos_rad_(double x) noexcept { return std::cos(x); }
double tan_rad_(double x) noexcept { return std::tan(x); }
double cot_rad_(double x) noexcept { return 1 / std::tan(x); }
double sin_deg_(double x) noexcept { return std::sin(to_radians(x)); }
double cos_deg_(double x) noexcept { return std::cos(to_radians(x)); }
double tan_deg_(double x) noexcept { return std::tan(to_radians(x)); }
double cot_deg_(double x) noexcept { return 1 / std::tan(to_radians(x)); }
double arctan_rad_(double x) noexcept { return std::atan(x); }
double arctan_deg_(double x) noexcept { return to_degrees(std::atan(x)); }
// The reciprocal of the arc tangent, not atan(1 / x).
double arccot_rad_(double x) noexcept { return 1 / std::atan(x); }
double arccot_deg_(double x) noexcept { return to_degrees(1 / std::atan(x)); }
double sinh_(double x) noexcept { return std::sinh(x); }
double cosh_(double x) noexcept { return std::cosh(x); }
double tanh_(double x) noexcept { return std::tanh(x); }

}  // namespace

extern "C" TARVO_EXPORT double* f_exp(const double* x) { return unary<exp_>(x); }
extern "C" TARVO_EXPORT double* f_ln(const double* x) { return unary<ln_>(x); }
extern "C" TARVO_EXPORT double* f_log10(const double* x) { return unary<log10_>(x); }
extern "C" TARVO_EXPORT double* f_sqrt(const double* x) { return unary<sqrt_>(x); }

extern "C" TARVO_EXPORT double* f_power(const double* x, const double* y)
{
    if (tarvo::any_null(x, y)) return nullptr;
    return tarvo::double_result(std::pow(*x, *y));
}

// ln x is rounded to double before the division by ln b.
extern "C" TARVO_EXPORT double* f_log(const double* x, const double* b)
{
    if (tarvo::any_null(x, b)) return nullptr;
    const double ln_x = std::log(*x);
    return tarvo::double_result(ln_x / std::log(*b));
}

extern "C" TARVO_EXPORT double* sin_rad(const double* x) { return unary<sin_rad_>(x); }
extern "C" TARVO_EXPORT double* cos_rad(const double* x) { return unary<cos_rad_>(x); }
extern "C" TARVO_EXPORT double* tan_rad(const double* x) { return unary<tan_rad_>(x); }
extern "C" TARVO_EXPORT double* cot_rad(const double* x) { return unary<cot_rad_>(x); }
extern "C" TARVO_EXPORT double* sin_deg(const double* x) { return unary<sin_deg_>(x); }
extern "C" TARVO_EXPORT double* cos_deg(const double* x) { return unary<cos_deg_>(x); }
extern "C" TARVO_EXPORT double* tan_deg(const double* x) { return unary<tan_deg_>(x); }
extern "C" TARVO_EXPORT double* cot_deg(const double* x) { return unary<cot_deg_>(x); }

extern "C" TARVO_EXPORT double* arcsin_rad(const double* x)
{
    if (!x || outside_unit_interval(*x)) return nullptr;
    return tarvo::double_result(std::asin(*x));
}

extern "C" TARVO_EXPORT double* arccos_rad(const double* x)
{
    if (!x || outside_unit_interval(*x)) return nullptr;
    return tarvo::double_result(std::acos(*x));
}

extern "C" TARVO_EXPORT double* arcsin_deg(const double* x)
{
    if (!x || outside_unit_interval(*x)) return nullptr;
    return tarvo::double_result(to_degrees(std::asin(*x)));
}

extern "C" TARVO_EXPORT double* arccos_deg(const double* x)
{
    if (!x || outside_unit_interval(*x)) return nullptr;
    return tarvo::double_result(to_degrees(std::acos(*x)));
}

extern "C" TARVO_EXPORT double* arctan_rad(const double* x) { return unary<arctan_rad_>(x); }
extern "C" TARVO_EXPORT double* arctan_deg(const double* x) { return unary<arctan_deg_>(x); }
extern "C" TARVO_EXPORT double* arccot_rad(const double* x) { return unary<arccot_rad_>(x); }
extern "C" TARVO_EXPORT double* arccot_deg(const double* x) { return unary<arccot_deg_>(x); }

// The first argument is y, the second x.
extern "C" TARVO_EXPORT double* arctan2_rad(const double* y, const double* x)
{
    if (tarvo::any_null(y, x)) return nullptr;
    return tarvo::double_result(std::atan2(*y, *x));
}

extern "C" TARVO_EXPORT double* sinhyp(const double* x) { return unary<sinh_>(x); }
extern "C" TARVO_EXPORT double* coshyp(const double* x) { return unary<cosh_>(x); }
extern "C" TARVO_EXPORT double* tanhyp(const double* x) { return unary<tanh_>(x); }

extern "C" TARVO_EXPORT double* cothyp(const double* x)
{
    if (!x || *x == 0) return nullptr;
    return tarvo::double_result(1 / std::tanh(*x));
}

extern "C" TARVO_EXPORT double* arsinh(const double* x) { return unary<area_sinh>(x); }

extern "C" TARVO_EXPORT double* arcosh(const double* x)
{
    if (!x || *x < 1) return nullptr;
    return tarvo::double_result(area_cosh(*x));
}

extern "C" TARVO_EXPORT double* artanh(const double* x)
{
    if (!x || *x <= -1 || *x >= 1) return nullptr;
    return tarvo::double_result(area_tanh(*x));
}

extern "C" TARVO_EXPORT double* arcoth(const double* x)
{
    if (!x || (*x >= -1 && *x <= 1)) return nullptr;
    return tarvo::double_result(area_coth(*x));
}
