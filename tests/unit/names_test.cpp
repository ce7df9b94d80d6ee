// The language registry, the name tables and the eight name functions.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/languages.h"
#include "tarvo/latin1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace tarvo_test;

namespace {
using NameFn = char* (*)(const ISC_TIMESTAMP*, const char*);
// The timestamp is a named local so that its address stays valid throughout the call. The result
// comes back as an optional, so a null pointer from fn compares unequal to every expected text,
// the empty one included.
std::optional<std::string> name(NameFn fn, Ts ts, const char* code)
{
    const ISC_TIMESTAMP t = ts.isc();
    return take_text(fn(&t, code));
}
}  // namespace

TEST(Languages, DecodeLanguage)
{
    // Only the first two characters decide, so "de_DE.UTF-8" gives the same row as "de", and a
    // text shorter than two characters gives -1. Different codes can share a row, as "us" and "uk"
    // do with row 0.
    struct Case { const char* code; int index; };
    const Case cases[] = {{"de", 1}, {"DE", 1}, {"de_DE", 1}, {"de_DE.UTF-8", 1}, {"us", 0}, {"US", 0},
                          {"uk", 0}, {"V1", 17}, {"w2", 28}, {"xx", -1}, {"d", -1}, {"", -1},
                          {"-d", 0}, {"za", 25}, {"lu", 27}};
    for (const auto& c : cases) EXPECT_EQ(decode_language(c.code), c.index) << c.code;
}

TEST(Languages, EveryRegistryCodeFindsItsOwnRow)
{
    for (int i = 0; i < tarvo::kLanguageCount; ++i) {
        // Codes lie three bytes apart in LANG_INDEX, so row 1 is read from offset 3. The explicit
        // length of 2 is needed because the pointer runs on into the following rows.
        const std::string code(LANG_INDEX + 3 * i, 2);
        EXPECT_EQ(decode_language(code.c_str()), i) << code;
    }
}

TEST(Languages, TablesAreLatin1)
{
    // The tables are flat: twelve months or seven weekdays for each language row, both counted
    // from zero with Sunday first. German March is entry 1 * 12 + 2 = 14, and the Tuesday of row
    // 14 is entry 14 * 7 + 2 = 100.
    EXPECT_STREQ(tarvo::MONTH[1 * 12 + 2], "M\xe4rz");
    EXPECT_STREQ(tarvo::DOW[14 * 7 + 2], "\xderi\xf0judagur");
    EXPECT_STREQ(tarvo::DOW[11 * 7 + 1], "H\xe9tf\xf5");
    // The digit is passed as a character, '5', not as the number 5.
    EXPECT_STREQ(tarvo::digit_word(1, '5'), "f\xfcnf");
    EXPECT_STREQ(tarvo::decimal_word(0), "dot");
    EXPECT_STREQ(tarvo::NUM[10], ".");
    EXPECT_STREQ(tarvo::digit_word(28, '9'), "no\xfbv");
}

TEST(Languages, MonthNames)
{
    struct Case { NameFn fn; Ts ts; const char* code; const char* expected; };
    const Case cases[] = {
        {cmonthlonglang, {2010, 3, 5}, "de", "M\xe4rz"},
        {cmonthlonglang, {2010, 3, 5}, "ie", "An M\xe1rta"},
        {cmonthlonglang, {2010, 3, 5}, "xx", "???"},
        {cmonthlonglang, {2010, 12, 5}, "us", "December"},
        {cmonthlonglang, {2010, 10, 5}, "ie", "Deireadh F\xf3mhair"},
        {cmonthshortlang, {2010, 6, 1}, "fr", "Jun"},
        {cmonthshortlang, {2010, 7, 1}, "fr", "Jul"},
        {cmonthshortlang, {2010, 8, 1}, "fr", "Ao\xfb"},
        {cmonthshortlang, {2010, 6, 1}, "FR", "Jui"},
        {cmonthshortlang, {2010, 6, 1}, "fr_FR", "Jui"},
        {cmonthshortlang, {2010, 3, 1}, "de", "M\xe4r"},
        {cmonthshortlang, {2010, 3, 1}, "zz", "???"},
    };
    for (const auto& c : cases) EXPECT_EQ(name(c.fn, c.ts, c.code), c.expected) << c.code;
}

TEST(Languages, WeekdayNames)
{
    struct Case { NameFn fn; Ts ts; const char* code; const char* expected; };
    // 3 January 2010 was a Sunday, so the 4th is a Monday, the 6th a Wednesday and the 9th a
    // Saturday. Short names have no fixed length: "Zond" has four characters, "2\xaa" only two.
    const Case cases[] = {
        {cdowshortlang, {2010, 1, 3}, "nl", "Zond"},
        {cdowshortlang, {2010, 1, 6}, "es", "Mi\xe9r"},
        {cdowshortlang, {2010, 1, 3}, "de", "So."},
        {cdowshortlang, {2010, 1, 4}, "pt", "2\xaa"},
        {cdowshortlang, {2010, 1, 4}, "??", "???"},
        {cdowlonglang, {2010, 1, 3}, "pt", "Domingo"},
        {cdowlonglang, {2010, 1, 4}, "pt", "Segunda-feira"},
        {cdowlonglang, {2010, 1, 9}, "w2", "semdi"},
        {cdowlonglang, {2010, 1, 9}, "q", "???"},
    };
    for (const auto& c : cases) EXPECT_EQ(name(c.fn, c.ts, c.code), c.expected) << c.code;
}

TEST(Languages, NullArgumentsGiveNull)
{
    // A valid timestamp is used here so that a null result can only come from the missing language
    // code.
    const ISC_TIMESTAMP ts = Ts{2010, 1, 1}.isc();
    for (NameFn fn : {cmonthlonglang, cmonthshortlang, cdowlonglang, cdowshortlang}) {
        EXPECT_EQ(fn(nullptr, "de"), nullptr);
        EXPECT_EQ(fn(&ts, nullptr), nullptr);
    }
    for (auto fn : {cmonthlong, cmonthshort, cdowlong, cdowshort}) EXPECT_EQ(fn(nullptr), nullptr);
}

// The default language is determined once per process, so each case runs in a freshly started copy
// of this test program ("threadsafe" death-test style re-executes it), prints what it saw on
// standard error and exits.
namespace {
using Env = std::vector<std::pair<const char*, const char*>>;   // nullptr value: unset

// The environment has to be set before the first name call, because that call fixes the language.
// With LANG=de_DE.UTF-8 the child prints "[Mai/de|de]". The code is printed beside the month
// because German and French both say Mai.
[[noreturn]] void print_default_language(const Env& env)
{
    for (const auto& [name, value] : env) {
        // An empty value still sets the variable, which is a different case from unsetting it; the
        // final 1 overwrites an inherited value.
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    const ISC_TIMESTAMP ts = Ts{2010, 5, 1}.isc();
    const std::string seen = *take_text(cmonthlong(&ts)) + "/" + intern_getlang();
    setenv("LC_ALL", "de_DE", 1);   // a later change of the environment has no effect
    std::fprintf(stderr, "[%s|%s]", seen.c_str(), intern_getlang());
    std::fflush(stderr);
    // _Exit runs no exit handlers or static destructors and need not flush streams, hence the
    // explicit flush before it.
    std::_Exit(0);
}
}  // namespace

TEST(Languages, DefaultLanguageFromTheEnvironment)
{
    // Google Test restores its flags after each test, so every test that relies on this style sets
    // it itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case { Env env; const char* expected; };
    // The first variable that is set and not empty decides: LC_ALL, then LC_TIME, then LANG. A
    // value that names no known language ends the search with "us", so "xx_YY" does not fall
    // through to LANG=de_DE. The expected texts are regular expressions, which is why brackets and
    // bars are escaped.
    const Case cases[] = {
        {{{"LC_ALL", ""}, {"LC_TIME", nullptr}, {"LANG", "de_DE.UTF-8"}}, R"(\[Mai/de\|de\])"},
        {{{"LC_ALL", ""}, {"LC_TIME", nullptr}, {"LANG", "en_US.UTF-8"}}, R"(\[May/us\|us\])"},
        {{{"LC_ALL", "xx_YY"}, {"LC_TIME", nullptr}, {"LANG", "de_DE"}}, R"(\[May/us\|us\])"},
        {{{"LC_ALL", nullptr}, {"LC_TIME", "fr_CH"}, {"LANG", "de_DE"}}, R"(\[Mai/fr\|fr\])"},
        {{{"LC_ALL", "C"}, {"LC_TIME", nullptr}, {"LANG", "de_DE"}}, R"(\[May/us\|us\])"},
        {{{"LC_ALL", "POSIX"}, {"LC_TIME", nullptr}, {"LANG", nullptr}}, R"(\[May/us\|us\])"},
        {{{"LC_ALL", nullptr}, {"LC_TIME", nullptr}, {"LANG", nullptr}}, R"(\[May/us\|us\])"},
        {{{"LC_ALL", "DE_de"}, {"LC_TIME", nullptr}, {"LANG", nullptr}}, R"(\[May/us\|us\])"},   // case-sensitive
        {{{"LC_ALL", "nl_NL"}, {"LC_TIME", nullptr}, {"LANG", nullptr}}, R"(\[Mei/nl\|nl\])"},
    };
    for (const auto& c : cases) EXPECT_EXIT(print_default_language(c.env), testing::ExitedWithCode(0), c.expected);
}

TEST(LanguagesConcurrent, FirstCallsFromManyThreadsAgree)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto race = [] {
        // Set before any thread exists, since setenv must not run while other threads may be
        // reading the environment.
        setenv("LC_ALL", "it_IT", 1);
        std::vector<std::thread> threads;
        // Sized in advance so that each thread writes only its own element and nothing is
        // reallocated; no lock is needed.
        std::vector<std::string> seen(16);
        for (int i = 0; i < 16; ++i)
            threads.emplace_back([&seen, i] {
                const ISC_TIMESTAMP ts = Ts{2010, 1, 4}.isc();
                seen[i] = *take_text(cdowlong(&ts));
            });
        // Joining comes before the results are read, and it keeps seen alive for as long as the
        // threads refer to it.
        for (auto& t : threads) t.join();
        bool all = true;
        for (const auto& s : seen) all = all && s == "Luned\xec";
        std::fprintf(stderr, all ? "[agree]" : "[disagree]");
        std::fflush(stderr);
        std::_Exit(0);
    };
    // The escaped bracket directly before "agree" keeps "[disagree]" from matching.
    EXPECT_EXIT(race(), testing::ExitedWithCode(0), R"(\[agree\])");
}
