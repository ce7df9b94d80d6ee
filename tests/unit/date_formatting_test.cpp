// Week numbers as text, strftime and its translation, the picture format, period texts and
// clock times.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/languages.h"
#include "tarvo/latin1.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>

using namespace tarvo_test;
namespace chr = std::chrono;


namespace {

// A template, so that any entry point taking one timestamp and returning text can be passed by
// name. The local timestamp outlives the call that points at it.
template <class Fn>
std::optional<std::string> text_of(Fn fn, Ts at)
{
    const ISC_TIMESTAMP t = at.isc();
    return take_text(fn(&t));
}

// The format is a std::string so that tests can build it to an exact length. The entry point sees
// it only up to the first zero byte.
std::optional<std::string> fmt(Ts at, const std::string& format)
{
    const ISC_TIMESTAMP t = at.isc();
    return take_text(datetostr(&t, format.c_str()));
}

std::optional<std::string> fmt_lang(Ts at, const std::string& format, const char* code)
{
    const ISC_TIMESTAMP t = at.isc();
    return take_text(datetostrlang(&t, format.c_str(), code));
}

// The picture comes first here, as in gformatd, while the strftime helpers above take the
// timestamp first.
std::optional<std::string> picture(const std::string& p, Ts at)
{
    const ISC_TIMESTAMP t = at.isc();
    return take_text(gformatd(p.c_str(), &t));
}

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST(DateWeeks, WeekNumbersAsText)
{
    struct Case { Ts at; int iso; const char* iso_text; const char* sunday_text; };
    // The two numberings part on Sundays, where the ISO week ends and the other begins: Sunday 3
    // January 2010 is still ISO week 53 of 2009 but already week 1 of 2010 in the Sunday count.
    // The year in the text belongs to the week and can differ from the year of the timestamp, as
    // on 29 December 2008, which gives 200901.
    const Case cases[] = {
        {{2010, 1, 1}, 53, "200953", "200952"},
        {{2010, 1, 3}, 53, "200953", "201001"},
        {{2010, 1, 4}, 1, "201001", "201001"},
        {{2008, 12, 29}, 1, "200901", "200853"},
        {{2008, 12, 28}, 52, "200852", "200853"},
        {{2012, 12, 31}, 1, "201301", "201301"},
        {{2012, 12, 30}, 52, "201252", "201301"},
        {{2020, 12, 31}, 53, "202053", "202053"},
        {{2021, 1, 3}, 53, "202053", "202101"},
    };
    for (const auto& c : cases) {
        const ISC_TIMESTAMP t = c.at.isc();
        // kalenderwoche gives the bare ISO week, so it has to agree with the last two digits of
        // woyiso. It says nothing about which year the week belongs to.
        EXPECT_EQ(take(kalenderwoche(&t)), c.iso) << c.at;
        EXPECT_EQ(text_of(woyiso, c.at), c.iso_text) << c.at;
        EXPECT_EQ(text_of(woy, c.at), c.sunday_text) << c.at;
    }
    EXPECT_EQ(kalenderwoche(nullptr), nullptr);
    EXPECT_EQ(woyiso(nullptr), nullptr);
    EXPECT_EQ(woy(nullptr), nullptr);
}

TEST(DateWeeks, IsoWeekYearOfEveryDay)
{
    // The ISO week-year is the year of the week's Thursday.
    for (chr::sys_days d = chr::sys_days{chr::year{1901} / 1 / 1}; d < chr::sys_days{chr::year{2101} / 1 / 1};
         d += chr::days{1}) {
        // iso_encoding counts Monday as 1 and Sunday as 7; taking 1 away gives the distance back
        // to the Monday of the week.
        const int monday_based = static_cast<int>(chr::weekday{d}.iso_encoding()) - 1;   // Monday 0
        // The step runs from +3 on a Monday to -3 on a Sunday, so it stays within the same ISO
        // week. Friday 1 January 2010 has the value 4 and moves back one day, to 31 December 2009.
        const chr::sys_days thursday = d + chr::days{3 - monday_based};
        const chr::year_month_day t{thursday};
        const chr::sys_days jan1{t.year() / 1 / 1};
        // Counted from 1 January of the Thursday's own year, not of the day's. 31 December 2009 is
        // 364 days in, and 364 / 7 + 1 = 53, which gives the text 200953.
        const int week = static_cast<int>((thursday - jan1).count() / 7 + 1);
        char expected[16];
        std::snprintf(expected, sizeof expected, "%04d%02d", static_cast<int>(t.year()), week);
        const chr::year_month_day ymd{d};
        // A chrono month or day converts only explicitly, and only to unsigned, hence the double
        // casts.
        const Ts at{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
        ASSERT_EQ(text_of(woyiso, at), expected) << at;
    }
}

TEST(DateText, StrftimeText)
{
    struct Case { Ts at; std::string format; std::string expected; };
    // The limit of 254 characters applies to the text produced, not to the format: 63 four-digit
    // years and "xx" make 254 and fit, 64 years make 256 and do not. The last format is 508
    // characters long but yields only 254 percent signs, so it passes.
    const Case cases[] = {
        {{2010, 1, 6, 9, 5, 3}, "%Y-%m-%d %H:%M:%S", "2010-01-06 09:05:03"},
        {{2010, 1, 6}, "%A, %d. %B %Y", "Wednesday, 06. January 2010"},
        {{2010, 1, 6}, "%j %u %w %%", "006 3 3 %"},
        {{2010, 1, 6}, "", ""},
        {{2010, 1, 6}, std::string(254, 'x'), std::string(254, 'x')},
        {{2010, 1, 6}, std::string(255, 'x'), ""},          // does not fit: the empty text
        {{2010, 1, 6}, repeat("%Y", 63) + "xx", repeat("2010", 63) + "xx"},
        {{2010, 1, 6}, repeat("%Y", 64), ""},
        {{2010, 1, 6}, repeat("%%", 254), std::string(254, '%')},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt(c.at, c.format), c.expected) << c.format.substr(0, 20);
    const ISC_TIMESTAMP t = Ts{2010, 1, 1}.isc();
    // A null argument gives null, which is distinct from the empty text given for an empty format
    // or one whose result does not fit.
    EXPECT_EQ(datetostr(nullptr, "%Y"), nullptr);
    EXPECT_EQ(datetostr(&t, nullptr), nullptr);
}

TEST(DateText, HostileFormatsStayInsideTheBuffer)
{
    // Widths, stray modifiers, a lone '%' and conversions that consult the zone: whatever strftime
    // makes of them, the text never exceeds 254 characters.
    const char* formats[] = {"%", "%E", "%O", "%1000000000Y", "%2147483647d", "%99999999999999999999c", "%-_0^#300c",
                             "%Z %z %s %c %x %X %G %g %V %U %W %C %e %k %l %n %t %P %p %r %R %T %D %F %+",
                             "%Ez%Oz%E%O%%E", "%q%J%K%L%N%Q%f%i%o%v"};
    for (const char* f : formats) {
        const auto out = fmt({2010, 1, 6, 23, 59, 59}, f);
        // A malformed format must still give a text, if only an empty one; null is kept for null
        // arguments.
        ASSERT_TRUE(out) << f;
        EXPECT_LE(out->size(), 254u) << f;
        const auto lang = fmt_lang({2010, 1, 6}, f, "de");
        ASSERT_TRUE(lang) << f;
        // One more than for the plain text: translation works in a size of 255 characters, while
        // strftime is held to 254.
        EXPECT_LE(lang->size(), 255u) << f;
    }
}

TEST(DateText, TranslatedStrftimeText)
{
    struct Case { Ts at; const char* format; const char* code; std::string expected; };
    const Case cases[] = {
        {{2010, 1, 6}, "%A, %d. %B %Y", "de", "Mittwoch, 06. Januar 2010"},
        {{2010, 1, 6}, "%a %d %b", "fr", "Mer 06 Jan"},
        {{2010, 1, 6}, "%a", "xx", "???"},
        {{2010, 1, 6}, "%A %a %B %b", "uk", "Wednesday Wed January Jan"},
        {{2010, 1, 6}, "%A %a %B %b", "us", "Wednesday Wed January Jan"},
        {{2010, 8, 2}, "%b", "fr", L1(u8"Aoû")},
        {{2010, 6, 2}, "%b", "fr", "Jun"},
        {{2010, 7, 2}, "%b", "fr", "Jul"},
        {{2010, 6, 2}, "%b", "FR", "Jui"},            // the French rule needs the exact code
        {{2010, 6, 2}, "%b", "fr_FR", "Jui"},
        {{2010, 3, 7}, "%A %a", "de", "Sonntag So."},
        {{2010, 3, 7}, "%B %b", "de", L1(u8"März Mär")},
        {{2010, 5, 1}, "%B/%b", "it", "Maggio/Maggio"},   // English "May" is both names
        {{2010, 1, 6}, "%a", "xx", "???"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmt_lang(c.at, c.format, c.code), c.expected) << c.format << ' ' << c.code;
    // The text would fit the 255 characters allowed after translation, but the strftime limit of
    // 254 applies first, so there is nothing left to translate.
    EXPECT_EQ(fmt_lang({2010, 1, 6}, std::string(255, 'x'), "de"), "");   // strftime cannot fit it
    const ISC_TIMESTAMP t = Ts{2010, 1, 1}.isc();
    EXPECT_EQ(datetostrlang(nullptr, "%a", "de"), nullptr);
    EXPECT_EQ(datetostrlang(&t, nullptr, "de"), nullptr);
    EXPECT_EQ(datetostrlang(&t, "%a", nullptr), nullptr);
}

TEST(DateText, TranslationIsHeldTo255Characters)
{
    // 25 English "Wednesday" of 9 letters grow into 25 Portuguese "Quarta-feira" of 12: the text
    // is cut where the working size ends.
    const std::string format = repeat("%A", 25);
    // The English text is 25 * 9 = 225 characters and passes the strftime limit, so the cut seen
    // below comes from the translation alone.
    const auto out = fmt_lang({2010, 1, 6}, format, "pt");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), 255u);
    // 25 * 12 = 300 characters would be needed. The 255 that remain hold 21 whole names, 252
    // characters, and then "Qua": the cut falls inside a word.
    EXPECT_EQ(*out, repeat("Quarta-feira", 25).substr(0, 255));
    // Names replaced later see the cut text, and still nothing grows past it.
    const auto mixed = fmt_lang({2010, 1, 6}, repeat("%A %B ", 14), "pt");
    ASSERT_TRUE(mixed);
    EXPECT_LE(mixed->size(), 255u);
    // The first pair must come out whole, which shows that room is lost at the end of the text and
    // not at its start.
    EXPECT_EQ(mixed->substr(0, 21), "Quarta-feira Janeiro ");
}

TEST(DateText, PictureFormat)
{
    const Ts jan6{2010, 1, 6, 9, 5, 3};
    struct Case { const char* picture; Ts at; std::string expected; };
    // The length of a run of one code letter selects the form: "d" is the bare day, "dd" pads it,
    // "ddd" is the first three letters of the German day name and "dddd" the full name. A run of a
    // length without a meaning, such as "yyy" or "hhh", produces nothing, while the blanks around
    // it stay. Minutes are "n", because "m" is the month. Characters that are not codes are
    // copied, repeated ones included.
    const Case cases[] = {
        {"dd.mm.yyyy", jan6, "06.01.2010"},
        {"dddd, d. mmmm yy", jan6, "Mittwoch, 6. Januar 10"},
        {"ddd", jan6, "Mit"},
        {"mmm", {2010, 3, 1}, L1(u8"Mär")},
        {"yy-mm-dd hh:nn:ss", jan6, "10-01-06 09:05:03"},
        {"h:n:s", jan6, "9:5:3"},
        {"yyy", jan6, ""},
        {"y", jan6, ""},
        {"mmmmm", jan6, ""},
        {"ddddd", jan6, ""},
        {"hhh nnn sss", jan6, "  "},
        {"X", jan6, "X"},
        {"DD.MM.YYYY", jan6, "DD.MM.YYYY"},   // codes are lower case only
        {"xx--xx", jan6, "xx--xx"},
        {"", jan6, ""},
        {"dddd", {2010, 1, 7}, "Donnerstag"},
        {"yy", {2000, 5, 5}, "00"},
        {"yy yyyy", {1899, 12, 31}, "99 1899"},   // the two-digit year of the calendar year
        {"yyyy", {5, 1, 1}, "0005"},
    };
    for (const auto& c : cases) EXPECT_EQ(picture(c.picture, c.at), c.expected) << c.picture;
    const ISC_TIMESTAMP t = jan6.isc();
    EXPECT_EQ(gformatd(nullptr, &t), nullptr);
    // An empty picture gives an empty text, but a missing timestamp gives null even when the
    // picture is valid.
    EXPECT_EQ(gformatd("dd", nullptr), nullptr);
}

TEST(DateText, PictureBeyondTheResultBlockIsCut)
{
    // "dddd." gives "Donnerstag." (11 bytes) for 5: 8000 of them would need 88000 bytes.
    const auto out = picture(repeat("dddd.", 8000), {2010, 1, 7});
    ASSERT_TRUE(out);
    // An oversized result is shortened to exactly the largest text length; it is neither refused
    // nor emptied, unlike the strftime texts.
    EXPECT_EQ(out->size(), tarvo::kMaxText);
    EXPECT_EQ(out->substr(0, 22), "Donnerstag.Donnerstag.");
    // One long run of a single character expands to itself, cut at the same place.
    EXPECT_EQ(picture(std::string(40000, 'x'), {2010, 1, 7})->size(), tarvo::kMaxText);
}

TEST(DatePeriods, SecondsToPeriodText)
{
    struct Case { int s; const char* expected; };
    // The day field appears only when there is at least one whole day: 86399 has three fields,
    // 86400 has four. It widens as needed, as with 1000 days. One sign in front covers the entire
    // period: -90061 is minus one day, one hour, one minute and one second.
    const Case cases[] = {
        {0, "00:00:00"}, {3661, "01:01:01"}, {-90061, "-01:01:01:01"}, {86400, "01:00:00:00"},
        {-59, "-00:00:59"}, {86399, "23:59:59"}, {1000 * 86400, "1000:00:00:00"},
        {std::numeric_limits<int>::max(), "24855:03:14:07"},
        {std::numeric_limits<int>::min(), "-24855:03:14:08"},   // its magnitude has no INTEGER
    };
    for (auto c : cases) EXPECT_EQ(take_text(seconds2period(&c.s)), c.expected) << c.s;
    EXPECT_EQ(seconds2period(nullptr), nullptr);
}

TEST(DatePeriods, PeriodTextToSeconds)
{
    struct Case { const char* text; std::optional<int> seconds; };
    // Three fields are hours, minutes and seconds; a fourth in front is days. Fields need not stay
    // below 60: "0:90:00" is 90 * 60 = 5400. A minus is accepted only before the first field and
    // applies to the total, so "-00:01:30" is -90. The range has to be judged with the sign
    // included: 596523:14:08 is 2147483648 seconds, too large as a positive INTEGER but exactly
    // the smallest negative one. Larger fields give null and do not wrap.
    const Case cases[] = {
        {"1:00:00:00", 86400}, {"-00:01:30", -90}, {"0:90:00", 5400}, {"01:01:01", 3661},
        {"1:2", std::nullopt}, {"1:-2:3", std::nullopt}, {"1:2:3:4:5", std::nullopt}, {"", std::nullopt},
        {"-", std::nullopt}, {"::", std::nullopt}, {"1::3", std::nullopt}, {"a:b:c", std::nullopt},
        {" 1: +2: 3", 3723},                        // blanks and '+' before a number
        {"1:2:3 and more", 3723},                   // anything after the last number is ignored
        {"1:2:3:", std::nullopt},                   // the trailing ':' asks for a fourth field
        {"1 :2:3", std::nullopt},
        {"--1:2:3", std::nullopt},
        {"-0:0:0", 0},
        {"596523:14:07", std::numeric_limits<int>::max()},
        {"596523:14:08", std::nullopt},             // beyond an INTEGER
        {"-596523:14:08", std::numeric_limits<int>::min()},
        {"99999999999:0:0", std::nullopt},
        {"0:0:99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(take(period2seconds(c.text)), c.seconds) << c.text;
    EXPECT_EQ(period2seconds(nullptr), nullptr);
}

TEST(DatePeriods, PeriodArithmetic)
{
    struct Case { const char* a; const char* b; std::optional<std::string> sum, difference; };
    // Days appear or vanish with the result: 23 + 2 hours is 25, shown as "01:01:00:00", and minus
    // one day plus one second is "-23:59:59". A malformed operand on either side makes both
    // results null. The largest period added to itself is 4294967294 seconds, so the sum needs
    // more than 32 signed bits, although each operand alone must fit an INTEGER.
    const Case cases[] = {
        {"23:00:00", "02:00:00", "01:01:00:00", "21:00:00"},
        {"00:00:10", "00:00:20", "00:00:30", "-00:00:10"},
        {"-1:00:00:00", "00:00:01", "-23:59:59", "-01:00:00:01"},
        {"1:2", "00:00:01", std::nullopt, std::nullopt},
        {"00:00:01", "x", std::nullopt, std::nullopt},
        // Two INTEGER periods may add up beyond an INTEGER; the text shows the true sum.
        {"596523:14:07", "596523:14:07", "49710:06:28:14", "00:00:00"},
        {"-596523:14:08", "596523:14:07", "-00:00:01", "-49710:06:28:15"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(take_text(addperiod(c.a, c.b)), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(take_text(subperiod(c.a, c.b)), c.difference) << c.a << " - " << c.b;
    }
    EXPECT_EQ(addperiod(nullptr, "00:00:00"), nullptr);
    EXPECT_EQ(subperiod("00:00:00", nullptr), nullptr);
}

TEST(DateClockText, StrToTime)
{
    // ISC_TIME counts ten-thousandths of a second since midnight. The product stays below
    // 864000000 for a valid clock time, so it fits an int before the cast.
    auto clock = [](int h, int m, int s) { return static_cast<ISC_TIME>((h * 3600 + m * 60 + s) * 10000); };
    struct Case { const char* text; ISC_TIME expected; };
    // Without an upper-case "AM" at the end, a text of two or more characters is read as
    // afternoon: 12 hours are added unless the hour is already 12. So "7:30" is 19:30, ":45" is
    // 12:45, and "14:30" becomes 26:30 and wraps to 2:30. A one-character text gets no such
    // addition, which is why "9" and "9 " differ by twelve hours. With "AM", hour 12 becomes 0.
    // Empty fields count as zero, and a fourth field is ignored.
    const Case cases[] = {
        {"7:30 PM", clock(19, 30, 0)},   {"7:30", clock(19, 30, 0)},     {"7:30 AM", clock(7, 30, 0)},
        {"12:00 AM", clock(0, 0, 0)},    {"12:00 PM", clock(12, 0, 0)},  {"12:00", clock(12, 0, 0)},
        {"10:15:30 AM", clock(10, 15, 30)}, {"9", clock(9, 0, 0)}, {"9 ", clock(21, 0, 0)},     {"9AM", clock(9, 0, 0)},
        {"14:30", clock(2, 30, 0)},      {"7:30 am", clock(19, 30, 0)},  // lower-case "am" does not count
        {"", clock(0, 0, 0)},            {"A", clock(0, 0, 0)},          {":", clock(0, 0, 0)},
        {":45", clock(12, 45, 0)},       {"10::30 AM", clock(10, 0, 30)}, {"10:", clock(22, 0, 0)},
        {"  8: 05: 09AM", clock(8, 5, 9)}, {"8:5:9:7AM", clock(8, 5, 9)},
        // Fields beyond their ranges carry, whole days drop away: always a valid time of day.
        {"10:70 AM", clock(11, 10, 0)},  {"30:00 AM", clock(6, 0, 0)},   {"-1:00 AM", clock(23, 0, 0)},
        {"0:0:-1AM", clock(23, 59, 59)},
        {"99999999999999999999:99999999999999999999:99999999999999999999", clock(0, 21, 7)},
    };
    for (const auto& c : cases) {
        const auto got = take(strtotime(c.text));
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(*got, c.expected) << c.text;
        // 864000000 is the number of ticks in a day, so the last valid time is one less. The check
        // holds even for the overlong numbers in the last case.
        EXPECT_LT(*got, 864000000u) << c.text;
    }
    EXPECT_EQ(strtotime(nullptr), nullptr);
}
