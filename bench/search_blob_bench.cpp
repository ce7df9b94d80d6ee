// Replacement on long texts and reading text blobs, each call including its result block's
// allocation and release as the server does them.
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

// A blob the server delivers in segments of a fixed size, readable again from the start.
struct BenchBlob {
    // BM_blob_read and the other users brace-initialise bytes and segment by position, so these
    // two must stay the first members in this order.
    std::string bytes;
    unsigned short segment;
    std::size_t pos = 0;
    tarvo::Blob record{};

    // Segment callback in the form tarvo::Blob expects: it copies the next piece, stores its
    // length in *len and returns 1, or returns 0 with length 0 at the end.
    static short get(void* h, ISC_UCHAR* buf, ISC_USHORT room, ISC_USHORT* len)
    {
        auto* b = static_cast<BenchBlob*>(h);
        // A piece is bounded by the bytes left, the caller's buffer and the segment size. As room
        // is an ISC_USHORT, the result fits *len.
        const std::size_t n = std::min<std::size_t>({b->bytes.size() - b->pos, room, b->segment});
        *len = static_cast<ISC_USHORT>(n);
        if (n == 0) return 0;
        std::memcpy(buf, b->bytes.data() + b->pos, n);
        b->pos += n;
        return 1;
    }
    // Rewinds and refills the record so that one blob can be read in iteration after iteration;
    // without the reset the second read would find no data. The returned pointer refers into this
    // object, which must outlive the call.
    tarvo::Blob* fresh()
    {
        pos = 0;
        record.blob_get_segment = get;
        record.blob_handle = this;
        record.blob_total_length = static_cast<ISC_LONG>(bytes.size());
        record.blob_max_segment = segment;
        return &record;
    }
};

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
    BenchBlob blob{prose(static_cast<std::size_t>(state.range(0))), static_cast<unsigned short>(state.range(1))};
    for (auto _ : state) {
        char* r = intern_blobaspchar(blob.fresh(), 0);
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * blob.bytes.size()));
}
// The first two cases read the same bytes in 1250 segments or in 2, given enough buffer room,
// which separates the cost per segment from the cost per byte. The last takes 17 segments.
BENCHMARK(BM_blob_read)->Args({100000, 80})->Args({100000, 65535})->Args({1 << 20, 65535});

void BM_blobaspchar(benchmark::State& state)
{
    // 30000 bytes come in at most 4096 at a time, so at least 8 segments are delivered.
    BenchBlob blob{prose(30000), 4096};
    for (auto _ : state) {
        char* r = blobaspchar(blob.fresh());
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}
BENCHMARK(BM_blobaspchar);

void BM_b_strpos_end_of_long_blob(benchmark::State& state)
{
    // The prose does not contain the word, so the search has to pass 100000 bytes before the
    // match.
    BenchBlob blob{prose(100000) + "needle", 65535};
    const bool nocase = state.range(0) != 0;
    for (auto _ : state) {
        // The upper-case pattern can match the lower-case text only when case is ignored. fresh()
        // rewinds the blob for either call.
        int* r = nocase ? b_textpos("NEEDLE", blob.fresh()) : b_strpos("needle", blob.fresh());
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}
BENCHMARK(BM_b_strpos_end_of_long_blob)->Arg(0)->Arg(1)->ArgName("nocase");

}  // namespace
