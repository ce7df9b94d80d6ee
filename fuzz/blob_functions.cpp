// Every blob function under any content, segment size and claimed blob figures (which may disagree
// with what the reader delivers): results stay inside their buffers, written segments never pass
// 65535 bytes, and text results never pass 32767.
#include "fuzz_input.h"
#include "memory_blob.h"
#include "tarvo/blob.h"
#include "tarvo/entry_points.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

using tarvo_test::MemoryBlob;


namespace {

// A blob of the fuzzer's bytes in its segment size, NULL when asked, its claimed length off by
// `claimed_extra`; read again from the start by every call.
MemoryBlob source(std::string bytes, unsigned short segment, bool null, int claimed_extra = 0)
{
    MemoryBlob b = null ? MemoryBlob::null_blob(std::move(bytes), segment) : MemoryBlob(std::move(bytes), segment);
    b.claim_length(static_cast<long long>(b.length()) + claimed_extra);
    return b;
}

void check_text(char* p, std::size_t limit = tarvo::kMaxText)
{
    if (!p) return;
    if (std::strlen(p) > limit) std::abort();
    std::free(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvo_fuzz::Input in(data, size);
    const auto a_segment = static_cast<unsigned short>(in.number<std::uint8_t>() % 200 + 1);
    const auto b_segment = static_cast<unsigned short>(in.number<std::uint8_t>() % 200 + 1);
    const int claimed_extra = in.number<std::int8_t>();
    const std::uint8_t flags = in.number<std::uint8_t>();
    const int n = in.number<int>(), m = in.number<int>();
    const int repeat = in.number<std::uint8_t>() % 80;
    std::string a_bytes = in.text();
    std::string b_bytes = in.text();
    const std::string pattern = in.text(), repl = in.text();
    // Grow the first blob past one result block and one segment now and then.
    const std::string unit = a_bytes;
    for (int i = 0; i < repeat && a_bytes.size() < 140000; ++i) a_bytes += unit;
    const std::size_t a_size = a_bytes.size(), b_size = b_bytes.size();
    MemoryBlob a = source(std::move(a_bytes), a_segment, flags & 1, claimed_extra);
    MemoryBlob b = source(std::move(b_bytes), b_segment, flags & 2);

    std::free(intern_blobaspchar(a.fresh(), 0));
    check_text(intern_blobaspchar(a.fresh(), 1));
    check_text(blobaspchar(a.fresh()));
    std::free(blobsize(a.fresh()));
    std::free(b_strpos(pattern.c_str(), a.fresh()));
    std::free(b_textpos(pattern.c_str(), a.fresh()));
    std::free(blobsubstr(a.fresh(), pattern.c_str()));
    std::free(b_strcmp(a.fresh(), b.fresh()));
    std::free(blobcompare(a.fresh(), b.fresh()));
    std::free(blobwordcount(a.fresh()));
    std::free(bloblinecount(a.fresh()));
    check_text(blobline(a.fresh(), &n));
    check_text(blobleft(a.fresh(), &n));
    check_text(blobright(a.fresh(), &n));
    check_text(blobmid(a.fresh(), &n, &m), m < 0 ? 0 : static_cast<std::size_t>(m));
    check_text(r_blobmid(a.fresh(), &n, &m), m < 0 ? 0 : static_cast<std::size_t>(m));
    check_text(excelblob(a.fresh()), tarvo::kMaxText);

    MemoryBlob out = MemoryBlob::counting_result();
    if (strblob(pattern.c_str(), out.fresh()) != out.get()) std::abort();
    if (out.written_size() > pattern.size()) std::abort();
    blobcat(a.fresh(), b.fresh(), out.fresh());
    if (out.written_size() > a_size + 2 + b_size) std::abort();
    blobcatstr(a.fresh(), repl.c_str(), out.fresh());
    const int all = n & 1, nocase = m & 1;
    blobreplacestring(a.fresh(), pattern.c_str(), repl.c_str(), &all, &nocase, out.fresh());
    return 0;
}
