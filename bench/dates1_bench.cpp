// Day-based ages, the weekday count and period boundaries, each call including its result block.
// The weekday count and the working-day age are measured over spans from a week to eight
// thousand years: their cost must not grow with the span.
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Times day-based date functions on fixed timestamps. day() fills a std::tm, which counts years
// from 1900 and months from 0, and has tarvo::encode turn it into a timestamp. span() derives a
// pair of timestamps from the benchmark argument for the two calls whose cost is studied against
// length. run() takes a closure that makes one call, then frees the block it returns within the
// timed loop.
ISC_TIMESTAMP day(int y, int m, int d, int h = 0)
{
    std::tm f{};
    f.tm_year = y - 1900;
    f.tm_mon = m - 1;
    f.tm_mday = d;
    f.tm_hour = h;
    return tarvo::encode(f);
}

// From Monday 1 January 1900, 09:00, forward by state.range(0) days.
void span(const benchmark::State& state, ISC_TIMESTAMP& a, ISC_TIMESTAMP& b)
{
    a = day(1900, 1, 1, 9);
    b = a;
    // Date and time of day are separate fields, so adding days keeps 09:00: an argument of 7 gives
    // Monday 8 January 1900, 09:00.
    b.timestamp_date += static_cast<ISC_DATE>(state.range(0));
}

template <class Fn>
void run(benchmark::State& state, Fn call)
{
    for (auto _ : state) {
        auto* r = call();
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}

void BM_countweekdays(benchmark::State& state)
{
    ISC_TIMESTAMP a, b;
    span(state, a, b);
    const int wd = 3;
    // Capturing by reference is sound because run() finishes before these locals go out of scope.
    run(state, [&] { return countweekdays(&a, &b, &wd); });
}
// The longest span ends on 24 September 9998, still below Firebird's last date, 31 December 9999,
// which is 2958463 days from the start.
BENCHMARK(BM_countweekdays)->Arg(7)->Arg(365)->Arg(36500)->Arg(2958000);

void BM_ageinworkingdays(benchmark::State& state)
{
    ISC_TIMESTAMP a, b;
    span(state, a, b);
    const int excluded = 67;
    run(state, [&] { return ageinworkingdays(&a, &b, &excluded); });
}
BENCHMARK(BM_ageinworkingdays)->Arg(7)->Arg(365)->Arg(36500)->Arg(2958000);

void BM_ageindays(benchmark::State& state)
{
    // The dates lie 14558 days apart, but the end's clock time is two hours earlier, so only 14557
    // full 24-hour days have passed.
    const ISC_TIMESTAMP a = day(1970, 5, 5, 12), b = day(2010, 3, 14, 10);
    run(state, [&] { return ageindays(&a, &b); });
}
BENCHMARK(BM_ageindays);

void BM_ageinmonths(benchmark::State& state)
{
    const ISC_TIMESTAMP a = day(1970, 5, 5, 12), b = day(2010, 3, 14, 10);
    run(state, [&] { return ageinmonths(&a, &b); });
}
BENCHMARK(BM_ageinmonths);

void BM_ageinyears(benchmark::State& state)
{
    // The year numbers differ by 40, yet 5 May 2010 is not reached, so 39 years are complete.
    const ISC_TIMESTAMP a = day(1970, 5, 5, 12), b = day(2010, 3, 14, 10);
    run(state, [&] { return ageinyears(&a, &b); });
}
BENCHMARK(BM_ageinyears);

void BM_week(benchmark::State& state)
{
    const ISC_TIMESTAMP a = day(2010, 3, 14, 10);
    run(state, [&] { return week(&a); });
}
BENCHMARK(BM_week);

void BM_lastdaymonth(benchmark::State& state)
{
    const ISC_TIMESTAMP a = day(2010, 2, 14, 10);
    run(state, [&] { return lastdaymonth(&a); });
}
BENCHMARK(BM_lastdaymonth);

void BM_firstdayweekiso(benchmark::State& state)
{
    // This Friday belongs to ISO week 53 of 2009, whose Monday is 28 December, so the week crosses
    // the year boundary.
    const ISC_TIMESTAMP a = day(2010, 1, 1, 10);
    run(state, [&] { return firstdayweekiso(&a); });
}
BENCHMARK(BM_firstdayweekiso);

void BM_firstdaykw(benchmark::State& state)
{
    const int w = 33, y = 2010;
    run(state, [&] { return firstdaykw(&w, &y); });
}
BENCHMARK(BM_firstdaykw);

}  // namespace
