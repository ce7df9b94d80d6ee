// Functions that write a result blob: from a text, by concatenation, and by replacement. Each gets
// the result record as its last argument and returns it.
//
// A result blob is always written, at least one empty segment, so a NULL blob or text among the
// inputs contributes nothing but does not make the result NULL. Texts longer than one segment can
// carry go out in several segments.
#include "tarvo/blob.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/replace.h"

#include <string>
#include <string_view>

using tarvo::Blob;

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// s without trailing white space; a NULL s writes the empty blob, as an empty text does.
void write_text(Blob* result, const char* s) noexcept
{
    tarvo::write_blob_bytes(result, tarvo::trim_trailing_space(s ? std::string_view(s) : std::string_view()));
}

}  // namespace

extern "C" TARVO_EXPORT Blob* strblob(const char* s, Blob* result)
{
    if (!result) return nullptr;
    write_text(result, s);
    return result;
}

// The bytes of a exactly as stored, a line break, then the bytes of b; the line break is written
// also when a or b is NULL or empty.
extern "C" TARVO_EXPORT Blob* blobcat(const Blob* a, const Blob* b, Blob* result)
{
    if (!result) return nullptr;
    return tarvo::guarded([&] {
        tarvo::copy_blob_segments(a, result);
        tarvo::write_blob_bytes(result, kLineBreak);
        tarvo::copy_blob_segments(b, result);
        return result;
    });
}

extern "C" TARVO_EXPORT Blob* blobcatstr(const Blob* a, const char* s, Blob* result)
{
    if (!result) return nullptr;
    return tarvo::guarded([&] {
        tarvo::copy_blob_segments(a, result);
        tarvo::write_blob_bytes(result, kLineBreak);
        write_text(result, s);
        return result;
    });
}

// The blob text after replacestring, whatever its length. A NULL blob is an empty text. A NULL
// find, replacement or flag has no answer; the server cannot receive a NULL blob through the result
// record (a blob with nothing written reads as empty, not NULL), so the nearest answer is the empty
// blob, written explicitly.
extern "C" TARVO_EXPORT Blob* blobreplacestring(const Blob* blob, const char* find, const char* repl, const int* all,
                                                const int* nocase, Blob* result)
{
    if (!result) return nullptr;
    if (tarvo::any_null(find, repl, all, nocase)) {
        tarvo::write_blob_bytes(result, {});
        return result;
    }
    return tarvo::guarded([&] {
        const std::string text = tarvo::read_blob_text(blob);
        const std::string replaced = tarvo::replace_string(text, find, repl, *all != 0, *nocase != 0);
        tarvo::write_blob_bytes(result, tarvo::trim_trailing_space(replaced));
        return result;
    });
}
