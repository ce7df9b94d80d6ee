// Cross sums of an integer: every one works on the decimal digits of a positive value, from the
// units digit upwards; zero and negative values give 0.
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

extern "C" TARVO_EXPORT int* crosssum(const int* n)
{
    if (!n) return nullptr;
    int sum = 0;
    for (int v = *n; v > 0; v /= 10) sum += v % 10;
    return tarvo::int_result(sum);
}

extern "C" TARVO_EXPORT int* iteratecrosssum(const int* n)
{
    if (!n) return nullptr;
    int v = *n;
    if (v <= 0) return tarvo::int_result(0);
    while (v >= 10) {
        int sum = 0;
        for (; v > 0; v /= 10) sum += v % 10;
        v = sum;
    }
    return tarvo::int_result(v);
}

// Units digit times 1, tens digit times 2, and so on. Ten digits of at most 9 times at most 10
// stay far below the INTEGER range.
extern "C" TARVO_EXPORT int* weightcrosssum(const int* n)
{
    if (!n) return nullptr;
    int sum = 0;
    int place = 1;
    for (int v = *n; v > 0; v /= 10, ++place) sum += (v % 10) * place;
    return tarvo::int_result(sum);
}

// Units digit added, tens digit subtracted, alternating upwards; can be negative.
extern "C" TARVO_EXPORT int* crossdiff(const int* n)
{
    if (!n) return nullptr;
    int sum = 0;
    int sign = 1;
    for (int v = *n; v > 0; v /= 10, sign = -sign) sum += sign * (v % 10);
    return tarvo::int_result(sum);
}
