// Cost per byte of the functions that walk their whole text: the blob line and word counts, the
// UTF-8 case mappings and the trims, each on its common input and beside it the worst one for its fast
// path. Bytes per second (and so ns per byte) are reported for each row; each call includes its
// result block's allocation and release as the server does them.
#include "memory_blob.h"
#include "tarvo/entry_points.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using tarvo_test::MemoryBlob;

std::string repeated(const std::string& piece, std::size_t n)
{
    std::string s;
    while (s.size() < n) s += piece;
    s.resize(n);
    return s;
}

template <class F>
void per_byte(benchmark::State& state, std::size_t bytes, F&& call)
{
    for (auto _ : state) {
        void* r = call();
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// ---- blob counts: 1 MiB in 65535-byte segments, or in PSQL's 256-byte ones
const std::string kProse = "The quick brown fox\tjumps over the lazy dog.\r\n";

std::string count_input(int kind)
{
    switch (kind) {
    case 0: return repeated(kProse, 1 << 20);                       // prose lines
    case 1: return repeated("a \n", 1 << 20);                       // a word and a line every 3 bytes
    default: return "x" + std::string((1 << 20) - 1, '\r');        // all trailing white space
    }
}

void BM_bloblinecount(benchmark::State& state)
{
    const std::string s = count_input(static_cast<int>(state.range(0)));
    const auto seg = static_cast<unsigned short>(state.range(1));
    per_byte(state, s.size(), [&] { return bloblinecount(MemoryBlob(s, seg).get()); });
}
BENCHMARK(BM_bloblinecount)->ArgsProduct({{0, 1, 2}, {256, 65535}})->ArgNames({"input", "segment"});

void BM_blobwordcount(benchmark::State& state)
{
    const std::string s = count_input(static_cast<int>(state.range(0)));
    const auto seg = static_cast<unsigned short>(state.range(1));
    per_byte(state, s.size(), [&] { return blobwordcount(MemoryBlob(s, seg).get()); });
}
BENCHMARK(BM_blobwordcount)->ArgsProduct({{0, 1, 2}, {256, 65535}})->ArgNames({"input", "segment"});

// Making the in-memory blob alone (blobsize reads nothing), the floor under both counts.
void BM_blob_read_floor(benchmark::State& state)
{
    const std::string s = count_input(0);
    const auto seg = static_cast<unsigned short>(state.range(0));
    per_byte(state, s.size(), [&] { return blobsize(MemoryBlob(s, seg).get()); });
}
BENCHMARK(BM_blob_read_floor)->Arg(256)->Arg(65535)->ArgName("segment");

// ---- u_upper, u_lower on 8000 bytes
std::string case_input(int kind)
{
    switch (kind) {
    case 0: return repeated("The quick brown fox jumps over the lazy dog. ", 8000);             // ASCII
    case 1: return repeated("Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln, \xC3\x84pfel. ", 8000);   // Latin-1 letters
    case 2: return repeated("Zeile 12 M\xC3\xA4rz \xE2\x9C\x93 ", 8000);                        // with a symbol
    case 3: return repeated("\xCE\x9F\xCE\xB4\xCF\x8C\xCF\x82 \xCE\xA3\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1\xCF\x82 ", 8000);   // Greek, Σ
    case 4: return repeated("a\xE2\x9C\x93", 8000);                                              // one symbol every 4 bytes
    default: return repeated("\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C \xD0\xB6\xD0\xB5 \xD0\xB5\xD1\x89\xD1\x91 ", 8000);   // Russian
    }
}

// The input of kind, cut after its last whole character.
void case_map(benchmark::State& state, char* (*map)(const char*))
{
    std::string s = case_input(static_cast<int>(state.range(0)));
    while (s.size() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    while (s.size() && static_cast<unsigned char>(s.back()) >= 0xC0) s.pop_back();
    per_byte(state, s.size(), [&] { return map(s.c_str()); });
}

void BM_u_upper(benchmark::State& state) { case_map(state, u_upper); }
BENCHMARK(BM_u_upper)->DenseRange(0, 5)->ArgName("input");

void BM_u_lower(benchmark::State& state) { case_map(state, u_lower); }
BENCHMARK(BM_u_lower)->DenseRange(0, 5)->ArgName("input");

// ---- rtrim: 32 000 bytes ending in a few blanks, in a long run of blanks (a CHAR column's
// padding), or in a long run of mixed white space
std::string rtrim_input(int kind)
{
    switch (kind) {
    case 0: return repeated("Zeile 12 M\xE4rz ", 31997) + "   ";
    case 1: return "x" + repeated(" \t\r\n", 31999);
    default: return "x" + std::string(31999, ' ');
    }
}

void BM_rtrim(benchmark::State& state)
{
    const std::string s = rtrim_input(static_cast<int>(state.range(0)));
    per_byte(state, s.size(), [&] { return rtrim(s.c_str()); });
}
BENCHMARK(BM_rtrim)->DenseRange(0, 2)->ArgName("input");

// ---- ltrim, lrtrim: 32 000 bytes led by a long run of blanks, by a long run of mixed white space
// (no run of one byte to pass over), or by a few blanks
std::string ltrim_input(int kind)
{
    switch (kind) {
    case 0: return std::string(31999, ' ') + "x";
    case 1: return repeated(" \t\r\n", 31999) + "x";
    default: return "   " + repeated("Zeile 12 M\xE4rz ", 31996) + "x";
    }
}

void leading_trim(benchmark::State& state, char* (*trim)(const char*))
{
    const std::string s = ltrim_input(static_cast<int>(state.range(0)));
    per_byte(state, s.size(), [&] { return trim(s.c_str()); });
}

void BM_ltrim(benchmark::State& state) { leading_trim(state, ltrim); }
BENCHMARK(BM_ltrim)->DenseRange(0, 2)->ArgName("input");

void BM_lrtrim(benchmark::State& state) { leading_trim(state, lrtrim); }
BENCHMARK(BM_lrtrim)->DenseRange(0, 2)->ArgName("input");

}  // namespace
