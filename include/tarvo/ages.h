// The five members every age unit has (plain, null, threshold, threshold + null, between), built
// once here from the unit's base age so that each entry point is a single line.
//
//   plain      the age, second minus first
//   null       the age, or SQL NULL (and no result block) when it is negative
//   threshold  the age clamped: lower bound first (when its flag is exactly 1), then upper
//   thr. null  the clamped age, or SQL NULL when it is negative
//   between    the absolute value of the plain age
#pragma once

#include "tarvo/frame.h"

namespace tarvo {

// A base age: from first to second, in whole units.
using AgeFn = int (*)(const ISC_TIMESTAMP* first, const ISC_TIMESTAMP* second);

// The clamping rule. The lower bound wins when the bounds cross and the age is below it.
constexpr int apply_threshold(int age, int lower, int lower_flag, int upper, int upper_flag) noexcept
{
    if (lower_flag == 1 && age < lower) return lower;
    if (upper_flag == 1 && age > upper) return upper;
    return age;
}

// |v| for an age; the smallest INTEGER has no positive counterpart and gives the largest.
constexpr int absolute_age(int v) noexcept { return v == -2147483647 - 1 ? 2147483647 : (v < 0 ? -v : v); }

int* age_plain(AgeFn age, const ISC_TIMESTAMP* first, const ISC_TIMESTAMP* second) noexcept;
int* age_null(AgeFn age, const ISC_TIMESTAMP* first, const ISC_TIMESTAMP* second) noexcept;
int* age_threshold(AgeFn age, const ISC_TIMESTAMP* first, const ISC_TIMESTAMP* second, const int* lower,
                   const int* lower_flag, const int* upper, const int* upper_flag) noexcept;
int* age_threshold_null(AgeFn age, const ISC_TIMESTAMP* first, const ISC_TIMESTAMP* second, const int* lower,
                        const int* lower_flag, const int* upper, const int* upper_flag) noexcept;
int* age_between(AgeFn age, const ISC_TIMESTAMP* first, const ISC_TIMESTAMP* second) noexcept;

}  // namespace tarvo
