// The UTF-8 bridge: every u_ function converts its UTF-8 arguments to UTF-16 here, works on the
// UTF-16 code units, and converts its result back here. Positions, lengths and counts of the u_
// functions are code units: a character outside the Basic Multilingual Plane is two units.
#pragma once

#include "tarvo/frame.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

using Units = std::u16string;           // a UTF-16 text (ICU's UChar is char16_t)
using UnitsView = std::u16string_view;

// Every UTF-16 unit becomes at least one UTF-8 byte, so a text result never holds more than
// kMaxUnits units; builders of text results stop there and spare the work (and the memory) of
// units that could never reach the result block.
inline constexpr std::size_t kMaxUnits = kMaxText;

// What an unpaired surrogate unit is written as: it has no UTF-8 form, and a result block must
// always hold well-formed UTF-8. Unpaired units arise from u_character and its neighbours with
// values 0xD800-0xDFFF and from cuts through a surrogate pair.
inline constexpr char16_t kReplacementChar = 0xFFFD;

// The UTF-16 form of a UTF-8 text, or nullopt when the text is not well-formed UTF-8 (the whole
// text is checked, also the part beyond max). When max >= 0 the copy is cut to at most max units.
// May throw std::bad_alloc (call from inside tarvo::guarded).
std::optional<Units> utf82uchar(std::string_view text, int max = -1);
inline std::optional<Units> utf82uchar(const char* text, int max = -1)
{
    return utf82uchar(std::string_view(text), max);
}

// The UTF-8 form of a UTF-16 text in a heap string (unpaired surrogates as U+FFFD).
// May throw std::bad_alloc.
std::string uchar2utf8(UnitsView units);

// The UTF-8 form in a result block, cut after the last whole character that fits into kMaxText
// bytes; nullptr when no block could be had.
char* uchar2utf8_result(UnitsView units) noexcept;

// Number of leading units whose UTF-8 form fits into max_bytes without cutting a character.
std::size_t units_fitting(UnitsView units, std::size_t max_bytes) noexcept;

// Appends to a text result under construction, never past kMaxUnits units.
void append_capped(Units& out, UnitsView s);
void append_capped(Units& out, char16_t unit);
// Appends count units of pad repeated from its first unit (the last copy cut), capped likewise.
void append_cycled(Units& out, UnitsView pad, long long count);

// Formats a timestamp with an ICU date pattern (UTF-8) for a locale ID (nullptr: ICU's default
// locale) into a result block; nullptr for SQL NULL. Shared by the u_ date-name functions.
char* intern_u_format_date(const ISC_TIMESTAMP* ts, const char* pattern, const char* locale) noexcept;

// Replaces find by repl in src (all occurrences or the first; exact units or ICU's case folding).
// An empty find gives the empty text. Stops once the result holds limit units.
Units intern_u_replacestring(UnitsView src, UnitsView find, UnitsView repl, int all, int nocase,
                             std::size_t limit = std::u16string::npos);

}  // namespace tarvo
