// Commercial rounding shared by the numeric, date and conversion families.
#pragma once

#include "tarvo/frame.h"

// x rounded to n decimal places (n < 0: to tens, hundreds, ...), halves away from zero. A small
// tolerance is added to the magnitude first, so decimal halves whose binary value lies just below
// the half (2.675, 1.005) still round up.
extern "C" TARVO_EXPORT double intern_zahlrunden(double x, int n);
