#include "tarvo/blob.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace tarvo {

namespace {
constexpr std::size_t kMaxSegment = 65535;

// Reads segments until `total` bytes have arrived or the server has no more. A blob may hold empty
// segments, so an empty delivery does not end the reading by itself; but no blob holds more empty
// segments than it has segments, so a reader that keeps delivering nothing cannot keep us here.
// next(room) returns where the next segment goes and how much room there is; took(p, got) is told
// what arrived.
template <class Next, class Took>
void read_segments(const Blob* b, std::size_t total, Next&& next, Took&& took)
{
    const long empty_allowed = std::max<long>(b->blob_number_segments, 0) + 1;
    long empty = 0;
    std::size_t filled = 0;
    while (filled < total) {
        auto [where, room] = next(total - filled);
        unsigned short got = 0;
        if (b->blob_get_segment(b->blob_handle, where, room, &got) == 0) break;
        // A reader that claims more than it was offered is not trusted beyond the offer.
        got = std::min(got, room);
        if (got == 0 && ++empty > empty_allowed) break;
        took(where, got);
        filled += got;
    }
}
}  // namespace

std::string read_blob_bytes(const Blob* b)
{
    std::string bytes;
    if (blob_is_null(b) || b->blob_total_length <= 0 || !b->blob_get_segment) return bytes;
    const std::size_t total = static_cast<std::size_t>(b->blob_total_length);
    bytes.resize(total);
    std::size_t filled = 0;
    read_segments(
        b, total,
        [&](std::size_t left) {
            return std::pair{reinterpret_cast<ISC_UCHAR*>(&bytes[filled]),
                             static_cast<unsigned short>(std::min(left, kMaxSegment))};
        },
        [&](ISC_UCHAR*, unsigned short got) { filled += got; });
    bytes.resize(filled);
    return bytes;
}

std::string_view trim_trailing_space(std::string_view s) noexcept
{
    std::size_t n = s.size();
    while (n > 0 && std::isspace(static_cast<unsigned char>(s[n - 1]))) --n;
    return s.substr(0, n);
}

std::string read_blob_text(const Blob* b)
{
    std::string bytes = read_blob_bytes(b);
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string::npos) bytes.resize(nul);
    bytes.resize(trim_trailing_space(bytes).size());
    return bytes;
}

void write_blob_bytes(Blob* out, std::string_view bytes) noexcept
{
    if (!out || !out->blob_put_segment) return;
    static const ISC_UCHAR nothing = 0;   // an empty view may carry no pointer at all
    const auto* p = bytes.empty() ? &nothing : reinterpret_cast<const ISC_UCHAR*>(bytes.data());
    std::size_t left = bytes.size();
    do {
        const auto n = static_cast<unsigned short>(std::min(left, kMaxSegment));
        out->blob_put_segment(out->blob_handle, p, n);
        p += n;
        left -= n;
    } while (left > 0);
}

void copy_blob_segments(const Blob* from, Blob* out)
{
    if (blob_is_null(from) || from->blob_total_length <= 0 || !from->blob_get_segment) return;
    if (!out || !out->blob_put_segment) return;
    const auto total = static_cast<std::size_t>(from->blob_total_length);
    // No segment is longer than the blob or than one segment length can say, so a buffer of that
    // size takes every segment whole and the copy keeps the segment boundaries.
    std::string buffer(std::min(total, kMaxSegment), '\0');
    const auto room = static_cast<unsigned short>(buffer.size());
    auto* p = reinterpret_cast<ISC_UCHAR*>(buffer.data());
    read_segments(
        from, total, [&](std::size_t) { return std::pair{p, room}; },
        [&](ISC_UCHAR* seg, unsigned short got) { out->blob_put_segment(out->blob_handle, seg, got); });
}

}  // namespace tarvo
