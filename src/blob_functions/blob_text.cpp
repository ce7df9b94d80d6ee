// Text blobs read as text: the blob's figures, the whole text, searches, comparisons, word and
// line counts, lines and substrings, and the spreadsheet field.
//
// The blob text is the blob's bytes up to the first NUL with trailing white space removed. A blob
// may be far larger than any memory a call should take, so every function here reads the blob in
// chunks and keeps only what its answer needs: searches keep a pattern's length of bytes, counts and
// comparisons a few numbers, a text result the at most 32767 bytes it returns. Where the text ends
// is known only once its last byte that is not white space has passed; a function that has what it
// needs reads on only until it sees that the text goes on.
#include "tarvo/blob.h"
#include "tarvo/byte_scan.h"
#include "tarvo/case_tables.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/replace.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using tarvo::Blob;

namespace tarvo {

namespace {

// count bytes of the blob text from start (at most kMaxText of them): read up to there, and then
// only until a byte that is not white space shows that the text reaches past them.
std::string text_slice(const Blob* blob, std::uint64_t start, std::uint64_t count)
{
    const std::uint64_t stop = start + std::min<std::uint64_t>(count, kMaxText);
    const SpaceSet spaces;
    TextEnd end(spaces);
    // The first piece holds the whole slice when the blob goes on after it with text; only
    // white space there makes the reading go on.
    BlobTextReader reader(blob, kReadChunk, static_cast<std::size_t>(stop));
    std::string kept;
    kept.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(stop - start, 4096)));
    for (std::string_view c = reader.next(); !c.empty(); c = reader.next()) {
        const std::uint64_t at = reader.offset();
        end.see(c, at);
        if (at + c.size() > start && at < stop) {
            const std::uint64_t from = std::max(start, at), to = std::min(stop, at + c.size());
            kept.append(c.substr(static_cast<std::size_t>(from - at), static_cast<std::size_t>(to - from)));
        }
        if (at + c.size() >= stop && end.end() >= stop) break;
    }
    if (end.end() <= start) return {};
    kept.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kept.size(), end.end() - start)));
    return kept;
}

// Runs f on a non-NULL blob; a NULL blob gives SQL NULL without reading.
template <class F>
auto on_blob(const Blob* blob, F&& f) noexcept -> decltype(f())
{
    if (blob_is_null(blob)) return nullptr;
    return guarded(std::forward<F>(f));
}

// count bytes of the text from start, with start and count limited to the blob's stored length
// total (trailing white space included), so that positions count in the blob as stored; a range
// that reaches into the removed white space ends where the text ends.
char* mid_result(const Blob* blob, std::int64_t start, std::int64_t count) noexcept
{
    return on_blob(blob, [&] {
        const std::int64_t total = blob->blob_total_length > 0 ? blob->blob_total_length : 0;
        if (start < 0) start = 0;
        if (start > total) start = total;
        if (count < 0) count = 0;
        if (count > total - start) count = total - start;
        return text_result(text_slice(blob, static_cast<std::uint64_t>(start), static_cast<std::uint64_t>(count)));
    });
}

int* figure(const Blob* blob, ISC_LONG Blob::*field) noexcept
{
    if (blob_is_null(blob)) return nullptr;
    return int_result(blob->*field);
}

// The first occurrence of pattern that lies wholly in the text.
int* position(const char* pattern, const Blob* blob, bool nocase, int base, int missing) noexcept
{
    if (!pattern) return nullptr;
    return on_blob(blob, [&] {
        const std::size_t m = std::strlen(pattern);
        const SpaceSet spaces;
        TextEnd end(spaces);
        StreamSearch search(pattern, nocase);
        BlobTextReader reader(blob);
        for (std::string_view c = reader.next(); !c.empty(); c = reader.next()) {
            end.see(c, reader.offset());
            // Found, and the text reaches past it: no later byte can change the answer.
            if (search.feed(c) && end.end() >= search.position() + m) break;
        }
        // An occurrence reaching into the trailing white space is not in the text, and neither is
        // any later one.
        const bool in_text = search.found() && search.position() + m <= end.end();
        return int_result(in_text ? static_cast<int>(search.position()) + base : missing);
    });
}

// Where the texts of two blobs first differ: the byte of each there (0 where a text has ended), or
// equal. Both are read side by side up to their first difference, and each then only as far as it
// takes to know whether its text reaches that far.
struct Difference {
    bool equal;
    unsigned char a, b;
};

class TextCursor {
public:
    TextCursor(const Blob* blob, const SpaceSet& spaces) : reader_(blob), end_(spaces) {}
    // The bytes not yet consumed; empty at the end of the text.
    std::string_view rest()
    {
        while (i_ == chunk_.size() && !done_) {
            chunk_ = reader_.next();
            i_ = 0;
            if (chunk_.empty()) done_ = true;
            else end_.see(chunk_, reader_.offset());
        }
        return chunk_.substr(i_);
    }
    void consume(std::size_t n) noexcept { i_ += n; }
    // Reads on until the text is known to reach past offset at (or until its end).
    void reach(std::uint64_t at)
    {
        while (end_.end() <= at && !rest().empty()) consume(rest().size());
    }
    const TextEnd& end() const noexcept { return end_; }

private:
    BlobTextReader reader_;
    TextEnd end_;
    std::string_view chunk_;
    std::size_t i_ = 0;
    bool done_ = false;
};

Difference compare_texts(const Blob* a, const Blob* b)
{
    const SpaceSet spaces;
    TextCursor ca(a, spaces), cb(b, spaces);
    std::uint64_t d = 0;   // the first offset where the stored texts differ
    unsigned char ra = 0, rb = 0;
    for (;;) {
        const std::string_view sa = ca.rest(), sb = cb.rest();
        const std::size_t n = std::min(sa.size(), sb.size());
        const std::size_t k = static_cast<std::size_t>(std::mismatch(sa.begin(), sa.begin() + n, sb.begin()).first - sa.begin());
        d += k;
        if (k < n || n == 0) {
            ra = k < sa.size() ? static_cast<unsigned char>(sa[k]) : 0;
            rb = k < sb.size() ? static_cast<unsigned char>(sb[k]) : 0;
            break;
        }
        ca.consume(n);
        cb.consume(n);
    }
    if (ra == 0 && rb == 0) return {true, 0, 0};   // the same stored text, so the same text
    ca.reach(d);
    cb.reach(d);
    // A text that does not reach past d is known whole; the other one reaches at least as far.
    const std::uint64_t ea = ca.end().end(), eb = cb.end().end();
    if (ea > d && eb > d) return {false, ra, rb};
    if (ea == eb) return {true, 0, 0};
    // One text ends at m, before the other; the longer one's byte at m is the byte both stored
    // texts hold there (m < d), or the one at the difference.
    if (ea < eb) return {false, 0, ea < d ? ca.end().byte_at_end() : rb};
    return {false, eb < d ? cb.end().byte_at_end() : ra, 0};
}

}  // namespace

}  // namespace tarvo

// The blob text in a result block (to_result non-zero, cut at 32767 bytes) or in a heap block from
// malloc of the text's length plus one, which the caller releases with free. A NULL blob (or a
// missing record) gives the empty text; nullptr only when no memory can be had.
extern "C" TARVO_EXPORT char* intern_blobaspchar(const Blob* blob, int to_result)
{
    return tarvo::guarded([&]() -> char* {
        if (to_result) return tarvo::text_result(tarvo::text_slice(blob, 0, tarvo::kMaxText));
        // The whole text is the result here.
        const std::string text = tarvo::read_blob_text(blob);
        auto* p = static_cast<char*>(std::malloc(text.size() + 1));
        if (!p) return nullptr;
        std::memcpy(p, text.c_str(), text.size() + 1);
        return p;
    });
}

extern "C" TARVO_EXPORT int* blobsize(const Blob* blob)
{
    return tarvo::figure(blob, &Blob::blob_total_length);
}

extern "C" TARVO_EXPORT int* blobsegmentcount(const Blob* blob)
{
    return tarvo::figure(blob, &Blob::blob_number_segments);
}

extern "C" TARVO_EXPORT int* blobmaxsegmentlength(const Blob* blob)
{
    return tarvo::figure(blob, &Blob::blob_max_segment);
}

extern "C" TARVO_EXPORT char* blobaspchar(const Blob* blob)
{
    if (tarvo::blob_is_null(blob)) return nullptr;
    return intern_blobaspchar(blob, 1);
}

extern "C" TARVO_EXPORT int* b_strpos(const char* pattern, const Blob* blob)
{
    return tarvo::position(pattern, blob, false, 1, 0);
}

extern "C" TARVO_EXPORT int* b_textpos(const char* pattern, const Blob* blob)
{
    return tarvo::position(pattern, blob, true, 1, 0);
}

extern "C" TARVO_EXPORT int* blobsubstr(const Blob* blob, const char* pattern)
{
    return tarvo::position(pattern, blob, false, 0, -1);
}

// The second blob's text against the first's: positive when a's text sorts before b's. The value
// is the C library's strcmp of the two texts, which only their first difference decides.
extern "C" TARVO_EXPORT int* b_strcmp(const Blob* a, const Blob* b)
{
    if (tarvo::blob_is_null(a) || tarvo::blob_is_null(b)) return nullptr;
    return tarvo::guarded([&] {
        const tarvo::Difference d = tarvo::compare_texts(a, b);
        const char ta[2] = {static_cast<char>(d.a), '\0'}, tb[2] = {static_cast<char>(d.b), '\0'};
        return tarvo::int_result(std::strcmp(tb, ta));
    });
}

extern "C" TARVO_EXPORT int* blobcompare(const Blob* a, const Blob* b)
{
    if (tarvo::blob_is_null(a) || tarvo::blob_is_null(b)) return nullptr;
    return tarvo::guarded([&] { return tarvo::int_result(tarvo::compare_texts(a, b).equal); });
}

// Words are separated by space, tab and line feed only: a carriage return belongs to a word. A
// word that begins in the trailing white space (a carriage return there) is not in the text, so
// the count stands as it was at the last byte that is not white space.
extern "C" TARVO_EXPORT int* blobwordcount(const Blob* blob)
{
    return tarvo::on_blob(blob, [&] {
        const tarvo::SpaceSet spaces;
        tarvo::BlobTextReader reader(blob);
        std::uint64_t words = 0, in_text = 0;
        bool inside = false;
        for (std::string_view c = reader.next(); !c.empty(); c = reader.next()) {
            // Only the chunk's own trailing white space is looked at byte by byte; the words up to
            // its last byte that is not white space are what the text holds so far.
            const std::size_t text = spaces.trimmed(c);
            words += tarvo::count_word_starts(c.substr(0, text), inside);
            if (text) in_text = words;
            words += tarvo::count_word_starts(c.substr(text), inside);
        }
        return tarvo::int_result(static_cast<int>(in_text));
    });
}

// Line feeds in the text, plus one when the text is not empty; the line feeds of the trailing
// white space do not count, so a final line break adds no line.
extern "C" TARVO_EXPORT int* bloblinecount(const Blob* blob)
{
    return tarvo::on_blob(blob, [&] {
        const tarvo::SpaceSet spaces;
        tarvo::BlobTextReader reader(blob);
        std::uint64_t feeds = 0, lines = 0;
        for (std::string_view c = reader.next(); !c.empty(); c = reader.next()) {
            const std::size_t text = spaces.trimmed(c);
            feeds += tarvo::count_byte(c.substr(0, text), '\n');
            if (text) lines = feeds + 1;
            feeds += tarvo::count_byte(c.substr(text), '\n');
        }
        return tarvo::int_result(static_cast<int>(lines));
    });
}

// Line n counted from 1 (n of 1 or less is the first line), without its line feed and one carriage
// return before it; empty when the text has fewer lines. Keeps at most the 32767 bytes it returns.
extern "C" TARVO_EXPORT char* blobline(const Blob* blob, const int* n)
{
    if (!n) return nullptr;
    return tarvo::on_blob(blob, [&] {
        const tarvo::SpaceSet spaces;
        tarvo::TextEnd end(spaces);
        tarvo::BlobTextReader reader(blob);
        long long skip = *n > 1 ? static_cast<long long>(*n) - 1 : 0;   // line feeds before the line
        std::uint64_t line_start = 0, line_length = 0;
        bool in_line = skip == 0, line_feed = false;
        char last = '\0';
        std::string kept;
        for (std::string_view c = reader.next(); !c.empty(); c = reader.next()) {
            const std::uint64_t at = reader.offset();
            end.see(c, at);
            std::size_t i = 0;
            while (!in_line && i < c.size()) {
                const void* lf = std::memchr(c.data() + i, '\n', c.size() - i);
                if (!lf) {
                    i = c.size();
                    break;
                }
                i = static_cast<std::size_t>(static_cast<const char*>(lf) - c.data()) + 1;
                if (--skip == 0) {
                    in_line = true;
                    line_start = at + i;
                }
            }
            if (in_line && !line_feed && i < c.size()) {
                std::string_view part = c.substr(i);
                if (const void* lf = std::memchr(part.data(), '\n', part.size())) {
                    part = part.substr(0, static_cast<std::size_t>(static_cast<const char*>(lf) - part.data()));
                    line_feed = true;
                }
                kept.append(part.substr(0, std::min(part.size(), tarvo::kMaxText - kept.size())));
                line_length += part.size();
                if (!part.empty()) last = part.back();
            }
            // The line and its line feed are known, and the text goes on after them.
            if (line_feed && end.end() > line_start + line_length) break;
        }
        if (!in_line || end.end() <= line_start) return tarvo::text_result({});
        std::uint64_t length = std::min(line_length, end.end() - line_start);
        // Only a line that ends at its line feed inside the text loses a carriage return.
        if (line_feed && end.end() > line_start + line_length && last == '\r') --length;
        return tarvo::text_result(std::string_view(kept).substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(length, kept.size()))));
    });
}

extern "C" TARVO_EXPORT char* blobmid(const Blob* blob, const int* start, const int* count)
{
    if (tarvo::any_null(start, count)) return nullptr;
    return tarvo::mid_result(blob, *start, *count);
}

extern "C" TARVO_EXPORT char* r_blobmid(const Blob* blob, const int* start, const int* count)
{
    if (tarvo::any_null(start, count)) return nullptr;
    return tarvo::mid_result(blob, static_cast<std::int64_t>(*start) - 1, *count);
}

extern "C" TARVO_EXPORT char* blobleft(const Blob* blob, const int* n)
{
    if (!n) return nullptr;
    return tarvo::mid_result(blob, 0, *n);
}

extern "C" TARVO_EXPORT char* blobright(const Blob* blob, const int* n)
{
    if (!n || tarvo::blob_is_null(blob)) return nullptr;
    const std::int64_t total = blob->blob_total_length > 0 ? blob->blob_total_length : 0;
    return tarvo::mid_result(blob, total - *n, *n);
}

// The field of the text; only bytes that the field can still take are looked at, and after that
// only until the text is known to go on. The content that trailing white space added is cut off.
extern "C" TARVO_EXPORT char* excelblob(const Blob* blob)
{
    return tarvo::on_blob(blob, [&] {
        const tarvo::SpaceSet spaces;
        tarvo::BlobTextReader reader(blob);
        tarvo::ExcelField field;
        std::size_t in_text = 0;   // content made from bytes up to the last one not white space
        for (std::string_view c = reader.next(); !c.empty(); c = reader.next()) {
            const std::size_t k = spaces.trimmed(c);
            if (k > 0) {
                field.append(c.substr(0, k));
                in_text = field.content();
            }
            field.append(c.substr(k));
            if (field.full() && in_text == field.content()) break;
        }
        field.cut(in_text);
        return tarvo::text_result(std::move(field).close());
    });
}
