// Replacement on long texts and reading text blobs, each call including its result block's
// allocation and release as the server does them.
#include "memory_blob.h"
#include "tarvo/blob.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/replace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>


namespace {

// Words of prose with "the" every few words, 32 000 bytes: a full result block's worth.
std::string prose(std::size_t n)
{
    // One round of the nine words is 45 bytes and holds one "The" and one "the", so ignoring case
    // roughly doubles the matches.
    static const char* const words[] = {"The ", "quick ", "brown ", "fox ", "jumps ", "over ", "the ", "lazy ", "dog. "};
    std::string s;
    for (std::size_t i = 0; s.size() < n; ++i) s += words[i % 9];
    // Words are added whole and may overshoot n, so the text is cut to exactly n bytes, possibly
    // inside a word.
    s.resize(n);
    return s;
}

using tarvo_test::BlobReplace;
using tarvo_test::MemoryBlob;

void BM_replacestring_long_text(benchmark::State& state)
{
    const std::string s = prose(32000);
    const int all = 1, nocase = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Search and replacement have equal length, so the output stays at 32000 bytes. The text
        // holds 711 matches when case counts and 1423 when it does not.
        char* r = replacestring(s.c_str(), "the", "THE", &all, &nocase);
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.size()));
}
BENCHMARK(BM_replacestring_long_text)->Arg(0)->Arg(1)->ArgName("nocase");

void BM_intern_replacestring_heap(benchmark::State& state)
{
    const std::string s = prose(static_cast<std::size_t>(state.range(0)));
    const int all = 1, nocase = 0;
    for (auto _ : state) {
        // The replacement is one byte longer, so the text grows: 100000 bytes hold 2222 matches
        // and become 102222, far more than a 32768-byte result block.
        char* r = intern_replacestring(s.c_str(), "fox", "wolf", &all, &nocase, 0);
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.size()));
}
BENCHMARK(BM_intern_replacestring_heap)->Arg(100000)->Arg(1 << 20);

void BM_blob_read(benchmark::State& state)
{
    MemoryBlob blob(prose(static_cast<std::size_t>(state.range(0))), static_cast<unsigned short>(state.range(1)));
    for (auto _ : state) {
        char* r = intern_blobaspchar(blob.fresh(), 0);
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * blob.length()));
}
BENCHMARK(BM_blob_read)->Args({100000, 80})->Args({100000, 65535})->Args({1 << 20, 65535});

void BM_blobaspchar(benchmark::State& state)
{
    MemoryBlob blob(prose(30000), 4096);
    for (auto _ : state) {
        char* r = blobaspchar(blob.fresh());
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}
BENCHMARK(BM_blobaspchar);

void BM_b_strpos_end_of_long_blob(benchmark::State& state)
{
    MemoryBlob blob(prose(100000) + "needle", 65535);
    const bool nocase = state.range(0) != 0;
    for (auto _ : state) {
        int* r = nocase ? b_textpos("NEEDLE", blob.fresh()) : b_strpos("needle", blob.fresh());
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}
BENCHMARK(BM_b_strpos_end_of_long_blob)->Arg(0)->Arg(1)->ArgName("nocase");

// Replacement over a blob of 1 MiB of prose, the result written into a blob.
void BM_blobreplacestring(benchmark::State& state)
{
    MemoryBlob blob(prose(1 << 20), 65535);
    MemoryBlob out = MemoryBlob::counting_result();
    const int all = 1, nocase = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(blobreplacestring(blob.fresh(), "fox", "wolf", &all, &nocase, out.fresh()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * blob.length()));
}
BENCHMARK(BM_blobreplacestring)->Arg(0)->Arg(1)->ArgName("nocase");

void BM_u_blobreplacestring(benchmark::State& state)
{
    MemoryBlob blob(prose(1 << 20), 65535);
    MemoryBlob out = MemoryBlob::counting_result();
    const int all = 1, nocase = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(u_blobreplacestring(blob.fresh(), "fox", "wolf", &all, &nocase, out.fresh()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * blob.length()));
}
BENCHMARK(BM_u_blobreplacestring)->Arg(0)->Arg(1)->ArgName("nocase");

}  // namespace

namespace {

// The hardest patterns for a search on a text of 'a's, beside the cheapest: an absent single byte
// (kind 0), 'a' x (m-1) then 'b' (kind 1), and 'b' then 'a' x (m-1) (kind 2). A search linear in its
// input takes about as long for each.
std::string near_miss(int kind, std::size_t m)
{
    if (kind == 0) return "b";
    return kind == 1 ? std::string(m - 1, 'a') + "b" : "b" + std::string(m - 1, 'a');
}

void near_miss_args(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"kind", "m", "nocase"});
    for (const int nocase : {0, 1}) {
        b->Args({0, 1, nocase});
        for (const int kind : {1, 2})
            for (const int m : {2, 64, 4096, 32764}) b->Args({kind, m, nocase});
    }
}

void BM_b_strpos_near_miss_8MiB(benchmark::State& state)
{
    MemoryBlob blob(std::string(std::size_t{8} << 20, 'a'), 65535);
    const std::string pattern = near_miss(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    const bool nocase = state.range(2) != 0;
    for (auto _ : state) {
        int* r = nocase ? b_textpos(pattern.c_str(), blob.fresh()) : b_strpos(pattern.c_str(), blob.fresh());
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * blob.length()));
}
BENCHMARK(BM_b_strpos_near_miss_8MiB)->Apply(near_miss_args)->Unit(benchmark::kMillisecond);

// A short pattern whose rarest byte is everywhere in the text, so that the prefilter stops at every
// position or every other one, beside the common case of prose: 8 MiB, no occurrence.
struct Repetitive {
    const char* piece;
    const char* pattern;
};
const Repetitive kRepetitive[] = {
    {"The quick brown fox jumps over the lazy dog. ", "lazy cat"},   // prose
    {"b", "ab"},                                                      // one repeated byte
    {"xy", "yy"},                                                     // a hit every other byte
};

void BM_b_strpos_repetitive_8MiB(benchmark::State& state)
{
    const Repetitive& r = kRepetitive[state.range(0)];
    std::string text;
    while (text.size() < (std::size_t{8} << 20)) text += r.piece;
    MemoryBlob blob(text, 65535);
    const bool nocase = state.range(1) != 0;
    for (auto _ : state) {
        int* hit = nocase ? b_textpos(r.pattern, blob.fresh()) : b_strpos(r.pattern, blob.fresh());
        benchmark::DoNotOptimize(hit);
        std::free(hit);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * blob.length()));
}
BENCHMARK(BM_b_strpos_repetitive_8MiB)->ArgsProduct({{0, 1, 2}, {0, 1}})->ArgNames({"input", "nocase"})->Unit(benchmark::kMillisecond);

// Replacing a near-miss pattern (near_miss_args) by "x" in a blob of megabytes MiB of 'a'.
void replace_near_miss(benchmark::State& state, BlobReplace replace, std::size_t megabytes)
{
    MemoryBlob blob(std::string(megabytes << 20, 'a'), 65535);
    MemoryBlob out = MemoryBlob::counting_result();
    const std::string find = near_miss(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    const int all = 1, nocase = static_cast<int>(state.range(2));
    for (auto _ : state)
        benchmark::DoNotOptimize(replace(blob.fresh(), find.c_str(), "x", &all, &nocase, out.fresh()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * blob.length()));
}

void BM_blobreplacestring_near_miss_8MiB(benchmark::State& state) { replace_near_miss(state, blobreplacestring, 8); }
BENCHMARK(BM_blobreplacestring_near_miss_8MiB)->Apply(near_miss_args)->Unit(benchmark::kMillisecond);

void BM_u_blobreplacestring_near_miss_2MiB(benchmark::State& state) { replace_near_miss(state, u_blobreplacestring, 2); }
BENCHMARK(BM_u_blobreplacestring_near_miss_2MiB)
    ->ArgNames({"kind", "m", "nocase"})
    ->Args({0, 1, 0})->Args({1, 4096, 0})->Args({2, 4096, 0})
    ->Args({0, 1, 1})->Args({1, 4096, 1})->Args({2, 4096, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
