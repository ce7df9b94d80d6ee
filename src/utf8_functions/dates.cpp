// Weekday names, month names and free date texts in UTF-8 through ICU's date formatter and its
// locale data. The language is an ICU locale ID ("de", "fr_CA"); without one, ICU's default
// locale speaks.
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/utf8.h"

#include <unicode/basictz.h>
#include <unicode/timezone.h>
#include <unicode/ucal.h>
#include <unicode/udat.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace tarvo {
namespace {

// 15 October 1582, the first day of the Gregorian calendar, in ms since 1970. Before it ICU's
// calendar counts Julian days; the server's dates are Gregorian all the way back.
constexpr UDate kGregorianStart = -12219292800000.0;
// A cut-over long before the server's first date (1 January of year 1).
constexpr UDate kFarPast = -1.0e15;

// Makes the formatter's calendar Gregorian for every date; calendars that are not Gregorian
// (a locale may ask for another) keep their own rules.
void make_proleptic(UDateFormat* fmt) noexcept
{
    UErrorCode err = U_ZERO_ERROR;
    UCalendar* cal = ucal_clone(udat_getCalendar(fmt), &err);
    if (U_FAILURE(err) || !cal) return;
    ucal_setGregorianChange(cal, kFarPast, &err);
    if (U_SUCCESS(err)) udat_setCalendar(fmt, cal);
    ucal_close(cal);
}

// The instant at which the timestamp's calendar fields (whole seconds) are the wall-clock time
// of ICU's default time zone, which follows the server process's TZ setting, as the C library's
// local time does. A Gregorian calendar all the way back: the server's dates are. Reading the
// fields in the same zone that prints them makes the text show the timestamp's own weekday, day,
// month and time, and keeps the process-wide time-zone state of the C library (mktime) out of
// the call. A wall-clock time that the zone skips (the hour lost when summer time begins) is
// read as the hour after it.
std::optional<UDate> local_instant(const ISC_TIMESTAMP& ts) noexcept
{
    // The server's day numbers are Gregorian throughout; day 40587 is 1 January 1970.
    constexpr double kUnixEpochDay = 40587.0;
    const double wall = (static_cast<double>(ts.timestamp_date) - kUnixEpochDay) * U_MILLIS_PER_DAY +
                        static_cast<double>(ts.timestamp_time / kTicksPerSecond) * U_MILLIS_PER_SECOND;
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    if (!zone) return std::nullopt;
    int32_t raw = 0, dst = 0;
    UErrorCode err = U_ZERO_ERROR;
    if (const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(zone.get()))
        basic->getOffsetFromLocal(wall, UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_LATTER, raw, dst, err);
    else
        zone->getOffset(wall, true, raw, dst, err);
    if (U_FAILURE(err)) return std::nullopt;
    return wall - raw - dst;
}

}  // namespace

// Returns SQL NULL when the bridge refuses the pattern or the locale (not UTF-8, a bogus locale)
// and when ICU cannot open a formatter or format; an unknown pattern letter prints nothing. The
// text is cut at max_bytes, after its last whole character.
char* intern_u_format_date(const ISC_TIMESTAMP* ts, const char* pattern, const char* locale,
                           std::size_t max_bytes) noexcept
{
    return guarded([&]() -> char* {
        const auto input = date_format_input(pattern, locale);
        if (!input) return nullptr;
        const auto when = local_instant(*ts);
        if (!when) return nullptr;

        UErrorCode err = U_ZERO_ERROR;
        std::unique_ptr<UDateFormat, decltype(&udat_close)> fmt(
            udat_open(UDAT_PATTERN, UDAT_PATTERN, input->locale, nullptr, -1, input->pattern.data(),
                      static_cast<int32_t>(input->pattern.size()), &err),
            &udat_close);
        if (U_FAILURE(err) || !fmt) return nullptr;
        // With a margin of two days: the zone's offset moves the printed day across the reform.
        if (*when < kGregorianStart + 2 * U_MILLIS_PER_DAY) make_proleptic(fmt.get());

        Units out(255, u'\0');
        err = U_ZERO_ERROR;
        int32_t n = udat_format(fmt.get(), *when, out.data(), static_cast<int32_t>(out.size()), nullptr, &err);
        if (err == U_BUFFER_OVERFLOW_ERROR && n > 0) {
            out.assign(static_cast<std::size_t>(n), u'\0');
            err = U_ZERO_ERROR;
            n = udat_format(fmt.get(), *when, out.data(), static_cast<int32_t>(out.size()), nullptr, &err);
        }
        if (U_FAILURE(err) || n < 0) return nullptr;
        out.resize(std::min(static_cast<std::size_t>(n), out.size()));
        return uchar2utf8_result(out, max_bytes);
    });
}

}  // namespace tarvo

namespace {
// The weekday and month names are declared CSTRING(255) CHARACTER SET UTF8.
constexpr std::size_t kNameBytes = tarvo::utf8_declared_bytes(255);

char* name_text(const ISC_TIMESTAMP* ts, const char* pattern, const char* locale) noexcept
{
    return tarvo::intern_u_format_date(ts, pattern, locale, kNameBytes);
}
}  // namespace

extern "C" TARVO_EXPORT char* u_dowshort(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    return name_text(ts, "EE", nullptr);
}

extern "C" TARVO_EXPORT char* u_dowlong(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    return name_text(ts, "EEEE", nullptr);
}

extern "C" TARVO_EXPORT char* u_monthshort(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    return name_text(ts, "MMM", nullptr);
}

extern "C" TARVO_EXPORT char* u_monthlong(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    return name_text(ts, "MMMM", nullptr);
}

extern "C" TARVO_EXPORT char* u_dowshortlang(const ISC_TIMESTAMP* ts, const char* locale)
{
    if (tarvo::any_null(ts, locale)) return nullptr;
    return name_text(ts, "EE", locale);
}

extern "C" TARVO_EXPORT char* u_dowlonglang(const ISC_TIMESTAMP* ts, const char* locale)
{
    if (tarvo::any_null(ts, locale)) return nullptr;
    return name_text(ts, "EEEE", locale);
}

extern "C" TARVO_EXPORT char* u_monthshortlang(const ISC_TIMESTAMP* ts, const char* locale)
{
    if (tarvo::any_null(ts, locale)) return nullptr;
    return name_text(ts, "MMM", locale);
}

extern "C" TARVO_EXPORT char* u_monthlonglang(const ISC_TIMESTAMP* ts, const char* locale)
{
    if (tarvo::any_null(ts, locale)) return nullptr;
    return name_text(ts, "MMMM", locale);
}

extern "C" TARVO_EXPORT char* u_date2strlang(const ISC_TIMESTAMP* ts, const char* pattern, const char* locale)
{
    if (tarvo::any_null(ts, pattern, locale)) return nullptr;
    return tarvo::intern_u_format_date(ts, pattern, locale);
}
