// Replacing a substring in UTF-8 texts and text blobs, and searching a text blob.
#include "tarvo/blob.h"
#include "tarvo/entry_points.h"
#include "tarvo/utf8.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>

namespace tarvo {

Units intern_u_replacestring(UnitsView src, UnitsView find, UnitsView repl, int all, int nocase, std::size_t limit)
{
    Units out;
    if (find.empty()) return out;
    // Room for the text as it is; the result grows as replacements lengthen it. Reserving for
    // the worst case (every find_len units becoming repl) would ask for gigabytes when a long
    // blob is searched for a rare short find with a long repl.
    out.reserve(std::min(src.size(), limit));
    bool replaced = false;
    std::size_t i = 0;
    while (i < src.size() && out.size() < limit) {
        // A text that ends before find.size() units never matches (and is never read past its end).
        if ((all || !replaced) && src.size() - i >= find.size()) {
            const auto n = static_cast<int32_t>(find.size());
            const bool equal = nocase ? u_strncasecmp(src.data() + i, find.data(), n, U_FOLD_CASE_DEFAULT) == 0
                                      : u_strncmp(src.data() + i, find.data(), n) == 0;
            if (equal) {
                out.append(repl);
                i += find.size();
                replaced = true;
                continue;
            }
        }
        out.push_back(src[i++]);
    }
    if (out.size() > limit) out.resize(limit);
    return out;
}

}  // namespace tarvo

extern "C" {

TARVO_EXPORT char* u_replacestring(const char* s, const char* find, const char* repl, const int* all,
                                   const int* nocase)
{
    if (tarvo::any_null(s, find, repl, all, nocase)) return nullptr;
    return tarvo::guarded([&]() -> char* {
        const auto u = tarvo::utf82uchar(s);
        const auto f = tarvo::utf82uchar(find);
        const auto r = tarvo::utf82uchar(repl);
        if (!u || !f || !r) return nullptr;
        // Units past kMaxUnits cannot reach the result block, so the work stops there.
        return tarvo::uchar2utf8_result(tarvo::intern_u_replacestring(*u, *f, *r, *all, *nocase, tarvo::kMaxUnits));
    });
}

// Writes the replaced blob text, without trailing white space, into the result blob. A NULL blob,
// a NULL find, repl, all or nocase, and a blob text or argument that is not UTF-8 all write an
// empty blob, as a NULL blob does; the result blob is never left unwritten.
TARVO_EXPORT tarvo::Blob* u_blobreplacestring(const tarvo::Blob* blob, const char* find, const char* repl, const int* all,
                                              const int* nocase, tarvo::Blob* result)
{
    if (!result) return nullptr;
    std::string text;
    try {
        if (!tarvo::blob_is_null(blob) && !tarvo::any_null(find, repl, all, nocase)) {
            const auto u = tarvo::utf82uchar(tarvo::read_blob_text(blob));
            const auto f = tarvo::utf82uchar(find);
            const auto r = tarvo::utf82uchar(repl);
            if (u && f && r) text = tarvo::uchar2utf8(tarvo::intern_u_replacestring(*u, *f, *r, *all, *nocase));
        }
    } catch (...) {
        text.clear();   // out of memory: an empty blob rather than an exception in the server
    }
    tarvo::write_blob_bytes(result, tarvo::trim_trailing_space(text));
    return result;
}

TARVO_EXPORT int* u_blobsubstr(const tarvo::Blob* blob, const char* pattern)
{
    if (tarvo::blob_is_null(blob) || !pattern) return nullptr;
    return tarvo::guarded([&]() -> int* {
        const auto u = tarvo::utf82uchar(tarvo::read_blob_text(blob));
        const auto p = tarvo::utf82uchar(pattern);
        if (!u || !p) return nullptr;
        // The first occurrence (an empty pattern is found at 0), or -1.
        const UChar* hit = u_strstr(u->c_str(), p->c_str());
        return tarvo::int_result(hit ? static_cast<int>(hit - u->c_str()) : -1);
    });
}

}  // extern "C"
