// Single-byte text through fixed byte tables: Latin-1 upper and lower case, Windows-1251 case and
// Latin transliteration, ROT13, folding of accented letters, sort keys, and the two phonetic codes
// (Soundex and the German phonetic code).
#include "tarvo/case_tables.h"
#include "tarvo/entry_points.h"
#include "tarvo/latin1.h"
#include "tarvo/strings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using tarvo::ByteMap;
using tarvo::text_of;

namespace {

// Windows-1251: a-z, а-я (0xE0-0xFF) and the four Ukrainian/Belarusian extras і ё є ї.
constexpr ByteMap upper_win1251 = [] {
    ByteMap t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c - 0x20);
    for (int c = 0xE0; c <= 0xFF; ++c) t[c] = static_cast<unsigned char>(c - 0x20);
    t[0xB3] = 0xB2;
    t[0xB8] = 0xA8;
    t[0xBA] = 0xAA;
    t[0xBF] = 0xAF;
    return t;
}();

constexpr ByteMap lower_win1251 = [] {
    ByteMap t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<unsigned char>(c + 0x20);
    for (int c = 0xC0; c <= 0xDF; ++c) t[c] = static_cast<unsigned char>(c + 0x20);
    t[0xA8] = 0xB8;
    t[0xAA] = 0xBA;
    t[0xAF] = 0xBF;
    t[0xB2] = 0xB3;
    return t;
}();

// А Б В Г Д Е Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ы Ь Э Ю Я, one ASCII byte each; the hard
// and soft signs become '_'.
constexpr char kLatinCapitals[] = "ABVGDEJZIJKLMNOPRSTUFHCCSS_I_EUJ";

constexpr ByteMap latin_win1251 = [] {
    ByteMap t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i) {
        const auto capital = static_cast<unsigned char>(kLatinCapitals[i]);
        t[0xC0 + i] = capital;
        t[0xE0 + i] = capital == '_' ? capital : static_cast<unsigned char>(capital + 0x20);
    }
    t[0xA8] = 'E';   // Ё
    t[0xAA] = 'E';   // Є
    t[0xAF] = 'I';   // Ї
    t[0xB2] = 'I';   // І
    t[0xB3] = 'i';   // і
    t[0xB8] = 'e';   // ё
    t[0xBA] = 'e';   // є
    t[0xBF] = 'i';   // ї
    return t;
}();

constexpr ByteMap rot13_map = [] {
    ByteMap t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
    for (int i = 0; i < 26; ++i) {
        t['a' + i] = static_cast<unsigned char>('a' + (i + 13) % 26);
        t['A' + i] = static_cast<unsigned char>('A' + (i + 13) % 26);
    }
    return t;
}();

// Accented Latin-1 letters of either case to the plain capital of their base letter; ASCII letters
// (lower case included) and Æ Ð Ø Þ ß æ ð ø þ × ÷ stay.
constexpr ByteMap collate_map = [] {
    ByteMap t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c);
    struct Range { int from, to; char base; };
    constexpr Range ranges[] = {{0xC0, 0xC5, 'A'}, {0xC7, 0xC7, 'C'}, {0xC8, 0xCB, 'E'}, {0xCC, 0xCF, 'I'},
                                {0xD1, 0xD1, 'N'}, {0xD2, 0xD6, 'O'}, {0xD9, 0xDC, 'U'}, {0xDD, 0xDD, 'Y'}};
    for (const Range& r : ranges)
        for (int c = r.from; c <= r.to; ++c) {
            t[c] = static_cast<unsigned char>(r.base);
            t[c + 0x20] = static_cast<unsigned char>(r.base);
        }
    t[0xFF] = 'Y';
    return t;
}();

// What keyup writes for one byte already mapped through StringUpTab: up to two capitals or digits,
// or nothing (the byte is dropped).
struct KeyBytes {
    char first = 0, second = 0;
};

constexpr std::array<KeyBytes, 256> key_map = [] {
    std::array<KeyBytes, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = {static_cast<char>(c), 0};
    for (int c = '0'; c <= '9'; ++c) t[c] = {static_cast<char>(c), 0};
    for (int c = 0xC0; c <= 0xC5; ++c) t[c] = {'A', 0};
    t[0xC6] = {'A', 'E'};   // Æ
    t[0xC7] = {'C', 0};
    for (int c = 0xC8; c <= 0xCB; ++c) t[c] = {'E', 0};
    for (int c = 0xCC; c <= 0xCF; ++c) t[c] = {'I', 0};
    t[0xD0] = {'D', 0};     // Ð
    t[0xD1] = {'N', 0};
    for (int c = 0xD2; c <= 0xD6; ++c) t[c] = {'O', 0};
    t[0xD8] = {'O', 'E'};   // Ø
    for (int c = 0xD9; c <= 0xDC; ++c) t[c] = {'U', 0};
    t[0xDD] = {'Y', 0};
    t[0xDF] = {'S', 'S'};   // ß
    return t;
}();

// True when the ASCII half of map is the plain ASCII case change of the letters first..last (every
// other ASCII byte unchanged), so that eight ASCII bytes at a time can be mapped by arithmetic.
bool ascii_half_shifts(const ByteMap& map, unsigned char first, unsigned char last) noexcept
{
    for (unsigned c = 0; c < 0x80; ++c) {
        const unsigned expected = c >= first && c <= last ? (c ^ 0x20u) : c;
        if (map[c] != expected) return false;
    }
    return true;
}

// Maps s into out through map; runs of eight ASCII bytes change the case of the letters first..last
// in one step: a byte below 0x80 plus (0x80 - first) reaches 0x80 exactly when it is at least
// first, and no sum carries into its neighbour.
void map_case_bytes(const ByteMap& map, std::string_view s, char* out, unsigned char first, unsigned char last) noexcept
{
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & highs) {
            tarvo::map_bytes(map, s.substr(i, 8), out + i);
            continue;
        }
        const std::uint64_t from_first = (w + (0x80u - first) * ones) & highs;
        const std::uint64_t beyond_last = (w + (0x80u - last - 1u) * ones) & highs;
        w ^= (from_first & ~beyond_last) >> 2;   // 0x80 >> 2 is the case bit 0x20
        std::memcpy(out + i, &w, 8);
    }
    tarvo::map_bytes(map, s.substr(i), out + i);
}

char* map_text(const ByteMap& map, const char* s) noexcept
{
    static const bool lower_shifts = ascii_half_shifts(tarvo::StringLoTab, 'A', 'Z');
    static const bool upper_shifts = ascii_half_shifts(tarvo::StringUpTab, 'a', 'z');
    const std::string_view text = text_of(s).substr(0, tarvo::kMaxText);
    auto* block = static_cast<char*>(tarvo::result_block());
    if (!block) return nullptr;
    if (&map == &tarvo::StringLoTab && lower_shifts)
        map_case_bytes(map, text, block, 'A', 'Z');
    else if (&map == &tarvo::StringUpTab && upper_shifts)
        map_case_bytes(map, text, block, 'a', 'z');
    else
        tarvo::map_bytes(map, text, block);
    block[text.size()] = '\0';
    return block;
}

// ---- Soundex

// The digit of a letter after the first, 0 for the bytes that are skipped.
constexpr std::array<char, 256> soundex_digit = [] {
    std::array<char, 256> t{};
    struct Group { const char* letters; char digit; };
    constexpr Group groups[] = {{"BFPV", '1'}, {"CGJKQSXZ", '2'}, {"DT", '3'}, {"L", '4'}, {"MN", '5'}, {"R", '6'}};
    for (const Group& g : groups)
        for (const char* p = g.letters; *p; ++p) {
            t[static_cast<unsigned char>(*p)] = g.digit;
            t[static_cast<unsigned char>(*p + 0x20)] = g.digit;
        }
    return t;
}();

// ---- German phonetic code

constexpr const char* GueltigeZeichen2 = L1(u8"ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ");
constexpr const char* TabGruppenVon = "SCSZCZTZTSDSKSQUPFPHUEAEOEEIEYEUAUOU";
constexpr const char* TabGruppenNach = L1(u8"C C C C C C X KVV V Y E Ö AYAYOYA@@ ");
constexpr const char* TabErsVon = L1(u8"ZKGQÄÜIJFWPT@");
constexpr const char* TabErsNach = L1(u8"CCCCEYYYVVBDU");
constexpr const char* GueltigeZeichen1 = L1(u8"ABCDLMNORSUVWXYÖ");

// Keeps the bytes of buf[0, len) that occur in keep; returns the new length.
std::size_t keep_only(char* buf, std::size_t len, const char* keep) noexcept
{
    std::size_t o = 0;
    for (std::size_t i = 0; i < len; ++i)
        if (tarvo::in_set(buf[i], keep)) buf[o++] = buf[i];
    return o;
}

}  // namespace

namespace tarvo {

char* intern_upper(const char* s, int to_result) noexcept
{
    if (to_result) return map_text(StringUpTab, s);
    const std::string_view text = text_of(s);
    auto* block = static_cast<char*>(std::malloc(text.size() + 1));
    if (!block) return nullptr;
    map_bytes(StringUpTab, text, block);
    block[text.size()] = '\0';
    return block;
}

}  // namespace tarvo

extern "C" TARVO_EXPORT char* upper(const char* s)
{
    if (!s) return nullptr;
    return tarvo::intern_upper(s, 1);
}

extern "C" TARVO_EXPORT char* lower(const char* s)
{
    if (!s) return nullptr;
    return map_text(tarvo::StringLoTab, s);
}

extern "C" TARVO_EXPORT char* rupper(const char* s)
{
    if (!s) return nullptr;
    return map_text(upper_win1251, s);
}

extern "C" TARVO_EXPORT char* rlower(const char* s)
{
    if (!s) return nullptr;
    return map_text(lower_win1251, s);
}

extern "C" TARVO_EXPORT char* rlatin(const char* s)
{
    if (!s) return nullptr;
    return map_text(latin_win1251, s);
}

extern "C" TARVO_EXPORT char* rot13(const char* s)
{
    if (!s) return nullptr;
    return map_text(rot13_map, s);
}

extern "C" TARVO_EXPORT char* collatebr(const char* s)
{
    if (!s) return nullptr;
    return map_text(collate_map, s);
}

// A NULL text or a NULL maximum gives NULL, as everywhere else in the family.
extern "C" TARVO_EXPORT char* keyup(const char* s, const int* max)
{
    if (tarvo::any_null(s, max)) return nullptr;
    tarvo::ByteWriter out;
    const std::size_t limit = *max > 0 ? static_cast<std::size_t>(*max) : 0;
    for (const char* p = s; *p && out.size() < limit && !out.full(); ++p) {
        const KeyBytes k = key_map[tarvo::StringUpTab[static_cast<unsigned char>(*p)]];
        if (!k.first) continue;
        out.push(k.first);
        if (k.second && out.size() < limit) out.push(k.second);
    }
    return out.release();
}

extern "C" TARVO_EXPORT char* soundex(const char* s)
{
    if (!s) return nullptr;
    char code[6] = " 0000";
    if (s[0]) {
        code[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
        // The byte written last starts as the first character itself, so a leading digit
        // suppresses an equal digit code ('1ab' gives '10000').
        char last = code[0];
        int place = 1;
        for (const char* p = s + 1; *p && place < 5; ++p) {
            const char digit = soundex_digit[static_cast<unsigned char>(*p)];
            if (!digit) continue;
            if (digit != last) code[place++] = digit;
            last = digit;
        }
    }
    return tarvo::text_result(code);
}

// Works in place on the upper-cased copy in the result block: the two filters and the run
// collapse only shorten it, and the pair and single replacements keep its length.
extern "C" TARVO_EXPORT char* gsoundex(const char* s)
{
    if (!s) return nullptr;
    char* buf = tarvo::intern_upper(s, 1);
    if (!buf) return nullptr;
    std::size_t len = keep_only(buf, std::strlen(buf), GueltigeZeichen2);

    constexpr std::size_t kPairs = 18;
    for (std::size_t i = 0; i + 1 < len; ++i) {
        for (std::size_t k = 0; k < kPairs; ++k) {
            if (buf[i] == TabGruppenVon[2 * k] && buf[i + 1] == TabGruppenVon[2 * k + 1]) {
                buf[i] = TabGruppenNach[2 * k];
                buf[i + 1] = TabGruppenNach[2 * k + 1];
                break;
            }
        }
    }
    for (std::size_t i = 0; i < len; ++i)
        if (const char* at = std::strchr(TabErsVon, buf[i])) buf[i] = TabErsNach[at - TabErsVon];

    len = keep_only(buf, len, GueltigeZeichen1);
    std::size_t o = 0;
    for (std::size_t i = 0; i < len; ++i)
        if (o == 0 || buf[o - 1] != buf[i]) buf[o++] = buf[i];
    buf[o] = '\0';
    return buf;
}
