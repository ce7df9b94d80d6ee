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

// The magnitude in units of the place (|x| times the factor) from which on a double holds no digit
// below the place: 2^52, where the spacing of doubles reaches one unit. Rounding there, or where the
// scaled magnitude is infinite (a place count far past the value's last digit), gives the value
// unchanged; adding a half to such a magnitude would only move it by the double's own rounding.
inline constexpr long double kNoDigitBelowPlace = 4503599627370496.0L;
constexpr bool place_finer_than_value(long double scaled) noexcept { return !(scaled < kNoDigitBelowPlace); }

// A rounded magnitude, a whole number of units of the place, divided back by the factor. A factor
// of 0 (a place beyond the magnitude of every double) gives 0, not 0 / 0. A result beyond the
// double range (1.7e308 to a multiple of 1e308) is instead the nearest multiple toward zero that the
// double holds, and the magnitude a itself when not even that is.
double scale_back(double units, double factor, long double a) noexcept;

}  // namespace tarvo
