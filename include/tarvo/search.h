// Finding a pattern in a text in time linear in the text, whatever the two hold: the one matcher
// behind every search and replacement of the library, over bytes and over UTF-16 units, exact or
// through a case map, on a whole text or on a text that arrives in pieces.
//
// The guarantee comes from Knuth-Morris-Pratt: each unit of the text is looked at a bounded number
// of times on average, and the matcher's state (how much of the pattern the text seen so far ends
// with) carries from one piece to the next, so a text fed in many small pieces costs no more than
// the same text fed whole. Speed on the common case comes from a prefilter: while no part of the
// pattern is under way, the text is skipped with memchr to the next place where the pattern's
// rarest unit could sit.
#pragma once

#include "tarvo/case_tables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

// How common a byte is in ordinary text, 0 (rare) to 255 (space): a static guess, good enough to
// pick the unit of a pattern that the prefilter looks for.
inline constexpr std::array<unsigned char, 256> kByteRank = [] {
    std::array<unsigned char, 256> r{};
    for (int c = 0; c < 256; ++c) r[c] = c < 0x20 ? 1 : c < 0x80 ? 50 : 30;
    r['\t'] = r['\n'] = r['\r'] = 60;
    const char* const letters = "etaoinsrhldcumfpgwybvkxjqz";   // most common first
    for (int k = 0; letters[k]; ++k) {
        const auto lower = static_cast<unsigned char>(letters[k]);
        r[lower] = static_cast<unsigned char>(250 - 6 * k);
        r[lower - 0x20] = static_cast<unsigned char>(190 - 6 * k);
    }
    for (int c = '0'; c <= '9'; ++c) r[c] = 90;
    for (const char c : std::string_view(".,-'\"")) r[static_cast<unsigned char>(c)] = 120;
    r[' '] = 255;
    return r;
}();

// Units of UTF-16 text compared as they are.
struct UnitIdentity {
    char16_t operator()(char16_t u) const noexcept { return u; }
    static int rank(char16_t key) noexcept { return key < 0x80 ? kByteRank[key] : key < 0x100 ? 40 : 30; }
    // The units that map to key: there is one.
    int preimages(char16_t key, char16_t* out) const noexcept
    {
        out[0] = key;
        return 1;
    }
};

// Bytes compared through a 256-byte table: the identity, or StringUpTab for case-insensitive
// single-byte text.
struct TableMap {
    const ByteMap* table;
    unsigned char operator()(char c) const noexcept { return (*table)[static_cast<unsigned char>(c)]; }
    static int rank(unsigned char key) noexcept { return kByteRank[key]; }
    // The bytes that map to key, at most two written to out; the count, 3 meaning "more than two".
    int preimages(unsigned char key, char* out) const noexcept
    {
        int n = 0;
        for (int c = 0; c < 256 && n < 3; ++c)
            if ((*table)[c] == key) {
                if (n < 2) out[n] = static_cast<char>(c);
                ++n;
            }
        return n;
    }
};

inline constexpr ByteMap kIdentityBytes = [] {
    ByteMap t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
    return t;
}();

namespace detail {

inline const char* find_unit(const char* p, std::size_t n, char c) noexcept
{
    return static_cast<const char*>(std::memchr(p, static_cast<unsigned char>(c), n));
}
inline const char16_t* find_unit(const char16_t* p, std::size_t n, char16_t c) noexcept
{
    return std::char_traits<char16_t>::find(p, n, c);
}

}  // namespace detail

// The matcher. Char is the text's unit (char for bytes, char16_t for UTF-16), Map turns a unit into
// the key that is compared (the pattern is stored as keys). Three ways to use it:
//   find(text, from)  the first occurrence at or after from in a whole text (npos if none);
//   scan(piece, from) a text in pieces: the index in piece just past the end of the next occurrence,
//                     or npos once the whole piece is consumed; the next call goes on where this
//                     one stopped (the same piece from that index, or the next piece from 0).
//                     Occurrences are reported as they end, overlapping ones included; reset()
//                     forgets what is under way, so that the next one starts after a given point;
//   step(key)         one key at a time, true when an occurrence ends with it.
// held() is how many of the last units fed may still begin an occurrence: the part a caller that
// passes the text on must hold back.
template <class Char, class Map>
class Matcher {
public:
    using View = std::basic_string_view<Char>;
    using Key = decltype(std::declval<const Map&>()(Char{}));
    static constexpr std::size_t npos = View::npos;

    explicit Matcher(View pattern, Map map = Map{}) : map_(map)
    {
        pat_.resize(pattern.size());
        for (std::size_t k = 0; k < pattern.size(); ++k) pat_[k] = map_(pattern[k]);
        build();
    }

    std::size_t length() const noexcept { return pat_.size(); }
    std::size_t held() const noexcept { return state_ + (window_.size() - head_); }
    void reset() noexcept
    {
        state_ = 0;
        window_.clear();
        head_ = 0;
    }

    bool step(Key c)
    {
        if (fail_.size() != pat_.size()) build_fail();
        std::size_t q = state_;
        while (q > 0 && pat_[q] != c) q = fail_[q - 1];
        if (pat_[q] == c) ++q;
        if (q == pat_.size()) {
            state_ = fail_[q - 1];
            return true;
        }
        state_ = q;
        return false;
    }

    std::size_t find(View s, std::size_t from = 0)
    {
        if (from > s.size()) return npos;
        if (pat_.empty()) return from;
        reset();
        const std::size_t end = run(s, from, false);
        reset();
        return end == npos ? npos : end - pat_.size();
    }

    // The pattern must not be empty.
    std::size_t scan(View s, std::size_t from) { return run(s, from, true); }

private:
    // The table of how far to fall back on a mismatch, built when the text first holds a unit of
    // the pattern where the prefilter looks: a long pattern that never comes near costs no table.
    void build_fail()
    {
        const std::size_t m = pat_.size();
        fail_.assign(m, 0);
        for (std::size_t k = 1, q = 0; k < m; ++k) {
            while (q > 0 && pat_[q] != pat_[k]) q = fail_[q - 1];
            if (pat_[q] == pat_[k]) ++q;
            fail_[k] = q;
        }
    }

    void build()
    {
        const std::size_t m = pat_.size();
        // The prefilter's unit: the rarest key whose units are at most two. A key is only weighed
        // when it beats the best so far, so few of them have their units counted.
        int best = 1 << 30;
        for (std::size_t k = 0; k < m; ++k) {
            const int r = Map::rank(pat_[k]);
            if (r >= best) continue;
            Char units[2] = {};
            const int n = map_.preimages(pat_[k], units);
            if (n > 2) continue;
            best = r;
            rare_at_ = k;
            rare_count_ = n;
            rare_[0] = units[0];
            rare_[1] = units[1];
        }
        // The second unit the loop without memchr checks: the rarest other one (the same one for a
        // pattern of one unit).
        second_at_ = rare_at_;
        best = 1 << 30;
        for (std::size_t k = 0; k < m; ++k) {
            const int r = Map::rank(pat_[k]);
            if (k != rare_at_ && r < best) {
                best = r;
                second_at_ = k;
            }
        }
        reach_ = std::max(rare_at_, second_at_);
    }

    // Where the prefilter stops too often (the pattern's rarest unit is common in this text), the
    // text is walked without memchr: from i, the first place c before i + kDenseStretch where an
    // occurrence could begin by its prefilter unit and its second unit, or the place where the
    // walk stopped without one (at the stretch's end, or where those two units would reach past
    // the text). Each unit is looked at once.
    std::size_t dense_candidate(View s, std::size_t i) const noexcept
    {
        const std::size_t n = s.size();
        if (i + reach_ >= n) return i;
        const std::size_t stop = std::min(n - reach_, i + kDenseStretch);
        const Key rare = pat_[rare_at_], second = pat_[second_at_];
        const Char* p = s.data();
        while (i < stop && !(map_(p[i + rare_at_]) == rare && map_(p[i + second_at_]) == second)) ++i;
        return i;
    }

    // The first index at or after from where a unit of the prefilter sits, or npos.
    std::size_t next_rare(View s, std::size_t from) const noexcept
    {
        const Char* p = s.data();
        const std::size_t n = s.size();
        if (rare_count_ == 1) {
            const Char* hit = detail::find_unit(p + from, n - from, rare_[0]);
            return hit ? static_cast<std::size_t>(hit - p) : npos;
        }
        // Two units (the two cases of a letter): both are looked for in blocks that double in
        // length, so neither search runs far past the nearer hit.
        for (std::size_t block = 64; from < n; block *= 2) {
            const std::size_t len = std::min(block, n - from);
            const Char* a = detail::find_unit(p + from, len, rare_[0]);
            const Char* b = detail::find_unit(p + from, len, rare_[1]);
            if (a || b) return static_cast<std::size_t>(((a && b) ? std::min(a, b) : a ? a : b) - p);
            from += len;
        }
        return npos;
    }

    // Keeps the last rare_at_ units of the text fed: units whose place in an occurrence the
    // prefilter could not yet check.
    void defer(View tail)
    {
        if (tail.size() >= rare_at_) {
            window_.assign(tail.end() - rare_at_, tail.end());
            head_ = 0;
            return;
        }
        window_.insert(window_.end(), tail.begin(), tail.end());
        const std::size_t live = window_.size() - head_;
        if (live > rare_at_) head_ += live - rare_at_;
        if (head_ > rare_at_) {
            window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
    }

    std::size_t run(View s, std::size_t from, bool stream)
    {
        const std::size_t n = s.size(), r = rare_at_;
        const bool filter = rare_count_ > 0;
        std::size_t i = from;
        if (stream && head_ < window_.size()) {
            // Units held from the last piece, none of them stepped yet (the state is the start).
            const std::size_t w = window_.size() - head_;
            const std::size_t j = r - w < n ? next_rare(s, r - w) : npos;
            if (j == npos) {
                defer(s);
                return npos;
            }
            const std::size_t c = w + j - r;   // the first place an occurrence could begin
            if (c < w) {
                // No occurrence ends inside the held units: every one holds the unit at j.
                for (std::size_t k = head_ + c; k < window_.size(); ++k) step(map_(window_[k]));
                i = 0;
            } else {
                i = c - w;
            }
            window_.clear();
            head_ = 0;
        }
        while (i < n) {
            if (filter && state_ == 0 && dense_ >= kDenseAfter) {
                const std::size_t c = dense_candidate(s, i);
                const bool found = c + reach_ < n && map_(s[c + rare_at_]) == pat_[rare_at_] &&
                                   map_(s[c + second_at_]) == pat_[second_at_];
                if (!found && c - i >= kDenseStretch) dense_ = 0;   // a stretch without a candidate
                i = c;
                if (found) {
                    do {
                        if (step(map_(s[i++]))) return i;
                    } while (i < n && state_ != 0);
                    continue;
                }
                // Near the end of the piece (or back to sparse text): the prefilter decides.
            }
            if (filter && state_ == 0) {
                const std::size_t j = i + r < n ? next_rare(s, i + r) : npos;
                if (j == npos) {
                    // No occurrence begins before n - r; the rest waits for the next piece.
                    if (stream) defer(s.substr(i + r < n ? n - r : i));
                    return npos;
                }
                // A hit close to where the search began counts towards walking without memchr.
                dense_ = j - (i + r) < kDenseGap ? dense_ + 1 : 0;
                i = j - r;
            }
            do {
                if (step(map_(s[i++]))) return i;
            } while (i < n && state_ != 0);
        }
        return npos;
    }

    Map map_;
    std::vector<Key> pat_;
    std::vector<std::size_t> fail_;
    std::size_t state_ = 0;
    std::size_t rare_at_ = 0;
    std::size_t second_at_ = 0, reach_ = 0;
    // Prefilter hits in a row that came within kDenseGap units; kDenseAfter of them switch to the
    // walk without memchr, whose stretch of kDenseStretch units without a candidate switches back.
    static constexpr std::size_t kDenseGap = 16, kDenseAfter = 8, kDenseStretch = 256;
    std::size_t dense_ = 0;
    int rare_count_ = 0;
    Char rare_[2] = {};
    std::vector<Char> window_;   // deferred units, from head_ on
    std::size_t head_ = 0;
};

// Single-byte text: bytes compared exactly, or, with nocase, equal when their upper-case forms
// under StringUpTab are.
class ByteFinder : public Matcher<char, TableMap> {
public:
    ByteFinder(std::string_view pattern, bool nocase)
        : Matcher(pattern, TableMap{nocase ? &StringUpTab : &kIdentityBytes})
    {
    }
};

using ExactUnitFinder = Matcher<char16_t, UnitIdentity>;

// UTF-16 text compared by full case folding, with the meaning of ICU's
// u_strncasecmp(window, find, find.size(), U_FOLD_CASE_DEFAULT) == 0: the find.size() units of a
// window match when their full case folding equals that of find. The text is folded code point by
// code point as it arrives and the folded pattern is looked for in the folded text; an occurrence
// there counts when it begins where the folding of a code point begins, ends where the folding of
// one ends, and the code points between take exactly find.size() units of the text. Interface as
// Matcher's scan; length() is find.size(), in units of the text. find must not be empty.
class FoldedUnitFinder {
public:
    explicit FoldedUnitFinder(std::u16string_view find);
    std::size_t length() const noexcept { return length_; }
    std::size_t held() const noexcept
    {
        return (head_ < starts_.size() ? static_cast<std::size_t>(text_at_ - starts_[head_].text) : 0) + (lead_ ? 1 : 0);
    }
    void reset() noexcept;
    std::size_t scan(std::u16string_view s, std::size_t from);

private:
    // Feeds the folding of one code point of len units; true when an occurrence ends with it.
    bool code_point(std::uint32_t cp, std::size_t len);
    static constexpr std::size_t npos_ = std::u16string_view::npos;
    struct Start {
        std::uint64_t text, folded;   // where a code point begins, in the text and in its folding
    };
    std::size_t length_;
    std::size_t folded_length_ = 0;
    Matcher<char16_t, UnitIdentity> matcher_;
    std::vector<Start> starts_;   // the code points an occurrence under way may begin at, from head_
    std::size_t head_ = 0;
    std::uint64_t text_at_ = 0, folded_at_ = 0;
    char16_t lead_ = 0;   // a lead surrogate at the end of a piece, its trail still to come
};

// UTF-16 text, exact or by case folding as chosen at run time.
class UnitFinder {
public:
    UnitFinder(std::u16string_view find, bool nocase)
        : find_(find), nocase_(nocase), exact_(nocase ? std::u16string_view() : find),
          folded_(nocase ? find : std::u16string_view())
    {
    }
    std::size_t length() const noexcept { return find_.size(); }
    std::size_t held() const noexcept { return nocase_ ? folded_.held() : exact_.held(); }
    void reset() noexcept
    {
        if (nocase_) folded_.reset();
        else exact_.reset();
    }
    std::size_t scan(std::u16string_view s, std::size_t from)
    {
        return nocase_ ? folded_.scan(s, from) : exact_.scan(s, from);
    }

private:
    std::u16string_view find_;
    bool nocase_;
    ExactUnitFinder exact_;
    FoldedUnitFinder folded_;
};

}  // namespace tarvo
