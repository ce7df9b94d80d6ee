// Reading only as much of a blob as the answer needs, and replacing in one pass where the result's
// size is bounded: calls that look at the start of a blob, on blobs of growing length, and the
// replacement whose result bound decides whether it first counts. Each call includes its result
// block's allocation and release as the server does them.
#include "memory_blob.h"
#include "tarvo/entry_points.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using tarvo_test::BlobReplace;
using tarvo_test::MemoryBlob;

// Lines of words, so that the start of any blob holds a few short lines.
std::string lines(std::size_t n)
{
    static const std::string line = "the quick brown fox jumps over the lazy dog 0123456789\n";
    std::string s;
    s.reserve(n + line.size());
    while (s.size() < n) s += line;
    s.resize(n);
    s.back() = 'x';
    return s;
}

// The first 100 bytes of the blob: range(0) its length, range(1) its segment length. With
// range(2) set, everything from the 100th byte on is white space (the worst case: whether the text
// reaches past them is known only at the end).
void BM_blobleft_100(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    std::string text = lines(n);
    if (state.range(2) != 0) text.replace(99, std::string::npos, n - 99, ' ');
    MemoryBlob blob(std::move(text), static_cast<unsigned short>(state.range(1)));
    const int count = 100;
    for (auto _ : state) {
        char* r = blobleft(blob.fresh(), &count);
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}
BENCHMARK(BM_blobleft_100)
    ->ArgNames({"bytes", "segment", "blank_tail"})
    ->Args({1000, 65535, 0})
    ->Args({100000, 65535, 0})
    ->Args({10000000, 65535, 0})
    ->Args({100000, 256, 0})
    ->Args({100000, 65535, 1});

// Functions that stop early: the second line, a substring near the start, a search that finds at
// once; on a blob of 10 MB in segments of range(0) bytes.
void BM_early_answers(benchmark::State& state)
{
    MemoryBlob blob(lines(10000000), static_cast<unsigned short>(state.range(0)));
    const int line = 2, start = 10, count = 50;
    for (auto _ : state) {
        void* r = nullptr;
        switch (state.range(1)) {
        case 0: r = blobline(blob.fresh(), &line); break;
        case 1: r = blobmid(blob.fresh(), &start, &count); break;
        case 2: r = b_strpos("fox", blob.fresh()); break;
        default: r = r_blobmid(blob.fresh(), &start, &count); break;
        }
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}
BENCHMARK(BM_early_answers)
    ->ArgNames({"segment", "fn"})
    ->ArgsProduct({{65535, 256}, {0, 1, 2, 3}});

// Replacement on a blob of range(0) bytes: a short replacement, whose bound shows the result fits,
// and (range(1) set) a replacement of 4 KB, whose bound passes the result limit for 1 MiB of text
// so that the result is counted before it is written.
void replace_bound(benchmark::State& state, BlobReplace replace, const char* short_repl)
{
    MemoryBlob blob(lines(static_cast<std::size_t>(state.range(0))), 65535);
    MemoryBlob out = MemoryBlob::counting_result();
    const std::string repl = state.range(1) != 0 ? std::string(4096, 'w') : std::string(short_repl);
    const int all = 1, nocase = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(replace(blob.fresh(), "fox", repl.c_str(), &all, &nocase, out.fresh()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * blob.length()));
}

void BM_blobreplacestring_bound(benchmark::State& state) { replace_bound(state, blobreplacestring, "wolf"); }
BENCHMARK(BM_blobreplacestring_bound)->ArgNames({"bytes", "long_repl"})->ArgsProduct({{1 << 20}, {0, 1}});

void BM_u_blobreplacestring_bound(benchmark::State& state) { replace_bound(state, u_blobreplacestring, "wölf"); }
BENCHMARK(BM_u_blobreplacestring_bound)->ArgNames({"bytes", "long_repl"})->ArgsProduct({{1 << 20}, {0, 1}});

}  // namespace
