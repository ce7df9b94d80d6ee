// The case-folding search over UTF-16 text: the text folded one code point at a time, the folded
// find looked for in it, and only occurrences that cover whole code points of the right length kept.
#include "tarvo/search.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace tarvo {

namespace {

// The longest full case folding of one code point is three code points; room to spare.
constexpr int kMaxFolded = 32;

// The full case folding (the default one, not the Turkic) of one code point of len units.
int fold_code_point(std::uint32_t cp, std::size_t len, char16_t* out) noexcept
{
    if (cp < 0x80) {
        out[0] = static_cast<char16_t>(cp >= 'A' && cp <= 'Z' ? cp + 0x20 : cp);
        return 1;
    }
    if (len == 1 && U16_IS_SURROGATE(cp)) {   // unpaired: folds to itself
        out[0] = static_cast<char16_t>(cp);
        return 1;
    }
    UChar in[2];
    int32_t n = 0;
    U16_APPEND_UNSAFE(in, n, cp);
    UErrorCode err = U_ZERO_ERROR;
    const int32_t k = u_strFoldCase(reinterpret_cast<UChar*>(out), kMaxFolded, in, n, U_FOLD_CASE_DEFAULT, &err);
    if (U_FAILURE(err) || k <= 0 || k > kMaxFolded) {
        for (int32_t t = 0; t < n; ++t) out[t] = in[t];
        return n;
    }
    return k;
}

std::u16string fold_text(std::u16string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    char16_t f[kMaxFolded];
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = 1;
        std::uint32_t cp = s[i];
        if (U16_IS_LEAD(cp) && i + 1 < s.size() && U16_IS_TRAIL(s[i + 1])) {
            cp = U16_GET_SUPPLEMENTARY(cp, s[i + 1]);
            len = 2;
        }
        out.append(f, static_cast<std::size_t>(fold_code_point(cp, len, f)));
        i += len;
    }
    return out;
}

}  // namespace

FoldedUnitFinder::FoldedUnitFinder(std::u16string_view find) : length_(find.size()), matcher_(fold_text(find))
{
    folded_length_ = matcher_.length();
}

void FoldedUnitFinder::reset() noexcept
{
    matcher_.reset();
    starts_.clear();
    head_ = 0;
}

bool FoldedUnitFinder::code_point(std::uint32_t cp, std::size_t len)
{
    char16_t f[kMaxFolded];
    const int k = fold_code_point(cp, len, f);
    starts_.push_back({text_at_, folded_at_});
    text_at_ += len;
    // Only an occurrence that ends with the folding's last unit ends on a code point's edge.
    bool ended = false;
    for (int t = 0; t < k; ++t) ended = matcher_.step(f[t]);
    folded_at_ += static_cast<std::uint64_t>(k);
    bool accept = false;
    if (ended) {
        const std::uint64_t begin = folded_at_ - folded_length_;
        while (head_ < starts_.size() && starts_[head_].folded < begin) ++head_;
        accept = head_ < starts_.size() && starts_[head_].folded == begin && text_at_ - starts_[head_].text == length_;
    }
    // Code points that begin before the part of the pattern under way can begin no occurrence.
    const std::uint64_t live = folded_at_ - matcher_.held();
    while (head_ < starts_.size() && starts_[head_].folded < live) ++head_;
    if (head_ > 32 && 2 * head_ > starts_.size()) {
        starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    return accept;
}

std::size_t FoldedUnitFinder::scan(std::u16string_view s, std::size_t from)
{
    const std::size_t n = s.size();
    std::size_t i = from;
    if (lead_ && i < n) {
        // A pair split between two pieces, or a lead surrogate without its trail.
        const char16_t lead = lead_;
        lead_ = 0;
        bool hit;
        if (U16_IS_TRAIL(s[i])) {
            hit = code_point(U16_GET_SUPPLEMENTARY(lead, s[i]), 2);
            ++i;
        } else {
            hit = code_point(lead, 1);
        }
        if (hit) return i;
    }
    while (i < n) {
        const char16_t u = s[i];
        if (U16_IS_LEAD(u)) {
            if (i + 1 == n) {
                lead_ = u;
                return npos_;
            }
            if (U16_IS_TRAIL(s[i + 1])) {
                const bool hit = code_point(U16_GET_SUPPLEMENTARY(u, s[i + 1]), 2);
                i += 2;
                if (hit) return i;
                continue;
            }
        }
        ++i;
        if (code_point(u, 1)) return i;
    }
    return npos_;
}

}  // namespace tarvo
