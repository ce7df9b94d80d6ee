// Replacing a text inside another and quoting a text as a spreadsheet field: shared by the text
// functions, which return their result in a result block, and the blob functions, which need the
// whole result of a text of any length.
#pragma once

#include "tarvo/frame.h"

#include <cstddef>
#include <string>
#include <string_view>

extern "C" {

// Replaces find by repl in s: only the first occurrence when *all is 0, every non-overlapping one
// from the left otherwise; with *nocase non-zero bytes match when their upper-case forms under
// StringUpTab are equal. An empty find gives the empty text.
// With to_result non-zero the result is a result block for the server (cut at 32767 bytes);
// with to_result zero it is a heap block from malloc of exactly the result's length plus one,
// which the caller releases with free. A null pointer argument, or no memory, gives nullptr.
TARVO_EXPORT char* intern_replacestring(const char* s, const char* find, const char* repl, const int* all,
                                        const int* nocase, int to_result);

// s as a double-quoted field for a spreadsheet import (quotes doubled, carriage returns left out,
// at most kExcelContent bytes between the quotes). Result block or malloc'd heap block of exactly
// the field's length plus one, as above; nullptr for a null s.
TARVO_EXPORT char* intern_excelstring(const char* s, int to_result);
}

namespace tarvo {

// The longest content written between the quotes of a spreadsheet field; with the two quotes
// and the terminator a field always fits in 32000 bytes.
inline constexpr std::size_t kExcelContent = 31997;

// The whole replacement result, without any length limit (for blob texts). Throws std::bad_alloc.
std::string replace_string(std::string_view s, std::string_view find, std::string_view repl, bool all,
                           bool nocase);

// The spreadsheet field of s. Throws std::bad_alloc.
std::string excel_field(std::string_view s);

}  // namespace tarvo
