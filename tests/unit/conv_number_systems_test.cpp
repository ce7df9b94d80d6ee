// Number bases, Roman numerals, hexadecimal, decimal and industrial time.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace tarvo_test;

extern "C" {
// Redeclared with C linkage so that the name matches the library's symbol. Despite the name it
// counts ten-thousandths of a second: 24 * 3600 * 10000 = 864000000.
extern const double msec_in_day;
}

namespace {
const char* const kHex = "0123456789ABCDEF";
// Ten digits, 26 capitals and the small letters a to x make 60 characters, enough for the largest
// base accepted in the tests below.
const char* const kDigits60 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx";

// These wrappers take plain values and pass their addresses on, so a test can write literals where
// the entry points want pointers.
std::optional<std::string> to_base(int n, int base, const char* alphabet) { return take_text(converttobase(&n, &base, alphabet)); }
std::optional<int> from_base(const char* text, int base, const char* alphabet) { return take(convertfrombase(text, &base, alphabet)); }
std::optional<std::string> to33(int n) { return take_text(convertto33(&n)); }
std::optional<std::string> roman(int n) { return take_text(arabic2roman(&n)); }
std::optional<std::string> hex(int n, int width) { return take_text(inttohex(&n, &width)); }

// A time of day as "hh:mm:ss", or "NULL".
std::string clock_text(ISC_TIME* t)
{
    if (!t) return "NULL";
    const std::tm f = tarvo::decode_time(*t);
    // The value is copied before the block is released, because it is still needed for the text.
    const ISC_TIME raw = *t;
    std::free(t);
    char buf[32];
    // A time of a whole day or more gets a suffix, so it cannot pass for a time within the day.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d%s", f.tm_hour, f.tm_min, f.tm_sec, raw >= 864000000u ? "+day" : "");
    return buf;
}
}  // namespace

TEST(NumberSystems, ToBase)
{
    struct Case { int n, base; const char* alphabet; std::optional<std::string> expected; };
    // Base 1, base 61 and negative numbers are refused. So is an alphabet shorter than the base,
    // even where the number would not need the lacking characters, as with 5 in base 16.
    const Case cases[] = {
        {255, 16, kHex, "FF"},
        {0, 2, "01", "0"},
        {5, 2, "01", "101"},
        {INT_MAX, 2, "01", std::string(31, '1')},
        {INT_MAX, 60, kDigits60, "2jg3E7"},
        {59, 60, kDigits60, "x"},
        {5, 61, kDigits60, std::nullopt},
        {5, 1, "0", std::nullopt},
        {-1, 10, "0123456789", std::nullopt},
        // An alphabet shorter than the base has no character for some digits: refused.
        {5, 16, "0123456789", std::nullopt},
        {5, 2, "", std::nullopt},
        {5, 3, "ab", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(to_base(c.n, c.base, c.alphabet), c.expected) << c.n << " in base " << c.base;
}

TEST(NumberSystems, FromBase)
{
    struct Case { const char* text; int base; const char* alphabet; int expected; };
    // A character not in the alphabet is worth the alphabet's length, so it does not stop the
    // conversion. With a 16-character alphabet "ff" is 16 * 16 + 16 = 272. Large values keep their
    // low 32 bits: 16 to the power of 10 is 2 to the power of 40, which leaves 0.
    const Case cases[] = {
        {"FF", 16, kHex, 255},
        {"ff", 16, kHex, 16 * 16 + 16},     // case-sensitive: not found counts as the length
        {"", 16, kHex, 0},
        {"101", 2, "01", 5},
        {"2jg3E7", 60, kDigits60, INT_MAX},
        {"zz", 10, "", 0},                   // an empty alphabet makes every value 0
        {"aab", 2, "aba", 1},                // the first occurrence counts
        {"10000000000", 16, kHex, 0},        // wraps in 32 bits
        {"80000000", 16, kHex, INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(from_base(c.text, c.base, c.alphabet), c.expected) << c.text;
}

TEST(NumberSystems, Base33)
{
    // The digit for zero is "1" in this alphabet, so 33 is written "21": 1 * 33 + 0.
    EXPECT_EQ(to33(0), "1");
    EXPECT_EQ(to33(32), "Y");
    EXPECT_EQ(to33(33), "21");
    EXPECT_EQ(to33(-1), std::nullopt);
    EXPECT_EQ(take(convertfrom33("21")), 33);
    // Unlike in the general conversion, an unknown character counts one more than the base.
    EXPECT_EQ(take(convertfrom33("0")), 34);    // not in the alphabet
    EXPECT_EQ(take(convertfrom33("O")), 34);
    EXPECT_EQ(take(convertfrom33("")), 0);
    // 1089 is 33 * 33, the first number with three digits.
    for (int n : {1, 100, 1089, 123456789, INT_MAX}) EXPECT_EQ(take(convertfrom33(to33(n)->c_str())), n);
}

TEST(NumberSystems, Roman)
{
    struct Case { int n; std::string expected; };
    // Numbers from 1 to 200000 are written, with M simply repeated above 3999. Outside that range
    // the result is an empty text, not null.
    const Case cases[] = {
        {1994, "MCMXCIV"}, {4000, "MMMM"}, {0, ""}, {-5, ""}, {200001, ""}, {INT_MAX, ""}, {3999, "MMMCMXCIX"},
        {4, "IV"}, {200000, std::string(200, 'M')},
    };
    for (const auto& c : cases) EXPECT_EQ(roman(c.n), c.expected) << c.n;

    struct Back { const char* text; int expected; };
    // A symbol is subtracted when the next one is larger, without a check for proper form: "IIX"
    // is 1 - 1 + 10 = 10. Small letters are accepted, while a blank or a letter that is no numeral
    // gives -1.
    const Back back[] = {{"mcmxciv", 1994}, {"IV", 4}, {"IIX", 10}, {"", 0}, {"X I", -1}, {"MMMM", 4000},
                         {"XIV", 14}, {"ABC", -1}, {"I", 1}};
    for (const auto& b : back) EXPECT_EQ(take(roman2arabic(b.text)), b.expected) << b.text;
    const std::string many(32767, 'M');
    EXPECT_EQ(take(roman2arabic(many.c_str())), 32767000);
}

TEST(NumberSystems, Hexadecimal)
{
    struct Case { int n, width; std::optional<std::string> expected; };
    // The width is a minimum, so -1 keeps its eight digits at width 4. Widths beyond 32767 in
    // either direction are refused.
    const Case cases[] = {
        {255, 4, "00ff"}, {255, 0, "ff"}, {-1, 4, "ffffffff"}, {0, 0, "0"}, {INT_MIN, 10, "0080000000"},
        {255, -4, "ff00"},        // left-aligned, the padding becomes "0" as well
        {255, 32767, std::string(32765, '0') + "ff"},
        {255, 32768, std::nullopt},
        {255, -32768, std::nullopt},
        {255, INT_MIN, std::nullopt},
        {255, INT_MAX, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(c.n, c.width), c.expected) << c.n << ", " << c.width;

    struct Back { const char* text; int expected; };
    // Letters go on past F up to z for 35, and the hyphen counts as a zero digit: "1-2" is 256 + 0
    // + 2 = 258. Nine digits lose the topmost one to the 32-bit wrap.
    const Back back[] = {{"FF", 255}, {"ff", 255}, {"1-2", 258}, {"G", 16}, {"123456789", 591751049},
                         {"", 0}, {"ffffffff", -1}, {"z", 35}};
    for (const auto& b : back) EXPECT_EQ(take(hextoint(b.text)), b.expected) << b.text;
}

TEST(NumberSystems, DecimalHours)
{
    EXPECT_EQ(msec_in_day, 864000000.0);
    const ISC_TIMESTAMP t = Ts{2020, 5, 17, 8, 45, 0}.isc();
    EXPECT_EQ(take(time2dectime(&t)), 8.75);
    const ISC_TIMESTAMP midnight = Ts{2020, 5, 17}.isc();
    EXPECT_EQ(take(time2dectime(&midnight)), 0.0);

    struct Case { double hours; const char* expected; };
    // The hours are rounded to whole seconds: 12.345 hours are 44442 seconds, or 12:20:42. The
    // range applies to the argument before rounding, so 23.9999999 is accepted and wraps to
    // midnight, whereas 24 is refused.
    const Case cases[] = {
        {8.75, "08:45:00"}, {12.345, "12:20:42"}, {8.999999, "09:00:00"}, {0, "00:00:00"},
        {23.5, "23:30:00"},
        {23.9999999, "00:00:00"},      // rounds up to 24:00:00, which is the next midnight
        {24, "NULL"}, {-0.5, "NULL"}, {1e12, "NULL"},
    };
    for (const auto& c : cases) EXPECT_EQ(clock_text(dectime2time(&c.hours)), c.expected) << c.hours;
}

TEST(NumberSystems, IndustrialHours)
{
    struct Case { Ts ts; double expected; };
    // Seconds are first rounded to the minute, then the hundredths of an hour are cut off, not
    // rounded: 31 minutes are 0.5166 hours and give 8.51.
    const Case cases[] = {
        {{2020, 1, 1, 8, 30, 0}, 8.5},
        {{2020, 1, 1, 8, 31, 0}, 8.51},
        {{2020, 1, 1, 8, 59, 45}, 9.0},
        {{2020, 1, 1, 23, 59, 30}, 24.0},
        {{2020, 1, 1, 8, 0, 29}, 8.0},
        {{2020, 1, 1, 8, 0, 30}, 8.01},
        {{2020, 1, 1, 0, 3, 0}, 0.05},
    };
    for (const auto& c : cases) {
        const ISC_TIMESTAMP t = c.ts.isc();
        EXPECT_EQ(take(time2indtime(&t)), c.expected) << c.ts;
    }

    struct Back { double hours; const char* expected; };
    // The way back rounds to the nearest minute: 0.51 hours are 30.6 minutes, hence 31.
    const Back back[] = {
        {8.51, "08:31:00"}, {8.995, "09:00:00"}, {12.345, "12:21:00"}, {8.5, "08:30:00"},
        {23.995, "00:00:00"},          // 24:00:00 is the next midnight
        {24.0, "NULL"}, {-1, "NULL"},
    };
    for (const auto& b : back) EXPECT_EQ(clock_text(indtime2time(&b.hours)), b.expected) << b.hours;

    // Every whole minute survives the round trip through industrial hours.
    for (int minute = 0; minute < 24 * 60; ++minute) {
        const ISC_TIMESTAMP t = Ts{2020, 1, 1, minute / 60, minute % 60, 0}.isc();
        // Cutting a whole minute to hundredths loses at most two thirds of 0.6 minutes, that is
        // 0.4, so rounding to the nearest minute restores it.
        const double ind = *take(time2indtime(&t));
        // The pointer is kept raw so that the stored units can be compared exactly; the block must
        // then be freed by hand.
        ISC_TIME* back_time = indtime2time(&ind);
        ASSERT_NE(back_time, nullptr);
        EXPECT_EQ(*back_time, t.timestamp_time) << minute;
        std::free(back_time);
    }
}

// Calls the entry points directly, since the wrappers above cannot pass a null number or base. A
// null argument has to give a null result, not a default.
TEST(NumberSystems, NullArguments)
{
    const int n = 1;
    EXPECT_EQ(converttobase(&n, &n, nullptr), nullptr);
    EXPECT_EQ(converttobase(nullptr, &n, "01"), nullptr);
    EXPECT_EQ(convertfrombase(nullptr, &n, "01"), nullptr);
    EXPECT_EQ(convertfrombase("1", nullptr, "01"), nullptr);
    EXPECT_EQ(convertto33(nullptr), nullptr);
    EXPECT_EQ(convertfrom33(nullptr), nullptr);
    EXPECT_EQ(arabic2roman(nullptr), nullptr);
    EXPECT_EQ(roman2arabic(nullptr), nullptr);
    EXPECT_EQ(inttohex(&n, nullptr), nullptr);
    EXPECT_EQ(hextoint(nullptr), nullptr);
    EXPECT_EQ(time2dectime(nullptr), nullptr);
    EXPECT_EQ(dectime2time(nullptr), nullptr);
    EXPECT_EQ(time2indtime(nullptr), nullptr);
    EXPECT_EQ(indtime2time(nullptr), nullptr);
}
