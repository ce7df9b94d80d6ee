// Dates as text: ISO and Sunday-based week numbers, the C library's strftime, the same translated
// into one of the registry's languages, and the library's own picture format with German names.
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/languages.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

namespace tarvo {

namespace {

// strftime writes at most this many bytes, terminator included, so a date text has at most 254
// characters; the translated text of datetostrlang is held to the working size of 255 characters.
constexpr std::size_t kFormatLimit = 255;
constexpr std::size_t kWorkingTextLimit = 255;

// The C library's rendering of the timestamp, or the empty text when it is empty or does not fit.
// strftime never writes past the size it is given and reads the format only up to its terminator,
// so no caller text can make it leave the buffer.
std::size_t format_c(const ISC_TIMESTAMP& ts, const char* format, char (&out)[kFormatLimit + 1]) noexcept
{
    const std::tm f = decode(ts);
    const std::size_t n = std::strftime(out, kFormatLimit, format, &f);
    out[n] = '\0';
    return n;
}

// Every occurrence of `from` replaced by `to`, left to right, the text held to the working size:
// a translation that would grow beyond it is cut there.
std::string replstr(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    out.reserve(kWorkingTextLimit);
    std::size_t i = 0;
    while (i < text.size() && out.size() < kWorkingTextLimit) {
        if (text.compare(i, from.size(), from) == 0) {
            out.append(to);
            i += from.size();
        } else {
            out.push_back(text[i]);
            ++i;
        }
    }
    if (out.size() > kWorkingTextLimit) out.resize(kWorkingTextLimit);
    return out;
}

bool begins_with_at(std::string_view text, std::size_t pos, std::string_view prefix) noexcept
{
    return text.compare(pos, prefix.size(), prefix) == 0;
}

// The first three characters of a month name; with the exact code "fr" the two months that begin
// 'Ju' keep apart ('Juin' gives 'Jun', 'Juillet' gives 'Jul').
std::string short_month(std::string_view name, bool french)
{
    std::string s(name.substr(0, 3));
    if (french && name.size() >= 4 && name[1] == 'u') s[2] = name[3];
    return s;
}

// The English names that strftime writes in the "C" locale, replaced by those of language i.
std::string translate(std::string text, int i, bool french)
{
    for (int k = 0; k < 7; ++k) {
        const std::string_view long_en = DOW[k], long_new = DOW[i * 7 + k];
        if (text.find(long_en) != std::string::npos) text = replstr(text, long_en, long_new);
        const std::string_view short_en = DOWSHORT[k];
        const std::size_t at = text.find(short_en);
        // Where the short name is the start of the new long name, it is that name, not an abbreviation.
        if (at != std::string::npos && !begins_with_at(text, at, long_new))
            text = replstr(text, short_en, DOWSHORT[i * 7 + k]);
    }
    for (int k = 0; k < 12; ++k) {
        const std::string_view long_en = MONTH[k], long_new = MONTH[i * 12 + k];
        if (text.find(long_en) != std::string::npos) text = replstr(text, long_en, long_new);
        const std::string_view short_en = long_en.substr(0, 3);
        const std::size_t at = text.find(short_en);
        if (at != std::string::npos && !begins_with_at(text, at, long_new))
            text = replstr(text, short_en, short_month(long_new, french));
    }
    return text;
}

// v in decimal with at least `width` digits, as "%d", "%02d" or "%04d" write it.
void append_number(TextBuilder& out, int width, int v) noexcept
{
    char buf[16];
    char* end = buf + sizeof buf;
    char* p = end;
    const bool negative = v < 0;
    unsigned u = negative ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    while (end - p < width - (negative ? 1 : 0)) *--p = '0';
    if (negative) *--p = '-';
    out.append(std::string_view(p, static_cast<std::size_t>(end - p)));
}

// One run of the picture: `n` times the character `c`.
void picture_run(TextBuilder& out, char c, std::size_t n, const std::tm& f) noexcept
{
    constexpr int kGerman = 1;
    auto number = [&](int v) {
        if (n == 1) append_number(out, 1, v);
        else if (n == 2) append_number(out, 2, v);
    };
    auto name = [&](const char* full) {
        if (!full) return;
        if (n == 3) out.append(std::string_view(full).substr(0, 3));
        else if (n == 4) out.append(full);
    };
    // The decoder fills weekday and month in range for every date the server can hold; a name is
    // looked up only when they are, so no timestamp can index past the tables.
    const char* weekday = f.tm_wday >= 0 && f.tm_wday < 7 ? DOW[kGerman * 7 + f.tm_wday] : nullptr;
    const char* month = f.tm_mon >= 0 && f.tm_mon < 12 ? MONTH[kGerman * 12 + f.tm_mon] : nullptr;
    switch (c) {
    case 'd':
        if (n <= 2) number(f.tm_mday);
        else name(weekday);
        break;
    case 'm':
        if (n <= 2) number(f.tm_mon + 1);
        else name(month);
        break;
    case 'y': {
        // The two-digit year is that of the calendar year, so 1899 gives 99 (for 1900 onwards the
        // same as years since 1900 modulo 100).
        const int year = f.tm_year + 1900;
        if (n == 2) append_number(out, 2, ((year % 100) + 100) % 100);
        else if (n == 4) append_number(out, 4, year);
        break;
    }
    case 'h': number(f.tm_hour); break;
    case 'n': number(f.tm_min); break;
    case 's': number(f.tm_sec); break;
    default: out.append(n, c); break;
    }
}

}  // namespace
}  // namespace tarvo

// ---- week numbers ----

extern "C" TARVO_EXPORT int* kalenderwoche(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    return tarvo::int_result(tarvo::intern_kalenderwoche(ts));
}

extern "C" TARVO_EXPORT char* woyiso(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    const int w = tarvo::intern_kalenderwoche(ts);
    const std::tm f = tarvo::decode(*ts);
    int y = f.tm_year + 1900;
    // Early January days in the previous year's last week, late December days in next year's first.
    if (w >= 52 && f.tm_mon == 0) --y;
    else if (w == 1 && f.tm_mon == 11) ++y;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d", y, w);
    return tarvo::text_result(buf);
}

extern "C" TARVO_EXPORT char* woy(const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(ts)) return nullptr;
    int w = 0, y = 0;
    tarvo::i_week_of_year(ts, &w, &y);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d%02d", y, w);
    return tarvo::text_result(buf);
}

// ---- strftime and its translation ----

extern "C" TARVO_EXPORT char* datetostr(const ISC_TIMESTAMP* ts, const char* format)
{
    if (tarvo::any_null(ts, format)) return nullptr;
    char buf[tarvo::kFormatLimit + 1];
    tarvo::format_c(*ts, format, buf);
    return tarvo::text_result(buf);
}

extern "C" TARVO_EXPORT char* datetostrlang(const ISC_TIMESTAMP* ts, const char* format, const char* code)
{
    if (tarvo::any_null(ts, format, code)) return nullptr;
    const int i = decode_language(code);
    if (i < 0) return tarvo::text_result(tarvo::kUnknownLanguage);
    return tarvo::guarded([&]() -> char* {
        char buf[tarvo::kFormatLimit + 1];
        const std::size_t n = tarvo::format_c(*ts, format, buf);
        const bool french = std::strcmp(code, "fr") == 0;
        return tarvo::text_result(tarvo::translate(std::string(buf, n), i, french));
    });
}

// ---- the picture format ----

extern "C" TARVO_EXPORT char* gformatd(const char* picture, const ISC_TIMESTAMP* ts)
{
    if (tarvo::any_null(picture, ts)) return nullptr;
    const std::tm f = tarvo::decode(*ts);
    tarvo::TextBuilder out;
    if (!out.ok()) return nullptr;
    // A picture that expands beyond the result block is cut at its end: the builder drops every
    // byte past it, and the walk stops once nothing more fits.
    for (const char* p = picture; *p != '\0' && !out.full();) {
        const char c = *p;
        std::size_t n = 1;
        while (p[n] == c) ++n;
        tarvo::picture_run(out, c, n, f);
        p += n;
    }
    return out.release();
}
