// Texts from SQL that reach ICU or the C library as more than characters: locale IDs and date
// patterns (ICU's date formatter), strftime formats, printf-style formats and widths. Each case
// runs in a child process of its own, so that a case that brings the process down fails alone and
// the table goes on; the parent also checks NULL against text where the answer is defined, and
// that every text is well-formed UTF-8 within what its declaration carries.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/utf8.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using tarvo_test::Ts;

enum class Expect { Null, Text, Either };

// What a child reports through its exit code; anything else (a signal, a sanitizer's report) is a
// failure of the case.
constexpr int kExitNull = 10;
constexpr int kExitText = 11;
constexpr int kExitBadText = 12;   // longer than the declaration carries, or a u_ text not UTF-8

bool well_formed_utf8(const char* s) noexcept
{
    int32_t units = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8(nullptr, 0, &units, s, -1, &err);
    return err == U_BUFFER_OVERFLOW_ERROR || err == U_STRING_NOT_TERMINATED_WARNING || U_SUCCESS(err);
}

enum class Charset { Utf8, SingleByte };

// One call: returns the result block of the function under test (freed by the child), whose text
// must hold at most max_bytes bytes (and be UTF-8 for the u_ functions).
struct Case {
    std::string label;
    std::function<char*()> call;
    Expect expect;
    std::size_t max_bytes;
    Charset charset = Charset::Utf8;
};

[[noreturn]] void run_in_child(const Case& c)
{
    char* r = c.call();
    int code = kExitNull;
    if (r) {
        const bool fits = std::strlen(r) <= c.max_bytes;
        code = fits && (c.charset == Charset::SingleByte || well_formed_utf8(r)) ? kExitText : kExitBadText;
        std::free(r);
    }
    _exit(code);
}

std::string describe(int status)
{
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status)) return "stopped";
    switch (WEXITSTATUS(status)) {
    case kExitNull: return "NULL";
    case kExitText: return "text";
    case kExitBadText: return "a text too long for its declaration, or a u_ text that is not UTF-8";
    default: return "exit code " + std::to_string(WEXITSTATUS(status));
    }
}

// Runs every case in a child of its own, a few at a time, and reports each case that crashed or
// answered otherwise than expected.
void run_table(const std::vector<Case>& cases)
{
    constexpr std::size_t kParallel = 4;
    std::deque<std::pair<pid_t, const Case*>> running;
    auto reap_oldest = [&running] {
        const auto [pid, c] = running.front();
        running.pop_front();
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid) << c->label;
        const bool exited = WIFEXITED(status);
        const int code = exited ? WEXITSTATUS(status) : -1;
        const bool ok = exited && (c->expect == Expect::Null     ? code == kExitNull
                                   : c->expect == Expect::Text   ? code == kExitText
                                                                 : code == kExitNull || code == kExitText);
        EXPECT_TRUE(ok) << c->label << ": " << describe(status);
    };
    std::fflush(nullptr);   // nothing buffered may be written twice
    for (const Case& c : cases) {
        if (running.size() >= kParallel) reap_oldest();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0) << "fork failed";
        if (pid == 0) run_in_child(c);
        running.emplace_back(pid, &c);
    }
    while (!running.empty()) reap_oldest();
}

std::string repeated(std::string_view unit, std::size_t n)
{
    std::string s;
    s.reserve(unit.size() * n);
    for (std::size_t i = 0; i < n; ++i) s += unit;
    return s;
}

std::string printable(const std::string& s)
{
    return s.size() <= 48 ? s : s.substr(0, 40) + "... (" + std::to_string(s.size()) + " bytes)";
}

// A locale ID and whether ICU can build only a bogus locale from it (the function answers NULL).
struct LocaleCase {
    std::string id;
    bool refused;
};

std::vector<LocaleCase> odd_locales()
{
    std::string keys25, keys26;
    for (int i = 0; i < 26; ++i) {
        const std::string kv = std::string(";k") + char('a' + i / 26) + char('a' + i % 26) + "=v";
        if (i < 25) keys25 += kv;
        keys26 += kv;
    }
    keys25.erase(0, 1);
    keys26.erase(0, 1);
    return {
        // Malformed keyword lists.
        {"@=", true},
        {"de@calendar=", true},
        {"de@calendar=japanese;;", true},
        {"de@calendar=japanese;=", true},
        {"@a=b;c", true},
        {"de@=x", true},
        {"ar@numbers=", true},
        {"__@=;-x", true},
        {"de@" + std::string(25, 'k') + "=v", true},   // a key of 25 characters
        {"de@" + keys26, true},                         // more than 25 keywords
        // A first field of 12 bytes or more, ASCII or not.
        {"aaaaaaaaaaaaaaaa", true},
        {"aaaaaaaaaaaa", true},
        {"aaaaaaaaaaaa-DE", true},
        {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", true},                   // ääääää
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", true},   // 日本語日本語
        {std::string(300, 'a'), true},
        // Their neighbours that ICU takes.
        {"aaaaaaaaaaa", false},
        {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", false},   // ääää: 8 bytes
        {"de@" + std::string(24, 'k') + "=v", false},
        {"de@" + keys25, false},
        {"de@;", false},
        {"de@calendar", false},
        {"de@calendar==", false},
        {"de_DE@", false},
        {"de_DE@x=\xC3\xA4", false},
        {"de_DE_" + std::string(200, 'v'), true},   // not bogus, but ICU opens no formatter for it
        {"en-x-" + std::string(200, 'a'), false},
        // Ordinary and special IDs.
        {"", false},
        {"root", false},
        {"und", false},
        {"C", false},
        {"POSIX", false},
        {"en_US.UTF-8", false},
        {"de@currency=EUR", false},
        {"@calendar=japanese", false},
        {"th_TH_TRADITIONAL", false},
        {"ja_JP_TRADITIONAL", false},
        {"de-DE-u-ca-buddhist", false},
        {"en-u-hc-h23", false},
        {"x-private", false},
        {"i-klingon", false},
        {"sr_Latn_RS", false},
        {"xx_YY", false},
    };
}

std::vector<std::string> odd_patterns()
{
    std::vector<std::string> p = {"B", "BBBB", "b", "'B'", "''", "'", "'abc", "B'", "yyyy-MM-dd HH:mm:ss"};
    // Every ICU pattern letter, and the letters it does not use, in counts 1 to 5 ("G GG GGG ...").
    for (const char* letters : {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"})
        for (const char* l = letters; *l; ++l) {
            std::string run;
            for (int n = 1; n <= 5; ++n) run += std::string(static_cast<std::size_t>(n), *l) + ' ';
            p.push_back(run);
        }
    // The longest patterns SQL can pass, with and without unterminated quotes.
    p.push_back(repeated("yMdHmsSEBbGzVUQ'", 512).substr(0, 8191));
    p.push_back(std::string(8191, 'B'));
    p.push_back(std::string(8191, '\''));
    return p;
}

const ISC_TIMESTAMP kChristmasMorning = Ts{2026, 12, 24, 10}.isc();
const ISC_TIMESTAMP kFirstDay = Ts{1, 1, 1}.isc();
ISC_TIMESTAMP last_instant()
{
    ISC_TIMESTAMP t = Ts{9999, 12, 31, 23, 59, 59}.isc();
    t.timestamp_time += 9999;   // 23:59:59.9999, the server's last instant
    return t;
}
const ISC_TIMESTAMP kLastInstant = last_instant();

}  // namespace

// Every odd locale with every odd pattern: ICU once dereferenced a null base name for the day
// period 'B' of a bogus locale and took the server with it. A bogus locale gives NULL whatever the
// pattern; any other locale gives a text.
TEST(LibraryInputs, DatePatternsAgainstOddLocales)
{
    std::vector<Case> cases;
    const auto patterns = odd_patterns();
    const auto locales = odd_locales();
    for (const LocaleCase& l : locales) {
        const Expect e = l.refused ? Expect::Null : Expect::Text;
        for (const std::string& p : patterns)
            cases.push_back({"u_date2strlang(" + printable(p) + ", '" + printable(l.id) + "')",
                             [&p, &l] { return u_date2strlang(&kChristmasMorning, p.c_str(), l.id.c_str()); }, e,
                             tarvo::kMaxUtf8Text});
        // The name functions share the check.
        cases.push_back({"u_dowshortlang('" + printable(l.id) + "')",
                         [&l] { return u_dowshortlang(&kChristmasMorning, l.id.c_str()); }, e,
                         tarvo::utf8_declared_bytes(255)});
        cases.push_back({"u_monthlonglang('" + printable(l.id) + "')",
                         [&l] { return u_monthlonglang(&kChristmasMorning, l.id.c_str()); }, e,
                         tarvo::utf8_declared_bytes(255)});
    }
    run_table(cases);
}

// Calendars chosen by locale keywords, at both ends of the server's range, with the letters that
// read the calendar's eras, years, quarters and months: two conditions at once, which a random
// search rarely meets.
TEST(LibraryInputs, CalendarsAtTheEndsOfTheRange)
{
    const std::vector<std::string> locales = {
        "de@calendar=islamic",  "ar@calendar=islamic-umalqura", "de@calendar=islamic-civil", "zh@calendar=chinese",
        "ko@calendar=dangi",    "am@calendar=ethiopic",         "en-u-ca-ethiopic-amete-alem", "he@calendar=hebrew",
        "hi@calendar=indian",   "fa@calendar=persian",          "ar@calendar=coptic",        "th@calendar=buddhist",
        "zh_TW@calendar=roc",   "ja@calendar=japanese",         "de@calendar=iso8601",       "und@calendar=dangi",
        "th_TH_TRADITIONAL",    "ja_JP_TRADITIONAL",
    };
    std::vector<std::string> patterns;
    for (const char l : std::string("UrGyYuQLB")) {
        std::string run;
        for (int n = 1; n <= 5; ++n) run += std::string(static_cast<std::size_t>(n), l) + ' ';
        patterns.push_back(run);
    }
    patterns.push_back("GGGG y-MM-dd U r QQQQ LLLL EEEE B");
    struct Stamp { const char* name; const ISC_TIMESTAMP* ts; };
    const Stamp stamps[] = {{"0001-01-01", &kFirstDay}, {"9999-12-31 23:59:59.9999", &kLastInstant}};

    std::vector<Case> cases;
    for (const std::string& l : locales)
        for (const std::string& p : patterns)
            for (const Stamp& s : stamps)
                cases.push_back({std::string(s.name) + " '" + p + "' '" + l + "'",
                                 [&l, &p, ts = s.ts] { return u_date2strlang(ts, p.c_str(), l.c_str()); }, Expect::Text,
                                 tarvo::kMaxUtf8Text});
    // A calendar keyword in a malformed list is refused like any bogus locale.
    for (const Stamp& s : stamps)
        cases.push_back({std::string(s.name) + " 'B' 'de@calendar=islamic;;'",
                         [ts = s.ts] { return u_date2strlang(ts, "B", "de@calendar=islamic;;"); }, Expect::Null,
                         tarvo::kMaxUtf8Text});
    run_table(cases);
}

namespace {
// In a fresh process (ICU takes its default locale from the environment once): the default-locale
// texts for the given LC_ALL, written to stderr.
[[noreturn]] void print_default_locale_texts(const char* lc_all)
{
    setenv("LC_ALL", lc_all, 1);
    setenv("TZ", "UTC", 1);
    tzset();
    const std::string day_period =
        tarvo_test::take_text(tarvo::intern_u_format_date(&kChristmasMorning, "B", nullptr)).value_or("NULL");
    const std::string weekday = tarvo_test::take_text(u_dowlong(&kChristmasMorning)).value_or("NULL");
    std::fprintf(stderr, "[%s|%s]", day_period.c_str(), weekday.c_str());
    std::fflush(stderr);
    std::_Exit(0);
}
}  // namespace

// ICU's default locale comes from the server's environment; when that names a locale ICU can only
// make bogus, the root locale speaks (the names ICU prints for such a default anyway) instead of
// the day period of a bogus locale bringing the process down.
TEST(LibraryInputs, BogusDefaultLocaleFromTheEnvironment)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct EnvCase { const char* lc_all; const char* expected; };
    const EnvCase cases[] = {
        {"aaaaaaaaaaaaaaaa", R"(\[AM\|Thu\])"},
        {"aaaaaaaaaaaa", R"(\[AM\|Thu\])"},
        {"\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4", R"(\[AM\|Thu\])"},
        {"C.UTF-8", R"(\[in the morning\|Thursday\])"},
        {"de_DE.UTF-8", R"(\[vorm\.\|Donnerstag\])"},
    };
    for (const EnvCase& c : cases)
        EXPECT_EXIT(print_default_locale_texts(c.lc_all), testing::ExitedWithCode(0), c.expected) << c.lc_all;
}

// strftime formats (widths far beyond the 254 characters a date text holds, stray and doubled
// E and O modifiers, a trailing '%', conversions the C library does not know) and printf-style
// formats and widths, each at both ends of the server's range: none may bring the process down.
// A width whose field cannot fit gives the empty text, as any date text that does not fit.
TEST(LibraryInputs, CLibraryFormats)
{
    std::vector<std::string> formats = {"%", "abc%", "%E", "%O", "%EO", "%OE", "%-", "%_", "%^#",
                                        "%2147483647Y", "%2147483648Y", "%99999999999999999999d", "%-2147483647Y",
                                        "%E2147483647Y", "%2147483647EY", "%2147483647Oy", "%0255Ec", "%254Y",
                                        "%Ez%Oz%Es%OZ", "%q%J%K%L%N%Q%f%i%o%v", "%Z %z %s %G %g %V %C %+"};
    for (const char conv : std::string("aAbBcCdDeFgGhHIjklmMnpPrRsStTuUVwWxXyYzZ%")) {
        formats.push_back(std::string("%E") + conv);
        formats.push_back(std::string("%O") + conv);
        formats.push_back(std::string("%300") + conv);
    }
    formats.push_back(std::string(32767, '%'));
    formats.push_back(repeated("%2147483647Y", 2000));

    struct Stamp { const char* name; const ISC_TIMESTAMP* ts; };
    const Stamp stamps[] = {{"0001-01-01", &kFirstDay}, {"9999-12-31 23:59:59.9999", &kLastInstant}};
    std::vector<Case> cases;
    for (const std::string& f : formats)
        for (const Stamp& s : stamps) {
            cases.push_back({std::string("datetostr ") + s.name + " '" + printable(f) + "'",
                             [&f, ts = s.ts] { return datetostr(ts, f.c_str()); }, Expect::Text, 254,
                             Charset::SingleByte});
            cases.push_back({std::string("datetostrlang ") + s.name + " '" + printable(f) + "'",
                             [&f, ts = s.ts] { return datetostrlang(ts, f.c_str(), "fr"); }, Expect::Text, 255,
                             Charset::SingleByte});
        }

    static const int kInts[] = {0, -1, INT_MAX, INT_MIN};
    static const double kDoubles[] = {0.0, -1e308, 1e308, 4.9e-324};
    const std::vector<std::string> number_formats = {
        "%d", "%2147483647d", "%.2147483647d", "%-32767x", "%032768o", "%c", "%99999c", "%#.32767e",
        "%.99999f", "%2147483647.2147483647f", "%n", "%s", "%*d", "%ld", "%1$d", "%'d", "%", "%-", "%.", "%5.",
        "%%%d%%", "%d%d", std::string(32767, '%'), repeated("%%", 16383) + "%d"};
    for (const std::string& f : number_formats) {
        for (const int& n : kInts)
            cases.push_back({"inttostr(" + std::to_string(n) + ", '" + printable(f) + "')",
                             [&f, &n] { return inttostr(&n, f.c_str()); }, Expect::Either, tarvo::kMaxText,
                             Charset::SingleByte});
        for (const double& x : kDoubles)
            cases.push_back({"floattostr('" + printable(f) + "')", [&f, &x] { return floattostr(&x, f.c_str()); },
                             Expect::Either, tarvo::kMaxText, Charset::SingleByte});
    }
    for (const int& width : kInts)
        for (const int& n : kInts) {
            const Expect e = width == INT_MAX || width == INT_MIN ? Expect::Null : Expect::Text;
            cases.push_back({"inttohex(" + std::to_string(n) + ", " + std::to_string(width) + ")",
                             [&n, &width] { return inttohex(&n, &width); }, e, tarvo::kMaxText,
                             Charset::SingleByte});
        }
    for (const int& places : kInts)
        for (const double& x : kDoubles)
            cases.push_back({"fixedpoint(" + std::to_string(places) + ")", [&x, &places] { return fixedpoint(&x, &places); },
                             places == INT_MAX ? Expect::Null : Expect::Text, tarvo::kMaxText, Charset::SingleByte});
    run_table(cases);

    // What the contract fixes: a field too wide for a date text is the empty text.
    for (const char* f : {"%2147483647Y", "%255Y", "%300d"}) {
        EXPECT_EQ(tarvo_test::take_text(datetostr(&kLastInstant, f)), "") << f;
        EXPECT_EQ(tarvo_test::take_text(datetostrlang(&kFirstDay, f, "de")), "") << f;
    }
    EXPECT_EQ(tarvo_test::take_text(datetostr(&kLastInstant, "%254Y"))->size(), 254u);
}
