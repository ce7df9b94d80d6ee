// replacestring and excelstring, and the two helpers behind them that the blob functions share.
#include "tarvo/case_tables.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/replace.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace tarvo {

namespace {

// First occurrence of find in s at or after from, bytes compared through StringUpTab.
// find_up is find already mapped.
std::size_t find_nocase(std::string_view s, std::string_view find_up, std::size_t from) noexcept
{
    const std::size_t m = find_up.size();
    if (m > s.size()) return std::string_view::npos;
    const auto first = static_cast<unsigned char>(find_up[0]);
    for (std::size_t i = from; i + m <= s.size(); ++i) {
        if (StringUpTab[static_cast<unsigned char>(s[i])] != first) continue;
        std::size_t k = 1;
        while (k < m && StringUpTab[static_cast<unsigned char>(s[i + k])] == static_cast<unsigned char>(find_up[k]))
            ++k;
        if (k == m) return i;
    }
    return std::string_view::npos;
}

// One left-to-right pass: hands the pieces of the result, in order, to sink (a callable taking a
// string_view and returning false once it wants no more). Replaced text is never rescanned: the
// scan continues right after each occurrence.
template <class Sink>
void replace_pieces(std::string_view s, std::string_view find, std::string_view repl, bool all, bool nocase,
                    Sink&& sink)
{
    if (find.empty()) return;   // an empty find gives the empty text
    std::string find_up;
    if (nocase) find_up = mapped(StringUpTab, find);
    std::size_t pos = 0;
    bool replaced = false;
    while (pos < s.size()) {
        const std::size_t hit = (replaced && !all) ? std::string_view::npos
                                : nocase           ? find_nocase(s, find_up, pos)
                                                   : s.find(find, pos);
        if (hit == std::string_view::npos) {
            sink(s.substr(pos));
            return;
        }
        if (!sink(s.substr(pos, hit - pos)) || !sink(repl)) return;
        pos = hit + find.size();
        replaced = true;
    }
}

}  // namespace

std::string replace_string(std::string_view s, std::string_view find, std::string_view repl, bool all, bool nocase)
{
    std::string out;
    replace_pieces(s, find, repl, all, nocase, [&](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

std::string excel_field(std::string_view s)
{
    std::string out;
    out.reserve((s.size() < kExcelContent ? s.size() : kExcelContent) + 2);
    out.push_back('"');
    std::size_t n = 0;   // bytes written between the quotes
    for (const char c : s) {
        if (n >= kExcelContent) break;
        if (c == '\r') continue;
        out.push_back(c);
        ++n;
        // A doubled quote may lose its second half at the limit.
        if (c == '"' && n < kExcelContent) {
            out.push_back('"');
            ++n;
        }
    }
    out.push_back('"');
    return out;
}

namespace {

char* heap_copy(std::string_view s) noexcept
{
    auto* p = static_cast<char*>(std::malloc(s.size() + 1));
    if (!p) return nullptr;
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    p[s.size()] = '\0';
    return p;
}

}  // namespace

}  // namespace tarvo

extern "C" TARVO_EXPORT char* intern_replacestring(const char* s, const char* find, const char* repl, const int* all,
                                                   const int* nocase, int to_result)
{
    if (tarvo::any_null(s, find, repl, all, nocase)) return nullptr;
    const std::string_view text(s), f(find), r(repl);
    const bool every = *all != 0, fold = *nocase != 0;
    return tarvo::guarded([&]() -> char* {
        if (to_result) {
            tarvo::TextBuilder out;
            if (!out.ok()) return nullptr;
            tarvo::replace_pieces(text, f, r, every, fold, [&](std::string_view piece) {
                out.append(piece);
                return !out.full();
            });
            return out.release();
        }
        // A heap result is sized exactly: a first pass measures, a second fills. A worst-case
        // estimate (every position a match) would ask for absurd sizes for a long text and a long
        // replacement, and could overflow the size computation.
        std::size_t length = 0;
        bool overflow = false;
        tarvo::replace_pieces(text, f, r, every, fold, [&](std::string_view piece) {
            if (piece.size() > std::numeric_limits<std::size_t>::max() - 1 - length) overflow = true;
            else length += piece.size();
            return !overflow;
        });
        if (overflow) return nullptr;
        // Held until it is complete: the second pass may still throw (its folded copy of find).
        std::unique_ptr<char, decltype(&std::free)> block(static_cast<char*>(std::malloc(length + 1)), &std::free);
        if (!block) return nullptr;
        std::size_t filled = 0;
        tarvo::replace_pieces(text, f, r, every, fold, [&](std::string_view piece) {
            if (!piece.empty()) std::memcpy(block.get() + filled, piece.data(), piece.size());
            filled += piece.size();
            return true;
        });
        block.get()[filled] = '\0';
        return block.release();
    });
}

extern "C" TARVO_EXPORT char* replacestring(const char* s, const char* find, const char* repl, const int* all,
                                            const int* nocase)
{
    return intern_replacestring(s, find, repl, all, nocase, 1);
}

extern "C" TARVO_EXPORT char* intern_excelstring(const char* s, int to_result)
{
    if (!s) return nullptr;
    return tarvo::guarded([&]() -> char* {
        const std::string field = tarvo::excel_field(s);
        return to_result ? tarvo::text_result(field) : tarvo::heap_copy(field);
    });
}

extern "C" TARVO_EXPORT char* excelstring(const char* s)
{
    return intern_excelstring(s, 1);
}
