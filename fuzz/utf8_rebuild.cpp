// Functions that rebuild a UTF-8 text (padding, insertion, reversal, case mapping, replacement,
// line wrapping, symbol translation, the blob replacement) under any arguments: every result is
// NULL or well-formed UTF-8 within a result block.
#include "fuzz_input.h"
#include "memory_blob.h"
#include "tarvo/blob.h"
#include "tarvo/entry_points.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdlib>

namespace {

using tarvo_test::MemoryBlob;

void check(char* result)
{
    if (!result) return;
    const std::size_t n = std::strlen(result);
    int32_t i = 0;
    while (static_cast<std::size_t>(i) < n) {
        UChar32 c;
        U8_NEXT(result, i, static_cast<int32_t>(n), c);
        if (c < 0) std::abort();
    }
    if (n > 32767) std::abort();
    std::free(result);
}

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

    MemoryBlob blob(s, 7);
    MemoryBlob out = MemoryBlob::result();
    if (u_blobreplacestring(blob.get(), t.c_str(), r.c_str(), &a, &b, out.get()) != out.get()) std::abort();
    const std::string& written = out.written();
    int32_t i = 0;
    while (static_cast<std::size_t>(i) < written.size()) {
        UChar32 c;
        U8_NEXT(written.data(), i, static_cast<int32_t>(written.size()), c);
        if (c < 0) std::abort();
    }
    return 0;
}
