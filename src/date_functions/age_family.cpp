/*
 * Turns a bare age calculation, passed in as age, into five null-aware forms: a null argument
 * gives a null result before age is called, and the final integer goes out through int_result.
 */
#include "tarvo/ages.h"

namespace tarvo {

int* age_plain(AgeFn age, const ISC_TIMESTAMP* first, const ISC_TIMESTAMP* second) noexcept
{
    // The age functions in ages.cpp dereference both pointers unchecked, so this test must come
    // first.
    if (any_null(first, second)) return nullptr;
    return int_result(age(first, second));
}

int* age_null(AgeFn age, const ISC_TIMESTAMP* first, const ISC_TIMESTAMP* second) noexcept
{
    if (any_null(first, second)) return nullptr;
    const int a = age(first, second);
    // Zero is kept: an age of -1 gives null, 0 gives 0.
    return a < 0 ? nullptr : int_result(a);
}

int* age_threshold(AgeFn age, const ISC_TIMESTAMP* first, const ISC_TIMESTAMP* second, const int* lower,
                   const int* lower_flag, const int* upper, const int* upper_flag) noexcept
{
    // A null flag or bound also nulls the result, as all four are dereferenced below.
    if (any_null(first, second, lower, lower_flag, upper, upper_flag)) return nullptr;
    return int_result(apply_threshold(age(first, second), *lower, *lower_flag, *upper, *upper_flag));
}

int* age_threshold_null(AgeFn age, const ISC_TIMESTAMP* first, const ISC_TIMESTAMP* second, const int* lower,
                        const int* lower_flag, const int* upper, const int* upper_flag) noexcept
{
    if (any_null(first, second, lower, lower_flag, upper, upper_flag)) return nullptr;
    const int a = apply_threshold(age(first, second), *lower, *lower_flag, *upper, *upper_flag);
    // Tests the value after the threshold step, not the raw age.
    return a < 0 ? nullptr : int_result(a);
}

int* age_between(AgeFn age, const ISC_TIMESTAMP* first, const ISC_TIMESTAMP* second) noexcept
{
    if (any_null(first, second)) return nullptr;
    return int_result(absolute_age(age(first, second)));
}

}  // namespace tarvo
