// Replacing a substring in UTF-8 texts and text blobs, and searching a text blob.
//
// The blob functions never hold a blob's text, nor its UTF-16 form, whole: the text is checked,
// converted, searched and replaced piece by piece as it is read, and the result is written into the
// result blob as it is produced (see tarvo/blob.h for the bounds).
#include "tarvo/blob.h"
#include "tarvo/entry_points.h"
#include "tarvo/replace.h"
#include "tarvo/search.h"
#include "tarvo/utf8.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>

namespace tarvo {

namespace {

// Well-formed UTF-8, the byte sequences the Unicode standard allows (as the bridge's ICU accepts
// them), decoded a byte at a time so that a character may be split between two pieces.
class Utf8Decoder {
public:
    // Takes the next byte and hands every completed character's units to emit(char16_t); false when
    // the byte makes the text ill-formed.
    template <class Emit>
    bool step(unsigned char b, Emit&& emit) noexcept
    {
        if (need_ == 0) {
            if (b < 0x80) {
                emit(static_cast<char16_t>(b));
                return true;
            }
            lo_ = 0x80, hi_ = 0xBF;
            if (b >= 0xC2 && b <= 0xDF) {
                need_ = 1, cp_ = b & 0x1Fu;
            } else if (b >= 0xE0 && b <= 0xEF) {
                need_ = 2, cp_ = b & 0x0Fu;
                if (b == 0xE0) lo_ = 0xA0;         // no overlong form
                if (b == 0xED) hi_ = 0x9F;         // no surrogate
            } else if (b >= 0xF0 && b <= 0xF4) {
                need_ = 3, cp_ = b & 0x07u;
                if (b == 0xF0) lo_ = 0x90;         // no overlong form
                if (b == 0xF4) hi_ = 0x8F;         // nothing beyond U+10FFFF
            } else {
                return false;
            }
            return true;
        }
        if (b < lo_ || b > hi_) return false;
        lo_ = 0x80, hi_ = 0xBF;
        cp_ = (cp_ << 6) | (b & 0x3Fu);
        if (--need_ == 0) {
            if (cp_ < 0x10000) {
                emit(static_cast<char16_t>(cp_));
            } else {
                emit(static_cast<char16_t>(U16_LEAD(cp_)));
                emit(static_cast<char16_t>(U16_TRAIL(cp_)));
            }
        }
        return true;
    }
    // True between characters.
    bool idle() const noexcept { return need_ == 0; }

private:
    std::uint32_t cp_ = 0;
    int need_ = 0;
    unsigned char lo_ = 0x80, hi_ = 0xBF;
};

constexpr auto kNoUnits = [](char16_t) {};

// True when s is well-formed UTF-8; with whole false, s may end inside a character.
bool utf8_well_formed(std::string_view s, bool whole) noexcept
{
    Utf8Decoder d;
    for (const char c : s)
        if (!d.step(static_cast<unsigned char>(c), kNoUnits)) return false;
    return d.idle() || !whole;
}

// UTF-16 units of well-formed UTF-8 bytes: one a character, two for one beyond the BMP.
std::uint64_t units_in(std::string_view s) noexcept
{
    std::uint64_t n = 0;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        n += ((b & 0xC0) != 0x80) + (b >= 0xF0);
    }
    return n;
}

// UTF-8 bytes of UTF-16 units that arrive in pieces: a surrogate pair split between two pieces is
// one character; an unpaired surrogate becomes U+FFFD, as in uchar2utf8.
class Utf8Encoder {
public:
    bool put(UnitsView units, ByteSink& to)
    {
        bytes_.clear();
        for (const char16_t u : units) {
            if (lead_) {
                const char16_t lead = lead_;
                lead_ = 0;
                if (U16_IS_TRAIL(u)) {
                    append(U16_GET_SUPPLEMENTARY(lead, u));
                    continue;
                }
                append(kReplacementChar);
            }
            if (U16_IS_LEAD(u)) lead_ = u;
            else append(U16_IS_TRAIL(u) ? kReplacementChar : u);
        }
        return bytes_.empty() || to.put(bytes_);
    }
    // No more units follow directly: a lead surrogate still waiting has no pair.
    bool close(ByteSink& to)
    {
        if (!lead_) return true;
        lead_ = 0;
        bytes_.clear();
        append(kReplacementChar);
        return to.put(bytes_);
    }

private:
    void append(std::uint32_t cp)
    {
        if (cp < 0x80) {
            bytes_.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            bytes_.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            bytes_.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            bytes_.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            bytes_.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            bytes_.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            bytes_.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            bytes_.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            bytes_.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            bytes_.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    std::string bytes_;
    char16_t lead_ = 0;
};

// The text as the blob holds it is checked this far ahead before anything is written: a blob text
// of up to this many bytes that is not well-formed UTF-8 writes the empty blob, as a text argument
// that is not UTF-8 does. Beyond it the text is checked as it is read, still this far ahead of the
// replacement, and a fault found once the result has begun refuses the result.
constexpr std::size_t kCheckedAhead = std::size_t{16} << 20;
constexpr const char* kNotUtf8 = "the blob text is not well-formed UTF-8";

// The blob text read ahead of its use and checked on the way in. It is read from the server one
// chunk of kReadChunk bytes at a time, and once kCheckedAhead bytes are held, one more chunk is read
// for each chunk taken: the server is asked for a chunk between any two chunks of work, so the
// reading never holds the call in one long stretch that a cancelled statement would have to wait
// for.
class CheckedText {
public:
    CheckedText(const Blob* blob, const SpaceSet& spaces) : reader_(blob), spaces_(spaces) {}
    // Reads until kCheckedAhead bytes are held or the text has ended; false once a fault is known.
    bool fill()
    {
        while (held_ < kCheckedAhead && read_one()) {}
        return !faulty();
    }
    // The next checked chunk, or empty at the end of the text (or at a fault); valid until the next
    // call. A fault is known before the chunk it lies in, or any later one, is handed out.
    std::string_view next()
    {
        if (handed_) {
            held_ -= chunks_.front().size();
            chunks_.pop_front();
        }
        read_one();
        handed_ = !faulty() && !chunks_.empty();
        if (!handed_) return {};
        return chunks_.front();
    }
    // The text holds a byte that breaks UTF-8, or ends inside a character.
    bool faulty() const noexcept { return fault_ || (ended_ && !ends_whole_); }

private:
    bool read_one()
    {
        if (ended_ || fault_) return false;
        const std::string_view c = reader_.next();
        if (c.empty()) {
            ended_ = true;
            return false;
        }
        for (const char ch : c) {
            const auto b = static_cast<unsigned char>(ch);
            if (!decoder_.step(b, kNoUnits)) {
                fault_ = true;
                return false;
            }
            // Trailing white space is not part of the text: where the text ends is after its last
            // byte that is not white space, and a character must be whole there.
            if (!spaces_(b)) ends_whole_ = decoder_.idle();
        }
        chunks_.emplace_back(c);
        held_ += c.size();
        return true;
    }
    BlobTextReader reader_;
    const SpaceSet& spaces_;
    Utf8Decoder decoder_;
    std::deque<std::string> chunks_;
    std::size_t held_ = 0;
    bool ended_ = false, fault_ = false, ends_whole_ = true, handed_ = false;
};

// The trimmed blob text, replaced and trimmed, into out: bytes -> trailing white space held back ->
// UTF-16 units -> replacement -> UTF-8 -> trailing white space held back -> result blob.
void replace_blob_utf8(const Blob* blob, UnitsView find, UnitsView repl, std::string_view repl_utf8, bool all,
                       bool nocase, BlobWriter& out)
{
    const SpaceSet spaces;
    CheckedText text(blob, spaces);
    if (!text.fill()) {
        out.finish();   // not UTF-8: the empty blob
        return;
    }
    TrailingSpaceCut result_cut(out, spaces);
    Utf8Encoder encoder;
    StreamReplacer replacer(find, repl, all, UnitFinder(find, nocase), [&](UnitsView piece, bool is_repl) {
        // repl is well-formed UTF-16, the very text of repl_utf8: written as it came, by reference.
        if (is_repl) return encoder.close(result_cut) && result_cut.put(repl_utf8, true);
        return encoder.put(piece, result_cut);
    });
    Utf8Decoder decoder;
    Units units;
    const auto pass_units = [&] {
        const bool ok = replacer.feed(units);
        units.clear();
        return ok;
    };
    // The bytes are checked already: every one decodes.
    CallSink to_units([&](std::string_view bytes) {
        for (const char c : bytes) {
            decoder.step(static_cast<unsigned char>(c), [&](char16_t u) { units.push_back(u); });
            if (units.size() >= kReadChunk && !pass_units()) return false;
        }
        return pass_units();
    });
    TrailingSpaceCut text_cut(to_units, spaces);
    bool ok = true;
    for (std::string_view chunk = text.next(); ok && !chunk.empty(); chunk = text.next()) ok = text_cut.put(chunk);
    if (text.faulty()) {
        out.fail(kNotUtf8);
        return;
    }
    if (ok && replacer.finish() && encoder.close(result_cut)) {
        out.finish();
        return;
    }
    if (text_cut.held_too_long()) out.fail(kTextSpaceTooLong);
    if (result_cut.held_too_long()) out.fail(kResultSpaceTooLong);
}

}  // namespace

Units intern_u_replacestring(UnitsView src, UnitsView find, UnitsView repl, int all, int nocase, std::size_t limit)
{
    Units out;
    if (find.empty()) return out;
    // Room for the text as it is; the result grows as replacements lengthen it. Reserving for
    // the worst case (every find_len units becoming repl) would ask for gigabytes when a long
    // text is searched for a rare short find with a long repl.
    out.reserve(std::min(src.size(), limit));
    StreamReplacer replacer(find, repl, all != 0, UnitFinder(find, nocase != 0), [&](UnitsView piece, bool) {
        out.append(piece.substr(0, limit - out.size()));
        return out.size() < limit;
    });
    if (replacer.feed(src)) replacer.finish();
    return out;
}

}  // namespace tarvo

extern "C" TARVO_EXPORT char* u_replacestring(const char* s, const char* find, const char* repl, const int* all,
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
extern "C" TARVO_EXPORT tarvo::Blob* u_blobreplacestring(const tarvo::Blob* blob, const char* find, const char* repl, const int* all,
                                                         const int* nocase, tarvo::Blob* result)
{
    return tarvo::blob_result(result, [&] {
        if (tarvo::blob_is_null(blob) || tarvo::any_null(find, repl, all, nocase)) {
            tarvo::BlobWriter(result).finish();
            return;
        }
        const auto f = tarvo::utf82uchar(find);
        const auto r = tarvo::utf82uchar(repl);
        // An empty find gives the empty text, whatever the blob holds.
        if (!f || !r || f->empty()) {
            tarvo::BlobWriter(result).finish();
            return;
        }
        // Every unit of an occurrence takes at least one byte of the text, so the bound in units of
        // find and bytes of repl holds for the UTF-8 result.
        const std::size_t repl_bytes = std::strlen(repl);
        tarvo::write_sized_result(
            blob, result,
            [&](const tarvo::Blob* text, tarvo::BlobWriter& to) {
                tarvo::replace_blob_utf8(text, *f, *r, repl, *all != 0, *nocase != 0, to);
            },
            [&](std::uint64_t length) { return tarvo::replaced_length_bound(length, f->size(), repl_bytes); });
    });
}

// The first occurrence in the blob text, in UTF-16 units, or -1; NULL when the text or the
// pattern is not UTF-8. The search runs on the UTF-8 bytes: in well-formed texts a byte match is a
// match of the same characters, so only the units before it need counting. The whole blob is read,
// since a fault anywhere in the text makes it NULL.
extern "C" TARVO_EXPORT int* u_blobsubstr(const tarvo::Blob* blob, const char* pattern)
{
    if (tarvo::blob_is_null(blob) || !pattern) return nullptr;
    return tarvo::guarded([&]() -> int* {
        const std::string_view p(pattern);
        if (!tarvo::utf8_well_formed(p, true)) return nullptr;
        const tarvo::SpaceSet spaces;
        tarvo::TextEnd end(spaces);
        tarvo::StreamSearch search(p, false);
        tarvo::Utf8Decoder decoder;
        tarvo::BlobTextReader reader(blob);
        std::uint64_t units = 0, hit_units = 0;   // units before the chunk, and before the hit
        std::uint64_t fault = UINT64_MAX;          // offset of the first byte that breaks UTF-8
        bool ends_whole = true;                    // the text so far ends between characters
        for (std::string_view c = reader.next(); !c.empty(); c = reader.next()) {
            const std::uint64_t at = reader.offset();
            end.see(c, at);
            if (!search.found() && search.feed(c)) {
                // A hit that began in the previous chunk holds the pattern's bytes there.
                const std::uint64_t hit = search.position();
                hit_units = hit >= at ? units + tarvo::units_in(c.substr(0, static_cast<std::size_t>(hit - at)))
                                      : units - tarvo::units_in(p.substr(0, static_cast<std::size_t>(at - hit)));
            }
            units += tarvo::units_in(c);
            for (std::size_t i = 0; fault == UINT64_MAX && i < c.size(); ++i) {
                const auto b = static_cast<unsigned char>(c[i]);
                if (!decoder.step(b, tarvo::kNoUnits)) fault = at + i;
                else if (!spaces(b)) ends_whole = decoder.idle();
            }
            if (end.end() > fault) return nullptr;   // the fault lies inside the text
        }
        if (!ends_whole) return nullptr;   // the text ends inside a character
        const bool in_text = search.found() && search.position() + p.size() <= end.end();
        return tarvo::int_result(in_text ? static_cast<int>(hit_units) : -1);
    });
}
