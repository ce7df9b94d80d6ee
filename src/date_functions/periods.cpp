// Period boundaries: the first and last day of the month, quarter or week of a timestamp, of the
// next and of the previous one, and of a week given by number. Every result is midnight of the
// boundary day; the input's time of day never reaches it.
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <cstdint>

namespace tarvo {
namespace {

// The fields of the timestamp's day at midnight.
std::tm midnight(const ISC_TIMESTAMP& ts) noexcept
{
    std::tm f = decode(ts);
    f.tm_hour = 0;
    f.tm_min = 0;
    f.tm_sec = 0;
    return f;
}

// Moves the fields by whole months (-1, 0 or +1), wrapping through the year.
void shift_month(std::tm& f, int months) noexcept
{
    f.tm_mon += months;
    if (f.tm_mon > 11) {
        f.tm_mon = 0;
        ++f.tm_year;
    } else if (f.tm_mon < 0) {
        f.tm_mon = 11;
        --f.tm_year;
    }
}

enum class Edge { first, last };

ISC_TIMESTAMP* month_boundary(const ISC_TIMESTAMP* ts, int months, Edge edge) noexcept
{
    if (tarvo::any_null(ts)) return nullptr;
    std::tm f = midnight(*ts);
    shift_month(f, months);
    f.tm_mday = edge == Edge::first ? 1 : daysoftsmonth(f);
    return gen_ib_date(&f);
}

// First and last day of each quarter, as (month 0-11, day): the last days are fixed, so no month
// length is looked up.
struct MonthDay {
    int mon, mday;
};
constexpr MonthDay kQuarterFirst[4] = {{0, 1}, {3, 1}, {6, 1}, {9, 1}};
constexpr MonthDay kQuarterLast[4] = {{2, 31}, {5, 30}, {8, 30}, {11, 31}};

ISC_TIMESTAMP* quarter_boundary(const ISC_TIMESTAMP* ts, int quarters, Edge edge) noexcept
{
    if (tarvo::any_null(ts)) return nullptr;
    std::tm f = midnight(*ts);
    int q = f.tm_mon / 3 + quarters;
    if (q > 3) {
        q = 0;
        ++f.tm_year;
    } else if (q < 0) {
        q = 3;
        --f.tm_year;
    }
    const MonthDay md = edge == Edge::first ? kQuarterFirst[q] : kQuarterLast[q];
    f.tm_mon = md.mon;
    f.tm_mday = md.mday;
    return gen_ib_date(&f);
}

// Day d - w + k of the timestamp's month, with d the day of month and w the weekday (1 = Sunday):
// k = 1 is the Sunday that opens the week. The encoder carries a day outside the month into the
// neighbouring month.
ISC_TIMESTAMP* week_boundary(const ISC_TIMESTAMP* ts, int k) noexcept
{
    if (tarvo::any_null(ts)) return nullptr;
    std::tm f = midnight(*ts);
    f.tm_mday = f.tm_mday - (f.tm_wday + 1) + k;
    return gen_ib_date(&f);
}

// The server keeps dates from 1 January 1 to 31 December 9999.
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// Day number of the first day of week `week` of `year` plus `extra_days`. The ISO scheme starts
// from the Monday of the week that holds the year's first Thursday; the simple scheme from the
// Sunday on or before 1 January. Week numbers are not range-checked: week 0 is the week before
// week 1 and larger numbers run on into the following years. The move is computed in 64 bits and a
// result outside the dates the server keeps (or a year outside them) is SQL NULL rather than a
// wrapped offset.
enum class WeekScheme { iso, simple };

ISC_TIMESTAMP* numbered_week(const int* week, const int* year, WeekScheme scheme, int extra_days) noexcept
{
    if (any_null(week, year)) return nullptr;
    if (*year < kFirstYear || *year > kLastYear) return nullptr;
    std::tm f{};
    f.tm_year = *year - 1900;
    f.tm_mon = 0;
    f.tm_mday = 1;
    const ISC_TIMESTAMP jan1 = encode(f);
    const int j = decode(jan1).tm_wday;   // weekday of 1 January, 0 = Sunday
    const std::int64_t w7 = 7 * static_cast<std::int64_t>(*week);
    std::int64_t move;
    if (scheme == WeekScheme::simple) move = w7 - j - 7;
    else if (j <= 4) move = w7 - j - 6;
    else if (j == 5) move = w7 - 4;
    else move = w7 - 5;
    move += extra_days;

    std::tm lo{}, hi{};
    lo.tm_year = kFirstYear - 1900;
    lo.tm_mday = 1;
    hi.tm_year = kLastYear - 1900;
    hi.tm_mon = 11;
    hi.tm_mday = 31;
    const std::int64_t day = static_cast<std::int64_t>(jan1.timestamp_date) + move;
    if (day < encode(lo).timestamp_date || day > encode(hi).timestamp_date) return nullptr;
    ISC_TIMESTAMP out;
    out.timestamp_date = static_cast<ISC_DATE>(day);
    out.timestamp_time = 0;
    return timestamp_result(out);
}

}  // namespace
}  // namespace tarvo

using tarvo::Edge;
using tarvo::month_boundary;
using tarvo::quarter_boundary;
using tarvo::week_boundary;
using TS = ISC_TIMESTAMP;

// months
extern "C" TARVO_EXPORT TS* firstdaymonth(const TS* ts) { return month_boundary(ts, 0, Edge::first); }
extern "C" TARVO_EXPORT TS* lastdaymonth(const TS* ts) { return month_boundary(ts, 0, Edge::last); }
extern "C" TARVO_EXPORT TS* firstdaynextmonth(const TS* ts) { return month_boundary(ts, 1, Edge::first); }
extern "C" TARVO_EXPORT TS* lastdaynextmonth(const TS* ts) { return month_boundary(ts, 1, Edge::last); }
extern "C" TARVO_EXPORT TS* firstdaylastmonth(const TS* ts) { return month_boundary(ts, -1, Edge::first); }
extern "C" TARVO_EXPORT TS* lastdaylastmonth(const TS* ts) { return month_boundary(ts, -1, Edge::last); }

// quarters
extern "C" TARVO_EXPORT TS* firstdayquarter(const TS* ts) { return quarter_boundary(ts, 0, Edge::first); }
extern "C" TARVO_EXPORT TS* lastdayquarter(const TS* ts) { return quarter_boundary(ts, 0, Edge::last); }
extern "C" TARVO_EXPORT TS* firstdaynextquarter(const TS* ts) { return quarter_boundary(ts, 1, Edge::first); }
extern "C" TARVO_EXPORT TS* lastdaynextquarter(const TS* ts) { return quarter_boundary(ts, 1, Edge::last); }
extern "C" TARVO_EXPORT TS* firstdaylastquarter(const TS* ts) { return quarter_boundary(ts, -1, Edge::first); }
extern "C" TARVO_EXPORT TS* lastdaylastquarter(const TS* ts) { return quarter_boundary(ts, -1, Edge::last); }

// Sunday-to-Saturday weeks
extern "C" TARVO_EXPORT TS* firstdayweek(const TS* ts) { return week_boundary(ts, 1); }
extern "C" TARVO_EXPORT TS* lastdayweek(const TS* ts) { return week_boundary(ts, 7); }
extern "C" TARVO_EXPORT TS* firstdaynextweek(const TS* ts) { return week_boundary(ts, 8); }
extern "C" TARVO_EXPORT TS* lastdaynextweek(const TS* ts) { return week_boundary(ts, 14); }
extern "C" TARVO_EXPORT TS* firstdaylastweek(const TS* ts) { return week_boundary(ts, -6); }
extern "C" TARVO_EXPORT TS* lastdaylastweek(const TS* ts) { return week_boundary(ts, 0); }

// Monday-to-Sunday weeks: the Sunday weeks moved one day later, so a Sunday belongs to the week
// that ends the day before it.
extern "C" TARVO_EXPORT TS* firstdayweekiso(const TS* ts) { return week_boundary(ts, 2); }
extern "C" TARVO_EXPORT TS* lastdayweekiso(const TS* ts) { return week_boundary(ts, 8); }
extern "C" TARVO_EXPORT TS* firstdaynextweekiso(const TS* ts) { return week_boundary(ts, 9); }
extern "C" TARVO_EXPORT TS* lastdaynextweekiso(const TS* ts) { return week_boundary(ts, 15); }
extern "C" TARVO_EXPORT TS* firstdaylastweekiso(const TS* ts) { return week_boundary(ts, -5); }
extern "C" TARVO_EXPORT TS* lastdaylastweekiso(const TS* ts) { return week_boundary(ts, 1); }

// weeks by number: week first, then year
extern "C" TARVO_EXPORT TS* firstdaykw(const int* week, const int* year) { return tarvo::numbered_week(week, year, tarvo::WeekScheme::iso, 0); }
extern "C" TARVO_EXPORT TS* lastdaykw(const int* week, const int* year) { return tarvo::numbered_week(week, year, tarvo::WeekScheme::iso, 6); }
extern "C" TARVO_EXPORT TS* firstdaywoy(const int* week, const int* year) { return tarvo::numbered_week(week, year, tarvo::WeekScheme::simple, 0); }
extern "C" TARVO_EXPORT TS* lastdaywoy(const int* week, const int* year) { return tarvo::numbered_week(week, year, tarvo::WeekScheme::simple, 6); }
