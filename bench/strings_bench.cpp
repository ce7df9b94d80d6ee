// In-process cost of single-byte text calls, each including its result block's allocation and
// release. The calls that Firebird's bundled modules also offer are measured beside them in
// peers_bench.cpp.
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/latin1.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Times single-byte text functions through one loop: run() invokes a closure, marks the returned
// text as used and frees it. Longer inputs come from prose() and field_list(), which build their
// text on first use and keep it for the process. Closures capture their length and number
// arguments by reference, which works because run() completes before the benchmark function
// returns.
template <class F>
void run(benchmark::State& state, F&& call)
{
    for (auto _ : state) {
        char* r = call();
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}

// The text grows by whole sentences of 56 Latin-1 bytes until it reaches 1000, so it ends at 18
// sentences or 1008 bytes. After the first call, callers pay just the check that the static is
// initialised.
const std::string& prose()
{
    static const std::string text = [] {
        std::string t;
        while (t.size() < 1000) t += L1(u8"der SCHNELLE braune fuchs springt über den faulen hund. ");
        return t;
    }();
    return text;
}

const std::string& field_list()
{
    static const std::string text = [] {
        std::string t;
        // Entries are 7 bytes with the separator, 700 in all. The letter restarts after 26, so the
        // fiftieth entry is "fieldx" (49 % 26 = 23).
        for (int i = 0; i < 100; ++i) t += "field" + std::string(1, static_cast<char>('a' + i % 26)) + ";";
        return t;
    }();
    return text;
}

void BM_soundex(benchmark::State& state) { run(state, [] { return soundex("Tymczak"); }); }
BENCHMARK(BM_soundex);

void BM_gsoundex(benchmark::State& state) { run(state, [] { return gsoundex(L1(u8"Schmidt-Müller-Lüdenscheidt")); }); }
BENCHMARK(BM_gsoundex);

void BM_propercase_1000(benchmark::State& state) { run(state, [] { return propercase(prose().c_str()); }); }
BENCHMARK(BM_propercase_1000);

void BM_wordnum_field_50(benchmark::State& state)
{
    // Number 50 of 100 lies in the middle of the list, with 49 entries or 343 bytes before it.
    const int n = 50, fields = 1;
    run(state, [&] { return wordnum(field_list().c_str(), &n, ";", &fields); });
}
BENCHMARK(BM_wordnum_field_50);

void BM_linewrap_60(benchmark::State& state)
{
    const int start = 100, width = 60;
    run(state, [&] { return linewrap(prose().c_str(), &start, &width); });
}
BENCHMARK(BM_linewrap_60);

void BM_padleft_1000(benchmark::State& state)
{
    // "42" leaves 998 places, which the two-character pad fills in 499 whole repeats.
    const int width = 1000;
    run(state, [&] { return padleft("42", "0-", &width); });
}
BENCHMARK(BM_padleft_1000);

void BM_inttostr(benchmark::State& state)
{
    // 48879 is BEEF in hexadecimal, so the format pads it with zeros to "id 0000BEEF".
    const int n = 48879;
    run(state, [&] { return inttostr(&n, "id %08X"); });
}
BENCHMARK(BM_inttostr);

void BM_floattostr(benchmark::State& state)
{
    // Rounded to two decimals the number takes seven of the ten places, so three spaces go before
    // it.
    const double x = 1234.5678;
    run(state, [&] { return floattostr(&x, "Sum: %10.2f EUR"); });
}
BENCHMARK(BM_floattostr);

void BM_keyup(benchmark::State& state)
{
    // The input has 23 characters, well within this limit.
    const int max = 40;
    run(state, [&] { return keyup(L1(u8"Ærøskøbing Strandvej 12"), &max); });
}
BENCHMARK(BM_keyup);

void BM_upper_32767(benchmark::State& state)
{
    // The longest text a result block holds, built outside the timed loop. All letters are lower
    // case, so each byte has to change.
    const std::string big(tarvo::kMaxText, 'a');
    run(state, [&] { return upper(big.c_str()); });
}
BENCHMARK(BM_upper_32767);

}  // namespace

namespace {

// A full text of 'a's searched for an absent byte (m = 1) and for the near misses 'a' x (m-1) + 'b'
// (kind 1) and 'b' + 'a' x (m-1) (kind 2): linear searches cost about the same for all of them.
void BM_strpos_near_miss_32767(benchmark::State& state)
{
    const std::string text(32767, 'a');
    const auto m = static_cast<std::size_t>(state.range(1));
    const std::string pattern = m == 1 ? "b" : state.range(0) == 1 ? std::string(m - 1, 'a') + "b" : "b" + std::string(m - 1, 'a');
    const int all = 1, nocase = static_cast<int>(state.range(2));
    run(state, [&] {
        // strpos is exact; replacestring's search is the case-insensitive one.
        return nocase ? replacestring(text.c_str(), pattern.c_str(), "x", &all, &nocase)
                      : reinterpret_cast<char*>(strpos(pattern.c_str(), text.c_str()));
    });
}
BENCHMARK(BM_strpos_near_miss_32767)
    ->ArgNames({"kind", "m", "nocase"})
    ->Args({1, 1, 0})->Args({1, 64, 0})->Args({2, 64, 0})->Args({1, 16384, 0})->Args({2, 16384, 0})
    ->Args({1, 1, 1})->Args({1, 64, 1})->Args({2, 64, 1})->Args({1, 16384, 1})->Args({2, 16384, 1});

}  // namespace
