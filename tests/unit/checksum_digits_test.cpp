// Cross sums, check digits of article and document numbers, Code 39 and UPS tracking numbers.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tarvo_test::take;
using tarvo_test::take_text;

using IntFn = int* (*)(const int*);
using CheckFn = int* (*)(const char*);
using TextFn = char* (*)(const char*);

// One number with its expected result from four functions. The iterated sum repeats until one
// digit is left. The weighted sum multiplies the digits by 1, 2, 3 and so on from the units up,
// and the difference alternates signs from the units: 1234 gives 4 + 6 + 6 + 4 = 20 and 4 - 3 + 2
// - 1 = 2.
struct CrossCase {
    int n, sum, iterated, weighted, diff;
};

TEST(ChecksumCrossSums, DigitsFromTheUnitsUp)
{
    // Negative numbers are not made positive: they give 0 in all four functions, the smallest int
    // included. For 2147483647 the iteration runs 46, 10, 1.
    const CrossCase cases[] = {
        {1234, 10, 1, 20, 2},
        {90, 9, 9, 18, -9},
        {7, 7, 7, 7, 7},
        {99999, 45, 9, 9 * 15, 9},
        {2147483647, 46, 1, 7 * 1 + 4 * 2 + 6 * 3 + 3 * 4 + 8 * 5 + 4 * 6 + 7 * 7 + 4 * 8 + 1 * 9 + 2 * 10, 7 - 4 + 6 - 3 + 8 - 4 + 7 - 4 + 1 - 2},
        {0, 0, 0, 0, 0},
        {-5, 0, 0, 0, 0},
        {-2147483647 - 1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(take(crosssum(&c.n)), c.sum);
        EXPECT_EQ(take(iteratecrosssum(&c.n)), c.iterated);
        EXPECT_EQ(take(weightcrosssum(&c.n)), c.weighted);
        EXPECT_EQ(take(crossdiff(&c.n)), c.diff);
    }
    for (IntFn f : {crosssum, iteratecrosssum, weightcrosssum, crossdiff}) EXPECT_EQ(take(f(nullptr)), std::nullopt);
}

// One input run through two functions of the same number type: one returns the check value, the
// other the full text with the check digit in place. A value of 10, possible for ISBN-10 and ISSN,
// appears as X in the text.
struct DigitCase {
    const char* what;
    CheckFn check;
    TextFn text;
    // May carry hyphens, blanks and a check digit of its own. That digit is recomputed, not
    // believed: 4006381333930 still gives 1. Digits beyond the length of the type are dropped, so
    // EAN-8 uses the first seven digits of 4006381333931, whose weighted sum 38 gives 2.
    const char* input;
    int check_value;
    const char* text_value;
};

// Real published numbers first, then the behaviour on odd input.
const DigitCase kDigitCases[] = {
    {"EAN-13 complete", gtin13check, gtin13, "4006381333931", 1, "4006381333931"},
    {"EAN-13 wrong check digit", gtin13check, gtin13, "4006381333930", 1, "4006381333931"},
    {"EAN-13 GS1 example", gtin13check, gtin13, "590123412345", 7, "5901234123457"},
    {"EAN-8", gtin8check, gtin8, "96385074", 4, "96385074"},
    {"EAN-8 check 0", gtin8check, gtin8, "12345670", 0, "12345670"},
    {"EAN-8 surplus digits", gtin8check, gtin8, "4006381333931", 2, "40063812"},
    {"UPC-A", upc12check, upc12, "036000291452", 2, "036000291452"},
    {"UPC-A 2", upc12check, upc12, "0-12345-67890-5", 5, "012345678905"},
    {"GTIN-14", gtin14check, gtin14, "1001234567890", 2, "10012345678902"},
    {"SSCC", nve18check, nve18, "3 7610425 002123456 9", 9, "376104250021234569"},
    {"SSCC 2", nve18check, nve18, "106141411234567897", 7, "106141411234567897"},
    {"ISBN-13", isbn13check, isbn13, "978-3-16-148410-0", 0, "978-3-16148-410-0"},
    {"ISBN-13 2", isbn13check, isbn13, "978-0-306-40615-7", 7, "978-0-30640-615-7"},
    {"ISBN-13 eleven digits", isbn13check, isbn13, "97831614841", 2, "978-3-16148-41-2"},
    {"ISBN-13 three digits keep the hyphen", isbn13check, isbn13, "978", 2, "978--2"},
    {"ISBN-10", isbn10check, isbn10, "0-306-40615-2", 2, "0-30640-615-2"},
    {"ISBN-10 2", isbn10check, isbn10, "0-19-853453-1", 1, "0-19853-453-1"},
    {"ISBN-10 check value 10", isbn10check, isbn10, "0-8044-2957-X", 10, "0-80442-957-X"},
    {"ISBN-10 sum a multiple of 11", isbn10check, isbn10, "000123456", 0, "0-00123-456-0"},
    {"ISBN-10 one digit", isbn10check, isbn10, "0", 0, "0--0"},
    {"ISSN", issn8check, issn8, "0378-5955", 5, "0378-5955"},
    {"ISSN 2", issn8check, issn8, "0317-8471", 1, "0317-8471"},
    {"ISSN check 0", issn8check, issn8, "2049-3630", 0, "2049-3630"},
    {"ISSN check value 10", issn8check, issn8, "2434-561X", 10, "2434-561X"},
    {"2 of 5", twooffivecheck, twooffive, "1234567", 0, "12345670"},
    {"2 of 5 even count", twooffivecheck, twooffive, "123456", 5, "1234565"},
    // Only the bytes 0x30 to 0x39 are digits: letters, blanks and Latin-1 digits-lookalikes are skipped.
    {"bytes above 0x7F skipped", gtin13check, gtin13, "40063\xB9" "81333\xB2" "93", 1, "4006381333931"},
};

TEST(ChecksumCheckDigits, PublishedNumbersAndOddInput)
{
    for (const auto& c : kDigitCases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.input);
        EXPECT_EQ(take(c.check(c.input)), c.check_value);
        EXPECT_EQ(take_text(c.text(c.input)), c.text_value);
    }
}

// Text without a digit is not an error: the sum is 0, the check value 0, and the text is that
// digit alone. The ISBN forms still write the hyphen before it. A null pointer, in contrast, gives
// no value.
TEST(ChecksumCheckDigits, TextsWithoutDigits)
{
    const struct {
        CheckFn check;
        TextFn text;
        const char* empty_text;
    } kinds[] = {
        {gtin8check, gtin8, "0"},   {upc12check, upc12, "0"},   {gtin13check, gtin13, "0"},
        {gtin14check, gtin14, "0"}, {nve18check, nve18, "0"},   {twooffivecheck, twooffive, "0"},
        {issn8check, issn8, "0"},   {isbn13check, isbn13, "-0"}, {isbn10check, isbn10, "-0"},
    };
    for (const auto& k : kinds) {
        for (const char* input : {"", "abc", "-- --"}) {
            SCOPED_TRACE(std::string(k.empty_text) + " / " + input);
            EXPECT_EQ(take(k.check(input)), 0);
            EXPECT_EQ(take_text(k.text(input)), k.empty_text);
        }
        EXPECT_EQ(take(k.check(nullptr)), std::nullopt);
        EXPECT_EQ(take_text(k.text(nullptr)), std::nullopt);
    }
}

// Interleaved 2 of 5 takes every digit: a long number keeps all of them and its check digit.
TEST(ChecksumCheckDigits, TwoOfFiveLongNumbers)
{
    std::string digits;
    for (int i = 0; i < 300; ++i) digits.push_back(static_cast<char>('0' + i % 10));
    int sum = 0;
    int weight = 3;
    // Weights run 3, 1, 3, 1 from the right, since 4 - weight swaps the two. A block of digits 0
    // to 9 adds 3 * 25 + 20 = 95, and thirty blocks add 2850.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, weight = 4 - weight) sum += (*it - '0') * weight;
    // The outer remainder matters here: 2850 ends in 0, so 10 - 0 would give 10 where the check
    // digit is 0.
    const int check = (10 - sum % 10) % 10;
    EXPECT_EQ(take(twooffivecheck(digits.c_str())), check);
    EXPECT_EQ(take_text(twooffive(digits.c_str())), digits + static_cast<char>('0' + check));

    // A text of a whole result block of digits still ends in its check digit.
    const std::string block(tarvo::kMaxText + 100, '7');
    const auto out = take_text(twooffive(block.c_str()));
    // Stops the test before the optional is dereferenced below.
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), tarvo::kMaxText);
    // The result is capped at kMaxText characters with the check digit counted in, so one fewer of
    // the input's sevens is kept.
    EXPECT_EQ(out->substr(0, tarvo::kMaxText - 1), std::string(tarvo::kMaxText - 1, '7'));
}

// The expected code is the cleaned input with its check character appended; the other function
// returns that character alone.
struct CodeCase {
    const char* input;
    const char* code;
    const char* check;
};

TEST(ChecksumCode39, ModuloFortyThree)
{
    // Digits count 0 to 9, letters 10 to 35, and the signs - . blank $ / + % count 36 to 42. HELLO
    // sums to 17 + 14 + 21 + 21 + 24 = 97, and 97 - 86 = 11 is B. The last literal is split
    // because a hex escape would otherwise swallow the following B as another hex digit.
    const CodeCase cases[] = {
        {"CODE39", "CODE39W", "W"},            // sum 75, remainder 32
        {"*HELLO*", "HELLOB", "B"},            // start/stop characters dropped
        {"Z8", "Z80", "0"},                    // sum 43
        {"abc", "0", "0"},                     // lower case dropped
        {"", "0", "0"},
        {"- . $/+%", "- . $/+%A", "A"},        // 36+38+37+38+39+40+41+42 = 311, remainder 10
        {"A\xC4" "B", "ABL", "L"},             // Latin-1 letters dropped: 10 + 11 = 21
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(take_text(code39(c.input)), c.code);
        EXPECT_EQ(take_text(code39check(c.input)), c.check);
    }
    EXPECT_EQ(take_text(code39(nullptr)), std::nullopt);
    EXPECT_EQ(take_text(code39check(nullptr)), std::nullopt);
}

// A leading 1Z is taken off before the check digit is computed and put back in the text, so the
// number with and without the prefix gives the same result. With no characters left the check
// digit is 0.
TEST(ChecksumUps, TrackingNumbers)
{
    // For 12345 the sum is 1 + 2 * 2 + 3 + 4 * 2 + 5 = 21, and 9 fills it up to 30. In the row
    // with small letters the z and both a's are skipped, but the leading 1 stays as an ordinary
    // digit and shifts the rest by one place.
    const struct {
        const char* input;
        const char* text;
        int check;
    } cases[] = {
        {"1Z999AA10123456784", "1Z 999AA1 01 23456784", 4},
        {"1Z 999 AA1 01 2345 678 4", "1Z 999AA1 01 23456784", 4},
        {"999AA1012345678", "1Z 999AA1 01 23456784", 4},
        {"12345", "1Z 123459", 9},
        {"", "1Z 0", 0},
        {"1Z", "1Z 0", 0},
        {"1z999aa10123456784", "1Z 199910 12 34567843", 3},   // only a capital Z is the prefix
        {"123456", "1Z 123456 7", 7},                          // the blank after the sixth stays
        {"12345678", "1Z 123456 78 4", 4},                     // and the one after the eighth
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(take_text(upstn(c.input)), c.text);
        EXPECT_EQ(take(upstncheck(c.input)), c.check);
    }
    EXPECT_EQ(take_text(upstn(nullptr)), std::nullopt);
    EXPECT_EQ(take(upstncheck(nullptr)), std::nullopt);
}

}  // namespace
