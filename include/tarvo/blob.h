// Reading text blobs from, and writing them into, the server's blob records. Every blob function
// of the library reads and writes through these operations and nowhere else.
//
// Memory: a blob may hold gigabytes, and the server runs every call in its own process. So blobs
// are read in chunks through one buffer and result blobs are written as they are produced, in
// segments; no call holds a whole blob unless its result is that blob text (read_blob_text). The
// bounds below keep the working memory of every blob function under 64 MiB, whatever its
// arguments, and the size of every result blob at kMaxResultBlob bytes.
#pragma once

#include "tarvo/frame.h"
#include "tarvo/search.h"

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

using Blob = blobcallback;   // the record the server hands in; BLOBCALLBACK is a pointer to it

// What one segment length (an unsigned 16-bit number) can carry.
inline constexpr std::size_t kMaxSegment = 65535;

// The longest result blob a function writes. A result that would be longer is not written: the
// call gives SQL NULL in the legacy form and an SQL error in the UDR form (refuse_blob_result).
// The blob record gives a blob's length as a signed 32-bit number, so a result blob must stay well
// below 2 GiB to be read back by another call at all.
inline constexpr std::uint64_t kMaxResultBlob = std::uint64_t{1} << 30;

// Bytes read from the server per chunk: enough segments to fill it are read before any of them is
// looked at.
inline constexpr std::size_t kReadChunk = 65536;

// The first chunk of a reading is this small, and each later one twice the one before, up to the
// full chunk: a function that has its answer from the start of a blob (a prefix, an early line, an
// early hit) then reads little more than that start, while a reading of the whole blob spends only
// a handful of extra reads on it.
inline constexpr std::size_t kFirstRead = 1024;

// The most memory a run of white space may take while it is held back (TrailingSpaceCut): a run of
// one repeated byte, or of repeated copies of the same stable text, takes almost nothing however
// long it is; a run of mixed white space takes about a byte a byte.
inline constexpr std::size_t kMaxHeldSpace = std::size_t{8} << 20;

// Why a result blob is refused, in the words of the bounds above.
inline constexpr const char* kResultTooLong = "the result blob would exceed 1073741824 bytes";
inline constexpr const char* kTextSpaceTooLong =
    "the blob text holds a run of white space too long to hold back (over 8388608 bytes of mixed white space)";
inline constexpr const char* kBlobReadCut =
    "the server ended the reading of the blob before its end (the statement was cancelled, or the blob could not be read)";
inline constexpr const char* kResultSpaceTooLong =
    "the result holds a run of white space too long to hold back (over 8388608 bytes of mixed white space)";
static_assert(kMaxResultBlob == 1073741824 && kMaxHeldSpace == 8388608, "the messages name the bounds");

// SQL NULL travels as a null blob handle (the record itself is always there).
inline bool blob_is_null(const Blob* b) noexcept { return !b || !b->blob_handle; }

// The blob's stored bytes, read segment by segment until blob_total_length bytes have arrived or
// the server delivers no more, through one buffer of at most `chunk` bytes. A NULL blob has no
// bytes. Allocates the buffer on the first read (std::bad_alloc).
//
// The server ends a reading early, with fewer bytes than the blob's length, when it stops the
// statement (a cancel, a lost client, a shutdown) or cannot read the blob: a read then throws
// CallFailed(kBlobReadCut), so that the call stops at once and never passes off what it made of
// part of the blob as its answer.
//
// next() delivers first pieces that grow from `first` bytes to `chunk` (kFirstRead): a caller that
// knows how many bytes it needs asks for them as its first piece.
class BlobReader {
public:
    explicit BlobReader(const Blob* b, std::size_t chunk = kReadChunk, std::size_t first = kFirstRead) noexcept;
    // The next bytes, as many segments as fill the piece under way (valid until the next read),
    // empty once there are no more.
    std::string_view next();
    // The next segment as the server delivered it (it may be empty); false once there are no more.
    bool next_segment(std::string_view& segment);
    // Reads as many segments as fit into the room bytes at where (the caller's memory, not this
    // reader's buffer); the bytes delivered.
    std::size_t read_into(unsigned char* where, std::size_t room);
    // The length the record gives the blob (0 for a NULL blob).
    std::size_t claimed() const noexcept { return total_; }
    // True once the server has delivered everything there is.
    bool done() const noexcept { return done_; }

private:
    // One read of at most room bytes into where; false once the reading has ended.
    bool read(unsigned char* where, std::size_t room, unsigned short& got);
    // The buffer, at least size bytes of it.
    unsigned char* buffer(std::size_t size);
    const Blob* blob_;
    std::size_t total_ = 0, filled_ = 0, capacity_ = 0, piece_ = 0, allocated_ = 0;
    long empty_allowed_ = 0, empty_ = 0;
    bool done_ = true;
    std::unique_ptr<unsigned char[]> buffer_;
};

// The blob text in chunks: the stored bytes up to the first NUL. Trailing white space is still in
// it; TextEnd says where the text ends, TrailingSpaceCut cuts it off.
class BlobTextReader {
public:
    explicit BlobTextReader(const Blob* b, std::size_t chunk = kReadChunk, std::size_t first = kFirstRead) noexcept
        : bytes_(b, chunk, first)
    {
    }
    // The next chunk of the text, empty at its end.
    std::string_view next();
    // Offset in the text of the chunk next() returned last.
    std::uint64_t offset() const noexcept { return offset_; }
    // True once the whole text has been delivered.
    bool done() const noexcept { return ended_ || bytes_.done(); }

private:
    BlobReader bytes_;
    std::uint64_t offset_ = 0, next_offset_ = 0;
    bool ended_ = false;
};

// The white-space class of the C library in the server's locale, each byte value looked up at
// most once a call (most calls meet only a few of them).
class SpaceSet {
public:
    SpaceSet() noexcept { known_.fill(-1); }
    bool operator()(unsigned char c) const noexcept
    {
        if (known_[c] < 0) known_[c] = std::isspace(c) != 0;
        return known_[c] != 0;
    }
    // Length of s without its trailing white space.
    std::size_t trimmed(std::string_view s) const noexcept;
    // Length of the white space that s starts with.
    std::size_t leading(std::string_view s) const noexcept;

private:
    mutable std::array<signed char, 256> known_;
};

// Where a text that arrives in chunks ends once its trailing white space is removed: just after the
// last byte that is not white space among those seen so far.
class TextEnd {
public:
    explicit TextEnd(const SpaceSet& spaces) noexcept : spaces_(spaces) {}
    // Looks at the next chunk, which starts at text offset `at`.
    void see(std::string_view chunk, std::uint64_t at) noexcept;
    std::uint64_t end() const noexcept { return end_; }
    // The stored byte at end() (the first byte of the trailing white space), 0 when the stored text
    // ends there (or that byte has not arrived yet).
    unsigned char byte_at_end() const noexcept { return byte_at_end_; }

private:
    const SpaceSet& spaces_;
    std::uint64_t end_ = 0;
    unsigned char byte_at_end_ = 0;
    // Before any byte that is not white space the text ends at 0, so the first byte to arrive is
    // the one at the end: a text of white space only has one there too.
    bool byte_pending_ = true;
};

// The first occurrence of a pattern in a text that arrives in pieces: bytes compared exactly, or
// through StringUpTab. The search carries its state from piece to piece (tarvo/search.h): no piece
// is looked at twice, and no more than the pattern's length is kept between pieces.
class StreamSearch {
public:
    StreamSearch(std::string_view pattern, bool nocase);
    // Looks at the next piece of the text; true once the pattern has been found.
    bool feed(std::string_view piece);
    bool found() const noexcept { return found_; }
    std::uint64_t position() const noexcept { return position_; }   // text offset, once found

private:
    ByteFinder finder_;
    bool found_ = false;
    std::uint64_t position_ = 0, fed_ = 0;
};

// Where bytes go, piece by piece: false once the receiver wants (or can take) no more.
class ByteSink {
public:
    virtual bool put(std::string_view bytes) = 0;
    // Asked before n bytes are put in many pieces: false when they can never all be taken.
    virtual bool will_take(std::uint64_t /*n*/) { return true; }

protected:
    ~ByteSink() = default;
};

// A ByteSink that hands every piece to a callable bool(std::string_view).
template <class F>
class CallSink final : public ByteSink {
public:
    explicit CallSink(F f) : f_(std::move(f)) {}
    bool put(std::string_view bytes) override { return f_(bytes); }

private:
    F f_;
};

// A run of white space held back, in little memory (see kMaxHeldSpace).
class SpaceRun {
public:
    bool empty() const noexcept { return entries_.empty(); }
    // The bytes held, repeated copies counted.
    std::uint64_t size() const noexcept { return size_; }
    // Holds a copy of bytes, or (stable) a reference to bytes that stay valid while they are held.
    // False when the run would need more than kMaxHeldSpace bytes; it is then only fit to be
    // dropped.
    bool hold(std::string_view bytes, bool stable);
    // Hands the held bytes to `to` in order and empties the run; false when `to` refused them.
    bool release(ByteSink& to);
    void clear() noexcept;

private:
    struct Entry {
        const char* data;          // stable bytes, or nullptr for bytes of literal_ from offset
        std::size_t offset, size;  // one copy
        std::uint64_t repeat;      // copies in a row
    };
    bool fits(std::size_t more_literal, std::size_t more_entries);
    bool hold_repeated(unsigned char c, std::uint64_t n);
    std::vector<char> literal_;
    std::vector<Entry> entries_;
    std::uint64_t size_ = 0;
};

// Passes a text on without its trailing white space: a run of white space is held back until more
// text follows it, and dropped at the end (drop()).
class TrailingSpaceCut final : public ByteSink {
public:
    TrailingSpaceCut(ByteSink& next, const SpaceSet& spaces) noexcept : next_(next), spaces_(spaces) {}
    bool put(std::string_view bytes) override { return put(bytes, false); }
    // stable: the bytes stay valid until the end of the text and may be held by reference.
    bool put(std::string_view bytes, bool stable);
    void drop() noexcept
    {
        short_size_ = 0;
        run_.clear();
    }
    // True when a put failed because the held run outgrew kMaxHeldSpace.
    bool held_too_long() const noexcept { return too_long_; }

private:
    bool hold(std::string_view bytes, bool stable);
    bool release();
    ByteSink& next_;
    const SpaceSet& spaces_;
    // A short run is held here, the common case between two words; a longer one in run_.
    std::array<char, 64> short_;
    std::size_t short_size_ = 0;
    SpaceRun run_;
    std::string_view blank_;   // stable bytes known to be all white space
    bool too_long_ = false;
};

// Gives a result blob up: the function cannot produce it. Notes why (note_failure) and clears the
// record's handle, which makes the server read the result as SQL NULL in the legacy form; the UDR
// form discards the blob and reports the failure.
void refuse_blob_result(Blob* result, const char* why) noexcept;

// Writes a result blob: buffered bytes go out in segments of kMaxSegment bytes as they fill up;
// put_segment writes a segment of its own. The result never grows beyond kMaxResultBlob bytes: a
// write that would pass that refuses the result, and nothing more is written.
class BlobWriter final : public ByteSink {
public:
    explicit BlobWriter(Blob* out) noexcept : out_(out) {}
    bool put(std::string_view bytes) override
    {
        // The common case, a piece that fits into the segment under way.
        if (buffer_ && bytes.size() <= kMaxSegment - used_ && bytes.size() <= kMaxResultBlob - size_ && !failed_) {
            std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
            size_ += bytes.size();
            return true;
        }
        return put_slow(bytes);
    }
    bool will_take(std::uint64_t n) override;
    bool put_segment(std::string_view bytes);
    // Writes what is buffered, at least one (empty) segment, so the result is an empty blob rather
    // than none. False when the result was refused.
    bool finish();
    bool failed() const noexcept { return failed_; }
    // Refuses the result (refuse_blob_result) unless it already is.
    void fail(const char* why) noexcept;

private:
    bool put_slow(std::string_view bytes);
    bool count(std::size_t n) noexcept;
    void flush();
    Blob* out_;
    std::unique_ptr<char[]> buffer_;   // the segment under way, kMaxSegment bytes
    std::size_t used_ = 0;
    std::uint64_t size_ = 0;
    bool failed_ = false, wrote_ = false;
};

// Runs the body of a function with a blob result. No exception leaves it: no memory, or any other
// failure, refuses the result. Returns the record, as the server expects.
template <class F>
Blob* blob_result(Blob* result, F&& body) noexcept
{
    if (!result) return nullptr;
    try {
        body();
    } catch (const std::bad_alloc&) {
        refuse_blob_result(result, "out of memory");
    } catch (const CallFailed& e) {
        refuse_blob_result(result, e.what());
    } catch (...) {
        refuse_blob_result(result, "the result could not be computed");
    }
    return result;
}

// The stored bytes of a blob held in memory, served again through a blob record of their own, as
// often as asked (replay()). Used where a computation runs twice over one input.
class HeldBlob {
public:
    // Reads the blob whole when it holds at most limit bytes; false (nothing kept) when it holds
    // more. A NULL blob is held as NULL. May throw std::bad_alloc.
    bool hold(const Blob* b, std::size_t limit);
    // A record that reads the held bytes from their start; valid while this object lives.
    const Blob* replay() noexcept;

private:
    static short get_segment(void* handle, ISC_UCHAR* buffer, ISC_USHORT size, ISC_USHORT* got);
    std::string bytes_;
    std::size_t at_ = 0;
    bool null_ = true;
    Blob record_{};
};

// The most input a function with a blob result reads into memory to learn its result's length
// before writing any of it (write_sized_result).
inline constexpr std::size_t kSizedInput = std::size_t{8} << 20;

// Writes the result blob that compute(input, writer) produces from one input blob. most(n) is an
// upper bound of the result's length for an input of n bytes. When that bound shows the result
// fits within kMaxResultBlob, the input is read once, as it comes, and the result written as it is
// made. Otherwise, when the input holds at most kSizedInput bytes, it is read into memory once and
// the computation runs first into a writer that only counts: a result over kMaxResultBlob is then
// refused before any of it reaches the server, instead of after a gigabyte has been stored and
// thrown away. A longer input is read once, as it comes, and an oversize result refused when it
// passes the limit. May throw.
template <class Compute, class Bound>
void write_sized_result(const Blob* input, Blob* result, Compute&& compute, Bound&& most);

// The longest text that replacing occurrences of a find of find_length units by a replacement of
// repl_length bytes can make of a text of length bytes: occurrences do not overlap, so there are
// at most length / find_length of them, and each one, taking at least find_length bytes, grows the
// text by at most repl_length - find_length bytes. find_length is not 0.
constexpr std::uint64_t replaced_length_bound(std::uint64_t length, std::uint64_t find_length,
                                              std::uint64_t repl_length) noexcept
{
    const std::uint64_t growth = repl_length > find_length ? repl_length - find_length : 0;
    return length + length / find_length * growth;
}

// The bytes of the blob as they are stored. A NULL blob gives an empty string. The whole blob is in
// memory: only for a caller whose result is the blob itself. May throw std::bad_alloc.
std::string read_blob_bytes(const Blob* b);

// The blob text: the bytes up to the first NUL, trailing white space (isspace in the server's
// locale) removed. The whole text is in memory, as read_blob_bytes.
std::string read_blob_text(const Blob* b);

// Removes trailing white space from a text view.
std::string_view trim_trailing_space(std::string_view s) noexcept;

// Appends bytes to a result blob in segments of at most 65535 bytes (what one segment length can
// carry). An empty text still writes one empty segment, so the result is an empty blob, not NULL.
void write_blob_bytes(Blob* out, std::string_view bytes) noexcept;

// Copies the stored bytes of a blob into a result blob, segment by segment as they arrive, through
// one work buffer (no whitespace removed, no whole copy in memory), until blob_total_length bytes
// have passed or the server delivers no more. A NULL blob copies nothing. False when the writer
// refused the result. May throw std::bad_alloc.
bool copy_blob_segments(const Blob* from, BlobWriter& out);
// The same into a result record of its own.
bool copy_blob_segments(const Blob* from, Blob* out);

namespace detail {
// A result record that takes every segment and keeps none: the counting run of write_sized_result.
struct CountingRecord {
    static void put_segment(void*, const ISC_UCHAR*, ISC_USHORT) {}
    char handle = 0;
    Blob record{};
    CountingRecord() noexcept
    {
        record.blob_handle = &handle;
        record.blob_put_segment = &put_segment;
    }
};
// Refuses result for the reason the counting run gave (a copy: the reason lives in the very
// buffer that refusing writes again).
void refuse_as_counted(Blob* result);
}  // namespace detail

template <class Compute, class Bound>
void write_sized_result(const Blob* input, Blob* result, Compute&& compute, Bound&& most)
{
    const std::uint64_t length =
        blob_is_null(input) || input->blob_total_length <= 0 ? 0 : static_cast<std::uint64_t>(input->blob_total_length);
    HeldBlob held;
    if (most(length) > kMaxResultBlob && held.hold(input, kSizedInput)) {
        detail::CountingRecord counting;
        BlobWriter dry(&counting.record);
        compute(held.replay(), dry);
        if (dry.failed()) {
            detail::refuse_as_counted(result);
            return;
        }
        input = held.replay();
    }
    BlobWriter out(result);
    compute(input, out);
}

}  // namespace tarvo

// The blob text in a result block (to_result non-zero, cut at 32767 bytes) or in a heap block from
// malloc of the text's length plus one, which the caller releases with free. A NULL blob (or a
// missing record) gives the empty text; nullptr only when no memory can be had. Exported for the
// modules that link against this one; not an SQL function.
extern "C" TARVO_EXPORT char* intern_blobaspchar(const tarvo::Blob* blob, int to_result);
