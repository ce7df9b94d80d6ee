// Throughput of encryptmd5 on long texts and the generation rate of both UUID versions, each
// call including its result block as the server pays for it.
#include "tarvo/entry_points.h"
#include "tarvo/md5.h"
#include "tarvo/uuid.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Times the MD5 entry point, the bare md5 routine, UUID generation and compression, and a GTIN-13
// check. The entry-point loops free the returned block inside the timed loop, so its cost counts.
// BM_Md5OneShot hashes into a stack buffer and so shows the digest without that cost. The UUID
// cases share one template, whose static PrivateTmp has to redirect TMP before the first UUID is
// made.
void BM_EncryptMd5(benchmark::State& state)
{
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        char* r = encryptmd5(text.c_str());
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
// MD5 appends at least 9 bytes and works in 64-byte blocks, so these lengths take 2, 17 and 513
// blocks.
BENCHMARK(BM_EncryptMd5)->Arg(64)->Arg(1024)->Arg(32767);

void BM_Md5OneShot(benchmark::State& state)
{
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    unsigned char digest[16];
    for (auto _ : state) {
        md5(reinterpret_cast<const unsigned char*>(text.data()), static_cast<std::uint32_t>(text.size()), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Md5OneShot)->Arg(1 << 20);

// Version 1 writes its state file into TMP; the benchmark keeps it out of the shared /tmp.
struct PrivateTmp {
    PrivateTmp()
    {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array. If it
        // fails, dir stays empty and TMP is left alone.
        char templ[] = "/tmp/tarvo-bench-XXXXXX";
        if (mkdtemp(templ)) {
            dir = templ;
            setenv("TMP", dir.c_str(), 1);
        }
    }
    ~PrivateTmp()
    {
        if (!dir.empty()) {
            // The state file goes first, because a directory can be removed only once it is empty.
            std::remove((dir + "/uuid.state").c_str());
            std::remove(dir.c_str());
        }
    }
    std::string dir;
};

template <char* (*Make)()>
void BM_Uuid(benchmark::State& state)
{
    // A static in a template exists once per Make, so both uuid1rand registrations share one
    // directory while uuid4 gets its own. It is removed at program exit.
    static PrivateTmp tmp;
    for (auto _ : state) {
        char* r = Make();
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK_TEMPLATE(BM_Uuid, uuid1rand);
BENCHMARK_TEMPLATE(BM_Uuid, uuid1rand)->Threads(4);
BENCHMARK_TEMPLATE(BM_Uuid, uuid1mac);
BENCHMARK_TEMPLATE(BM_Uuid, uuid4);
BENCHMARK_TEMPLATE(BM_Uuid, uuid4)->Threads(4);
BENCHMARK_TEMPLATE(BM_Uuid, uuid1randcompr);

void BM_CompressUuid(benchmark::State& state)
{
    for (auto _ : state) {
        char* r = compressuuid("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}
BENCHMARK(BM_CompressUuid);

void BM_Gtin13Check(benchmark::State& state)
{
    for (auto _ : state) {
        // Weighted 1 and 3 in turn, the first twelve digits sum to 89; the check digit 1 makes 90,
        // a multiple of ten, so this number is valid.
        int* r = gtin13check("4006381333931");
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}
BENCHMARK(BM_Gtin13Check);

}  // namespace
