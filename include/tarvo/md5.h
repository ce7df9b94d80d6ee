// The library's own MD5 message digest (RFC 1321): an incremental interface over a caller-filled
// staging buffer, and a one-shot digest of a byte range.
#pragma once

#include "tarvo/frame.h"

#include <cstdint>

extern "C" {

struct md5_context {
    std::uint32_t state[4];      // chaining values A, B, C, D
    unsigned char* buffer;       // staging buffer: the caller puts the message bytes here
    std::uint32_t size;          // bytes at the start of buffer not yet digested
    std::uint32_t count;         // message bytes digested so far
};

// Allocates a zeroed 1024-byte staging buffer with malloc and stores it in context->buffer (the
// caller frees it with free when done; nullptr when no memory is left); resets the counters and
// the chaining values.
TARVO_EXPORT void md5_init(md5_context* context);
// Digests every whole 64-byte block among the first context->size bytes of the buffer and moves
// the rest (fewer than 64 bytes) to its start.
TARVO_EXPORT void md5_update(md5_context* context);
// Digests any whole blocks still staged, pads and digests what is left and writes the 16-byte
// digest; the buffer is not freed.
TARVO_EXPORT void md5_final(unsigned char digest[16], md5_context* context);
// The digest of the first length bytes of input; returns digest.
TARVO_EXPORT unsigned char* md5(const unsigned char* input, std::uint32_t length, unsigned char digest[16]);

}  // extern "C"
