// Text blobs: reading (delivered in segments of any size), searching, comparing, lines and
// substrings, and writing result blobs.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/latin1.h"
#include "tarvo/replace.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace tarvo_test;
using tarvo::Blob;


namespace {

// Checks the blob functions mostly through tables of cases. A row's bytes are wrapped in a
// FakeBlob, the function under test gets its record through get(), and take, take_text or
// heap_text turns the returned pointer into a comparable value, with nullopt for NULL. Functions
// that write a blob take a FakeBlob::result() as last argument and are judged by its written()
// bytes and segments. Reading tests vary the segment size, because the way a blob is split must
// not change the answer. kMax is the length at which blobaspchar and blobleft cut their result.
constexpr std::size_t kMax = 32767;
// One byte per segment puts every possible break between two bytes, 3 makes breaks fall inside
// short texts, and 65535, the largest unsigned short, delivers these texts in one piece.
const unsigned short kSegmentSizes[] = {1, 3, 80, 65535};

// A text of n bytes that is not periodic in a short step, so that a misplaced copy shows.
std::string long_text(std::size_t n)
{
    std::string s(n, ' ');
    // Within a run of 26 bytes each letter occurs once, and the next run is shifted by one letter,
    // so the pattern repeats only after 676 bytes: s[0] is 'a', s[1] is 'h', s[26] is 'b'.
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return s;
}

// Takes ownership of p: the text is copied up to its first NUL and the block is given to
// std::free, so p must not be used afterwards. NULL becomes nullopt, which keeps it apart from an
// empty text. Used for the results of intern_blobaspchar called with 0.
std::optional<std::string> heap_text(char* p)
{
    if (!p) return std::nullopt;
    std::string s(p);
    std::free(p);
    return s;
}

}  // namespace

TEST(BlobFunctions, ReadsTheBlobTextWhateverTheSegmentSize)
{
    struct Case { std::string bytes; std::string text; };
    // The explicit lengths keep the bytes after an embedded NUL in the string. "ab \0cd" shows the
    // order of the two cuts: the text first ends at the NUL, leaving "ab ", and then loses its
    // trailing blank.
    const Case cases[] = {
        {"abc", "abc"},
        {"abc  \t\r\n\n", "abc"},
        {"  a b  ", "  a b"},
        {" \n\t ", ""},
        {"", ""},
        {std::string("ab\0cd", 5), "ab"},
        {std::string("ab \0cd", 6), "ab"},
        {L1(u8"Grüße\u00A0"), L1(u8"Grüße\u00A0")},   // no byte above 0x7F is white space in the C locale
    };
    for (const auto& c : cases)
        for (const unsigned short seg : kSegmentSizes) {
            SCOPED_TRACE("segment " + std::to_string(seg) + ": " + c.bytes);
            FakeBlob b(c.bytes, seg);
            // The copy of b is a temporary that lives until the end of the statement, so the
            // pointer from get() stays valid for the whole call.
            EXPECT_EQ(heap_text(intern_blobaspchar(FakeBlob(b).get(), 0)), c.text);
            EXPECT_EQ(take_text(intern_blobaspchar(FakeBlob(b).get(), 1)), c.text);
            EXPECT_EQ(take_text(blobaspchar(FakeBlob(b).get())), c.text);
        }
    // intern_blobaspchar turns a null blob, and even a null record pointer, into an empty text,
    // whereas blobaspchar returns NULL for a null blob.
    EXPECT_EQ(heap_text(intern_blobaspchar(FakeBlob::null_blob().get(), 0)), "");
    EXPECT_EQ(take_text(intern_blobaspchar(FakeBlob::null_blob().get(), 1)), "");
    EXPECT_EQ(heap_text(intern_blobaspchar(nullptr, 0)), "");
    EXPECT_EQ(take_text(blobaspchar(FakeBlob::null_blob().get())), std::nullopt);
}

TEST(BlobFunctions, ReadingEndsWhenTheServerDeliversNoMore)
{
    // The record claims more bytes than the reader delivers: what arrived counts.
    FakeBlob b("abc", 2);
    b.get()->blob_total_length = 1000;
    EXPECT_EQ(heap_text(intern_blobaspchar(b.get(), 0)), "abc");
    // The record claims fewer: reading stops at the claimed length.
    FakeBlob c("abcdef", 2);
    // With segments of two bytes the claimed end falls inside the second segment "cd", so only its
    // first byte may be taken.
    c.get()->blob_total_length = 3;
    EXPECT_EQ(heap_text(intern_blobaspchar(c.get(), 0)), "abc");
}

TEST(BlobFunctions, LongBlobIsReadWholeAndCutOnlyInAResultBlock)
{
    // Lower-case letters only, then a tail that occurs nowhere else.
    const std::string text = long_text(99990) + "Tail-Mark!";
    for (const unsigned short seg : {7, 65535}) {
        SCOPED_TRACE(seg);
        FakeBlob b(text, seg);
        EXPECT_EQ(heap_text(intern_blobaspchar(FakeBlob(b).get(), 0)), text);
        // The blob holds 99990 + 10 = 100000 bytes. The internal reader above returns all of them,
        // while this result stops after 32767.
        EXPECT_EQ(take_text(blobaspchar(FakeBlob(b).get())), text.substr(0, kMax));
        // Searches and counts see the end of the blob, far beyond one result block.
        EXPECT_EQ(take(b_strpos("Tail-Mark!", FakeBlob(b).get())), 99991);
        // blobsubstr counts from 0 and b_strpos from 1, hence 99990 here and 99991 there for the
        // same match.
        EXPECT_EQ(take(blobsubstr(FakeBlob(b).get(), "Tail-Mark!")), 99990);
        EXPECT_EQ(take(b_textpos("tAIL-mARK!", FakeBlob(b).get())), 99991);
        EXPECT_EQ(take(blobwordcount(FakeBlob(b).get())), 1);
        std::string other = text;
        other.back() = '?';
        // The two texts differ in their last byte only, so a comparison that stopped early would
        // wrongly report 1 for equal.
        EXPECT_EQ(take(blobcompare(FakeBlob(b).get(), FakeBlob(other, seg).get())), 0);
        EXPECT_EQ(take(blobcompare(FakeBlob(b).get(), FakeBlob(text + "   ", seg).get())), 1);
        // Substrings count in the whole blob and only the result is cut.
        const int ten = 10, huge = 40000, start = 50000;
        EXPECT_EQ(take_text(blobright(FakeBlob(b).get(), &ten)), "Tail-Mark!");
        // The start counts from 0, as in std::string::substr, and may lie beyond kMax because the
        // limit applies to the result and not to the position.
        EXPECT_EQ(take_text(blobmid(FakeBlob(b).get(), &start, &ten)), text.substr(50000, 10));
        EXPECT_EQ(take_text(blobleft(FakeBlob(b).get(), &huge)), text.substr(0, kMax));
    }
}

// Seven bytes in segments of three make 3 + 3 + 1: three segments, the longest of three bytes. For
// a null blob the figures are NULL, not 0.
TEST(BlobFunctions, FiguresComeFromTheRecord)
{
    FakeBlob b("abcdefg", 3);
    EXPECT_EQ(take(blobsize(b.get())), 7);
    EXPECT_EQ(take(blobsegmentcount(b.get())), 3);
    EXPECT_EQ(take(blobmaxsegmentlength(b.get())), 3);
    FakeBlob n = FakeBlob::null_blob();
    EXPECT_EQ(take(blobsize(n.get())), std::nullopt);
    EXPECT_EQ(take(blobsegmentcount(n.get())), std::nullopt);
    EXPECT_EQ(take(blobmaxsegmentlength(n.get())), std::nullopt);
}

TEST(BlobFunctions, SearchesTheBlobText)
{
    struct Case { const char* pattern; std::string blob; int strpos; int textpos; int substr; };
    // b_strpos and blobsubstr respect case and b_textpos does not, so "BC" in "abc" gives 0, -1
    // and 2. No match is 0 for the functions counting from 1 and -1 for the one counting from 0.
    // An empty pattern matches at the start, even in an empty blob.
    const Case cases[] = {
        {"BC", "abc", 0, 2, -1},
        {"bc", "abc", 2, 2, 1},
        {"", "abc", 1, 1, 0},
        {"", "", 1, 1, 0},
        {"c ", "abc  ", 0, 0, -1},   // trailing white space is not part of the text
        {L1(u8"É"), L1(u8"café"), 0, 4, -1},
        {"x", "abc", 0, 0, -1},
    };
    for (const auto& c : cases)
        for (const unsigned short seg : {1, 80}) {
            SCOPED_TRACE(std::string(c.pattern) + " in " + c.blob);
            EXPECT_EQ(take(b_strpos(c.pattern, FakeBlob(c.blob, seg).get())), c.strpos);
            EXPECT_EQ(take(b_textpos(c.pattern, FakeBlob(c.blob, seg).get())), c.textpos);
            EXPECT_EQ(take(blobsubstr(FakeBlob(c.blob, seg).get(), c.pattern)), c.substr);
        }
}

// b_strcmp is positive when the second text is the greater one, the reverse of strcmp: "a" against
// "b" gives 1. blobcompare answers 1 for equal and 0 for different. Both ignore trailing white
// space but not case.
TEST(BlobFunctions, ComparesTheSecondTextAgainstTheFirst)
{
    struct Case { std::string a, b; int sign; int equal; };
    const Case cases[] = {
        {"a", "b", 1, 0},
        {"b", "a", -1, 0},
        {"abc", "abc \n", 0, 1},
        {"a", "A", -1, 0},
        {"", "", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        // The two blobs are split differently, so the comparison cannot rely on segments lining
        // up.
        const auto cmp = take(b_strcmp(FakeBlob(c.a, 1).get(), FakeBlob(c.b, 2).get()));
        ASSERT_TRUE(cmp);
        // Only the sign of the result is fixed, so it is reduced to -1, 0 or 1 before the check.
        // The assertion above keeps a NULL result from being dereferenced.
        EXPECT_EQ((*cmp > 0) - (*cmp < 0), c.sign);
        EXPECT_EQ(take(blobcompare(FakeBlob(c.a, 1).get(), FakeBlob(c.b, 2).get())), c.equal);
    }
}

TEST(BlobFunctions, WordsAndLines)
{
    struct Case { std::string bytes; int words; int lines; std::vector<std::string> line; };
    // line[i] is blobline(blob, i) for i = 0, 1, 2, ...
    const Case cases[] = {
        {"a\r\nb\r\n", 2, 2, {"a", "a", "b", ""}},
        {"a\n\n\n", 1, 1, {"a", "a", ""}},
        {"", 0, 0, {"", "", ""}},
        {" \n \t", 0, 0, {"", ""}},
        {"one two\tthree\nfour", 4, 2, {"one two\tthree", "one two\tthree", "four", ""}},
        {"x\ry", 1, 1, {"x\ry", "x\ry", ""}},   // a carriage return belongs to the word
        {"\n\nc", 1, 3, {"", "", "", "c", ""}},
        {"a\r\r\nb", 2, 2, {"a\r", "a\r", "b"}},   // only one carriage return goes with the break
    };
    for (const auto& c : cases)
        for (const unsigned short seg : {1, 80}) {
            SCOPED_TRACE(c.bytes);
            EXPECT_EQ(take(blobwordcount(FakeBlob(c.bytes, seg).get())), c.words);
            EXPECT_EQ(take(bloblinecount(FakeBlob(c.bytes, seg).get())), c.lines);
            // The index is passed by address. Where a row ends in an empty string after its last
            // line, that entry asks for a line past the end, which gives an empty text and not
            // NULL.
            for (int n = 0; n < static_cast<int>(c.line.size()); ++n)
                EXPECT_EQ(take_text(blobline(FakeBlob(c.bytes, seg).get(), &n)), c.line[n]) << "line " << n;
        }
    // The extreme values show that any index below 1 behaves like the first line and that a huge
    // one simply runs out of lines.
    const int negative = INT_MIN, huge = INT_MAX;
    EXPECT_EQ(take_text(blobline(FakeBlob("a\nb").get(), &negative)), "a");
    EXPECT_EQ(take_text(blobline(FakeBlob("a\nb").get(), &huge)), "");
}

TEST(BlobFunctions, SubstringsCountInTheStoredBlob)
{
    enum Fn { Mid, RMid, Left, Right };
    struct Case { Fn fn; std::string blob; int a, b; const char* expected; };
    // Both middle functions take a start and a length; Mid counts the start from 0 and RMid from
    // 1. A start that is too low moves to the first byte without shortening the length, so Mid(-2,
    // 2) gives "ab". INT_MIN and INT_MAX would overflow a plain start - 1 or start + length.
    // Trimming comes after the range is taken: the last 4 bytes of "abc   " are "c   ", which
    // leaves "c", while the last 3 leave nothing.
    const Case cases[] = {
        {RMid, "abcde", 1, 5, "abcde"},
        {RMid, "abcde", 5, 1, "e"},
        {RMid, "abcde", 6, 1, ""},
        {RMid, "abcde", 0, 2, "ab"},
        {RMid, "abcde", INT_MIN, 2, "ab"},
        {Mid, "abcde", 4, 9, "e"},
        {Mid, "abcde", -2, 2, "ab"},
        {Mid, "abcde", 1, -3, ""},
        {Mid, "abcde", 9, 2, ""},
        {Mid, "abcde", 1, INT_MAX, "bcde"},
        {Mid, "abc   ", 2, 4, "c"},   // the range reaches into the removed white space
        {Right, "abc   ", 3, 0, ""},
        {Right, "abc   ", 4, 0, "c"},
        {Right, "abcde", 2, 0, "de"},
        {Right, "abcde", 99, 0, "abcde"},
        {Right, "abcde", -1, 0, ""},
        {Right, "abcde", INT_MIN, 0, ""},
        {Left, "abcde", 2, 0, "ab"},
        {Left, "abcde", -2, 0, ""},
        {Left, "ab  ", 4, 0, "ab"},
        {Left, "", 4, 0, ""},
    };
    for (const auto& c : cases) {
        // The function appears in the trace as its enum number, from 0 for Mid to 3 for Right.
        SCOPED_TRACE(c.blob + " " + std::to_string(c.fn) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        FakeBlob blob(c.blob, 2);
        char* got = nullptr;
        switch (c.fn) {
        case Mid: got = blobmid(blob.get(), &c.a, &c.b); break;
        case RMid: got = r_blobmid(blob.get(), &c.a, &c.b); break;
        // Left and Right take a single count, so b is not used in their rows.
        case Left: got = blobleft(blob.get(), &c.a); break;
        case Right: got = blobright(blob.get(), &c.a); break;
        }
        EXPECT_EQ(take_text(got), c.expected);
    }
}

TEST(BlobFunctions, ExcelblobQuotesTheText)
{
    // Trailing white space goes first, then the inner quotes are doubled, the CR LF becomes a bare
    // LF and the whole is put in quotes.
    EXPECT_EQ(take_text(excelblob(FakeBlob("say \"hi\"\r\nok  \r\n", 3).get())), "\"say \"\"hi\"\"\nok\"");
    EXPECT_EQ(take_text(excelblob(FakeBlob("").get())), "\"\"");
    // Doubling and the outer quotes would make 200002 bytes; the result is held to 31999, which is
    // below kMax.
    const auto long_field = take_text(excelblob(FakeBlob(std::string(100000, '"')).get()));
    ASSERT_TRUE(long_field);
    EXPECT_EQ(long_field->size(), 31999u);
}

// A null blob and a null pointer for a pattern, index or length both give NULL, whichever argument
// it is. This differs from the functions that write a result blob, which treat a null input as
// empty.
TEST(BlobFunctions, NullBlobGivesNullInTextAndNumberResults)
{
    const int n = 1;
    // The null test comes before the free, so a result that is unexpectedly not NULL is still
    // released. Freeing NULL does nothing.
    const auto null_int = [](int* p) { const bool is_null = !p; std::free(p); return is_null; };
    const auto null_text = [](char* p) { const bool is_null = !p; std::free(p); return is_null; };
    FakeBlob nb = FakeBlob::null_blob();
    FakeBlob ab("a");
    EXPECT_TRUE(null_int(b_strpos("a", nb.get())));
    EXPECT_TRUE(null_int(b_strpos(nullptr, ab.get())));
    EXPECT_TRUE(null_int(b_textpos("a", nb.get())));
    EXPECT_TRUE(null_int(blobsubstr(nb.get(), "a")));
    EXPECT_TRUE(null_int(blobsubstr(ab.get(), nullptr)));
    EXPECT_TRUE(null_int(b_strcmp(ab.get(), nb.get())));
    EXPECT_TRUE(null_int(blobcompare(nb.get(), ab.get())));
    EXPECT_TRUE(null_int(blobwordcount(nb.get())));
    EXPECT_TRUE(null_int(bloblinecount(nb.get())));
    EXPECT_TRUE(null_text(blobline(nb.get(), &n)));
    EXPECT_TRUE(null_text(blobline(ab.get(), nullptr)));
    EXPECT_TRUE(null_text(blobleft(nb.get(), &n)));
    EXPECT_TRUE(null_text(blobright(nb.get(), &n)));
    EXPECT_TRUE(null_text(blobright(ab.get(), nullptr)));
    EXPECT_TRUE(null_text(blobmid(nb.get(), &n, &n)));
    EXPECT_TRUE(null_text(blobmid(ab.get(), &n, nullptr)));
    EXPECT_TRUE(null_text(r_blobmid(nb.get(), &n, &n)));
    EXPECT_TRUE(null_text(excelblob(nb.get())));
}

TEST(BlobFunctions, StrblobWritesTheTextWithoutTrailingWhiteSpace)
{
    struct Case { const char* s; std::string written; };
    const Case cases[] = {{"abc  ", "abc"}, {"  a b \n", "  a b"}, {"   ", ""}, {"", ""}, {nullptr, ""}};
    for (const auto& c : cases) {
        FakeBlob out = FakeBlob::result();
        // The function hands back the result blob it was given, and the text is found there. A
        // null string is written like an empty one.
        EXPECT_EQ(strblob(c.s, out.get()), out.get());
        EXPECT_EQ(out.written(), c.written) << (c.s ? c.s : "NULL");
        EXPECT_EQ(out.written_segments().size(), 1u);   // an empty text still writes one (empty) segment
    }
}

// The result is the first blob, CR LF, then the second. Neither is trimmed, and a null blob counts
// as empty, so the separator is written even when both are missing.
TEST(BlobFunctions, BlobcatCopiesBothBlobsAsStored)
{
    struct Case { std::optional<std::string> a, b; std::string written; };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "\r\n"},
        {"a  ", std::nullopt, "a  \r\n"},
        {std::nullopt, " b\n", "\r\n b\n"},
        {"", "", "\r\n"},
        {std::string("x\0y", 3), "z", std::string("x\0y\r\nz", 6)},   // bytes as stored, NULs included
    };
    for (const auto& c : cases) {
        FakeBlob a = c.a ? FakeBlob(*c.a, 2) : FakeBlob::null_blob();
        FakeBlob b = c.b ? FakeBlob(*c.b, 2) : FakeBlob::null_blob();
        FakeBlob out = FakeBlob::result();
        EXPECT_EQ(blobcat(a.get(), b.get(), out.get()), out.get());
        EXPECT_EQ(out.written(), c.written);
    }
    // Null record pointers are treated like null blobs.
    FakeBlob out = FakeBlob::result();
    blobcat(nullptr, nullptr, out.get());
    EXPECT_EQ(out.written(), "\r\n");
}

TEST(BlobFunctions, BlobcatKeepsTheSegmentsOfALongBlob)
{
    const std::string text = long_text(100000);
    FakeBlob a(text, 1000), b("tail", 3), out = FakeBlob::result();
    blobcat(a.get(), b.get(), out.get());
    EXPECT_EQ(out.written(), text + "\r\n" + "tail");
    // 100000 bytes in segments of 1000 arrive as 100 segments. The separator follows as a segment
    // of its own with 2 bytes, and "tail" keeps its split into 3 and 1.
    std::vector<std::size_t> expected(100, 1000);
    expected.insert(expected.end(), {2, 3, 1});
    EXPECT_EQ(out.written_segments(), expected);
}

TEST(BlobFunctions, BlobcatstrAppendsTheTrimmedText)
{
    struct Case { std::optional<std::string> a; const char* s; std::string written; };
    // Only the appended string is trimmed. The blank after "a" survives because the blob is copied
    // as stored.
    const Case cases[] = {
        {"a ", "b  ", "a \r\nb"},
        {std::nullopt, "b", "\r\nb"},
        {"a", nullptr, "a\r\n"},
        {std::nullopt, nullptr, "\r\n"},
    };
    for (const auto& c : cases) {
        FakeBlob a = c.a ? FakeBlob(*c.a, 1) : FakeBlob::null_blob();
        FakeBlob out = FakeBlob::result();
        EXPECT_EQ(blobcatstr(a.get(), c.s, out.get()), out.get());
        EXPECT_EQ(out.written(), c.written);
    }
    FakeBlob out = FakeBlob::result();
    blobcatstr(nullptr, "x", out.get());
    EXPECT_EQ(out.written(), "\r\nx");
}

TEST(BlobFunctions, BlobreplacestringReplacesInTheWholeText)
{
    struct Case { std::optional<std::string> blob; const char* find; const char* repl; int all, nocase; std::string written; };
    // With all set to 0 only the first match is replaced, and with nocase 0 the capital is passed
    // over: "Aa aA" becomes "Ax aA". An empty search text produces an empty blob, not the
    // unchanged input.
    const Case cases[] = {
        {"Aa aA  ", "a", "x", 1, 1, "xx xx"},
        {"Aa aA", "a", "x", 0, 0, "Ax aA"},
        {"abx", "x", "  ", 1, 0, "ab"},   // trailing white space of the result is removed too
        {"abc", "", "x", 1, 0, ""},
        {std::nullopt, "a", "b", 1, 0, ""},
    };
    for (const auto& c : cases) {
        FakeBlob in = c.blob ? FakeBlob(*c.blob, 2) : FakeBlob::null_blob();
        FakeBlob out = FakeBlob::result();
        EXPECT_EQ(blobreplacestring(in.get(), c.find, c.repl, &c.all, &c.nocase, out.get()), out.get());
        EXPECT_EQ(out.written(), c.written) << c.find << " -> " << c.repl;
    }
}

TEST(BlobFunctions, BlobreplacestringWritesLongResultsInSeveralSegments)
{
    const std::string text = long_text(100000);
    const int all = 1, nocase = 0;
    FakeBlob in(text, 4096), out = FakeBlob::result();
    blobreplacestring(in.get(), "a", "<a>", &all, &nocase, out.get());
    // The expected text comes from replace_string itself, so this test checks the reading and
    // writing around it and not the replacement rules.
    EXPECT_EQ(out.written(), tarvo::replace_string(text, "a", "<a>", true, false));
    // Each replaced letter adds two bytes to the 100000, so the result cannot fit one segment. The
    // assertion ensures that the checks below really see a split, with a first segment filled to
    // the limit.
    ASSERT_GT(out.written().size(), 65535u);
    for (const std::size_t seg : out.written_segments()) EXPECT_LE(seg, 65535u);
    EXPECT_EQ(out.written_segments().front(), 65535u);
}

// Each row sets a different one of the four arguments to null. The result is still the given blob,
// holding one empty segment, and not NULL.
TEST(BlobFunctions, BlobreplacestringWithANullArgumentWritesAnEmptyBlob)
{
    const int one = 1;
    struct Case { const char* find; const char* repl; const int* all; const int* nocase; };
    const Case cases[] = {
        {nullptr, "x", &one, &one}, {"a", nullptr, &one, &one}, {"a", "x", nullptr, &one}, {"a", "x", &one, nullptr}};
    for (const auto& c : cases) {
        FakeBlob in("abc"), out = FakeBlob::result();
        EXPECT_EQ(blobreplacestring(in.get(), c.find, c.repl, c.all, c.nocase, out.get()), out.get());
        EXPECT_EQ(out.written(), "");
        EXPECT_EQ(out.written_segments().size(), 1u);
    }
}
