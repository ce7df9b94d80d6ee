// Making UUIDs: version 4 from the C library's pseudo-random generator, version 1 from the clock,
// a node identifier and a clock sequence that survives restarts in the state file "uuid.state".
#include "tarvo/uuid.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tarvo {

// ---- seeded random numbers -----------------------------------------------------------------

// The C library's generator is shared with the random-number functions, which may reseed it; it
// is seeded here once per process from the clock.
unsigned true_random() noexcept
{
    static std::once_flag seeded;
    std::call_once(seeded, [] {
        uuid_time_t t;
        get_system_time(&t);
        t >>= 10;
        std::srand(static_cast<unsigned>(static_cast<std::uint32_t>(t) ^ static_cast<std::uint32_t>(t >> 32)));
    });
    return static_cast<unsigned>(std::rand()) & 0xFFFFu;
}

int uuid_create_v4(uuid_record* uuid) noexcept
{
    unsigned r[12];
    for (unsigned& v : r) v = true_random();
    uuid->time_low = static_cast<std::uint32_t>(r[0]) << 16 | r[1];
    uuid->time_mid = static_cast<std::uint16_t>(r[2]);
    uuid->time_hi_and_version = static_cast<std::uint16_t>(r[3]);
    uuid->clock_seq_low = static_cast<std::uint8_t>(r[4]);
    uuid->clock_seq_hi_and_reserved = static_cast<std::uint8_t>(r[5]);
    for (int i = 0; i < 6; ++i) uuid->node[i] = static_cast<std::uint8_t>(r[6 + i]);
    uuid->time_hi_and_version = static_cast<std::uint16_t>((uuid->time_hi_and_version & 0x0FFF) | 0x4000);
    uuid->clock_seq_hi_and_reserved = static_cast<std::uint8_t>((uuid->clock_seq_hi_and_reserved & 0x3F) | 0x80);
    return 1;
}

// ---- the timestamp step --------------------------------------------------------------------

inline constexpr std::uint16_t kUuidsPerTick = 1024;

bool V1Clock::step(uuid_time_t now, uuid_time_t* timestamp) noexcept
{
    if (now != time_last) {
        uuids_this_tick = 0;
    } else if (uuids_this_tick < kUuidsPerTick) {
        ++uuids_this_tick;
    } else {
        return false;   // this reading is used up: wait for the clock to move
    }
    time_last = now;
    uuid_time_t t = now + uuids_this_tick;
    // The clock moves by 10 ticks a microsecond while the counter may have gone further on the
    // previous reading: never issue a timestamp at or below the last one.
    if (last_issued != 0 && t <= last_issued) t = last_issued + 1;
    last_issued = t;
    *timestamp = t;
    return true;
}

// ---- the state file ------------------------------------------------------------------------

void encode_state(const uuid_state& st, unsigned char out[kStateFileSize]) noexcept
{
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(st.timestamp >> (8 * i));
    std::memcpy(out + 8, st.node, 6);
    out[14] = static_cast<unsigned char>(st.clock_seq);
    out[15] = static_cast<unsigned char>(st.clock_seq >> 8);
}

void decode_state(const unsigned char* in, std::size_t n, uuid_state& st) noexcept
{
    unsigned char all[kStateFileSize];
    encode_state(st, all);
    std::memcpy(all, in, n < kStateFileSize ? n : kStateFileSize);
    st.timestamp = 0;
    for (int i = 7; i >= 0; --i) st.timestamp = st.timestamp << 8 | all[i];
    std::memcpy(st.node, all + 8, 6);
    st.clock_seq = static_cast<std::uint16_t>(all[14] | all[15] << 8);
}

std::string state_file_path()
{
    const char* dir = std::getenv("TMP");
    if (!dir) dir = std::getenv("TEMP");
    if (!dir) dir = "/tmp";
    return std::string(dir) + "/uuid.state";
}

namespace {

// The state file lives in a directory that other users may write, so it is opened in the safe
// form: a symbolic link planted at its path is never followed (O_NOFOLLOW), a FIFO or device
// there neither blocks nor is used (O_NONBLOCK, then only a regular file counts), and a file with
// further hard links is never written (it could be another file of ours). A new file is made
// with no write permission for anyone else.
inline constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
inline constexpr mode_t kStateFileMode = 0644;

class Fd {
public:
    explicit Fd(int fd) noexcept : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0) close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const noexcept { return fd_; }
    bool regular_file(bool sole_link) const noexcept
    {
        struct stat s;
        if (fd_ < 0 || fstat(fd_, &s) != 0 || !S_ISREG(s.st_mode)) return false;
        return !sole_link || s.st_nlink == 1;
    }

private:
    int fd_;
};

// Reads up to 16 bytes into st (a short file leaves the later fields as they were). False when the
// file cannot be opened or read: the caller tries again on its next UUID.
bool read_state_file(uuid_state& st) noexcept
{
    try {
        const Fd fd(open(state_file_path().c_str(), O_RDONLY | kOpenFlags));
        if (!fd.regular_file(false)) return false;
        unsigned char bytes[kStateFileSize];
        std::size_t got = 0;
        while (got < sizeof bytes) {
            const ssize_t n = read(fd.get(), bytes + got, sizeof bytes - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return false;
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        decode_state(bytes, got, st);
        return true;
    } catch (...) {
        return false;
    }
}

// Writes the 16 bytes of st. Failure is silent: the UUID is made all the same.
void write_state_file(const uuid_state& st) noexcept
{
    try {
        const Fd fd(open(state_file_path().c_str(), O_WRONLY | O_CREAT | kOpenFlags, kStateFileMode));
        if (!fd.regular_file(true)) return;
        unsigned char bytes[kStateFileSize];
        encode_state(st, bytes);
        // Overwrite in place, then cut anything beyond: a reader never sees an empty file.
        if (pwrite(fd.get(), bytes, sizeof bytes, 0) == static_cast<ssize_t>(sizeof bytes))
            (void)!ftruncate(fd.get(), static_cast<off_t>(sizeof bytes));
    } catch (...) {
    }
}

// ---- version 1 -----------------------------------------------------------------------------

inline constexpr uuid_time_t kSaveInterval = 100000000;   // 10 seconds of UUID time

// Everything a version-1 UUID reads and updates; one generation holds the lock from its clock
// reading to its state update, so no two can interleave.
struct V1State {
    std::mutex lock;
    V1Clock clock;
    uuid_state st;
    bool state_read = false;
    uuid_time_t next_save = 0;
    bool save_scheduled = false;
};

V1State& v1_state()
{
    static V1State state;
    return state;
}

}  // namespace

int uuid_create_v1(uuid_record* uuid, int random) noexcept
{
    V1State& g = v1_state();
    const std::lock_guard<std::mutex> hold(g.lock);

    uuid_time_t timestamp;
    for (;;) {
        uuid_time_t now;
        get_system_time(&now);
        if (g.clock.step(now, &timestamp)) break;
    }

    unsigned char node[6];
    get_ieee_node_identifier(node, random);

    std::uint16_t clock_seq;
    if (!g.state_read && read_state_file(g.st)) g.state_read = true;
    if (!g.state_read || std::memcmp(node, g.st.node, 6) != 0)
        clock_seq = static_cast<std::uint16_t>(true_random());
    else if (timestamp < g.st.timestamp)
        clock_seq = static_cast<std::uint16_t>(g.st.clock_seq + 1);   // the clock went back
    else
        clock_seq = g.st.clock_seq;

    uuid->time_low = static_cast<std::uint32_t>(timestamp);
    uuid->time_mid = static_cast<std::uint16_t>(timestamp >> 32);
    uuid->time_hi_and_version = static_cast<std::uint16_t>(((timestamp >> 48) & 0x0FFF) | 0x1000);
    uuid->clock_seq_low = static_cast<std::uint8_t>(clock_seq);
    uuid->clock_seq_hi_and_reserved = static_cast<std::uint8_t>(((clock_seq & 0x3F00) >> 8) | 0x80);
    std::memcpy(uuid->node, node, 6);

    if (!g.save_scheduled) {
        g.next_save = timestamp;
        g.save_scheduled = true;
    }
    g.st.timestamp = timestamp;
    std::memcpy(g.st.node, node, 6);
    g.st.clock_seq = clock_seq;
    if (timestamp >= g.next_save) {
        write_state_file(g.st);
        g.next_save = timestamp + kSaveInterval;
    }
    return 1;
}

}  // namespace tarvo
