// In-process cost per call of tarvo's functions side by side with the functions of the same purpose
// in the UDF modules that ship with Firebird (ib_udf and fbudf, loaded with dlopen from the server's
// UDF directory), and with the floor: the result block's allocation and release alone, which every
// tarvo call pays because each result lives in its own 32768-byte block.
//
// Names follow one scheme so that bench/peers.py can put them in a table:
//   BM_Peer/<work>/tarvo, BM_Peer/<work>/ib_udf, BM_Peer/<work>/fbudf   the same work, both sides
//   BM_Solo/<work>/tarvo                                               no bundled peer: floor only
//   BM_Floor/result_block                                              tarvo::result_block + free
// <work> names the tarvo function and, for texts, the input's size in bytes.
//
// The peer modules are looked up in $TARVO_UDF_DIR (bench/peers.py sets it from fb_config --udfdir),
// else in Debian's Firebird 3 directory; a peer that cannot be loaded is reported as skipped.
// Outside the server, ib_util_malloc is the C heap, so every result here is released with free().
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/latin1.h"

#include <ibase.h>

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

namespace {

void* module(const char* file)
{
    const char* dir = std::getenv("TARVO_UDF_DIR");
    const std::string path = std::string(dir && *dir ? dir : "/usr/lib/x86_64-linux-gnu/firebird/3.0/UDF") + "/" + file;
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

template <class F>
F ib_udf(const char* symbol)
{
    static void* handle = module("ib_udf.so");
    return handle ? reinterpret_cast<F>(dlsym(handle, symbol)) : nullptr;
}

template <class F>
F fbudf(const char* symbol)
{
    static void* handle = module("fbudf.so");
    return handle ? reinterpret_cast<F>(dlsym(handle, symbol)) : nullptr;
}

// A result block handed back by either side: read, then released as the caller would.
template <class T>
void consume(T* block)
{
    benchmark::DoNotOptimize(block);
    std::free(block);
}

// Registers one benchmark that runs call() per iteration; a null peer is reported as skipped.
void add(const std::string& name, std::function<void()> call, bool available = true)
{
    benchmark::RegisterBenchmark(name.c_str(), [call, available](benchmark::State& state) {
        if (!available) return state.SkipWithError("peer module not installed");
        for (auto _ : state) call();
    });
}

// Texts of a realistic field's size and of 1000 bytes, Latin-1 and UTF-8: whole pieces, then ASCII
// letters up to the size, so that no UTF-8 sequence is cut.
std::string repeat_to(std::string_view piece, std::size_t size)
{
    std::string t;
    while (t.size() + piece.size() <= size) t.append(piece);
    t.append(size - t.size(), 'x');
    return t;
}

const std::string kField = "Hello World, This Is A Sample Text Of Some Length";   // 49 bytes
const std::string kLong = repeat_to(L1(u8"Der SCHNELLE braune Fuchs springt über den faulen Hund. "), 1000);
const std::string kPaddedField = "   " + kField + "   ";
const std::string kPaddedLong = "   " + kLong + "   ";
const std::string kUtf8Field = "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln, sch\xC3\xB6ne Stra\xC3\x9F" "e am Rhein";
const std::string kUtf8Long = repeat_to(kUtf8Field + ". ", 1000);

struct Text {
    const char* label;
    const std::string* plain;
    const std::string* padded;
    const std::string* utf8;
};
const Text kTexts[] = {{"field", &kField, &kPaddedField, &kUtf8Field}, {"1000B", &kLong, &kPaddedLong, &kUtf8Long}};

ISC_TIMESTAMP stamp()
{
    ISC_TIMESTAMP t;
    t.timestamp_date = 55227;          // 2010-01-31
    t.timestamp_time = 12 * 3600 * 10000;
    return t;
}

using TextFn = char* (*)(char*);
using PadFn = char* (*)(char*, ISC_LONG*, char*);
using DoubleFn = double (*)(double*);
using MoveFn = ISC_TIMESTAMP* (*)(ISC_TIMESTAMP*, const ISC_LONG&);

void register_texts()
{
    for (const Text& t : kTexts) {
        const std::string w = std::string("/") + t.label + "/";
        const char* s = t.plain->c_str();
        const char* padded = t.padded->c_str();
        add("BM_Peer/lower" + w + "tarvo", [s] { consume(lower(s)); });
        auto ib_lower = ib_udf<TextFn>("IB_UDF_lower");
        add("BM_Peer/lower" + w + "ib_udf", [=] { consume(ib_lower(const_cast<char*>(s))); }, ib_lower);

        add("BM_Peer/rtrim" + w + "tarvo", [padded] { consume(rtrim(padded)); });
        auto ib_rtrim = ib_udf<TextFn>("IB_UDF_rtrim");
        add("BM_Peer/rtrim" + w + "ib_udf", [=] { consume(ib_rtrim(const_cast<char*>(padded))); }, ib_rtrim);

        add("BM_Peer/ltrim" + w + "tarvo", [padded] { consume(ltrim(padded)); });
        auto ib_ltrim = ib_udf<TextFn>("IB_UDF_ltrim");
        add("BM_Peer/ltrim" + w + "ib_udf", [=] { consume(ib_ltrim(const_cast<char*>(padded))); }, ib_ltrim);

        add("BM_Peer/stringlength" + w + "tarvo", [s] { consume(stringlength(s)); });
        auto ib_strlen = ib_udf<int (*)(char*)>("IB_UDF_strlen");
        add("BM_Peer/stringlength" + w + "ib_udf",
            [=] { benchmark::DoNotOptimize(ib_strlen(const_cast<char*>(s))); }, ib_strlen);

        // Padding "42" out to the text's size.
        const int width = static_cast<int>(t.plain->size());
        add("BM_Peer/padleft" + w + "tarvo", [width] { consume(padleft("42", "*", &width)); });
        auto ib_lpad = ib_udf<PadFn>("IB_UDF_lpad");
        add("BM_Peer/padleft" + w + "ib_udf", [=] {
            ISC_LONG n = width;
            consume(ib_lpad(const_cast<char*>("42"), &n, const_cast<char*>("*")));
        }, ib_lpad);
        add("BM_Peer/padright" + w + "tarvo", [width] { consume(padright("42", "*", &width)); });
        auto ib_rpad = ib_udf<PadFn>("IB_UDF_rpad");
        add("BM_Peer/padright" + w + "ib_udf", [=] {
            ISC_LONG n = width;
            consume(ib_rpad(const_cast<char*>("42"), &n, const_cast<char*>("*")));
        }, ib_rpad);

        // No bundled peer: measured against the floor.
        const char* u = t.utf8->c_str();
        add("BM_Solo/u_upper" + w + "tarvo", [u] { consume(u_upper(u)); });
        add("BM_Solo/u_stringlength" + w + "tarvo", [u] { consume(u_stringlength(u)); });
        add("BM_Solo/encryptmd5" + w + "tarvo", [s] { consume(encryptmd5(s)); });
        add("BM_Solo/replacestring" + w + "tarvo", [s] {
            const int all = 1, nocase = 1;
            consume(replacestring(s, "the", "a", &all, &nocase));
        });
    }
}

void register_numbers()
{
    static const double x = 12.625, neg = -3.5;
    static const int a = 0x5A5A5A5, b = 0xFF0F, m = -7, n = 3;
    const struct {
        const char* work;
        double* (*ours)(const double*);
        const char* peer;
        const double* arg;
    } unary[] = {
        {"f_floor", f_floor, "IB_UDF_floor", &x},   {"f_ceiling", f_ceiling, "IB_UDF_ceiling", &x},
        {"f_frac", f_frac, "IB_UDF_frac", &x},      {"f_ln", f_ln, "IB_UDF_ln", &x},
        {"sin_rad", sin_rad, "IB_UDF_sin", &x},
    };
    for (const auto& u : unary) {
        const auto ours = u.ours;
        const double* arg = u.arg;
        add(std::string("BM_Peer/") + u.work + "/tarvo", [=] { consume(ours(arg)); });
        auto theirs = ib_udf<DoubleFn>(u.peer);
        add(std::string("BM_Peer/") + u.work + "/ib_udf", [=] {
            double v = *arg;
            benchmark::DoNotOptimize(theirs(&v));
        }, theirs);
    }

    add("BM_Peer/f_sign/tarvo", [] { consume(f_sign(&neg)); });
    auto ib_sign = ib_udf<int (*)(double*)>("IB_UDF_sign");
    add("BM_Peer/f_sign/ib_udf", [=] {
        double v = neg;
        benchmark::DoNotOptimize(ib_sign(&v));
    }, ib_sign);

    add("BM_Peer/f_bin_and/tarvo", [] { consume(f_bin_and(&a, &b)); });
    auto ib_and = ib_udf<int (*)(ISC_LONG*, ISC_LONG*)>("IB_UDF_bin_and");
    add("BM_Peer/f_bin_and/ib_udf", [=] {
        ISC_LONG p = a, q = b;
        benchmark::DoNotOptimize(ib_and(&p, &q));
    }, ib_and);

    add("BM_Peer/modulo/tarvo", [] { consume(modulo(&m, &n)); });
    auto ib_mod = ib_udf<double (*)(ISC_LONG*, ISC_LONG*)>("IB_UDF_mod");
    add("BM_Peer/modulo/ib_udf", [=] {
        ISC_LONG p = m, q = n;
        benchmark::DoNotOptimize(ib_mod(&p, &q));
    }, ib_mod);

    add("BM_Peer/f_rand/tarvo", [] { consume(f_rand()); });
    auto ib_rand = ib_udf<double (*)()>("IB_UDF_rand");
    add("BM_Peer/f_rand/ib_udf", [=] { benchmark::DoNotOptimize(ib_rand()); }, ib_rand);

    add("BM_Peer/pi/tarvo", [] { consume(pi()); });
    auto ib_pi = ib_udf<double (*)()>("IB_UDF_pi");
    add("BM_Peer/pi/ib_udf", [=] { benchmark::DoNotOptimize(ib_pi()); }, ib_pi);

    add("BM_Solo/zahlrunden/tarvo", [] {
        const int places = 2;
        consume(zahlrunden(&x, &places));
    });
}

void register_dates()
{
    static const ISC_TIMESTAMP t = stamp();
    static const int days = 40, months = 1;
    // fbudf moves its argument in place, so each call gets a fresh copy.
    add("BM_Peer/addday/tarvo", [] { consume(addday(&t, &days)); });
    auto fb_addday = fbudf<MoveFn>("addDay");
    add("BM_Peer/addday/fbudf", [=] {
        ISC_TIMESTAMP v = t;
        benchmark::DoNotOptimize(fb_addday(&v, days));
    }, fb_addday);

    add("BM_Peer/addmonth/tarvo", [] { consume(addmonth(&t, &months)); });
    auto fb_addmonth = fbudf<MoveFn>("addMonth");
    add("BM_Peer/addmonth/fbudf", [=] {
        ISC_TIMESTAMP v = t;
        benchmark::DoNotOptimize(fb_addmonth(&v, months));
    }, fb_addmonth);

    add("BM_Peer/isleapyear/tarvo", [] { consume(isleapyear(&t)); });
    auto fb_leap = fbudf<int (*)(const ISC_TIMESTAMP*)>("isLeapYear");
    add("BM_Peer/isleapyear/fbudf", [=] { benchmark::DoNotOptimize(fb_leap(&t)); }, fb_leap);

    add("BM_Solo/dayofmonth/tarvo", [] { consume(dayofmonth(&t)); });
    add("BM_Solo/datetostr/tarvo", [] { consume(datetostr(&t, "%Y-%m-%d %H:%M:%S")); });
}

void register_codes()
{
    add("BM_Solo/uuid4/tarvo", [] { consume(uuid4()); });
    add("BM_Solo/gtin13check/tarvo", [] { consume(gtin13check("4006381333931")); });
}

const bool registered = [] {
    add("BM_Floor/result_block", [] { consume(tarvo::result_block()); });
    register_texts();
    register_numbers();
    register_dates();
    register_codes();
    return true;
}();

}  // namespace
