// Single-byte string core: lengths and codes, fixed characters, substrings, padding, trimming,
// stripping, repetition and reversal.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>

using namespace tarvo_test;

namespace {

using Text = std::optional<std::string>;
using TextInt = char* (*)(const char*, const int*);
using TextIntInt = char* (*)(const char*, const int*, const int*);
using TextTextInt = char* (*)(const char*, const char*, const int*);
using TextOnly = char* (*)(const char*);
using TextText = char* (*)(const char*, const char*);

// The r_ padding variants take the width second; seen through this adapter they must answer
// exactly like padleft and padright.
template <char* (*F)(const char*, const int*, const char*)>
char* width_second(const char* s, const char* pad, const int* width)
{
    // F is a template argument, so each instantiation is an ordinary function whose address fits
    // TextTextInt and can stand in the same tables as padleft and padright.
    return F(s, width, pad);
}

}  // namespace

TEST(StringCore, LengthAndCodes)
{
    // An empty text is a value of its own here: length and code are 0, not NULL. Length counts
    // bytes, so 0xE9 adds one.
    EXPECT_EQ(take(stringlength("")), 0);
    EXPECT_EQ(take(stringlength("abc\xE9")), 4);
    EXPECT_EQ(take(ord("")), 0);
    EXPECT_EQ(take(ord("\xE9t\xE9")), 233);   // read unsigned
    EXPECT_EQ(take(ord("A")), 65);

    struct Case { int n; const char* expected; };
    // The code is taken modulo 256: 321 - 256 and -191 + 256 are both 65, "A". Codes 256 and 0
    // give byte 0, which ends the C string at once, so the result is empty.
    const Case chars[] = {{65, "A"}, {321, "A"}, {0xE9, "\xE9"}, {-191, "A"}, {256, ""}, {0, ""}};
    for (const auto& c : chars) EXPECT_EQ(take_text(character(&c.n)), c.expected) << c.n;

    struct StepCase { TextInt fn; const char* s; int n; const char* expected; };
    // Only the first byte counts, and an empty text stands for code 0. The sum wraps modulo 256:
    // 0xFF plus 1 is 0 and gives "", while 0 minus 1 is 0xFF. INT_MIN is a multiple of 256, so "a"
    // stays "a", but negating it as an int would overflow.
    const StepCase steps[] = {
        {successor, "a", 1, "b"},     {successor, "", 66, "B"},         {successor, "\xFF", 1, ""},
        {successor, "z", 256, "z"},   {successor, "abc", -32, "A"},     {successor, "\xFE", 2, ""},
        {predecessor, "b", 1, "a"},   {predecessor, "a", 97, ""},       {predecessor, "", 1, "\xFF"},
        {predecessor, "A", -32, "a"}, {predecessor, "a", INT_MIN, "a"},
    };
    for (const auto& c : steps) EXPECT_EQ(take_text(c.fn(c.s, &c.n)), c.expected) << c.s << ' ' << c.n;
}

TEST(StringCore, FixedCharacters)
{
    EXPECT_EQ(take_text(crlf()), "\r\n");
    EXPECT_EQ(take_text(lf()), "\n");
    EXPECT_EQ(take_text(tab()), "\t");
    // One byte, the Latin-1 no-break space, not the two-byte UTF-8 form.
    EXPECT_EQ(take_text(nbsp()), "\xA0");
    EXPECT_EQ(take_text(dqm()), "\"");
    EXPECT_EQ(take_text(sqm()), "'");
    EXPECT_EQ(take_text(dsqm()), "''");
}

TEST(StringCore, Substrings)
{
    struct Case { TextIntInt fn; const char* s; int start, count; const char* expected; };
    // mid and strcopy count from 0, mid1 from 1. A start before the text gives "" and is not moved
    // to the beginning, whereas a count past the end is clipped. The extreme rows guard the
    // arithmetic: 5 + INT_MAX and INT_MIN - 1 would both overflow an int.
    const Case cases[] = {
        {mid, "abcdef", 2, 10, "cdef"},     {mid, "abcdef", -1, 3, ""},       {mid, "abcdef", 6, 1, ""},
        {mid, "abcdef", 0, 0, ""},          {mid, "abcdef", 1, -2, ""},       {mid, "abcdef", 5, INT_MAX, "f"},
        {mid, "abcdef", INT_MAX, 1, ""},    {mid, "abcdef", 0, 6, "abcdef"},  {strcopy, "abcdef", 2, 2, "cd"},
        {strcopy, "abcdef", -1, 3, ""},     {mid1, "abcdef", 1, 2, "ab"},     {mid1, "abcdef", 0, 2, ""},
        {mid1, "abcdef", INT_MIN, 2, ""},   {mid1, "abcdef", 6, 9, "f"},      {mid1, "abcdef", 7, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(take_text(c.fn(c.s, &c.start, &c.count)), c.expected) << c.s << ' ' << c.start << ' ' << c.count;

    struct EdgeCase { TextInt fn; const char* s; int n; const char* expected; };
    // A count below zero gives "" and one beyond the length gives the whole text, for both ends.
    const EdgeCase edges[] = {
        {left, "abc", -5, ""},  {left, "abc", 10, "abc"}, {left, "abc", 2, "ab"}, {left, "abc", INT_MIN, ""},
        {right, "abc", 2, "bc"}, {right, "abc", 10, "abc"}, {right, "abc", -1, ""}, {right, "", 3, ""},
    };
    for (const auto& c : edges) EXPECT_EQ(take_text(c.fn(c.s, &c.n)), c.expected) << c.s << ' ' << c.n;
}

TEST(StringCore, Padding)
{
    struct Case { TextTextInt fn; const char* s; const char* pad; int width; const char* expected; };
    // padleft aligns the pad so that its last byte touches the text: three bytes of "ab" before
    // "7" are "bab". padright starts the pad at the text, giving "aba". padcenter starts the pad
    // afresh on each side and puts the odd byte on the left: width 7 around "ab" leaves 5, split
    // into "xyx" and "xy". An empty pad or a width below the length returns the text unchanged.
    const Case cases[] = {
        {padleft, "7", "ab", 4, "bab7"},          {padleft, "5", "0", 3, "005"},
        {padleft, "abcdef", "*", 3, "abcdef"},    {padleft, "x", "", 5, "x"},
        {padleft, "x", "abc", 3, "bcx"},          {padleft, "x", "abc", 5, "cabcx"},
        {padleft, "", "ab", 3, "bab"},            {padleft, "x", "*", -4, "x"},
        {padright, "7", "ab", 4, "7aba"},         {padright, "x", "", 5, "x"},
        {padright, "abc", "*", 2, "abc"},         {padright, "", "xyz", 5, "xyzxy"},
        {padcenter, "ab", "xy", 7, "xyxabxy"},    {padcenter, "ab", "*", 5, "**ab*"},
        {padcenter, "ab", "*", 3, "*ab"},         {padcenter, "ab", "", 9, "ab"},
        {padcenter, "abc", "-", 2, "abc"},
        {width_second<r_padleft>, "7", "ab", 4, "bab7"},
        {width_second<r_padleft>, "x", "", 5, "x"},
        {width_second<r_padright>, "7", "ab", 4, "7aba"},
        {width_second<r_padright>, "abcdef", "*", 3, "abcdef"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(take_text(c.fn(c.s, c.pad, &c.width)), c.expected) << c.s << " / " << c.pad << " / " << c.width;
}

// Padding to a width the result block cannot hold: the width counts as 32767, so padleft still
// ends with the text and padcenter still centres it.
TEST(StringCore, PaddingBeyondTheResultBlock)
{
    const int huge = INT_MAX;
    const auto l = take_text(padleft("end", "ab", &huge));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->size(), tarvo::kMaxText);
    EXPECT_EQ(l->substr(l->size() - 5), "abend");   // the byte next to the text is pad's last
    const auto r = take_text(padright("go", "xyz", &huge));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->size(), tarvo::kMaxText);
    EXPECT_EQ(r->substr(0, 6), "goxyzx");
    const auto c = take_text(padcenter("mid", "-", &huge));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->size(), tarvo::kMaxText);
    // The 32764 pad bytes split evenly, 16382 on each side; the + 1 expresses the rule that an odd
    // byte goes to the left.
    EXPECT_EQ(c->find("mid"), (tarvo::kMaxText - 3 + 1) / 2);

    // A text already longer than a result block is cut, not padded.
    const std::string longer(40000, 'q');
    // The width exceeds even the 40000 bytes of text, so a "*" in the result would show that
    // padding was worked out before the cut.
    const int w = 50000;
    EXPECT_EQ(take_text(padleft(longer.c_str(), "*", &w)), std::string(tarvo::kMaxText, 'q'));
}

TEST(StringCore, TrimStripCollapse)
{
    struct Case { TextOnly fn; const char* s; const char* expected; };
    // Blank, tab, line feed, carriage return, vertical tab and form feed are trimmed at the ends
    // only; the blank inside "a b" stays. 0xA0 is kept.
    const Case trims[] = {
        {lrtrim, "  a b  ", "a b"}, {rtrim, "   ", ""},        {ltrim, "", ""},
        {ltrim, "\t\n a ", "a "},   {rtrim, " a\r\n\v\f", " a"}, {lrtrim, "\xA0x\xA0", "\xA0x\xA0"},
    };
    for (const auto& c : trims) EXPECT_EQ(take_text(c.fn(c.s)), c.expected) << '[' << c.s << ']';
    // Long trailing runs of one byte, passed over a word at a time, ending in another white-space
    // byte, or standing behind bytes that are not white space here (0xA0 in the C locale).
    const std::pair<std::string, std::string> long_trims[] = {
        {"x" + std::string(20, ' ') + "\t" + std::string(9, ' '), "x"},
        {std::string(16, '\xA0') + std::string(16, ' '), std::string(16, '\xA0')},
        {"ab" + std::string(8, 'b') + std::string(31, '\n'), "ab" + std::string(8, 'b')},
        {std::string(32767, ' '), ""},
    };
    // On failure the length is printed in place of the text, which can be 32767 blanks.
    for (const auto& [s, expected] : long_trims) EXPECT_EQ(take_text(rtrim(s.c_str())), expected) << s.size();
    // Long leading runs, passed over a word at a time as well: shorter and longer than a word, mixed
    // white space (no run to pass over), a run that changes to another white-space byte or to a byte
    // that is not white space here, and nothing but white space.
    struct LeadCase { std::string s, ltrimmed, lrtrimmed; };
    // The lambda builds 180 bytes in which no two neighbours are equal, so a skip that relies on
    // runs finds nothing to use. The row with 40 times "x" is the opposite trap: a long run of
    // equal bytes that is text and must survive.
    const LeadCase leads[] = {
        {std::string(5, ' ') + "ab ", "ab ", "ab"},
        {std::string(9, ' ') + "x", "x", "x"},
        {std::string(20, ' ') + "\t" + std::string(9, ' ') + "x y\n", "x y\n", "x y"},
        {std::string(12, '\t') + std::string(13, ' ') + "y  z", "y  z", "y  z"},
        {[] { std::string m; for (int i = 0; i < 30; ++i) m += " \t\r\n\v\f"; return m; }() + "x", "x", "x"},
        {std::string(16, ' ') + std::string(16, '\xA0'), std::string(16, '\xA0'), std::string(16, '\xA0')},
        {"\n" + std::string(40, 'x') + "\n", std::string(40, 'x') + "\n", std::string(40, 'x')},
        {std::string(32767, ' '), "", ""},
        {"", "", ""},
    };
    for (const auto& c : leads) {
        EXPECT_EQ(take_text(ltrim(c.s.c_str())), c.ltrimmed) << c.s.size();
        EXPECT_EQ(take_text(lrtrim(c.s.c_str())), c.lrtrimmed) << c.s.size();
    }
    // A run of blanks changing to a run of line feeds, each of every length around the word, and the
    // text starting at every offset from an 8-byte boundary.
    for (std::size_t offset = 0; offset < 8; ++offset)
        for (std::size_t blanks = 0; blanks < 20; ++blanks)
            for (std::size_t feeds = 0; feeds < 20; ++feeds) {
                // The first `offset` blanks only shift the start: with offset 3, blanks 5 and
                // feeds 2 the buffer opens with 8 blanks, and `text` sees 5 of them. `text` points
                // into `buffer`, so it is valid only within this round.
                const std::string buffer = std::string(offset + blanks, ' ') + std::string(feeds, '\n') + "x\t ";
                const char* text = buffer.c_str() + offset;
                // ASSERT stops at the first of the 3200 combinations that fails, since one fault
                // would probably repeat through many of them.
                ASSERT_EQ(take_text(ltrim(text)), "x\t ") << offset << ' ' << blanks << ' ' << feeds;
                ASSERT_EQ(take_text(lrtrim(text)), "x") << offset << ' ' << blanks << ' ' << feeds;
            }

    struct SetCase { TextText fn; const char* s; const char* set; const char* expected; };
    // repeattrim shortens a run of a listed byte to one and leaves other runs alone, so "xx"
    // survives when only "-" is listed. stripstring drops the listed bytes and stripstringhold
    // keeps only those, which makes an empty set mean opposite things: "abc" stays whole in the
    // first and vanishes in the second. Matching is case-sensitive.
    const SetCase sets[] = {
        {repeattrim, "a   b  c", " ", "a b c"},  {repeattrim, "aaa", "a", "a"},      {repeattrim, "abc", "", "abc"},
        {repeattrim, "a--b", "-x", "a-b"},       {repeattrim, "a--bxx", "-", "a-bxx"}, {repeattrim, "", "a", ""},
        {stripstringhold, "a1b2", "0123456789", "12"}, {stripstring, "a-b-c", "-", "abc"},
        {stripstring, "abc", "", "abc"},         {stripstringhold, "abc", "", ""},
        {stripstring, "\xE9t\xE9", "\xE9", "t"}, {stripstringhold, "aAbB", "AB", "AB"},
    };
    for (const auto& c : sets) EXPECT_EQ(take_text(c.fn(c.s, c.set)), c.expected) << c.s << " / " << c.set;
    EXPECT_EQ(take_text(repeattrim("x  y", nullptr)), "x  y");   // a NULL byte set is allowed
}

TEST(StringCore, RepetitionAndReversal)
{
    struct Case { TextInt fn; const char* s; int n; const char* expected; };
    // Counts of zero or less give "", not NULL. strofchar repeats just the first byte of its text,
    // so an empty one has nothing to repeat.
    const Case cases[] = {
        {strrepeat, "ab", 3, "ababab"}, {strrepeat, "ab", 0, ""},   {strrepeat, "ab", -3, ""},
        {strrepeat, "", 1000, ""},      {strofchar, "xyz", 3, "xxx"}, {strofchar, "", 3, ""},
        {strofchar, "x", -1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(c.fn(c.s, &c.n)), c.expected) << c.s << ' ' << c.n;

    const int zero = 0, three = 3;
    EXPECT_EQ(take_text(space(&zero)), "");
    EXPECT_EQ(take_text(space(&three)), "   ");
    EXPECT_EQ(take_text(reverse("")), "");
    // The literal is split because a hex escape takes in every hex digit that follows; written
    // together, c, b and a would become part of it.
    EXPECT_EQ(take_text(reverse("abc\xE9")), "\xE9" "cba");
}

// Repetition asked for more than a result block holds is cut at 32767 bytes.
TEST(StringCore, RepetitionIsCutAtTheResultBlock)
{
    // 20000 copies of "abc" would need 60000 bytes, and INT_MAX asks for far more than can be
    // held, so the limit has to apply before the result is written.
    const int huge = INT_MAX, some = 20000;
    const auto rep = take_text(strrepeat("abc", &some));
    ASSERT_TRUE(rep);
    EXPECT_EQ(rep->size(), tarvo::kMaxText);
    EXPECT_EQ(rep->substr(rep->size() - 3), "bca");   // 32767 = 3 * 10922 + 1: the last copy is cut
    EXPECT_EQ(take_text(strofchar("z", &huge)), std::string(tarvo::kMaxText, 'z'));
    EXPECT_EQ(take_text(space(&huge)), std::string(tarvo::kMaxText, ' '));
}

TEST(StringCore, NullArgumentsGiveNull)
{
    // A valid count, so that in each call below the NULL is the sole reason for a missing result.
    const int one = 1;
    EXPECT_FALSE(take(stringlength(nullptr)));
    EXPECT_FALSE(take(ord(nullptr)));
    EXPECT_FALSE(take_text(character(nullptr)));
    EXPECT_FALSE(take_text(successor(nullptr, &one)));
    EXPECT_FALSE(take_text(successor("a", nullptr)));
    EXPECT_FALSE(take_text(predecessor(nullptr, &one)));
    for (TextInt fn : {left, right, strrepeat, strofchar}) {
        EXPECT_FALSE(take_text(fn(nullptr, &one)));
        EXPECT_FALSE(take_text(fn("a", nullptr)));
    }
    for (TextIntInt fn : {mid, strcopy, mid1}) {
        EXPECT_FALSE(take_text(fn(nullptr, &one, &one)));
        EXPECT_FALSE(take_text(fn("a", nullptr, &one)));
        EXPECT_FALSE(take_text(fn("a", &one, nullptr)));
    }
    // The adapted r_ variants run here as well, which checks their NULL handling for width and pad
    // although they take the two in the other order.
    for (TextTextInt fn : {padleft, padright, padcenter, width_second<r_padleft>, width_second<r_padright>}) {
        EXPECT_FALSE(take_text(fn(nullptr, "*", &one)));
        EXPECT_FALSE(take_text(fn("a", nullptr, &one)));
        EXPECT_FALSE(take_text(fn("a", "*", nullptr)));
    }
    for (TextOnly fn : {ltrim, rtrim, lrtrim, reverse}) EXPECT_FALSE(take_text(fn(nullptr)));
    for (TextText fn : {stripstring, stripstringhold}) {
        EXPECT_FALSE(take_text(fn(nullptr, "a")));
        EXPECT_FALSE(take_text(fn("a", nullptr)));
    }
    // Only the text is tried as NULL; a NULL set is accepted by repeattrim, unlike by the two
    // strip functions above.
    EXPECT_FALSE(take_text(repeattrim(nullptr, " ")));
    EXPECT_FALSE(take_text(space(nullptr)));
}

TEST(StringCore, ExportedHelpers)
{
    // The answer is a flag, not a position: -1 for found and 0 for not found, so 'b' in "abc"
    // gives -1 and not 1. A NULL list counts as one without members.
    EXPECT_EQ(findchar('b', "abc"), -1);
    EXPECT_EQ(findchar('\xE9', "x\xE9"), -1);
    EXPECT_EQ(findchar('z', "abc"), 0);
    EXPECT_EQ(findchar('a', ""), 0);
    EXPECT_EQ(findchar('\0', "abc"), 0);   // the terminator is not a member
    EXPECT_EQ(findchar('a', nullptr), 0);
    int x = 0;
    // The very same pointer must come back, not a copy of the value, and NULL passes through.
    EXPECT_EQ(r_c(&x), &x);
    EXPECT_EQ(r_c(nullptr), nullptr);
}
