// Text blobs read as text: the blob's figures, the whole text, searches, comparisons, word and
// line counts, lines and substrings, and the spreadsheet field.
//
// The blob text is the blob's bytes up to the first NUL with trailing white space removed. Searches,
// counts and comparisons read the whole blob, whatever its length; a text result is cut at 32767
// bytes, the most a result block holds.
#include "tarvo/blob.h"
#include "tarvo/case_tables.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/replace.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

using tarvo::Blob;

// The blob text in a result block (to_result non-zero, cut at 32767 bytes) or in a heap block from
// malloc of the text's length plus one, which the caller releases with free. A NULL blob (or a
// missing record) gives the empty text; nullptr only when no memory can be had.
extern "C" TARVO_EXPORT char* intern_blobaspchar(const Blob* blob, int to_result)
{
    return tarvo::guarded([&]() -> char* {
        const std::string text = tarvo::read_blob_text(blob);
        if (to_result) return tarvo::text_result(text);
        auto* p = static_cast<char*>(std::malloc(text.size() + 1));
        if (!p) return nullptr;
        std::memcpy(p, text.c_str(), text.size() + 1);
        return p;
    });
}

namespace tarvo {

namespace {

// Runs f on the blob text of a non-NULL blob; a NULL blob gives SQL NULL without reading.
template <class F>
auto on_text(const Blob* blob, F&& f) noexcept -> decltype(f(std::string()))
{
    if (blob_is_null(blob)) return nullptr;
    return guarded([&] { return f(read_blob_text(blob)); });
}

// count bytes of the text from start, with start and count limited to the blob's stored length
// total (trailing white space included), so that positions count in the blob as stored; a range
// that reaches into the removed white space ends where the text ends.
char* mid_result(const Blob* blob, std::int64_t start, std::int64_t count) noexcept
{
    return on_text(blob, [&](const std::string& text) {
        const std::int64_t total = blob->blob_total_length > 0 ? blob->blob_total_length : 0;
        if (start < 0) start = 0;
        if (start > total) start = total;
        if (count < 0) count = 0;
        if (count > total - start) count = total - start;
        const std::string_view t(text);
        const auto from = static_cast<std::size_t>(start);
        if (from >= t.size()) return text_result({});
        return text_result(t.substr(from, static_cast<std::size_t>(count)));
    });
}

int* figure(const Blob* blob, ISC_LONG Blob::*field) noexcept
{
    if (blob_is_null(blob)) return nullptr;
    return int_result(blob->*field);
}

int* position(const char* pattern, const Blob* blob, bool nocase, int base, int missing) noexcept
{
    if (!pattern) return nullptr;
    return on_text(blob, [&](const std::string& text) {
        const std::size_t at = nocase ? mapped(StringUpTab, text).find(mapped(StringUpTab, pattern))
                                      : text.find(pattern);
        return int_result(at == std::string::npos ? missing : static_cast<int>(at) + base);
    });
}

}  // namespace

}  // namespace tarvo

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

// The second blob's text against the first's: positive when a's text sorts before b's.
extern "C" TARVO_EXPORT int* b_strcmp(const Blob* a, const Blob* b)
{
    if (tarvo::blob_is_null(a) || tarvo::blob_is_null(b)) return nullptr;
    return tarvo::guarded([&] {
        const std::string ta = tarvo::read_blob_text(a), tb = tarvo::read_blob_text(b);
        return tarvo::int_result(std::strcmp(tb.c_str(), ta.c_str()));
    });
}

extern "C" TARVO_EXPORT int* blobcompare(const Blob* a, const Blob* b)
{
    if (tarvo::blob_is_null(a) || tarvo::blob_is_null(b)) return nullptr;
    return tarvo::guarded([&] { return tarvo::int_result(tarvo::read_blob_text(a) == tarvo::read_blob_text(b)); });
}

// Words are separated by space, tab and line feed only: a carriage return belongs to a word.
extern "C" TARVO_EXPORT int* blobwordcount(const Blob* blob)
{
    return tarvo::on_text(blob, [](const std::string& text) {
        int words = 0;
        bool inside = false;
        for (const char c : text) {
            const bool separator = c == ' ' || c == '\t' || c == '\n';
            if (!separator && !inside) ++words;
            inside = !separator;
        }
        return tarvo::int_result(words);
    });
}

// The text never ends in white space, so a final line break adds no line.
extern "C" TARVO_EXPORT int* bloblinecount(const Blob* blob)
{
    return tarvo::on_text(blob, [](const std::string& text) {
        int lines = 0;
        for (const char c : text) lines += c == '\n';
        return tarvo::int_result(text.empty() ? 0 : lines + 1);
    });
}

// Line n counted from 1 (n of 1 or less is the first line), without its line feed and one carriage
// return before it; empty when the text has fewer lines.
extern "C" TARVO_EXPORT char* blobline(const Blob* blob, const int* n)
{
    if (!n) return nullptr;
    return tarvo::on_text(blob, [&](const std::string& text) {
        const std::string_view t(text);
        std::size_t from = 0;
        for (int line = 1; line < *n; ++line) {
            const std::size_t lf = t.find('\n', from);
            if (lf == std::string_view::npos) return tarvo::text_result({});
            from = lf + 1;
        }
        if (text.empty()) return tarvo::text_result({});
        std::string_view line = t.substr(from, t.find('\n', from) - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return tarvo::text_result(line);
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

extern "C" TARVO_EXPORT char* excelblob(const Blob* blob)
{
    return tarvo::on_text(blob, [](const std::string& text) { return tarvo::text_result(tarvo::excel_field(text)); });
}
