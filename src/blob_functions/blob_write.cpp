// Functions that write a result blob: from a text, by concatenation, and by replacement. Each gets
// the result record as its last argument and returns it.
//
// A result blob is always written, at least one empty segment, so a NULL blob or text among the
// inputs contributes nothing but does not make the result NULL. Results are written as they are
// produced, in segments, and never grow beyond kMaxResultBlob bytes: a result that would is
// refused (SQL NULL in the legacy form, an SQL error in the UDR form), never cut short.
#include "tarvo/blob.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/replace.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

using tarvo::Blob;

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// s without trailing white space, as a segment of its own; a NULL s writes nothing more.
bool put_text(tarvo::BlobWriter& out, const char* s)
{
    return out.put_segment(tarvo::trim_trailing_space(s ? std::string_view(s) : std::string_view()));
}

// The blob text after replacestring, trimmed, written as it is produced: the text passes through
// the replacement as it is read, its trailing white space held back until more text follows it,
// and the same for the result on its way to the blob.
void replace_blob_text(const Blob* blob, std::string_view find, std::string_view repl, bool all, bool nocase,
                       tarvo::BlobWriter& out)
{
    const tarvo::SpaceSet spaces;
    tarvo::TrailingSpaceCut result_cut(out, spaces);
    tarvo::StreamReplacer replacer(find, repl, all, tarvo::ByteFinder(find, nocase),
                                   [&](std::string_view piece, bool is_repl) { return result_cut.put(piece, is_repl); });
    tarvo::CallSink to_replacer([&](std::string_view bytes) { return replacer.feed(bytes); });
    tarvo::TrailingSpaceCut text_cut(to_replacer, spaces);
    tarvo::BlobTextReader reader(blob);
    bool ok = true;
    for (std::string_view c = reader.next(); ok && !c.empty(); c = reader.next()) ok = text_cut.put(c);
    if (ok && replacer.finish()) {
        out.finish();
        return;
    }
    if (text_cut.held_too_long()) out.fail(tarvo::kTextSpaceTooLong);
    if (result_cut.held_too_long()) out.fail(tarvo::kResultSpaceTooLong);
}

}  // namespace

extern "C" TARVO_EXPORT Blob* strblob(const char* s, Blob* result)
{
    return tarvo::blob_result(result, [&] {
        tarvo::BlobWriter out(result);
        if (put_text(out, s)) out.finish();
    });
}

// The bytes of a exactly as stored, a line break, then the bytes of b; the line break is written
// also when a or b is NULL or empty.
extern "C" TARVO_EXPORT Blob* blobcat(const Blob* a, const Blob* b, Blob* result)
{
    return tarvo::blob_result(result, [&] {
        tarvo::BlobWriter out(result);
        if (tarvo::copy_blob_segments(a, out) && out.put_segment(kLineBreak) && tarvo::copy_blob_segments(b, out))
            out.finish();
    });
}

extern "C" TARVO_EXPORT Blob* blobcatstr(const Blob* a, const char* s, Blob* result)
{
    return tarvo::blob_result(result, [&] {
        tarvo::BlobWriter out(result);
        if (tarvo::copy_blob_segments(a, out) && out.put_segment(kLineBreak) && put_text(out, s)) out.finish();
    });
}

// The blob text after replacestring, whatever its length. A NULL blob is an empty text. A NULL
// find, replacement or flag has no answer; the nearest one is the empty blob, written explicitly,
// as for a NULL blob.
extern "C" TARVO_EXPORT Blob* blobreplacestring(const Blob* blob, const char* find, const char* repl, const int* all,
                                                const int* nocase, Blob* result)
{
    return tarvo::blob_result(result, [&] {
        // An empty find gives the empty text, whatever the blob holds.
        if (tarvo::any_null(find, repl, all, nocase) || !*find) {
            tarvo::BlobWriter(result).finish();
            return;
        }
        const std::size_t find_length = std::strlen(find), repl_length = std::strlen(repl);
        tarvo::write_sized_result(
            blob, result,
            [&](const Blob* text, tarvo::BlobWriter& to) {
                replace_blob_text(text, find, repl, *all != 0, *nocase != 0, to);
            },
            [&](std::uint64_t length) { return tarvo::replaced_length_bound(length, find_length, repl_length); });
    });
}
