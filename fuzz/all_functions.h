// The table of every entry point of the catalog, generated at build time for the all_functions
// harness.
#pragma once

#include "tarvo/entry_points.h"

#include <cstddef>

namespace tarvo_fuzz {

enum class Kind : unsigned char { Integer, SmallInt, BigInt, Double, Timestamp, Date, Time, Text, Blob };
enum class Result : unsigned char {
    Integer, IntegerByValue, SmallInt, BigInt, Double, Timestamp, Date, Time, Text, Blob
};

struct Arg {
    Kind kind;
    bool nullable;      // declared NULL: SQL NULL arrives as a null pointer, else as a zero value
    unsigned max_bytes; // a text argument: the most bytes its CSTRING declaration delivers
};

inline constexpr std::size_t kMaxArgs = tarvo::kMaxEntryArgs;

struct Entry {
    const char* name;
    void (*entry)();
    Result result;
    bool free_it;
    unsigned char arg_count;   // the output blob record included
    unsigned char blob_param;  // 1-based position of the output blob record, 0 when none
    Arg args[kMaxArgs];
};

extern const Entry kEntries[];
extern const std::size_t kEntryCount;

}  // namespace tarvo_fuzz
