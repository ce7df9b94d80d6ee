// Every declared entry point under arguments made from the kinds its declaration states: texts of
// any bytes and lengths (invalid UTF-8, the declared maximum, 40 000 bytes), extreme integers,
// doubles at the edges of their range (never NaN or infinity, which SQL cannot deliver), dates and
// times at the ends of theirs, null pointers where the declaration says NULL and zero values where
// it does not, blobs of many segments and output blob records for blob results.
//
// After each call a text result must end within one result block (at most 32767 bytes before its
// NUL), written blob segments are drained, and every result block is freed (outside the server
// ib_util_malloc is malloc).
//
// The input opens with the name of the function it calls, up to a NUL byte: a seed keeps its
// function whatever rows the catalog gains. Bytes that name no function pick the first name at or
// after them in name order, so a mutated name still reaches some function and its neighbours.
// TARVO_FUZZ_ONLY=name restricts the run to one (the name at the front is then read and ignored).
#include "all_functions.h"
#include "memory_blob.h"

#include <ibase.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using tarvo_fuzz::Arg;
using tarvo_fuzz::Entry;
using tarvo_fuzz::Kind;
using tarvo_fuzz::Result;
using tarvo_test::MemoryBlob;

constexpr std::size_t kResultSize = 32768;
constexpr ISC_DATE kFirstDate = -678575;   // 1 January 0001
constexpr ISC_DATE kLastDate = 2973483;    // 31 December 9999
constexpr ISC_TIME kLastTime = 863999999;  // 23:59:59.9999

class Reader {
public:
    Reader(const std::uint8_t* p, std::size_t n) : p_(p), left_(n) {}

    std::uint8_t byte()
    {
        if (left_ == 0) return 0;
        --left_;
        return *p_++;
    }

    template <class T>
    T raw()
    {
        T v{};
        const std::size_t n = std::min(left_, sizeof v);
        std::memcpy(&v, p_, n);
        p_ += n;
        left_ -= n;
        return v;
    }

    // Bytes up to the next NUL (or the end), the NUL read too.
    std::string_view name()
    {
        const auto* start = reinterpret_cast<const char*>(p_);
        const auto* nul = static_cast<const std::uint8_t*>(std::memchr(p_, 0, left_));
        const std::size_t n = nul ? static_cast<std::size_t>(nul - p_) : left_;
        p_ += n;
        left_ -= n;
        if (left_ > 0) byte();
        return {start, n};
    }

    // Bytes up to the next 0xFF (or the end), NUL bytes kept.
    std::string piece()
    {
        std::string s;
        while (left_ > 0) {
            const std::uint8_t c = *p_++;
            --left_;
            if (c == 0xFF) break;
            s.push_back(static_cast<char>(c));
        }
        return s;
    }

private:
    const std::uint8_t* p_;
    std::size_t left_;
};

std::string repeated(std::string piece, std::size_t n)
{
    if (piece.empty()) piece = "a";
    std::string s;
    s.reserve(n);
    while (s.size() < n) s.append(piece, 0, std::min(piece.size(), n - s.size()));
    return s;
}

// Owns every argument of one call.
struct Call {
    std::deque<std::string> texts;
    std::deque<MemoryBlob> blobs;   // a deque: each record points at its blob, which stays put
    std::deque<ISC_TIMESTAMP> stamps;
    std::deque<ISC_DATE> dates;
    std::deque<ISC_TIME> times;
    std::deque<ISC_LONG> ints;
    std::deque<ISC_SHORT> shorts;
    std::deque<ISC_INT64> bigs;
    std::deque<double> doubles;
    // The output record of a blob result: takes every segment written, reading each byte of it.
    MemoryBlob out = MemoryBlob::counting_result(true);
    void* args[tarvo_fuzz::kMaxArgs] = {};
};

void* make_text(Call& c, Reader& in, const Arg& a)
{
    const std::uint8_t sel = in.byte();
    const std::size_t cap = a.max_bytes;
    std::string s;
    switch (sel % 12) {
    case 0:
        if (a.nullable) return nullptr;
        break;   // the server passes an empty text for a NULL it may not pass
    case 1: break;
    case 7: s = repeated(in.piece(), cap); break;
    case 8: s = repeated(in.piece(), 40000); break;   // longer than any declaration delivers
    case 9: s = repeated(in.piece(), std::min<std::size_t>(in.raw<std::uint16_t>(), cap)); break;
    case 10: {
        static constexpr std::size_t kLengths[] = {255, 256, 1000, 8191, 8192, 32766, 32767};
        const std::size_t n = kLengths[in.byte() % std::size(kLengths)];
        s = repeated(in.piece(), std::min(n, cap));
        break;
    }
    case 11: {
        // Multi-byte characters up to the declared size, the last one possibly cut.
        static constexpr std::string_view kChars[] = {"\xc3\xa4", "\xe2\x82\xac", "\xf0\x9f\x98\x80",
                                                      "\xc3", "\xe2\x82", "\xed\xa0\x80"};
        const std::string_view ch = kChars[in.byte() % std::size(kChars)];
        s = repeated(std::string(ch) + in.piece(), cap);
        break;
    }
    default: s = in.piece(); if (s.size() > cap) s.resize(cap); break;
    }
    s.erase(std::remove(s.begin(), s.end(), '\0'), s.end());   // a CSTRING ends at its first NUL
    return c.texts.emplace_back(std::move(s)).data();
}

void* make_blob(Call& c, Reader& in)
{
    const std::uint8_t sel = in.byte();
    static constexpr unsigned short kSegments[] = {1, 2, 7, 255, 4096, 32767, 65535};
    const unsigned short segment = kSegments[in.byte() % std::size(kSegments)];
    std::string bytes;
    switch (sel % 8) {
    case 0: return c.blobs.emplace_back(MemoryBlob::null_blob()).get();   // NULL: a record with no handle
    case 1: bytes = repeated(in.piece(), 40000); break;
    case 2: bytes = repeated(in.piece(), 70000); break;   // more than one segment can carry
    case 3: bytes = repeated(in.piece(), in.raw<std::uint16_t>()); break;
    default: bytes = in.piece(); break;
    }
    return c.blobs.emplace_back(std::move(bytes), segment).get();
}

ISC_DATE pick_date(Reader& in)
{
    switch (in.byte() % 6) {
    case 0: return 0;   // 17 November 1858
    case 1: return kFirstDate;
    case 2: return kLastDate;
    case 3: return kFirstDate + in.byte();
    case 4: return kLastDate - in.byte();
    default: return kFirstDate + static_cast<ISC_DATE>(in.raw<std::uint32_t>() % (kLastDate - kFirstDate + 1));
    }
}

ISC_TIME pick_time(Reader& in)
{
    switch (in.byte() % 4) {
    case 0: return 0;
    case 1: return kLastTime;
    default: return in.raw<std::uint32_t>() % (kLastTime + 1);
    }
}

template <class T>
T pick_integer(Reader& in, bool& null, bool nullable)
{
    using L = std::numeric_limits<T>;
    switch (in.byte() % 11) {
    case 0: null = nullable; return 0;
    case 1: return L::min();
    case 2: return L::max();
    case 3: return 0;
    case 4: return -1;
    case 5: return 1;
    case 6: return static_cast<T>(static_cast<std::int8_t>(in.byte()));
    case 7: return static_cast<T>(L::min() + 1);
    case 8: return static_cast<T>(in.raw<std::uint16_t>() % 400);
    default: return in.raw<T>();
    }
}

double pick_double(Reader& in, bool& null, bool nullable)
{
    switch (in.byte() % 14) {
    case 0: null = nullable; return 0.0;
    case 1: return 0.0;
    case 2: return -0.0;
    case 3: return DBL_MAX;
    case 4: return -DBL_MAX;
    case 5: return DBL_TRUE_MIN;
    case 6: return -DBL_MIN / 3;   // subnormal
    case 7: return DBL_MIN;
    case 8: return static_cast<std::int8_t>(in.byte());
    case 9: return static_cast<std::int8_t>(in.byte()) / 8.0;
    case 10: return (in.byte() & 1 ? -1 : 1) * std::ldexp(1.0, in.byte() % 128 + 20);
    case 11: return in.raw<std::int32_t>();
    default: {
        const double d = in.raw<double>();
        return std::isfinite(d) ? d : 1e300;   // SQL never delivers NaN or infinity
    }
    }
}

void* make_arg(Call& c, Reader& in, const Arg& a)
{
    bool null = false;
    switch (a.kind) {
    case Kind::Text: return make_text(c, in, a);
    case Kind::Blob: return make_blob(c, in);
    case Kind::Integer: {
        const ISC_LONG v = pick_integer<ISC_LONG>(in, null, a.nullable);
        return null ? nullptr : &c.ints.emplace_back(v);
    }
    case Kind::SmallInt: {
        const ISC_SHORT v = pick_integer<ISC_SHORT>(in, null, a.nullable);
        return null ? nullptr : &c.shorts.emplace_back(v);
    }
    case Kind::BigInt: {
        const ISC_INT64 v = pick_integer<ISC_INT64>(in, null, a.nullable);
        return null ? nullptr : &c.bigs.emplace_back(v);
    }
    case Kind::Double: {
        const double v = pick_double(in, null, a.nullable);
        return null ? nullptr : &c.doubles.emplace_back(v);
    }
    case Kind::Timestamp:
    case Kind::Date:
    case Kind::Time: {
        const std::uint8_t sel = in.byte();
        if (sel % 16 == 0) {
            if (a.nullable) return nullptr;
            // Without NULL the server passes the zero value: 17 November 1858, midnight.
        }
        const bool zero = sel % 16 == 0;
        const ISC_DATE d = zero ? 0 : pick_date(in);
        const ISC_TIME t = zero ? 0 : pick_time(in);
        if (a.kind == Kind::Date) return &c.dates.emplace_back(d);
        if (a.kind == Kind::Time) return &c.times.emplace_back(t);
        return &c.stamps.emplace_back(ISC_TIMESTAMP{d, t});
    }
    }
    return nullptr;
}

// The entry points take typed pointers; they are called here through untyped ones of the same
// representation, the way the server calls them.
template <class R, std::size_t... I>
__attribute__((no_sanitize("function"))) R invoke(void (*f)(), void* const* a, std::index_sequence<I...>)
{
    using Fn = R (*)(decltype((void)I, static_cast<void*>(nullptr))...);
    return reinterpret_cast<Fn>(f)(a[I]...);
}

template <class R>
R call(void (*f)(), unsigned n, void* const* a)
{
    switch (n) {
    case 0: return invoke<R>(f, a, std::make_index_sequence<0>{});
    case 1: return invoke<R>(f, a, std::make_index_sequence<1>{});
    case 2: return invoke<R>(f, a, std::make_index_sequence<2>{});
    case 3: return invoke<R>(f, a, std::make_index_sequence<3>{});
    case 4: return invoke<R>(f, a, std::make_index_sequence<4>{});
    case 5: return invoke<R>(f, a, std::make_index_sequence<5>{});
    case 6: return invoke<R>(f, a, std::make_index_sequence<6>{});
    case 7: return invoke<R>(f, a, std::make_index_sequence<7>{});
    case 8: return invoke<R>(f, a, std::make_index_sequence<8>{});
    case 9: return invoke<R>(f, a, std::make_index_sequence<9>{});
    default: return invoke<R>(f, a, std::make_index_sequence<10>{});
    }
}

[[noreturn]] void fault(const Entry& e, const char* what)
{
    std::fprintf(stderr, "tarvo fuzz: %s: %s\n", e.name, what);
    std::abort();
}

const Entry* g_only = nullptr;

// The entries in name order, for the pick by name.
const std::vector<const Entry*>& by_name()
{
    static const std::vector<const Entry*> v = [] {
        std::vector<const Entry*> all;
        all.reserve(tarvo_fuzz::kEntryCount);
        for (std::size_t k = 0; k < tarvo_fuzz::kEntryCount; ++k) all.push_back(&tarvo_fuzz::kEntries[k]);
        std::sort(all.begin(), all.end(), [](const Entry* a, const Entry* b) { return std::strcmp(a->name, b->name) < 0; });
        return all;
    }();
    return v;
}

// The function a name picks: its own entry, or the first one after it in name order (the first of
// all after the last name).
const Entry& pick(std::string_view name)
{
    const auto& v = by_name();
    const auto it = std::lower_bound(v.begin(), v.end(), name,
                                     [](const Entry* e, std::string_view n) { return std::string_view(e->name) < n; });
    return it == v.end() ? *v.front() : **it;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Version-1 UUIDs keep their state file in TMP: a private directory keeps the machine's own.
    static char dir[] = "/tmp/tarvo-fuzz-XXXXXX";
    if (mkdtemp(dir)) {
        setenv("TMP", dir, 1);
        unsetenv("TEMP");
        std::atexit([] {
            const std::string state = std::string(dir) + "/uuid.state";
            unlink(state.c_str());
            rmdir(dir);
        });
    }
    if (const char* only = std::getenv("TARVO_FUZZ_ONLY")) {
        for (std::size_t k = 0; k < tarvo_fuzz::kEntryCount; ++k)
            if (std::strcmp(tarvo_fuzz::kEntries[k].name, only) == 0) g_only = &tarvo_fuzz::kEntries[k];
        if (!g_only) {
            std::fprintf(stderr, "tarvo fuzz: no entry point %s\n", only);
            std::exit(1);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    const std::string_view name = in.name();
    const Entry& e = g_only ? *g_only : pick(name);

    Call c;
    for (unsigned k = 0; k < e.arg_count; ++k) {
        if (k + 1 == e.blob_param) {
            c.args[k] = c.out.get();
        } else {
            c.args[k] = make_arg(c, in, e.args[k]);
        }
    }

    // A blob result may legitimately be the blob's length times a text's (every byte replaced by
    // a long text); those are what the caller asked for, and their size says nothing about the
    // function. Texts are cut so that such a result stays within 64 MB.
    if (e.result == Result::Blob) {
        std::size_t blob_bytes = 0;
        for (const MemoryBlob& b : c.blobs) blob_bytes += b.length();
        constexpr std::size_t kMaxProduct = std::size_t{64} << 20;
        if (blob_bytes > 0)
            for (std::string& t : c.texts)
                if (t.size() > kMaxProduct / blob_bytes) t.resize(kMaxProduct / blob_bytes);   // stays in place
    }

    if (e.result == Result::IntegerByValue) {
        (void)call<int>(e.entry, e.arg_count, c.args);
        return 0;
    }
    void* r = call<void*>(e.entry, e.arg_count, c.args);
    if (e.result == Result::Blob) {
        if (r && r != c.args[e.blob_param - 1]) fault(e, "blob result is not the output record");
        return 0;
    }
    if (!r) return 0;
    if (e.result == Result::Text && strnlen(static_cast<const char*>(r), kResultSize) == kResultSize)
        fault(e, "text result longer than 32767 bytes");
    if (e.free_it) std::free(r);
    return 0;
}
