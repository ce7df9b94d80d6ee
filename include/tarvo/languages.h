// The language registry and the name tables: month and weekday names in 29 languages and the
// digit words, as single-byte (ISO 8859-1) texts.
#pragma once

#include "tarvo/frame.h"

// "uk-de-fr-...-w2-": the code of language i starts at character 3 * i. "us" is a second name
// for index 0 and is not in the text.
extern "C" {
TARVO_EXPORT extern const char* LANG_INDEX;
}

// The language index (0 to 28) of the first two characters of code, case-insensitive;
// -1 when the code is not known.
extern "C" TARVO_EXPORT int decode_language(const char* code);

// The process's default language code, from LC_ALL, LC_TIME or LANG (the first non-empty one),
// "us" when that names no registry code. Determined once; never null; never to be freed.
extern "C" TARVO_EXPORT const char* intern_getlang();

namespace tarvo {

inline constexpr int kLanguageCount = 29;
inline constexpr const char* kUnknownLanguage = "???";

extern const char* const DOW[kLanguageCount * 7];        // [language * 7 + tm_wday]
extern const char* const DOWSHORT[kLanguageCount * 7];   // [language * 7 + tm_wday]
extern const char* const MONTH[kLanguageCount * 12];     // [language * 12 + tm_mon]
extern const char* const NUM[(kLanguageCount + 1) * 11]; // row 0 digits; row language + 1 words

// The word for digit character c ('0' to '9') in language i (0 to 28), and the decimal separator.
inline const char* digit_word(int language, char c) noexcept { return NUM[(language + 1) * 11 + (c - '0')]; }
inline const char* decimal_word(int language) noexcept { return NUM[(language + 1) * 11 + 10]; }

}  // namespace tarvo
