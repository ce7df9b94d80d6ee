// In-process cost of representative calls, each including the result block's allocation and
// release as the server does them. BM_ResultBlockOnly is the floor every function pays.
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/languages.h"
#include "tarvo/rounding.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Times a few representative calls against the bare cost of a result block. The date cases share
// one timestamp, 14 March 2010 at 10:00, built here through std::tm, where month 2 means March.
// Subtracting BM_ResultBlockOnly from a case that frees a block leaves roughly the work of the
// function itself.
ISC_TIMESTAMP sample_timestamp()
{
    std::tm f{};
    f.tm_year = 2010 - 1900;
    f.tm_mon = 2;
    f.tm_mday = 14;
    f.tm_hour = 10;
    return tarvo::encode(f);
}

void BM_ResultBlockOnly(benchmark::State& state)
{
    for (auto _ : state) {
        void* p = tarvo::result_block();
        // Without this the compiler could remove the unused allocation together with its free, and
        // the floor would read as zero.
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}
BENCHMARK(BM_ResultBlockOnly);

void BM_dtime(benchmark::State& state)
{
    const ISC_TIMESTAMP ts = sample_timestamp();
    for (auto _ : state) {
        int* r = dtime(&ts);
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}
BENCHMARK(BM_dtime);

void BM_cmonthlonglang(benchmark::State& state)
{
    const ISC_TIMESTAMP ts = sample_timestamp();
    for (auto _ : state) {
        char* r = cmonthlonglang(&ts, "de");
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}
BENCHMARK(BM_cmonthlonglang);

void BM_zahlrunden(benchmark::State& state)
{
    // The nearest double to 2.675 lies slightly below it, so rounding the stored value exactly
    // gives 2.67 while rounding the decimal text gives 2.68.
    const double x = 2.675;
    const int n = 2;
    for (auto _ : state) {
        double* r = zahlrunden(&x, &n);
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}
BENCHMARK(BM_zahlrunden);

void BM_roundtoeven(benchmark::State& state)
{
    // The part after two places is 0.0078, more than half a unit, so this is no tie and the even
    // rule does not decide it.
    const double x = 1234.5678;
    const int n = 2;
    for (auto _ : state) {
        double* r = roundtoeven(&x, &n);
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}
BENCHMARK(BM_roundtoeven);

void BM_intern_kalenderwoche(benchmark::State& state)
{
    const ISC_TIMESTAMP ts = sample_timestamp();
    // Nothing is freed in this loop, so the result block floor should not be subtracted from its
    // figure.
    for (auto _ : state) benchmark::DoNotOptimize(tarvo::intern_kalenderwoche(&ts));
}
BENCHMARK(BM_intern_kalenderwoche);

}  // namespace
