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
// n bytes from the kernel's random source (getrandom, else /dev/urandom); false when neither
// gives them. Never the C library's generator: the random-number functions reseed that one with
// the clock, so its values repeat and can be predicted.
bool random_bytes(void* out, std::size_t n) noexcept;
// How many times this process was forked from the one that loaded the module: a change tells
// state made before a fork, which the child must not share with its parent.
unsigned process_generation() noexcept;
// 0 and the hardware address of "eth0", or -1 when it cannot be had.
int get_mac_address(unsigned char node[6]) noexcept;
// The node of the MAC variant (random == 0) or the random variant, each made once per process
// (a forked child makes its own). The random node is 48 bits from the kernel's random source
// with bit 0x80 of its first byte set; without "eth0" the MAC variant has it too. False when no
// random node can be had.
bool get_ieee_node_identifier(unsigned char node[6], int random) noexcept;

// ---- generation -----------------------------------------------------------------------------

// A version-4 UUID: 122 bits from random_bytes. 1, or 0 when there are no random bytes.
int uuid_create_v4(uuid_record* uuid) noexcept;
// A version-1 UUID; random == 0: the MAC node, otherwise the random node. 1, or 0 when a random
// node or clock sequence was needed and none could be had.
//
// What keeps them unique: within a process one lock orders every version-1 UUID and their
// timestamps strictly increase (V1Clock). The random variant has a random node and a random
// clock sequence of its own process, so it needs no state. The MAC node is shared by every
// process of the host, so the MAC variant takes its clock sequence from the state file, under an
// exclusive lock, together with a range of time: the end of the range is saved (and synced)
// before any timestamp of it is handed out, and the process comes back for a new range when the
// old one is used up. The clock sequence is advanced whenever the saved end is not behind the
// range asked for: another process holds time there, or this host made UUIDs there before a
// restart or a clock step. A process that cannot keep the state draws a clock sequence of its
// own at random.
int uuid_create_v1(uuid_record* uuid, int random) noexcept;

// The clock version-1 generation reads: get_system_time, unless a test drives it (nullptr gives
// get_system_time back). Not exported.
using UuidClock = void (*)(uuid_time_t*) noexcept;
void set_uuid_clock(UuidClock clock) noexcept;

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
// least significant byte first. The timestamp is the end of the range of time last reserved
// with that node and clock sequence: no UUID of theirs has a timestamp at or beyond it.
struct uuid_state {
    uuid_time_t timestamp = 0;
    unsigned char node[6] = {};
    std::uint16_t clock_seq = 0;
};
inline constexpr std::size_t kStateFileSize = 16;
void encode_state(const uuid_state& st, unsigned char out[kStateFileSize]) noexcept;
// Decodes the first n bytes (n <= 16); the fields beyond them keep their values.
void decode_state(const unsigned char* in, std::size_t n, uuid_state& st) noexcept;

// A range of time reserved at a time, and so the longest a process goes without the state file.
inline constexpr uuid_time_t kReservedTicks = 100000000;   // 10 seconds

// The clock sequence of a range that begins at from, given the state read (nullptr when there is
// none, or it is shorter than 16 bytes): the stored one when its node is node and its range ended
// before from, the stored one + 1 when its range reaches from, fresh for another node or no state.
std::uint16_t next_clock_seq(const uuid_state* stored, const unsigned char node[6], uuid_time_t from,
                             std::uint16_t fresh) noexcept;

// The folder of the state file: TARVO_UUID_STATE_DIR, else TMP, else TEMP, else "/tmp" (the
// first that is set and not empty), when it belongs to this process's user and nobody else may
// write it; otherwise its subfolder "tarvo-UID" (UID: the user's number), made with mode 0700,
// on the same terms. "" when neither can be used: the process then keeps no state. Opens the
// folder it names, without following a symbolic link at the subfolder, and hands the descriptor
// to fd (closed by the caller) when fd is not nullptr.
std::string state_directory(int* fd = nullptr);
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
