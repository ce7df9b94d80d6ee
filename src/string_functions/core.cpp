// Single-byte text: lengths and character codes, fixed characters, substrings, padding, trimming,
// stripping, repetition and reversal. Every position and length counts bytes.
//
// Results are built in the result block and never pass kMaxText bytes: a repetition or a padding
// width that asks for more is cut there.
#include "tarvo/blob.h"
#include "tarvo/entry_points.h"
#include "tarvo/strings.h"

#include <algorithm>
#include <cstdint>

using tarvo::TextBuilder;
using tarvo::text_of;

namespace {

// One byte as a text; the byte 0 cannot be carried by a CSTRING and gives the empty text.
char* byte_text(unsigned char b) noexcept
{
    TextBuilder out;
    if (b) out.append(static_cast<char>(b));
    return out.release();
}

unsigned char first_byte(std::string_view s) noexcept
{
    return s.empty() ? 0 : static_cast<unsigned char>(s[0]);
}

// The count bytes from position start (0-based); a negative start or a start past the end, or a
// count of zero or less, gives the empty text.
std::string_view substring(std::string_view s, std::int64_t start, std::int64_t count) noexcept
{
    if (start < 0 || count <= 0 || start >= static_cast<std::int64_t>(s.size())) return {};
    return s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
}

// The width a padding may fill: never less than the text (a text is never shortened), never more
// than a result block holds. A width above kMaxText counts as kMaxText, so padleft still ends with
// the text itself and padcenter still centres it.
std::size_t padded_width(std::size_t len, int width) noexcept
{
    const std::size_t w = width > 0 ? std::min<std::size_t>(static_cast<std::size_t>(width), tarvo::kMaxText) : 0;
    return std::max(len, w);
}

// n bytes of pad, repeated from its first byte. A short pad is first laid out several times in a
// local chunk, so a wide padding costs a few block copies rather than one call per copy.
void append_cycled(TextBuilder& out, std::string_view pad, std::size_t n) noexcept
{
    char chunk[512];
    std::string_view unit = pad;
    if (pad.size() <= sizeof chunk / 2) {
        std::memcpy(chunk, pad.data(), pad.size());
        std::size_t used = pad.size();
        while (2 * used <= sizeof chunk) {   // doubling keeps whole copies of pad
            std::memcpy(chunk + used, chunk, used);
            used *= 2;
        }
        unit = {chunk, used};
    }
    while (n > 0 && !out.full()) {
        const std::size_t k = std::min(n, unit.size());
        out.append(unit.substr(0, k));
        n -= k;
    }
}

char* pad_right(const char* s, const char* pad, int width) noexcept
{
    const std::string_view text = text_of(s), fill = text_of(pad);
    TextBuilder out;
    out.append(text);
    if (!fill.empty()) append_cycled(out, fill, padded_width(text.size(), width) - text.size());
    return out.release();
}

// The free bytes left of the text are filled from right to left with pad read backwards from its
// last byte, so the byte next to the text is pad's last byte and the copy at the left edge is the
// one that is cut (on its left side).
char* pad_left(const char* s, const char* pad, int width) noexcept
{
    const std::string_view text = text_of(s), fill = text_of(pad);
    TextBuilder out;
    if (!fill.empty()) {
        const std::size_t free = padded_width(text.size(), width) - text.size();
        // Written left to right: the copy cut at the left edge keeps its last free % m bytes,
        // whole copies of pad follow up to the text.
        const std::size_t cut = free % fill.size();
        out.append(fill.substr(fill.size() - cut));
        append_cycled(out, fill, free - cut);
    }
    out.append(text);
    return out.release();
}

}  // namespace

extern "C" TARVO_EXPORT int findchar(char c, const char* set)
{
    return set && tarvo::in_set(c, set) ? -1 : 0;
}

extern "C" TARVO_EXPORT void* r_c(void* p) { return p; }

// ---- length and character codes

extern "C" TARVO_EXPORT int* stringlength(const char* s)
{
    if (!s) return nullptr;
    return tarvo::int_result(static_cast<int>(std::strlen(s)));
}

// The one function of the family whose result is a SMALLINT.
extern "C" TARVO_EXPORT short* ord(const char* s)
{
    if (!s) return nullptr;
    auto* block = static_cast<short*>(tarvo::result_block());
    if (block) *block = static_cast<short>(static_cast<unsigned char>(s[0]));
    return block;
}

extern "C" TARVO_EXPORT char* character(const int* n)
{
    if (!n) return nullptr;
    return byte_text(static_cast<unsigned char>(static_cast<unsigned>(*n) & 0xFFu));
}

extern "C" TARVO_EXPORT char* successor(const char* s, const int* n)
{
    if (tarvo::any_null(s, n)) return nullptr;
    return byte_text(static_cast<unsigned char>((first_byte(text_of(s)) + static_cast<unsigned>(*n)) & 0xFFu));
}

extern "C" TARVO_EXPORT char* predecessor(const char* s, const int* n)
{
    if (tarvo::any_null(s, n)) return nullptr;
    return byte_text(static_cast<unsigned char>((first_byte(text_of(s)) - static_cast<unsigned>(*n)) & 0xFFu));
}

// ---- fixed characters

extern "C" TARVO_EXPORT char* crlf() { return tarvo::text_result("\r\n"); }
extern "C" TARVO_EXPORT char* lf() { return tarvo::text_result("\n"); }
extern "C" TARVO_EXPORT char* tab() { return tarvo::text_result("\t"); }
extern "C" TARVO_EXPORT char* nbsp() { return tarvo::text_result("\xA0"); }
extern "C" TARVO_EXPORT char* dqm() { return tarvo::text_result("\""); }
extern "C" TARVO_EXPORT char* sqm() { return tarvo::text_result("'"); }
extern "C" TARVO_EXPORT char* dsqm() { return tarvo::text_result("''"); }

// ---- substrings

extern "C" TARVO_EXPORT char* left(const char* s, const int* n)
{
    if (tarvo::any_null(s, n)) return nullptr;
    const std::string_view text = text_of(s);
    return tarvo::text_result(text.substr(0, static_cast<std::size_t>(std::max(*n, 0))));
}

extern "C" TARVO_EXPORT char* right(const char* s, const int* n)
{
    if (tarvo::any_null(s, n)) return nullptr;
    const std::string_view text = text_of(s);
    const std::size_t k = std::min(text.size(), static_cast<std::size_t>(std::max(*n, 0)));
    return tarvo::text_result(text.substr(text.size() - k));
}

extern "C" TARVO_EXPORT char* mid(const char* s, const int* start, const int* count)
{
    if (tarvo::any_null(s, start, count)) return nullptr;
    return tarvo::text_result(substring(text_of(s), *start, *count));
}

extern "C" TARVO_EXPORT char* strcopy(const char* s, const int* start, const int* count) { return mid(s, start, count); }

extern "C" TARVO_EXPORT char* mid1(const char* s, const int* start, const int* count)
{
    if (tarvo::any_null(s, start, count)) return nullptr;
    return tarvo::text_result(substring(text_of(s), static_cast<std::int64_t>(*start) - 1, *count));
}

// ---- padding

extern "C" TARVO_EXPORT char* padleft(const char* s, const char* pad, const int* width)
{
    if (tarvo::any_null(s, pad, width)) return nullptr;
    return pad_left(s, pad, *width);
}

extern "C" TARVO_EXPORT char* r_padleft(const char* s, const int* width, const char* pad)
{
    if (tarvo::any_null(s, width, pad)) return nullptr;
    return pad_left(s, pad, *width);
}

extern "C" TARVO_EXPORT char* padright(const char* s, const char* pad, const int* width)
{
    if (tarvo::any_null(s, pad, width)) return nullptr;
    return pad_right(s, pad, *width);
}

extern "C" TARVO_EXPORT char* r_padright(const char* s, const int* width, const char* pad)
{
    if (tarvo::any_null(s, width, pad)) return nullptr;
    return pad_right(s, pad, *width);
}

// An odd surplus puts the extra byte on the left; each side repeats pad from its first byte.
extern "C" TARVO_EXPORT char* padcenter(const char* s, const char* pad, const int* width)
{
    if (tarvo::any_null(s, pad, width)) return nullptr;
    const std::string_view text = text_of(s), fill = text_of(pad);
    TextBuilder out;
    if (fill.empty()) {
        out.append(text);
        return out.release();
    }
    const std::size_t surplus = padded_width(text.size(), *width) - text.size();
    append_cycled(out, fill, surplus - surplus / 2);
    out.append(text);
    append_cycled(out, fill, surplus / 2);
    return out.release();
}

// ---- trimming, stripping and collapsing

// Long runs of one white-space byte at either end (a CHAR value's padding, a text indented with
// blanks) are passed over 8 bytes a step.
extern "C" TARVO_EXPORT char* ltrim(const char* s)
{
    if (!s) return nullptr;
    const std::string_view text = text_of(s);
    return tarvo::text_result(text.substr(tarvo::SpaceSet().leading(text)));
}

extern "C" TARVO_EXPORT char* rtrim(const char* s)
{
    if (!s) return nullptr;
    const std::string_view text = text_of(s);
    return tarvo::text_result(text.substr(0, tarvo::SpaceSet().trimmed(text)));
}

extern "C" TARVO_EXPORT char* lrtrim(const char* s)
{
    if (!s) return nullptr;
    const tarvo::SpaceSet spaces;
    std::string_view text = text_of(s);
    text.remove_prefix(spaces.leading(text));
    return tarvo::text_result(text.substr(0, spaces.trimmed(text)));
}

// Only c's first byte counts; a NULL or empty c leaves s as it is.
extern "C" TARVO_EXPORT char* repeattrim(const char* s, const char* c)
{
    if (!s) return nullptr;
    const std::string_view text = text_of(s);
    if (!c || !c[0]) return tarvo::text_result(text);
    tarvo::ByteWriter out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == c[0] && i > 0 && text[i - 1] == c[0]) continue;
        out.push(text[i]);
    }
    return out.release();
}

extern "C" TARVO_EXPORT char* stripstring(const char* s, const char* set)
{
    if (tarvo::any_null(s, set)) return nullptr;
    tarvo::ByteWriter out;
    for (const char* p = s; *p; ++p)
        if (!findchar(*p, set)) out.push(*p);
    return out.release();
}

extern "C" TARVO_EXPORT char* stripstringhold(const char* s, const char* set)
{
    if (tarvo::any_null(s, set)) return nullptr;
    tarvo::ByteWriter out;
    for (const char* p = s; *p; ++p)
        if (findchar(*p, set)) out.push(*p);
    return out.release();
}

// ---- repetition and order

extern "C" TARVO_EXPORT char* strrepeat(const char* s, const int* n)
{
    if (tarvo::any_null(s, n)) return nullptr;
    const std::string_view text = text_of(s);
    TextBuilder out;
    if (!text.empty())
        for (int i = 0; i < *n && !out.full(); ++i) out.append(text);
    return out.release();
}

extern "C" TARVO_EXPORT char* strofchar(const char* s, const int* n)
{
    if (tarvo::any_null(s, n)) return nullptr;
    TextBuilder out;
    if (s[0] && *n > 0) out.append(static_cast<std::size_t>(*n), s[0]);
    return out.release();
}

extern "C" TARVO_EXPORT char* space(const int* n)
{
    if (!n) return nullptr;
    return strofchar(" ", n);
}

extern "C" TARVO_EXPORT char* reverse(const char* s)
{
    if (!s) return nullptr;
    const std::string_view text = text_of(s);
    tarvo::ByteWriter out;
    for (std::size_t i = text.size(); i > 0 && !out.full(); --i) out.push(text[i - 1]);
    return out.release();
}
