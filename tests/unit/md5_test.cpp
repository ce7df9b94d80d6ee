// The library's MD5 against the RFC 1321 test suite and against OpenSSL's digest, one-shot and
// incremental, and the text function encryptmd5.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/md5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>


namespace {

using tarvo_test::take_text;

// Writes the high half of each byte first, so 0xd4 becomes "d4". The bytes must be unsigned: a
// negative value would index outside the digit table.
std::string hex(const unsigned char* d, std::size_t n = 16)
{
    static constexpr char k[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s.push_back(k[d[i] >> 4]);
        s.push_back(k[d[i] & 15]);
    }
    return s;
}

std::string ours(const std::string& bytes)
{
    unsigned char d[16];
    // The one-shot call fills 16 bytes and returns the buffer it was given. The length parameter
    // has 32 bits, so longer inputs would be cut by the cast; the largest in these tests is 16
    // MiB. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(md5(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), d), d);
    return hex(d);
}

std::string openssl(const std::string& bytes)
{
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), d, &n, EVP_md5(), nullptr);
    return hex(d, n);
}

// Bytes of every value, 0x00 and 0x80..0xFF included.
std::string pattern(std::size_t n, unsigned seed = 1)
{
    // The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes
    // everywhere and a failing length can be reproduced.
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

TEST(Md5Digest, Rfc1321TestSuite)
{
    const struct {
        const char* message;
        const char* digest;
    } suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : suite) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ours(c.message), c.digest);
        EXPECT_EQ(take_text(encryptmd5(c.message)), c.digest);
    }
    // A null argument gives no text at all, not the digest of an empty message.
    EXPECT_EQ(take_text(encryptmd5(nullptr)), std::nullopt);
}

// Every length through the one- and two-block paddings and several block and staging sizes.
TEST(Md5Digest, EveryLengthAgainstOpenSsl)
{
    const std::string all = pattern(2100);
    // Padding adds one byte and an 8-byte length, so 55 bytes still fit one block while 56 need a
    // second. ASSERT stops at the first wrong length instead of reporting up to 2101 of them.
    for (std::size_t n = 0; n <= all.size(); ++n) {
        const std::string m = all.substr(0, n);
        ASSERT_EQ(ours(m), openssl(m)) << "length " << n;
    }
    // These sizes end at different places in a block: 65535 leaves 63 bytes over, 65536 none and
    // 1000003 three.
    for (std::size_t n : {5000u, 65535u, 65536u, 1000003u, 16u << 20}) {
        const std::string m = pattern(n, static_cast<unsigned>(n));
        EXPECT_EQ(ours(m), openssl(m)) << "length " << n;
    }
}

// The text function digests the bytes as they are: no conversion of bytes above 0x7F.
TEST(Md5Digest, EncryptMd5TakesRawBytes)
{
    std::string text;
    // Starts at 1 because a zero byte would end the C string. The 255 bytes are then doubled four
    // times.
    for (int c = 1; c < 256; ++c) text.push_back(static_cast<char>(c));
    for (int i = 0; i < 4; ++i) text += text;   // 4080 bytes
    const auto out = take_text(encryptmd5(text.c_str()));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), 32u);
    EXPECT_EQ(*out, openssl(text));
    // A conversion to UTF-8 would turn the single byte 0xE4 into two and change the digest.
    EXPECT_EQ(take_text(encryptmd5("M\xE4rz")), openssl("M\xE4rz"));
}

// The incremental interface: the caller fills the staging buffer in pieces of any size.
TEST(Md5Digest, IncrementalInPiecesOfAnySize)
{
    const std::string m = pattern(5000, 7);
    // The sizes lie around the padding limit of 56 and the block size of 64. 960 still fits: up to
    // 63 bytes may be left from the previous round, and 63 + 960 stays within the 1024 bytes of
    // the buffer.
    for (std::size_t piece : {1u, 7u, 55u, 56u, 63u, 64u, 65u, 500u, 960u}) {
        md5_context ctx;
        md5_init(&ctx);
        ASSERT_NE(ctx.buffer, nullptr);
        for (int i = 0; i < 1024; ++i) ASSERT_EQ(ctx.buffer[i], 0) << "staging buffer starts zeroed";
        std::size_t at = 0;
        while (at < m.size()) {
            const std::size_t n = std::min(piece, m.size() - at);
            // New bytes go behind those still staged, and size must be raised before md5_update.
            // With pieces of 7, the tenth brings 63 to 70; one block is consumed and 6 bytes
            // remain.
            std::memcpy(ctx.buffer + ctx.size, m.data() + at, n);
            ctx.size += static_cast<std::uint32_t>(n);
            at += n;
            md5_update(&ctx);
            ASSERT_LT(ctx.size, 64u);
        }
        unsigned char d[16];
        md5_final(d, &ctx);
        // The buffer set up by md5_init is released by the caller, and only after md5_final, which
        // still needs the staged rest.
        std::free(ctx.buffer);
        EXPECT_EQ(hex(d), openssl(m)) << "pieces of " << piece;
    }
}

// A caller that stages a block or more and goes straight to md5_final (no update in between) must
// not bring the server down nor have bytes copied past the final block: the staged blocks are
// digested first, so the digest is that of every byte staged.
TEST(Md5Digest, FinalDigestsWholeBlocksStillStaged)
{
    for (std::size_t staged : {64u, 65u, 119u, 120u, 128u, 1000u, 1024u}) {
        const std::string m = pattern(staged, 3);
        md5_context ctx;
        md5_init(&ctx);
        ASSERT_NE(ctx.buffer, nullptr);
        std::memcpy(ctx.buffer, m.data(), m.size());
        ctx.size = static_cast<std::uint32_t>(m.size());
        unsigned char d[16];
        md5_final(d, &ctx);
        std::free(ctx.buffer);
        EXPECT_EQ(hex(d), openssl(m)) << staged << " bytes staged";
    }
}

}  // namespace
