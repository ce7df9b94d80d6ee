// Finding, counting and comparing single-byte texts, and editing them by position or by
// replacement. Positions count bytes; comparisons are exact bytes.
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/replace.h"
#include "tarvo/search.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tarvo {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// First occurrence of pattern in text, as strstr finds it (an empty pattern at 0), or npos.
std::size_t first_occurrence(std::string_view text, std::string_view pattern)
{
    return ByteFinder(pattern, false).find(text);
}

// Non-overlapping occurrences, counted from the left; the pattern must not be empty.
int count_occurrences(std::string_view text, std::string_view pattern)
{
    ByteFinder finder(pattern, false);
    int n = 0;
    for (std::size_t pos = finder.find(text); pos != npos; pos = finder.find(text, pos + pattern.size())) ++n;
    return n;
}

int* count_result(const char* text, const char* pattern) noexcept
{
    if (any_null(text, pattern) || !*text || !*pattern) return nullptr;
    return guarded([&] { return int_result(count_occurrences(text, pattern)); });
}

int* position_result(const char* text, const char* pattern, int base, int missing) noexcept
{
    if (any_null(text, pattern)) return nullptr;
    return guarded([&] {
        const std::size_t at = first_occurrence(text, pattern);
        return int_result(at == npos ? missing : static_cast<int>(at) + base);
    });
}

int* position_or_null(const char* text, const char* pattern) noexcept
{
    if (any_null(text, pattern)) return nullptr;
    return guarded([&]() -> int* {
        const std::size_t at = first_occurrence(text, pattern);
        return at == npos ? nullptr : int_result(static_cast<int>(at));
    });
}

}  // namespace

}  // namespace tarvo

using tarvo::any_null;

extern "C" TARVO_EXPORT int* strpos(const char* pattern, const char* text)
{
    return tarvo::position_result(text, pattern, 1, 0);
}

extern "C" TARVO_EXPORT int* strsub(const char* pattern, const char* text)
{
    return tarvo::position_result(text, pattern, 0, -1);
}

extern "C" TARVO_EXPORT int* strsubnull(const char* pattern, const char* text)
{
    return tarvo::position_or_null(text, pattern);
}

extern "C" TARVO_EXPORT int* substr(const char* text, const char* pattern)
{
    return tarvo::position_result(text, pattern, 0, -1);
}

extern "C" TARVO_EXPORT int* substrnull(const char* text, const char* pattern)
{
    return tarvo::position_or_null(text, pattern);
}

extern "C" TARVO_EXPORT int* stringcount(const char* text, const char* pattern)
{
    return tarvo::count_result(text, pattern);
}

extern "C" TARVO_EXPORT int* r_stringcount(const char* pattern, const char* text)
{
    return tarvo::count_result(text, pattern);
}

extern "C" TARVO_EXPORT int* equalstring(const char* a, const char* b)
{
    if (any_null(a, b)) return nullptr;
    return tarvo::int_result(std::strcmp(a, b) == 0 ? 1 : 0);
}

extern "C" TARVO_EXPORT int* r_strcmp(const char* a, const char* b)
{
    if (any_null(a, b)) return nullptr;
    return tarvo::int_result(std::strcmp(a, b));
}

extern "C" TARVO_EXPORT char* strrm(const char* s, const int* pos)
{
    if (any_null(s, pos) || !*s) return nullptr;
    const std::string_view text(s);
    tarvo::TextBuilder out;
    if (*pos < 0 || static_cast<std::size_t>(*pos) >= text.size()) {
        out.append(text);
    } else {
        const auto at = static_cast<std::size_t>(*pos);
        out.append(text.substr(0, at)).append(text.substr(at + 1));
    }
    return out.release();
}

// The first k bytes of s, then ins, then s from k + count on. A negative count makes the tail start
// before the insertion point, so bytes before it appear again after ins; the result then keeps at
// most as many bytes as s and ins together hold, and a tail that would start before the text
// starts at its first byte.
extern "C" TARVO_EXPORT char* strstuff(const char* s, const int* start, const int* count, const char* ins)
{
    if (any_null(s, start, count, ins)) return nullptr;
    const std::string_view text(s), insert(ins);
    const auto length = static_cast<std::int64_t>(text.size());
    std::int64_t k = static_cast<std::int64_t>(*start) - 1;
    if (k < 0) k = 0;
    if (k > length) k = length;
    std::int64_t r = k + *count;
    if (r < 0) r = 0;
    if (r > length) r = length;
    tarvo::TextBuilder out;
    out.append(text.substr(0, static_cast<std::size_t>(k))).append(insert).append(text.substr(static_cast<std::size_t>(r)));
    out.truncate(text.size() + insert.size());
    return out.release();
}

extern "C" TARVO_EXPORT char* replace(const char* s, const char* old_text, const char* new_text)
{
    if (any_null(s, old_text, new_text)) return nullptr;
    const std::string_view text(s), from(old_text), to(new_text);
    return tarvo::guarded([&]() -> char* {
        tarvo::TextBuilder out;
        if (from.empty()) return out.append(text).release();
        tarvo::ByteFinder finder(from, false);
        std::size_t pos = 0;
        while (pos < text.size() && !out.full()) {
            const std::size_t hit = finder.find(text, pos);
            if (hit == tarvo::npos) {
                out.append(text.substr(pos));
                break;
            }
            out.append(text.substr(pos, hit - pos)).append(to);
            pos = hit + from.size();
        }
        return out.release();
    });
}

extern "C" TARVO_EXPORT char* convertsymbols(const char* s, const char* from, const char* to)
{
    if (any_null(s, from, to)) return nullptr;
    const std::string_view source(from), target(to);
    if (source.size() > target.size()) return nullptr;
    // Each byte maps to the byte of to at its first position in from; the table is filled from
    // the back so that the first occurrence wins.
    unsigned char map[256];
    for (int c = 0; c < 256; ++c) map[c] = static_cast<unsigned char>(c);
    for (std::size_t k = source.size(); k-- > 0;)
        map[static_cast<unsigned char>(source[k])] = static_cast<unsigned char>(target[k]);
    tarvo::TextBuilder out;
    for (const char* p = s; *p && !out.full(); ++p) out.append(static_cast<char>(map[static_cast<unsigned char>(*p)]));
    return out.release();
}

extern "C" TARVO_EXPORT char* replacestring(const char* s, const char* find, const char* repl, const int* all,
                                            const int* nocase)
{
    return intern_replacestring(s, find, repl, all, nocase, 1);
}

extern "C" TARVO_EXPORT char* excelstring(const char* s)
{
    return intern_excelstring(s, 1);
}
