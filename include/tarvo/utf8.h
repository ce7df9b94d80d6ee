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

// The bytes a text result declared CSTRING(n) CHARACTER SET UTF8 can carry: the server reads four
// bytes for each declared character and no more, so a longer text would reach it cut through a
// character. The u_ texts are declared CSTRING(8191) at most.
constexpr std::size_t utf8_declared_bytes(std::size_t characters) noexcept { return characters * 4; }
inline constexpr std::size_t kMaxUtf8Text = utf8_declared_bytes(8191);   // 32764

// Every UTF-16 unit becomes at least one UTF-8 byte, so a text result never holds more than
// kMaxUnits units; builders of text results stop there and spare the work (and the memory) of
// units that could never reach the result block.
inline constexpr std::size_t kMaxUnits = kMaxUtf8Text;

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

// The UTF-8 form in a result block, cut after the last whole character that fits into max_bytes
// (what the result's declaration carries); nullptr when no block could be had. A text with more
// characters than the declaration then meets the server's own string truncation error, never a
// character cut in two.
char* uchar2utf8_result(UnitsView units, std::size_t max_bytes = kMaxUtf8Text) noexcept;

// Number of leading units whose UTF-8 form fits into max_bytes without cutting a character.
std::size_t units_fitting(UnitsView units, std::size_t max_bytes) noexcept;

// Appends to a text result under construction, never past kMaxUnits units.
void append_capped(Units& out, UnitsView s);
void append_capped(Units& out, char16_t unit);
// Appends count units of pad repeated from its first unit (the last copy cut), capped likewise.
void append_cycled(Units& out, UnitsView pad, long long count);

// A date pattern and a locale ID made fit for ICU's date formatter, or nullopt when ICU cannot take
// them safely: a pattern that is not well-formed UTF-8, or a locale ID from which ICU builds only a
// bogus locale (a malformed keyword list such as "@=" or "de@calendar=", a first field of 12 bytes
// or more, too long a key or too many keywords), which some of its formatters dereference without
// a check. locale nullptr stands for ICU's default locale; should the server's environment give
// ICU a bogus default, the root locale speaks instead, whose names ICU prints for such a default
// anyway. May throw std::bad_alloc.
struct DateFormatInput {
    Units pattern;        // the pattern in UTF-16
    const char* locale;   // the ID as udat_open takes it; nullptr: ICU's default locale
};
std::optional<DateFormatInput> date_format_input(const char* pattern, const char* locale);

// Formats a timestamp with an ICU date pattern (UTF-8) for a locale ID (nullptr: ICU's default
// locale) into a result block cut within max_bytes; nullptr for SQL NULL, also for a pattern or
// locale that date_format_input refuses. Shared by the u_ date-name functions.
char* intern_u_format_date(const ISC_TIMESTAMP* ts, const char* pattern, const char* locale,
                           std::size_t max_bytes = kMaxUtf8Text) noexcept;

// Replaces find by repl in src (all occurrences or the first; exact units or ICU's case folding).
// An empty find gives the empty text. Stops once the result holds limit units.
Units intern_u_replacestring(UnitsView src, UnitsView find, UnitsView repl, int all, int nocase,
                             std::size_t limit = std::u16string::npos);

}  // namespace tarvo
