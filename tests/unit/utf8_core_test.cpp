// The UTF-8 bridge and the UTF-8 string core, called the way the server calls them.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/utf8.h"

#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>

namespace {

using tarvo_test::take;
using tarvo_test::take_text;
using Text = std::optional<std::string>;

const char* const kFace = "\xF0\x9F\x98\x80";     // U+1F600, outside the BMP: two units
const char* const kFffd = "\xEF\xBF\xBD";         // U+FFFD, what an unpaired surrogate is written as

// Texts that are not well-formed UTF-8, each with a reason.
const char* const kIllFormed[] = {
    "\xC3",                  // a lead byte without its continuation
    "a\x80z",                // a lone continuation byte
    "\xC0\xAF",              // an overlong form of '/'
    "\xED\xA0\x80",          // a surrogate code point written as UTF-8
    "\xF4\x90\x80\x80",      // beyond U+10FFFF
    "ok\xFF",                // a byte that never occurs in UTF-8
};

// Judges results with ICU's own decoder instead of the bridge under test, so a fault in the bridge
// cannot hide itself.
bool well_formed(const std::string& s)
{
    int32_t i = 0;
    const auto n = static_cast<int32_t>(s.size());
    while (i < n) {
        UChar32 c;
        // The macro moves i past the whole sequence and sets c negative when the bytes are
        // ill-formed, so the loop needs no step of its own.
        U8_NEXT(s.data(), i, n, c);
        if (c < 0) return false;
    }
    return true;
}

// These wrappers let a case pass plain values where the entry points take pointers; the parameter
// whose address is passed lives until the call is over. A NULL result arrives as an empty
// optional, which differs from an empty text. They cannot pass a null pointer for a number, so the
// NULL test calls the entry points directly.
std::optional<int> length(const char* s) { return take(u_stringlength(s)); }
std::optional<int> first_unit(const char* s) { return take(u_ord(s)); }
Text character(int n) { return take_text(u_character(&n)); }
Text successor(const char* s, int n) { return take_text(u_successor(s, &n)); }
Text predecessor(const char* s, int n) { return take_text(u_predecessor(s, &n)); }
Text left(const char* s, int n) { return take_text(u_left(s, &n)); }
Text right(const char* s, int n) { return take_text(u_right(s, &n)); }
Text mid(const char* s, int start, int count) { return take_text(u_mid(s, &start, &count)); }
Text strrm(const char* s, int pos) { return take_text(u_strrm(s, &pos)); }
// start counts from 1 here, while the positions of mid and strrm count from 0: strstuff("abcdef",
// 2, 3, "XY") replaces b, c and d.
Text strstuff(const char* s, int start, int count, const char* ins)
{
    return take_text(u_strstuff(s, &start, &count, ins));
}
Text padleft(const char* s, const char* p, int w) { return take_text(u_padleft(s, p, &w)); }
Text padright(const char* s, const char* p, int w) { return take_text(u_padright(s, p, &w)); }
Text padcenter(const char* s, const char* p, int w) { return take_text(u_padcenter(s, p, &w)); }
Text euroval(double v) { return take_text(u_euroval(&v)); }

std::string repeat(const std::string& s, std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST(Utf8Bridge, CountsUnitsAndRejectsIllFormedText)
{
    // units counts UTF-16 code units, not bytes or characters: the euro sign is three bytes and
    // one unit, kFace four bytes and two units. Some literals are split after an escape because a
    // hex escape swallows every hex digit after it, and the e in "Stra\xC3\x9F" "e" would be one.
    struct Case { std::string text; std::size_t units; };
    const Case cases[] = {
        {"", 0}, {"abc", 3}, {"\xC3\xA9", 1}, {"\xE2\x82\xAC", 1}, {kFace, 2},
        {"Stra\xC3\x9F" "e", 6}, {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", 6},
    };
    for (const auto& c : cases) {
        const auto u = tarvo::utf82uchar(c.text);
        ASSERT_TRUE(u) << c.text;
        EXPECT_EQ(u->size(), c.units) << c.text;
        EXPECT_EQ(tarvo::uchar2utf8(*u), c.text);   // the round trip gives the bytes back
    }
    for (const char* bad : kIllFormed) EXPECT_FALSE(tarvo::utf82uchar(bad)) << bad;
}

TEST(Utf8Bridge, CutsToMaxUnitsButChecksTheWholeText)
{
    // The limit counts units, not bytes: 2 keeps the first two umlauts, four bytes of the six. A
    // limit of 0 gives an empty text that is still a valid answer, and one beyond the end changes
    // nothing.
    EXPECT_EQ(*tarvo::utf82uchar("\xC3\xA4\xC3\xB6\xC3\xBC", 2), u"\u00E4\u00F6");
    EXPECT_EQ(*tarvo::utf82uchar("abc", 0), u"");
    EXPECT_EQ(*tarvo::utf82uchar("abc", 9), u"abc");
    EXPECT_FALSE(tarvo::utf82uchar("ab\xC3", 1));   // ill-formed after the cut is still ill-formed
}

TEST(Utf8Bridge, UnpairedSurrogatesBecomeReplacementCharacters)
{
    // Built as arrays of units, with the length passed along, since they have no terminator. The
    // lead surrogate is followed by b instead of a trail surrogate, so it alone is replaced and b
    // must survive.
    const char16_t lone_lead[] = {u'a', 0xD83D, u'b'};
    const char16_t lone_trail[] = {0xDE00};
    EXPECT_EQ(tarvo::uchar2utf8({lone_lead, 3}), std::string("a") + kFffd + "b");
    EXPECT_EQ(tarvo::uchar2utf8({lone_trail, 1}), kFffd);
    // The converter that fills a result block has to replace lone surrogates just as the string
    // converter does.
    EXPECT_EQ(take_text(tarvo::uchar2utf8_result({lone_lead, 3})), std::string("a") + kFffd + "b");
}

TEST(Utf8Bridge, ResultBlockCutsAtACharacterBoundary)
{
    // Units of 1, 2, 3 and 4 (a pair) UTF-8 bytes; each text is longer than a CSTRING(8191)
    // CHARACTER SET UTF8 result carries (32764 bytes, four for each declared character).
    struct Case { std::string unit; std::size_t expected_bytes; };
    // The expected size is the last character end at or below 32764. Three-byte units fit 10921
    // times, 32763 bytes, and the one byte left stays unused. "a" with an a umlaut is also three
    // bytes, but there the next "a" fills that last byte. "abc" with the face fits 4680 times,
    // 32760 bytes; "abc" still fits, the four-byte face does not.
    const Case cases[] = {
        {"a", 32764},
        {"\xC3\xA4", 32764},
        {"\xE2\x82\xAC", 32763},
        {kFace, 32764},
        {std::string("a") + "\xC3\xA4", 32764},
        {std::string("ab") + kFace, 32762},   // 5460 times "ab" and the face, then "ab"
        {std::string("abc") + kFace, 32763},
    };
    for (const auto& c : cases) {
        // With 40000 repeats even the one-byte unit runs past the limit, so every case is really
        // cut.
        const auto u = tarvo::utf82uchar(repeat(c.unit, 40000));
        ASSERT_TRUE(u);
        const auto out = take_text(tarvo::uchar2utf8_result(*u));
        ASSERT_TRUE(out);
        EXPECT_EQ(out->size(), c.expected_bytes) << c.unit;
        // The size alone would not show a character split at the cut; this check does.
        EXPECT_TRUE(well_formed(*out)) << c.unit;
    }
}

TEST(Utf8Core, LengthAndUnitCodes)
{
    EXPECT_EQ(length(""), 0);
    EXPECT_EQ(length("\xC3\xA9"), 1);
    EXPECT_EQ(length(kFace), 2);
    // An empty text has the code 0 and is not NULL. The same rule lets successor and predecessor
    // below count from 0 for an empty text.
    EXPECT_EQ(first_unit(""), 0);
    EXPECT_EQ(first_unit("\xE2\x82\xAC" "x"), 8364);
    EXPECT_EQ(first_unit(kFace), 0xD83D);   // the first unit of the pair
    EXPECT_EQ(first_unit("\xEF\xBF\xBF"), 65535);

    // successor and predecessor add n to or subtract it from the first unit's code, modulo 65536,
    // and a code of 0 gives an empty text. So predecessor("a", 97) is 97 - 97 = 0 and empty, while
    // predecessor("", 1) is 0 - 1, which wraps to 0xFFFF. A negative n turns the direction round.
    struct Case { Text got; std::string expected; };
    const Case cases[] = {
        {character(65), "A"},
        {character(8364), "\xE2\x82\xAC"},
        {character(65536 + 65), "A"},               // n mod 65536
        {character(-1), "\xEF\xBF\xBF"},            // 0xFFFF
        {character(0), ""},
        {character(65536), ""},
        {character(0xD800), kFffd},                 // a lone surrogate has no UTF-8 form
        {successor("a", 1), "b"},
        {successor("", 66), "B"},
        {successor("\xC3\xA4", 1), "\xC3\xA5"},     // ä -> å
        {successor("\xEF\xBF\xBF", 1), ""},         // wraps to 0
        {predecessor("a", 97), ""},
        {predecessor("b", 1), "a"},
        {predecessor("a", -1), "b"},
        {predecessor("", 1), "\xEF\xBF\xBF"},
    };
    // got is an optional, so a NULL result fails even where the expected text is empty.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
    EXPECT_EQ(take_text(u_nbsp()), "\xC2\xA0");
    EXPECT_EQ(take_text(u_nnbsp()), "\xE2\x80\xAF");
}

TEST(Utf8Core, Substrings)
{
    const char* const aou = "\xC3\xA4\xC3\xB6\xC3\xBC";   // äöü
    // left and right treat a negative count as 0 and a count beyond the end as the whole text. mid
    // does not move a negative start up to 0: it answers with an empty text, as it does for a
    // start at or past the end. With INT_MAX as count, start + count does not fit an int, so the
    // end has to be limited without forming that sum in int.
    struct Case { Text got; std::string expected; };
    const Case cases[] = {
        {left(aou, 2), "\xC3\xA4\xC3\xB6"},
        {left(aou, 0), ""},
        {left(aou, -5), ""},
        {left(aou, 10), aou},
        {right(aou, 5), aou},
        {right(aou, 1), "\xC3\xBC"},
        {right(aou, -1), ""},
        {mid(aou, 1, 1), "\xC3\xB6"},
        {mid(aou, 1, 10), "\xC3\xB6\xC3\xBC"},
        {mid(aou, -1, 2), ""},
        {mid(aou, 3, 1), ""},
        {mid(aou, 0, 0), ""},
        {mid(aou, INT_MAX, INT_MAX), ""},
        {mid("abcdef", 2, INT_MAX), "cdef"},
        // Cuts through a surrogate pair leave half a character: written as U+FFFD.
        {left((std::string("x") + kFace).c_str(), 2), std::string("x") + kFffd},
        {right((std::string(kFace) + "y").c_str(), 2), std::string(kFffd) + "y"},
        {mid(kFace, 1, 1), kFffd},
        {mid((std::string(kFace) + kFace).c_str(), 0, 2), kFace},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Utf8Core, ReverseKeepsSurrogatePairsTogether)
{
    // Reversing unit by unit would turn a, D83D, DE00, b into b, DE00, D83D, a, where both
    // surrogates are unpaired and would be written as U+FFFD. The pair has to move as one.
    struct Case { std::string text, expected; };
    const Case cases[] = {
        {"", ""},
        {"abc", "cba"},
        {"\xC3\xA4" "b\xE2\x82\xAC", "\xE2\x82\xAC" "b\xC3\xA4"},
        {std::string("a") + kFace + "b", std::string("b") + kFace + "a"},
        {std::string(kFace) + kFace, std::string(kFace) + kFace},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(u_reverse(c.text.c_str())), c.expected) << c.text;
}

TEST(Utf8Core, RemoveAndInsertUnits)
{
    const char* const aou = "\xC3\xA4\xC3\xB6\xC3\xBC";
    // expected is optional here because strrm on an empty text gives NULL, while a position
    // outside a non-empty text returns that text unchanged.
    struct Case { Text got; Text expected; };
    // strstuff first brings start into the text, then applies the count. Start 0 acts as 1, so one
    // unit is removed from the front; start 10 in "abc" appends. The text resumes at start plus
    // count: for 4 and -2 in "abcdef", "abc" and X are followed by the text from b on. A resume
    // point before the text becomes its beginning. With INT_MIN and INT_MAX, start moves to the
    // front before the count is applied, so the whole text goes.
    const Case cases[] = {
        {strrm(aou, 1), "\xC3\xA4\xC3\xBC"},
        {strrm(aou, 0), "\xC3\xB6\xC3\xBC"},
        {strrm(aou, 3), aou},
        {strrm(aou, -1), aou},
        {strrm("", 0), std::nullopt},
        {strrm(kFace, 0), kFffd},                            // half a pair remains
        {strstuff("abcdef", 2, 3, "XY"), "aXYef"},
        {strstuff("abc", 10, 2, "X"), "abcX"},
        {strstuff("abc", 0, 1, "X"), "Xbc"},
        {strstuff("abc", 2, 0, "\xC3\xA4"), "a\xC3\xA4" "bc"},
        {strstuff("abc", 2, 99, ""), "a"},
        {strstuff("\xC3\xA4\xC3\xB6\xC3\xBC", 2, 1, "-"), "\xC3\xA4-\xC3\xBC"},
        {strstuff("abcdef", 4, -2, "X"), "abcXbcdef"},       // a negative count repeats units
        {strstuff("abcdef", 2, -5, "X"), "aXabcdef"},        // ... but never from before the text
        {strstuff("abc", 2, INT_MIN, "X"), "aXabc"},
        {strstuff("abc", INT_MIN, INT_MAX, "X"), "X"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Utf8Core, RepeatTrimCollapsesRunsOfTheFirstUnit)
{
    struct Case { const char *s, *c; Text expected; };
    // Only the first unit of the second argument matters: "-x" collapses runs of "-" alone. Runs
    // of other units stay, such as the two spaces. An empty second argument names no unit and
    // gives NULL, whereas an empty text stays empty.
    const Case cases[] = {
        {"a\xC2\xB7\xC2\xB7" "b", "\xC2\xB7", "a\xC2\xB7" "b"},
        {"aaa", "a", "a"},
        {"a--b--", "-x", "a-b-"},
        {"a  b", "-", "a  b"},
        {"", "a", ""},
        {"ab", "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(u_repeattrim(c.s, c.c)), c.expected) << c.s;
}

TEST(Utf8Core, Padding)
{
    struct Case { Text got; std::string expected; };
    // The width counts units and never shortens the text; an empty pad adds nothing. Each side
    // starts with the pad's first unit. In padcenter an odd unit goes to the left: "ab" to width 7
    // needs five units, three on the left as "xyx" and two on the right as "xy".
    const Case cases[] = {
        {padright("\xC3\xA4", "-", 3), "\xC3\xA4--"},
        {padright("\xC3\xA4\xC3\xB6\xC3\xBC", "-", 2), "\xC3\xA4\xC3\xB6\xC3\xBC"},
        {padright("x", "", 3), "x"},
        {padright("7", "ab", 4), "7aba"},
        {padright("x", "ab", -3), "x"},
        {padleft("7", "ab", 4), "aba7"},     // the copy next to the text is the one cut
        {padleft("5", "0", 3), "005"},
        {padleft("abcdef", "*", 3), "abcdef"},
        {padleft("x", "", 9), "x"},
        {padcenter("ab", "*", 5), "**ab*"},
        {padcenter("ab", "xy", 7), "xyxabxy"},
        {padcenter("ab", "*", 2), "ab"},
        {padcenter("\xC3\xA4", "\xE2\x82\xAC", 4), "\xE2\x82\xAC\xE2\x82\xAC\xC3\xA4\xE2\x82\xAC"},
        {padright("", kFace, 3), std::string(kFace) + kFffd},   // the pad's pair is cut in half
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Utf8Core, PaddingRepeatsThePadInStep)
{
    // The pad is eight bytes for five units, so code that mixed up byte and unit offsets while
    // repeating it would drift out of step.
    const std::string pad = "\xC3\xA4" "bcd\xE2\x82\xAC";   // five units of mixed widths
    const char* const pad_units[] = {"\xC3\xA4", "b", "c", "d", "\xE2\x82\xAC"};
    std::string expected;
    // Width 23 takes four whole pads and three units of a fifth, so each cut position within the
    // pad occurs. With an empty text both sides must give the same padding.
    for (int width = 1; width <= 23; ++width) {
        expected += pad_units[(width - 1) % 5];
        EXPECT_EQ(padright("", pad.c_str(), width), expected) << width;
        EXPECT_EQ(padleft("", pad.c_str(), width), expected) << width;
    }
}

TEST(Utf8Core, PaddingBeyondAResultIsCutWithoutRunningAway)
{
    // A width near INT_MAX must neither allocate gigabytes nor write past the block.
    const auto right_side = padright("x", "\xC3\xA4", INT_MAX);
    ASSERT_TRUE(right_side);
    // One byte for x leaves 32763, room for 16381 two-byte characters. The last byte stays free
    // because half a character may not be written.
    EXPECT_EQ(right_side->size(), 1 + 2 * 16381u);
    EXPECT_EQ(right_side->substr(0, 3), "x\xC3\xA4");
    const auto left_side = padleft("x", "ab", INT_MAX);
    ASSERT_TRUE(left_side);
    EXPECT_EQ(left_side->size(), 32764u);
    EXPECT_EQ(left_side->find('x'), std::string::npos);   // the text itself lies beyond the cut
    // The left half alone is about 2^30 units, so the result is cut inside it. The four-byte face
    // fills the 32764 bytes exactly, 8191 times.
    const auto centre = padcenter("x", kFace, INT_MAX);
    ASSERT_TRUE(centre);
    EXPECT_TRUE(well_formed(*centre));
    EXPECT_EQ(centre->size(), 32764u);
}

TEST(Utf8Core, EuroAmounts)
{
    const std::string euro = " \xE2\x82\xAC";
    struct Case { double amount; std::string expected; };
    // 0.125 and 0.375 are exact in binary, so they are true halves: the first goes down to 0.12,
    // the second up to 0.38, each to the even digit.
    const Case cases[] = {
        {12.5, "12.50" + euro},
        {-2, "-2.00" + euro},
        {0, "0.00" + euro},
        {1234567.891, "1234567.89" + euro},
        {0.125, "0.12" + euro},   // ICU rounds an exact half to the even digit
        {0.375, "0.38" + euro},
    };
    for (const auto& c : cases) EXPECT_EQ(euroval(c.amount), c.expected) << c.amount;
    // An amount of more than 34 characters keeps all its digits and its currency sign.
    const auto big = euroval(1e300);
    ASSERT_TRUE(big);
    // 1e300 has 301 digits before the point, then come the point and two decimals, then the space
    // and the three bytes of the sign: 308 bytes.
    EXPECT_EQ(big->size(), 301 + 3 + euro.size());
    EXPECT_EQ(big->substr(big->size() - euro.size()), euro);
}

TEST(Utf8Core, NullArgumentsGiveNull)
{
    const int n = 1;
    // Each call passes exactly one null and valid values otherwise, so a missing check on one
    // argument cannot be masked by the check on another. A new pointer argument needs a line of
    // its own here.
    const std::function<void*()> calls[] = {
        [] { return u_stringlength(nullptr); },
        [] { return u_ord(nullptr); },
        [] { return u_character(nullptr); },
        [&] { return u_successor(nullptr, &n); },
        [] { return u_successor("a", nullptr); },
        [&] { return u_predecessor(nullptr, &n); },
        [] { return u_predecessor("a", nullptr); },
        [&] { return u_left(nullptr, &n); },
        [] { return u_left("a", nullptr); },
        [&] { return u_right(nullptr, &n); },
        [] { return u_right("a", nullptr); },
        [&] { return u_mid(nullptr, &n, &n); },
        [&] { return u_mid("a", nullptr, &n); },
        [&] { return u_mid("a", &n, nullptr); },
        [] { return u_reverse(nullptr); },
        [&] { return u_strrm(nullptr, &n); },
        [] { return u_strrm("a", nullptr); },
        [&] { return u_strstuff(nullptr, &n, &n, "x"); },
        [&] { return u_strstuff("a", nullptr, &n, "x"); },
        [&] { return u_strstuff("a", &n, nullptr, "x"); },
        [&] { return u_strstuff("a", &n, &n, nullptr); },
        [] { return u_repeattrim(nullptr, "a"); },
        [] { return u_repeattrim("a", nullptr); },
        [&] { return u_padleft(nullptr, "-", &n); },
        [&] { return u_padleft("a", nullptr, &n); },
        [] { return u_padleft("a", "-", nullptr); },
        [&] { return u_padright(nullptr, "-", &n); },
        [&] { return u_padright("a", nullptr, &n); },
        [] { return u_padright("a", "-", nullptr); },
        [&] { return u_padcenter(nullptr, "-", &n); },
        [&] { return u_padcenter("a", nullptr, &n); },
        [] { return u_padcenter("a", "-", nullptr); },
        [] { return u_euroval(nullptr); },
    };
    // The index in the message is the only thing that tells which lambda failed, counted from 0 in
    // the order above.
    for (std::size_t i = 0; i < std::size(calls); ++i) EXPECT_EQ(calls[i](), nullptr) << "call " << i;
}

TEST(Utf8Core, IllFormedTextGivesNull)
{
    const int n = 1;
    // Every text argument takes its turn, pads and insertions included. With n = 1 several calls
    // would not need the bad bytes: u_left wants only the o of "ok\xFF", and padding "a" to width
    // 1 uses no pad at all. They must still answer NULL, so arguments are checked whole before any
    // shortcut.
    const std::function<void*(const char*)> calls[] = {
        [](const char* s) { return u_stringlength(s); },
        [](const char* s) { return u_ord(s); },
        [&](const char* s) { return u_successor(s, &n); },
        [&](const char* s) { return u_predecessor(s, &n); },
        [&](const char* s) { return u_left(s, &n); },
        [&](const char* s) { return u_right(s, &n); },
        [&](const char* s) { return u_mid(s, &n, &n); },
        [](const char* s) { return u_reverse(s); },
        [&](const char* s) { return u_strrm(s, &n); },
        [&](const char* s) { return u_strstuff(s, &n, &n, "x"); },
        [&](const char* s) { return u_strstuff("abc", &n, &n, s); },
        [](const char* s) { return u_repeattrim(s, "a"); },
        [](const char* s) { return u_repeattrim("a", s); },
        [&](const char* s) { return u_padleft(s, "-", &n); },
        [&](const char* s) { return u_padleft("a", s, &n); },
        [&](const char* s) { return u_padright(s, "-", &n); },
        [&](const char* s) { return u_padright("a", s, &n); },
        [&](const char* s) { return u_padcenter(s, "-", &n); },
        [&](const char* s) { return u_padcenter("a", s, &n); },
    };
    for (const char* bad : kIllFormed)
        for (std::size_t i = 0; i < std::size(calls); ++i) EXPECT_EQ(calls[i](bad), nullptr) << "call " << i;
}
