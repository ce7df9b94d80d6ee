// Finding, counting, comparing, editing and replacing single-byte texts.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/latin1.h"
#include "tarvo/replace.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

using namespace tarvo_test;


namespace {

// Checks the functions that find, count, compare, edit and replace in single-byte text, mostly
// through tables of inputs and expected results. Two groups are covered: functions whose result is
// cut at 32767 bytes, and intern_ functions whose heap result may be longer. Blocks are read and
// freed by the take helpers or heap_text, and null pointers come out as empty optionals. Positions
// count from 0 in some functions and from 1 in others, so the tables matter when one is changed.
constexpr std::size_t kMax = 32767;
// A typed empty optional rather than nullopt, so that it can share a conditional expression with a
// std::optional<int>.
const std::optional<int> kNull;

std::optional<std::string> heap_text(char* p)
{
    if (!p) return std::nullopt;
    std::string s(p);
    std::free(p);
    return s;
}

// The flags are plain ints here and go on by address, which lets a table row hold them as numbers.
std::optional<std::string> replacestring_of(const char* s, const char* find, const char* repl, int all, int nocase)
{
    return take_text(replacestring(s, find, repl, &all, &nocase));
}

std::optional<std::string> strstuff_of(const char* s, int start, int count, const char* ins)
{
    return take_text(strstuff(s, &start, &count, ins));
}

}  // namespace

TEST(StringSearch, PositionsOfFirstOccurrence)
{
    struct Case { const char* pattern; const char* text; int pos1; int pos0; };
    // pos1 counts from 1 with 0 for no match, pos0 counts from 0 with -1 for no match. An empty
    // pattern is found at the start, even in an empty text.
    const Case cases[] = {
        {"b", "abc", 2, 1},
        {"bc", "abcbc", 2, 1},
        {"x", "abc", 0, -1},
        {"", "abc", 1, 0},
        {"", "", 1, 0},
        {"abcd", "abc", 0, -1},
        {"abc", "abc", 1, 0},
        {L1(u8"é"), L1(u8"Café"), 4, 3},
        {"E", L1(u8"Cafe"), 0, -1},   // exact bytes, no case folding
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
        // The argument order differs: strpos, strsub and strsubnull take the pattern first, substr
        // and substrnull the text. Both are char pointers, so the compiler would accept a swap.
        EXPECT_EQ(take(strpos(c.pattern, c.text)), c.pos1);
        EXPECT_EQ(take(strsub(c.pattern, c.text)), c.pos0);
        EXPECT_EQ(take(substr(c.text, c.pattern)), c.pos0);
        // The null forms differ only in a miss: "x" in "abc" is -1 from strsub and NULL from
        // strsubnull.
        const std::optional<int> or_null = c.pos0 < 0 ? kNull : std::optional<int>(c.pos0);
        EXPECT_EQ(take(strsubnull(c.pattern, c.text)), or_null);
        EXPECT_EQ(take(substrnull(c.text, c.pattern)), or_null);
    }
}

TEST(StringSearch, CountsNonOverlappingOccurrences)
{
    struct Case { const char* text; const char* pattern; std::optional<int> count; };
    // A match uses up its bytes: in "aaa" the first "aa" leaves a single a, so the count is 1. A
    // missing pattern counts 0, while an empty text or an empty pattern gives NULL.
    const Case cases[] = {
        {"aaaa", "aa", 2},
        {"aaa", "aa", 1},
        {"abcabc", "bc", 2},
        {"abc", "x", 0},
        {"abc", "", kNull},
        {"", "a", kNull},
        {"", "", kNull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        EXPECT_EQ(take(stringcount(c.text, c.pattern)), c.count);
        EXPECT_EQ(take(r_stringcount(c.pattern, c.text)), c.count);
    }
}

TEST(StringSearch, Comparisons)
{
    struct Case { const char* a; const char* b; int equal; int sign; };
    const Case cases[] = {
        {"a", "a", 1, 0},
        {"a", "A", 0, 1},
        {"a", "ab", 0, -1},
        {"", "", 1, 0},
        {L1(u8"é"), "z", 0, 1},   // bytes compare as unsigned: 0xE9 sorts after 'z'
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(take(equalstring(c.a, c.b)), c.equal);
        const auto cmp = take(r_strcmp(c.a, c.b));
        ASSERT_TRUE(cmp);
        // Only the sign of the comparison is checked, so the size of a non-zero result is left
        // open.
        EXPECT_EQ((*cmp > 0) - (*cmp < 0), c.sign);
    }
}

TEST(StringSearch, StrrmRemovesOneByte)
{
    struct Case { const char* s; int pos; std::optional<std::string> expected; };
    // Positions count from 0. One outside the text leaves it unchanged, but an empty text gives
    // NULL even at position 0.
    const Case cases[] = {
        {"abc", 1, "ac"}, {"abc", 0, "bc"}, {"abc", 2, "ab"}, {"abc", 3, "abc"},
        {"abc", 5, "abc"}, {"abc", -1, "abc"}, {"abc", INT_MIN, "abc"}, {"", 0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(strrm(c.s, &c.pos)), c.expected) << c.s << ", " << c.pos;
}

TEST(StringSearch, StrstuffReplacesARange)
{
    struct Case { const char* s; int start; int count; const char* ins; const char* expected; };
    // The start counts from 1, and anything lower acts as 1. With "abcdef", 2, 3 the head is "a",
    // "bcd" is skipped and "ef" follows the insertion. With 4, -2 the tail starts at offset 3 - 2
    // = 1, and "abcXbcdef" is cut to 6 + 1 = 7 bytes. With "abc", 2, INT_MAX the end of the range
    // does not fit in an int.
    const Case cases[] = {
        {"abcdef", 2, 3, "XY", "aXYef"},
        {"abcdef", 2, 0, "XY", "aXYbcdef"},
        {"abc", 10, 2, "X", "abcX"},
        {"abc", 0, 1, "X", "Xbc"},
        {"abc", -7, 1, "X", "Xbc"},
        {"abc", 1, 99, "", ""},
        {"abc", 2, INT_MAX, "X", "aX"},
        {"abc", INT_MIN, INT_MIN, "X", "Xabc"},
        // A negative count starts the tail before the insertion point: the bytes before it come
        // again, and the result keeps as many bytes as s and ins hold together.
        {"abcdef", 4, -2, "X", "abcXbcd"},
        // A tail that would start before the text starts at its first byte.
        {"abcdef", 2, -5, "X", "aXabcde"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strstuff_of(c.s, c.start, c.count, c.ins), c.expected)
            << c.s << ", " << c.start << ", " << c.count << ", " << c.ins;
}

TEST(StringSearch, ReplaceEveryExactOccurrence)
{
    struct Case { const char* s; const char* from; const char* to; const char* expected; };
    // The search runs from left to right and goes on after each match, so "aaa" becomes "b" plus
    // the remaining "a". An empty search text returns s unchanged, unlike in replacestring.
    const Case cases[] = {
        {"aaa", "aa", "b", "ba"},
        {"abcabc", "b", "", "acac"},
        {"abc", "", "x", "abc"},
        {"abc", "B", "x", "abc"},
        {"aXa", "a", "aa", "aaXaa"},   // replacements are not rescanned
        {"", "a", "b", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(replace(c.s, c.from, c.to)), c.expected) << c.s;
}

TEST(StringSearch, ReplacestringFirstOrAllWithOptionalCaseFolding)
{
    struct Case { const char* s; const char* find; const char* repl; int all, nocase; const char* expected; };
    // With all = 0 only the first match changes, and folding decides which one that is: in "Aa aA"
    // it is the "A" with nocase and the "a" without. The "abab" row shows that inserted text is
    // not searched again.
    const Case cases[] = {
        {"Aa aA", "a", "x", 0, 1, "xa aA"},
        {"Aa aA", "a", "x", 1, 1, "xx xx"},
        {"Aa aA", "a", "x", 1, 0, "Ax xA"},
        {"Aa aA", "a", "x", 0, 0, "Ax aA"},
        {"abc", "", "x", 1, 0, ""},   // an empty find gives the empty text, not s
        {"abab", "ab", "abab", 1, 0, "abababab"},
        {"aaaa", "aa", "b", 1, 0, "bb"},
        {"ab", "abc", "x", 1, 1, "ab"},   // a text that ends before the pattern never matches
        {L1(u8"Éclair éclair"), L1(u8"é"), "e", 1, 1, "eclair eclair"},
        {L1(u8"ð Ð"), L1(u8"Ð"), "D", 1, 1, L1(u8"ð D")},   // ð has no capital in the table
        {"xyz", "Z", "!", 5, -3, "xy!"},   // any non-zero flag counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(replacestring_of(c.s, c.find, c.repl, c.all, c.nocase), c.expected)
            << c.s << " / " << c.find << " / " << c.repl << " all=" << c.all << " nocase=" << c.nocase;
}

TEST(StringSearch, ConvertsymbolsMapsByteForByte)
{
    struct Case { const char* s; const char* from; const char* to; std::optional<std::string> expected; };
    // The index of a byte in from picks the byte of to at the same index. Each byte is mapped
    // once, so a dot that became a comma is not turned back. A from longer than to gives NULL.
    const Case cases[] = {
        {"a.b,c", ".,", ",.", "a,b.c"},
        {"aaa", "aa", "xy", "xxx"},   // the first occurrence in from decides
        {"abc", "b", "XYZ", "aXc"},   // bytes of to beyond from are never used
        {"abc", "", "", "abc"},
        {"abc", "abc", "ab", std::nullopt},
        {L1(u8"über"), L1(u8"ü"), "u", "uber"},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(convertsymbols(c.s, c.from, c.to)), c.expected) << c.s;
}

TEST(StringSearch, ExcelstringQuotesAField)
{
    struct Case { const char* s; const char* expected; };
    // The field is put in quotes, quotes inside it are doubled and carriage returns are dropped,
    // while line feeds stay. A single quote thus becomes four.
    const Case cases[] = {
        {"", "\"\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a\r\nb", "\"a\nb\""},
        {"\r\r", "\"\""},
        {"\"", "\"\"\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(excelstring(c.s)), c.expected) << c.s;
}

TEST(StringSearch, ExcelstringStopsAfterItsContentLimit)
{
    // Content of exactly the limit, then a quote whose doubling would pass it: both halves lost.
    std::string s(tarvo::kExcelContent, 'x');
    // No room is left for the quote, and the text after it is not written either. The closing
    // quote of the field still is.
    s += "\"tail";
    EXPECT_EQ(take_text(excelstring(s.c_str())), "\"" + std::string(tarvo::kExcelContent, 'x') + "\"");
    // A quote as the last byte that fits keeps only its first half.
    std::string q(tarvo::kExcelContent - 1, 'x');
    // One byte of room is left, so the content ends in a single, undoubled quote.
    q += "\"more";
    EXPECT_EQ(take_text(excelstring(q.c_str())), "\"" + q.substr(0, tarvo::kExcelContent) + "\"");
    // Carriage returns are dropped before they count.
    const std::string crs(40000, '\r');
    // 40000 carriage returns are more than a result block of 32767 bytes holds, yet the "ab"
    // behind them still comes out.
    EXPECT_EQ(take_text(excelstring((crs + "ab").c_str())), "\"ab\"");
}

TEST(StringSearch, GrowingResultsAreCutAtTheResultBlock)
{
    const std::string s(kMax, 'a');
    // Doubling would give 65534 bytes, and the cut leaves 32767.
    const auto replaced = take_text(replace(s.c_str(), "a", "bb"));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(*replaced, std::string(kMax, 'b'));
    const auto replaced_all = replacestring_of(s.c_str(), "A", "xyz", 1, 1);
    ASSERT_TRUE(replaced_all);
    EXPECT_EQ(replaced_all->size(), kMax);
    EXPECT_EQ(replaced_all->substr(0, 6), "xyzxyz");
    // Three bytes inserted after the first push three off the end, so the size stays the same.
    const auto stuffed = strstuff_of(s.c_str(), 2, 0, "XYZ");
    ASSERT_TRUE(stuffed);
    EXPECT_EQ(stuffed->size(), kMax);
    EXPECT_EQ(stuffed->substr(0, 5), "aXYZa");
}

TEST(StringSearch, HeapReplacementHasNoLengthLimit)
{
    const std::string s(100000, 'a');
    const int all = 1, nocase = 0, first = 0;
    const auto whole = heap_text(intern_replacestring(s.c_str(), "a", "bc", &all, &nocase, 0));
    ASSERT_TRUE(whole);
    // The heap form is compared with the C++ function directly, at 200000 bytes, well beyond the
    // result block.
    EXPECT_EQ(*whole, tarvo::replace_string(s, "a", "bc", true, false));
    EXPECT_EQ(whole->size(), 200000u);
    const auto once = heap_text(intern_replacestring(s.c_str(), "a", "bc", &first, &nocase, 0));
    ASSERT_TRUE(once);
    EXPECT_EQ(*once, "bc" + std::string(99999, 'a'));
    // One replacement in a long text with a long replacement: the heap block is sized for what is
    // written, not for every byte being a match (which would be tens of gigabytes here).
    const std::string big(1000000, 'b'), long_repl(kMax, 'r');
    // Expected size: 32767 bytes of replacement plus the 999999 bytes that were not matched,
    // 1032766 in all.
    const auto single = heap_text(intern_replacestring(big.c_str(), "b", long_repl.c_str(), &first, &nocase, 0));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->size(), kMax + big.size() - 1);
    // The three bytes across the seam: the last r of the replacement and the first two untouched
    // b's.
    EXPECT_EQ(single->substr(kMax - 1, 3), "rbb");
    // An empty search text gives an empty string, not a null pointer, just as in replacestring.
    EXPECT_EQ(heap_text(intern_replacestring("abc", "", "x", &all, &nocase, 0)), "");
    EXPECT_EQ(heap_text(intern_excelstring("a\"b", 0)), "\"a\"\"b\"");
    EXPECT_EQ(intern_replacestring(nullptr, "a", "b", &all, &nocase, 0), nullptr);
    EXPECT_EQ(intern_replacestring("a", "a", "b", nullptr, &nocase, 1), nullptr);
    EXPECT_EQ(intern_excelstring(nullptr, 1), nullptr);
}

TEST(StringSearch, NullArgumentsGiveNull)
{
    const int n = 1;
    // The null test comes before the free, because a freed pointer may not be examined. Freeing in
    // both cases keeps an unexpected block from leaking when an expectation fails.
    const auto null_int = [](int* p) { const bool is_null = !p; std::free(p); return is_null; };
    const auto null_text = [](char* p) { const bool is_null = !p; std::free(p); return is_null; };
    EXPECT_TRUE(null_int(strpos(nullptr, "a")));
    EXPECT_TRUE(null_int(strpos("a", nullptr)));
    EXPECT_TRUE(null_int(strsub(nullptr, "a")));
    EXPECT_TRUE(null_int(strsubnull("a", nullptr)));
    EXPECT_TRUE(null_int(substr(nullptr, "a")));
    EXPECT_TRUE(null_int(substrnull("a", nullptr)));
    EXPECT_TRUE(null_int(stringcount(nullptr, "a")));
    EXPECT_TRUE(null_int(r_stringcount("a", nullptr)));
    EXPECT_TRUE(null_int(equalstring("a", nullptr)));
    EXPECT_TRUE(null_int(r_strcmp(nullptr, "a")));
    EXPECT_TRUE(null_text(strrm(nullptr, &n)));
    EXPECT_TRUE(null_text(strrm("a", nullptr)));
    EXPECT_TRUE(null_text(strstuff("a", &n, nullptr, "b")));
    EXPECT_TRUE(null_text(strstuff("a", &n, &n, nullptr)));
    EXPECT_TRUE(null_text(replace("a", nullptr, "b")));
    EXPECT_TRUE(null_text(replacestring("a", "a", "b", &n, nullptr)));
    EXPECT_TRUE(null_text(replacestring("a", "a", nullptr, &n, &n)));
    EXPECT_TRUE(null_text(convertsymbols("a", "a", nullptr)));
    EXPECT_TRUE(null_text(excelstring(nullptr)));
}
