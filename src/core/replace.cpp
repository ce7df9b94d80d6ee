// Replacing a text in a text and quoting a text as a spreadsheet field: the helpers behind the
// string functions replacestring and excelstring and the blob functions that do the same to blobs.
#include "tarvo/case_tables.h"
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

// One left-to-right pass over a whole text: hands the pieces of the result, in order, to sink (a
// callable taking a string_view and returning false once it wants no more).
template <class Sink>
void replace_pieces(std::string_view s, std::string_view find, std::string_view repl, bool all, bool nocase,
                    Sink&& sink)
{
    if (find.empty()) return;   // an empty find gives the empty text
    StreamReplacer replacer(find, repl, all, ByteFinder(find, nocase),
                            [&](std::string_view piece, bool) { return sink(piece); });
    if (replacer.feed(s)) replacer.finish();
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

void ExcelField::append(std::string_view s)
{
    for (const char c : s) {
        if (full()) return;
        if (c == '\r') continue;
        text_.push_back(c);
        ++content_;
        // A doubled quote may lose its second half at the limit.
        if (c == '"' && !full()) {
            text_.push_back('"');
            ++content_;
        }
    }
}

void ExcelField::cut(std::size_t n)
{
    if (n >= content_) return;
    text_.resize(1 + n);
    content_ = n;
}

std::string ExcelField::close() &&
{
    text_.push_back('"');
    return std::move(text_);
}

std::string excel_field(std::string_view s)
{
    ExcelField field;
    field.append(s);
    return std::move(field).close();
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

extern "C" TARVO_EXPORT char* intern_excelstring(const char* s, int to_result)
{
    if (!s) return nullptr;
    return tarvo::guarded([&]() -> char* {
        const std::string field = tarvo::excel_field(s);
        return to_result ? tarvo::text_result(field) : tarvo::heap_copy(field);
    });
}
