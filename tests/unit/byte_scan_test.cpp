// The 16-bytes-a-step scans against the plain byte loops they stand for, at every start offset and
// length around the step (so that each load's alignment and each tail length is met), on bytes
// that include every separator, letters at the edges of their ranges and bytes above 0x7F.
#include "tarvo/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <tuple>

namespace {

std::size_t plain_count(std::string_view s, char c)
{
    std::size_t n = 0;
    for (char x : s) n += x == c;
    return n;
}

std::size_t plain_word_starts(std::string_view s, bool& inside)
{
    std::size_t n = 0;
    for (char x : s) {
        const bool sep = x == ' ' || x == '\t' || x == '\n';
        n += !sep && !inside;
        inside = !sep;
    }
    return n;
}

// Random text of the given length drawn from a small alphabet, so that runs and edges are common.
std::string random_text(std::mt19937& rng, std::size_t n, std::string_view alphabet)
{
    std::string s(n, '\0');
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (char& c : s) c = alphabet[pick(rng)];
    return s;
}

constexpr std::string_view kAlphabet{"ab \t\n\r\v\f@AZ[`az{\x7F\x80\xFF\0", 21};

TEST(ByteScan, CountsAndWordStartsMatchThePlainLoops)
{
    std::mt19937 rng(24);
    for (int round = 0; round < 40; ++round) {
        const std::string text = random_text(rng, 200, kAlphabet);
        for (std::size_t from = 0; from < 17; ++from)
            for (std::size_t len = 0; from + len <= text.size(); len += 1 + len / 8) {
                const std::string_view s = std::string_view(text).substr(from, len);
                SCOPED_TRACE(testing::Message() << "round " << round << " from " << from << " len " << len);
                for (const char c : {'\n', ' ', '\0', '\xFF'}) ASSERT_EQ(tarvo::count_byte(s, c), plain_count(s, c));
                for (const bool start_inside : {false, true}) {
                    bool fast = start_inside, plain = start_inside;
                    ASSERT_EQ(tarvo::count_word_starts(s, fast), plain_word_starts(s, plain));
                    ASSERT_EQ(fast, plain);
                }
            }
    }
}

TEST(ByteScan, CountOverManySteps)
{
    // More than 255 steps of 16 bytes, each full of hits: the byte counters must be emptied in time.
    const std::string feeds(16 * 1000 + 5, '\n');
    EXPECT_EQ(tarvo::count_byte(feeds, '\n'), feeds.size());
    std::string words;
    while (words.size() < 20000) words += "a ";
    bool inside = false;
    EXPECT_EQ(tarvo::count_word_starts(words, inside), words.size() / 2);
    EXPECT_FALSE(inside);
}

TEST(ByteScan, AsciiPrefixAndCase)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        std::string text = random_text(rng, 100, "aAzZ@[`{0 \x7F");
        std::size_t high = std::uniform_int_distribution<std::size_t>(0, 110)(rng);
        if (high < text.size()) text[high] = static_cast<char>(0x80 | (round & 0x7F));
        for (std::size_t from = 0; from < 17; ++from) {
            const std::string_view s = std::string_view(text).substr(from);
            std::size_t plain = 0;
            while (plain < s.size() && static_cast<unsigned char>(s[plain]) < 0x80) ++plain;
            ASSERT_EQ(tarvo::ascii_prefix(s), plain) << "round " << round << " from " << from;
            for (const bool upper : {true, false}) {
                std::string fast(plain, '?'), expect(plain, '?');
                tarvo::ascii_case(fast.data(), s.data(), plain, upper);
                for (std::size_t i = 0; i < plain; ++i) {
                    const char c = s[i];
                    expect[i] = upper ? (c >= 'a' && c <= 'z' ? c - 32 : c) : (c >= 'A' && c <= 'Z' ? c + 32 : c);
                }
                ASSERT_EQ(fast, expect) << "round " << round << " from " << from;
            }
        }
    }
}

TEST(ByteScan, SpaceAtEitherEndMatchesThePlainLoops)
{
    // Texts led and ended by runs of one white-space byte of every length around the 8-byte step,
    // broken by another white-space byte or by a text byte equal to none of them, and by mixed runs.
    const auto is_space = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::mt19937 rng(5);
    const auto runs = [&] {
        std::string r;
        for (std::size_t p = 0, pieces = rng() % 4; p < pieces; ++p) r += std::string(rng() % 40, " \t\rx"[rng() % 4]);
        return r;
    };
    for (int round = 0; round < 300; ++round) {
        const std::string text = runs() + random_text(rng, rng() % 6, "ab \t") + runs();
        std::size_t plain_end = text.size(), plain_start = 0;
        while (plain_end > 0 && is_space(static_cast<unsigned char>(text[plain_end - 1]))) --plain_end;
        while (plain_start < text.size() && is_space(static_cast<unsigned char>(text[plain_start]))) ++plain_start;
        ASSERT_EQ(tarvo::trimmed_length(text, is_space), plain_end) << "round " << round << " [" << text << "]";
        ASSERT_EQ(tarvo::leading_space_length(text, is_space), plain_start) << "round " << round << " [" << text << "]";
    }
    for (const auto& [text, start, end] : std::initializer_list<std::tuple<std::string, std::size_t, std::size_t>>{
             {"", 0, 0},
             {std::string(1000, ' '), 1000, 0},
             {"x" + std::string(17, ' ') + "\t" + std::string(16, ' '), 0, 1},
             {std::string(16, ' ') + "\t" + std::string(17, ' ') + "x", 34, 35},
         }) {
        EXPECT_EQ(tarvo::trimmed_length(text, is_space), end) << text.size();
        EXPECT_EQ(tarvo::leading_space_length(text, is_space), start) << text.size();
    }
}

}  // namespace
