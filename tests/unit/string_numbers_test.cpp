// Numbers as text with a format from the query, digits, telephone numbers and mail domains.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace tarvo_test;

namespace {
using Text = std::optional<std::string>;
// Checks the exported functions that format a number as text, pick digits out of a text, mask a
// telephone number and take the domain from a mail address. A test walks a table of cases, passes
// numbers by address, and hands the returned block to take_text, which copies the text and frees
// the block, or gives nullopt for a null pointer. The result is therefore an optional, and a NULL
// result differs from an empty text. The tests share no state and can run in any order.
constexpr std::nullopt_t kNull = std::nullopt;

// The address is that of the by-value parameter, which lives until take_text has copied the
// result, so callers may pass literals and table fields.
Text int_text(int n, const char* format) { return take_text(inttostr(&n, format)); }
Text float_text(double x, const char* format) { return take_text(floattostr(&x, format)); }
}  // namespace

TEST(StringNumbers, IntegerFormats)
{
    struct Case { int n; const char* format; const char* expected; };
    // The unsigned conversions show the 32 bits of the int, so -1 with %u gives 4294967295. %c
    // keeps only the low byte: 0x141 becomes 0x41, 'A'. In "%08.3d" the precision switches off
    // zero padding: -42 becomes "-042", then four spaces fill the width of 8.
    const Case cases[] = {
        {42, "%05d", "00042"},       {255, "%X", "FF"},          {7, "%%%d", "%7"},
        {-1, "%u", "4294967295"},    {-1, "%x", "ffffffff"},     {65, "%c", "A"},
        {8, "%#o", "010"},           {255, "%#x", "0xff"},       {5, "%+d", "+5"},
        {5, "% d", " 5"},            {5, "%-3d|", "5  |"},       {5, "%.3d", "005"},
        {0, "%.d", ""},              {12, "Total: %d items", "Total: 12 items"},
        {INT_MIN, "%i", "-2147483648"}, {3, "%d%%", "3%"},      {-42, "%08.3d", "    -042"},
        {7, "%00005d", "00007"},
        {0, "x%cy", "x"},   // %c of 0 writes the terminator itself: the text ends there
        {0x141, "%c", "A"},
    };
    // An optional without a value equals no text, so a NULL result fails even where the expected
    // text is "".
    for (const auto& c : cases) EXPECT_EQ(int_text(c.n, c.format), c.expected) << c.format;
}

TEST(StringNumbers, FloatFormats)
{
    struct Case { double x; const char* format; const char* expected; };
    // An integer conversion first rounds the double to an int, with ties going to the even
    // neighbour: 2.5 gives 2, 3.5 gives 4. Values beyond the int range stop at its ends and NaN
    // becomes 0. The unsigned forms then reread that int, so -1.0 with %u prints 4294967295.
    const Case cases[] = {
        {3.14159, "%.2f", "3.14"},            {2.5, "%d", "2"},                  {3.5, "%03d", "004"},
        {1234.5, "Sum: %8.1f", "Sum:   1234.5"}, {-2.5, "%i", "-2"},            {1e12, "%d", "2147483647"},
        {-1e12, "%d", "-2147483648"},         {7, "value", "value"},             {1.5, "%e", "1.500000e+00"},
        {0.5, "%g", "0.5"},                   {1.0, "%F", "1.000000"},          {1.0, "100%%", "100%"},
        {-1.0, "%u", "4294967295"},           {2.5, "%x", "2"},                  {255.4, "%#X", "0XFF"},
        {0.125, "%+.1E", "+1.2E-01"},         {1e6, "%G", "1E+06"},              {-0.0, "%.1f", "-0.0"},
        // A '%%' before the conversion is literal text, not the conversion.
        {2.5, "%% %d", "% 2"},
        {std::numeric_limits<double>::infinity(), "%d", "2147483647"},
        {-std::numeric_limits<double>::infinity(), "%d", "-2147483648"},
        {std::numeric_limits<double>::quiet_NaN(), "%d", "0"},
        {std::numeric_limits<double>::infinity(), "%f", "inf"},
    };
    for (const auto& c : cases) EXPECT_EQ(float_text(c.x, c.format), c.expected) << c.x << ' ' << c.format;
}

// Formats outside the accepted form never reach the formatter: the result is NULL. The string,
// pointer and count conversions would read or write memory the call was never given.
TEST(StringNumbers, FormatsOutsideTheAcceptedFormGiveNull)
{
    // Some of these are valid for the C library, such as %ld, %a or %1$d, and must still give
    // NULL. "%%%" is a literal percent sign followed by a lone one.
    const char* both[] = {
        "%s", "%n", "%p", "%d %d", "%*d", "%.*d", "%ld", "%lld", "%hd", "%hhd", "%zd", "%jd", "%qd", "%Ld",
        "%", "%5", "%.", "%-", "%5%", "%1$d", "%'d", "%a", "%A", "%C", "%S", "%m", "%%%", "x%",
        "%d%s", "%d%n", "%5.2.1d", "%5..2d",
    };
    for (const char* f : both) {
        EXPECT_EQ(int_text(1, f), kNull) << f;
        EXPECT_EQ(float_text(1.0, f), kNull) << f;
    }
    // Each function takes only its own conversions; inttostr needs exactly one.
    for (const char* f : {"%f", "%e", "%g", "%E", "%G", "%F", "abc", "", "50%%"}) EXPECT_EQ(int_text(1, f), kNull) << f;
    // %c is valid for inttostr only, and a second conversion is refused even when both are
    // floating-point ones.
    for (const char* f : {"%c", "%f %d", "%e%e"}) EXPECT_EQ(float_text(1.0, f), kNull) << f;
    // Without any percent sign floattostr returns the format itself, even the empty one.
    EXPECT_EQ(float_text(1.0, ""), "");
}

// A width or precision larger than the result block counts as 32767; the text is cut at 32767.
TEST(StringNumbers, HugeWidthsStayInTheResultBlock)
{
    // The width has twenty digits and fits no 64-bit integer. Counted as 32767 it gives 32766
    // spaces and then the 5, so the digit survives at the very end.
    const auto right = int_text(5, "%99999999999999999999d");
    ASSERT_TRUE(right);
    EXPECT_EQ(right->size(), tarvo::kMaxText);
    EXPECT_EQ(right->back(), '5');

    const auto left = int_text(5, "%-40000d");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->size(), tarvo::kMaxText);
    EXPECT_EQ(left->front(), '5');

    // Three literal bytes plus a field of 32767 make 32770, so the last three bytes go, the digit
    // 5 among them.
    const auto prefixed = int_text(5, "abc%32767d");   // literal text plus a full width: cut
    ASSERT_TRUE(prefixed);
    EXPECT_EQ(prefixed->size(), tarvo::kMaxText);
    EXPECT_EQ(prefixed->substr(0, 4), "abc ");

    // The precision is one more than INT_MAX. With 32767 digits and the minus sign the text would
    // be 32768 bytes, so one zero is cut.
    const auto zeros = int_text(-5, "%.2147483648d");
    ASSERT_TRUE(zeros);
    EXPECT_EQ(zeros->size(), tarvo::kMaxText);
    EXPECT_EQ(zeros->substr(0, 3), "-00");

    // 4294967296 is 2 to the power 32 and would become 0 if it were kept in 32 bits, giving a very
    // short text. The lower bound of 32000 below catches that.
    for (const char* f : {"%.99999f", "%99999.99999e", "%#.4294967296g", "%2147483647.2147483647f"}) {
        const auto big = float_text(1e308, f);
        ASSERT_TRUE(big) << f;
        EXPECT_LE(big->size(), tarvo::kMaxText) << f;
        EXPECT_GT(big->size(), 32000u) << f;
    }
    const std::string literal(40000, 'x');
    EXPECT_EQ(float_text(1.0, literal.c_str()), std::string(tarvo::kMaxText, 'x'));
}

TEST(StringNumbers, Digits)
{
    struct Case { const char* s; const char* expected; };
    // The bytes B2 and B3 are superscript digits in Latin-1 and do not count; only 0 to 9 are
    // kept. A text without digits gives "", not NULL.
    const Case cases[] = {{"a1b2c3", "123"}, {"", ""}, {"abc", ""}, {"\xB2\xB3 0x9", "09"}, {"-4.5e3", "453"}};
    for (const auto& c : cases) EXPECT_EQ(take_text(digits(c.s)), c.expected) << c.s;
}

TEST(StringNumbers, TelephoneNumbers)
{
    struct Case { const char* s; int n; const char* expected; };
    // Digits are kept, and a plus sign only when nothing has been kept before it. Then the last n
    // bytes become stars: "+490891234567" with 3 ends in "***". When n exceeds the length, the
    // result is n stars, so "+1" with 5 grows to five.
    const Case cases[] = {
        {"+49 (0)89 1234-567", 3, "+490891234***"}, {"+1", 5, "*****"},  {"0049+89", 0, "004989"},
        {"++1", 0, "+1"},                           {"", 2, "**"},       {"", 0, ""},
        {"123", 3, "***"},                          {" +1", 1, "+*"},    {"1+2", 0, "12"},
        // A negative count masks nothing.
        {"12", -1, "12"},                           {"12", INT_MIN, "12"},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(telefonnr(c.s, &c.n)), c.expected) << c.s << ' ' << c.n;

    // The number of stars follows the count, not the text, so it has to be limited to the result
    // block.
    const int huge = INT_MAX;
    EXPECT_EQ(take_text(telefonnr("12", &huge)), std::string(tarvo::kMaxText, '*'));
}

TEST(StringNumbers, MailDomains)
{
    struct Case { const char* s; const char* expected; };
    // The domain runs from the first @ to the end, so "a@b@c" gives "b@c". White space is removed
    // at the end but kept at the front, and a text without @ gives "".
    const Case cases[] = {
        {"joe@example.com  ", "example.com"}, {"no at sign", ""},  {"x@   ", ""}, {"a@b@c", "b@c"},
        {"@", ""},                            {"@ d e\t\n", " d e"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(take_text(domainfromemail(c.s)), c.expected) << c.s;
}

TEST(StringNumbers, NullArgumentsGiveNull)
{
    const int one = 1;
    const double x = 1.0;
    EXPECT_EQ(take_text(inttostr(nullptr, "%d")), kNull);
    EXPECT_EQ(take_text(inttostr(&one, nullptr)), kNull);
    EXPECT_EQ(take_text(floattostr(nullptr, "%f")), kNull);
    EXPECT_EQ(take_text(floattostr(&x, nullptr)), kNull);
    EXPECT_EQ(take_text(digits(nullptr)), kNull);
    EXPECT_EQ(take_text(telefonnr(nullptr, &one)), kNull);
    EXPECT_EQ(take_text(telefonnr("1", nullptr)), kNull);
    EXPECT_EQ(take_text(domainfromemail(nullptr)), kNull);
}
