// Functions that rebuild a UTF-8 text (padding, insertion, reversal, case mapping, replacement,
// line wrapping, symbol translation, the blob replacement) under any arguments: every result is
// NULL or well-formed UTF-8 within a result block.
#include "fuzz_input.h"
#include "tarvo/blob.h"
#include "tarvo/entry_points.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Takes over the block: a null result passes as SQL NULL, any other is freed here once it has been
// checked.
void check(char* result)
{
    if (!result) return;
    const std::size_t n = std::strlen(result);
    int32_t i = 0;
    while (static_cast<std::size_t>(i) < n) {
        UChar32 c;
        // U8_NEXT moves i past the sequence it reads and sets c negative when that sequence is
        // ill-formed.
        U8_NEXT(result, i, static_cast<int32_t>(n), c);
        if (c < 0) std::abort();
    }
    if (n > 32767) std::abort();
    std::free(result);
}

struct Source {
    std::string bytes;
    std::size_t pos = 0;
};

short get(void* h, ISC_UCHAR* buf, ISC_USHORT size, ISC_USHORT* len)
{
    auto* s = static_cast<Source*>(h);
    // Segments of at most 7 bytes split characters and search texts across reads: a 10-byte text
    // arrives as 7, then 3, and the next call returns 0 to end it.
    const std::size_t n = std::min<std::size_t>({s->bytes.size() - s->pos, size, 7});
    *len = static_cast<ISC_USHORT>(n);
    if (n == 0) return 0;
    std::memcpy(buf, s->bytes.data() + s->pos, n);
    s->pos += n;
    return 1;
}

// Outlives a single run, so it must be cleared before each blob call or the previous input's
// output would be checked again.
std::string written;
void put(void*, const ISC_UCHAR* buf, ISC_USHORT len) { written.append(reinterpret_cast<const char*>(buf), len); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvo_fuzz::Input in(data, size);
    const int a = in.number<int>();
    const int b = in.number<int>();
    const std::string s = in.text(), t = in.text(), r = in.text();
    // Widths up to a little past what a result holds, and every sign.
    const int width = a % 40000;
    check(u_padleft(s.c_str(), t.c_str(), &width));
    check(u_padcenter(s.c_str(), t.c_str(), &width));
    check(u_strstuff(s.c_str(), &a, &b, t.c_str()));
    check(u_reverse(s.c_str()));
    check(u_upper(s.c_str()));
    check(u_mid(s.c_str(), &a, &b));
    check(u_linewrap(s.c_str(), &a, &b));
    check(u_convertsymbols(s.c_str(), t.c_str(), r.c_str()));
    check(u_replacestring(s.c_str(), t.c_str(), r.c_str(), &a, &b));

    Source src{s};
    blobcallback blob{}, out{};
    blob.blob_get_segment = get;
    blob.blob_handle = &src;
    blob.blob_total_length = static_cast<ISC_LONG>(s.size());
    out.blob_put_segment = put;
    out.blob_handle = &written;
    written.clear();
    // The function must hand back the very output record it was given, whatever the arguments.
    if (u_blobreplacestring(&blob, t.c_str(), r.c_str(), &a, &b, &out) != &out) std::abort();
    int32_t i = 0;
    // Runs to written.size() rather than to a NUL, so bytes after an embedded NUL are checked too;
    // a blob result has no 32767-byte limit to test.
    while (static_cast<std::size_t>(i) < written.size()) {
        UChar32 c;
        U8_NEXT(written.data(), i, static_cast<int32_t>(written.size()), c);
        if (c < 0) std::abort();
    }
    return 0;
}
