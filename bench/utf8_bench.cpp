// In-process cost of representative UTF-8 calls, each including the result block's allocation
// and release as the server does them. The date functions open an ICU formatter per call.
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// The literal is split after \x9F because a hex escape takes every hex digit that follows, so the
// e of "Grüße" would otherwise be read as part of it.
const char* const kShort = "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln";   // Grüße aus Köln
const char* const kCyrillic = "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 \xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0";

// The unit is 19 bytes and is appended whole, so the text never ends inside a character: 421
// copies give 7999 bytes, one more gives 8018.
std::string long_text()
{
    std::string s;
    while (s.size() < 8000) s += "\xC3\x84pfel und Birnen, ";
    return s;
}

// Times call() together with the release of its block, so call must return a pointer that free
// accepts. It finishes before returning, which lets callers capture their locals by reference.
template <class F>
void run(benchmark::State& state, F&& call)
{
    for (auto _ : state) {
        void* r = call();
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}

// tm_year counts from 1900 and tm_mon stays 0 for January, so this is 15 January 2024, 10:00, a
// Monday.
ISC_TIMESTAMP monday()
{
    std::tm f{};
    f.tm_year = 124;
    f.tm_mday = 15;
    f.tm_hour = 10;
    return tarvo::encode(f);
}

void BM_u_stringlength(benchmark::State& s) { run(s, [] { return u_stringlength(kShort); }); }
BENCHMARK(BM_u_stringlength);

void BM_u_left(benchmark::State& s)
{
    const int n = 5;
    run(s, [&] { return u_left(kShort, &n); });
}
BENCHMARK(BM_u_left);

void BM_u_padright_wide(benchmark::State& s)
{
    const int width = 8000;
    run(s, [&] { return u_padright(kShort, "\xC2\xB7-", &width); });
}
BENCHMARK(BM_u_padright_wide);

void BM_u_upper_long(benchmark::State& s)
{
    const std::string t = long_text();
    run(s, [&] { return u_upper(t.c_str()); });
}
BENCHMARK(BM_u_upper_long);

void BM_u_propercase_long(benchmark::State& s)
{
    const std::string t = long_text();
    run(s, [&] { return u_propercase(t.c_str()); });
}
BENCHMARK(BM_u_propercase_long);

void BM_u_cyrillic_latin(benchmark::State& s) { run(s, [] { return u_cyrillic_latin(kCyrillic); }); }
BENCHMARK(BM_u_cyrillic_latin);

void BM_u_convertsymbols_long_set(benchmark::State& s)
{
    const std::string t = long_text();
    // Both sets hold 27 characters in 28 bytes; the last pair is Ä and ä, the rest ASCII.
    run(s, [&] { return u_convertsymbols(t.c_str(), "abcdefghijklmnopqrstuvwxyz\xC3\x84", "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC3\xA4"); });
}
BENCHMARK(BM_u_convertsymbols_long_set);

void BM_u_replacestring_nocase(benchmark::State& s)
{
    const std::string t = long_text();
    const int all = 1, nocase = 1;
    // The text has "Äpfel" and the search "äpfel", so a match depends on folding case beyond
    // ASCII.
    run(s, [&] { return u_replacestring(t.c_str(), "\xC3\xA4pfel", "Birnen", &all, &nocase); });
}
BENCHMARK(BM_u_replacestring_nocase);

void BM_u_dowlonglang(benchmark::State& s)
{
    const ISC_TIMESTAMP ts = monday();
    run(s, [&] { return u_dowlonglang(&ts, "de"); });
}
BENCHMARK(BM_u_dowlonglang);

void BM_u_date2strlang(benchmark::State& s)
{
    const ISC_TIMESTAMP ts = monday();
    run(s, [&] { return u_date2strlang(&ts, "EEEE, d. MMMM yyyy HH:mm", "fr"); });
}
BENCHMARK(BM_u_date2strlang);

}  // namespace

namespace {

// Case-insensitive replacement in 8000 'a's: an absent character beside near misses of m units.
void BM_u_replacestring_nocase_near_miss(benchmark::State& state)
{
    const std::string text(8000, 'a');
    const auto m = static_cast<std::size_t>(state.range(1));
    // With m = 64, kind 1 gives 63 a's and then b, so a left-to-right comparison fails only at the
    // last character; kind 2 puts the b first and fails at once. The text has no b, so nothing
    // ever matches and the whole text must be searched.
    const std::string find = m == 1 ? "b" : state.range(0) == 1 ? std::string(m - 1, 'a') + "b" : "b" + std::string(m - 1, 'a');
    const int all = 1, nocase = 1;
    for (auto _ : state) {
        char* r = u_replacestring(text.c_str(), find.c_str(), "x", &all, &nocase);
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}
// Each pair is kind, then m; at m = 1 both kinds would be the same "b", so one run covers them.
BENCHMARK(BM_u_replacestring_nocase_near_miss)
    ->ArgNames({"kind", "m"})->Args({1, 1})->Args({1, 64})->Args({2, 64})->Args({1, 4096})->Args({2, 4096});

}  // namespace
