// Month and weekday names of a timestamp, in a language of the registry or in the process's
// default language.
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/languages.h"

#include <cstring>
#include <string_view>

namespace tarvo {
namespace {

// The month or weekday name of a timestamp in the language of code, "???" for an unknown code.
const char* month_name(const ISC_TIMESTAMP& ts, const char* code) noexcept
{
    // The row number has to be tested before it is used, since -1 would give a position in front
    // of the table. For a known code the position is row times 12 plus the month counted from 0:
    // "de" in March gives 1 * 12 + 2 = 14, "März". There is no range test on the month, so the
    // lookup relies on decode filling tm_mon with 0 to 11.
    const int i = decode_language(code);
    return i < 0 ? kUnknownLanguage : MONTH[i * 12 + decode(ts).tm_mon];
}

// The table is a parameter so that long and short names share one lookup; it must have seven
// entries per language with Sunday first, to match tm_wday, where Sunday is 0.
const char* weekday_name(const char* const* table, const ISC_TIMESTAMP& ts, const char* code) noexcept
{
    // For "fr" and a Wednesday the position is 2 * 7 + 3 = 17, which is "Mercredi" in DOW and
    // "Mer" in DOWSHORT. An unknown code returns before the timestamp is decoded.
    const int i = decode_language(code);
    return i < 0 ? kUnknownLanguage : table[i * 7 + decode(ts).tm_wday];
}

}  // namespace
}  // namespace tarvo

// Full month name in the given language. The two kinds of bad input stay distinguishable: a
// missing argument gives a null result, while a code such as "xx" gives the unknown-language text
// from month_name.
extern "C" TARVO_EXPORT char* cmonthlonglang(const ISC_TIMESTAMP* ts, const char* code)
{
    if (tarvo::any_null(ts, code)) return nullptr;
    return tarvo::text_result(tarvo::month_name(*ts, code));
}

// Month name cut to its first three bytes, so "Januar" becomes "Jan". The cut is made here because
// MONTH has no short counterpart, unlike the weekdays with DOWSHORT.
extern "C" TARVO_EXPORT char* cmonthshortlang(const ISC_TIMESTAMP* ts, const char* code)
{
    if (tarvo::any_null(ts, code)) return nullptr;
    std::string_view name = tarvo::month_name(*ts, code);
    // Three bytes and a terminator. The zero fill matters, since string_view::copy writes no
    // terminator of its own.
    char shortname[4] = {};
    name.copy(shortname, 3);
    // French 'Juin' and 'Juillet' would both give 'Jui': with the exact code "fr" the fourth
    // letter stands in for the third, giving 'Jun' and 'Jul'.
    if (std::strcmp(code, "fr") == 0 && name.size() >= 4 && name[1] == 'u') shortname[2] = name[3];
    return tarvo::text_result(shortname);
}

// Full weekday name, taken from DOW; null and unknown codes are handled as in cmonthlonglang.
extern "C" TARVO_EXPORT char* cdowlonglang(const ISC_TIMESTAMP* ts, const char* code)
{
    if (tarvo::any_null(ts, code)) return nullptr;
    return tarvo::text_result(tarvo::weekday_name(tarvo::DOW, *ts, code));
}

// Short weekday name of at most four bytes, taken from DOWSHORT instead of being cut from the long
// name, because several languages have their own abbreviations, such as "Mo." in German.
extern "C" TARVO_EXPORT char* cdowshortlang(const ISC_TIMESTAMP* ts, const char* code)
{
    if (tarvo::any_null(ts, code)) return nullptr;
    // Some rows of DOWSHORT repeat the full names, and the cut keeps those short: "nl" on a Monday
    // finds "Maandag" and returns "Maan". Shorter entries such as "Sun" pass whole, as substr
    // stops at the end of the text. The table itself stays uncut, so translate, which reads it
    // directly, inserts the full "Maandag".
    return tarvo::text_result(std::string_view(tarvo::weekday_name(tarvo::DOWSHORT, *ts, code)).substr(0, 4));
}

// The default-language forms test their argument before the environment is consulted.
extern "C" TARVO_EXPORT char* cmonthlong(const ISC_TIMESTAMP* ts) { return tarvo::any_null(ts) ? nullptr : cmonthlonglang(ts, intern_getlang()); }
extern "C" TARVO_EXPORT char* cmonthshort(const ISC_TIMESTAMP* ts) { return tarvo::any_null(ts) ? nullptr : cmonthshortlang(ts, intern_getlang()); }
extern "C" TARVO_EXPORT char* cdowlong(const ISC_TIMESTAMP* ts) { return tarvo::any_null(ts) ? nullptr : cdowlonglang(ts, intern_getlang()); }
extern "C" TARVO_EXPORT char* cdowshort(const ISC_TIMESTAMP* ts) { return tarvo::any_null(ts) ? nullptr : cdowshortlang(ts, intern_getlang()); }
