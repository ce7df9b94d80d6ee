// The blob functions read their blobs piece by piece; here each is held against a plain version of
// the same function that works on the whole text at once, on random texts rich in white space
// (spaces, tabs, line feeds, carriage returns, NULs, trailing runs, texts of white space only,
// empty texts) delivered in every segmentation, from one byte a segment to 65535 and random splits.
// Whatever the pieces, the answer must be the one the whole text gives.
#include "support.h"
#include "tarvo/case_tables.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace tarvo_test;

namespace {

// The answers handed back as text are compared up to this many bytes; the heap string, the
// positions and the counts are checked against the uncut text.
constexpr std::size_t kMaxText = 32767;

// ---- the whole-text reference

// The blob text: the stored bytes up to the first NUL, trailing white space removed.
std::string text_of(const std::string& stored)
{
    // Without a NUL find gives npos and the whole string is kept. The cut comes before the
    // trimming, so white space in front of the NUL goes too: "a \0b" becomes "a".
    std::string t = stored.substr(0, stored.find('\0'));
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
    return t;
}

// Maps byte by byte through the library's own table, so the length stays the same and a position
// found in the result is also a position in the original text.
std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(tarvo::StringUpTab[static_cast<unsigned char>(c)]);
    return s;
}

// strstr: the 0-based position of the first occurrence, or -1.
int first(const std::string& text, const std::string& pattern)
{
    // An empty pattern matches at 0. The tests can produce one, when a pattern taken from the
    // stored bytes starts with a NUL.
    const char* hit = std::strstr(text.c_str(), pattern.c_str());
    return hit ? static_cast<int>(hit - text.c_str()) : -1;
}

// strcmp promises only the sign of its answer, so both sides of a comparison are reduced to -1, 0
// or 1 first.
int sign(int v) { return (v > 0) - (v < 0); }
// A missing answer stays missing, so it cannot pass for the 0 of equal texts.
std::optional<int> sign(std::optional<int> v) { return v ? std::optional<int>(sign(*v)) : std::nullopt; }

// Narrower than the isspace used for trimming: a carriage return, vertical tab or form feed counts
// as part of a word, so "a\rb" is one word.
bool word_separator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

int words_in(const std::string& t)
{
    int n = 0;
    // Counts the starts of words, a non-separator at the beginning or right after a separator: " a
    // b" has them at 1 and 3, which gives 2.
    for (std::size_t i = 0; i < t.size(); ++i) n += !word_separator(t[i]) && (i == 0 || word_separator(t[i - 1]));
    return n;
}

int lines_in(const std::string& t)
{
    // The trimmed text cannot end in a line feed, so there is one line more than there are line
    // feeds: "a\n\nb" has 3. An empty text has none.
    return t.empty() ? 0 : 1 + static_cast<int>(std::count(t.begin(), t.end(), '\n'));
}

// Lines count from 1. An n of 0 skips the loop and gives the first line as well; an n past the
// last line gives an empty one.
std::string line_in(const std::string& t, int n)
{
    std::size_t at = 0;
    for (int k = 1; k < n; ++k) {
        const std::size_t lf = t.find('\n', at);
        if (lf == std::string::npos) return {};
        at = lf + 1;
    }
    std::string line = t.substr(at, t.find('\n', at) - at);
    if (at + line.size() < t.size() && !line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// count bytes from start, both limited to the stored length; ends where the text ends.
std::string mid_in(const std::string& stored, long long start, long long count)
{
    const auto total = static_cast<long long>(stored.size());
    const std::string t = text_of(stored);
    // The start is limited first, so that total - start cannot be negative and clamp gets a valid
    // range. A negative start becomes 0 without shortening the count: -2 and 3 give the first
    // three bytes.
    start = std::clamp(start, 0LL, total);
    count = std::clamp(count, 0LL, total - start);
    // The limits above use the stored length, which may exceed the text's, and substr throws for a
    // start beyond the end. Stored "ab  " with start 1 and count 3 gives "b"; with start 3 it
    // gives nothing.
    if (start >= static_cast<long long>(t.size())) return {};
    return t.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)).substr(0, kMaxText);
}

std::string excel_in(const std::string& t)
{
    std::string field = "\"";
    std::size_t content = 0;
    for (const char c : t) {
        if (c == '\r') continue;
        // A quote is doubled and counts as two bytes towards the limit; dropped carriage returns
        // and the enclosing quotes do not count. The longest field is therefore 31997 + 2 = 31999
        // bytes.
        for (int k = 0; k < (c == '"' ? 2 : 1) && content < 31997; ++k, ++content) field += c;
        if (content >= 31997) break;
    }
    return field + '"';
}

std::string replaced_in(const std::string& t, const std::string& find, const std::string& repl, int all, int nocase)
{
    if (find.empty()) return {};
    // Only the copies used for comparing are converted, so the bytes that are kept retain their
    // case.
    const std::string f = nocase ? upper(find) : find;
    std::string out;
    bool replaced = false;
    for (std::size_t i = 0; i < t.size();) {
        // After a match the scan goes on behind it in the source, so inserted text is never
        // searched: "aaa" with "aa" replaced by "x" gives "xa". With all at 0 the first match ends
        // the replacing.
        if ((all || !replaced) && t.size() - i >= f.size() &&
            (nocase ? upper(t.substr(i, f.size())) : t.substr(i, f.size())) == f) {
            out += repl;
            i += f.size();
            replaced = true;
        } else {
            out += t[i++];
        }
    }
    return text_of(out);   // the result loses its trailing white space too (it holds no NUL here)
}

// UTF-16 units of well-formed UTF-8, or nothing.
std::optional<std::u16string> units_of(const std::string& s)
{
    UErrorCode e = U_ZERO_ERROR;
    int32_t n = 0;
    // The first pass has no buffer and only measures. The overflow error is its normal outcome for
    // a text that is not empty; another failure means malformed UTF-8.
    u_strFromUTF8(nullptr, 0, &n, s.data(), static_cast<int32_t>(s.size()), &e);
    if (e != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(e)) return std::nullopt;
    std::u16string u(static_cast<std::size_t>(n), u'\0');
    // ICU functions do nothing when they are handed a failure code, so the overflow of the
    // measuring pass must be cleared before the text is converted.
    e = U_ZERO_ERROR;
    u_strFromUTF8(u.data(), n, &n, s.data(), static_cast<int32_t>(s.size()), &e);
    if (U_FAILURE(e)) return std::nullopt;
    return u;
}

// Measures and then fills, with the same reset of the error code between the passes as in
// units_of.
std::string utf8_of(const std::u16string& u)
{
    UErrorCode e = U_ZERO_ERROR;
    int32_t n = 0;
    u_strToUTF8(nullptr, 0, &n, u.data(), static_cast<int32_t>(u.size()), &e);
    std::string s(static_cast<std::size_t>(n), '\0');
    e = U_ZERO_ERROR;
    u_strToUTF8(s.data(), n, &n, u.data(), static_cast<int32_t>(u.size()), &e);
    return s;
}

std::optional<int> u_position_in(const std::string& t, const std::string& pattern)
{
    // Positions are in UTF-16 units, not bytes: in "\xC3\xA9" followed by "a", the "a" is at 1,
    // where first() says 2. Not found is -1, which differs from the missing answer for malformed
    // input.
    const auto u = units_of(t), p = units_of(pattern);
    if (!u || !p) return std::nullopt;
    const std::size_t hit = u->find(*p);
    return hit == std::u16string::npos ? -1 : static_cast<int>(hit);
}

// An empty text for a text that is not UTF-8, as the function writes the empty blob then.
std::string u_replaced_in(const std::string& t, const std::string& find, const std::string& repl, int all, int nocase)
{
    const auto u = units_of(t), f = units_of(find), r = units_of(repl);
    if (!u || !f || !r || f->empty()) return {};
    std::u16string out;
    bool replaced = false;
    const auto n = static_cast<int32_t>(f->size());
    for (std::size_t i = 0; i < u->size();) {
        // Tested before the comparison, which looks at a window of the full pattern length and
        // must not run past the end of the text.
        const bool room = u->size() - i >= f->size();
        if ((all || !replaced) && room &&
            (nocase ? u_strncasecmp(u->data() + i, f->data(), n, U_FOLD_CASE_DEFAULT) : u_strncmp(u->data() + i, f->data(), n)) == 0) {
            out += *r;
            i += f->size();
            replaced = true;
        } else {
            out += (*u)[i++];
        }
    }
    return text_of(utf8_of(out));
}

// ---- random blobs

class Texts {
public:
    // The seed fixes the sequence of draws within one standard library. Each draw moves the shared
    // generator on, so adding or reordering calls changes every text that comes after.
    explicit Texts(unsigned seed) : rng_(seed) {}

    std::string next()
    {
        // The values 5 to 9 fall to the default, so about half the texts are short mixed ones.
        switch (pick(10)) {
        case 0: return {};
        case 1: return run_of_space(pick(300));                        // white space only
        case 2: return body(pick(200)) + run_of_space(1 + pick(300));  // a trailing run
        case 3: return run_of_space(pick(40)) + body(pick(100));       // white space first
        // One time in three the white space is 70000 bytes long, more than the largest segment of
        // 65535, so it has to be carried across segments. The 0 to 2 pieces' worth of bytes drawn
        // last decide whether it is trailing or inner white space.
        case 4: return body(65530 + pick(12)) + run_of_space(pick(3) ? pick(20) : 70000) + body(pick(3));  // around 64 KiB
        default: return body(pick(250));
        }
    }
    // A text that shares a prefix with t and then goes its own way.
    std::string neighbour(const std::string& t)
    {
        const std::size_t keep = t.empty() ? 0 : pick(t.size() + 1);
        switch (pick(4)) {
        case 0: return t.substr(0, keep);
        case 1: return t.substr(0, keep) + run_of_space(1 + pick(5));
        // May add nothing but white space, which yields pairs that differ as stored but are equal
        // as texts.
        case 2: return t + run_of_space(pick(4)) + body(pick(3));
        default: return t.substr(0, keep) + body(pick(20));
        }
    }
    // A piece of t (which may reach into its white space), or a short pattern of the alphabet.
    std::string pattern(const std::string& t)
    {
        if (!t.empty() && pick(2)) {
            // The piece is cut by bytes, 1 to 6 of them, so it can begin or end inside a UTF-8
            // sequence. Such patterns exercise the malformed input of the u_ functions.
            const std::size_t at = pick(t.size()), n = 1 + pick(std::min<std::size_t>(6, t.size() - at));
            std::string p = t.substr(at, n);
            // The functions take the pattern as a C string, so it must end at the first NUL here
            // too, or the reference would search for something longer.
            return p.substr(0, p.find('\0'));
        }
        static const char* const kShort[] = {"a", "A", " a", "a ", "\n", "b\t", "\r\n", "ab", "\xC3\xA9", "zz", "  "};
        return kShort[pick(std::size(kShort))];
    }
    std::vector<unsigned short> splits()
    {
        std::vector<unsigned short> lengths(1 + pick(30));
        // Lengths run from 1 to 65535, so none is zero and each fits an unsigned short. Three in
        // four are at most 20.
        for (auto& n : lengths) n = static_cast<unsigned short>(1 + (pick(4) ? pick(20) : pick(65535)));
        return lengths;
    }
    // Gives 0 to n - 1. For an n of 0 the upper bound would wrap around, so 0 is returned without
    // a draw.
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

private:
    std::string body(std::size_t n)
    {
        // White space in the majority, some letters, a NUL now and then, and UTF-8 sequences.
        static const char* const kPieces[] = {" ", " ", " ", " ", "\t", "\n", "\n", "\r", "\r\n", "\v", "\f",
                                              "a", "a", "b", "A", "B", "\"", "\xC3\xA9", "\xE2\x82\xAC", "x"};
        // Pieces are added whole, which keeps the UTF-8 sequences intact; the result can be up to
        // two bytes longer than n.
        std::string s;
        while (s.size() < n) s += pick(200) == 0 ? std::string(1, '\0') : kPieces[pick(std::size(kPieces))];
        return s;
    }
    std::string run_of_space(std::size_t n)
    {
        static const char kSpace[] = {' ', ' ', '\t', '\n', '\r', '\v', '\f'};
        std::string s(n, ' ');
        const bool one_byte = pick(3) == 0;
        for (char& c : s) c = one_byte ? ' ' : kSpace[pick(sizeof kSpace)];
        return s;
    }
    std::mt19937 rng_;
};

// Every segmentation a blob is tried in; a long blob is spared the tiniest segments, which would
// only repeat the short blobs' cases at a great cost.
std::vector<std::vector<unsigned short>> segmentations(Texts& r, std::size_t size)
{
    std::vector<std::vector<unsigned short>> all = {{64}, {255}, {4096}, {65535}, {1, 65535}};
    if (size < 10000) all.insert(all.end(), {{1}, {2}, {3}, {7}});
    // These splits come from the same generator as the texts, so changing their number changes the
    // later rounds as well.
    for (int k = 0; k < 3; ++k) all.push_back(r.splits());
    return all;
}

std::string described(const std::vector<unsigned short>& lengths)
{
    std::string s;
    for (std::size_t i = 0; i < std::min<std::size_t>(lengths.size(), 8); ++i) s += std::to_string(lengths[i]) + " ";
    return lengths.size() > 8 ? s + "..." : s;
}

std::string printable(const std::string& bytes)
{
    std::string s;
    for (const char c : bytes.substr(0, 80)) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) s += c;
        else s += "\\x" + std::string(1, "0123456789abcdef"[b >> 4]) + "0123456789abcdef"[b & 15];
    }
    return bytes.size() > 80 ? s + "... (" + std::to_string(bytes.size()) + " bytes)" : s;
}

// Runs the call on a fresh result blob and returns what was written. A refused write fails the
// test even if the bytes happen to match.
std::string written_by(const std::function<void(tarvo::Blob*)>& call)
{
    MemoryBlob out = MemoryBlob::result();
    call(out.get());
    EXPECT_FALSE(out.refused());
    return out.written();
}

constexpr int kRounds = 120;

}  // namespace

TEST(BlobStreaming, TextFunctionsAnswerAsOnTheWholeText)
{
    Texts r(20240611);
    for (int round = 0; round < kRounds; ++round) {
        const std::string stored = r.next(), other = r.neighbour(stored);
        const std::string t = text_of(stored), to = text_of(other);
        // The middle pattern comes from the stored bytes, so it can lie in the trailing white
        // space or behind a NUL, where the functions must not find it. Braced initializers are
        // evaluated left to right, which keeps the draws in order.
        const std::string patterns[] = {r.pattern(t), r.pattern(stored), r.pattern(t)};
        const long long total = static_cast<long long>(stored.size());
        // The ranges reach past both ends: the line from 0 to 4, start from -2 to the stored size,
        // count from -1 to one more than that size.
        const int n_line = static_cast<int>(r.pick(5)), start = static_cast<int>(r.pick(stored.size() + 3)) - 2,
                  count = static_cast<int>(r.pick(stored.size() + 3)) - 1;
        ASSERT_EQ(tarvo::read_blob_text(MemoryBlob(stored).get()), t);
        for (const auto& lengths : segmentations(r, stored.size())) {
            SCOPED_TRACE("round " + std::to_string(round) + ", segments " + described(lengths) + ": '" + printable(stored) +
                         "' / '" + printable(other) + "'");
            // Each call gets a blob of its own, so no function starts from where another left off
            // reading.
            const auto blob = [&, lengths] { return MemoryBlob::split(stored, lengths); };
            // The other blob in segments of its own, so that the two readers' pieces never line up.
            const auto other_blob = [&] { return MemoryBlob::split(other, {3, 1, 65535, 17}); };

            EXPECT_EQ(take_text(blobaspchar(blob().get())), t.substr(0, kMaxText));
            {
                // This one hands over memory that the caller frees, and its text is not cut at
                // kMaxText.
                char* heap = intern_blobaspchar(blob().get(), 0);
                ASSERT_NE(heap, nullptr);
                EXPECT_EQ(std::string(heap), t);
                std::free(heap);
            }
            for (const std::string& p : patterns) {
                SCOPED_TRACE("pattern '" + printable(p) + "'");
                // b_strpos counts from 1 and blobsubstr from 0, so a missing pattern is 0 for the
                // one and -1 for the other. They also take their arguments in opposite order.
                EXPECT_EQ(take(b_strpos(p.c_str(), blob().get())), first(t, p) + 1);
                EXPECT_EQ(take(blobsubstr(blob().get(), p.c_str())), first(t, p));
                EXPECT_EQ(take(b_textpos(p.c_str(), blob().get())), first(upper(t), upper(p)) + 1);
            }
            // The sign is that of the second blob against the first, hence the swapped strcmp: "a"
            // against "b" gives 1.
            EXPECT_EQ(sign(take(b_strcmp(blob().get(), other_blob().get()))), sign(std::strcmp(to.c_str(), t.c_str())));
            EXPECT_EQ(sign(take(b_strcmp(other_blob().get(), blob().get()))), sign(std::strcmp(t.c_str(), to.c_str())));
            EXPECT_EQ(take(blobcompare(blob().get(), other_blob().get())), t == to ? 1 : 0);
            EXPECT_EQ(take(blobwordcount(blob().get())), words_in(t));
            EXPECT_EQ(take(bloblinecount(blob().get())), lines_in(t));
            EXPECT_EQ(take_text(blobline(blob().get(), &n_line)), line_in(t, n_line).substr(0, kMaxText)) << "line " << n_line;
            EXPECT_EQ(take_text(blobmid(blob().get(), &start, &count)), mid_in(stored, start, count)) << start << ", " << count;
            // r_blobmid counts from 1, so the same start lies one byte earlier. Starts 0 and 1
            // both give the beginning of the text.
            EXPECT_EQ(take_text(r_blobmid(blob().get(), &start, &count)), mid_in(stored, start - 1LL, count)) << start << ", " << count;
            EXPECT_EQ(take_text(blobleft(blob().get(), &count)), mid_in(stored, 0, count)) << count;
            // The count runs back from the stored end, so trailing white space uses it up: "ab  "
            // with a count of 3 gives "b". A negative count puts the start past the end and gives
            // nothing.
            EXPECT_EQ(take_text(blobright(blob().get(), &count)), mid_in(stored, total - count, count)) << count;
            EXPECT_EQ(take_text(excelblob(blob().get())), excel_in(t));
            for (const std::string& p : patterns)
                EXPECT_EQ(take(u_blobsubstr(blob().get(), p.c_str())), u_position_in(t, p)) << "pattern '" << printable(p) << "'";
        }
    }
}

TEST(BlobStreaming, ResultBlobsAreTheWholeTextsResult)
{
    Texts r(7041);
    // Several replacements end in white space or consist of it, so a match at the end of the text
    // leaves white space to trim: "xa" with "a" replaced by " " becomes "x".
    const std::string repls[] = {"", "x", " ", "\t\n", "-\xC3\xA9-", "a  "};
    for (int round = 0; round < kRounds; ++round) {
        const std::string stored = r.next(), other = r.neighbour(stored);
        const std::string t = text_of(stored);
        const std::string find = r.pattern(t), repl = repls[r.pick(std::size(repls))];
        const int all = static_cast<int>(r.pick(2)), nocase = static_cast<int>(r.pick(2));
        // The concatenation keeps the stored bytes as they are, NULs and trailing white space
        // included; the replacements work on the trimmed text.
        const std::string expect_cat = stored + "\r\n" + other, expect_replaced = replaced_in(t, find, repl, all, nocase),
                          expect_u_replaced = u_replaced_in(t, find, repl, all, nocase);
        for (const auto& lengths : segmentations(r, stored.size())) {
            SCOPED_TRACE("round " + std::to_string(round) + ", segments " + described(lengths) + ": '" + printable(stored) +
                         "', find '" + printable(find) + "', repl '" + printable(repl) + "', all " + std::to_string(all) +
                         ", nocase " + std::to_string(nocase));
            const auto blob = [&, lengths] { return MemoryBlob::split(stored, lengths); };
            EXPECT_EQ(written_by([&](tarvo::Blob* out) { blobcat(blob().get(), MemoryBlob(other, 5).get(), out); }), expect_cat);
            // The appended string ends at its first NUL and loses its trailing white space, while
            // the blob in front keeps both: for "b \0c", blobcat adds all four bytes and
            // blobcatstr only "b".
            EXPECT_EQ(written_by([&](tarvo::Blob* out) { blobcatstr(blob().get(), other.c_str(), out); }),
                      stored + "\r\n" + text_of(other.substr(0, other.find('\0'))));
            EXPECT_EQ(written_by([&](tarvo::Blob* out) { blobreplacestring(blob().get(), find.c_str(), repl.c_str(), &all, &nocase, out); }),
                      expect_replaced);
            // A find string cut inside a UTF-8 sequence leaves an empty result here, while
            // blobreplacestring above still replaces those bytes.
            EXPECT_EQ(written_by([&](tarvo::Blob* out) { u_blobreplacestring(blob().get(), find.c_str(), repl.c_str(), &all, &nocase, out); }),
                      expect_u_replaced);
        }
    }
}

// The two texts of white space that once compared equal to a text that is not.
TEST(BlobStreaming, AComparisonWithATextOfWhiteSpaceOnlyIsNotEqual)
{
    struct Case { std::string a, b; int sign; };
    const Case cases[] = {
        {" ", " a ", 1},     // '' against ' a'
        {"\na", "\n", -1},   // 'a' ... '\na' against ''
        {"\t\t", "\tx", 1},
        {"  ", "   ", 0},
    };
    // With segments of one byte the white space arrives apart from the letter; with 65535 the
    // whole text comes in a single piece.
    for (const auto& c : cases)
        for (const unsigned short seg : {1, 2, 65535}) {
            SCOPED_TRACE("'" + printable(c.a) + "' / '" + printable(c.b) + "', segment " + std::to_string(seg));
            EXPECT_EQ(sign(take(b_strcmp(MemoryBlob(c.a, seg).get(), MemoryBlob(c.b, seg).get()))), c.sign);
            // blobcompare tells only equal from not equal, so both signs become 0. In the last
            // case both texts are empty once trimmed, which makes them equal despite their
            // different lengths.
            EXPECT_EQ(take(blobcompare(MemoryBlob(c.a, seg).get(), MemoryBlob(c.b, seg).get())), c.sign == 0 ? 1 : 0);
        }
}
