// Replacing a text inside another and quoting a text as a spreadsheet field: shared by the text
// functions, which return their result in a result block, and the blob functions, which need the
// whole result of a text of any length.
#pragma once

#include "tarvo/frame.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

extern "C" {

// Replaces find by repl in s: only the first occurrence when *all is 0, every non-overlapping one
// from the left otherwise; with *nocase non-zero bytes match when their upper-case forms under
// StringUpTab are equal. An empty find gives the empty text.
// With to_result non-zero the result is a result block for the server (cut at 32767 bytes);
// with to_result zero it is a heap block from malloc of exactly the result's length plus one,
// which the caller releases with free. A null pointer argument, or no memory, gives nullptr.
TARVO_EXPORT char* intern_replacestring(const char* s, const char* find, const char* repl, const int* all,
                                        const int* nocase, int to_result);

// s as a double-quoted field for a spreadsheet import (quotes doubled, carriage returns left out,
// at most kExcelContent bytes between the quotes). Result block or malloc'd heap block of exactly
// the field's length plus one, as above; nullptr for a null s.
TARVO_EXPORT char* intern_excelstring(const char* s, int to_result);
}

namespace tarvo {

// The longest content written between the quotes of a spreadsheet field; with the two quotes
// and the terminator a field always fits in 32000 bytes.
inline constexpr std::size_t kExcelContent = 31997;

// Replaces find by repl in a text that arrives in pieces (feed, then finish), handing the result on
// in pieces as it is produced: only the first occurrence when all is false, every non-overlapping
// one from the left otherwise; replaced text is never rescanned, and a text that ends before a whole
// find never matches there. An empty find gives the empty text. Between pieces it keeps only the
// last find.size() - 1 units, the start of an occurrence that the next piece may complete.
//   Finder: std::size_t(View text, std::size_t from), the first position at or after from where find
//           occurs wholly inside text, or View::npos.
//   Out:    bool(View piece, bool is_repl), false to stop. A piece of the text is valid only during
//           the call; is_repl marks the very view repl, valid as long as the caller keeps it.
// feed and finish return false once Out has stopped the work.
template <class Char, class Finder, class Out>
class StreamReplacer {
public:
    using View = std::basic_string_view<Char>;

    StreamReplacer(View find, View repl, bool all, Finder finder, Out out)
        : find_(find), repl_(repl), all_(all), finder_(std::move(finder)), out_(std::move(out))
    {
    }

    bool feed(View piece)
    {
        if (stopped_ || find_.empty() || piece.empty()) return !stopped_;
        if (copying_) return emit(piece, false);
        pending_.append(piece);
        const View text(pending_);
        std::size_t pos = 0;
        for (;;) {
            const std::size_t hit = finder_(text, pos);
            if (hit == View::npos) break;
            if (!emit(text.substr(pos, hit - pos), false) || !emit(repl_, true)) return false;
            pos = hit + find_.size();
            if (!all_) {
                // The only replacement is made: the rest passes as it is.
                copying_ = true;
                const bool ok = emit(text.substr(pos), false);
                pending_.clear();
                return ok;
            }
        }
        // Positions in the last find.size() - 1 units may still begin an occurrence.
        const std::size_t keep = std::max(pos, text.size() - std::min(text.size(), find_.size() - 1));
        if (!emit(text.substr(pos, keep - pos), false)) return false;
        pending_.erase(0, keep);
        return true;
    }

    // The end of the text: what is kept is too short to hold find.
    bool finish()
    {
        if (stopped_) return false;
        const bool ok = emit(View(pending_), false);
        pending_.clear();
        return ok;
    }

private:
    bool emit(View piece, bool is_repl)
    {
        if (piece.empty() && !is_repl) return true;
        if (!out_(piece, is_repl)) stopped_ = true;
        return !stopped_;
    }

    View find_, repl_;
    bool all_;
    Finder finder_;
    Out out_;
    std::basic_string<Char> pending_;
    bool copying_ = false, stopped_ = false;
};

// Where find occurs in a single-byte text: bytes compared exactly, or, with nocase, equal when
// their upper-case forms under StringUpTab are. find must not be empty.
class ByteFinder {
public:
    ByteFinder(std::string_view find, bool nocase);
    std::size_t operator()(std::string_view s, std::size_t from) const noexcept;

private:
    std::string_view find_;
    std::string find_up_;
    bool nocase_;
};

// The whole replacement result, without any length limit. Throws std::bad_alloc.
std::string replace_string(std::string_view s, std::string_view find, std::string_view repl, bool all,
                           bool nocase);

// A spreadsheet field built from a text that may arrive in pieces: the opening quote, the text with
// every double quote doubled and carriage returns left out, at most kExcelContent bytes in all (a
// doubled quote may lose its second half at the limit; what comes after the limit is ignored), and
// the closing quote.
class ExcelField {
public:
    ExcelField() { text_.push_back('"'); }
    void append(std::string_view s);
    bool full() const noexcept { return content_ >= kExcelContent; }
    std::size_t content() const noexcept { return content_; }   // bytes between the quotes
    // Shortens the content to n bytes.
    void cut(std::size_t n);
    std::string close() &&;

private:
    std::string text_;
    std::size_t content_ = 0;
};

// The spreadsheet field of s. Throws std::bad_alloc.
std::string excel_field(std::string_view s);

}  // namespace tarvo
