// MD5 (RFC 1321). The byte count is 32 bits wide, so the length field is exact for every message
// shorter than 512 MiB, far more than any text this library digests.
#include "tarvo/md5.h"

#include <cstdlib>
#include <cstring>

namespace tarvo {
namespace {

// Capacity of the buffer that md5_init allocates. md5_update leaves at most 63 bytes in it, so at
// least 961 bytes of new input fit after each update.
inline constexpr std::size_t kStagingSize = 1024;

// The RFC 1321 padding: one bit, then zeros.
constexpr unsigned char MD5_PADDING[64] = {0x80};

// The length field fills the last eight bytes of the final block.
inline constexpr std::uint32_t kLengthAt = 56;

constexpr std::uint32_t kStart[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};

constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// One row per round. Every amount lies between 4 and 23, which keeps both shifts in rotl below the
// word width.
constexpr int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

// n must be 1 to 31: with n = 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
inline std::uint32_t rotl(std::uint32_t x, int n) noexcept { return (x << n) | (x >> (32 - n)); }

inline std::uint32_t word_at(const unsigned char* p) noexcept
{
    // Assembled byte by byte, low byte first, so the result depends on neither the host's byte
    // order nor the alignment of p: 01 02 03 04 gives 0x04030201. Each byte is widened before
    // shifting, since p[3] << 24 as a signed int could overflow.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The four auxiliary functions and one step of each round.
#define TARVO_MD5_F(x, y, z) (((x) & (y)) | (~(x) & (z)))
#define TARVO_MD5_G(x, y, z) (((x) & (z)) | ((y) & ~(z)))
#define TARVO_MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define TARVO_MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// Uses the caller's x array and overwrites only its first variable. Callers rotate the argument
// order (a b c d, then d a b c, and so on) instead of moving values between the four variables, so
// the order of the steps matters.
#define TARVO_MD5_STEP(f, a, b, c, d, k, i) a = b + rotl(a + f(b, c, d) + x[k] + kSine[i], kShift[i])

// The RFC 1321 transform of one 64-byte block, added into the chaining values.
void md5_encode(const unsigned char* block, md5_context* context) noexcept
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = word_at(block + 4 * i);
    std::uint32_t a = context->state[0], b = context->state[1], c = context->state[2], d = context->state[3];
    for (int i = 0; i < 16; i += 4) {
        TARVO_MD5_STEP(TARVO_MD5_F, a, b, c, d, i, i);
        TARVO_MD5_STEP(TARVO_MD5_F, d, a, b, c, i + 1, i + 1);
        TARVO_MD5_STEP(TARVO_MD5_F, c, d, a, b, i + 2, i + 2);
        TARVO_MD5_STEP(TARVO_MD5_F, b, c, d, a, i + 3, i + 3);
    }
    for (int i = 16; i < 32; i += 4) {
        // The second round takes the message words five apart: i = 16 gives 1, 6, 11, 0, and i =
        // 20 goes on with 5.
        TARVO_MD5_STEP(TARVO_MD5_G, a, b, c, d, (5 * i + 1) % 16, i);
        TARVO_MD5_STEP(TARVO_MD5_G, d, a, b, c, (5 * i + 6) % 16, i + 1);
        TARVO_MD5_STEP(TARVO_MD5_G, c, d, a, b, (5 * i + 11) % 16, i + 2);
        TARVO_MD5_STEP(TARVO_MD5_G, b, c, d, a, (5 * i + 16) % 16, i + 3);
    }
    for (int i = 32; i < 48; i += 4) {
        // Here the words are three apart: i = 32 gives 5, 8, 11, 14.
        TARVO_MD5_STEP(TARVO_MD5_H, a, b, c, d, (3 * i + 5) % 16, i);
        TARVO_MD5_STEP(TARVO_MD5_H, d, a, b, c, (3 * i + 8) % 16, i + 1);
        TARVO_MD5_STEP(TARVO_MD5_H, c, d, a, b, (3 * i + 11) % 16, i + 2);
        TARVO_MD5_STEP(TARVO_MD5_H, b, c, d, a, (3 * i + 14) % 16, i + 3);
    }
    for (int i = 48; i < 64; i += 4) {
        // Seven apart in the last round: i = 48 gives 0, 7, 14, 5.
        TARVO_MD5_STEP(TARVO_MD5_I, a, b, c, d, (7 * i) % 16, i);
        TARVO_MD5_STEP(TARVO_MD5_I, d, a, b, c, (7 * i + 7) % 16, i + 1);
        TARVO_MD5_STEP(TARVO_MD5_I, c, d, a, b, (7 * i + 14) % 16, i + 2);
        TARVO_MD5_STEP(TARVO_MD5_I, b, c, d, a, (7 * i + 21) % 16, i + 3);
    }
    context->state[0] += a;
    context->state[1] += b;
    context->state[2] += c;
    context->state[3] += d;
}

void md5_memcopy(unsigned char* to, const unsigned char* from, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
}

void md5_memset(unsigned char* to, unsigned char value, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i) to[i] = value;
}

// The message length in bits, modulo 2^32, in the last eight bytes of the final block. The place is
// fixed (448 bits into the 512-bit block), so no caller can put it anywhere else.
void md5_addsize(unsigned char (&block)[64], std::uint32_t count) noexcept
{
    block[kLengthAt] = static_cast<unsigned char>(count << 3);
    block[kLengthAt + 1] = static_cast<unsigned char>(count >> 5);
    block[kLengthAt + 2] = static_cast<unsigned char>(count >> 13);
    block[kLengthAt + 3] = static_cast<unsigned char>(count >> 21);
    md5_memset(block + kLengthAt + 4, 0, 4);
}

// Digests every whole block among the staged bytes and moves the rest to the buffer's start, so
// that fewer than 64 bytes stay staged.
void digest_whole_blocks(md5_context* context) noexcept
{
    std::uint32_t done = 0;
    while (context->size - done >= 64) {
        md5_encode(context->buffer + done, context);
        done += 64;
        context->count += 64;
    }
    const std::uint32_t left = context->size - done;
    if (done) std::memmove(context->buffer, context->buffer + done, left);
    context->size = left;
}

// Leaves the buffer pointer alone, so each caller supplies its own storage.
void reset(md5_context* context) noexcept
{
    std::memcpy(context->state, kStart, sizeof kStart);
    context->size = 0;
    context->count = 0;
}

}  // namespace
}  // namespace tarvo

extern "C" TARVO_EXPORT void md5_init(md5_context* context)
{
    context->buffer = static_cast<unsigned char*>(std::calloc(tarvo::kStagingSize, 1));
    tarvo::reset(context);
}

extern "C" TARVO_EXPORT void md5_update(md5_context* context)
{
    tarvo::digest_whole_blocks(context);
}

extern "C" TARVO_EXPORT void md5_final(unsigned char digest[16], md5_context* context)
{
    // A caller that staged a block or more since its last update gets those blocks digested here
    // rather than copied past the end of the final block: the digest is then that of every byte it
    // staged, as if it had called md5_update once more.
    tarvo::digest_whole_blocks(context);
    unsigned char block[64];
    tarvo::md5_memcopy(block, context->buffer, context->size);
    if (context->size >= 56) {
        tarvo::md5_memcopy(block + context->size, tarvo::MD5_PADDING, 64 - context->size);
        tarvo::md5_encode(block, context);
        context->count += context->size;
        context->size = 0;
        tarvo::md5_memset(block, 0, 56);
    } else {
        context->count += context->size;
        tarvo::md5_memcopy(block + context->size, tarvo::MD5_PADDING, 56 - context->size);
    }
    tarvo::md5_addsize(block, context->count);
    tarvo::md5_encode(block, context);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<unsigned char>(context->state[i] >> (8 * j));
}

// Whole blocks are digested straight from the input; only the last partial block is staged, in a
// 64-byte area on the stack, so the one-shot digest allocates nothing.
extern "C" TARVO_EXPORT unsigned char* md5(const unsigned char* input, std::uint32_t length, unsigned char digest[16])
{
    unsigned char tail[64];
    md5_context context;
    tarvo::reset(&context);
    // A stack array works here because md5_final only reads the buffer and does not free it.
    context.buffer = tail;
    std::uint32_t done = 0;
    // Comparing the remaining length avoids computing done + 64, which could wrap for lengths near
    // 2^32.
    for (; length - done >= 64; done += 64) {
        tarvo::md5_encode(input + done, &context);
        context.count += 64;
    }
    context.size = length - done;
    // At most 63 bytes remain, so tail is large enough; for a length that is a multiple of 64
    // nothing is copied and md5_final digests padding and length alone.
    tarvo::md5_memcopy(tail, input + done, context.size);
    md5_final(digest, &context);
    return digest;
}
