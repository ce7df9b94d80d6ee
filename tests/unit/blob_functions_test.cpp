// Text blobs: reading (delivered in segments of any size), searching, comparing, lines and
// substrings, and writing result blobs.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/latin1.h"
#include "tarvo/replace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <cctype>
#include <functional>
#include <optional>
#include <random>
#include <utility>
#include <string>
#include <vector>

using namespace tarvo_test;
using tarvo::Blob;


namespace {

// The longest text result these tests expect from the functions that return a text block. The
// 100000-byte blobs below come back from blobaspchar as their first 32767 bytes, and line_of
// applies the same cut to its expected lines.
constexpr std::size_t kMax = 32767;
// Size 1 puts a segment end between any two neighbouring bytes, 3 and 80 end inside longer texts,
// and 65535 is the largest value the type holds, so a short text arrives in one piece.
const unsigned short kSegmentSizes[] = {1, 3, 80, 65535};

// A text of n bytes that is not periodic in a short step, so that a misplaced copy shows.
std::string long_text(std::size_t n)
{
    std::string s(n, ' ');
    // Since 7 and 26 share no factor, each block of 26 bytes holds every letter once, and i / 26
    // shifts each block by one letter: byte 0 is 'a', byte 1 is 'h', byte 26 is 'b'. The pattern
    // repeats only after 676 bytes. The text has lower-case letters alone, so upper-case marks and
    // separators appended by the tests cannot occur in it earlier.
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return s;
}

// Takes ownership of p, which must come from malloc, and frees it after copying up to the first
// NUL. A null pointer becomes nullopt, so that a missing answer cannot pass for an empty text.
std::optional<std::string> heap_text(char* p)
{
    if (!p) return std::nullopt;
    std::string s(p);
    std::free(p);
    return s;
}

}  // namespace

// Two rules act in a fixed order: the text ends at the first NUL, and then trailing white space
// goes. "ab", a space, NUL, "cd" is first cut to "ab " and then trimmed to "ab"; trimming first
// would leave the space in place. Leading white space stays.
TEST(BlobFunctions, ReadsTheBlobTextWhateverTheSegmentSize)
{
    struct Case { std::string bytes; std::string text; };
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
            MemoryBlob b(c.bytes, seg);
            // Each call reads a copy of its own, so b stays as it was built for the next one. The
            // temporary lives until the end of the full expression, which keeps the pointer from
            // get() valid during the whole call.
            EXPECT_EQ(heap_text(intern_blobaspchar(MemoryBlob(b).get(), 0)), c.text);
            EXPECT_EQ(take_text(intern_blobaspchar(MemoryBlob(b).get(), 1)), c.text);
            EXPECT_EQ(take_text(blobaspchar(MemoryBlob(b).get())), c.text);
        }
    // For a missing blob the two entry points differ: intern_blobaspchar answers with an empty
    // text in both modes, even for a null pointer, while blobaspchar answers NULL. Callers depend
    // on the difference, so neither may be aligned with the other.
    EXPECT_EQ(heap_text(intern_blobaspchar(MemoryBlob::null_blob().get(), 0)), "");
    EXPECT_EQ(take_text(intern_blobaspchar(MemoryBlob::null_blob().get(), 1)), "");
    EXPECT_EQ(heap_text(intern_blobaspchar(nullptr, 0)), "");
    EXPECT_EQ(take_text(blobaspchar(MemoryBlob::null_blob().get())), std::nullopt);
}

TEST(BlobFunctions, ReadingEndsWhenTheServerDeliversNoMore)
{
    // The server ends the reading before the blob's length (as it does for a cancelled statement):
    // the call stops and gives no answer rather than one made of part of the blob.
    MemoryBlob b("abc", 2);
    // Three bytes are stored but the record claims 1000, so delivery stops long before the claimed
    // end and the reader must notice that by itself.
    b.get()->blob_total_length = 1000;
    EXPECT_EQ(heap_text(intern_blobaspchar(b.get(), 0)), std::nullopt);
    MemoryBlob s("abc def", 2);
    s.get()->blob_total_length = 1000;
    // The pattern does not occur in the delivered bytes, so the search has to go on to the point
    // where delivery fails. The answer must then be NULL and not 0, which would claim that the
    // whole blob was searched.
    EXPECT_EQ(take(b_strpos("x", s.get())), std::nullopt);
    MemoryBlob r("abc def", 2);
    r.get()->blob_total_length = 1000;
    MemoryBlob out = MemoryBlob::result();
    const char* find = "a";
    const int all = 1, nocase = 0;
    blobreplacestring(r.get(), find, "b", &all, &nocase, out.get());
    EXPECT_TRUE(tarvo::blob_is_null(out.get())) << "the result is refused";
    // The record claims fewer: reading stops at the claimed length.
    MemoryBlob c("abcdef", 2);
    // With segments of two bytes, a claimed length of three ends in the middle of the second
    // segment "cd": its 'c' belongs to the text and its 'd' does not.
    c.get()->blob_total_length = 3;
    EXPECT_EQ(heap_text(intern_blobaspchar(c.get(), 0)), "abc");
}

// The text has 99990 + 10 = 100000 bytes. The mark therefore starts at offset 99990, which
// blobsubstr reports counting from 0, while b_strpos and b_textpos count from 1 and give 99991.
// The text holds no separator, so it is one word.
TEST(BlobFunctions, LongBlobIsReadWholeAndCutOnlyInAResultBlock)
{
    // Lower-case letters only, then a tail that occurs nowhere else.
    const std::string text = long_text(99990) + "Tail-Mark!";
    for (const unsigned short seg : {7, 65535}) {
        SCOPED_TRACE(seg);
        MemoryBlob b(text, seg);
        EXPECT_EQ(heap_text(intern_blobaspchar(MemoryBlob(b).get(), 0)), text);
        EXPECT_EQ(take_text(blobaspchar(MemoryBlob(b).get())), text.substr(0, kMax));
        // Searches and counts see the end of the blob, far beyond one result block.
        EXPECT_EQ(take(b_strpos("Tail-Mark!", MemoryBlob(b).get())), 99991);
        EXPECT_EQ(take(blobsubstr(MemoryBlob(b).get(), "Tail-Mark!")), 99990);
        EXPECT_EQ(take(b_textpos("tAIL-mARK!", MemoryBlob(b).get())), 99991);
        EXPECT_EQ(take(blobwordcount(MemoryBlob(b).get())), 1);
        std::string other = text;
        // Only byte 100000 differs, so a comparison that stopped at the size of a result block
        // would wrongly call the texts equal.
        other.back() = '?';
        EXPECT_EQ(take(blobcompare(MemoryBlob(b).get(), MemoryBlob(other, seg).get())), 0);
        EXPECT_EQ(take(blobcompare(MemoryBlob(b).get(), MemoryBlob(text + "   ", seg).get())), 1);
        // Substrings count in the whole blob and only the result is cut.
        const int ten = 10, huge = 40000, start = 50000;
        EXPECT_EQ(take_text(blobright(MemoryBlob(b).get(), &ten)), "Tail-Mark!");
        EXPECT_EQ(take_text(blobmid(MemoryBlob(b).get(), &start, &ten)), text.substr(50000, 10));
        EXPECT_EQ(take_text(blobleft(MemoryBlob(b).get(), &huge)), text.substr(0, kMax));
    }
}

TEST(BlobFunctions, FiguresComeFromTheRecord)
{
    MemoryBlob b("abcdefg", 3);
    // Seven bytes in segments of three are stored as 3 + 3 + 1, hence three segments of which the
    // longest has three bytes. For a null blob the three figures are NULL, not 0.
    EXPECT_EQ(take(blobsize(b.get())), 7);
    EXPECT_EQ(take(blobsegmentcount(b.get())), 3);
    EXPECT_EQ(take(blobmaxsegmentlength(b.get())), 3);
    MemoryBlob n = MemoryBlob::null_blob();
    EXPECT_EQ(take(blobsize(n.get())), std::nullopt);
    EXPECT_EQ(take(blobsegmentcount(n.get())), std::nullopt);
    EXPECT_EQ(take(blobmaxsegmentlength(n.get())), std::nullopt);
}

TEST(BlobFunctions, SearchesTheBlobText)
{
    // The three searches number their answers differently. strpos and textpos count from 1 and
    // give 0 for a miss, and textpos also ignores case; substr counts from 0 and gives -1 for a
    // miss. An empty pattern is found at the start, even in an empty text.
    struct Case { const char* pattern; std::string blob; int strpos; int textpos; int substr; };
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
            EXPECT_EQ(take(b_strpos(c.pattern, MemoryBlob(c.blob, seg).get())), c.strpos);
            EXPECT_EQ(take(b_textpos(c.pattern, MemoryBlob(c.blob, seg).get())), c.textpos);
            EXPECT_EQ(take(blobsubstr(MemoryBlob(c.blob, seg).get(), c.pattern)), c.substr);
        }
}

TEST(BlobFunctions, ComparesTheSecondTextAgainstTheFirst)
{
    // The sign is that of the second text against the first, the reverse of strcmp(a, b): "a" and
    // "b" give a positive value. Trailing white space is dropped from both before they are
    // compared, so "abc" equals "abc \n".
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
        // Different segment sizes make the pieces of the two blobs end at different places, so the
        // comparison cannot rely on receiving equal amounts from both sides.
        const auto cmp = take(b_strcmp(MemoryBlob(c.a, 1).get(), MemoryBlob(c.b, 2).get()));
        ASSERT_TRUE(cmp);
        // Reduces the result to -1, 0 or 1, because strcmp-like functions promise no more than the
        // sign.
        EXPECT_EQ((*cmp > 0) - (*cmp < 0), c.sign);
        EXPECT_EQ(take(blobcompare(MemoryBlob(c.a, 1).get(), MemoryBlob(c.b, 2).get())), c.equal);
    }
}

// Word and line counts against the plain definitions on the whole text, for random blobs read in
// every kind of segmenting: words and line breaks split across segments and across the reader's
// chunks, white space that separates no words (carriage return, vertical tab, form feed) at the
// end of chunks and of the text, and NUL bytes that end the text early.
TEST(BlobFunctions, WordAndLineCountsInAnyPieces)
{
    // The plain definition on the whole text: cut at the first NUL, then trim, then count. "one
    // two\n", NUL, "three four" becomes "one two", which is two words and one line; counting
    // before trimming would give two lines.
    const auto reference = [](const std::string& bytes) {
        std::string text = bytes.substr(0, bytes.find('\0'));
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        int words = 0, lines = text.empty() ? 0 : 1;
        bool inside = false;
        for (const char c : text) {
            // Fewer bytes separate words than count as trailing white space. Carriage return,
            // vertical tab and form feed are removed at the end of the text, but inside it they
            // belong to a word, so "\r" between two spaces is a word of its own.
            const bool sep = c == ' ' || c == '\t' || c == '\n';
            // Counts a word at its first byte, so inside must still describe the previous byte
            // here and may be updated only afterwards.
            words += !sep && !inside;
            inside = !sep;
            lines += c == '\n';
        }
        return std::pair<int, int>(words, lines);
    };
    // The fixed seed gives the same blobs on each run, so a failing length and segment size can be
    // reproduced. Taking the remainder of the raw generator output avoids the standard
    // distributions, whose results may differ between libraries.
    std::mt19937 rng(2024);
    // 'a' and the line break stand twice and so come up about twice as often as the others. The
    // byte 0xA0 is no white space in the C locale and therefore has to count as part of a word,
    // also at the end of a text.
    const std::string alphabet("aab \t\n\n\r\v\f\xA0", 11);
    std::vector<std::string> blobs;
    // The lengths lie one below, at and one above 16 and 65536, and 140000 spans more than two
    // chunks of 64 KiB, so that errors by one at a boundary show.
    for (const std::size_t n : {0, 1, 15, 16, 17, 255, 1000, 65535, 65536, 65537, 140000}) {
        std::string s(n, 'a');
        for (char& c : s) c = alphabet[rng() % alphabet.size()];
        blobs.push_back(s);
    }
    // A word and a line break across the 64 KiB chunk boundary, a tail of mixed white space longer
    // than a chunk, and a NUL in the middle.
    blobs.push_back(std::string(65535, 'a') + "bc d\n");
    // The line break is byte 65535, the last of the first 64 KiB, and the only word starts with
    // the next chunk. The answer is one word and two lines, although the first chunk taken alone
    // is nothing but white space.
    blobs.push_back(std::string(65535, ' ') + "\n" + std::string(70000, 'x'));
    // Trimming leaves "a b", two words and one line. While reading, however, the 70000 carriage
    // returns look like a third word, and only the end of the blob, more than a chunk later, shows
    // that they are trailing white space.
    blobs.push_back("a b\n" + std::string(70000, '\r') + std::string(70000, ' ') + "\v");
    // The NUL is added as a string of its own because a literal passed as a C string would end at
    // it, and the bytes after it would never reach the blob.
    blobs.push_back("one two\n" + std::string(1, '\0') + "three four");
    for (const auto& bytes : blobs)
        for (const unsigned short seg : {1, 2, 7, 16, 17, 80, 4096, 65535}) {
            if (seg < 16 && bytes.size() > 70000) continue;   // the same splits as 16, only slower
            SCOPED_TRACE(testing::Message() << "length " << bytes.size() << " segment " << seg);
            const auto [words, lines] = reference(bytes);
            EXPECT_EQ(take(blobwordcount(MemoryBlob(bytes, seg).get())), words);
            EXPECT_EQ(take(bloblinecount(MemoryBlob(bytes, seg).get())), lines);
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
            EXPECT_EQ(take(blobwordcount(MemoryBlob(c.bytes, seg).get())), c.words);
            EXPECT_EQ(take(bloblinecount(MemoryBlob(c.bytes, seg).get())), c.lines);
            for (int n = 0; n < static_cast<int>(c.line.size()); ++n)
                EXPECT_EQ(take_text(blobline(MemoryBlob(c.bytes, seg).get(), &n)), c.line[n]) << "line " << n;
        }
    // The extremes follow the same rules: a number below 1 means the first line, and one beyond
    // the last line gives an empty text rather than NULL.
    const int negative = INT_MIN, huge = INT_MAX;
    EXPECT_EQ(take_text(blobline(MemoryBlob("a\nb").get(), &negative)), "a");
    EXPECT_EQ(take_text(blobline(MemoryBlob("a\nb").get(), &huge)), "");
}

TEST(BlobFunctions, SubstringsCountInTheStoredBlob)
{
    enum Fn { Mid, RMid, Left, Right };
    // For Mid and RMid, a is the start and b the count; Left and Right take a as their count and
    // ignore b. Mid counts the start from 0 and RMid from 1. A start before the text moves to its
    // beginning without shortening the count, so Mid with -2 and 2 gives "ab".
    struct Case { Fn fn; std::string blob; int a, b; const char* expected; };
    // Positions refer to the stored bytes, and white space goes afterwards: the last four bytes of
    // "abc" and three spaces are "c" and three spaces, which gives "c", and the last three give
    // nothing. The INT_MAX and INT_MIN cases guard the arithmetic, since neither 1 + INT_MAX nor
    // INT_MIN - 1 fits an int.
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
        SCOPED_TRACE(c.blob + " " + std::to_string(c.fn) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        MemoryBlob blob(c.blob, 2);
        char* got = nullptr;
        switch (c.fn) {
        case Mid: got = blobmid(blob.get(), &c.a, &c.b); break;
        case RMid: got = r_blobmid(blob.get(), &c.a, &c.b); break;
        case Left: got = blobleft(blob.get(), &c.a); break;
        case Right: got = blobright(blob.get(), &c.a); break;
        }
        EXPECT_EQ(take_text(got), c.expected);
    }
}

TEST(BlobFunctions, ExcelblobQuotesTheText)
{
    // Trailing white space goes first, then carriage returns are dropped, inner quotes doubled and
    // the whole put in quotes. The line break between the two lines stays.
    EXPECT_EQ(take_text(excelblob(MemoryBlob("say \"hi\"\r\nok  \r\n", 3).get())), "\"say \"\"hi\"\"\nok\"");
    EXPECT_EQ(take_text(excelblob(MemoryBlob("").get())), "\"\"");
    const auto long_field = take_text(excelblob(MemoryBlob(std::string(100000, '"')).get()));
    ASSERT_TRUE(long_field);
    // Doubling 100000 quotes and adding the outer pair would take 200002 bytes. The field is cut
    // at 31999, which is lower than the 32767 of the other text results.
    EXPECT_EQ(long_field->size(), 31999u);
}

TEST(BlobFunctions, NullBlobGivesNullInTextAndNumberResults)
{
    const int n = 1;
    // The pointer is tested before it is released, as its value may not be used after free.
    // Calling free on a null pointer does nothing, so both outcomes take the same path and a wrong
    // non-null answer does not leak.
    const auto null_int = [](int* p) { const bool is_null = !p; std::free(p); return is_null; };
    const auto null_text = [](char* p) { const bool is_null = !p; std::free(p); return is_null; };
    MemoryBlob nb = MemoryBlob::null_blob();
    MemoryBlob ab("a");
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
    // Only the end is trimmed, so the leading spaces of the second case are written. A null text
    // is written like an empty one and does not make the result blob null.
    const Case cases[] = {{"abc  ", "abc"}, {"  a b \n", "  a b"}, {"   ", ""}, {"", ""}, {nullptr, ""}};
    for (const auto& c : cases) {
        MemoryBlob out = MemoryBlob::result();
        EXPECT_EQ(strblob(c.s, out.get()), out.get());
        EXPECT_EQ(out.written(), c.written) << (c.s ? c.s : "NULL");
        EXPECT_EQ(out.written_segments().size(), 1u);   // an empty text still writes one (empty) segment
    }
}

TEST(BlobFunctions, BlobcatCopiesBothBlobsAsStored)
{
    // nullopt stands for a null blob and "" for one of no bytes; both add nothing, yet the line
    // break between the two parts is written in all cases. Unlike the functions that read text,
    // this one neither trims nor stops at a NUL.
    struct Case { std::optional<std::string> a, b; std::string written; };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "\r\n"},
        {"a  ", std::nullopt, "a  \r\n"},
        {std::nullopt, " b\n", "\r\n b\n"},
        {"", "", "\r\n"},
        {std::string("x\0y", 3), "z", std::string("x\0y\r\nz", 6)},   // bytes as stored, NULs included
    };
    for (const auto& c : cases) {
        MemoryBlob a = c.a ? MemoryBlob(*c.a, 2) : MemoryBlob::null_blob();
        MemoryBlob b = c.b ? MemoryBlob(*c.b, 2) : MemoryBlob::null_blob();
        MemoryBlob out = MemoryBlob::result();
        EXPECT_EQ(blobcat(a.get(), b.get(), out.get()), out.get());
        EXPECT_EQ(out.written(), c.written);
    }
    MemoryBlob out = MemoryBlob::result();
    blobcat(nullptr, nullptr, out.get());
    EXPECT_EQ(out.written(), "\r\n");
}

TEST(BlobFunctions, BlobcatKeepsTheSegmentsOfALongBlob)
{
    const std::string text = long_text(100000);
    MemoryBlob a(text, 1000), b("tail", 3), out = MemoryBlob::result();
    blobcat(a.get(), b.get(), out.get());
    EXPECT_EQ(out.written(), text + "\r\n" + "tail");
    // The parentheses matter: this is 100 elements of value 1000, where braces would make a list
    // of two elements. The segments of the first blob are followed by the two bytes of the line
    // break and by "tail" in its own segments of 3 and 1.
    std::vector<std::size_t> expected(100, 1000);
    expected.insert(expected.end(), {2, 3, 1});
    EXPECT_EQ(out.written_segments(), expected);
}

TEST(BlobFunctions, BlobcatstrAppendsTheTrimmedText)
{
    // The two parts are treated differently: the blob is copied as stored, so "a " keeps its
    // space, while the appended text loses its trailing white space, so "b  " arrives as "b".
    struct Case { std::optional<std::string> a; const char* s; std::string written; };
    const Case cases[] = {
        {"a ", "b  ", "a \r\nb"},
        {std::nullopt, "b", "\r\nb"},
        {"a", nullptr, "a\r\n"},
        {std::nullopt, nullptr, "\r\n"},
    };
    for (const auto& c : cases) {
        MemoryBlob a = c.a ? MemoryBlob(*c.a, 1) : MemoryBlob::null_blob();
        MemoryBlob out = MemoryBlob::result();
        EXPECT_EQ(blobcatstr(a.get(), c.s, out.get()), out.get());
        EXPECT_EQ(out.written(), c.written);
    }
    MemoryBlob out = MemoryBlob::result();
    blobcatstr(nullptr, "x", out.get());
    EXPECT_EQ(out.written(), "\r\nx");
}

TEST(BlobFunctions, BlobreplacestringReplacesInTheWholeText)
{
    // all = 0 replaces the first hit alone, and nocase decides what a hit is. In "Aa aA" with both
    // 0 the first 'a' is at offset 1, which gives "Ax aA". An empty search text writes an empty
    // blob and not a copy of the input.
    struct Case { std::optional<std::string> blob; const char* find; const char* repl; int all, nocase; std::string written; };
    const Case cases[] = {
        {"Aa aA  ", "a", "x", 1, 1, "xx xx"},
        {"Aa aA", "a", "x", 0, 0, "Ax aA"},
        {"abx", "x", "  ", 1, 0, "ab"},   // trailing white space of the result is removed too
        {"abc", "", "x", 1, 0, ""},
        {std::nullopt, "a", "b", 1, 0, ""},
    };
    for (const auto& c : cases) {
        MemoryBlob in = c.blob ? MemoryBlob(*c.blob, 2) : MemoryBlob::null_blob();
        MemoryBlob out = MemoryBlob::result();
        EXPECT_EQ(blobreplacestring(in.get(), c.find, c.repl, &c.all, &c.nocase, out.get()), out.get());
        EXPECT_EQ(out.written(), c.written) << c.find << " -> " << c.repl;
    }
}

TEST(BlobFunctions, BlobreplacestringWritesLongResultsInSeveralSegments)
{
    const std::string text = long_text(100000);
    const int all = 1, nocase = 0;
    MemoryBlob in(text, 4096), out = MemoryBlob::result();
    // Each 26 bytes of the text hold one 'a', which makes 3846 hits that add two bytes each, so
    // the result has 107692 bytes and cannot fit in one segment of 65535. The replacement contains
    // the search text itself, so replaced bytes must not be searched again.
    blobreplacestring(in.get(), "a", "<a>", &all, &nocase, out.get());
    EXPECT_EQ(out.written(), tarvo::replace_string(text, "a", "<a>", true, false));
    ASSERT_GT(out.written().size(), 65535u);
    for (const std::size_t seg : out.written_segments()) EXPECT_LE(seg, 65535u);
    EXPECT_EQ(out.written_segments().front(), 65535u);
}

TEST(BlobFunctions, BlobreplacestringWithANullArgumentWritesAnEmptyBlob)
{
    const int one = 1;
    struct Case { const char* find; const char* repl; const int* all; const int* nocase; };
    const Case cases[] = {
        {nullptr, "x", &one, &one}, {"a", nullptr, &one, &one}, {"a", "x", nullptr, &one}, {"a", "x", &one, nullptr}};
    for (const auto& c : cases) {
        MemoryBlob in("abc"), out = MemoryBlob::result();
        EXPECT_EQ(blobreplacestring(in.get(), c.find, c.repl, c.all, c.nocase, out.get()), out.get());
        EXPECT_EQ(out.written(), "");
        // The answer to a missing argument is an empty blob with one empty segment written, which
        // is different from the refused, null result of a reading that broke off.
        EXPECT_EQ(out.written_segments().size(), 1u);
    }
}

// ---- reading in chunks: the answers for long texts whose white-space runs, line breaks, NULs and
// hits lie on the boundary of two reads are the answers for the whole text read at once

namespace {

std::string repeated(std::string_view unit, std::size_t times)
{
    std::string s;
    for (std::size_t i = 0; i < times; ++i) s += unit;
    return s;
}

// The line of a whole text, found the plain way: the answer a reading in chunks must give.
std::string line_of(const std::string& t, int n)
{
    std::size_t from = 0;
    // A number of 1 or less skips the loop and gives the first line, as blobline does. Otherwise
    // each pass moves just behind one line break, and running out of breaks means that there is no
    // such line.
    for (int line = 1; line < n; ++line) {
        const std::size_t lf = t.find('\n', from);
        if (lf == std::string::npos) return "";
        from = lf + 1;
    }
    if (t.empty()) return "";
    // On the last line find returns npos, and npos - from is still larger than what is left, so
    // substr takes the rest of the text.
    std::string line = t.substr(from, t.find('\n', from) - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line.substr(0, kMax);
}

}  // namespace

TEST(BlobFunctions, AnswersDoNotDependOnWhereReadsEnd)
{
    // The lengths put the critical bytes around 65536. In the first blob the spaces fill offsets
    // 65530 to 65535 and the 'x' is the first byte after them; in the second the line break is
    // byte 65535 and "line2" starts at 65536. The last two do the same near 1024 and 3072.
    const std::string stored[] = {
        long_text(65530) + "      x" + std::string(200, ' '),
        long_text(65534) + "\r\nline2\r\n" + std::string(70000, ' '),
        long_text(65535) + repeated(" \t\n\r", 20000) + "end",
        long_text(65000) + std::string("\0after nul", 10),
        std::string(65536, ' ') + "x",
        long_text(131071) + "\n",
        // Across the first, small pieces of a reading.
        long_text(1020) + "      x" + std::string(3000, ' '),
        long_text(3070) + "\r\nline2\r\n" + std::string(5000, ' '),
    };
    for (const std::string& bytes : stored) {
        const std::string text(tarvo::trim_trailing_space(bytes.substr(0, bytes.find('\0'))));
        // '~' is greater in ASCII than any letter or digit a text here ends with, so other is the
        // greater of the two and differs in its last byte alone.
        const std::string other = text.substr(0, text.size() - 1) + "~";
        // The first pattern is ten bytes taken from offset 65530, across the 64 KiB boundary, or
        // the last ten bytes where the text is too short for that. The shortest text has 1027
        // bytes, so the subtraction cannot wrap. "x " and "y" also cover misses and hits that end
        // at the trimmed end.
        const std::string patterns[] = {text.substr(std::min<std::size_t>(65530, text.size() - 10), 10), "x", " x", "x ", "end", "\r\nline2", "y"};
        for (const unsigned short seg : {7, 65535}) {
            SCOPED_TRACE("text of " + std::to_string(text.size()) + " bytes, segment " + std::to_string(seg));
            const auto blob = [&] { return MemoryBlob(bytes, seg); };
            for (const std::string& p : patterns) {
                const std::size_t at = text.find(p);
                EXPECT_EQ(take(b_strpos(p.c_str(), blob().get())), at == std::string::npos ? 0 : static_cast<int>(at) + 1) << p;
                EXPECT_EQ(take(blobsubstr(blob().get(), p.c_str())), at == std::string::npos ? -1 : static_cast<int>(at)) << p;
            }
            int words = 0, lines = text.empty() ? 0 : 1;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const auto sep = [&](std::size_t k) { return text[k] == ' ' || text[k] == '\t' || text[k] == '\n'; };
                // The same word count as in the earlier test, stated another way: a word begins at
                // a byte that is no separator and is either the first or follows a separator.
                words += !sep(i) && (i == 0 || sep(i - 1));
                lines += text[i] == '\n';
            }
            EXPECT_EQ(take(blobwordcount(blob().get())), words);
            EXPECT_EQ(take(bloblinecount(blob().get())), lines);
            for (const int n : {0, 2, 3, 40000})
                EXPECT_EQ(take_text(blobline(blob().get(), &n)), line_of(text, n)) << "line " << n;
            const int total = static_cast<int>(bytes.size());
            for (const auto& [start, count] : {std::pair{65530, 20}, {0, 40000}, {65536, 5}, {total - 3, 10}}) {
                // Limits the start to the size of the text, because substr throws for a start
                // beyond it but gives an empty string at exactly the end. The range at total - 3
                // lies in removed bytes for several of the blobs.
                const std::size_t from = std::min<std::size_t>(start, text.size());
                // White space inside the text stays even if the range ends in it. For the blob of
                // 65536 spaces and an 'x', start 0 and count 40000 give 32767 spaces and not an
                // empty text.
                EXPECT_EQ(take_text(blobmid(blob().get(), &start, &count)), text.substr(from, std::min(count, 32767)))
                    << start << " " << count;
            }
            EXPECT_EQ(take_text(blobaspchar(blob().get())), text.substr(0, kMax));
            EXPECT_EQ(take_text(excelblob(blob().get())), tarvo::excel_field(text));
            // 99 is no possible sign, so a NULL answer fails the comparison instead of passing for
            // equality.
            const auto sign = [](std::optional<int> v) { return v ? (*v > 0) - (*v < 0) : 99; };
            const int expect = (text > other) - (text < other);
            EXPECT_EQ(sign(take(b_strcmp(MemoryBlob(other + "  ", 5).get(), blob().get()))), expect);
            EXPECT_EQ(take(blobcompare(blob().get(), MemoryBlob(text + " \n", 3).get())), 1);
            EXPECT_EQ(take(blobcompare(blob().get(), MemoryBlob(other, 3).get())), 0);
        }
    }
}

TEST(BlobFunctions, StrcmpIsTheValueOfTheLibraryOnTheTexts)
{
    // A text that ends where the other goes on, with and without trailing white space between.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abc  d"}, {"abc  ", "abc"}, {"ab  c", "ab"}, {"ab", "ab\t\tc"}, {"ab \n", "ab c"},
        {"a", "b"}, {"", "x"}, {"x  ", ""}, {"same", "same \n"}, {"\xE9t\xE9", "\xE9t\xE9 !"},
    };
    for (const auto& [a, b] : cases)
        for (const unsigned short seg : {1, 4, 80}) {
            SCOPED_TRACE("'" + a + "' / '" + b + "'");
            const std::string ta(tarvo::trim_trailing_space(a)), tb(tarvo::trim_trailing_space(b));
            // The arguments of strcmp are swapped because b_strcmp compares its second text
            // against its first. Here the value itself must agree, not just the sign. For "abc"
            // and "abc  d" the reader must look past the spaces to learn that they belong to the
            // text.
            EXPECT_EQ(take(b_strcmp(MemoryBlob(a, seg).get(), MemoryBlob(b, 3).get())), std::strcmp(tb.c_str(), ta.c_str()));
            EXPECT_EQ(take(blobcompare(MemoryBlob(a, seg).get(), MemoryBlob(b, 3).get())), ta == tb ? 1 : 0);
        }
}

// ---- bounded memory: every function on blobs far larger than the working memory it may take

namespace {

// The sizes are chosen for round products: 65536 copies of the 16384-byte text make exactly 1 GiB.
// The mixed text alternates two kinds of white space, so it holds no run of one byte, which is
// handled differently from such a run below.
const std::string kRepl32k(32768, 'b'), kRepl16k(16384, 'b'), kSpaces16k(16000, ' '), kMixedSpaces(" \t \t \t \t \t");

const int kOne = 1;

// One letter, then nothing but white space.
MemoryBlob letter_then_spaces(std::uint64_t length)
{
    // The blob is produced piece by piece as it is read, so its length costs no memory. The
    // callback fills n bytes starting at offset at, and the letter belongs to the piece that
    // starts at 0; the test of n keeps an empty piece from being written to.
    return MemoryBlob::generated(length, [](std::uint64_t at, char* out, std::size_t n) {
        std::memset(out, ' ', n);
        if (at == 0 && n > 0) out[0] = 'x';
    });
}

std::string replaced(MemoryBlob in, const std::string& find, const std::string& repl, int all = 1, int nocase = 0)
{
    MemoryBlob out = MemoryBlob::counting_result();
    blobreplacestring(in.get(), find.c_str(), repl.c_str(), &all, &nocase, out.get());
    return shown(out);
}

}  // namespace

// The limit bites: a call that held the whole of such a blob could not return.
TEST(BlobBounds, TheLimitStopsACallThatHoldsAWholeBlob)
{
    if (kSanitized) GTEST_SKIP() << "address-space limits mean nothing under a sanitizer";
    // This checks the check itself: reading the whole blob into one string has to fail under the
    // limit. If it succeeded, the bounds in the tests that follow would prove nothing.
    EXPECT_EQ(within_memory(kWorkingMemory, [] {
                  auto b = MemoryBlob::periodic(kBig, "x");
                  return std::to_string(tarvo::read_blob_text(b.get()).size());
              }),
              "<out of memory>");
}

TEST(BlobBounds, TextResultsKeepOnlyWhatTheyReturn)
{
    const int left = 100000, right = 5, start = 100000000, r_start = 100000001, count = 5, line = 3;
    // The blob is kBig bytes long including its ending, so kBig - 4 line breaks come before
    // "last", which puts it on line kBig - 3.
    const int last_line = static_cast<int>(kBig - 3);
    const BoundCase cases[] = {
        {"blobaspchar of a huge one-letter blob", [] { auto b = MemoryBlob::periodic(kBig, "x"); return shown(blobaspchar(b.get())); },
         "32767 bytes 'xxxxxxxx'..'xxxxxxxx'"},
        {"blobaspchar: a letter and a huge run of trailing white space", [] { auto b = letter_then_spaces(kBig); return shown(blobaspchar(b.get())); },
         "'x'"},
        {"blobaspchar: white space that the text goes on after", [] { auto b = MemoryBlob::periodic(kBig, " ", "y"); return shown(blobaspchar(b.get())); },
         "32767 bytes '        '..'        '"},
        {"blobleft", [&] { auto b = MemoryBlob::periodic(kBig, "x"); return shown(blobleft(b.get(), &left)); },
         "32767 bytes 'xxxxxxxx'..'xxxxxxxx'"},
        {"blobright", [&] { auto b = MemoryBlob::periodic(kBig, "x", "END"); return shown(blobright(b.get(), &right)); }, "'xxEND'"},
        {"blobmid", [&] { auto b = MemoryBlob::periodic(kBig, "0123456789"); return shown(blobmid(b.get(), &start, &count)); }, "'01234'"},
        {"r_blobmid", [&] { auto b = MemoryBlob::periodic(kBig, "0123456789"); return shown(r_blobmid(b.get(), &r_start, &count)); }, "'01234'"},
        {"blobline of a short line", [&] { auto b = MemoryBlob::periodic(kBig, "line\n"); return shown(blobline(b.get(), &line)); }, "'line'"},
        {"blobline of the last of millions of lines", [&] { auto b = MemoryBlob::periodic(kBig, "\n", "last"); return shown(blobline(b.get(), &last_line)); },
         "'last'"},
        {"blobline of one huge line", [&] { auto b = MemoryBlob::periodic(kBig, "x"); return shown(blobline(b.get(), &kOne)); },
         "32767 bytes 'xxxxxxxx'..'xxxxxxxx'"},
        {"excelblob of quotes", [] { auto b = MemoryBlob::periodic(kBig, "\""); return shown(excelblob(b.get())); },
         "31999 bytes '\"\"\"\"\"\"\"\"'..'\"\"\"\"\"\"\"\"'"},
        {"excelblob of carriage returns", [] { auto b = MemoryBlob::periodic(kBig, "\r", "a"); return shown(excelblob(b.get())); }, "'\"a\"'"},
    };
    // The functions here return their answer in a text block, so the size of one such block is
    // allowed on top of the working memory.
    expect_within_memory(cases, std::size(cases), kWorkingMemory + tarvo::kResultSize);
}

TEST(BlobBounds, SearchesCountsAndComparisonsStream)
{
    // A pattern longer than what a chunk leaves over, straddling the boundary of two chunks.
    const std::string long_pattern = "E" + long_text(29999);
    // The pattern has 30000 bytes and ends the blob, so it lies from kBig - 10000 to kBig + 20000,
    // across offset kBig. Its first letter 'E' does not occur in the filler.
    const std::uint64_t straddling = kBig + 20000;
    const std::string end_at = std::to_string(kBig - 3);
    // For a blob ending in "END" the hit is at offset kBig - 3, which the functions that count
    // from 1 report as kBig - 2. The word count rounds up because a last "ab " cut short still
    // begins a word. The line count is kBig / 2 because the final line break is trimmed but the
    // last line still counts.
    const BoundCase cases[] = {
        {"b_strpos", [] { auto b = MemoryBlob::periodic(kBig, "x", "END"); return shown(b_strpos("END", b.get())); }, std::to_string(kBig - 2)},
        {"b_textpos", [] { auto b = MemoryBlob::periodic(kBig, "x", "END"); return shown(b_textpos("end", b.get())); }, std::to_string(kBig - 2)},
        {"blobsubstr", [] { auto b = MemoryBlob::periodic(kBig, "x", "END"); return shown(blobsubstr(b.get(), "END")); }, end_at},
        {"blobsubstr of a long pattern",
         [&] { auto b = MemoryBlob::periodic(straddling, "x", long_pattern); return shown(blobsubstr(b.get(), long_pattern.c_str())); },
         std::to_string(straddling - long_pattern.size())},
        {"blobsubstr: a hit reaching into the trailing white space", [] { auto b = MemoryBlob::periodic(kBig, "x", "E "); return shown(blobsubstr(b.get(), "E ")); },
         "-1"},
        {"b_strcmp of texts differing in their last byte",
         [] { auto a = MemoryBlob::periodic(kBig, "ab", "c"), b = MemoryBlob::periodic(kBig, "ab", "d"); return shown(b_strcmp(a.get(), b.get())); }, "1"},
        {"blobcompare of texts differing in their last byte",
         [] { auto a = MemoryBlob::periodic(kBig, "ab", "c"), b = MemoryBlob::periodic(kBig, "ab", "d"); return shown(blobcompare(a.get(), b.get())); }, "0"},
        {"blobcompare: equal but for trailing white space",
         [] { auto a = MemoryBlob::periodic(kBig, "ab", " \n "), b = MemoryBlob::periodic(kBig - 3, "ab"); return shown(blobcompare(a.get(), b.get())); }, "1"},
        {"blobwordcount", [] { auto b = MemoryBlob::periodic(kBig, "ab "); return shown(blobwordcount(b.get())); }, std::to_string((kBig + 2) / 3)},
        {"bloblinecount", [] { auto b = MemoryBlob::periodic(kBig, "a\n"); return shown(bloblinecount(b.get())); }, std::to_string(kBig / 2)},
    };
    expect_within_memory(cases, std::size(cases), kWorkingMemory + tarvo::kResultSize);
}

TEST(BlobBounds, ResultBlobsAreWrittenAsTheyAreProduced)
{
    // The largest result is 1073741824 bytes, or 1024 MiB, so two blobs of 600 MiB pass it. 65536
    // copies of 16384 bytes reach it exactly, and one further 'c' is refused. The limit holds for
    // the trimmed result: about 16 GB of trailing spaces end as 0 bytes, while the same spaces
    // followed by an 'x' are refused.
    const BoundCase cases[] = {
        {"blobcat", [] { auto a = MemoryBlob::periodic(kBig, "x"), b = MemoryBlob::periodic(kBig, "y"); MemoryBlob out = MemoryBlob::counting_result();
                         blobcat(a.get(), b.get(), out.get()); return shown(out); },
         std::to_string(2 * kBig + 2) + " bytes ..'yyyy' (segments up to 65535)"},
        {"blobcat of blobs longer together than the largest result",
         [] { auto a = MemoryBlob::periodic(600 << 20, "x"), b = MemoryBlob::periodic(600 << 20, "y"); MemoryBlob out = MemoryBlob::counting_result();
              blobcat(a.get(), b.get(), out.get()); return shown(out); },
         "refused: the result blob would exceed 1073741824 bytes"},
        {"blobcatstr", [] { auto a = MemoryBlob::periodic(kBig, "x"); MemoryBlob out = MemoryBlob::counting_result();
                            blobcatstr(a.get(), "tail  ", out.get()); return shown(out); },
         std::to_string(kBig + 6) + " bytes ..'tail' (segments up to 65535)"},
        {"blobreplacestring growing a huge blob", [] { return replaced(MemoryBlob::periodic(kBig, "abcdefghijklmnop"), "p", "PP"); },
         std::to_string(kBig / 16 * 17) + " bytes ..'noPP' (segments up to 65535)"},
        {"blobreplacestring case-insensitive", [] { return replaced(MemoryBlob::periodic(kBig, "abcdefghijklmnoP"), "Op", "_", 1, 1); },
         std::to_string(kBig / 16 * 15) + " bytes ..'lmn_' (segments up to 65535)"},
        {"blobreplacestring: a huge run of white space inside the text",
         [] { return replaced(MemoryBlob::periodic(kBig, " ", "x"), "x", "y"); }, std::to_string(kBig) + " bytes ..'   y' (segments up to 65535)"},
        {"blobreplacestring: a result of exactly the largest size", [] { return replaced(MemoryBlob::periodic(65536, "a"), "a", kRepl16k); },
         "1073741824 bytes ..'bbbb' (segments up to 65535)"},
        {"blobreplacestring: a result one byte too long", [] { return replaced(MemoryBlob::periodic(65537, "a", "c"), "a", kRepl16k); },
         "refused: the result blob would exceed 1073741824 bytes"},
        {"blobreplacestring: 32 GiB asked for", [] { return replaced(MemoryBlob::periodic(1 << 20, "a"), "a", kRepl32k); },
         "refused: the result blob would exceed 1073741824 bytes"},
        {"blobreplacestring: 16 GB of white space, then text", [] { return replaced(MemoryBlob::periodic(1 << 20, "a", "x"), "a", kSpaces16k); },
         "refused: the result blob would exceed 1073741824 bytes"},
        {"blobreplacestring: 16 GB of trailing white space", [] { return replaced(MemoryBlob::periodic(1 << 20, "a"), "a", kSpaces16k); },
         "0 bytes ..'' (segments up to 0)"},
        {"blobreplacestring: too much mixed white space in the text", [] { return replaced(MemoryBlob::periodic(10 << 20, " \t", "x"), "x", "y"); },
         std::string("refused: ") + tarvo::kTextSpaceTooLong},
        {"blobreplacestring: too much mixed white space in the result",
         [] { return replaced(MemoryBlob::periodic(1 << 20, "a", "x"), "a", kMixedSpaces); },
         std::string("refused: ") + tarvo::kResultSpaceTooLong},
    };
    // No result block is added to the limit here, since the output goes to a result blob and must
    // never be gathered in memory.
    expect_within_memory(cases, std::size(cases), kWorkingMemory);
}

// An input that fits in memory has its result counted before anything is written, so an oversize
// result reaches the server as a refusal alone, not after a gigabyte stored in vain; a longer input
// is refused once the result passes the bound. Either way the answer is NULL, never a part.
TEST(BlobBounds, AnOversizeResultOfAShortBlobIsRefusedBeforeAnyOfItIsWritten)
{
    // Even the shortest input here, 1 MiB of 'a', would grow to 1048576 * 32000 bytes, more than
    // 33 GB, so all three cases pass the bound by far.
    const std::string repl(32000, 'b');
    const int all = 1, nocase = 0;
    struct Case { const char* name; std::uint64_t length; bool written_before_refusal; };
    const Case cases[] = {
        {"1 MiB in: counted first", 1 << 20, false},
        {"8 MiB in: counted first", std::uint64_t{8} << 20, false},
        {"8 MiB and a byte in: refused when the result passes the bound", (std::uint64_t{8} << 20) + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = MemoryBlob::periodic(c.length, "a");
        MemoryBlob out = MemoryBlob::counting_result();
        blobreplacestring(in.get(), "a", repl.c_str(), &all, &nocase, out.get());
        EXPECT_TRUE(out.refused());
        // The size written tells the two ways apart, as both end in a refusal: up to 8 MiB of
        // input nothing may have been written, and with one byte more some output has already gone
        // out.
        EXPECT_EQ(out.written_size() > 0, c.written_before_refusal);
        auto u_in = MemoryBlob::periodic(c.length, "a");
        MemoryBlob u_out = MemoryBlob::counting_result();
        u_blobreplacestring(u_in.get(), "a", repl.c_str(), &all, &nocase, u_out.get());
        EXPECT_TRUE(u_out.refused());
        EXPECT_EQ(u_out.written_size() > 0, c.written_before_refusal);
    }
}

// A function whose answer lies at the start of a long blob reads little more than that start.
TEST(BlobFunctions, AnswersFromTheStartReadOnlyTheStart)
{
    const std::string line = "the quick brown fox jumps over the lazy dog\n";
    struct Case {
        const char* what;
        std::function<void(const Blob*)> call;
        std::uint64_t most;   // bytes the call may have read
    };
    const int hundred = 100, two = 2, start = 10, count = 45, one = 1;
    const Case cases[] = {
        {"blobleft 100", [&](const Blob* b) { std::free(blobleft(b, &hundred)); }, 100},
        {"blobmid 10 45", [&](const Blob* b) { std::free(blobmid(b, &start, &count)); }, 55},
        {"r_blobmid 1 100", [&](const Blob* b) { std::free(r_blobmid(b, &one, &hundred)); }, 100},
        {"blobline 2", [&](const Blob* b) { std::free(blobline(b, &two)); }, tarvo::kFirstRead},
        {"b_strpos early", [&](const Blob* b) { std::free(b_strpos("fox", b)); }, tarvo::kFirstRead},
        {"blobcompare of differing blobs", [&](const Blob* b) { std::free(blobcompare(b, MemoryBlob("x").get())); },
         tarvo::kFirstRead},
    };
    for (const Case& c : cases) {
        for (const unsigned short seg : {256, 65535}) {
            std::uint64_t reached = 0;
            MemoryBlob blob = MemoryBlob::generated(
                std::uint64_t{100} << 20,
                [&](std::uint64_t at, char* out, std::size_t n) {
                    // The byte depends on its absolute offset alone, so the content is the same
                    // however the reader divides its requests.
                    for (std::size_t i = 0; i < n; ++i) out[i] = line[(at + i) % line.size()];
                    // Records the highest offset requested. Skipped bytes count too, which is why
                    // blobmid with start 10 and count 45 is allowed 55 bytes.
                    reached = std::max(reached, at + n);
                },
                seg);
            c.call(blob.get());
            // With segments of 65535 bytes this also shows that a call asks for what it needs and
            // not for a whole segment: blobleft of 100 may reach offset 100 and no further.
            EXPECT_LE(reached, c.most) << c.what << ", segment " << seg;
            // Without this check a call that never read the blob would pass the limit above with a
            // count of 0.
            EXPECT_GT(reached, 0u) << c.what;
        }
    }
}

// A replacement whose result is known to fit writes it while it reads the blob; one whose result
// might pass the result limit counts it first and writes nothing before the whole blob is read.
TEST(BlobFunctions, ReplacementWritesAsItReadsWhenItsResultIsKnownToFit)
{
    using Replace = Blob* (*)(const Blob*, const char*, const char*, const int*, const int*, Blob*);
    // Few occurrences: the result fits, though the bound of the long replacement does not.
    const std::string unit = "fox jumps over the lazy dog ";
    constexpr std::uint64_t kLength = std::uint64_t{1} << 20;
    // What decides is the worst case for the length. If 1 MiB were nothing but "fox", 349525 hits
    // of 4096 bytes would make about 1.43 GB, over the limit of 1 GiB, so the result must be
    // counted first. "wolf" cannot come near the limit.
    const std::string long_repl(4096, 'w');
    struct Case {
        const char* what;
        Replace replace;
        std::string repl;
        bool writes_while_reading;
    };
    const Case cases[] = {
        {"blobreplacestring, short", &blobreplacestring, "wolf", true},
        {"blobreplacestring, long", &blobreplacestring, long_repl, false},
        // The UTF-8 form checks a text of this length whole before it writes anything: here the
        // two ways differ only in the work done, and must give the same result.
        {"u_blobreplacestring, short", &u_blobreplacestring, "w\xc3\xb6lf", false},
        {"u_blobreplacestring, long", &u_blobreplacestring, long_repl, false},
    };
    const int all = 1, nocase = 0;
    for (const Case& c : cases) {
        MemoryBlob out = MemoryBlob::counting_result();
        std::uint64_t written_before_end = 0;
        MemoryBlob blob = MemoryBlob::generated(kLength, [&](std::uint64_t at, char* to, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) to[i] = unit[(at + i) % unit.size()];
            // The request for the last piece is the final moment before the whole blob is read, so
            // output already present then must have been written during the reading. The callback
            // refers to out, which therefore has to be declared before the blob.
            if (at + n == kLength) written_before_end = out.written_size();
        });
        c.replace(blob.get(), "fox", c.repl.c_str(), &all, &nocase, out.fresh());
        ASSERT_FALSE(out.refused()) << c.what;
        const std::uint64_t copies = kLength / unit.size();
        const std::uint64_t repl_bytes = c.repl.size(), unit_rest = unit.size() - 3;
        // The last copy is cut short by the blob's length, and its trailing space removed.
        const std::uint64_t tail = kLength % unit.size();
        // The unit has 28 bytes, so the blob holds 37449 copies and a tail of 4, "fox ". The tail
        // adds one more replacement and a space, and the - 1 takes that space off again. For
        // "wolf" this is 37449 * 29 + 5 - 1 = 1086025 bytes.
        EXPECT_EQ(out.written_size(), copies * (repl_bytes + unit_rest) - 1 + (tail > 3 ? repl_bytes + tail - 3 : tail))
            << c.what;
        EXPECT_EQ(written_before_end > 0, c.writes_while_reading) << c.what;
    }
}

// Where a text ends before its trailing white space, for runs of one byte (passed over a word at a
// time) broken by another white space byte or by text at every position.
TEST(BlobFunctions, TrailingWhiteSpaceEndsWhereTheLastOtherByteIs)
{
    const tarvo::SpaceSet spaces;
    for (const char run : {' ', '\r'}) {
        // Lengths up to 40 cover runs shorter than a machine word, several whole words, and the
        // remainders in between.
        for (std::size_t length = 0; length <= 40; ++length) {
            for (std::size_t at = 0; at <= length; ++at) {
                // The tab is white space of another kind, so it breaks the run but not the
                // trimming. 'x' and NUL both end the trimming, since isspace is false for NUL;
                // here a NUL does not end the text as it does when a blob is read.
                for (const char other : {'\t', 'x', '\0'}) {
                    std::string s = "ab" + std::string(length, run);
                    // When at equals length nothing is replaced, which leaves the unbroken run as
                    // a case of its own.
                    if (at < length) s[2 + at] = other;
                    // The expected end is found one byte at a time. For a run of 5 with 'x' at
                    // position 2 the string is "ab  x  " and the end is 5; with a tab in that
                    // place it is 2.
                    std::size_t expect = s.size();
                    while (expect > 0 && std::isspace(static_cast<unsigned char>(s[expect - 1]))) --expect;
                    // The replaced byte is printed as a number because a tab or NUL would not be
                    // readable in the message.
                    EXPECT_EQ(spaces.trimmed(s), expect) << length << " " << at << " " << int(other);
                }
            }
        }
    }
}
