// The MD5 digest of a text as 32 lower-case hexadecimal digits.
#include "tarvo/entry_points.h"
#include "tarvo/md5.h"

#include <cstring>

// A NULL text gives NULL, but an empty one is still hashed.
extern "C" TARVO_EXPORT char* encryptmd5(const char* text)
{
    if (!text) return nullptr;
    unsigned char digest[16];
    md5(reinterpret_cast<const unsigned char*>(text), static_cast<std::uint32_t>(std::strlen(text)), digest);
    static constexpr char kHex[] = "0123456789abcdef";
    char hex[32];
    for (int i = 0; i < 16; ++i) {
        // High nibble first: a digest byte of 0x3A becomes "3a".
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 0x0F];
    }
    // hex has no terminating NUL, so its size is passed explicitly.
    return tarvo::text_result(std::string_view(hex, sizeof hex));
}
