// In-process cost of single-byte text calls, each including its result block's allocation and
// release. Firebird's bundled ib_udf module serves as a peer for the calls it also has (lower,
// rtrim, lpad); those benchmarks are skipped when the module is not installed.
#include "tarvo/frame.h"
#include "tarvo/latin1.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <string>

extern "C" {
char* soundex(const char*);
char* gsoundex(const char*);
char* propercase(const char*);
char* wordnum(const char*, const int*, const char*, const int*);
char* padleft(const char*, const char*, const int*);
char* inttostr(const int*, const char*);
char* floattostr(const double*, const char*);
char* keyup(const char*, const int*);
char* upper(const char*);
char* lower(const char*);
char* rtrim(const char*);
char* linewrap(const char*, const int*, const int*);
}

namespace {

template <class F>
void run(benchmark::State& state, F&& call)
{
    for (auto _ : state) {
        char* r = call();
        benchmark::DoNotOptimize(r);
        std::free(r);
    }
}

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
    const int width = 1000;
    run(state, [&] { return padleft("42", "0-", &width); });
}
BENCHMARK(BM_padleft_1000);

void BM_inttostr(benchmark::State& state)
{
    const int n = 48879;
    run(state, [&] { return inttostr(&n, "id %08X"); });
}
BENCHMARK(BM_inttostr);

void BM_floattostr(benchmark::State& state)
{
    const double x = 1234.5678;
    run(state, [&] { return floattostr(&x, "Sum: %10.2f EUR"); });
}
BENCHMARK(BM_floattostr);

void BM_keyup(benchmark::State& state)
{
    const int max = 40;
    run(state, [&] { return keyup(L1(u8"Ærøskøbing Strandvej 12"), &max); });
}
BENCHMARK(BM_keyup);

void BM_upper_32767(benchmark::State& state)
{
    const std::string big(tarvo::kMaxText, 'a');
    run(state, [&] { return upper(big.c_str()); });
}
BENCHMARK(BM_upper_32767);

// ---- the same work through Firebird's bundled ib_udf module

void* ib_udf(const char* symbol)
{
    static void* module = dlopen("/usr/lib/x86_64-linux-gnu/firebird/3.0/UDF/ib_udf.so", RTLD_NOW | RTLD_LOCAL);
    return module ? dlsym(module, symbol) : nullptr;
}

const char kShort[] = "Hello World, This Is A Sample Text Of Some Length   ";

void BM_lower_short(benchmark::State& state) { run(state, [] { return lower(kShort); }); }
BENCHMARK(BM_lower_short);

void BM_peer_ib_udf_lower_short(benchmark::State& state)
{
    auto* fn = reinterpret_cast<char* (*)(const char*)>(ib_udf("IB_UDF_lower"));
    if (!fn) return state.SkipWithError("ib_udf.so not installed");
    run(state, [&] { return fn(kShort); });
}
BENCHMARK(BM_peer_ib_udf_lower_short);

void BM_rtrim_short(benchmark::State& state) { run(state, [] { return rtrim(kShort); }); }
BENCHMARK(BM_rtrim_short);

void BM_peer_ib_udf_rtrim_short(benchmark::State& state)
{
    auto* fn = reinterpret_cast<char* (*)(const char*)>(ib_udf("IB_UDF_rtrim"));
    if (!fn) return state.SkipWithError("ib_udf.so not installed");
    run(state, [&] { return fn(kShort); });
}
BENCHMARK(BM_peer_ib_udf_rtrim_short);

void BM_padleft_200(benchmark::State& state)
{
    const int width = 200;
    run(state, [&] { return padleft("42", "*", &width); });
}
BENCHMARK(BM_padleft_200);

void BM_peer_ib_udf_lpad_200(benchmark::State& state)
{
    auto* fn = reinterpret_cast<char* (*)(const char*, const ISC_LONG*, const char*)>(ib_udf("IB_UDF_lpad"));
    if (!fn) return state.SkipWithError("ib_udf.so not installed");
    const ISC_LONG width = 200;
    run(state, [&] { return fn("42", &width, "*"); });
}
BENCHMARK(BM_peer_ib_udf_lpad_200);

}  // namespace
