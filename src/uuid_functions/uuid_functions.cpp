// UUIDs for SQL: making them in the standard or the compressed form, converting between the two,
// and reading the version, the hardware address and the creation time out of a UUID.
#include "tarvo/uuid.h"

#include "tarvo/calendar.h"
#include "tarvo/entry_points.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tarvo {
namespace {

// The compressed form's alphabet: a character's value is its index.
inline constexpr std::string_view urlchars = "!*0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
static_assert(urlchars.size() == 64);

// These three texts go back to SQL as ordinary results, not as errors, so a query that looks for
// bad input has to compare against the exact wording.
inline constexpr char kNoGuid[] = "Input no RFC4122 UUID";
inline constexpr char kNoCompr[] = "Input no compressed UUID";
inline constexpr char kNoVersion[] = "no RFC4122 UUID";

bool is_hex(char c) noexcept { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hex_value(char c) noexcept
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// A group of the standard form converted as the C library converts a hexadecimal number.
long long group_value(const char* text, std::size_t at, std::size_t length) noexcept
{
    // Eight digits are the longest group, so the zeroed ninth byte always ends the string.
    // Conversion stops at the first character that is no hexadecimal digit: "12-4" gives 0x12.
    char group[9] = {};
    std::memcpy(group, text + at, length);
    // Only the eight-digit group starts at 0. Where long has 32 bits, strtol would cap ffffffff at
    // 7fffffff, hence the wider call.
    return at == 0 ? std::strtoll(group, nullptr, 16) : std::strtol(group, nullptr, 16);
}

// The 128 bits of the compressed form: node, clock_seq_low, clock_seq_hi_and_reserved,
// time_hi_and_version, time_mid, time_low, from the most significant bit down.
using u128 = unsigned __int128;

// Bit positions that uuid_to__uuid relies on: node 80 to 127, clock_seq_low 72 to 79,
// clock_seq_hi_and_reserved 64 to 71, time_hi_and_version 48 to 63, time_mid 32 to 47, time_low 0
// to 31. A change of order here must be mirrored there.
u128 compressed_bits(const uuid_record& u) noexcept
{
    u128 v = 0;
    for (unsigned char b : u.node) v = v << 8 | b;
    v = v << 8 | u.clock_seq_low;
    v = v << 8 | u.clock_seq_hi_and_reserved;
    v = v << 16 | u.time_hi_and_version;
    v = v << 16 | u.time_mid;
    v = v << 32 | u.time_low;
    return v;
}

// Node byte 0 from characters 25 and 26 of the standard form; -1 when they are not two
// hexadecimal digits (a UUID that cannot say whether its node is a hardware address).
int first_node_byte(const char* text) noexcept
{
    // The text must already be known to reach index 25; both callers check the length first.
    if (!is_hex(text[24]) || !is_hex(text[25])) return -1;
    return hex_value(text[24]) << 4 | hex_value(text[25]);
}

// The shape check of the compressed form admits every letter of the C library's locale; a text
// is a compressed UUID only when each of its 22 characters has a value in the alphabet.
bool compressed_uuid(const char* text) noexcept
{
    // Comes first because it also handles null and proves that 22 characters are there for the
    // loop to read.
    if (!check_uuidcompr(text)) return false;
    for (std::size_t i = 0; i < kComprLength; ++i)
        if (sq_to_int(text[i]) < 0) return false;
    return true;
}

char* mac_text(const uuid_record& u) noexcept
{
    // Six pairs of digits, five colons and the terminator make 18.
    char out[18];
    std::snprintf(out, sizeof out, "%02x:%02x:%02x:%02x:%02x:%02x", u.node[0], u.node[1], u.node[2], u.node[3],
                  u.node[4], u.node[5]);
    return text_result(out);
}

}  // namespace

// Lower-case hexadecimal with leading zeros, xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx.
char* _uuid_to_guid(const uuid_record* uuid, char* out) noexcept
{
    static constexpr char kHex[] = "0123456789abcdef";
    char* p = out;
    // Writes exactly the given number of digits, highest first: 0x2a with 4 digits uses shifts 12,
    // 8, 4 and 0 and gives 002a.
    const auto put = [&p](std::uint64_t v, int digits) {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) *p++ = kHex[(v >> shift) & 15];
    };
    put(uuid->time_low, 8);
    *p++ = '-';
    put(uuid->time_mid, 4);
    *p++ = '-';
    put(uuid->time_hi_and_version, 4);
    *p++ = '-';
    // The high clock byte comes first here, while the compressed form puts the low one in the
    // higher bits.
    put(uuid->clock_seq_hi_and_reserved, 2);
    put(uuid->clock_seq_low, 2);
    *p++ = '-';
    for (unsigned char b : uuid->node) put(b, 2);
    *p = '\0';
    return out;
}

// The offsets 0, 9, 14, 19 and 24 step over the hyphens at 8, 13, 18 and 23. Nothing is checked
// here, so callers run check_uuid first to be sure the text is long enough.
uuid_record* guid_to__uuid(const char* text, uuid_record* uuid) noexcept
{
    uuid->time_low = static_cast<std::uint32_t>(group_value(text, 0, 8));
    uuid->time_mid = static_cast<std::uint16_t>(group_value(text, 9, 4));
    uuid->time_hi_and_version = static_cast<std::uint16_t>(group_value(text, 14, 4));
    uuid->clock_seq_hi_and_reserved = static_cast<std::uint8_t>(group_value(text, 19, 2));
    uuid->clock_seq_low = static_cast<std::uint8_t>(group_value(text, 21, 2));
    for (std::size_t i = 0; i < 6; ++i) uuid->node[i] = static_cast<std::uint8_t>(group_value(text, 24 + 2 * i, 2));
    return uuid;
}

char* _uuid_to_uuid(const uuid_record* uuid, char* out) noexcept
{
    u128 v = compressed_bits(*uuid);
    // Filled from the right, six bits at a time. The last 21 characters take 126 bits, which
    // leaves two for the first, so it is one of '!', '*', '0' or '1'. If the low six bits are 42,
    // the last character is 'e'.
    for (std::size_t i = kComprLength; i-- > 0;) {
        out[i] = urlchars[static_cast<std::size_t>(v & 63)];
        v >>= 6;
    }
    out[kComprLength] = '\0';
    return out;
}

uuid_record* uuid_to__uuid(const char* text, uuid_record* uuid) noexcept
{
    u128 v = 0;
    for (std::size_t i = 0; i < kComprLength; ++i) {
        const int d = sq_to_int(text[i]);
        // A character outside the alphabet counts as 0 here, so callers reject such texts
        // beforehand with compressed_uuid.
        v = v << 6 | static_cast<unsigned>(d < 0 ? 0 : d);
    }
    // 22 characters carry 132 bits; the shifts above drop the 4 high bits of the first one.
    uuid->time_low = static_cast<std::uint32_t>(v);
    uuid->time_mid = static_cast<std::uint16_t>(v >> 32);
    uuid->time_hi_and_version = static_cast<std::uint16_t>(v >> 48);
    uuid->clock_seq_hi_and_reserved = static_cast<std::uint8_t>(v >> 64);
    uuid->clock_seq_low = static_cast<std::uint8_t>(v >> 72);
    for (int i = 0; i < 6; ++i) uuid->node[i] = static_cast<std::uint8_t>(v >> (120 - 8 * i));
    return uuid;
}

// The terminating zero is not part of the view, so '\0' gives -1 like any other foreign character.
int sq_to_int(char c) noexcept
{
    const auto pos = urlchars.find(c);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

std::tm get__uuid_timestamp(const uuid_record* uuid) noexcept
{
    // Callers make sure bit 0x1000 is set, so the exclusive-or clears it: 0x11ee becomes 0x01ee,
    // the top of the 60-bit time.
    const std::uint64_t t = static_cast<std::uint64_t>(uuid->time_hi_and_version ^ 0x1000) << 48 |
                            static_cast<std::uint64_t>(uuid->time_mid) << 32 | uuid->time_low;
    // The time counts steps of 100 nanoseconds, ten million to the second; the fraction is cut
    // off.
    const std::uint64_t seconds = (t - kUuidEpochOffset) / 10000000u;   // before 1970 this wraps: out of range
    std::tm fields{};
    // The limit is the largest signed 32-bit second count, in January 2038. Times within it come
    // out in the server's local zone; others become 1 January 1970, 00:00:00, whatever the zone.
    if (seconds <= 2147483647u) {
        const std::time_t s = static_cast<std::time_t>(seconds);
        localtime_r(&s, &fields);
    } else {
        const std::time_t zero = 0;
        gmtime_r(&zero, &fields);
    }
    return fields;
}

}  // namespace tarvo

using tarvo::uuid_record;

// Measures the leading run of hexadecimal digits and hyphens, wherever the hyphens stand. A text
// with a blank after the run still passes, one with a further digit does not.
extern "C" TARVO_EXPORT int check_uuid(const char* text)
{
    if (!text) return 0;
    std::size_t run = 0;
    while (text[run] && (tarvo::is_hex(text[run]) || text[run] == '-')) ++run;
    return run == tarvo::kGuidLength ? 1 : 0;
}

extern "C" TARVO_EXPORT int check_uuidcompr(const char* text)
{
    if (!text) return 0;
    std::size_t run = 0;
    for (; text[run]; ++run) {
        const char c = text[run];
        // The cast matters because isalnum is undefined for negative values other than EOF, which
        // bytes above 127 can be in a plain char.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '!' && c != '*') break;
    }
    return run == tarvo::kComprLength ? 1 : 0;
}

namespace {

char* guid_result(const uuid_record& u) noexcept
{
    char out[tarvo::kGuidLength + 1];
    return tarvo::text_result(tarvo::_uuid_to_guid(&u, out));
}

char* compr_result(const uuid_record& u) noexcept
{
    char out[tarvo::kComprLength + 1];
    return tarvo::text_result(tarvo::_uuid_to_uuid(&u, out));
}

// A new UUID in the standard (36 characters) or compressed (22) form; NULL in the rare case that
// the kernel gives no random bytes for it, rather than a UUID that might repeat.
char* new_uuid(int (*make)(uuid_record*, int), int random, bool compressed) noexcept
{
    uuid_record u;
    if (make(&u, random) != 1) return nullptr;
    return compressed ? compr_result(u) : guid_result(u);
}

int make_v4(uuid_record* u, int) noexcept { return tarvo::uuid_create_v4(u); }

}  // namespace

extern "C" TARVO_EXPORT char* uuid1mac() { return new_uuid(tarvo::uuid_create_v1, 0, false); }
extern "C" TARVO_EXPORT char* uuid1rand() { return new_uuid(tarvo::uuid_create_v1, 1, false); }
extern "C" TARVO_EXPORT char* uuid4() { return new_uuid(make_v4, 0, false); }
extern "C" TARVO_EXPORT char* uuid1maccompr() { return new_uuid(tarvo::uuid_create_v1, 0, true); }
extern "C" TARVO_EXPORT char* uuid1randcompr() { return new_uuid(tarvo::uuid_create_v1, 1, true); }
extern "C" TARVO_EXPORT char* uuid4compr() { return new_uuid(make_v4, 0, true); }

// Null gives null, but a malformed text gives a message; expanduuidcompr follows the same rule.
extern "C" TARVO_EXPORT char* compressuuid(const char* text)
{
    if (!text) return nullptr;
    if (!check_uuid(text)) return tarvo::text_result(tarvo::kNoGuid);
    uuid_record u;
    return compr_result(*tarvo::guid_to__uuid(text, &u));
}

extern "C" TARVO_EXPORT char* expanduuidcompr(const char* text)
{
    if (!text) return nullptr;
    if (!tarvo::compressed_uuid(text)) return tarvo::text_result(tarvo::kNoCompr);
    uuid_record u;
    return guid_result(*tarvo::uuid_to__uuid(text, &u));
}

extern "C" TARVO_EXPORT char* uuidversion(const char* text)
{
    if (!text) return nullptr;
    // The length must match exactly, so a trailing blank that check_uuid tolerates ends here.
    if (std::strlen(text) != tarvo::kGuidLength) return tarvo::text_result(tarvo::kNoVersion);
    const char c = text[14];
    if (c == '1') {
        const int node0 = tarvo::first_node_byte(text);
        if (node0 < 0) return tarvo::text_result(tarvo::kNoVersion);
        // The top bit of the first node byte decides: a node starting with 00 gives V1a, one
        // starting with a3 gives V1b.
        return tarvo::text_result((node0 & 0x80) ? "V1b" : "V1a");
    }
    // The signed casts give the same answer whether plain char is signed or not. '4' goes on to
    // give V4, '7' gives the message.
    if (static_cast<signed char>(c) > static_cast<signed char>('5')) return tarvo::text_result(tarvo::kNoVersion);
    const char version[3] = {'V', c, '\0'};
    return tarvo::text_result(version);
}

extern "C" TARVO_EXPORT char* uuid1macmac(const char* text)
{
    // check_uuid has to stand before text[14], since it proves that the index lies within the
    // text.
    if (!text || !check_uuid(text) || text[14] != '1') return nullptr;
    const int node0 = tarvo::first_node_byte(text);
    if (node0 < 0 || (node0 & 0x80)) return nullptr;
    uuid_record u;
    return tarvo::mac_text(*tarvo::guid_to__uuid(text, &u));
}

extern "C" TARVO_EXPORT char* uuid1maccomprmac(const char* text)
{
    if (!text || !tarvo::compressed_uuid(text)) return nullptr;
    uuid_record u;
    tarvo::uuid_to__uuid(text, &u);
    // The version shows in no single character of the compressed form, so the record is decoded
    // first and its bits are tested.
    if (!(u.time_hi_and_version & 0x1000) || (u.node[0] & 0x80)) return nullptr;
    return tarvo::mac_text(u);
}

extern "C" TARVO_EXPORT ISC_TIMESTAMP* uuid1timestamp(const char* text)
{
    if (!text || !check_uuid(text) || text[14] != '1') return nullptr;
    uuid_record u;
    tarvo::guid_to__uuid(text, &u);
    // Not implied by the test of text[14]: a group written "1-23" starts with '1' but converts to
    // 1, which lacks this bit.
    if (!(u.time_hi_and_version & 0x1000)) return nullptr;
    const std::tm fields = tarvo::get__uuid_timestamp(&u);
    return gen_ib_date(&fields);
}

extern "C" TARVO_EXPORT ISC_TIMESTAMP* uuid1comprtimestamp(const char* text)
{
    if (!text || !tarvo::compressed_uuid(text)) return nullptr;
    uuid_record u;
    tarvo::uuid_to__uuid(text, &u);
    if (!(u.time_hi_and_version & 0x1000)) return nullptr;
    return tarvo::timestamp_result(tarvo::encode(tarvo::get__uuid_timestamp(&u)));
}
