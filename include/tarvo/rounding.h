// Commercial rounding shared by the numeric, date and conversion families.
#pragma once

#include "tarvo/frame.h"

// x rounded to n decimal places (n < 0: to tens, hundreds, ...), halves away from zero. A small
// tolerance is added to the magnitude first, so decimal halves whose binary value lies just below
// the half (2.675, 1.005) still round up.
extern "C" TARVO_EXPORT double intern_zahlrunden(double x, int n);

namespace tarvo {

// The tolerance of commercial rounding: 25 * 2^-50, one hundred times the double epsilon. Kept as a
// float constant, which holds it exactly.
inline constexpr float kRoundingTolerance = 2.220446049250313080847263336181640625e-14f;

// x rounded half away from zero with the tolerance, on the factor given (10^n, or 20 for
// twentieths).
double round_with_factor(double x, double factor) noexcept;

}  // namespace tarvo
