// Constants without arguments: pi, e, standard gravity, the speed of light, absolute zero in
// degrees Celsius, and the tolerance of the commercial rounding.
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kEuler = 2.718281828459045;
constexpr double kStandardGravity = 9.80665;         // m/s^2
constexpr int kSpeedOfLight = 299792458;             // m/s
constexpr double kAbsoluteZeroCelsius = -273.15;
// 25 * 2^-50, the tolerance that commercial rounding adds to a magnitude; a float holds it exactly.
constexpr float kRoundingTolerance = 2.220446049250313080847263336181640625e-14f;
static_assert(static_cast<double>(kRoundingTolerance) == 25.0 / 1125899906842624.0);

}  // namespace

extern "C" TARVO_EXPORT double* pi() { return tarvo::double_result(kPi); }
extern "C" TARVO_EXPORT double* euler() { return tarvo::double_result(kEuler); }
extern "C" TARVO_EXPORT double* g() { return tarvo::double_result(kStandardGravity); }
extern "C" TARVO_EXPORT int* c() { return tarvo::int_result(kSpeedOfLight); }
extern "C" TARVO_EXPORT double* k() { return tarvo::double_result(kAbsoluteZeroCelsius); }
extern "C" TARVO_EXPORT double* epsilon() { return tarvo::double_result(kRoundingTolerance); }
