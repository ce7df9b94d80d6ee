// Making UUIDs: version-4 bits, the version-1 timestamp step under a burst faster than the clock,
// many threads at once, and the state file in the temporary directory. Every test that makes a
// version-1 UUID points TMP at a private directory first, so the machine's own state file is
// never touched; the tests that need a fresh process state run in a child process.
#include "support.h"
#include "tarvo/uuid.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

TEST(UuidGeneration, TrueRandomIsSixteenBits)
{
    unsigned seen_high = 0;
    for (int i = 0; i < 1000; ++i) {
        const unsigned r = tarvo::true_random();
        ASSERT_LE(r, 0xFFFFu);
        seen_high |= r & 0x8000u;
    }
    EXPECT_NE(seen_high, 0u);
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
        // From the second UUID on the state file of the first is in use.
        if (i > 1) {
            ASSERT_EQ(clock_seq_of(made[i]), clock_seq_of(made[1])) << i;
        }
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
    tarvo::get_ieee_node_identifier(real, 0);
    tarvo::get_ieee_node_identifier(rnd, 1);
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

// ---- the state file, each case in a fresh process ------------------------------------------

TEST(UuidStateFile, PathFromTmpThenTempThenSlashTmp)
{
    using tarvo_test::in_child;
    EXPECT_EQ(in_child({{"TMP", "/a"}, {"TEMP", "/b"}}, [] { return tarvo::state_file_path(); }), "/a/uuid.state");
    EXPECT_EQ(in_child({{"TMP", std::nullopt}, {"TEMP", "/b/"}}, [] { return tarvo::state_file_path(); }),
              "/b//uuid.state");
    EXPECT_EQ(in_child({{"TMP", std::nullopt}, {"TEMP", std::nullopt}}, [] { return tarvo::state_file_path(); }),
              "/tmp/uuid.state");
}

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

using UuidStateFileTmp = PrivateTmp;

// The generator's state lives as long as the process, so each of these cases runs in a freshly
// started copy of the test program (a death test re-executes it): body's text must match.
void expect_in_fresh_process(const std::function<std::string()>& body, const std::string& expected)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string pattern = "\\[";
    for (char c : expected) {
        if (!std::isalnum(static_cast<unsigned char>(c))) pattern.push_back('\\');
        pattern.push_back(c);
    }
    pattern += "\\]";
    EXPECT_EXIT(
        {
            const std::string out = body();
            std::fprintf(stderr, "[%s]\n", out.c_str());
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), pattern);
}

// The first version-1 UUID of a process writes the file: its timestamp, node and clock sequence.
TEST_F(UuidStateFileTmp, FirstUuidWritesTheFile)
{
    expect_in_fresh_process(
        [this] {
            const std::string path = state_path();
            uuid_record u;
            tarvo::uuid_create_v1(&u, 0);
            struct stat s;
            if (stat(path.c_str(), &s) != 0) return std::string("no file");
            std::ostringstream o;
            o << (s.st_mode & 0022) << '|';   // no write permission for group or others
            const std::string file = read_file(path);
            if (file.size() != 16) return "size " + std::to_string(file.size());
            o << (file.substr(0, 14) == state_bytes(timestamp_of(u), u.node, 0).substr(0, 14)) << '|';
            // The stored clock sequence keeps all 16 bits; the UUID shows the low 14.
            const unsigned stored = static_cast<unsigned char>(file[14]) | static_cast<unsigned char>(file[15]) << 8;
            o << ((stored & 0x3FFF) == clock_seq_of(u)) << '|';
            // A second UUID soon after: later timestamp, same node and clock sequence.
            uuid_record v;
            tarvo::uuid_create_v1(&v, 0);
            o << (timestamp_of(v) > timestamp_of(u)) << (clock_seq_of(v) == clock_seq_of(u))
              << (node_of(v.node) == node_of(u.node));
            fs::remove_all(dir_);
            return o.str();
        },
        "0|1|1|111");
}

std::string random_node()
{
    unsigned char node[6];
    tarvo::get_ieee_node_identifier(node, 1);
    return node_of(node);
}

// The clock sequence of the first UUID of this process once plant has prepared the state file;
// "fresh" marks a clock sequence drawn from the generator rather than taken from the file.
std::string first_clock_seq(const std::string& path, const std::function<void(const std::string&)>& plant)
{
    plant(path);
    // Seed the generator now and predict its next value: a fresh clock sequence is that value.
    tarvo::true_random();
    std::srand(4242);
    const unsigned fresh = static_cast<unsigned>(std::rand()) & 0x3FFF;
    std::srand(4242);
    uuid_record u;
    tarvo::uuid_create_v1(&u, 1);
    const unsigned seq = clock_seq_of(u);
    return seq == fresh ? std::string("fresh") : std::to_string(seq);
}

std::function<void(const std::string&)> stored(uuid_time_t ts, bool same_node, std::uint16_t seq)
{
    return [=](const std::string& path) {
        std::string node = random_node();
        if (!same_node) node[5] ^= 0x55;
        write_file(path, state_bytes(ts, reinterpret_cast<const unsigned char*>(node.data()), seq));
    };
}

constexpr uuid_time_t kFuture = 0x0FFF000000000000ull;   // far beyond any clock reading
constexpr uuid_time_t kPast = 0x01B21DD213814000ull;     // 1970

TEST_F(UuidStateFileTmp, StoredStateDecidesTheClockSequence)
{
    const struct {
        const char* what;
        std::function<void(const std::string&)> plant;
        std::string expected;
    } cases[] = {
        {"clock went back", stored(kFuture, true, 0x1234), std::to_string(0x1235)},
        {"16-bit wrap", stored(kFuture, true, 0xFFFF), "0"},
        {"the UUID shows 14 bits", stored(kFuture, true, 0x3FFF), "0"},
        {"clock moved on", stored(kPast, true, 0x1234), std::to_string(0x1234)},
        {"another node", stored(kFuture, false, 0x1234), "fresh"},
        {"no file", [](const std::string&) {}, "fresh"},
        {"short file: no node", [](const std::string& p) { write_file(p, std::string(8, '\x7f')); }, "fresh"},
        {"empty file", [](const std::string& p) { write_file(p, ""); }, "fresh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_in_fresh_process(
            [&] {
                const std::string seq = first_clock_seq(state_path(), c.plant);
                fs::remove_all(dir_);   // the fresh process ends without tearing down
                return seq;
            },
            c.expected);
    }
}

// The file sits in a directory that others may write: what they plant at its path is never
// followed, never written through and never blocks generation.
TEST_F(UuidStateFileTmp, PlantedFilesAreNotFollowed)
{
    const struct {
        const char* what;
        int (*make)(const char* target, const char* path);
        const char* expected;
    } plants[] = {
        {"symbolic link", [](const char* t, const char* p) { return symlink(t, p); }, "fresh|1|1"},
        {"hard link", [](const char* t, const char* p) { return link(t, p); }, "4661|1|0"},
        {"fifo", [](const char*, const char* p) { return mkfifo(p, 0666); }, "fresh|1|0"},
    };
    for (const auto& plant : plants) {
        SCOPED_TRACE(plant.what);
        expect_in_fresh_process(
            [&] {
                // The planted target holds a valid state: used only if the path were followed.
                const std::string target = dir_ + "/victim";
                stored(kFuture, true, 0x1234)(target);
                const std::string before = read_file(target);
                const std::string path = state_path();
                if (plant.make(target.c_str(), path.c_str()) != 0) return std::string("cannot plant");
                std::ostringstream o;
                o << first_clock_seq(path, [](const std::string&) {}) << '|' << (read_file(target) == before) << '|'
                  << fs::is_symlink(path);
                fs::remove_all(dir_);
                return o.str();
            },
            plant.expected);
    }
}

// No usable directory at all: UUIDs are still made, with rising timestamps.
TEST(UuidStateFile, MissingDirectoryNeverStopsGeneration)
{
    const std::string out = tarvo_test::in_child({{"TMP", "/nonexistent/tarvo-uuid"}}, [] {
        uuid_record a, b;
        if (tarvo::uuid_create_v1(&a, 0) != 1 || tarvo::uuid_create_v1(&b, 0) != 1) return std::string("failed");
        return std::string(timestamp_of(b) > timestamp_of(a) ? "rising" : "not rising");
    });
    EXPECT_EQ(out, "rising");
}

}  // namespace
