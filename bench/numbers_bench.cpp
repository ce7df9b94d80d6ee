// In-process cost of representative numeric calls, each including the result block's allocation
// and release. The operations Firebird's own ib_udf module also offers are measured beside it in
// peers_bench.cpp.
#include "tarvo/entry_points.h"

#include <ibase.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Times numeric entry points on fixed arguments: trigonometry, integer arithmetic, unit conversion
// and number-to-text forms. Arguments are locals passed by address, and the result is handed to
// release(), which marks the pointer as used before freeing it. The figures therefore hold one
// call and its block, except for the Roman round trip, which handles two blocks per iteration.
template <class T>
void release(T* p)
{
    benchmark::DoNotOptimize(p);
    std::free(p);
}

void BM_SinDegrees(benchmark::State& state)
{
    double x = 30;
    for (auto _ : state) release(sin_deg(&x));
}
BENCHMARK(BM_SinDegrees);

void BM_IntRandom(benchmark::State& state)
{
    int lo = 1, hi = 6;
    for (auto _ : state) release(intrandom(&lo, &hi));
}
BENCHMARK(BM_IntRandom);

void BM_Modulo(benchmark::State& state)
{
    // A negative dividend separates the conventions: C++ truncation leaves -1, while a floored
    // modulo gives 2.
    int a = -7, b = 3;
    for (auto _ : state) release(modulo(&a, &b));
}
BENCHMARK(BM_Modulo);

void BM_Factorial100(benchmark::State& state)
{
    // 100! is about 9.3e157, which a double can hold; 171! is the first factorial that it cannot.
    int n = 100;
    for (auto _ : state) release(fact(&n));
}
BENCHMARK(BM_Factorial100);

void BM_UnitConversion(benchmark::State& state)
{
    double x = 72.5;
    for (auto _ : state) release(kg2lb(&x));
}
BENCHMARK(BM_UnitConversion);

void BM_FahrenheitToCelsius(benchmark::State& state)
{
    // This conversion needs an offset as well as a factor: 98.6 - 32 = 66.6, and 66.6 * 5 / 9 =
    // 37.
    double x = 98.6;
    for (auto _ : state) release(f2c(&x));
}
BENCHMARK(BM_FahrenheitToCelsius);

void BM_FixedPoint(benchmark::State& state)
{
    double x = 1234567.891;
    int places = 2;
    for (auto _ : state) release(fixedpoint(&x, &places));
}
BENCHMARK(BM_FixedPoint);

void BM_FixedPointWithSeparators(benchmark::State& state)
{
    // Seven digits before the decimal point make three groups, so grouping needs two separators.
    double x = 1234567.891;
    int places = 2;
    for (auto _ : state) release(fixedpointlang(&x, &places, ",", "."));
}
BENCHMARK(BM_FixedPointWithSeparators);

void BM_NumberInWords(benchmark::State& state)
{
    double x = 1234567.891;
    int places = 2;
    for (auto _ : state) release(numinwords(&x, &places, "de"));
}
BENCHMARK(BM_NumberInWords);

void BM_RomanRoundTrip(benchmark::State& state)
{
    // 1994 is MCMXCIV, which has three subtractive pairs: CM, XC and IV.
    int n = 1994;
    for (auto _ : state) {
        char* text = arabic2roman(&n);
        // The text is the input of the second call, so it can be freed only after that call
        // returns. release() frees just the number's block.
        release(roman2arabic(text));
        std::free(text);
    }
}
BENCHMARK(BM_RomanRoundTrip);

void BM_ConvertToBase(benchmark::State& state)
{
    // The largest 32-bit signed value needs 31 binary digits, all ones, the longest output for a
    // positive int.
    int n = 2147483647, base = 2;
    for (auto _ : state) release(converttobase(&n, &base, "01"));
}
BENCHMARK(BM_ConvertToBase);

void BM_IntToHex(benchmark::State& state)
{
    // 48879 is BEEF in hexadecimal, so a width of 8 leaves four places to fill.
    int n = 48879, width = 8;
    for (auto _ : state) release(inttohex(&n, &width));
}
BENCHMARK(BM_IntToHex);

void BM_DecimalHoursToTime(benchmark::State& state)
{
    // 0.345 hours is 20.7 minutes, so the value means 12:20:42.
    double x = 12.345;
    for (auto _ : state) release(dectime2time(&x));
}
BENCHMARK(BM_DecimalHoursToTime);

}  // namespace
