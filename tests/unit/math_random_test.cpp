// Random numbers: ranges, the seeding rule and concurrent calls.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

using namespace tarvo_test;

namespace {
int int_between(int lo, int hi) { return *take(intrandom(&lo, &hi)); }
double double_between(int lo, int hi) { return *take(doublerandom(&lo, &hi)); }
int up_to(int n) { return *take(tarvo_getrandom(&n)); }
}  // namespace

TEST(Random, ValuesStayInTheirRanges)
{
    std::array<int, 6> seen_die{};
    bool f_rand_ok = true, double_ok = true, fixed_ok = true, negative_width_ok = true;
    for (int i = 0; i < 20000; ++i) {
        const int die = int_between(1, 6);
        ASSERT_GE(die, 1);
        ASSERT_LE(die, 6);
        ++seen_die[die - 1];
        const double d = double_between(1, 6);
        double_ok = double_ok && d >= 1 && d < 7;
        const double r = *take(f_rand());
        f_rand_ok = f_rand_ok && r >= 0 && r <= 1;
        fixed_ok = fixed_ok && int_between(5, 5) == 5 && up_to(0) == 0;
        // hi < lo gives a negative width: lo + trunc(rand * (hi - lo + 1) / 2^31), so 6 ... 3.
        const int reversed = int_between(6, 1);
        negative_width_ok = negative_width_ok && reversed >= 3 && reversed <= 6;
    }
    EXPECT_TRUE(f_rand_ok);
    EXPECT_TRUE(double_ok);
    EXPECT_TRUE(fixed_ok);
    EXPECT_TRUE(negative_width_ok);
    for (int count : seen_die) EXPECT_GT(count, 2500);   // every face comes up (expected 3333)
}

TEST(Random, RangesTooWideForAnIntegerAreStillDefined)
{
    // The width INT_MAX - INT_MIN + 1 wraps to 0 in 32 bits: every value is lo.
    EXPECT_EQ(int_between(INT_MIN, INT_MAX), INT_MIN);
    EXPECT_EQ(double_between(INT_MIN, INT_MAX), static_cast<double>(INT_MIN));
    // getrandom(INT_MAX): the width INT_MAX + 1 wraps to INT_MIN, so the value lies in -2^31 ... 0.
    for (int i = 0; i < 100; ++i) {
        const int v = up_to(INT_MAX);
        EXPECT_LE(v, 0);
    }
    // lo = -2, hi = INT_MAX: the width wraps to INT_MIN + 2, so the value runs down from -2.
    for (int i = 0; i < 100; ++i) EXPECT_LE(int_between(-2, INT_MAX), -2);
}

TEST(Random, NullArguments)
{
    const int one = 1;
    EXPECT_EQ(tarvo_getrandom(nullptr), nullptr);
    EXPECT_EQ(intrandom(&one, nullptr), nullptr);
    EXPECT_EQ(doublerandom(nullptr, &one), nullptr);
}

// The first values of the generator after srand(t + process id).
std::array<int, 3> sequence_of(std::time_t t)
{
    std::srand(static_cast<unsigned>(t + getpid()));
    std::array<int, 3> r{};
    for (int& v : r) v = std::rand();
    return r;
}

int scaled_to_million(int r) { return static_cast<int>(static_cast<long long>(r) * 1000000 / 2147483648LL); }

// In a fresh process (the child is the test program started again, so no function has seeded yet):
// each function seeds the shared generator with time + process id on its own first call and never
// again, and the seed of each is a time read during its call. So f_rand's first two values are the
// sequence of its seed; intrandom's first call seeds again, in the same second restarting that
// sequence; f_rand's next value and intrandom's second one continue intrandom's sequence.
//
// The seed times are not guessed from one clock reading: every second from before the first call to
// after the last one is tried, so a second boundary anywhere among the calls cannot fail the test.
// The calls start at the beginning of a second, so that they nearly always share one and the
// restart of the same sequence is what they show.
TEST(Random, EachFunctionSeedsOnItsFirstCall)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto child = [] {
        const std::time_t start = std::time(nullptr);
        while (std::time(nullptr) == start) usleep(1000);
        const std::time_t before = std::time(nullptr);
        const double a = *take(f_rand());
        const double b = *take(f_rand());
        const int lo = 0, hi = 999999;
        const int c = *take(intrandom(&lo, &hi));
        const double d = *take(f_rand());
        const int e = *take(intrandom(&lo, &hi));
        const std::time_t after = std::time(nullptr);
        for (std::time_t tf = before; tf <= after; ++tf) {
            const auto f = sequence_of(tf);
            if (a != f[0] / 2147483647.0 || b != f[1] / 2147483647.0) continue;
            for (std::time_t ti = tf; ti <= after; ++ti) {
                const auto i = sequence_of(ti);
                if (c == scaled_to_million(i[0]) && d == i[1] / 2147483647.0 && e == scaled_to_million(i[2])) {
                    std::fprintf(stderr, ti == tf ? "[seeded, same second]" : "[seeded, next second]");
                    std::fflush(stderr);
                    std::_Exit(0);
                }
            }
        }
        std::fprintf(stderr, "[wrong]");
        std::fflush(stderr);
        std::_Exit(0);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), R"(\[seeded, (same|next) second\])");
}

TEST(RandomConcurrent, ManyThreadsShareTheGenerator)
{
    std::atomic<bool> ok{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&ok, t] {
            for (int i = 0; i < 2000; ++i) {
                bool good = true;
                switch ((t + i) % 4) {
                    case 0: { const double r = *take(f_rand()); good = r >= 0 && r <= 1; break; }
                    case 1: { const int v = up_to(10); good = v >= 0 && v <= 10; break; }
                    case 2: { const int v = int_between(-3, 3); good = v >= -3 && v <= 3; break; }
                    default: { const double v = double_between(0, 1); good = v >= 0 && v < 2; break; }
                }
                if (!good) ok = false;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_TRUE(ok);
}
