// Pieces of the single-byte text functions that other families and the text files share.
//
// Single-byte texts arrive as NUL-terminated CSTRINGs; every length and position counts bytes, and
// character classes are the C library's in the locale the server runs in (the library never sets
// one).
#pragma once

#include "tarvo/frame.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

// -1 when the byte c occurs among the bytes of set, 0 when it does not. c comes by value and the
// result is returned directly, outside the call frame. A NUL c never occurs (the terminator is not
// part of the set), and a null set is an empty set.
extern "C" TARVO_EXPORT int findchar(char c, const char* set);

// Returns the very pointer it was given; reads and allocates nothing.
extern "C" TARVO_EXPORT void* r_c(void* p);

namespace tarvo {

// s mapped through StringUpTab. to_result != 0: into a result block (cut at kMaxText bytes);
// to_result == 0: into a malloc block of strlen(s) + 1 bytes that the caller frees with free().
// s must not be null; nullptr when no memory could be had.
char* intern_upper(const char* s, int to_result) noexcept;

inline std::string_view text_of(const char* s) noexcept { return {s, std::strlen(s)}; }

inline bool is_space(char c) noexcept { return std::isspace(static_cast<unsigned char>(c)) != 0; }
inline bool is_alnum(char c) noexcept { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
inline bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// Writes a text byte by byte straight into a result block: the per-byte path of the functions that
// walk their text once. Bytes past kMaxText are dropped; a writer that is never released frees its
// block (it never reached the server).
class ByteWriter {
public:
    // The block comes from the server's allocator, which has no release of its own for us: every
    // path through a function that makes a writer must end in release(). (In the tests, where the
    // allocator is malloc, LeakSanitizer reports a writer that was dropped.)
    ByteWriter() noexcept : buf_(static_cast<char*>(result_block())) {}
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    bool ok() const noexcept { return buf_ != nullptr; }
    std::size_t size() const noexcept { return len_; }
    bool full() const noexcept { return len_ >= kMaxText; }
    void push(char c) noexcept
    {
        if (buf_ && len_ < kMaxText) buf_[len_++] = c;
    }
    void truncate(std::size_t n) noexcept
    {
        if (n < len_) len_ = n;
    }
    char* release() noexcept
    {
        char* out = buf_;
        if (out) out[len_] = '\0';
        buf_ = nullptr;
        return out;
    }

private:
    char* buf_;
    std::size_t len_ = 0;
};

// Membership of a byte in a set text, as findchar answers it, as a bool.
inline bool in_set(char c, const char* set) noexcept { return c != '\0' && std::strchr(set, c) != nullptr; }

}  // namespace tarvo
