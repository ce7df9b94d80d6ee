// Case tables, Windows-1251 case and transliteration, ROT13, folding, sort keys and the two
// phonetic codes.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/latin1.h"
#include "tarvo/strings.h"

#include <gtest/gtest.h>

#include <climits>

using namespace tarvo_test;

namespace {
using TextOnly = char* (*)(const char*);

// Windows-1251 bytes of the Cyrillic texts used below.
constexpr const char* kYozh = "\xB8\xE6";               // ёж
// The distance between the cases is not constant in this code page: \xB8 to \xA8 is 0x10, but \xE6
// to \xC6 is 0x20. A single offset for all letters would fail here.
constexpr const char* kYozhUpper = "\xA8\xC6";          // ЁЖ
constexpr const char* kShchuka = "\xD9\xF3\xEA\xE0";    // Щука
constexpr const char* kObyom = "\xEE\xE1\xFA\xB8\xEC";  // объём
}  // namespace

TEST(StringCase, Latin1Tables)
{
    struct Case { TextOnly fn; const char* s; const char* expected; };
    // Adding or subtracting 0x20 across the upper half would be wrong: × and ÷, and also ß and ÿ,
    // lie exactly that far apart but are no case pairs. The eth pair stays unchanged in both
    // directions, although the neighbouring thorn pair does change.
    const Case cases[] = {
        {upper, L1(u8"straße ÿ"), L1(u8"STRAßE ÿ")},
        {upper, L1(u8"àéîõü ðþ÷"), L1(u8"ÀÉÎÕÜ ðÞ÷")},
        {upper, "abc XYZ 123", "ABC XYZ 123"},
        {lower, L1(u8"ÐÆ"), L1(u8"Ðæ")},
        {lower, L1(u8"ÀÉÎÕÜ ×ß Þ"), L1(u8"àéîõü ×ß þ")},
        {lower, "ABC xyz", "abc xyz"},
        {upper, "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(c.fn(c.s)), c.expected) << c.s;
}

// The mapped helper both ways: into a result block and into a heap block the caller frees.
TEST(StringCase, InternUpperBothDestinations)
{
    EXPECT_EQ(take_text(tarvo::intern_upper(L1(u8"grüße"), 1)), L1(u8"GRÜßE"));
    char* heap = tarvo::intern_upper(L1(u8"grüße"), 0);
    // A null pointer has to end the test here, because the next lines read through it and free it.
    ASSERT_NE(heap, nullptr);
    EXPECT_STREQ(heap, L1(u8"GRÜßE"));
    std::free(heap);

    // A text longer than a result block: the heap copy is whole, the result block is cut.
    const std::string big(40000, 'a');
    char* whole = tarvo::intern_upper(big.c_str(), 0);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(std::strlen(whole), big.size());
    std::free(whole);
    // The block holds kMaxText bytes, so of the 40000 letters only the first 32767 return, already
    // in upper case.
    EXPECT_EQ(take_text(tarvo::intern_upper(big.c_str(), 1)), std::string(tarvo::kMaxText, 'A'));
}

// rlatin writes one byte for each byte, so lengths never change: Щ becomes a single S, and the
// hard and soft signs become underscores. The mapping cannot be reversed, since Ц and Ч both give
// C, and И and Ы both give I.
TEST(StringCase, Windows1251)
{
    struct Case { TextOnly fn; const char* s; const char* expected; };
    // The literals are split before "abc" because a hex escape takes in every hex digit that
    // follows; \xBFabc would be read as one oversized character.
    const Case cases[] = {
        {rupper, kYozh, kYozhUpper},
        {rlower, kYozhUpper, kYozh},
        {rupper, "\xB3\xBA\xBF" "abc", "\xB2\xAA\xAF" "ABC"},   // і є ї
        {rlower, "\xB2\xAA\xAF" "ABC", "\xB3\xBA\xBF" "abc"},
        {rupper, "\xDF\xFF", "\xDF\xDF"},                      // Я я
        {rlower, "\xC0\xE0", "\xE0\xE0"},                      // А а
        {rlatin, kShchuka, "Suka"},
        {rlatin, kObyom, "ob_em"},
        {rlatin, "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
                 "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF",
         "ABVGDEJZIJKLMNOPRSTUFHCCSS_I_EUJ"},
        {rlatin, "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
                 "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF",
         "abvgdejzijklmnoprstufhccss_i_euj"},
        {rlatin, "\xA8\xAA\xAF\xB2\xB3\xB8\xBA\xBF", "EEIIieei"},
        {rlatin, "Hi \xB9 1", "Hi \xB9 1"},                    // № and ASCII stay
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(c.fn(c.s)), c.expected) << c.s;
}

TEST(StringCase, RotationAndFolding)
{
    struct Case { TextOnly fn; const char* s; const char* expected; };
    // Thirteen is half of the 26 letters, so applying rot13 twice restores the text, as the first
    // two rows show. collatebr turns accented letters into capitals of their base letter but
    // leaves plain letters as they are: in "ação" the first a and the o stay small while ç and ã
    // become C and A.
    const Case cases[] = {
        {rot13, "Hello, World!", "Uryyb, Jbeyq!"},
        {rot13, "Uryyb, Jbeyq!", "Hello, World!"},
        {rot13, L1(u8"zZaA mn é"), L1(u8"mMnN za é")},
        {collatebr, L1(u8"ação"), "aCAo"},
        {collatebr, L1(u8"ÀÁÂÃÄÅàáâãäå"), "AAAAAAAAAAAA"},
        {collatebr, L1(u8"ÇçÈËèëÌÏìïÑñÒÖòöÙÜùüÝýÿ"), "CCEEEEIIIINNOOOOUUUUYYY"},
        {collatebr, L1(u8"ÆÐØÞßæðøþ×÷"), L1(u8"ÆÐØÞßæðøþ×÷")},
        {collatebr, "plain ASCII", "plain ASCII"},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(c.fn(c.s)), c.expected) << c.s;
}

TEST(StringCase, SortKeys)
{
    struct Case { const char* s; int max; const char* expected; };
    // The limit counts bytes of the key, not of the text, and a double letter may be split by it:
    // Æ, r and ø make AEROE, which a limit of 4 cuts to AERO. Spaces and punctuation are dropped,
    // digits kept, and a zero or negative limit gives an empty key.
    const Case cases[] = {
        {L1(u8"Ærøskøbing"), 20, "AEROESKOEBING"},
        {L1(u8"Ærøskøbing"), 5, "AEROE"},
        {L1(u8"Ærøskøbing"), 4, "AERO"},          // Ø's E has no room left
        {L1(u8"Ærøskøbing"), 0, ""},
        {L1(u8"Ærøskøbing"), -3, ""},
        {"  a-1  ", 10, "A1"},
        {L1(u8"ß"), 1, "S"},
        {L1(u8"ß"), 2, "SS"},
        {L1(u8"ðÐ÷×ÿÞþ"), 10, "D"},              // only Ð makes a letter
        {L1(u8"ÀÇÈÌÑÒÙÝ àçèìñòùý"), 20, "ACEINOUYACEINOUY"},
        {"x", INT_MAX, "X"},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(keyup(c.s, &c.max)), c.expected) << c.s << ' ' << c.max;

    // A key as long as the result block allows, from a text of double letters.
    const std::string many(30000, '\xDF');
    // The limit itself is no obstacle here, so the block size must stop the writing. 30000 ß would
    // make 60000 letters; 32767 is odd, so the last ß that fits contributes only one S.
    const int huge = INT_MAX;
    const auto key = take_text(keyup(many.c_str(), &huge));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), tarvo::kMaxText);
}

TEST(StringCase, Soundex)
{
    struct Case { const char* s; const char* expected; };
    // The code is the first character in upper case and four digits, filled up with zeros. A digit
    // equal to the character just written is skipped, even across vowels: Tymczak writes 5 and 2,
    // then z and k add nothing. The first letter counts as a letter, not as its digit, so the f in
    // Pfister still gives 1. An empty text has a space in first place.
    const Case cases[] = {
        {"Robert", "R1630"}, {"Tymczak", "T5200"}, {"Pfister", "P1236"}, {"Lee", "L0000"},
        {"", " 0000"},       {"smith", "S5300"},   {"1ab", "10000"},     {"Ashcraft", "A2613"},
        {"bbb", "B1000"},    {"Rupert", "R1630"},  {"Washington", "W2523"}, {L1(u8"élan"), L1(u8"é4500")},
        {"Bob Dylan-Thomas", "B1345"},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(soundex(c.s)), c.expected) << c.s;
}

TEST(StringCase, GermanPhoneticCode)
{
    struct Case { const char* s; const char* expected; };
    // Spellings that sound alike must meet in one code: ü, ue and i all end as Y, and doubled
    // consonants count once. Unlike soundex, the code is not padded, so its length varies and a
    // text without a coded sound gives an empty string. The code may itself contain a Latin-1
    // letter such as Ö.
    const Case cases[] = {
        {L1(u8"Müller"), "MYLR"}, {"Mueller", "MYLR"}, {"Miller", "MYLR"},
        {"Meier", "MAYR"},        {"Mayer", "MAYR"},   {"Maier", "MAYR"},
        {"Schmidt", "CMYD"},      {"Schmitt", "CMYD"}, {"Quelle", "CVL"},
        {"Ehe", ""},              {"", ""},            {"123", ""},
        {L1(u8"Strauß"), "SDRAU"},
        {"Boetsch", L1(u8"BÖC")},   // OE -> Ö; TS takes the S, so no SC pair forms
        {"Katze", "CAC"},
        {"Haus", "AUS"},            // AU -> A@, @ -> U
        {"Phil", "VYL"},
        {"Axel", "AXL"},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(gsoundex(c.s)), c.expected) << c.s;
}

TEST(StringCase, NullArgumentsGiveNull)
{
    // A null result shows as an empty optional, which is distinct from an empty text; EXPECT_FALSE
    // would fail for the latter.
    for (TextOnly fn : {upper, lower, rupper, rlower, rlatin, rot13, collatebr, soundex, gsoundex})
        EXPECT_FALSE(take_text(fn(nullptr)));
    const int five = 5;
    EXPECT_FALSE(take_text(keyup(nullptr, &five)));
    EXPECT_FALSE(take_text(keyup("abc", nullptr)));
}
