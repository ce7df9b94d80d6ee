// Null substitution, aif and the identity texts.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <regex>
#include <string>

namespace {

using tarvo_test::take;
using tarvo_test::take_text;

TEST(DiverseNullSubstitution, FirstNonNullNeverNull)
{
    const int i5 = 5, i7 = 7;
    const double d25 = 2.5, d4 = -4.0;
    EXPECT_EQ(take(invl(&i5, &i7)), 5);
    EXPECT_EQ(take(invl(nullptr, &i7)), 7);
    EXPECT_EQ(take(invl(nullptr, nullptr)), 0);
    EXPECT_EQ(take(dnvl(&d4, &d25)), -4.0);
    EXPECT_EQ(take(dnvl(nullptr, &d25)), 2.5);
    EXPECT_EQ(take(dnvl(nullptr, nullptr)), 0.0);
    EXPECT_EQ(take_text(snvl("a", "b")), "a");
    EXPECT_EQ(take_text(snvl(nullptr, "b")), "b");
    EXPECT_EQ(take_text(snvl(nullptr, nullptr)), "");
    EXPECT_EQ(take_text(snvl("", "b")), "") << "an empty text is not NULL";

    // The second forms choose by the first argument being NULL; its value is never read.
    const char any = 0;
    EXPECT_EQ(take(invl2(nullptr, &i5, &i7)), 7);
    EXPECT_EQ(take(invl2(&any, nullptr, &i7)), 0);
    EXPECT_EQ(take(invl2(&any, &i5, &i7)), 5);
    EXPECT_EQ(take(invl2(nullptr, &i5, nullptr)), 0);
    EXPECT_EQ(take(dnvl2(&any, &d25, &d4)), 2.5);
    EXPECT_EQ(take(dnvl2(nullptr, &d25, &d4)), -4.0);
    EXPECT_EQ(take(dnvl2(nullptr, &d25, nullptr)), 0.0);
    EXPECT_EQ(take_text(snvl2(&any, "a", "b")), "a");
    EXPECT_EQ(take_text(snvl2(nullptr, "a", "b")), "b");
    EXPECT_EQ(take_text(snvl2(&any, nullptr, "b")), "");
}

TEST(DiverseNullSubstitution, DoublesAndTextsCopiedWhole)
{
    double payload;
    const std::uint64_t bits = 0x7FF8DEADBEEF0001ull;   // a NaN with a payload
    std::memcpy(&payload, &bits, sizeof payload);
    double* r = dnvl(&payload, nullptr);
    ASSERT_NE(r, nullptr);
    std::uint64_t got;
    std::memcpy(&got, r, sizeof got);
    std::free(r);
    EXPECT_EQ(got, bits);

    const std::string longest(tarvo::kMaxText, 'x');
    EXPECT_EQ(take_text(snvl(nullptr, longest.c_str())), longest);
}

TEST(DiverseAif, TextAndNumericOperators)
{
    const struct {
        const char *left, *op, *right, *expected;
    } cases[] = {
        {"10", "n<", "9", "no"},
        {"10", "<", "9", "yes"},                  // text order
        {"1.0", "n=", "1", "yes"},
        {"1.0", "=", "1", "no"},
        {"abc", "n=", "xyz", "yes"},               // both read as 0
        {"  12abc", "n=", "12", "yes"},            // leading blanks skipped, trailing text ignored
        {"16777217", "n=", "16777216", "yes"},     // the same single-precision value
        {"16777217", "n>", "16777216", "no"},
        {"nan", "n<>", "nan", "yes"},
        {"nan", "n=", "nan", "no"},
        {"nan", "n<=", "1", "no"},
        {"nan", "n>=", "1", "no"},
        {"1e39", "n=", "2e39", "yes"},             // both beyond single precision: infinity
        {"-3", "n<=", "-3", "yes"},
        {"-3", "n>=", "-2", "no"},
        {"2", "n<>", "3", "yes"},
        {"2", "n<>", "2.0", "no"},
        {"a", "==", "a", "no"},                    // not an operator
        {"a", "n", "a", "no"},
        {"a", "", "a", "no"},
        {"a", "= ", "a", "no"},
        {"a", "=", "A", "no"},                     // case-sensitive
        {"a", "=", "a", "yes"},
        {"a", "<>", "b", "yes"},
        {"a", "<=", "a", "yes"},
        {"b", ">=", "a", "yes"},
        {"b", ">", "a", "yes"},
        {"a ", "=", "a", "no"},                    // no trimming
        {"\xE4", ">", "z", "yes"},                 // bytes compare unsigned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " " + c.op + " " + c.right);
        EXPECT_EQ(take_text(aif(c.left, c.op, c.right, "yes", "no")), c.expected);
    }
    // Any NULL argument gives NULL, even one that would not be chosen.
    EXPECT_EQ(take_text(aif(nullptr, "=", "a", "yes", "no")), std::nullopt);
    EXPECT_EQ(take_text(aif("a", nullptr, "a", "yes", "no")), std::nullopt);
    EXPECT_EQ(take_text(aif("a", "=", nullptr, "yes", "no")), std::nullopt);
    EXPECT_EQ(take_text(aif("a", "=", "a", "yes", nullptr)), std::nullopt);
    EXPECT_EQ(take_text(aif("a", "=", "b", nullptr, "no")), std::nullopt);
}

TEST(DiverseIdentity, Texts)
{
    EXPECT_EQ(take_text(version()), "tarvo 20101206");
    EXPECT_EQ(take_text(versionname()), "Brackenmoor edition");
}

// The build text names this release and a commit (or "unknown" outside a checkout), fits its
// declared CSTRING(64), and is not the fixed text of version().
TEST(DiverseIdentity, BuildInfoNamesReleaseAndCommit)
{
    const auto text = take_text(buildinfo());
    ASSERT_TRUE(text.has_value());
    const std::regex shape("tarvo " TARVO_TEST_RELEASE " ([0-9a-f]{7,40}(-modified)?|unknown)");
    EXPECT_TRUE(std::regex_match(*text, shape)) << *text;
    EXPECT_LE(text->size(), 64u);
    EXPECT_NE(*text, take_text(version()));
    EXPECT_EQ(take_text(buildinfo()), text);   // the same for every call of one build
}

// The default language is determined once per process: each case runs in a freshly started copy
// of the test program (a death test re-executes it) with its environment.
TEST(DiverseIdentity, OsLanguageFromTheEnvironment)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* lang;
        const char* expected;
    } cases[] = {{"de_DE.UTF-8", R"(\[de\])"}, {"C", R"(\[us\])"}, {"fr_FR", R"(\[fr\])"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        EXPECT_EXIT(
            {
                setenv("LC_ALL", c.lang, 1);
                const std::string code = take_text(oslanguage()).value_or("NULL");
                std::fprintf(stderr, "[%s]", code.c_str());
                std::fflush(stderr);
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), c.expected);
    }
}

}  // namespace
