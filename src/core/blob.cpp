// The blob records of include/tarvo/blob.h: reading, writing and the limits of result blobs.
#include "tarvo/blob.h"
#include "tarvo/byte_scan.h"
#include "tarvo/case_tables.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace tarvo {

namespace {

// Every byte value once, so that a run of one repeated byte can be held as a reference.
constexpr std::array<char, 256> kEveryByte = [] {
    std::array<char, 256> a{};
    for (int i = 0; i < 256; ++i) a[static_cast<std::size_t>(i)] = static_cast<char>(i);
    return a;
}();

// Runs of at least this many equal bytes are held as a count rather than as bytes.
constexpr std::size_t kCountedRun = 8;

}  // namespace

// ---- reading

BlobReader::BlobReader(const Blob* b, std::size_t chunk, std::size_t first) noexcept : blob_(b)
{
    if (blob_is_null(b) || b->blob_total_length <= 0 || !b->blob_get_segment) return;
    total_ = static_cast<std::size_t>(b->blob_total_length);
    // No read delivers more than the blob holds, so a short blob needs no larger buffer.
    capacity_ = std::max<std::size_t>(1, std::min(chunk, total_));
    piece_ = std::max<std::size_t>(1, std::min(first, capacity_));
    // A blob may hold empty segments, so an empty delivery does not end the reading by itself; but
    // no blob holds more empty segments than it has segments, so a reader that keeps delivering
    // nothing cannot keep us here.
    empty_allowed_ = std::max<long>(b->blob_number_segments, 0) + 1;
    done_ = false;
}

unsigned char* BlobReader::buffer(std::size_t size)
{
    // Not cleared: every byte handed out has been read into it first. A reading that stops after
    // its first piece never takes the full chunk; one that goes on takes it at once, rather than
    // growing piece by piece (the allocator would hand back and fetch memory from the system for
    // each of the larger pieces).
    if (allocated_ < size) {
        const std::size_t want = allocated_ == 0 ? size : capacity_;
        buffer_.reset();
        buffer_.reset(new unsigned char[want]);
        allocated_ = want;
    }
    return buffer_.get();
}

bool BlobReader::read(unsigned char* where, std::size_t room, unsigned short& got)
{
    got = 0;
    if (done_) return false;
    const auto offer = static_cast<unsigned short>(std::min({room, total_ - filled_, kMaxSegment}));
    if (blob_->blob_get_segment(blob_->blob_handle, where, offer, &got) == 0) {
        got = 0;
        done_ = true;
        if (filled_ < total_) throw CallFailed(kBlobReadCut);
        return false;
    }
    // A reader that claims more than it was offered is not trusted beyond the offer.
    got = std::min(got, offer);
    if (got == 0 && ++empty_ > empty_allowed_) {
        done_ = true;
        return false;
    }
    filled_ += got;
    if (filled_ >= total_) done_ = true;
    return true;
}

std::size_t BlobReader::read_into(unsigned char* where, std::size_t room)
{
    std::size_t n = 0;
    unsigned short got = 0;
    while (n < room && read(where + n, room - n, got)) n += got;
    return n;
}

std::string_view BlobReader::next()
{
    if (done_) return {};
    const std::size_t piece = piece_;
    piece_ = std::min(2 * piece_, capacity_);
    unsigned char* b = buffer(piece);
    return {reinterpret_cast<const char*>(b), read_into(b, piece)};
}

bool BlobReader::next_segment(std::string_view& segment)
{
    if (done_) return false;
    unsigned char* b = buffer(capacity_);
    unsigned short got = 0;
    if (!read(b, capacity_, got)) return false;
    segment = {reinterpret_cast<const char*>(b), got};
    return true;
}

std::string_view BlobTextReader::next()
{
    if (ended_) return {};
    std::string_view chunk = bytes_.next();
    if (const void* nul = chunk.empty() ? nullptr : std::memchr(chunk.data(), '\0', chunk.size())) {
        chunk = chunk.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - chunk.data()));
        ended_ = true;
    }
    if (chunk.empty()) ended_ = true;
    offset_ = next_offset_;
    next_offset_ += chunk.size();
    return chunk;
}

std::string read_blob_bytes(const Blob* b)
{
    // Read in place: the whole blob is this function's result.
    BlobReader r(b);
    std::string bytes(r.claimed(), '\0');
    bytes.resize(r.read_into(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()));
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
    std::string text = read_blob_bytes(b);
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    text.resize(trim_trailing_space(text).size());
    return text;
}

// ---- the end of a text

std::size_t SpaceSet::trimmed(std::string_view s) const noexcept
{
    return trimmed_length(s, *this);
}

std::size_t SpaceSet::leading(std::string_view s) const noexcept
{
    return leading_space_length(s, *this);
}

void TextEnd::see(std::string_view chunk, std::uint64_t at) noexcept
{
    if (chunk.empty()) return;
    if (byte_pending_) {
        byte_at_end_ = static_cast<unsigned char>(chunk[0]);
        byte_pending_ = false;
    }
    const std::size_t k = spaces_.trimmed(chunk);
    if (k == 0) return;
    end_ = at + k;
    byte_pending_ = k == chunk.size();
    byte_at_end_ = byte_pending_ ? 0 : static_cast<unsigned char>(chunk[k]);
}

// ---- searching

StreamSearch::StreamSearch(std::string_view pattern, bool nocase) : finder_(pattern, nocase)
{
    found_ = pattern.empty();   // an empty pattern is found at the start, even of an empty text
}

bool StreamSearch::feed(std::string_view piece)
{
    if (found_) return true;
    const std::size_t end = finder_.scan(piece, 0);
    if (end != std::string_view::npos) {
        found_ = true;
        position_ = fed_ + end - finder_.length();
    }
    fed_ += piece.size();
    return found_;
}

// ---- holding white space back

bool SpaceRun::fits(std::size_t more_literal, std::size_t more_entries)
{
    // The memory taken, not only what is held, stays within the bound: storage grows by doubling,
    // but only as far as the bound leaves room (vector reserves exactly what it is asked for).
    const std::size_t literal = literal_.size() + more_literal, entries = entries_.size() + more_entries;
    if (literal > literal_.capacity()) {
        const std::size_t room = kMaxHeldSpace - entries_.capacity() * sizeof(Entry);
        if (literal > room) return false;
        literal_.reserve(std::min(std::max(literal, 2 * literal_.capacity()), room));
    }
    if (entries > entries_.capacity()) {
        const std::size_t room = (kMaxHeldSpace - literal_.capacity()) / sizeof(Entry);
        if (entries > room) return false;
        entries_.reserve(std::min(std::max(entries, 2 * entries_.capacity()), room));
    }
    return true;
}

bool SpaceRun::hold_repeated(unsigned char c, std::uint64_t n)
{
    const char* one = &kEveryByte[c];
    if (!entries_.empty()) {
        Entry& last = entries_.back();
        if (last.data == one) {
            last.repeat += n;
            return true;
        }
        if (!last.data) {
            // Equal bytes at the end of the copied bytes join the run once it is long enough to count.
            std::size_t tail = 0;
            while (tail < last.size && tail < kCountedRun &&
                   static_cast<unsigned char>(literal_[literal_.size() - 1 - tail]) == c)
                ++tail;
            if (tail + n < kCountedRun) {
                if (!fits(static_cast<std::size_t>(n), 0)) return false;
                literal_.insert(literal_.end(), static_cast<std::size_t>(n), static_cast<char>(c));
                last.size += static_cast<std::size_t>(n);
                return true;
            }
            literal_.resize(literal_.size() - tail);
            last.size -= tail;
            if (last.size == 0) entries_.pop_back();
            n += tail;
        }
    }
    if (n >= kCountedRun) {
        if (!fits(0, 1)) return false;
        entries_.push_back({one, 0, 1, n});
        return true;
    }
    if (!fits(static_cast<std::size_t>(n), 1)) return false;
    entries_.push_back({nullptr, literal_.size(), static_cast<std::size_t>(n), 1});
    literal_.insert(literal_.end(), static_cast<std::size_t>(n), static_cast<char>(c));
    return true;
}

bool SpaceRun::hold(std::string_view bytes, bool stable)
{
    if (bytes.empty()) return true;
    // A reference pays off only for bytes longer than the entry that holds it.
    if (stable && bytes.size() >= sizeof(Entry)) {
        if (!entries_.empty() && entries_.back().data == bytes.data() && entries_.back().size == bytes.size()) {
            ++entries_.back().repeat;
        } else {
            if (!fits(0, 1)) return false;
            entries_.push_back({bytes.data(), 0, bytes.size(), 1});
        }
        size_ += bytes.size();
        return true;
    }
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t j = i + 1;
        while (j < bytes.size() && bytes[j] == bytes[i]) ++j;
        if (!hold_repeated(static_cast<unsigned char>(bytes[i]), j - i)) return false;
        size_ += j - i;
        i = j;
    }
    return true;
}

bool SpaceRun::release(ByteSink& to)
{
    char block[4096];
    bool ok = true;
    for (const Entry& e : entries_) {
        const char* p = e.data ? e.data : literal_.data() + e.offset;
        if (e.repeat == 1 || e.size >= sizeof block) {
            for (std::uint64_t k = 0; ok && k < e.repeat; ++k) ok = to.put({p, e.size});
        } else {
            // Repeated copies go out a block at a time.
            const std::size_t per = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof block / e.size, e.repeat));
            for (std::size_t k = 0; k < per; ++k) std::memcpy(block + k * e.size, p, e.size);
            for (std::uint64_t left = e.repeat; ok && left > 0;) {
                const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, per));
                ok = to.put({block, n * e.size});
                left -= n;
            }
        }
        if (!ok) break;
    }
    clear();
    return ok;
}

void SpaceRun::clear() noexcept
{
    literal_.clear();
    entries_.clear();
    size_ = 0;
}

bool TrailingSpaceCut::hold(std::string_view bytes, bool stable)
{
    if (run_.empty() && short_size_ + bytes.size() <= short_.size()) {
        std::memcpy(short_.data() + short_size_, bytes.data(), bytes.size());
        short_size_ += bytes.size();
        return true;
    }
    if (short_size_ > 0) {
        const bool ok = run_.hold({short_.data(), short_size_}, false);
        short_size_ = 0;
        if (!ok) return false;
    }
    return run_.hold(bytes, stable);
}

bool TrailingSpaceCut::release()
{
    if (short_size_ > 0) {
        const std::size_t n = short_size_;
        short_size_ = 0;
        return next_.put({short_.data(), n});
    }
    return run_.release(next_);
}

bool TrailingSpaceCut::put(std::string_view bytes, bool stable)
{
    if (bytes.empty()) return true;
    // The same stable white space again (a replacement made of it) needs no second look.
    const bool blank = stable && bytes.data() == blank_.data() && bytes.size() == blank_.size();
    const std::size_t k = blank ? 0 : spaces_.trimmed(bytes);
    if (stable && k == 0) blank_ = bytes;
    if (k > 0) {
        // A run too long for what follows is refused before any of it goes on.
        const std::uint64_t held = short_size_ + run_.size();
        if (held > 0 && (!next_.will_take(held + k) || !release())) return false;
        if (!next_.put(bytes.substr(0, k))) return false;
    }
    if (k < bytes.size() && !hold(bytes.substr(k), stable)) {
        too_long_ = true;
        return false;
    }
    return true;
}

// ---- writing

bool HeldBlob::hold(const Blob* b, std::size_t limit)
{
    bytes_.clear();
    null_ = blob_is_null(b);
    if (null_) return true;
    if (b->blob_total_length > 0 && static_cast<std::size_t>(b->blob_total_length) > limit) return false;
    BlobReader reader(b);
    for (std::string_view c = reader.next(); !c.empty(); c = reader.next()) bytes_.append(c);
    return true;
}

const Blob* HeldBlob::replay() noexcept
{
    at_ = 0;
    record_ = Blob{};
    if (null_) return &record_;   // no handle: SQL NULL
    record_.blob_get_segment = &get_segment;
    record_.blob_handle = this;
    record_.blob_total_length = static_cast<ISC_LONG>(bytes_.size());
    record_.blob_max_segment = static_cast<ISC_LONG>(std::min(bytes_.size(), kMaxSegment));
    record_.blob_number_segments = static_cast<ISC_LONG>((bytes_.size() + kMaxSegment - 1) / kMaxSegment);
    return &record_;
}

short HeldBlob::get_segment(void* handle, ISC_UCHAR* buffer, ISC_USHORT size, ISC_USHORT* got)
{
    auto* self = static_cast<HeldBlob*>(handle);
    const std::size_t n = std::min<std::size_t>(size, self->bytes_.size() - self->at_);
    std::memcpy(buffer, self->bytes_.data() + self->at_, n);
    self->at_ += n;
    *got = static_cast<ISC_USHORT>(n);
    return n > 0 ? 1 : 0;
}

void detail::refuse_as_counted(Blob* result)
{
    const char* noted = tarvo_call_failure(0);
    const std::string why = noted ? noted : kResultTooLong;
    refuse_blob_result(result, why.c_str());
}

void refuse_blob_result(Blob* result, const char* why) noexcept
{
    note_failure("%s", why);
    if (result) result->blob_handle = nullptr;
}

void BlobWriter::fail(const char* why) noexcept
{
    if (failed_) return;
    failed_ = true;
    refuse_blob_result(out_, why);
}

bool BlobWriter::count(std::size_t n) noexcept
{
    if (failed_) return false;
    if (!out_ || !out_->blob_handle || !out_->blob_put_segment) {
        failed_ = true;   // nowhere to write: nothing to refuse either
        return false;
    }
    if (n > kMaxResultBlob - size_) {
        fail(kResultTooLong);
        return false;
    }
    size_ += n;
    return true;
}

void BlobWriter::flush()
{
    if (used_ == 0) return;
    out_->blob_put_segment(out_->blob_handle, reinterpret_cast<const ISC_UCHAR*>(buffer_.get()),
                           static_cast<unsigned short>(used_));
    used_ = 0;
    wrote_ = true;
}

bool BlobWriter::will_take(std::uint64_t n)
{
    if (failed_) return false;
    if (n <= kMaxResultBlob - size_) return true;
    fail(kResultTooLong);
    return false;
}

bool BlobWriter::put_slow(std::string_view bytes)
{
    if (bytes.empty()) return !failed_;
    if (!count(bytes.size())) return false;
    if (!buffer_) buffer_.reset(new char[kMaxSegment]);
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), kMaxSegment - used_);
        std::memcpy(buffer_.get() + used_, bytes.data(), n);
        used_ += n;
        bytes.remove_prefix(n);
        if (used_ == kMaxSegment) flush();
    }
    return true;
}

bool BlobWriter::put_segment(std::string_view bytes)
{
    if (!count(bytes.size())) return false;
    flush();
    static const ISC_UCHAR nothing = 0;   // an empty view may carry no pointer at all
    const auto* p = bytes.empty() ? &nothing : reinterpret_cast<const ISC_UCHAR*>(bytes.data());
    std::size_t left = bytes.size();
    do {
        const auto n = static_cast<unsigned short>(std::min(left, kMaxSegment));
        out_->blob_put_segment(out_->blob_handle, p, n);
        p += n;
        left -= n;
    } while (left > 0);
    wrote_ = true;
    return true;
}

bool BlobWriter::finish()
{
    if (failed_ || !count(0)) return false;
    flush();
    if (!wrote_) put_segment({});
    return true;
}

void write_blob_bytes(Blob* out, std::string_view bytes) noexcept
{
    BlobWriter w(out);
    w.put_segment(bytes);
}

bool copy_blob_segments(const Blob* from, BlobWriter& out)
{
    // No segment is longer than the blob or than one segment length can say, so a buffer of that
    // size takes every segment whole and the copy keeps the segment boundaries.
    BlobReader r(from, kMaxSegment);
    std::string_view segment;
    while (r.next_segment(segment))
        if (!out.put_segment(segment)) return false;
    return true;
}

bool copy_blob_segments(const Blob* from, Blob* out)
{
    BlobWriter w(out);
    return copy_blob_segments(from, w);
}

}  // namespace tarvo
