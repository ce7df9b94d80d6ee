// Replacing a text inside another and quoting a text as a spreadsheet field: shared by the text
// functions, which return their result in a result block, and the blob functions, which need the
// whole result of a text of any length.
#pragma once

#include "tarvo/frame.h"
#include "tarvo/search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
// find never matches there. An empty find gives the empty text.
//   Finder: a streaming matcher of find (tarvo/search.h: ByteFinder, UnitFinder) with scan, reset,
//           held and length; its state carries from piece to piece, so each unit of the text is
//           searched once however the text is cut. Between pieces the replacer keeps only the
//           units the finder still holds (held()), the start of an occurrence that the next piece
//           may complete.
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
        const std::uint64_t base = fed_;   // where the piece begins in the text
        fed_ += piece.size();
        std::size_t pos = 0;
        for (;;) {
            const std::size_t end = finder_.scan(piece, pos);
            if (end == View::npos) break;
            if (!emit_until(base + end - finder_.length(), piece, base) || !emit(repl_, true)) return false;
            // The occurrence is replaced: its units are skipped, and the search starts after it.
            held_.clear();
            head_ = 0;
            emitted_ = base + end;
            finder_.reset();
            pos = end;
            if (!all_) {
                // The only replacement is made: the rest passes as it is.
                copying_ = true;
                return emit(piece.substr(end), false);
            }
        }
        // What the finder still holds may begin an occurrence: kept back, the rest goes out.
        const std::uint64_t keep = fed_ - finder_.held();
        if (!emit_until(keep, piece, base)) return false;
        const std::size_t from = static_cast<std::size_t>(std::max({keep, emitted_, base}) - base);
        held_.insert(held_.end(), piece.begin() + static_cast<std::ptrdiff_t>(from), piece.end());
        return true;
    }

    // The end of the text: what is kept is too short to hold find.
    bool finish()
    {
        if (stopped_) return false;
        const bool ok = emit(View(held_.data() + head_, held_.size() - head_), false);
        held_.clear();
        head_ = 0;
        return ok;
    }

private:
    bool emit(View piece, bool is_repl)
    {
        if (piece.empty() && !is_repl) return true;
        if (!out_(piece, is_repl)) stopped_ = true;
        return !stopped_;
    }

    // Hands on the text from emitted_ up to offset `to`: first what is held from earlier pieces
    // (the units from emitted_ up to base), then the piece's own.
    bool emit_until(std::uint64_t to, View piece, std::uint64_t base)
    {
        if (to <= emitted_) return true;
        if (emitted_ < base) {
            const std::size_t n = static_cast<std::size_t>(std::min(to, base) - emitted_);
            if (!emit(View(held_.data() + head_, n), false)) return false;
            head_ += n;
            emitted_ += n;
            if (head_ == held_.size()) {
                held_.clear();
                head_ = 0;
            } else if (head_ > 64 && 2 * head_ > held_.size()) {
                held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(head_));
                head_ = 0;
            }
        }
        if (to > emitted_) {
            const auto from = static_cast<std::size_t>(emitted_ - base);
            if (!emit(piece.substr(from, static_cast<std::size_t>(to - emitted_)), false)) return false;
            emitted_ = to;
        }
        return true;
    }

    View find_, repl_;
    bool all_;
    Finder finder_;
    Out out_;
    std::vector<Char> held_;   // the text from emitted_ up to the current piece, from head_ on
    std::size_t head_ = 0;
    std::uint64_t fed_ = 0, emitted_ = 0;
    bool copying_ = false, stopped_ = false;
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
