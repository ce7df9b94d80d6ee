// Making UUIDs: version-4 bits and their source, the version-1 timestamp step under a burst faster
// than the clock, many threads and many processes at once, restarts with the clock behind, and
// the state file and its folder. Every test that makes a version-1 UUID points TMP at a private
// directory first, so the machine's own state file is never touched; the tests that need a fresh
// process state run in a child process.
#include "support.h"
#include "tarvo/uuid.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <cctype>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarvo::uuid_record;
using tarvo::uuid_time_t;

uuid_time_t timestamp_of(const uuid_record& u)
{
    return static_cast<uuid_time_t>(u.time_hi_and_version & 0x0FFF) << 48 |
           static_cast<uuid_time_t>(u.time_mid) << 32 | u.time_low;
}

unsigned clock_seq_of(const uuid_record& u) { return (u.clock_seq_hi_and_reserved & 0x3Fu) << 8 | u.clock_seq_low; }

std::string node_of(const unsigned char* node) { return std::string(reinterpret_cast<const char*>(node), 6); }

// A private temporary directory named by TMP for the length of a test (TEMP removed).
class PrivateTmp : public ::testing::Test {
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/tarvo-uuid-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir_ = templ;
        if (const char* old = std::getenv("TMP")) old_tmp_ = old;
        if (const char* old = std::getenv("TEMP")) old_temp_ = old;
        setenv("TMP", dir_.c_str(), 1);
        unsetenv("TEMP");
    }
    void TearDown() override
    {
        if (old_tmp_) setenv("TMP", old_tmp_->c_str(), 1);
        else unsetenv("TMP");
        if (old_temp_) setenv("TEMP", old_temp_->c_str(), 1);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string state_path() const { return dir_ + "/uuid.state"; }
    std::string dir_;
    std::optional<std::string> old_tmp_, old_temp_;
};

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string state_bytes(uuid_time_t timestamp, const unsigned char* node, std::uint16_t clock_seq)
{
    tarvo::uuid_state st;
    st.timestamp = timestamp;
    std::memcpy(st.node, node, 6);
    st.clock_seq = clock_seq;
    unsigned char b[tarvo::kStateFileSize];
    tarvo::encode_state(st, b);
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

// ---- version 4 -----------------------------------------------------------------------------

TEST(UuidGeneration, Version4Bits)
{
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        uuid_record u;
        ASSERT_EQ(tarvo::uuid_create_v4(&u), 1);
        EXPECT_EQ(u.time_hi_and_version & 0xF000, 0x4000);
        EXPECT_EQ(u.clock_seq_hi_and_reserved & 0xC0, 0x80);
        seen.insert(std::string(reinterpret_cast<const char*>(&u), sizeof u));
    }
    EXPECT_EQ(seen.size(), 2000u);
}

// The random-number functions reseed the C library's generator with the clock; nothing of a
// UUID may come from it, or the same seed would repeat the same UUIDs.
TEST(UuidGeneration, NothingComesFromTheCLibraryGenerator)
{
    std::set<std::string> seen;
    for (int round = 0; round < 2; ++round) {
        std::srand(12345);
        for (int i = 0; i < 200; ++i) {
            uuid_record u;
            ASSERT_EQ(tarvo::uuid_create_v4(&u), 1);
            seen.insert(std::string(reinterpret_cast<const char*>(&u), sizeof u));
        }
    }
    EXPECT_EQ(seen.size(), 400u);
}

// ---- the timestamp step --------------------------------------------------------------------

// The clock moves by 10 ticks while up to 1024 UUIDs may share one reading: eleven UUIDs on one
// reading reach the next reading's first timestamp, which must not be issued twice.
TEST(UuidV1Clock, BurstFasterThanTheClockNeverRepeats)
{
    const uuid_time_t base = 0x01E0000000000000ull;
    std::vector<uuid_time_t> readings;
    for (int tick = 0; tick < 50; ++tick)
        for (int i = 0; i < 11 + tick * 20; ++i) readings.push_back(base + 10u * tick);
    // and a clock that goes back
    for (int i = 0; i < 30; ++i) readings.push_back(base - 1000);
    readings.push_back(base + 10u * 49);

    tarvo::V1Clock clock;
    uuid_time_t last = 0;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        uuid_time_t t = 0;
        ASSERT_TRUE(clock.step(readings[i], &t)) << i;
        ASSERT_GT(t, last) << "reading " << i;
        last = t;
    }
}

TEST(UuidV1Clock, CounterUsedUpMeansReadTheClockAgain)
{
    tarvo::V1Clock clock;
    const uuid_time_t now = 0x01E0000000000000ull;
    uuid_time_t t = 0;
    ASSERT_TRUE(clock.step(now, &t));
    EXPECT_EQ(t, now);
    for (int i = 1; i <= 1024; ++i) {
        ASSERT_TRUE(clock.step(now, &t));
        EXPECT_EQ(t, now + static_cast<uuid_time_t>(i));
    }
    EXPECT_FALSE(clock.step(now, &t));
    EXPECT_EQ(t, now + 1024);
    ASSERT_TRUE(clock.step(now + 10, &t));
    EXPECT_EQ(t, now + 1025);
}

// ---- version 1 in this process -------------------------------------------------------------

using UuidGenerationTmp = PrivateTmp;

TEST_F(UuidGenerationTmp, BurstKeepsTimestampsRisingWithOneClockSequence)
{
    std::vector<uuid_record> made(200000);
    for (auto& u : made) ASSERT_EQ(tarvo::uuid_create_v1(&u, 1), 1);
    for (std::size_t i = 1; i < made.size(); ++i) {
        ASSERT_GT(timestamp_of(made[i]), timestamp_of(made[i - 1])) << i;
        ASSERT_EQ(made[i].time_hi_and_version & 0xF000, 0x1000);
        ASSERT_EQ(made[i].clock_seq_hi_and_reserved & 0xC0, 0x80);
        ASSERT_EQ(node_of(made[i].node), node_of(made[1].node));
        ASSERT_EQ(clock_seq_of(made[i]), clock_seq_of(made[0])) << i;
    }
    EXPECT_NE(made[0].node[0] & 0x80, 0) << "the random node is marked";
}

#if defined(__SANITIZE_THREAD__)
#define TARVO_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TARVO_UNDER_TSAN 1
#endif
#endif

TEST_F(UuidGenerationTmp, ConcurrentThreadsMakeNoDuplicate)
{
#ifdef TARVO_UNDER_TSAN
    constexpr int kPerThread = 25000;
#else
    constexpr int kPerThread = 100000;
#endif
    constexpr int kThreads = 8;
    std::vector<std::vector<uuid_record>> made(kThreads, std::vector<uuid_record>(kPerThread));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&made, t] {
            for (auto& u : made[t]) tarvo::uuid_create_v1(&u, t % 2);
        });
    }
    // Version 4 shares only the C library's generator with them.
    std::thread v4([] {
        for (int i = 0; i < 20000; ++i) {
            uuid_record u;
            tarvo::uuid_create_v4(&u);
        }
    });
    for (auto& th : threads) th.join();
    v4.join();

    std::vector<uuid_time_t> stamps;
    std::vector<std::string> all;
    for (const auto& thread : made) {
        for (std::size_t i = 0; i < thread.size(); ++i) {
            if (i) {
                ASSERT_GT(timestamp_of(thread[i]), timestamp_of(thread[i - 1]));
            }
            stamps.push_back(timestamp_of(thread[i]));
            all.emplace_back(reinterpret_cast<const char*>(&thread[i]), sizeof thread[i]);
        }
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "duplicate UUID";
    // One timestamp sequence for the whole process: not even two nodes share a timestamp.
    std::sort(stamps.begin(), stamps.end());
    EXPECT_EQ(std::adjacent_find(stamps.begin(), stamps.end()), stamps.end()) << "duplicate timestamp";
}

TEST(UuidGeneration, MacNodeIsEth0OrTheRandomNode)
{
    unsigned char mac[6], real[6], rnd[6];
    ASSERT_TRUE(tarvo::get_ieee_node_identifier(real, 0));
    ASSERT_TRUE(tarvo::get_ieee_node_identifier(rnd, 1));
    EXPECT_NE(rnd[0] & 0x80, 0);
    if (tarvo::get_mac_address(mac) == 0) {
        EXPECT_EQ(node_of(real), node_of(mac));
    } else {
        EXPECT_EQ(node_of(real), node_of(rnd));
    }
    unsigned char again[6];
    tarvo::get_ieee_node_identifier(again, 1);
    EXPECT_EQ(node_of(again), node_of(rnd)) << "made once per process";
}


// A forked child makes its own random node: the parent's would let both make the same UUIDs.
TEST(UuidGeneration, ForkedChildMakesItsOwnRandomNode)
{
    unsigned char parent[6];
    ASSERT_TRUE(tarvo::get_ieee_node_identifier(parent, 1));
    const auto child_node = [] {
        unsigned char node[6];
        return tarvo::get_ieee_node_identifier(node, 1) ? node_of(node) : std::string("none");
    };
    const std::string a = tarvo_test::in_child({}, child_node), b = tarvo_test::in_child({}, child_node);
    ASSERT_EQ(a.size(), 6u);
    EXPECT_NE(a, node_of(parent));
    EXPECT_NE(a, b);
    EXPECT_NE(a[0] & 0x80, 0);
}

// Random bytes are drawn ahead a pool at a time; a child forked after the pool was filled must
// not hand out the bytes its parent hands out next.
TEST(UuidGeneration, ForkedChildDrawsItsOwnRandomBytes)
{
    const auto ten = [] {
        std::string out;
        for (int i = 0; i < 10; ++i) {
            uuid_record u;
            if (tarvo::uuid_create_v4(&u) != 1) return std::string("failed");
            out.append(reinterpret_cast<const char*>(&u), sizeof u);
        }
        return out;
    };
    ten();   // the pool is filled
    const std::string a = tarvo_test::in_child({}, ten), b = tarvo_test::in_child({}, ten), mine = ten();
    ASSERT_EQ(a.size(), 160u);
    ASSERT_EQ(b.size(), 160u);
    std::set<std::string> all;
    for (const std::string* s : {&a, &b, &mine})
        for (std::size_t i = 0; i < s->size(); i += 16) all.insert(s->substr(i, 16));
    EXPECT_EQ(all.size(), 30u);
}

// ---- the state folder ----------------------------------------------------------------------

std::string uid_folder(const std::string& base) { return base + "/tarvo-" + std::to_string(geteuid()); }

TEST(UuidStateFolder, ChosenFromTheEnvironmentAndOursAlone)
{
    using tarvo_test::in_child;
    char templ[] = "/tmp/tarvo-folder-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    const std::string mine = templ, shared = mine + "/shared", theirs = mine + "/theirs";
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);   // like /tmp
    const auto folder = [] { return tarvo::state_directory(); };
    const std::optional<std::string> unset;

    EXPECT_EQ(in_child({{"TARVO_UUID_STATE_DIR", unset}, {"TMP", mine}, {"TEMP", "/b"}}, folder), mine);
    EXPECT_EQ(in_child({{"TARVO_UUID_STATE_DIR", mine}, {"TMP", shared}}, folder), mine) << "the setting first";
    EXPECT_EQ(in_child({{"TARVO_UUID_STATE_DIR", ""}, {"TMP", ""}, {"TEMP", mine}}, folder), mine)
        << "an empty variable counts as unset";
    // A folder others may write: a folder of this user's own inside it, made private.
    EXPECT_EQ(in_child({{"TARVO_UUID_STATE_DIR", unset}, {"TMP", shared}}, folder), uid_folder(shared));
    struct stat s;
    ASSERT_EQ(stat(uid_folder(shared).c_str(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0700u);
    EXPECT_EQ(in_child({{"TARVO_UUID_STATE_DIR", unset}, {"TMP", unset}, {"TEMP", unset}}, folder), uid_folder("/tmp"));
    EXPECT_EQ(in_child({{"TARVO_UUID_STATE_DIR", unset}, {"TMP", mine + "/none"}}, folder), "");

    // The subfolder made first by someone else, or opened up to others, is not used.
    ASSERT_EQ(chmod(uid_folder(shared).c_str(), 0777), 0);
    EXPECT_EQ(in_child({{"TARVO_UUID_STATE_DIR", unset}, {"TMP", shared}}, folder), "");
    ASSERT_EQ(rmdir(uid_folder(shared).c_str()), 0);
    ASSERT_EQ(symlink(mine.c_str(), uid_folder(shared).c_str()), 0);
    EXPECT_EQ(in_child({{"TARVO_UUID_STATE_DIR", unset}, {"TMP", shared}}, folder), "") << "a planted link";
    if (geteuid() == 0) {
        // Root can give a folder away: one that belongs to another user is not used itself.
        ASSERT_EQ(mkdir(theirs.c_str(), 0700), 0);
        ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
        EXPECT_EQ(in_child({{"TARVO_UUID_STATE_DIR", theirs}}, folder), uid_folder(theirs));
    }
    fs::remove_all(mine);
}

// ---- the state file ------------------------------------------------------------------------

TEST(UuidStateFile, LayoutRoundTrip)
{
    const unsigned char node[6] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB};
    const std::string b = state_bytes(0x0102030405060708ull, node, 0xC1D2);
    EXPECT_EQ(b, std::string("\x08\x07\x06\x05\x04\x03\x02\x01\x01\x23\x45\x67\x89\xAB\xD2\xC1", 16));
    tarvo::uuid_state st;
    st.clock_seq = 0x7777;
    tarvo::decode_state(reinterpret_cast<const unsigned char*>(b.data()), 8, st);
    EXPECT_EQ(st.timestamp, 0x0102030405060708ull);
    EXPECT_EQ(st.clock_seq, 0x7777) << "a short record leaves the later fields";
}

constexpr uuid_time_t kFuture = 0x0FFF000000000000ull;   // far beyond any clock reading
constexpr uuid_time_t kPast = 0x01B21DD213814000ull;     // 1970

TEST(UuidStateFile, StoredStateDecidesTheClockSequence)
{
    const unsigned char node[6] = {1, 2, 3, 4, 5, 6}, other[6] = {1, 2, 3, 4, 5, 7};
    const uuid_time_t from = 0x01E0000000000000ull;
    const auto st = [](uuid_time_t ts, const unsigned char* n, std::uint16_t seq) {
        tarvo::uuid_state s;
        s.timestamp = ts;
        std::memcpy(s.node, n, 6);
        s.clock_seq = seq;
        return s;
    };
    const struct {
        const char* what;
        std::optional<tarvo::uuid_state> stored;
        std::uint16_t expected;
    } cases[] = {
        {"range still held, or the clock went back", st(from + 1, node, 0x1234), 0x1235},
        {"range ends where the new one starts", st(from, node, 0x1234), 0x1235},
        {"16-bit wrap", st(kFuture, node, 0xFFFF), 0},
        {"range ended before", st(from - 1, node, 0x1234), 0x1234},
        {"another node", st(kPast, other, 0x1234), 0x0BAD},
        {"no state", std::nullopt, 0x0BAD},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tarvo::next_clock_seq(c.stored ? &*c.stored : nullptr, node, from, 0x0BAD), c.expected) << c.what;
    }
}

using UuidStateFileTmp = PrivateTmp;

std::string mac_node()
{
    unsigned char node[6];
    return tarvo::get_ieee_node_identifier(node, 0) ? node_of(node) : std::string(6, '\0');
}

// The first MAC UUID of a process reserves a range of time in the file before it is made: the
// end of the range, the node and the clock sequence, and nobody else may write the file.
TEST_F(UuidStateFileTmp, FirstUuidReservesTimeInTheFile)
{
    const std::string out = tarvo_test::in_child({}, [this] {
        const std::string path = state_path();
        uuid_record u;
        if (tarvo::uuid_create_v1(&u, 0) != 1) return std::string("failed");
        struct stat s;
        if (stat(path.c_str(), &s) != 0) return std::string("no file");
        std::ostringstream o;
        o << (s.st_mode & 0022) << '|';
        const std::string file = read_file(path);
        if (file.size() != 16) return "size " + std::to_string(file.size());
        tarvo::uuid_state st;
        tarvo::decode_state(reinterpret_cast<const unsigned char*>(file.data()), 16, st);
        o << (st.timestamp == timestamp_of(u) + tarvo::kReservedTicks) << (node_of(st.node) == node_of(u.node))
          << ((st.clock_seq & 0x3FFF) == clock_seq_of(u)) << '|';
        // More UUIDs within the range: rising, same node and clock sequence, the file unchanged.
        uuid_record v;
        tarvo::uuid_create_v1(&v, 0);
        o << (timestamp_of(v) > timestamp_of(u)) << (clock_seq_of(v) == clock_seq_of(u))
          << (node_of(v.node) == node_of(u.node)) << (read_file(path) == file);
        return o.str();
    });
    EXPECT_EQ(out, "0|111|1111");
}

// The clock sequence of the first MAC UUID of a fresh process, after plant has written the file.
std::string first_mac_seq(const std::string& path, const std::function<void(const std::string&)>& plant)
{
    return tarvo_test::in_child({}, [&] {
        plant(path);
        uuid_record u;
        if (tarvo::uuid_create_v1(&u, 0) != 1) return std::string("failed");
        return std::to_string(clock_seq_of(u));
    });
}

std::function<void(const std::string&)> stored(uuid_time_t ts, std::uint16_t seq)
{
    return [=](const std::string& path) {
        const std::string node = mac_node();
        write_file(path, state_bytes(ts, reinterpret_cast<const unsigned char*>(node.data()), seq));
    };
}

TEST_F(UuidStateFileTmp, ANewProcessFollowsTheFile)
{
    EXPECT_EQ(first_mac_seq(state_path(), stored(kFuture, 0x1234)), std::to_string(0x1235)) << "the clock is behind";
    EXPECT_EQ(first_mac_seq(state_path(), stored(kFuture, 0x3FFF)), "0") << "the UUID shows 14 bits";
    EXPECT_EQ(first_mac_seq(state_path(), stored(kPast, 0x1234)), std::to_string(0x1234)) << "the clock moved on";
    // A short file is no state: a fresh clock sequence, and a whole record written.
    write_file(state_path(), std::string(8, '\x7f'));
    EXPECT_NE(first_mac_seq(state_path(), [](const std::string&) {}), "failed");
    EXPECT_EQ(read_file(state_path()).size(), 16u);
}

// What others plant at the file's path is never followed, read or written.
TEST_F(UuidStateFileTmp, PlantedFilesAreNotUsed)
{
    const struct {
        const char* what;
        int (*make)(const char* target, const char* path);
    } plants[] = {
        {"symbolic link", [](const char* t, const char* p) { return symlink(t, p); }},
        {"hard link", [](const char* t, const char* p) { return link(t, p); }},
        {"fifo", [](const char*, const char* p) { return mkfifo(p, 0666); }},
        {"writable by others", [](const char* t, const char* p) { return rename(t, p) || chmod(p, 0666) ? -1 : 0; }},
        {"another owner", [](const char* t, const char* p) { return geteuid() != 0 || rename(t, p) || chown(p, 65534, 65534) ? -1 : 0; }},
    };
    for (const auto& plant : plants) {
        SCOPED_TRACE(plant.what);
        const std::string target = dir_ + "/victim", path = state_path();
        fs::remove(path);
        stored(kFuture, 0x1234)(target);
        if (plant.make(target.c_str(), path.c_str()) != 0) continue;   // not possible for this user
        const std::string target_before = read_file(target), path_before = fs::is_fifo(path) ? "" : read_file(path);
        const std::string seq = first_mac_seq(path, [](const std::string&) {});
        EXPECT_NE(seq, "failed");
        EXPECT_NE(seq, std::to_string(0x1235)) << "the planted state was read";
        EXPECT_EQ(read_file(target), target_before);
        if (!fs::is_fifo(path)) {
            EXPECT_EQ(read_file(path), path_before);
        }
        fs::remove(target);
    }
}

// No usable folder at all: UUIDs are still made, with rising timestamps and one clock sequence.
TEST(UuidStateFile, MissingFolderNeverStopsGeneration)
{
    const std::string out = tarvo_test::in_child({{"TMP", "/nonexistent/tarvo-uuid"}}, [] {
        uuid_record a, b;
        if (tarvo::uuid_create_v1(&a, 0) != 1 || tarvo::uuid_create_v1(&b, 0) != 1) return std::string("failed");
        return std::string(timestamp_of(b) > timestamp_of(a) && clock_seq_of(a) == clock_seq_of(b) ? "rising"
                                                                                                     : "not rising");
    });
    EXPECT_EQ(out, "rising");
}

// ---- many processes, restarts, clock steps ----------------------------------------------------

// A clock offset from the real one, for processes that start with their clock set back.
std::atomic<long long> g_clock_offset{0};
void offset_clock(uuid_time_t* t) noexcept
{
    tarvo::get_system_time(t);
    *t += static_cast<uuid_time_t>(g_clock_offset.load());
}

struct Batch {
    long long offset_ticks;   // the clock of the process, against the real one
    int random;               // the variant
};

// Runs each batch in a process of its own, all at once, each making n UUIDs; every UUID made.
std::vector<std::string> made_by_processes(const std::string& dir, const std::vector<Batch>& batches, int n)
{
    std::vector<pid_t> children;
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const pid_t pid = fork();
        if (pid == 0) {
            g_clock_offset = batches[b].offset_ticks;
            tarvo::set_uuid_clock(offset_clock);
            std::vector<uuid_record> out(static_cast<std::size_t>(n));
            for (auto& u : out)
                if (tarvo::uuid_create_v1(&u, batches[b].random) != 1) _exit(2);
            std::ofstream f(dir + "/batch" + std::to_string(b), std::ios::binary);
            f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof out[0]));
            f.close();
            _exit(f ? 0 : 3);   // no clean shutdown: as a killed server ends
        }
        children.push_back(pid);
    }
    std::vector<std::string> all;
    for (std::size_t b = 0; b < children.size(); ++b) {
        int status = 0;
        waitpid(children[b], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "batch " << b;
        const std::string bytes = read_file(dir + "/batch" + std::to_string(b));
        EXPECT_EQ(bytes.size(), static_cast<std::size_t>(n) * 16) << "batch " << b;
        for (std::size_t i = 0; i + 16 <= bytes.size(); i += 16) all.push_back(bytes.substr(i, 16));
    }
    return all;
}

std::size_t repeated(std::vector<std::string> all)
{
    std::sort(all.begin(), all.end());
    std::size_t n = 0;
    for (std::size_t i = 1; i < all.size(); ++i) n += all[i] == all[i - 1];
    return n;
}

#ifdef TARVO_UNDER_TSAN
constexpr int kPerProcess = 20000;
#else
constexpr int kPerProcess = 100000;
#endif

// Processes that share the state folder, as Classic servers or several embedded clients do.
TEST_F(UuidStateFileTmp, ProcessesAtOnceNeverRepeat)
{
    const std::vector<Batch> batches = {{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 0}};
    EXPECT_EQ(repeated(made_by_processes(dir_, batches, kPerProcess)), 0u);
}

// A server killed and started again with its clock behind, then with its clock behind by more
// than a reserved range while still running.
TEST_F(UuidStateFileTmp, RestartsWithTheClockBehindNeverRepeat)
{
    std::vector<std::string> all = made_by_processes(dir_, {{0, 0}}, kPerProcess);
    for (const long long behind : {5, 3, 1, 0}) {
        const auto more = made_by_processes(dir_, {{-behind * 10000000, 0}}, kPerProcess);
        all.insert(all.end(), more.begin(), more.end());
    }
    EXPECT_EQ(repeated(all), 0u);

    const std::string out = tarvo_test::in_child({}, [] {
        tarvo::set_uuid_clock(offset_clock);
        std::vector<std::string> made;
        for (const long long step : {0LL, -600LL * 10000000, 0LL, -600LL * 10000000}) {
            g_clock_offset = step;
            for (int i = 0; i < 1000; ++i) {
                for (const int random : {0, 1}) {
                    uuid_record u;
                    if (tarvo::uuid_create_v1(&u, random) != 1) return std::string("failed");
                    made.emplace_back(reinterpret_cast<const char*>(&u), sizeof u);
                }
            }
        }
        // The timestamps follow the clock back (the per-reading counter may put them a little
        // ahead of it, never minutes), so the clock sequence must differ.
        uuid_record last;
        std::memcpy(&last, made.back().data(), sizeof last);
        uuid_time_t now;
        offset_clock(&now);
        return std::to_string(repeated(made)) + (timestamp_of(last) < now + 10000000 ? " follows" : " ahead");
    });
    EXPECT_EQ(out, "0 follows");
}

}  // namespace
