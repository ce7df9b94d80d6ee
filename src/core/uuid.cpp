// Making UUIDs: version 4 from the kernel's random source, version 1 from the clock, a node
// identifier and a clock sequence that the processes of a host share, with the time they reserve,
// in the state file "uuid.state".
#include "tarvo/uuid.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

namespace tarvo {

// ---- version 4 -----------------------------------------------------------------------------

int uuid_create_v4(uuid_record* uuid) noexcept
{
    unsigned char r[16];
    if (!random_bytes(r, sizeof r)) return 0;
    std::memcpy(uuid, r, sizeof r);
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

std::uint16_t next_clock_seq(const uuid_state* stored, const unsigned char node[6], uuid_time_t from,
                             std::uint16_t fresh) noexcept
{
    if (!stored || std::memcmp(stored->node, node, 6) != 0) return fresh;
    // The stored range reaches the new one (a range still held, or UUIDs made before the clock
    // went back): only a clock sequence not used there keeps the new UUIDs apart.
    if (stored->timestamp >= from) return static_cast<std::uint16_t>(stored->clock_seq + 1);
    return stored->clock_seq;
}

namespace {

class Fd {
public:
    explicit Fd(int fd = -1) noexcept : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0) close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const noexcept { return fd_; }
    void reset(int fd) noexcept
    {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }
    int release() noexcept
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// A folder or file that this process's user owns and nobody else may write: nobody else can
// plant, replace or edit the state there.
bool private_to_us(int fd, bool directory) noexcept
{
    struct stat s;
    if (fd < 0 || fstat(fd, &s) != 0) return false;
    if (directory ? !S_ISDIR(s.st_mode) : !S_ISREG(s.st_mode)) return false;
    return s.st_uid == geteuid() && (s.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

const char* state_base() noexcept
{
    for (const char* name : {"TARVO_UUID_STATE_DIR", "TMP", "TEMP"}) {
        const char* dir = std::getenv(name);
        if (dir && *dir) return dir;
    }
    return "/tmp";
}

}  // namespace

std::string state_directory(int* fd_out)
{
    if (fd_out) *fd_out = -1;
    std::string path = state_base();
    Fd base(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (base.get() < 0) return "";
    if (!private_to_us(base.get(), true)) {
        // A shared folder such as /tmp: a folder of our own inside it. Another user may have made
        // one of that name first; it is then not ours, and not used.
        const std::string name = "tarvo-" + std::to_string(geteuid());
        if (mkdirat(base.get(), name.c_str(), 0700) != 0 && errno != EEXIST) return "";
        Fd sub(openat(base.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!private_to_us(sub.get(), true)) return "";
        if (path.empty() || path.back() != '/') path += '/';
        path += name;
        base.reset(sub.release());
    }
    if (fd_out) *fd_out = base.release();
    return path;
}

namespace {

// The state file of the state folder, open and locked for this process alone (flock: every
// process of the host that uses the folder takes the same lock). A file that is not a regular
// file of ours with a single link is never used: it could be another file of ours, or one
// someone else could change. A new file is made with no write permission for anyone else.
class LockedState {
public:
    bool open_locked() noexcept
    {
        try {
            int dir = -1;
            if (state_directory(&dir).empty()) return false;
            const Fd folder(dir);
            fd_.reset(openat(folder.get(), "uuid.state", O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
        } catch (...) {
            return false;
        }
        if (!private_to_us(fd_.get(), false)) return false;
        struct stat s;
        if (fstat(fd_.get(), &s) != 0 || s.st_nlink != 1) return false;
        while (flock(fd_.get(), LOCK_EX) != 0)
            if (errno != EINTR) return false;
        return true;
    }

    // The stored state; false when the file holds less than a whole record (new, cut short).
    bool read(uuid_state& st) noexcept
    {
        unsigned char bytes[kStateFileSize];
        std::size_t got = 0;
        while (got < sizeof bytes) {
            const ssize_t n = pread(fd_.get(), bytes + got, sizeof bytes - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got < sizeof bytes) return false;
        decode_state(bytes, got, st);
        return true;
    }

    // Stores st and waits until it is on disk: the range it reserves is handed out only then, so
    // not even a crash of the machine lets a restarted process make the same UUIDs again.
    bool write(const uuid_state& st) noexcept
    {
        unsigned char bytes[kStateFileSize];
        encode_state(st, bytes);
        if (pwrite(fd_.get(), bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return false;
        if (ftruncate(fd_.get(), static_cast<off_t>(sizeof bytes)) != 0) return false;
        return fdatasync(fd_.get()) == 0;
    }

private:
    Fd fd_;   // closing it releases the lock
};

// Everything version-1 generation reads and updates; one generation holds the lock from its
// clock reading to its last state update, so no two of a process interleave.
struct V1State {
    std::mutex lock;
    unsigned owner = 0;   // process_generation() of the process this state belongs to
    V1Clock clock;
    // The random variant: a clock sequence of this process.
    bool rand_seq_made = false;
    std::uint16_t rand_seq = 0;
    // The MAC variant: the clock sequence and the end of the range of time reserved with it.
    bool mac_reserved = false, mac_stateless = false;
    std::uint16_t mac_seq = 0;
    uuid_time_t mac_until = 0;
    unsigned char mac_node[6] = {};
};

V1State& v1_state()
{
    static V1State state;
    return state;
}

std::atomic<UuidClock> uuid_clock{nullptr};

bool random_seq(std::uint16_t& seq) noexcept { return random_bytes(&seq, sizeof seq); }

// A new range of time from `from` on for the MAC node, through the state file; without it, a
// clock sequence of this process's own for the rest of its life.
bool reserve_mac(V1State& g, uuid_time_t from, const unsigned char node[6]) noexcept
{
    std::uint16_t fresh;
    if (!random_seq(fresh)) return false;
    LockedState file;
    if (!g.mac_stateless && file.open_locked()) {
        uuid_state stored;
        const bool have = file.read(stored);
        uuid_state st;
        st.timestamp = from + kReservedTicks;
        std::memcpy(st.node, node, 6);
        st.clock_seq = next_clock_seq(have ? &stored : nullptr, node, from, fresh);
        if (file.write(st)) {
            g.mac_seq = st.clock_seq;
            g.mac_until = st.timestamp;
            g.mac_reserved = true;
            std::memcpy(g.mac_node, node, 6);
            return true;
        }
    }
    // No state: a random clock sequence, kept while the process lives (a range without end).
    g.mac_stateless = true;
    g.mac_seq = fresh;
    g.mac_until = std::numeric_limits<uuid_time_t>::max();
    g.mac_reserved = true;
    std::memcpy(g.mac_node, node, 6);
    return true;
}

}  // namespace

void set_uuid_clock(UuidClock clock) noexcept { uuid_clock.store(clock); }

int uuid_create_v1(uuid_record* uuid, int random) noexcept
{
    V1State& g = v1_state();
    const std::lock_guard<std::mutex> hold(g.lock);
    if (g.owner != process_generation()) {
        // A forked child: what the parent reserved or drew is the parent's.
        g.owner = process_generation();
        g.rand_seq_made = g.mac_reserved = g.mac_stateless = false;
    }

    unsigned char node[6];
    if (!get_ieee_node_identifier(node, random)) return 0;

    uuid_time_t timestamp;
    for (;;) {
        uuid_time_t now;
        const UuidClock clock = uuid_clock.load();
        (clock ? clock : get_system_time)(&now);
        if (g.clock.last_issued > now + kReservedTicks) {
            // The clock went back further than a reserved range: follow it with a clock sequence
            // not used at those times, rather than count on from the old timestamps.
            g.clock = V1Clock{};
            if (g.rand_seq_made) ++g.rand_seq;
            if (g.mac_stateless) ++g.mac_seq;
            else g.mac_reserved = false;   // the next range sees its own saved end and moves on
        }
        if (g.clock.step(now, &timestamp)) break;
    }

    std::uint16_t clock_seq;
    if (random) {
        if (!g.rand_seq_made && !random_seq(g.rand_seq)) return 0;
        g.rand_seq_made = true;
        clock_seq = g.rand_seq;
    } else {
        if (!g.mac_reserved || timestamp >= g.mac_until || std::memcmp(node, g.mac_node, 6) != 0) {
            if (!reserve_mac(g, timestamp, node)) return 0;
        }
        clock_seq = g.mac_seq;
    }

    uuid->time_low = static_cast<std::uint32_t>(timestamp);
    uuid->time_mid = static_cast<std::uint16_t>(timestamp >> 32);
    uuid->time_hi_and_version = static_cast<std::uint16_t>(((timestamp >> 48) & 0x0FFF) | 0x1000);
    uuid->clock_seq_low = static_cast<std::uint8_t>(clock_seq);
    uuid->clock_seq_hi_and_reserved = static_cast<std::uint8_t>(((clock_seq & 0x3F00) >> 8) | 0x80);
    std::memcpy(uuid->node, node, 6);
    return 1;
}

}  // namespace tarvo
