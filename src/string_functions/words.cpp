// Single-byte text as words and fields: counting, picking the n-th, finding where words begin,
// key=value list items, capitalising every word and cutting lines of a width.
//
// What separates words differs from function to function and is part of each one's contract:
// wordcount and linewrap split at white space (isspace), r_wordcount and wordnum at the bytes of a
// separator text, findword and findnthword at the space character only, findwordindex starts a
// word at an alphanumeric byte (or an apostrophe inside a word), and propercase at every byte that
// is neither alphanumeric nor 0xC0 or above. No result is longer than the text it comes from.
#include "tarvo/case_tables.h"
#include "tarvo/entry_points.h"
#include "tarvo/search.h"
#include "tarvo/strings.h"

#include <cstdint>
#include <optional>
#include <string>

using tarvo::text_of;

namespace {

// Runs of bytes outside the separators, or with fields every separator byte ends one field.
// Calls visit(index, piece) for each word or field (1-based) until visit returns false.
template <class Visit>
void split(std::string_view s, const char* seps, bool fields, Visit&& visit)
{
    int index = 0;
    std::size_t i = 0;
    if (fields) {
        while (true) {
            std::size_t j = i;
            while (j < s.size() && !tarvo::in_set(s[j], seps)) ++j;
            if (!visit(++index, s.substr(i, j - i))) return;
            if (j >= s.size()) return;
            i = j + 1;
        }
    }
    while (i < s.size()) {
        while (i < s.size() && tarvo::in_set(s[i], seps)) ++i;
        if (i >= s.size()) return;
        std::size_t j = i;
        while (j < s.size() && !tarvo::in_set(s[j], seps)) ++j;
        if (!visit(++index, s.substr(i, j - i))) return;
        i = j;
    }
}

// Where the next word begins at or after pos: an alphanumeric byte, or an apostrophe after pos
// that follows a non-space byte. A position outside the text has no word.
std::optional<int> next_word_index(std::string_view s, int pos) noexcept
{
    if (pos < 0 || static_cast<std::size_t>(pos) >= s.size()) return std::nullopt;
    for (std::size_t i = static_cast<std::size_t>(pos); i < s.size(); ++i) {
        if (tarvo::is_alnum(s[i])) return static_cast<int>(i);
        if (i > static_cast<std::size_t>(pos) && s[i] == '\'' && !tarvo::is_space(s[i - 1])) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace

extern "C" TARVO_EXPORT int* wordcount(const char* s)
{
    if (!s) return nullptr;
    int words = 0;
    bool in_word = false;
    for (const char* p = s; *p; ++p) {
        const bool space = tarvo::is_space(*p);
        if (!space && !in_word) ++words;
        in_word = !space;
    }
    return tarvo::int_result(words);
}

extern "C" TARVO_EXPORT int* r_wordcount(const char* s, const char* seps, const int* fields)
{
    if (tarvo::any_null(s, seps, fields)) return nullptr;
    int count = 0;
    split(text_of(s), seps, *fields != 0, [&](int index, std::string_view) {
        count = index;
        return true;
    });
    return tarvo::int_result(count);
}

extern "C" TARVO_EXPORT char* wordnum(const char* s, const int* n, const char* seps, const int* fields)
{
    if (tarvo::any_null(s, n, seps, fields)) return nullptr;
    std::string_view found;
    const std::string_view text = text_of(s);
    if (*n > 0 && !text.empty()) {
        split(text, seps, *fields != 0, [&](int index, std::string_view piece) {
            if (index < *n) return true;
            found = piece;
            return false;
        });
    }
    return tarvo::text_result(found);
}

extern "C" TARVO_EXPORT char* findword(const char* s, const int* pos)
{
    if (tarvo::any_null(s, pos)) return nullptr;
    const std::string_view text = text_of(s);
    if (*pos < 0 || static_cast<std::size_t>(*pos) >= text.size()) return nullptr;
    std::size_t i = static_cast<std::size_t>(*pos);
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    return tarvo::text_result(text.substr(i, j - i));
}

extern "C" TARVO_EXPORT char* findnthword(const char* s, const int* n)
{
    if (tarvo::any_null(s, n)) return nullptr;
    const std::string_view text = text_of(s);
    if (text.empty()) return nullptr;
    if (*n < 0) {
        if (text[0] == ' ') return nullptr;
        return tarvo::text_result(text.substr(0, text.find(' ')));
    }
    std::optional<std::string_view> found;
    split(text, " ", false, [&](int index, std::string_view piece) {
        if (index <= *n) return true;
        found = piece;
        return false;
    });
    return found ? tarvo::text_result(*found) : nullptr;
}

extern "C" TARVO_EXPORT int* findwordindex(const char* s, const int* pos)
{
    if (tarvo::any_null(s, pos)) return nullptr;
    return tarvo::int_result(next_word_index(text_of(s), *pos).value_or(-1));
}

extern "C" TARVO_EXPORT int* findwordindexnull(const char* s, const int* pos)
{
    if (tarvo::any_null(s, pos)) return nullptr;
    const std::optional<int> found = next_word_index(text_of(s), *pos);
    return found ? tarvo::int_result(*found) : nullptr;
}

// Items look like "key=value" (with the double quotes), so the item begins where the list holds a
// double quote, the key and an equals sign; it ends before the next double quote or at the end.
extern "C" TARVO_EXPORT char* stringlistitem(const char* list, const char* key)
{
    if (tarvo::any_null(list, key)) return nullptr;
    return tarvo::guarded([&]() -> char* {
        std::string needle;
        needle.reserve(std::strlen(key) + 2);
        needle.append(1, '"').append(key).append(1, '=');
        const std::string_view text(list);
        const std::size_t hit = tarvo::ByteFinder(needle, false).find(text);
        if (hit == std::string_view::npos) return nullptr;
        const char* at = list + hit;
        const char* begin = at + 1;
        const char* end = std::strchr(begin, '"');
        return tarvo::text_result(end ? std::string_view(begin, static_cast<std::size_t>(end - begin))
                                      : std::string_view(begin));
    });
}

// Word bytes are the alphanumeric ones and every byte from 0xC0 up (the Latin-1 letters, and with
// them × and ÷, which both case tables leave alone).
extern "C" TARVO_EXPORT char* propercase(const char* s)
{
    if (!s) return nullptr;
    tarvo::ByteWriter out;
    bool word_start = true;
    for (const char* p = s; *p && !out.full(); ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (tarvo::is_alnum(*p) || b >= 0xC0) {
            out.push(static_cast<char>((word_start ? tarvo::StringUpTab : tarvo::StringLoTab)[b]));
            word_start = false;
        } else {
            out.push(*p);
            word_start = true;
        }
    }
    return out.release();
}

// The line of at most width bytes from start: it breaks after the last white space byte that lets
// the line fit (the space stays on the line), or hard at width bytes when there is none. A start
// outside the text (negative or at the end and beyond) or a width of zero or less is no line.
extern "C" TARVO_EXPORT char* linewrap(const char* s, const int* start, const int* width)
{
    if (tarvo::any_null(s, start, width)) return nullptr;
    const std::string_view text = text_of(s);
    if (*start < 0 || *width <= 0 || static_cast<std::size_t>(*start) >= text.size()) return tarvo::text_result({});
    const std::size_t from = static_cast<std::size_t>(*start);
    const std::size_t w = static_cast<std::size_t>(*width);
    const std::size_t rest = text.size() - from;
    if (rest <= w) return tarvo::text_result(text.substr(from));
    for (std::size_t i = from + w - 1; i > from; --i)
        if (tarvo::is_space(text[i])) return tarvo::text_result(text.substr(from, i - from + 1));
    return tarvo::text_result(text.substr(from, w));
}
