// The matcher behind every search and replacement: checked against plain quadratic searches on
// random texts over tiny alphabets, where near misses and overlapping occurrences are the rule,
// fed whole and in random pieces.
#include "tarvo/blob.h"
#include "tarvo/case_tables.h"
#include "tarvo/replace.h"
#include "tarvo/search.h"

#include <gtest/gtest.h>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string random_text(std::mt19937& rng, std::string_view alphabet, std::size_t n)
{
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s.push_back(alphabet[pick(rng)]);
    return s;
}

// Cuts n units into pieces of 1 up to n units.
std::vector<std::size_t> random_cuts(std::mt19937& rng, std::size_t n)
{
    std::vector<std::size_t> sizes;
    const std::size_t most = std::uniform_int_distribution<std::size_t>(1, std::max<std::size_t>(n, 1))(rng);
    for (std::size_t done = 0; done < n;) {
        const std::size_t k = std::min(n - done, std::uniform_int_distribution<std::size_t>(1, most)(rng));
        sizes.push_back(k);
        done += k;
    }
    return sizes;
}

// Where a streaming finder reports the pattern (pattern_size units) starting, fed text in the
// pieces cuts gives, each piece scanned from one hit's end to the next.
template <class Finder, class Char>
std::vector<std::size_t> streamed_hits(Finder& finder, std::basic_string_view<Char> text, std::size_t pattern_size,
                                       const std::vector<std::size_t>& cuts)
{
    std::vector<std::size_t> got;
    std::size_t at = 0;
    for (const std::size_t k : cuts) {
        const std::basic_string_view<Char> piece = text.substr(at, k);
        for (std::size_t end = finder.scan(piece, 0); end != piece.npos; end = finder.scan(piece, end))
            got.push_back(at + end - pattern_size);
        at += k;
    }
    return got;
}

// Every position where pattern occurs in text, overlapping ones included, by comparing each window.
std::vector<std::size_t> all_windows(std::string_view text, std::string_view pattern, bool nocase)
{
    const std::string t = nocase ? tarvo::mapped(tarvo::StringUpTab, text) : std::string(text);
    const std::string p = nocase ? tarvo::mapped(tarvo::StringUpTab, pattern) : std::string(pattern);
    std::vector<std::size_t> hits;
    for (std::size_t i = 0; i + p.size() <= t.size(); ++i)
        if (t.compare(i, p.size(), p) == 0) hits.push_back(i);
    return hits;
}

// Left to right, non-overlapping, replaced text not rescanned: the rule spelled out unit by unit.
template <class Char, class Same>
std::basic_string<Char> replace_reference(std::basic_string_view<Char> s, std::basic_string_view<Char> find,
                                          std::basic_string_view<Char> repl, bool all, Same same)
{
    std::basic_string<Char> out;
    bool replaced = false;
    for (std::size_t i = 0; i < s.size();) {
        if ((all || !replaced) && i + find.size() <= s.size() && same(i)) {
            out.append(repl);
            i += find.size();
            replaced = true;
        } else {
            out.push_back(s[i++]);
        }
    }
    return out;
}

// The replacer fed the text in the given pieces.
template <class Char, class Finder>
std::basic_string<Char> replace_in_pieces(std::basic_string_view<Char> s, std::basic_string_view<Char> find,
                                          std::basic_string_view<Char> repl, bool all, Finder finder,
                                          const std::vector<std::size_t>& cuts)
{
    std::basic_string<Char> out;
    tarvo::StreamReplacer replacer(find, repl, all, std::move(finder), [&](std::basic_string_view<Char> p, bool) {
        out.append(p);
        return true;
    });
    std::size_t at = 0;
    for (const std::size_t k : cuts) {
        EXPECT_TRUE(replacer.feed(s.substr(at, k)));
        at += k;
    }
    EXPECT_TRUE(replacer.finish());
    return out;
}

}  // namespace

TEST(Matcher, ByteSearchAgreesWithComparingEveryWindow)
{
    std::mt19937 rng(20240611);
    const std::string_view alphabets[] = {"ab", "aab", "aAbB", "a\xe0\xc0" "b"};
    for (int round = 0; round < 3000; ++round) {
        const std::string_view alphabet = alphabets[round % 4];
        const bool nocase = round % 2 != 0;
        const std::string text = random_text(rng, alphabet, std::uniform_int_distribution<std::size_t>(0, 60)(rng));
        const std::string pattern = random_text(rng, alphabet, std::uniform_int_distribution<std::size_t>(1, 7)(rng));
        SCOPED_TRACE("text '" + text + "' pattern '" + pattern + "' nocase " + std::to_string(nocase));
        const std::vector<std::size_t> expect = all_windows(text, pattern, nocase);

        // Whole text: the first occurrence at or after each position.
        tarvo::ByteFinder finder(pattern, nocase);
        for (std::size_t from = 0; from <= text.size(); ++from) {
            const auto next = std::lower_bound(expect.begin(), expect.end(), from);
            ASSERT_EQ(finder.find(text, from), next == expect.end() ? std::string_view::npos : *next) << "from " << from;
        }
        if (!nocase) {
            ASSERT_EQ(finder.find(text), std::string_view(text).find(pattern));
        }

        // In pieces: every occurrence, overlapping ones too, as it ends; and the first one.
        const std::vector<std::size_t> cuts = random_cuts(rng, text.size());
        tarvo::ByteFinder stream(pattern, nocase);
        tarvo::StreamSearch first(pattern, nocase);
        std::vector<std::size_t> got;
        std::size_t at = 0;
        for (const std::size_t k : cuts) {
            const std::string_view piece = std::string_view(text).substr(at, k);
            first.feed(piece);
            for (std::size_t end = stream.scan(piece, 0); end != std::string_view::npos; end = stream.scan(piece, end))
                got.push_back(at + end - pattern.size());
            ASSERT_LE(stream.held(), pattern.size());
            at += k;
        }
        ASSERT_EQ(got, expect);
        ASSERT_EQ(first.found(), !expect.empty());
        if (first.found()) {
            ASSERT_EQ(first.position(), expect.front());
        }
    }
}

TEST(Matcher, ByteReplacementInPiecesAgreesWithTheRule)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        const bool nocase = round % 2 != 0, all = round % 3 != 0;
        const std::string text = random_text(rng, "aAb", std::uniform_int_distribution<std::size_t>(0, 50)(rng));
        const std::string find = random_text(rng, "aAb", std::uniform_int_distribution<std::size_t>(1, 5)(rng));
        const std::string repl = random_text(rng, "xa", std::uniform_int_distribution<std::size_t>(0, 3)(rng));
        SCOPED_TRACE("text '" + text + "' find '" + find + "' repl '" + repl + "'");
        const std::string t = nocase ? tarvo::mapped(tarvo::StringUpTab, text) : text;
        const std::string f = nocase ? tarvo::mapped(tarvo::StringUpTab, find) : find;
        const std::string expect = replace_reference<char>(text, find, repl, all,
                                                           [&](std::size_t i) { return t.compare(i, f.size(), f) == 0; });
        ASSERT_EQ(replace_in_pieces<char>(text, find, repl, all, tarvo::ByteFinder(find, nocase), random_cuts(rng, text.size())),
                  expect);
        ASSERT_EQ(tarvo::replace_string(text, find, repl, all, nocase), expect);
    }
}

namespace {

// Code points that fold to several, to each other, or across the ASCII line: ß, ẞ, ﬀ, ﬁ, İ, ı,
// the Kelvin sign, the three sigmas, and a pair of letters beyond the BMP.
const char32_t kHostile[] = {U'a', U'f', U'i', U's', U'k', U'S', U'K', 0xDF,  0x1E9E, 0xFB00,
                             0xFB01, 0x130, 0x131, 0x212A, 0x3A3, 0x3C3, 0x3C2, 0x10400, 0x10428};

std::u16string random_units(std::mt19937& rng, std::size_t code_points)
{
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kHostile) - 1);
    std::u16string s;
    for (std::size_t i = 0; i < code_points; ++i) {
        const char32_t c = kHostile[pick(rng)];
        if (c > 0xFFFF) {
            s.push_back(static_cast<char16_t>(U16_LEAD(c)));
            s.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        } else {
            s.push_back(static_cast<char16_t>(c));
        }
    }
    return s;
}

// The windows that ICU's case-insensitive comparison of find.size() units calls equal.
std::vector<std::size_t> icu_windows(std::u16string_view s, std::u16string_view find)
{
    std::vector<std::size_t> hits;
    const auto n = static_cast<int32_t>(find.size());
    for (std::size_t i = 0; i + find.size() <= s.size(); ++i)
        if (u_strncasecmp(s.data() + i, find.data(), n, U_FOLD_CASE_DEFAULT) == 0) hits.push_back(i);
    return hits;
}

}  // namespace

TEST(Matcher, FoldedSearchAgreesWithIcuOnEveryWindow)
{
    std::mt19937 rng(1234);
    for (int round = 0; round < 4000; ++round) {
        const std::u16string text = random_units(rng, std::uniform_int_distribution<std::size_t>(0, 24)(rng));
        // Finds drawn from the alphabet, and pieces of the text itself, which surely occur.
        std::u16string find = random_units(rng, std::uniform_int_distribution<std::size_t>(1, 4)(rng));
        if (round % 3 == 0 && !text.empty()) {
            std::size_t a = std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(rng);
            std::size_t b = std::uniform_int_distribution<std::size_t>(a + 1, std::min(text.size(), a + 6))(rng);
            if (U16_IS_TRAIL(text[a])) --a;
            if (b < text.size() && U16_IS_TRAIL(text[b])) ++b;
            find = text.substr(a, b - a);
        }
        SCOPED_TRACE("round " + std::to_string(round));
        const std::vector<std::size_t> expect = icu_windows(text, find);

        tarvo::FoldedUnitFinder finder(find);
        ASSERT_EQ(streamed_hits(finder, std::u16string_view(text), find.size(), random_cuts(rng, text.size())), expect);

        const bool all = round % 2 == 0;
        const std::u16string repl = u"-";
        const std::u16string replaced = replace_reference<char16_t>(text, find, repl, all, [&](std::size_t i) {
            return u_strncasecmp(text.data() + i, find.data(), static_cast<int32_t>(find.size()), U_FOLD_CASE_DEFAULT) == 0;
        });
        ASSERT_EQ(replace_in_pieces<char16_t>(text, find, repl, all, tarvo::UnitFinder(find, true),
                                              random_cuts(rng, text.size())),
                  replaced);
    }
}

TEST(Matcher, ExactUnitSearchAgreesWithTheStandardFind)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 2000; ++round) {
        const std::u16string text = random_units(rng, std::uniform_int_distribution<std::size_t>(0, 30)(rng));
        const std::u16string find = random_units(rng, std::uniform_int_distribution<std::size_t>(1, 3)(rng));
        ASSERT_EQ(tarvo::ExactUnitFinder(find).find(text), std::u16string_view(text).find(find));
        const std::u16string expect = replace_reference<char16_t>(text, find, u"xy", true, [&](std::size_t i) {
            return std::u16string_view(text).substr(i, find.size()) == find;
        });
        ASSERT_EQ(replace_in_pieces<char16_t>(text, find, u"xy", true, tarvo::UnitFinder(find, false),
                                              random_cuts(rng, text.size())),
                  expect);
    }
}

// A near miss fed a byte at a time: the state carries over, nothing is rescanned, and what the
// finder holds back never exceeds the pattern.
TEST(Matcher, NearMissesFedByteByByteStayWithinThePattern)
{
    const std::size_t m = 4096;
    for (const bool mirrored : {false, true}) {
        const std::string pattern = mirrored ? "b" + std::string(m - 1, 'a') : std::string(m - 1, 'a') + "b";
        tarvo::ByteFinder finder(pattern, false);
        std::size_t most = 0;
        for (std::size_t i = 0; i < 4 * m; ++i) {
            ASSERT_EQ(finder.scan("a", 0), std::string_view::npos);
            most = std::max(most, finder.held());
        }
        EXPECT_LT(most, m);
        const std::string rest = mirrored ? std::string() : "b";
        if (!mirrored) {
            EXPECT_EQ(finder.scan(rest, 0), 1u);
        }
    }
}

TEST(Matcher, RepetitiveTextsWhereThePrefilterStopsEverywhere)
{
    // Long runs of one byte or of a two-byte cycle, where the pattern's rarest byte is everywhere,
    // switch the search to its walk without memchr; stretches of other text between them switch it
    // back. Occurrences sit at the runs' edges, deep inside them and at the ends of pieces.
    std::mt19937 rng(424242);
    const std::string_view runs[] = {"b", "ab", "xy", "B", "y"};
    const std::string_view patterns[] = {"ab", "yy", "ba", "b", "bab", "xb", "aab", "Ab", "yx"};
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const std::size_t parts = 1 + rng() % 6;
        for (std::size_t p = 0; p < parts; ++p) {
            const std::string_view run = runs[rng() % std::size(runs)];
            const std::size_t len = rng() % 3 == 0 ? rng() % 40 : 200 + rng() % 900;
            while (text.size() % 4096 < len && text.size() < 4096 * (p + 1)) text += run;
            text += random_text(rng, "abxy", rng() % 8);
        }
        const std::string_view pattern = patterns[round % std::size(patterns)];
        const bool nocase = round % 3 == 0;
        SCOPED_TRACE("round " + std::to_string(round) + " pattern '" + std::string(pattern) + "' nocase " + std::to_string(nocase));
        const std::vector<std::size_t> expect = all_windows(text, pattern, nocase);

        tarvo::ByteFinder finder(pattern, nocase);
        for (std::size_t from = 0; from <= text.size(); from += 1 + rng() % 97) {
            const auto next = std::lower_bound(expect.begin(), expect.end(), from);
            ASSERT_EQ(finder.find(text, from), next == expect.end() ? std::string_view::npos : *next) << "from " << from;
        }
        tarvo::ByteFinder stream(pattern, nocase);
        ASSERT_EQ(streamed_hits(stream, std::string_view(text), pattern.size(), random_cuts(rng, text.size())), expect);

        if (!nocase) {
            const std::u16string units(text.begin(), text.end()), find(pattern.begin(), pattern.end());
            tarvo::ExactUnitFinder unit_finder(find);
            ASSERT_EQ(unit_finder.find(units), expect.empty() ? std::u16string_view::npos : expect.front());
        }
    }
}
