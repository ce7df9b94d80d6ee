// A blob held in memory behind the server's BLOBCALLBACK record, for the unit tests, the benchmarks
// and the fuzz harnesses alike: a text blob delivered in segments of a chosen size, or a result
// blob that collects what a function writes. A generated blob makes its bytes on demand, so a blob
// of gigabytes costs no memory; a counting result keeps only how much was written and its ends; a
// stalled blob is a faulty reader that keeps answering "more to come" with nothing.
#pragma once

#include "tarvo/blob.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo_test {

class MemoryBlob {
public:
    // Writes the n bytes at offset `at` of a generated blob into out.
    using Fill = std::function<void(std::uint64_t at, char* out, std::size_t n)>;

    explicit MemoryBlob(std::string bytes, unsigned short segment = 80) : bytes_(std::move(bytes)), segment_(segment)
    {
        init(bytes_.size());
    }
    // A record with no handle: SQL NULL. With bytes, fresh() keeps it NULL all the same.
    static MemoryBlob null_blob(std::string bytes = {}, unsigned short segment = 80)
    {
        MemoryBlob b(std::move(bytes), segment);
        b.null_ = true;
        b.init(b.length_);
        return b;
    }
    static MemoryBlob result() { return MemoryBlob(""); }
    // The bytes delivered in segments of these lengths in turn (none of them 0), as a server
    // delivers a blob stored by many writes of different sizes.
    static MemoryBlob split(std::string bytes, std::vector<unsigned short> lengths)
    {
        MemoryBlob b(std::move(bytes), *std::max_element(lengths.begin(), lengths.end()));
        b.splits_ = std::move(lengths);
        b.init(b.length_);
        return b;
    }
    // A blob of `length` bytes made by fill.
    static MemoryBlob generated(std::uint64_t length, Fill fill, unsigned short segment = 65535)
    {
        MemoryBlob b("", segment);
        b.fill_ = std::move(fill);
        b.init(length);
        return b;
    }
    // `unit` repeated, then `tail`, `length` bytes in all.
    static MemoryBlob periodic(std::uint64_t length, std::string unit, std::string tail = {}, unsigned short segment = 65535)
    {
        // The pattern laid out once, long enough that every segment is one copy from it.
        std::string laid;
        while (laid.size() < std::size_t{segment} + unit.size()) laid += unit;
        return generated(
            length,
            [=](std::uint64_t at, char* out, std::size_t n) {
                const std::uint64_t tail_at = length - tail.size();
                const std::size_t body = static_cast<std::size_t>(std::min<std::uint64_t>(n, at < tail_at ? tail_at - at : 0));
                std::memcpy(out, laid.data() + at % unit.size(), body);
                for (std::size_t i = body; i < n; ++i) out[i] = tail[at + i - tail_at];
            },
            segment);
    }
    // A result blob that keeps only the size, the number of segments, the first and the last bytes
    // of what is written. With touch_every_byte it also reads every byte written, so that a segment
    // pointing outside its buffer shows under AddressSanitizer.
    static MemoryBlob counting_result(bool touch_every_byte = false)
    {
        MemoryBlob b("");
        b.counting_ = true;
        b.touching_ = touch_every_byte;
        return b;
    }
    // A faulty reader: its record claims `length` bytes in `segments` segments, and every read
    // delivers nothing while answering that more is to come.
    static MemoryBlob stalled(ISC_LONG length, ISC_LONG segments)
    {
        MemoryBlob b("");
        b.stalled_ = true;
        b.record_.blob_total_length = length;
        b.record_.blob_number_segments = segments;
        return b;
    }
    MemoryBlob(const MemoryBlob& other)
        : bytes_(other.bytes_), segment_(other.segment_), fill_(other.fill_), null_(other.null_),
          counting_(other.counting_), touching_(other.touching_), stalled_(other.stalled_), splits_(other.splits_)
    {
        init(other.length_);
        record_.blob_total_length = other.record_.blob_total_length;
        record_.blob_number_segments = other.record_.blob_number_segments;
        if (!other.record_.blob_handle) record_.blob_handle = nullptr;
    }
    MemoryBlob& operator=(const MemoryBlob&) = delete;

    // The record as it stands: reading goes on where the last read stopped.
    tarvo::Blob* get() { return &record_; }
    // The record once more for a new call: read again from the start, nothing written yet. What the
    // record claims beyond the held bytes (claim_length) stays claimed.
    tarvo::Blob* fresh()
    {
        const ISC_LONG claimed = record_.blob_total_length;
        pos_ = 0;
        written_.clear();
        head_.clear();
        tail_.clear();
        segments_.clear();
        written_size_ = written_sum_ = 0;
        segment_count_ = longest_ = 0;
        init(length_);
        record_.blob_total_length = claimed;
        return &record_;
    }
    // The record claims a total length other than the bytes it holds (clamped at zero).
    void claim_length(long long total)
    {
        record_.blob_total_length = static_cast<ISC_LONG>(std::clamp<long long>(total, 0, INT32_MAX));
    }

    std::uint64_t length() const { return length_; }
    const std::string& written() const { return written_; }
    const std::vector<std::size_t>& written_segments() const { return segments_; }
    std::uint64_t written_size() const { return written_size_; }
    std::size_t written_segment_count() const { return segment_count_; }
    std::size_t longest_segment() const { return longest_; }
    const std::string& written_head() const { return counting_ ? head_ : written_; }   // first 64 bytes
    std::string written_tail() const   // last 64 bytes
    {
        return counting_ ? tail_ : written_.substr(written_.size() - std::min<std::size_t>(64, written_.size()));
    }
    // The record's handle, which a function clears when it refuses its result (SQL NULL).
    bool refused() const { return record_.blob_handle == nullptr; }

private:
    void init(std::uint64_t length)
    {
        length_ = length;
        record_ = tarvo::Blob{};
        record_.blob_get_segment = &MemoryBlob::read;
        record_.blob_put_segment = &MemoryBlob::write;
        record_.blob_lseek = nullptr;
        record_.blob_handle = null_ ? nullptr : this;
        record_.blob_total_length = static_cast<ISC_LONG>(std::min<std::uint64_t>(length, INT32_MAX));
        record_.blob_max_segment = segment_;
        record_.blob_number_segments = static_cast<ISC_LONG>((length + segment_ - 1) / segment_);
        split_at_ = 0;
        split_left_ = splits_.empty() ? 0 : splits_[0];
        if (!splits_.empty()) {
            std::uint64_t segments = 0;
            for (std::uint64_t at = 0; at < length; ++segments) at += splits_[segments % splits_.size()];
            record_.blob_number_segments = static_cast<ISC_LONG>(segments);
        }
    }
    static short read(void* h, ISC_UCHAR* buf, ISC_USHORT size, ISC_USHORT* len)
    {
        auto* self = static_cast<MemoryBlob*>(h);
        if (self->stalled_) {
            *len = 0;
            return 1;
        }
        const std::uint64_t left = self->length_ - self->pos_;
        const std::uint64_t segment = self->splits_.empty() ? self->segment_ : self->split_left_;
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>({left, size, segment}));
        *len = static_cast<ISC_USHORT>(n);
        if (n == 0) return 0;
        // A read shorter than the segment leaves the rest of it for the next read.
        if (!self->splits_.empty() && (self->split_left_ -= n) == 0)
            self->split_left_ = self->splits_[++self->split_at_ % self->splits_.size()];
        if (self->fill_) self->fill_(self->pos_, reinterpret_cast<char*>(buf), n);
        else std::memcpy(buf, self->bytes_.data() + self->pos_, n);
        self->pos_ += n;
        return 1;
    }
    static void write(void* h, const ISC_UCHAR* buf, ISC_USHORT len)
    {
        auto* self = static_cast<MemoryBlob*>(h);
        if (len > 0 && !buf) std::abort();   // a segment of bytes from nowhere
        const std::string_view piece(reinterpret_cast<const char*>(buf), len);
        self->written_size_ += len;
        ++self->segment_count_;
        self->longest_ = std::max<std::size_t>(self->longest_, len);
        if (!self->counting_) {
            self->written_.append(piece);
            self->segments_.push_back(len);
            return;
        }
        if (self->touching_)
            for (const char c : piece) self->written_sum_ += static_cast<unsigned char>(c);
        if (self->head_.size() < 64) self->head_.append(piece.substr(0, 64 - self->head_.size()));
        self->tail_.append(piece.substr(piece.size() - std::min<std::size_t>(64, piece.size())));
        if (self->tail_.size() > 64) self->tail_.erase(0, self->tail_.size() - 64);
    }

    std::string bytes_;
    unsigned short segment_;
    Fill fill_;
    bool null_ = false, counting_ = false, touching_ = false, stalled_ = false;
    std::uint64_t length_ = 0, pos_ = 0;
    std::string written_, head_, tail_;
    std::vector<std::size_t> segments_;
    std::vector<unsigned short> splits_;
    std::size_t split_at_ = 0, split_left_ = 0;
    std::uint64_t written_size_ = 0, written_sum_ = 0;
    std::size_t segment_count_ = 0, longest_ = 0;
    tarvo::Blob record_{};
};

// The signature the blob replacement functions share (blobreplacestring, u_blobreplacestring), for
// benchmarks and tests that run one body over both.
using BlobReplace = tarvo::Blob* (*)(const tarvo::Blob*, const char*, const char*, const int*, const int*, tarvo::Blob*);

}  // namespace tarvo_test
