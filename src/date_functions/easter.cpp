// Easter Sunday by Gauss's rule for the Gregorian calendar, and the moveable feasts and carnival
// days, each a fixed number of days from Easter Sunday.
#include "field_build.h"
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <cstdint>
#include <optional>

namespace tarvo {

namespace {

// The century constants (M, N) of the rule. Years before 1700 use the first pair; from 2300 on the
// rule is not continued and both are 0.
struct CenturyConstants {
    int up_to_year;   // last year the pair applies to
    int m, n;
};
constexpr CenturyConstants kCenturyConstants[] = {
    {1699, 22, 2}, {1799, 23, 3}, {1899, 23, 4}, {2099, 24, 5}, {2199, 24, 6}, {2299, 25, 0},
};

}  // namespace

// Easter Sunday at 00:00:00. Two-digit years (and every year up to 99, negative ones included) are
// read as 1981 to 1999 above 80 and as 2000 onwards otherwise. Empty when the year is too far out
// to have a day number.
std::optional<ISC_TIMESTAMP> intern_osterdatum(int year) noexcept
{
    std::int64_t y = year;
    if (y <= 99) y += y > 80 ? 1900 : 2000;
    if (!fields::year_in_range(y)) return std::nullopt;

    std::int64_t m = 0, n = 0;
    for (const auto& c : kCenturyConstants) {
        if (y <= c.up_to_year) {
            m = c.m;
            n = c.n;
            break;
        }
    }
    const std::int64_t a = y % 19, b = y % 4, c = y % 7;
    const std::int64_t d = (19 * a + m) % 30;
    const std::int64_t e = (2 * b + 4 * c + 6 * d + n) % 7;
    int mon0 = 2;   // March
    std::int64_t day = 22 + d + e;
    if (d + e > 9) {
        mon0 = 3;   // April
        day = d + e - 9;
    }
    if (mon0 == 3 && day == 26) day = 19;
    if (mon0 == 3 && day == 25 && d == 28 && e == 6 && a > 10) day = 18;
    // Only years the rule is not meant for (negative remainders far before the Christian era)
    // give a day outside the month; the encoder carries it like any other day of month.
    return encode(fields::make_fields(y, mon0, static_cast<int>(day)));
}

}  // namespace tarvo

namespace {
ISC_TIMESTAMP* feast(const int* year, int days_from_easter) noexcept
{
    if (!year) return nullptr;
    const auto easter = tarvo::intern_osterdatum(*year);
    if (!easter) return nullptr;
    return tarvo::addseconds(&*easter, days_from_easter * tarvo::kSecondsPerDay);
}
}  // namespace

extern "C" TARVO_EXPORT ISC_TIMESTAMP* weiberfastnacht(const int* year) { return feast(year, -52); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* rosenmontag(const int* year) { return feast(year, -48); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* karnevalsdienstag(const int* year) { return feast(year, -47); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* aschermittwoch(const int* year) { return feast(year, -46); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* palmsonntag(const int* year) { return feast(year, -7); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* gruendonnerstag(const int* year) { return feast(year, -3); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* karfreitag(const int* year) { return feast(year, -2); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* ostersamstag(const int* year) { return feast(year, -1); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* ostermontag(const int* year) { return feast(year, 1); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* himmelfahrt(const int* year) { return feast(year, 39); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* pfingstsonntag(const int* year) { return feast(year, 49); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* pfingstmontag(const int* year) { return feast(year, 50); }
extern "C" TARVO_EXPORT ISC_TIMESTAMP* fronleichnam(const int* year) { return feast(year, 60); }

extern "C" TARVO_EXPORT ISC_TIMESTAMP* osterdatum(const int* year)
{
    if (!year) return nullptr;
    const auto easter = tarvo::intern_osterdatum(*year);
    if (!easter) return nullptr;
    return tarvo::timestamp_result(*easter);
}
