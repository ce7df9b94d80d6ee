// UTF-8 search, words, case, stripping, symbol translation, transliteration, replacement and the
// two blob functions.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/utf8.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>

namespace {

using tarvo_test::FakeBlob;
using tarvo_test::take;
using tarvo_test::take_text;
using Text = std::optional<std::string>;

const char* const kFace = "\xF0\x9F\x98\x80";   // U+1F600, two units
const char* const kIllFormed[] = {"\xC3", "a\x80z", "\xED\xA0\x80", "ok\xFF"};

std::optional<int> unit_position(const char* s, const char* p) { return take(u_substr(s, p)); }
std::optional<int> blobsubstr(const std::string& blob, const char* p, unsigned short segment = 80)
{
    FakeBlob b(blob, segment);
    return take(u_blobsubstr(b.get(), p));
}
Text findword(const char* s, int pos) { return take_text(u_findword(s, &pos)); }
Text linewrap(const char* s, int start, int width) { return take_text(u_linewrap(s, &start, &width)); }
Text replace(const char* s, const char* f, const char* r, int all, int nocase)
{
    return take_text(u_replacestring(s, f, r, &all, &nocase));
}
std::string blobreplace(FakeBlob in, const char* f, const char* r, int all, int nocase)
{
    FakeBlob out = FakeBlob::result();
    EXPECT_EQ(u_blobreplacestring(in.get(), f, r, &all, &nocase, out.get()), out.get());
    return out.written();
}

}  // namespace

TEST(Utf8Search, FindsTheFirstOccurrenceInUnits)
{
    EXPECT_EQ(unit_position("\xC3\xA4" "bc", "bc"), 1);
    EXPECT_EQ(unit_position((std::string(kFace) + "x").c_str(), "x"), 2);   // the pair counts twice
    EXPECT_EQ(unit_position("abcabc", "c"), 2);
    EXPECT_EQ(unit_position("abc", ""), 0);
    EXPECT_EQ(unit_position("", ""), 0);
    EXPECT_EQ(unit_position("abc", "x"), std::nullopt);
    EXPECT_EQ(unit_position("ab", "abc"), std::nullopt);
    EXPECT_EQ(unit_position("Abc", "a"), std::nullopt);   // exact units

    EXPECT_EQ(blobsubstr("abc", "x"), -1);
    EXPECT_EQ(blobsubstr("abc", "c"), 2);
    EXPECT_EQ(blobsubstr("x\xC3\xA4\xC3\xB6 w\xC3\xB6rld", "w\xC3\xB6", 1), 4);   // one byte a segment
    EXPECT_EQ(blobsubstr("abc   ", " "), -1);   // trailing white space is not part of the blob text
    EXPECT_EQ(blobsubstr("", ""), 0);
    FakeBlob null_blob = FakeBlob::null_blob();
    EXPECT_EQ(take(u_blobsubstr(null_blob.get(), "a")), std::nullopt);
    FakeBlob abc("abc");
    EXPECT_EQ(take(u_blobsubstr(abc.get(), nullptr)), std::nullopt);
    EXPECT_EQ(blobsubstr("ab\xC3", "a"), std::nullopt);   // the blob text is not UTF-8
}

TEST(Utf8Search, ComparesInCodePointOrder)
{
    auto sign = [](const char* a, const char* b) {
        const auto r = take(u_rstrcmp(a, b));
        return r ? std::optional<int>((*r > 0) - (*r < 0)) : std::nullopt;
    };
    EXPECT_EQ(sign("a", "b"), -1);
    EXPECT_EQ(sign("b", "a"), 1);
    EXPECT_EQ(sign("\xC3\xA4", "\xC3\xA4"), 0);
    EXPECT_EQ(sign("", "a"), -1);
    // U+FFFD sorts below U+1F600 by code point, though its single unit is above the pair's lead.
    EXPECT_EQ(sign("\xEF\xBF\xBD", kFace), -1);
    EXPECT_EQ(sign(nullptr, "a"), std::nullopt);
}

TEST(Utf8Words, FindWord)
{
    const char* const text = "  h\xC3\xA9llo w\xC3\xB6rld";   // 13 units
    struct Case { int pos; Text expected; };
    const Case cases[] = {
        {0, "h\xC3\xA9llo"}, {-4, "h\xC3\xA9llo"}, {3, "\xC3\xA9llo"}, {7, "w\xC3\xB6rld"},
        {8, "w\xC3\xB6rld"}, {9, "\xC3\xB6rld"}, {12, "d"}, {13, std::nullopt}, {INT_MAX, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(findword(text, c.pos), c.expected) << c.pos;
    EXPECT_EQ(findword("ab   ", 2), "");                              // only white space follows
    EXPECT_EQ(findword("a\xE2\x80\x83" "b", 1), "b");                 // an em space is white space
    EXPECT_EQ(findword("", 0), std::nullopt);
}

TEST(Utf8Words, LineWrap)
{
    struct Case { const char* text; int start, width; std::string expected; };
    const Case cases[] = {
        {"aaa bbb ccc", 0, 7, "aaa bbb"},    // the unit right after the window is a space
        {"aaa bbb ccc", 0, 6, "aaa"},
        {"aaa bbb ccc", 0, 5, "aaa"},
        {"aaa bbb ccc", 4, 7, "bbb ccc"},    // the text ends with the window
        {"aaa bbb ccc", 4, 5, "bbb"},
        {"abcdefgh", 0, 3, "abc"},           // no space: a hard break
        {"abcdefgh", 2, 100, "cdefgh"},
        {"aaa bbb", 0, 0, ""},
        {"aaa bbb", -3, -1, ""},
        {"aaa bbb", 99, 3, ""},
        {"a bbbbbb", 0, 3, "a"},
        {" bbbbbb", 0, 3, " bb"},            // the unit at start itself is never a break
        {"\xC3\xA4\xC3\xB6 \xC3\xBC\xC3\xBC\xC3\xBC", 0, 4, "\xC3\xA4\xC3\xB6"},
        {"ab\xC2\xA0" "cd ef", 0, 4, "ab"},   // ICU counts a no-break space as white space
    };
    for (const auto& c : cases) EXPECT_EQ(linewrap(c.text, c.start, c.width), c.expected) << c.text << " " << c.width;
}

TEST(Utf8Case, ProperUpperLower)
{
    struct Case { char* (*fn)(const char*); const char* text; std::string expected; };
    const Case cases[] = {
        {u_propercase, "\xC3\xA9lan VITAL", "\xC3\x89lan Vital"},
        {u_propercase, "o'neil mcDONALD", "O'Neil Mcdonald"},
        {u_propercase, "2nd place", "2nd Place"},   // a digit starts the word, so 'n' stays small
        {u_propercase, "\xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0-\xD1\x81\xD0\xB8\xD1\x82\xD0\xB8",
         "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0-\xD0\xA1\xD0\xB8\xD1\x82\xD0\xB8"},   // москва-сити
        {u_propercase, "", ""},
        {u_upper, "stra\xC3\x9F" "e", "STRASSE"},    // full mapping: one unit becomes two
        {u_upper, "\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},
        {u_upper, "\xD0\xBC\xD0\xB8\xD1\x80", "\xD0\x9C\xD0\x98\xD0\xA0"},
        {u_upper, "\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"},   // U+10428 -> U+10400, outside the BMP
        {u_lower, "\xC3\x80\xC3\x89", "\xC3\xA0\xC3\xA9"},
        {u_lower, "\xC4\xB0", "i\xCC\x87"},                  // İ in the root locale: i + combining dot
        {u_lower, "ABC", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(c.fn(c.text)), c.expected) << c.text;
}

TEST(Utf8Case, UpperCaseOfALongTextIsCutToTheResult)
{
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "\xC3\x9F";   // ß: 2 bytes, SS: 2 bytes
    const auto upper = take_text(u_upper(text.c_str()));
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->size(), 32764u);
    EXPECT_EQ(upper->find_first_not_of('S'), std::string::npos);
}

TEST(Utf8Strip, KeepsOrRemovesUnitsOfASet)
{
    std::string long_set;
    for (char c = '0'; c <= '9'; ++c) long_set += c;
    long_set += "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F abcdefghij";   // long enough for the bit table
    struct Case { char* (*fn)(const char*, const char*); const char *text, *set; std::string expected; };
    const Case cases[] = {
        {u_stripstring, "a-b-c", "-", "abc"},
        {u_stripstring, "M\xC3\xBCller", "\xC3\xBC", "Mller"},
        {u_stripstring, "abc", "", "abc"},
        {u_stripstringhold, "a1b2", "0123456789", "12"},
        {u_stripstringhold, "abc", "", ""},
        {u_stripstringhold, "Gr\xC3\xB6\xC3\x9F" "e 42!", long_set.c_str(), "\xC3\xB6\xC3\x9F" "e 42"},
        {u_stripstring, "Gr\xC3\xB6\xC3\x9F" "e 42!", long_set.c_str(), "Gr!"},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(c.fn(c.text, c.set)), c.expected) << c.text;
}

TEST(Utf8Translate, ConvertSymbols)
{
    std::string from_long = "abcdefghijklmnopqrstuvwxyz";
    std::string to_long = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    struct Case { const char *text, *from, *to; Text expected; };
    const Case cases[] = {
        {"\xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\xA4\xC3\xB6", "ao", "ao\xC3\xBC"},
        {"x", "ab", "a", std::nullopt},
        {"abc", "", "", "abc"},
        {"aaa", "aa", "xy", "xxx"},                  // the first occurrence in from counts
        {"abc", "b", "\xE2\x82\xAC" "zz", "a\xE2\x82\xAC" "c"},
        {"stra\xC3\x9F" "e", from_long.c_str(), to_long.c_str(), "STRA\xC3\x9F" "E"},
        {"abab", "bab", "XYZ", "YXYX"},
        {"ab", "aabbccddeeffgghhiijj", "12345678901234567890", "13"},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(u_convertsymbols(c.text, c.from, c.to)), c.expected) << c.text;
    // A character outside the BMP in from never matches by its halves: the text keeps it whole.
    const std::string face_from = std::string(kFace) + "a";
    EXPECT_EQ(take_text(u_convertsymbols((std::string(kFace) + "a").c_str(), face_from.c_str(), "xyz")),
              std::string(kFace) + "z");
}

TEST(Utf8Translate, CyrillicToLatin)
{
    struct Case { const char *text, *expected; };
    const Case cases[] = {
        {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "Moskva"},                 // Москва
        {"\xD0\xA9\xD1\x83\xD0\xBA\xD0\xB0", "\xC5\x9C" "uka"},                          // Щука
        {"\xD0\x96\xD1\x8A\xD0\xAA\xD1\x8C\xD0\xAC", "\xC5\xBD\xCA\xBA\xCA\xBA\xCA\xB9\xCA\xB9"},   // ЖъЪьЬ
        {"\xD0\xAD\xD1\x8E\xD0\xAF", "\xC3\x88\xC3\xBB\xC3\x82"},                        // Эюя
        {"\xD0\x81\xD1\x91\xD0\x82\xD1\x92", "\xC3\x8B\xC3\xAB\xC4\x90\xC4\x91"},        // Ёё Ђђ
        {"\xD0\x89\xD0\x8A\xD0\x8F\xD1\x99\xD1\x9A\xD1\x9F",
         "\xC7\x88\xC7\x8B\xC7\x85\xC7\x89\xC7\x8C\xC7\x86"},                           // Љ Њ Џ љ њ џ
        {"\xD0\x84\xD0\x86\xD0\x87\xD0\x88\xD0\x8B", "\xC3\x8A\xC3\x8C\xC3\x8FJ\xC4\x86"},   // Є І Ї Ј Ћ
        {"\xD2\x90\xD2\x91", "Gg"},                                                      // Ґґ
        {"\xD0\x80\xD0\x83\xD0\x8E\xD1\xA0\xD4\xAF", "     "},                             // Ѐ Ѓ Ў Ѡ U+052F
        {"\xD3\xB8\xCF\x89\xD4\xB0", " \xCF\x89\xD4\xB0"},   // Ӹ; ω (U+03C9) and U+0530 lie outside
        {"Stra\xC3\x9F" "e 1", "Stra\xC3\x9F" "e 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(u_cyrillic_latin(c.text)), c.expected) << c.text;
}

TEST(Utf8Replace, ReplaceString)
{
    const char* const apples = "\xC3\x84pfel \xC3\xA4pfel";   // Äpfel äpfel
    const std::string faces = std::string(kFace) + "a" + kFace;
    struct Case { const char *text, *find, *repl; int all, nocase; std::string expected; };
    const Case cases[] = {
        {apples, "\xC3\xA4pfel", "Birnen", 1, 1, "Birnen Birnen"},
        {apples, "\xC3\xA4pfel", "Birnen", 1, 0, "\xC3\x84pfel Birnen"},
        {apples, "\xC3\xA4pfel", "Birnen", 0, 1, "Birnen \xC3\xA4pfel"},
        {apples, "\xC3\xA4pfel", "Birnen", 0, 0, "\xC3\x84pfel Birnen"},
        {"abc", "", "x", 1, 0, ""},             // an empty find gives the empty text
        {"aaaa", "aa", "a", 1, 0, "aa"},        // replacements are never rescanned
        {"abab", "b", "", 1, 0, "aa"},
        {"ab", "abc", "x", 1, 1, "ab"},         // a text ending before find never matches
        {"x\xCF\x83x", "\xCE\xA3", "s", 1, 1, "xsx"},   // σ against Σ by case folding
        {"\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80", "peace", 1, 1, "peace"},
        {faces.c_str(), kFace, ":)", 1, 0, ":)a:)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replace(c.text, c.find, c.repl, c.all, c.nocase), c.expected) << c.text << " " << c.find;
}

TEST(Utf8Replace, LongReplacementsAreCutToTheResult)
{
    // 8000 units, each replaced by 8000 units: the full text would have 64 million units.
    const std::string text(8000, 'a');
    const std::string repl(8000, 'b');
    const auto out = replace(text.c_str(), "a", repl.c_str(), 1, 0);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, std::string(32764, 'b'));
    const auto units = tarvo::intern_u_replacestring(u"xax", u"a", u"\u00E4\u00E4", 1, 0, 3);
    EXPECT_EQ(units, u"x\u00E4\u00E4");
}

TEST(Utf8Replace, BlobReplaceString)
{
    const std::string apples = "\xC3\x84pfel \xC3\xA4pfel  \n";
    EXPECT_EQ(blobreplace(FakeBlob(apples, 3), "\xC3\xA4pfel", "Birnen", 1, 1), "Birnen Birnen");
    EXPECT_EQ(blobreplace(FakeBlob(apples), "\xC3\xA4pfel", "Birnen", 0, 0), "\xC3\x84pfel Birnen");
    EXPECT_EQ(blobreplace(FakeBlob("abc"), "c", "  ", 1, 0), "ab");   // trailing white space removed
    EXPECT_EQ(blobreplace(FakeBlob("abc"), "", "x", 1, 0), "");

    // A long blob is replaced as a whole and written in segments a segment length can carry.
    const std::string big(70000, 'a');
    FakeBlob in(big, 4000), out = FakeBlob::result();
    const int all = 1, nocase = 0;
    u_blobreplacestring(in.get(), "a", "\xC3\xA4", &all, &nocase, out.get());
    EXPECT_EQ(out.written().size(), 140000u);
    for (std::size_t seg : out.written_segments()) EXPECT_LE(seg, 65535u);
}

TEST(Utf8Replace, BlobReplaceNeedsMemoryForTheResultOnly)
{
    // Were every one of the 400 000 units a hit, the result would have 800 billion units, more
    // than any allocator gives; with no hit at all it is the blob text itself.
    const std::string text(400000, 'a');
    const std::string repl(2000000, 'b');
    const std::string out = blobreplace(FakeBlob(text, 32000), "x", repl.c_str(), 1, 0);
    EXPECT_EQ(out.size(), text.size());
    EXPECT_TRUE(out == text);
}

TEST(Utf8Replace, BlobReplaceWritesAnEmptyBlobForNullOrIllFormedInput)
{
    const int one = 1;
    struct Case { FakeBlob blob; const char *find, *repl; const int *all, *nocase; };
    const Case cases[] = {
        {FakeBlob::null_blob(), "a", "b", &one, &one},
        {FakeBlob("abc"), nullptr, "b", &one, &one},
        {FakeBlob("abc"), "a", nullptr, &one, &one},
        {FakeBlob("abc"), "a", "b", nullptr, &one},
        {FakeBlob("abc"), "a", "b", &one, nullptr},
        {FakeBlob("ab\xC3"), "a", "b", &one, &one},
        {FakeBlob("abc"), "\xFF", "b", &one, &one},
        {FakeBlob("abc"), "a", "\xC3", &one, &one},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        FakeBlob in = cases[i].blob, out = FakeBlob::result();
        EXPECT_EQ(u_blobreplacestring(in.get(), cases[i].find, cases[i].repl, cases[i].all, cases[i].nocase, out.get()),
                  out.get());
        EXPECT_EQ(out.written(), "") << "case " << i;
        EXPECT_EQ(out.written_segments().size(), 1u) << "case " << i;   // written, so not NULL
    }
}

TEST(Utf8Search, NullAndIllFormedArgumentsGiveNull)
{
    const int n = 1;
    const std::function<void*(const char*)> calls[] = {
        [](const char* s) { return u_substr(s, "a"); },
        [](const char* s) { return u_substr("a", s); },
        [](const char* s) { FakeBlob b("abc"); return u_blobsubstr(b.get(), s); },
        [](const char* s) { return u_rstrcmp(s, "a"); },
        [](const char* s) { return u_rstrcmp("a", s); },
        [&](const char* s) { return u_findword(s, &n); },
        [&](const char* s) { return u_linewrap(s, &n, &n); },
        [](const char* s) { return u_propercase(s); },
        [](const char* s) { return u_upper(s); },
        [](const char* s) { return u_lower(s); },
        [](const char* s) { return u_stripstring(s, "a"); },
        [](const char* s) { return u_stripstring("a", s); },
        [](const char* s) { return u_stripstringhold(s, "a"); },
        [](const char* s) { return u_stripstringhold("a", s); },
        [](const char* s) { return u_convertsymbols(s, "a", "b"); },
        [](const char* s) { return u_convertsymbols("a", s, "bbbbb"); },
        [](const char* s) { return u_convertsymbols("a", "a", s); },
        [](const char* s) { return u_cyrillic_latin(s); },
        [&](const char* s) { return u_replacestring(s, "a", "b", &n, &n); },
        [&](const char* s) { return u_replacestring("a", s, "b", &n, &n); },
        [&](const char* s) { return u_replacestring("a", "a", s, &n, &n); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        EXPECT_EQ(calls[i](nullptr), nullptr) << "call " << i;
        for (const char* bad : kIllFormed) EXPECT_EQ(calls[i](bad), nullptr) << "call " << i << " " << bad;
    }
    EXPECT_EQ(u_findword("a", nullptr), nullptr);
    EXPECT_EQ(u_linewrap("a", nullptr, &n), nullptr);
    EXPECT_EQ(u_linewrap("a", &n, nullptr), nullptr);
    EXPECT_EQ(u_replacestring("a", "a", "b", nullptr, &n), nullptr);
    EXPECT_EQ(u_replacestring("a", "a", "b", &n, nullptr), nullptr);
}
