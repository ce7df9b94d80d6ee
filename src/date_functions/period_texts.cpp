// Durations as text ("[-][days:]hours:minutes:seconds") and clock times with an AM/PM suffix.
#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <cctype>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace tarvo {

namespace {

// One "%d" field the way scanf reads it: blanks, an optional sign, at least one digit. Values too
// large for an INTEGER make the text invalid rather than wrap.
bool read_field(const char*& p, std::int64_t& v) noexcept
{
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    std::int64_t x = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        x = x * 10 + (*p - '0');
        if (x > std::numeric_limits<int>::max() + std::int64_t{1}) return false;
        ++p;
    }
    v = negative ? -x : x;
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

}  // namespace

// Writes the period text of s seconds into a new result block. The sum of two periods may leave
// the INTEGER range, and the smallest INTEGER has no positive counterpart, so the magnitude is
// taken in 64 bits.
char* time_to_period(std::int64_t s) noexcept
{
    const std::uint64_t a = s < 0 ? static_cast<std::uint64_t>(-(s + 1)) + 1 : static_cast<std::uint64_t>(s);
    const std::uint64_t days = a / 86400, hours = a % 86400 / 3600, minutes = a % 3600 / 60, seconds = a % 60;
    const char* sign = s < 0 ? "-" : "";
    char buf[64];
    if (days != 0)
        std::snprintf(buf, sizeof buf, "%s%02" PRIu64 ":%02" PRIu64 ":%02" PRIu64 ":%02" PRIu64, sign, days, hours,
                      minutes, seconds);
    else
        std::snprintf(buf, sizeof buf, "%s%02" PRIu64 ":%02" PRIu64 ":%02" PRIu64, sign, hours, minutes, seconds);
    return text_result(buf);
}

// Reads a period text into seconds: 0 on success, −1 when the text is not a valid period (a field
// count other than three or four, a missing or negative field, or a value beyond an INTEGER).
int period_to_time(const char* text, int* seconds) noexcept
{
    bool negative = false;
    if (*text == '-') {
        negative = true;
        ++text;
    }
    int colons = 0;
    for (const char* q = text; *q; ++q) colons += *q == ':';
    if (colons != 2 && colons != 3) return -1;
    const int count = colons + 1;
    std::int64_t field[4] = {0, 0, 0, 0};
    const char* p = text;
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            if (*p != ':') return -1;
            ++p;
        }
        if (!read_field(p, field[k]) || field[k] < 0) return -1;
    }
    const std::int64_t* f = field;
    const std::int64_t days = count == 4 ? f[0] : 0;
    if (count == 4) ++f;
    std::int64_t s = days * 86400 + f[0] * 3600 + f[1] * 60 + f[2];
    if (negative) s = -s;
    if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max()) return -1;
    *seconds = static_cast<int>(s);
    return 0;
}

}  // namespace tarvo

extern "C" TARVO_EXPORT char* seconds2period(const int* seconds)
{
    if (!seconds) return nullptr;
    return tarvo::time_to_period(*seconds);
}

extern "C" TARVO_EXPORT int* period2seconds(const char* text)
{
    if (!text) return nullptr;
    int s = 0;
    if (tarvo::period_to_time(text, &s) != 0) return nullptr;
    return tarvo::int_result(s);
}

namespace {
char* period_sum(const char* a, const char* b, int sign) noexcept
{
    if (tarvo::any_null(a, b)) return nullptr;
    int sa = 0, sb = 0;
    if (tarvo::period_to_time(a, &sa) != 0 || tarvo::period_to_time(b, &sb) != 0) return nullptr;
    // Two INTEGER periods add up exactly in 64 bits; the text shows the true sum.
    const std::int64_t s = static_cast<std::int64_t>(sa) + sign * static_cast<std::int64_t>(sb);
    return tarvo::time_to_period(s);
}
}  // namespace

extern "C" TARVO_EXPORT char* addperiod(const char* a, const char* b) { return period_sum(a, b, 1); }
extern "C" TARVO_EXPORT char* subperiod(const char* a, const char* b) { return period_sum(a, b, -1); }

// ---- clock times ----

namespace {
// A number the way strtol reads it in base 10 (blanks, a sign, digits; nothing read is 0), held
// to the range of an INTEGER.
std::int64_t leading_number(const char* p) noexcept
{
    const long long v = std::strtoll(p, nullptr, 10);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return v;
}
}  // namespace

extern "C" TARVO_EXPORT ISC_TIME* strtotime(const char* text)
{
    if (!text) return nullptr;
    const std::size_t len = std::strlen(text);
    std::int64_t hour = leading_number(text);
    const char* colon = std::strchr(text, ':');
    const std::size_t i = colon ? static_cast<std::size_t>(colon - text) : len;
    std::int64_t minute = 0, second = 0;
    if (i + 1 < len) {
        minute = leading_number(text + i + 1);
        std::size_t sec_start = len;
        if (text[i + 1] == ':') {
            sec_start = i + 2;
        } else if (const char* next = std::strchr(text + i + 2, ':')) {
            sec_start = static_cast<std::size_t>(next - text) + 1;
        }
        if (sec_start < len) second = leading_number(text + sec_start);
    }
    // Half-day rule: only an exact trailing "AM" keeps the hour (12 AM is midnight); every other
    // text counts as afternoon, so 7:30 and 7:30 PM are both 19:30, and 12 stays 12.
    const bool am = len < 2 || std::strcmp(text + len - 2, "AM") == 0;
    if (am) {
        if (hour == 12) hour = 0;
    } else if (hour != 12) {
        hour = (hour + 12) % 24;
    }
    // Clock fields beyond their ranges carry as the encoder would carry them (70 minutes are an
    // hour and 10 minutes); whole days are dropped, so the result is always a valid time of day.
    const std::int64_t total = hour * 3600 + minute * 60 + second;
    const std::int64_t in_day = ((total % tarvo::kSecondsPerDay) + tarvo::kSecondsPerDay) % tarvo::kSecondsPerDay;
    return tarvo::time_result(static_cast<ISC_TIME>(in_day) * tarvo::kTicksPerSecond);
}
