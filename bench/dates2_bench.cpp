// In-process cost of the construction, Easter, sub-day and date text functions, each including
// the result block's allocation and release. addday and addmonth are set beside the Firebird
// bundled fbudf module's functions of the same purpose in peers_bench.cpp.
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Times date construction, shifting, differences, Easter and text conversion on fixed inputs. at()
// builds timestamps through std::tm and tarvo::encode, taking ordinary years and months counted
// from 1. Arguments are prepared before the loop and passed by address or as literals. The
// returned block goes straight to consume(), which keeps the result observable and frees it, so a
// loop body is one call plus one release.
ISC_TIMESTAMP at(int y, int m, int d, int h = 0, int mi = 0)
{
    std::tm f{};
    f.tm_year = y - 1900;
    f.tm_mon = m - 1;
    f.tm_mday = d;
    f.tm_hour = h;
    f.tm_min = mi;
    return tarvo::encode(f);
}

template <class T>
void consume(T* block)
{
    // The pointer must be marked as used before the free, so that the compiler cannot drop the
    // call whose result nobody reads.
    benchmark::DoNotOptimize(block);
    std::free(block);
}

void BM_EncodeTimestamp(benchmark::State& state)
{
    // 30 February does not exist, so the input runs two days past the end of the month.
    int y = 2010, mo = 2, d = 30, h = 10, mi = 20, s = 30;
    for (auto _ : state) consume(encodetimestamp(&y, &mo, &d, &h, &mi, &s));
}
BENCHMARK(BM_EncodeTimestamp);

void BM_IncDateTime(benchmark::State& state)
{
    const ISC_TIMESTAMP t = at(2008, 2, 29, 10);
    // The steps cross several boundaries: 13 months exceed a year, and minus 10 hours takes 10:00
    // back to exactly midnight. The start is a leap day, which 2009 does not have.
    int d = 1, mo = 13, y = 1, h = -10, mi = 5, s = 7;
    for (auto _ : state) consume(incdatetime(&t, &d, &mo, &y, &h, &mi, &s));
}
BENCHMARK(BM_IncDateTime);

void BM_DoubleToDate(benchmark::State& state)
{
    const double x = 55000.123456;
    for (auto _ : state) consume(doubletodate(&x));
}
BENCHMARK(BM_DoubleToDate);

void BM_Utc2Local(benchmark::State& state)
{
    const ISC_TIMESTAMP t = at(2010, 7, 1, 12);
    for (auto _ : state) consume(utc2local(&t));
}
BENCHMARK(BM_Utc2Local);

void BM_Osterdatum(benchmark::State& state)
{
    int y = 2010;
    for (auto _ : state) consume(osterdatum(&y));
}
BENCHMARK(BM_Osterdatum);

void BM_Fronleichnam(benchmark::State& state)
{
    int y = 2010;
    for (auto _ : state) consume(fronleichnam(&y));
}
BENCHMARK(BM_Fronleichnam);

void BM_Zeitdifferenz(benchmark::State& state)
{
    // The later time comes first here, while BM_AgeInMinutes passes the same two moments the other
    // way round. They are 307 days and 6 hours apart, which is 7374 hours or 442440 minutes.
    const ISC_TIMESTAMP a = at(2010, 1, 2, 6), b = at(2009, 3, 1);
    for (auto _ : state) consume(zeitdifferenz(&a, &b, "h"));
}
BENCHMARK(BM_Zeitdifferenz);

void BM_AgeInMinutes(benchmark::State& state)
{
    const ISC_TIMESTAMP a = at(2009, 3, 1), b = at(2010, 1, 2, 6);
    for (auto _ : state) consume(ageinminutes(&a, &b));
}
BENCHMARK(BM_AgeInMinutes);

void BM_IndMinutesBetweenThr(benchmark::State& state)
{
    const ISC_TIMESTAMP a = at(2010, 1, 4, 7), b = at(2010, 1, 5, 18);
    // ISC_TIME counts ten-thousandths of a second, so 08:00 is 288000000 and 17:00 is 612000000.
    // The period starts before the first day's window and ends after the second's, so it covers
    // two whole windows of 9 hours, 1080 minutes.
    const ISC_TIME start = 8 * 3600 * 10000, end = 17 * 3600 * 10000u;
    const int on = 1;
    for (auto _ : state) consume(indminutesbetweenthr(&a, &b, &start, &on, &end, &on));
}
BENCHMARK(BM_IndMinutesBetweenThr);

void BM_WoyIso(benchmark::State& state)
{
    // A Sunday that ISO numbering puts in week 53 of 2009, although the calendar year is already
    // 2010.
    const ISC_TIMESTAMP t = at(2010, 1, 3);
    for (auto _ : state) consume(woyiso(&t));
}
BENCHMARK(BM_WoyIso);

void BM_DateToStr(benchmark::State& state)
{
    const ISC_TIMESTAMP t = at(2010, 1, 6, 9, 5);
    for (auto _ : state) consume(datetostr(&t, "%A, %d. %B %Y %H:%M"));
}
BENCHMARK(BM_DateToStr);

void BM_DateToStrLang(benchmark::State& state)
{
    const ISC_TIMESTAMP t = at(2010, 1, 6, 9, 5);
    // Four of the six fields are names, so this leans on the language lookup more than the plain
    // format above.
    for (auto _ : state) consume(datetostrlang(&t, "%A, %d. %B %Y (%a %b)", "de"));
}
BENCHMARK(BM_DateToStrLang);

void BM_Gformatd(benchmark::State& state)
{
    const ISC_TIMESTAMP t = at(2010, 1, 6, 9, 5);
    // The format comes first and the timestamp second, the reverse of datetostr.
    for (auto _ : state) consume(gformatd("dddd, d. mmmm yyyy hh:nn:ss", &t));
}
BENCHMARK(BM_Gformatd);

void BM_Period2Seconds(benchmark::State& state)
{
    for (auto _ : state) consume(period2seconds("-12:23:59:01"));
}
BENCHMARK(BM_Period2Seconds);

void BM_AddPeriod(benchmark::State& state)
{
    // The operands have three and four fields. Lined up from the right, the hours add to 25, which
    // passes a full day.
    for (auto _ : state) consume(addperiod("23:00:00", "1:02:00:00"));
}
BENCHMARK(BM_AddPeriod);

void BM_StrToTime(benchmark::State& state)
{
    for (auto _ : state) consume(strtotime("10:15:30 AM"));
}
BENCHMARK(BM_StrToTime);

}  // namespace
