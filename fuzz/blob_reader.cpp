// The blob reader under any content, segment size and claimed total length, and the blob writer
// with what it read.
#include "fuzz_input.h"
#include "tarvo/blob.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct Source {
    std::string bytes;
    std::size_t pos = 0;
    unsigned short segment = 1;
};

short get(void* h, ISC_UCHAR* buf, ISC_USHORT size, ISC_USHORT* len)
{
    auto* s = static_cast<Source*>(h);
    const std::size_t n = std::min<std::size_t>({s->bytes.size() - s->pos, size, s->segment});
    *len = static_cast<ISC_USHORT>(n);
    if (n == 0) return 0;
    std::memcpy(buf, s->bytes.data() + s->pos, n);
    s->pos += n;
    return 1;
}

std::size_t written = 0;
void put(void*, const ISC_UCHAR*, ISC_USHORT len) { written += len; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvo_fuzz::Input in(data, size);
    Source src;
    src.segment = static_cast<unsigned short>(in.number<std::uint8_t>() % 200 + 1);
    // The claimed length may disagree with what the reader delivers, in either direction.
    const int claimed_extra = in.number<std::int8_t>();
    src.bytes = in.text();
    blobcallback rec{};
    rec.blob_get_segment = get;
    rec.blob_put_segment = put;
    rec.blob_handle = &src;
    rec.blob_total_length = std::max(0, static_cast<int>(src.bytes.size()) + claimed_extra);
    const std::string text = tarvo::read_blob_text(&rec);
    if (text.size() > static_cast<std::size_t>(rec.blob_total_length)) std::abort();
    written = 0;
    tarvo::write_blob_bytes(&rec, text);
    if (written != text.size()) std::abort();
    return 0;
}
