// Weekday and month names and free date texts through ICU, in several locales and time zones.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using tarvo_test::take_text;
using tarvo_test::Ts;
using Text = std::optional<std::string>;

Text format(const Ts& t, const char* pattern, const char* locale)
{
    const ISC_TIMESTAMP ts = t.isc();
    return take_text(u_date2strlang(&ts, pattern, locale));
}

// In a fresh process (ICU reads the time zone and the default locale once): sets the environment,
// then prints what the formatter makes of each timestamp.
[[noreturn]] void print_in_zone(const char* tz, const char* lc_all, const char* pattern, std::initializer_list<Ts> stamps)
{
    setenv("TZ", tz, 1);
    setenv("LC_ALL", lc_all, 1);
    tzset();
    std::string seen;
    for (const Ts& t : stamps) {
        const ISC_TIMESTAMP ts = t.isc();
        seen += "[" + take_text(u_date2strlang(&ts, pattern, "en")).value_or("NULL") + "|" +
                take_text(u_dowlong(&ts)).value_or("NULL") + "]";
    }
    std::fputs(seen.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(0);
}

}  // namespace

TEST(Utf8Dates, NamesInFourLocales)
{
    const ISC_TIMESTAMP monday = Ts{2024, 1, 15, 10, 30}.isc();   // Monday, 15 January 2024
    struct Case { const char *locale, *dow_long, *dow_short, *month_long, *month_short; };
    const Case cases[] = {
        {"de", "Montag", "Mo.", "Januar", "Jan."},
        {"de_AT", "Montag", "Mo.", "J\xC3\xA4nner", "J\xC3\xA4n."},
        {"fr", "lundi", "lun.", "janvier", "janv."},
        {"en", "Monday", "Mon", "January", "Jan"},
        // Russian: the month as it stands in a date (genitive).
        {"ru", "\xD0\xBF\xD0\xBE\xD0\xBD\xD0\xB5\xD0\xB4\xD0\xB5\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xB8\xD0\xBA",
         "\xD0\xBF\xD0\xBD", "\xD1\x8F\xD0\xBD\xD0\xB2\xD0\xB0\xD1\x80\xD1\x8F", "\xD1\x8F\xD0\xBD\xD0\xB2."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(take_text(u_dowlonglang(&monday, c.locale)), c.dow_long) << c.locale;
        EXPECT_EQ(take_text(u_dowshortlang(&monday, c.locale)), c.dow_short) << c.locale;
        EXPECT_EQ(take_text(u_monthlonglang(&monday, c.locale)), c.month_long) << c.locale;
        EXPECT_EQ(take_text(u_monthshortlang(&monday, c.locale)), c.month_short) << c.locale;
    }
    // An unknown locale falls back to more general locale data and still names the day.
    const auto fallback = take_text(u_dowlonglang(&monday, "xx_YY"));
    ASSERT_TRUE(fallback);
    EXPECT_FALSE(fallback->empty());
}

TEST(Utf8Dates, PatternsPrintTheTimestampsOwnFields)
{
    struct Case { Ts ts; const char *pattern, *locale, *expected; };
    const Case cases[] = {
        {{2024, 1, 15, 10, 30}, "yyyy-MM-dd", "en", "2024-01-15"},
        {{2024, 1, 15, 10, 30}, "HH:mm", "de", "10:30"},
        {{2024, 7, 15, 23, 59, 58}, "HH:mm:ss", "de", "23:59:58"},
        {{2024, 1, 15, 10, 30}, "EEEE, d. MMMM yyyy", "de", "Montag, 15. Januar 2024"},
        {{2024, 8, 1}, "EEEE d MMMM yyyy", "fr", "jeudi 1 ao\xC3\xBBt 2024"},
        {{2024, 1, 15}, "'Woche' w, 'Tag' D", "de", "Woche 3, Tag 15"},
        {{2024, 1, 15}, "d MMMM '\xE2\x86\x92' EEEE", "en", "15 January \xE2\x86\x92 Monday"},
        {{2024, 2, 29}, "d.M.yy", "de", "29.2.24"},
        // Before the Gregorian reform and back to year 1 the days stay Gregorian, as the server's are.
        {{1582, 10, 14}, "yyyy-MM-dd EEEE", "en", "1582-10-14 Thursday"},
        {{1500, 1, 1}, "yyyy-MM-dd EEEE", "en", "1500-01-01 Monday"},
        {{1, 1, 1}, "yyyy-MM-dd EEEE G", "en", "0001-01-01 Monday AD"},
        {{9999, 12, 31, 23, 59}, "yyyy-MM-dd HH:mm EEEE", "en", "9999-12-31 23:59 Friday"},
        {{1901, 12, 13}, "yyyy-MM-dd", "en", "1901-12-13"},
        {{2038, 1, 20}, "yyyy-MM-dd", "en", "2038-01-20"},
        {{2024, 1, 15}, "", "en", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.ts, c.pattern, c.locale), c.expected) << c.pattern;
}

TEST(Utf8Dates, TextsLongerThan255UnitsAreComplete)
{
    std::string pattern, expected;
    for (int i = 0; i < 60; ++i) pattern += "EEEE MMMM ", expected += "Montag Januar ";
    const auto out = format({2024, 1, 15}, pattern.c_str(), "de");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), expected.size());
    EXPECT_EQ(*out, expected);
}

TEST(Utf8Dates, NullIllFormedAndUnusableArguments)
{
    const ISC_TIMESTAMP ts = Ts{2024, 1, 15}.isc();
    EXPECT_EQ(u_dowshort(nullptr), nullptr);
    EXPECT_EQ(u_dowlong(nullptr), nullptr);
    EXPECT_EQ(u_monthshort(nullptr), nullptr);
    EXPECT_EQ(u_monthlong(nullptr), nullptr);
    for (auto fn : {u_dowshortlang, u_dowlonglang, u_monthshortlang, u_monthlonglang}) {
        EXPECT_EQ(fn(nullptr, "de"), nullptr);
        EXPECT_EQ(fn(&ts, nullptr), nullptr);   // a NULL locale is not ICU's default locale
    }
    EXPECT_EQ(u_date2strlang(nullptr, "yyyy", "de"), nullptr);
    EXPECT_EQ(u_date2strlang(&ts, nullptr, "de"), nullptr);
    EXPECT_EQ(u_date2strlang(&ts, "yyyy", nullptr), nullptr);
    EXPECT_EQ(u_date2strlang(&ts, "yyyy \xC3", "de"), nullptr);   // the pattern is not UTF-8
    // A locale ID that ICU refuses outright opens no formatter: SQL NULL.
    const std::string refused = "de@" + std::string(200, 'x');
    EXPECT_EQ(u_dowlonglang(&ts, refused.c_str()), nullptr);
}

TEST(Utf8Dates, DefaultLocaleAndTimeZoneFromTheEnvironment)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const pattern = "yyyy-MM-dd HH:mm";
    // A winter and a summer time, one that lies on a different UTC day in most zones, and one that
    // Berlin skips (summer time begins at 02:00 that day: read as the hour after).
    struct Case { const char *tz, *lc_all, *expected; };
    const Case cases[] = {
        {"UTC", "C", R"(\[2024-01-15 10:30\|Monday\]\[2024-07-15 23:30\|Monday\]\[2024-03-31 00:15\|Sunday\]\[2024-03-31 02:30\|Sunday\])"},
        {"Europe/Berlin", "de_DE.UTF-8",
         R"(\[2024-01-15 10:30\|Montag\]\[2024-07-15 23:30\|Montag\]\[2024-03-31 00:15\|Sonntag\]\[2024-03-31 03:30\|Sonntag\])"},
        {"America/New_York", "fr_FR.UTF-8",
         R"(\[2024-01-15 10:30\|lundi\]\[2024-07-15 23:30\|lundi\]\[2024-03-31 00:15\|dimanche\]\[2024-03-31 02:30\|dimanche\])"},
        {"Asia/Kolkata", "ru_RU.UTF-8",
         "\\[2024-01-15 10:30\\|\xD0\xBF\xD0\xBE\xD0\xBD\xD0\xB5\xD0\xB4\xD0\xB5\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xB8\xD0\xBA\\]"},
        {"America/Los_Angeles", "en_US.UTF-8", R"(\[1582-10-14 23:30\|Thursday\])"},   // UTC is already the 15th
        {"Pacific/Kiritimati", "en_US.UTF-8",
         R"(\[2024-01-15 10:30\|Monday\]\[2024-07-15 23:30\|Monday\]\[2024-03-31 00:15\|Sunday\]\[2024-03-31 02:30\|Sunday\])"},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(print_in_zone(c.tz, c.lc_all, pattern, {{2024, 1, 15, 10, 30}, {2024, 7, 15, 23, 30}, {2024, 3, 31, 0, 15}, {2024, 3, 31, 2, 30},
                                                          {1582, 10, 14, 23, 30}}),
                    testing::ExitedWithCode(0), c.expected)
            << c.tz;
}

TEST(Utf8DatesConcurrent, FormattersInManyThreadsAgree)
{
    // Each call opens its own formatter; ICU's shared locale data is loaded on first use by
    // whichever thread comes first.
    const ISC_TIMESTAMP monday = Ts{2024, 1, 15, 10, 30}.isc();
    const char* const locales[] = {"de", "fr", "en", "ru", "de_AT", "fr_CA", "it", "es"};
    std::vector<std::string> expected;
    for (const char* l : locales) expected.push_back(*format({2024, 1, 15, 10, 30}, "EEEE d MMMM yyyy HH:mm", l));
    std::vector<std::thread> threads;
    std::vector<int> mismatches(16, 0);
    for (int t = 0; t < 16; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                const std::size_t k = static_cast<std::size_t>(t + i) % std::size(locales);
                const auto got = take_text(u_date2strlang(&monday, "EEEE d MMMM yyyy HH:mm", locales[k]));
                if (got != expected[k]) ++mismatches[static_cast<std::size_t>(t)];
            }
        });
    for (auto& th : threads) th.join();
    for (int m : mismatches) EXPECT_EQ(m, 0);
}
