// Every blob function under any content, segment size and claimed blob figures (which may disagree
// with what the reader delivers): results stay inside their buffers, written segments never pass
// 65535 bytes, and text results never pass 32767.
#include "fuzz_input.h"
#include "tarvo/blob.h"
#include "tarvo/entry_points.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

using tarvo::Blob;


namespace {

// A blob source that can be read again from the start for every call.
struct Source {
    std::string bytes;
    // Must stay above zero: fresh() divides by it, and with zero get() would report the end at
    // once.
    unsigned short segment = 1;
    int claimed_extra = 0;
    bool null = false;
    std::size_t pos = 0;
    Blob record{};

    // Delivers the smallest of what is left, the caller's room and the segment size. Five bytes in
    // segments of 2 arrive as 2, 2 and 1; the next call sets the length to 0 and returns 0 for the
    // end.
    static short get(void* h, ISC_UCHAR* buf, ISC_USHORT room, ISC_USHORT* len)
    {
        auto* s = static_cast<Source*>(h);
        const std::size_t n = std::min<std::size_t>({s->bytes.size() - s->pos, room, s->segment});
        *len = static_cast<ISC_USHORT>(n);
        if (n == 0) return 0;
        std::memcpy(buf, s->bytes.data() + s->pos, n);
        s->pos += n;
        return 1;
    }

    // Rewinds and rebuilds the same record, so a pointer from an earlier call sees the reset too.
    // The handle is this object's address, so the Source must not move while the record is in use.
    Blob* fresh()
    {
        pos = 0;
        record = Blob{};
        record.blob_get_segment = get;
        record.blob_handle = null ? nullptr : this;
        // Only the claim is shifted, not what get() delivers. It stops at zero: 3 bytes with an
        // extra of -10 claim 0.
        record.blob_total_length = std::max(0, static_cast<int>(bytes.size()) + claimed_extra);
        record.blob_max_segment = segment;
        // An exact multiple claims one segment too many: 4 bytes in segments of 2 claim 3 while
        // get() delivers 2.
        record.blob_number_segments = static_cast<int>(bytes.size() / segment + 1);
        return &record;
    }
};

// Adds up the segment lengths and drops the content, so the checks on it are about size alone.
struct Sink {
    std::size_t written = 0;
    Blob record{};
    static void put(void* h, const ISC_UCHAR*, ISC_USHORT len) { static_cast<Sink*>(h)->written += len; }
    Blob* fresh()
    {
        written = 0;
        record = Blob{};
        record.blob_put_segment = put;
        record.blob_handle = this;
        return &record;
    }
};

// Takes ownership of the block and frees it; a null result is accepted.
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
    Source a, b;
    a.segment = static_cast<unsigned short>(in.number<std::uint8_t>() % 200 + 1);
    b.segment = static_cast<unsigned short>(in.number<std::uint8_t>() % 200 + 1);
    a.claimed_extra = in.number<std::int8_t>();
    const std::uint8_t flags = in.number<std::uint8_t>();
    a.null = flags & 1;
    b.null = flags & 2;
    const int n = in.number<int>(), m = in.number<int>();
    const int repeat = in.number<std::uint8_t>() % 80;
    a.bytes = in.text();
    b.bytes = in.text();
    const std::string pattern = in.text(), repl = in.text();
    // Grow the first blob past one result block and one segment now and then.
    const std::string unit = a.bytes;
    // Appends a copy of the original text, so growth is linear: 3 bytes with a repeat of 79 become
    // 240. An empty text stays empty.
    for (int i = 0; i < repeat && a.bytes.size() < 140000; ++i) a.bytes += unit;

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
    // A negative count allows nothing but an empty text or null.
    check_text(blobmid(a.fresh(), &n, &m), m < 0 ? 0 : static_cast<std::size_t>(m));
    check_text(r_blobmid(a.fresh(), &n, &m), m < 0 ? 0 : static_cast<std::size_t>(m));
    check_text(excelblob(a.fresh()), tarvo::kMaxText);

    Sink out;
    if (strblob(pattern.c_str(), out.fresh()) != &out.record) std::abort();
    if (out.written > pattern.size()) std::abort();
    blobcat(a.fresh(), b.fresh(), out.fresh());
    // The sum leaves two bytes beyond both contents. fresh() zeroed the counter, so strblob's
    // output is not included.
    if (out.written > a.bytes.size() + 2 + b.bytes.size()) std::abort();
    blobcatstr(a.fresh(), repl.c_str(), out.fresh());
    const int all = n & 1, nocase = m & 1;
    blobreplacestring(a.fresh(), pattern.c_str(), repl.c_str(), &all, &nocase, out.fresh());
    return 0;
}
