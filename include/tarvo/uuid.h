// RFC 4122 UUIDs: the binary record, the generator of version-1 (time-based) and version-4
// (random) UUIDs with its process-wide state, and the standard (36 characters) and compressed
// (22 characters) text forms.
#pragma once

#include "tarvo/frame.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace tarvo {

// The binary UUID; integer fields in host byte order while in memory.
struct uuid_record {
    std::uint32_t time_low;
    std::uint16_t time_mid;
    std::uint16_t time_hi_and_version;
    std::uint8_t clock_seq_hi_and_reserved;
    std::uint8_t clock_seq_low;
    std::uint8_t node[6];
};
static_assert(sizeof(uuid_record) == 16);

// A UUID timestamp: 100-nanosecond ticks since 15 October 1582 00:00:00 UTC.
using uuid_time_t = std::uint64_t;
// Ticks from 15 October 1582 to 1 January 1970.
inline constexpr uuid_time_t kUuidEpochOffset = 0x01B21DD213814000ull;

// ---- system services -----------------------------------------------------------------------

// The current UUID timestamp (microsecond resolution: it moves in steps of 10 ticks).
void get_system_time(uuid_time_t* timestamp) noexcept;
// The MD5 digest of some system statistics, the time of day and the host name.
void get_random_info(unsigned char seed[16]) noexcept;
// 0 and the hardware address of "eth0", or -1 when it cannot be had.
int get_mac_address(unsigned char node[6]) noexcept;
// The node of the MAC variant (random == 0) or the random variant, each made once per process.
// Without "eth0" both variants have the random node, whose first byte has bit 0x80 set.
void get_ieee_node_identifier(unsigned char node[6], int random) noexcept;

// ---- generation -----------------------------------------------------------------------------

// A pseudo-random value 0 to 65535 from the C library's generator, seeded once per process.
unsigned true_random() noexcept;
int uuid_create_v4(uuid_record* uuid) noexcept;
// random == 0: the MAC node, otherwise the random node.
int uuid_create_v1(uuid_record* uuid, int random) noexcept;

// The timestamp step of version-1 generation, apart so that it can be driven by any clock.
// The per-reading counter lets up to 1024 UUIDs share one clock reading, but the clock moves in
// steps of 10 ticks: so every timestamp is also kept above the last one issued, which makes the
// timestamps of a process strictly increasing however fast UUIDs are made.
struct V1Clock {
    uuid_time_t time_last = 0;            // clock reading of the previous UUID
    std::uint16_t uuids_this_tick = 0;    // UUIDs made on that reading beyond the first
    uuid_time_t last_issued = 0;          // timestamp of the previous UUID (0: none yet)

    // Takes one clock reading. False when 1025 UUIDs already used this reading: the caller reads
    // the clock again. Otherwise stores the new timestamp.
    bool step(uuid_time_t now, uuid_time_t* timestamp) noexcept;
};

// The 16 bytes of the state file: timestamp (8 bytes), node (6), clock sequence (2), integers
// least significant byte first.
struct uuid_state {
    uuid_time_t timestamp = 0;
    unsigned char node[6] = {};
    std::uint16_t clock_seq = 0;
};
inline constexpr std::size_t kStateFileSize = 16;
void encode_state(const uuid_state& st, unsigned char out[kStateFileSize]) noexcept;
// Decodes the first n bytes (n <= 16); the fields beyond them keep their values.
void decode_state(const unsigned char* in, std::size_t n, uuid_state& st) noexcept;
// "$TMP/uuid.state", else "$TEMP/uuid.state", else "/tmp/uuid.state".
std::string state_file_path();

// ---- text forms -----------------------------------------------------------------------------

inline constexpr std::size_t kGuidLength = 36;
inline constexpr std::size_t kComprLength = 22;

// The standard form, lower case, and its NUL: out holds at least 37 bytes.
char* _uuid_to_guid(const uuid_record* uuid, char* out) noexcept;
// Parses the standard form by position (the characters at the hyphen places are not looked at).
uuid_record* guid_to__uuid(const char* text, uuid_record* uuid) noexcept;
// The compressed form and its NUL: out holds at least 23 bytes.
char* _uuid_to_uuid(const uuid_record* uuid, char* out) noexcept;
// Parses the compressed form; characters without a value count as 0.
uuid_record* uuid_to__uuid(const char* text, uuid_record* uuid) noexcept;
// The value of a character of the compressed form's alphabet, or -1.
int sq_to_int(char c) noexcept;
// The creation time of a version-1 UUID, broken down in local time; 1970-01-01 00:00:00 when it
// lies outside 1970 to 2038-01-19 03:14:07 UTC.
std::tm get__uuid_timestamp(const uuid_record* uuid) noexcept;

}  // namespace tarvo
