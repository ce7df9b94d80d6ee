// Code 39 bar codes with their modulo-43 check character, and UPS tracking numbers (1Z, fifteen
// characters, one check digit). Characters the code does not allow are dropped, and the check is
// computed over what is kept.
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <string>
#include <string_view>

namespace tarvo {

// Code 39 values 10 to 42, in order.
inline constexpr std::string_view code39DigitFrom = "ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// A letter of a UPS number counts as the digit at its position in UPSDigitTo.
inline constexpr std::string_view UPSDigitFrom = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view UPSDigitTo = "23456789012345678901234567";

// The longest kept text whose bar code (kept text and check character) still fits in a result
// block; later characters are ignored.
inline constexpr std::size_t kMaxCode39 = kMaxText - 1;

// Keeps the digits and the characters of code39DigitFrom, in order, and returns the check
// character of what was kept.
char intern_code39(const char* text, std::string& kept)
{
    kept.clear();
    int sum = 0;
    for (const char* p = text; *p && kept.size() < kMaxCode39; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            sum += c - '0';
        } else if (const auto pos = code39DigitFrom.find(c); pos != std::string_view::npos) {
            sum += static_cast<int>(pos) + 10;
        } else {
            continue;
        }
        kept.push_back(c);
    }
    const int r = sum % 43;
    return r < 10 ? static_cast<char>('0' + r) : code39DigitFrom[static_cast<std::size_t>(r - 10)];
}

inline constexpr std::size_t kUpsCharacters = 15;

// Keeps up to fifteen digits and capital letters after an optional leading "1Z" and returns the
// check digit; characters at odd positions of the kept text count twice.
int intern_upstn(const char* text, std::string& kept)
{
    kept.clear();
    const char* p = text;
    if (p[0] == '1' && p[1] == 'Z') p += 2;
    int sum = 0;
    for (; *p && kept.size() < kUpsCharacters; ++p) {
        const char c = *p;
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'A' && c <= 'Z') digit = UPSDigitTo[static_cast<std::size_t>(c - 'A')] - '0';
        else continue;
        sum += kept.size() % 2 == 0 ? digit : 2 * digit;
        kept.push_back(c);
    }
    return (10 - sum % 10) % 10;
}

}  // namespace tarvo

extern "C" TARVO_EXPORT char* code39(const char* text)
{
    if (!text) return nullptr;
    return tarvo::guarded([&] {
        std::string kept;
        const char check = tarvo::intern_code39(text, kept);
        kept.push_back(check);
        return tarvo::text_result(kept);
    });
}

extern "C" TARVO_EXPORT char* code39check(const char* text)
{
    if (!text) return nullptr;
    return tarvo::guarded([&] {
        std::string kept;
        const char check = tarvo::intern_code39(text, kept);
        return tarvo::text_result(std::string_view(&check, 1));
    });
}

// "1Z " + the kept characters in groups of 6, 2 and 7 + the check digit.
extern "C" TARVO_EXPORT char* upstn(const char* text)
{
    if (!text) return nullptr;
    return tarvo::guarded([&] {
        std::string kept;
        const int check = tarvo::intern_upstn(text, kept);
        std::string out = "1Z ";
        for (std::size_t i = 0; i < kept.size(); ++i) {
            out.push_back(kept[i]);
            // The blanks after the sixth and the eighth character stay even when nothing follows.
            if (i == 5 || i == 7) out.push_back(' ');
        }
        out.push_back(static_cast<char>('0' + check));
        return tarvo::text_result(out);
    });
}

extern "C" TARVO_EXPORT int* upstncheck(const char* text)
{
    if (!text) return nullptr;
    return tarvo::guarded([&] {
        std::string kept;
        return tarvo::int_result(tarvo::intern_upstn(text, kept));
    });
}
