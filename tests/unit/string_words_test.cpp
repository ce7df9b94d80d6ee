// Words, fields, list items and lines of single-byte text; each function has its own separators.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/latin1.h"

#include <gtest/gtest.h>

#include <climits>

using namespace tarvo_test;

namespace {
using Text = std::optional<std::string>;
using Int = std::optional<int>;
// Checks how text is split into words, fields, list items and lines, and how words are
// capitalised. Table rows are passed by address to the exported functions, and the take helpers
// copy and free each result. What separates words, where counting starts and whether a miss is
// NULL, "" or -1 differ from function to function, so a rule seen in one table must not be carried
// over to another. One test feeds linewrap its own results to show that no byte is lost between
// lines.
constexpr std::nullopt_t kNull = std::nullopt;
}  // namespace

TEST(StringWords, Counting)
{
    struct Case { const char* s; int words; };
    // Space, tab, line feed, vertical tab, form feed and carriage return separate words. The byte
    // A0 does not, so "\xA0x\xA0" is one word.
    const Case plain[] = {{"  two\twords\n", 2}, {"", 0}, {"   ", 0}, {"one", 1}, {"a\vb\fc\rd", 4}, {"\xA0x\xA0", 1}};
    for (const auto& c : plain) EXPECT_EQ(take(wordcount(c.s)), c.words) << '[' << c.s << ']';

    struct SepCase { const char* s; const char* seps; int fields; int count; };
    // With fields set, each separator ends a field, so "a,,c" has 3 and the empty text has 1. With
    // fields 0, runs of separators merge and empty pieces vanish: 2 and 0. Each byte of seps is a
    // separator by itself, and with none the whole text is one piece.
    const SepCase seps[] = {
        {"a,,c", ",", 1, 3}, {"a,,c", ",", 0, 2}, {"", ",", 1, 1},      {"", ",", 0, 0},
        {",a,", ",", 1, 3},  {",a,", ",", 0, 1},  {"a;b,c", ",;", 0, 3}, {"abc", "", 1, 1},
        {"a b", "", 0, 1},   {"a,b", ",", -7, 2},
    };
    for (const auto& c : seps) EXPECT_EQ(take(r_wordcount(c.s, c.seps, &c.fields)), c.count) << c.s << ' ' << c.fields;
}

TEST(StringWords, WordsAndFieldsByNumber)
{
    struct Case { const char* s; int n; const char* seps; int fields; const char* expected; };
    // Numbers count from 1. A number out of range gives "", just like an empty field: in "a,b,"
    // field 3 is the empty one after the last comma and field 4 does not exist, yet both look the
    // same to the caller.
    const Case cases[] = {
        {"a,,c", 3, ",", 1, "c"},    {"a,,c", 2, ",", 1, ""},     {"a,,c", 2, ",", 0, "c"},
        {",a", 1, ",", 1, ""},       {",a", 1, ",", 0, "a"},      {"a,b,", 3, ",", 1, ""},
        {"a b", 0, " ", 0, ""},      {"a b", -1, " ", 0, ""},     {"a b", 3, " ", 0, ""},
        {"a,b,", 4, ",", 1, ""},     {"", 1, ",", 1, ""},         {"one two  three", 3, " ", 0, "three"},
        {"k=v;x=y", 2, ";", 1, "x=y"}, {"a;b,c", 2, ",;", 1, "b"}, {"abc", 1, "", 0, "abc"},
        {"a b", INT_MAX, " ", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(take_text(wordnum(c.s, &c.n, c.seps, &c.fields)), c.expected) << c.s << ' ' << c.n << ' ' << c.fields;
}

TEST(StringWords, SpaceSeparatedWords)
{
    struct Case { const char* s; int pos; Text expected; };
    // The position counts from 0 and may lie inside a word, which gives the rest of it. From a
    // space the search moves on to the next word, and gives "" when only spaces follow. A position
    // outside the text gives NULL. Only the space separates, so "a\tb" is one word.
    const Case at[] = {
        {"ab  cd", 2, "cd"}, {"ab  ", 2, ""},  {"ab", 2, kNull},  {"ab cd", 1, "b"}, {"ab", -1, kNull},
        {"a\tb c", 0, "a\tb"}, {"", 0, kNull}, {"ab", INT_MAX, kNull},
    };
    for (const auto& c : at) EXPECT_EQ(take_text(findword(c.s, &c.pos)), c.expected) << c.s << ' ' << c.pos;

    struct NthCase { const char* s; int n; Text expected; };
    // Words count from 0 and a missing one gives NULL. A negative number gives the first word, but
    // only when the text begins with it: "aa bb" gives "aa", " aa" gives NULL.
    const NthCase nth[] = {
        {" aa  bb", 1, "bb"}, {"aa bb", 2, kNull}, {"aa bb", -1, "aa"}, {" aa", -1, kNull}, {"aa bb", 0, "aa"},
        {"", 0, kNull},       {"", -1, kNull},     {"aa", -5, "aa"},    {"   ", 0, kNull},  {"a\tb c", 0, "a\tb"},
    };
    for (const auto& c : nth) EXPECT_EQ(take_text(findnthword(c.s, &c.n)), c.expected) << '[' << c.s << "] " << c.n;
}

TEST(StringWords, WhereTheNextWordBegins)
{
    struct Case { const char* s; int pos; int index; };
    // A position already on a word byte is returned as it is. The apostrophe is passed over in "a
    // 'b" and "ab'c", but is itself the answer after the hyphen in "x-'y". The byte E9 does not
    // begin a word here.
    const Case cases[] = {
        {"  x", 0, 2},    {"a 'b", 1, 3},  {"ab'c", 2, 3}, {"x-'y", 1, 2}, {"--", 0, -1}, {"", 0, -1},
        {"abc", 3, -1},   {"abc", 1, 1},   {"a ", 1, -1},  {"\xE9" "a", 0, 1},
        // A position before the text is no position in it.
        {"abc", -1, -1},  {"abc", INT_MIN, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(take(findwordindex(c.s, &c.pos)), c.index) << c.s << ' ' << c.pos;
        // The null form must agree with the plain one except that -1 becomes NULL.
        EXPECT_EQ(take(findwordindexnull(c.s, &c.pos)), c.index < 0 ? Int() : Int(c.index)) << c.s << ' ' << c.pos;
    }
}

TEST(StringWords, ListItems)
{
    const char* list = "\"name=Joe\",\"age=5\",\"city=Bern";
    struct Case { const char* key; Text expected; };
    // A key matches only between an opening quote and an equals sign: "ag" fails because an e
    // follows it, "e" because no quote stands before it. The result holds the key as well and runs
    // to the next quote.
    const Case cases[] = {
        {"age", "age=5"},  {"name", "name=Joe"}, {"city", "city=Bern"},   // no closing quote: the rest
        {"zip", kNull},    {"ag", kNull},        {"e", kNull},            // only a whole key after a quote
        {"", kNull},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(stringlistitem(list, c.key)), c.expected) << c.key;
    // An empty key is not refused as such; it matches where an equals sign directly follows a
    // quote, which the list above does not contain.
    EXPECT_EQ(take_text(stringlistitem("\"=x\"", "")), "=x");
    EXPECT_EQ(take_text(stringlistitem("", "a")), kNull);
}

TEST(StringWords, ProperCase)
{
    struct Case { const char* s; const char* expected; };
    // The first byte of a word becomes a capital and the others small. Apostrophe, hyphen and
    // space end a word, while digits belong to it, so the n in "2nd" stays small. The byte A0 ends
    // a word here, though it does not in wordcount.
    const Case cases[] = {
        {"o'neil mcDONALD", "O'Neil Mcdonald"},
        {L1(u8"élan"), L1(u8"Élan")},
        {L1(u8"ÄRGER"), L1(u8"Ärger")},
        {"", ""},
        {"hello-WORLD 2nd", "Hello-World 2nd"},
        {L1(u8"a×b ÷c"), L1(u8"A×b ÷c")},        // × and ÷ are word bytes that neither table changes
        {L1(u8"straße"), L1(u8"Straße")},
        {"\xA0x", "\xA0X"},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(propercase(c.s)), c.expected) << c.s;
}

TEST(StringWords, LineWrap)
{
    struct Case { const char* s; int start, width; const char* expected; };
    // At most width bytes are taken from start, which counts from 0. If more text follows, the
    // line ends after the last white space among them: "aaa bb" is cut to "aaa ", with the space
    // kept. Without such a place the word is split at the width. A start outside the text or a
    // width below 1 gives "".
    const Case cases[] = {
        {"aaa bbb ccc", 0, 6, "aaa "},   {"aaa bbb ccc", 4, 6, "bbb "},   {"aaa bbb ccc", 8, 6, "ccc"},
        {"abcdefgh", 0, 3, "abc"},       {"abc", 5, 3, ""},               {"abc", 3, 3, ""},
        {"abc", 0, 0, ""},               {"abc", 0, -2, ""},              {"abc", 0, 3, "abc"},
        {" abcdef", 0, 3, " ab"},        // white space at start itself does not break the line
        {"ab\tcd ef", 0, 4, "ab\t"},     {"abc def", 0, INT_MAX, "abc def"},
        {"abc", -1, 3, ""},              {"abc", INT_MIN, INT_MAX, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(take_text(linewrap(c.s, &c.start, &c.width)), c.expected) << c.s << ' ' << c.start << ' ' << c.width;
}

// Calling linewrap again from the end of each line gives back the whole text.
TEST(StringWords, LineWrapWalksTheWholeText)
{
    const std::string text = "the quick brown fox jumps over the lazy dog, twice; then sleeps";
    std::string joined;
    const int width = 10;
    for (int start = 0;;) {
        const auto line = take_text(linewrap(text.c_str(), &start, &width));
        ASSERT_TRUE(line);
        // An empty line means that start has reached the end. Any other line has at least one
        // byte, so the loop always moves forward.
        if (line->empty()) break;
        EXPECT_LE(line->size(), 10u);
        joined += *line;
        // The next line starts exactly where this one ended. This works because trailing white
        // space is part of the line; if it were dropped, joined would lack those bytes.
        start += static_cast<int>(line->size());
    }
    EXPECT_EQ(joined, text);
}

TEST(StringWords, NullArgumentsGiveNull)
{
    // Serves as a valid value for the arguments not under test, so that the single null pointer is
    // what makes the result NULL.
    const int one = 1;
    EXPECT_FALSE(take(wordcount(nullptr)));
    EXPECT_FALSE(take(r_wordcount(nullptr, ",", &one)));
    EXPECT_FALSE(take(r_wordcount("a", nullptr, &one)));
    EXPECT_FALSE(take(r_wordcount("a", ",", nullptr)));
    EXPECT_FALSE(take_text(wordnum(nullptr, &one, ",", &one)));
    EXPECT_FALSE(take_text(wordnum("a", nullptr, ",", &one)));
    EXPECT_FALSE(take_text(wordnum("a", &one, nullptr, &one)));
    EXPECT_FALSE(take_text(wordnum("a", &one, ",", nullptr)));
    EXPECT_FALSE(take_text(findword(nullptr, &one)));
    EXPECT_FALSE(take_text(findword("a b", nullptr)));
    EXPECT_FALSE(take_text(findnthword(nullptr, &one)));
    EXPECT_FALSE(take_text(findnthword("a b", nullptr)));
    EXPECT_FALSE(take(findwordindex(nullptr, &one)));
    EXPECT_FALSE(take(findwordindex("ab", nullptr)));
    EXPECT_FALSE(take(findwordindexnull(nullptr, &one)));
    EXPECT_FALSE(take(findwordindexnull("ab", nullptr)));
    EXPECT_FALSE(take_text(stringlistitem(nullptr, "a")));
    EXPECT_FALSE(take_text(stringlistitem("\"a=1\"", nullptr)));
    EXPECT_FALSE(take_text(propercase(nullptr)));
    EXPECT_FALSE(take_text(linewrap(nullptr, &one, &one)));
    EXPECT_FALSE(take_text(linewrap("a", nullptr, &one)));
    EXPECT_FALSE(take_text(linewrap("a", &one, nullptr)));
}
