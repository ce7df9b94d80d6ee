// Numbers as text: fixed point, separators, currency, units and the digit speller.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/latin1.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

using namespace tarvo_test;

namespace {
std::optional<std::string> fixed(double x, int places) { return take_text(fixedpoint(&x, &places)); }
std::optional<std::string> fixed_lang(double x, int places, const char* dec, const char* thou)
{
    return take_text(fixedpointlang(&x, &places, dec, thou));
}
std::optional<std::string> words(double x, int places, const char* lang) { return take_text(numinwords(&x, &places, lang)); }
}  // namespace

TEST(NumbersText, FixedPoint)
{
    struct Case { double x; int places; const char* expected; };
    const Case cases[] = {
        {2.675, 2, "2.67"},            // the C library rounds the binary value
        {1.5, -1, "1.500000"},         // a negative count means six decimals
        {1.5, 0, "2"},
        {-0.25, 1, "-0.2"},
        {1234567.891, 3, "1234567.891"},
        {1e20, 0, "100000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(fixed(c.x, c.places), c.expected) << c.x << ", " << c.places;
    // Every double fits with two decimals: 309 integer digits for the largest.
    EXPECT_EQ(fixed(-1.7976931348623157e308, 2)->size(), 1 + 309 + 3);
}

TEST(NumbersText, FixedPointTooLongForAText)
{
    // The text of 32767 characters is the longest a result holds; a place count past it is NULL,
    // never a cut number or a write past the block.
    EXPECT_EQ(fixed(1, 32765)->size(), 32767u);
    EXPECT_EQ(fixed(1, 32766), std::nullopt);
    EXPECT_EQ(fixed(1, INT_MAX), std::nullopt);
    EXPECT_EQ(fixed(1e300, 32700), std::nullopt);
}

TEST(NumbersText, FixedPointWithSeparators)
{
    struct Case { double x; int places; const char* dec; const char* thou; const char* expected; };
    const Case cases[] = {
        {1234567.891, 2, ",", ".", "1.234.567,89"},
        {-123456.7, 1, ",", ".", "-123.456,7"},
        {1234.5, -2, ",", ".", "1.200"},
        {2.675, 2, ",", "", "2,68"},            // rounded commercially first
        {999.995, 2, ".", ",", "1,000.00"},
        {-1234.5, 0, ",", ".", "-1.235"},
        {-123, 0, ",", ".", "-123"},            // no separator after the sign
        {-123456, 0, ",", ".", "-123.456"},
        {12.34, 2, "", "", "1234"},
        {1234.5, 2, " dec ", "'", "1'234 dec 50"},
        {0, 2, ",", ".", "0,00"},
        {100, 0, ",", ".", "100"},
        {1000, 0, ",", ".", "1.000"},
        {123456789, 0, ",", "--", "123--456--789"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixed_lang(c.x, c.places, c.dec, c.thou), c.expected) << c.x << ", " << c.places;
}

TEST(NumbersText, FixedPointWithSeparatorsOfAnyLength)
{
    // Numbers beyond 10^125 or long separators need more than a small working text: the result is
    // whole as long as it fits a text result.
    const auto big = fixed_lang(1e300, 2, ",", ".");
    ASSERT_TRUE(big.has_value());
    EXPECT_EQ(big->size(), 301 + 100 + 3);
    EXPECT_EQ(big->substr(0, 6), "1.000.");
    const std::string long_thou(200, '_');
    const auto spaced = fixed_lang(1e300, 0, ",", long_thou.c_str());
    ASSERT_TRUE(spaced.has_value());
    EXPECT_EQ(spaced->size(), 301 + 100 * 200);
    // A result longer than 32767 characters is NULL.
    const std::string huge_thou(400, '_');
    EXPECT_EQ(fixed_lang(1e300, 0, ",", huge_thou.c_str()), std::nullopt);
    EXPECT_EQ(fixed_lang(1, INT_MAX, ",", "."), std::nullopt);
}

TEST(NumbersText, CurrencyAndUnits)
{
    auto euro = [](double x) { return take_text(euroval(&x)); };
    auto dollar = [](double x) { return take_text(dollarval(&x)); };
    auto unit = [](double x, const char* u) { return take_text(inputval(&x, u)); };
    EXPECT_EQ(euro(1234.5), "1234.50 EUR");
    EXPECT_EQ(euro(-5), "-5.00 EUR");
    EXPECT_EQ(euro(2.675), "2.67 EUR");
    EXPECT_EQ(dollar(1234.5), "$1234.50");
    EXPECT_EQ(dollar(-5), "$-5.00");
    EXPECT_EQ(dollar(0.125), "$0.12");
    EXPECT_EQ(euro(1e308)->size(), 309u + 3 + 4);
    EXPECT_EQ(unit(1234.5, "kg"), "1234.50 kg");
    EXPECT_EQ(unit(1, ""), "1.00 ");
    const std::string forty(40, 'u');
    EXPECT_EQ(unit(1234.5, forty.c_str()), "1234.50 " + std::string(25, 'u'));   // 33 characters
    EXPECT_EQ(unit(1e300, "kg")->size(), 33u);
}

TEST(NumbersText, NumberInWords)
{
    struct Case { double x; int places; const char* lang; std::string expected; };
    const Case cases[] = {
        {12.5, 1, "uk", "***one-two-dot-five***"},
        {12.5, 1, "de", L1(u8"***eins-zwei-Komma-fünf***")},
        {0, 0, "uk", "***zero***"},
        {2.675, 2, "uk", "***two-dot-six-seven***"},         // cut, not rounded
        {12.5, 0, "UK", "***one-two***"},                     // case-insensitive, no point
        {12.5, 1, "us", "***one-two-dot-five***"},
        {1, 15, "uk", "***one-dot-zero-zero-zero-zero-zero-zero-zero-zero-zero-zero***"},   // 15 counts as 10
        {12.5, -3, "uk", "***one-two***"},                    // -3 counts as 0
        {7.25, 2, "pt", "***sete-,-duas-cinco***"},
        {3, 0, "ie", "***a tr\xed***"},
        {-0.0, 0, "uk", "***zero***"},
        {1, 0, "xx", "???"},
        {-1, 0, "xx", "???"},
    };
    for (const auto& c : cases) EXPECT_EQ(words(c.x, c.places, c.lang), c.expected) << c.x << ", " << c.places << ", " << c.lang;
}

TEST(NumbersText, NumberInWordsOfAnySize)
{
    // Beyond 10^20 the integer part no longer fits a small working text; the words still come
    // out whole: 21 digits, 20 of them zero.
    const auto big = words(1e20, 0, "uk");
    ASSERT_TRUE(big.has_value());
    EXPECT_EQ(big->substr(0, 11), "***one-zero");
    EXPECT_EQ(big->size(), 3 + 3 + 20 * 5 + 3);
    const auto largest = words(1.7976931348623157e308, 10, "ie");   // the longest words
    ASSERT_TRUE(largest.has_value());
    EXPECT_LT(largest->size(), 8191u);   // the declared result size
}

TEST(NumbersText, NegativeNumbersAreNotSpelled)
{
    // There is no word for the sign; spelling the digits alone would state another amount.
    EXPECT_EQ(words(-12.5, 1, "uk"), std::nullopt);
    EXPECT_EQ(words(-0.001, 0, "uk"), std::nullopt);
}

TEST(NumbersText, NullArguments)
{
    const double x = 1;
    const int n = 1;
    EXPECT_EQ(fixedpoint(nullptr, &n), nullptr);
    EXPECT_EQ(fixedpoint(&x, nullptr), nullptr);
    EXPECT_EQ(fixedpointlang(&x, &n, nullptr, "."), nullptr);
    EXPECT_EQ(fixedpointlang(&x, &n, ",", nullptr), nullptr);
    EXPECT_EQ(euroval(nullptr), nullptr);
    EXPECT_EQ(dollarval(nullptr), nullptr);
    EXPECT_EQ(inputval(&x, nullptr), nullptr);
    EXPECT_EQ(numinwords(&x, &n, nullptr), nullptr);
    EXPECT_EQ(numinwords(nullptr, &n, "uk"), nullptr);
}
