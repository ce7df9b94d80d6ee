// Unit conversions: the paired conversions generated from their table, and the eight that are not
// a single scaling (reciprocal fuel consumption, temperatures, inches, angles).
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/unit_conversions.h"

namespace {

// The factor as the library stores it: a float row holds a whole number exactly, so its value as a
// double is the same; the storage type is kept so that the table reads as the data it is.
template <class Stored>
constexpr double stored(double factor) noexcept
{
    return static_cast<double>(static_cast<Stored>(factor));
}

#define TARVO_FACTOR_CONSTANT(divide, multiply, type, factor) \
    constexpr double k_##divide = stored<type>(factor);
TARVO_PAIRED_CONVERSIONS(TARVO_FACTOR_CONSTANT)
#undef TARVO_FACTOR_CONSTANT

// The other conversions are evaluated in the order written at extended precision and rounded to
// double once at the end; their constants are the stored values named beside them.
constexpr double kGbMilesPerGallonFactor = 282.4809363;
constexpr double kUsMilesPerGallonFactor = 235.2145968;
constexpr float kFahrenheitOffset = 32.0f;
constexpr double kFahrenheitScale = 1.8;
constexpr double kCentimetresPerInch = 2.54;
constexpr float kCentimetresPerMetre = 100.0f;
constexpr double kPi = 3.141592653589793;
constexpr float kHalfTurnDegrees = 180.0f;

using L = long double;

}  // namespace

#define TARVO_CONVERSION_PAIR(divide, multiply, type, factor)       \
    extern "C" TARVO_EXPORT double* divide(const double* x)         \
    {                                                               \
        if (!x) return nullptr;                                     \
        return tarvo::double_result(*x / k_##divide);               \
    }                                                               \
    extern "C" TARVO_EXPORT double* multiply(const double* x)       \
    {                                                               \
        if (!x) return nullptr;                                     \
        return tarvo::double_result(*x * k_##divide);               \
    }
TARVO_PAIRED_CONVERSIONS(TARVO_CONVERSION_PAIR)
#undef TARVO_CONVERSION_PAIR

// Reciprocal: miles per gallon to litres per 100 km. Zero miles per gallon gives +infinity.
extern "C" TARVO_EXPORT double* mpgbgal2lp100km(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(kGbMilesPerGallonFactor / *x);
}

extern "C" TARVO_EXPORT double* mpusgal2lp100km(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(kUsMilesPerGallonFactor / *x);
}

extern "C" TARVO_EXPORT double* f2c(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(static_cast<double>((L{*x} - kFahrenheitOffset) / kFahrenheitScale));
}

extern "C" TARVO_EXPORT double* c2f(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(static_cast<double>(L{kFahrenheitScale} * *x + kFahrenheitOffset));
}

extern "C" TARVO_EXPORT double* m2in(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(static_cast<double>(L{*x} / kCentimetresPerInch * kCentimetresPerMetre));
}

extern "C" TARVO_EXPORT double* in2m(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(static_cast<double>(L{kCentimetresPerInch} * *x / kCentimetresPerMetre));
}

extern "C" TARVO_EXPORT double* radtodeg(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(static_cast<double>(L{*x} / kPi * kHalfTurnDegrees));
}

extern "C" TARVO_EXPORT double* degtorad(const double* x)
{
    if (!x) return nullptr;
    return tarvo::double_result(static_cast<double>(L{*x} / kHalfTurnDegrees * kPi));
}
