// Reading text blobs from, and writing them into, the server's blob records. Every blob function
// of the library reads and writes through these two operations and nowhere else.
#pragma once

#include "tarvo/frame.h"

#include <string>
#include <string_view>

namespace tarvo {

using Blob = blobcallback;   // the record the server hands in; BLOBCALLBACK is a pointer to it

// SQL NULL travels as a null blob handle (the record itself is always there).
inline bool blob_is_null(const Blob* b) noexcept { return !b || !b->blob_handle; }

// The bytes of the blob as they are stored, read segment by segment until blob_total_length bytes
// have arrived or the server delivers no more. A NULL blob gives an empty string. May throw
// std::bad_alloc (call from inside tarvo::guarded).
std::string read_blob_bytes(const Blob* b);

// The blob text: the bytes up to the first NUL, trailing white space (isspace in the server's
// locale) removed.
std::string read_blob_text(const Blob* b);

// Removes trailing white space from a text view.
std::string_view trim_trailing_space(std::string_view s) noexcept;

// Appends bytes to a result blob in segments of at most 65535 bytes (what one segment length can
// carry). An empty text still writes one empty segment, so the result is an empty blob, not NULL.
void write_blob_bytes(Blob* out, std::string_view bytes) noexcept;

// Copies the stored bytes of a blob into a result blob, segment by segment as they arrive, through
// one work buffer (no whitespace removed, no whole copy in memory), until blob_total_length bytes
// have passed or the server delivers no more. A NULL blob copies nothing. May throw std::bad_alloc.
void copy_blob_segments(const Blob* from, Blob* out);

}  // namespace tarvo

// The blob text in a result block (to_result non-zero, cut at 32767 bytes) or in a heap block from
// malloc of the text's length plus one, which the caller releases with free. A NULL blob (or a
// missing record) gives the empty text; nullptr only when no memory can be had. Exported for the
// modules that link against this one; not an SQL function.
extern "C" TARVO_EXPORT char* intern_blobaspchar(const tarvo::Blob* blob, int to_result);
