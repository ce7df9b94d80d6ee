// Every family that keeps process-wide state, called at once from many threads: the default
// language (decided on first use), the shared random generator, the UUID generators (one clock
// sequence and state file for the process) and the ICU date names (locale data loaded on first
// use). Run under ThreadSanitizer, a data race in any of them, or between them, is reported.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace tarvo_test;

namespace {

using NameFn = char* (*)(const ISC_TIMESTAMP*);
using UuidFn = char* (*)();

struct NameCase {
    const char* label;
    NameFn fn;
};
constexpr NameCase kNames[] = {
    {"cmonthlong", cmonthlong}, {"cmonthshort", cmonthshort}, {"cdowlong", cdowlong},
    {"cdowshort", cdowshort},   {"u_dowlong", u_dowlong},     {"u_dowshort", u_dowshort},
    {"u_monthlong", u_monthlong}, {"u_monthshort", u_monthshort},
};

struct UuidCase {
    const char* label;
    UuidFn fn;
    std::size_t length;
};
constexpr UuidCase kUuids[] = {
    {"uuid1mac", uuid1mac, 36},           {"uuid1rand", uuid1rand, 36},           {"uuid4", uuid4, 36},
    {"uuid1maccompr", uuid1maccompr, 22}, {"uuid1randcompr", uuid1randcompr, 22}, {"uuid4compr", uuid4compr, 22},
};

// The workload, run in a child process of its own so that the first calls (the default language,
// ICU's locale data, the UUID state) happen inside the threads. Reports on stderr; "[clean]" when
// every check held.
void mixed_workload()
{
    char dir[] = "/tmp/tarvo-stateful-XXXXXX";
    if (!mkdtemp(dir)) {
        std::fprintf(stderr, "[no temp dir]");
        std::_Exit(1);
    }
    setenv("TMP", dir, 1);
    unsetenv("TEMP");
    setenv("LC_ALL", "de_DE.UTF-8", 1);

    constexpr int kThreads = 16;
    constexpr int kRounds = 1500;
    const ISC_TIMESTAMP days[] = {Ts{2024, 1, 15}.isc(), Ts{1999, 12, 31, 23, 59, 59}.isc(), Ts{2000, 2, 29}.isc(),
                                  Ts{1, 1, 1}.isc(), Ts{9999, 12, 31}.isc()};
    constexpr std::size_t kDays = std::size(days);

    std::mutex mu;
    std::vector<std::string> problems;
    std::map<std::pair<std::size_t, std::size_t>, std::vector<std::string>> names;   // (function, day)
    std::vector<std::string> uuids;

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            std::map<std::pair<std::size_t, std::size_t>, std::vector<std::string>> my_names;
            std::vector<std::string> my_uuids, my_problems;
            for (int i = 0; i < kRounds; ++i) {
                const int pick = (t * 7 + i) % 4;
                if (pick == 0) {
                    const std::size_t f = (t + i) % std::size(kNames), d = i % kDays;
                    auto s = take_text(kNames[f].fn(&days[d]));
                    if (!s) my_problems.push_back(std::string(kNames[f].label) + " gave NULL");
                    else my_names[{f, d}].push_back(*s);
                } else if (pick == 1) {
                    const UuidCase& u = kUuids[(t + i) % std::size(kUuids)];
                    auto s = take_text(u.fn());
                    if (!s || s->size() != u.length) my_problems.push_back(std::string(u.label) + " malformed");
                    else my_uuids.push_back(*s);
                } else if (pick == 2) {
                    const int lo = -5, hi = 5, n = 100;
                    const double r = *take(f_rand());
                    const int v = *take(intrandom(&lo, &hi));
                    const int g = *take(tarvo_getrandom(&n));
                    const double d = *take(doublerandom(&lo, &hi));
                    if (r < 0 || r > 1 || v < lo || v > hi || g < 0 || g > n || d < lo || d > hi + 1)
                        my_problems.push_back("random number out of range");
                } else {
                    // Several families in one go, as one query's row would call them.
                    const ISC_TIMESTAMP& day = days[(t + i) % kDays];
                    auto a = take_text(cdowlong(&day));
                    auto b = take_text(u_monthlong(&day));
                    auto c = take_text(uuid1rand());
                    if (!a || !b || !c) my_problems.push_back("mixed row gave NULL");
                    else {
                        my_names[{2, (t + i) % kDays}].push_back(*a);
                        my_names[{6, (t + i) % kDays}].push_back(*b);
                        my_uuids.push_back(*c);
                    }
                }
            }
            std::lock_guard<std::mutex> lock(mu);
            for (auto& [k, v] : my_names) names[k].insert(names[k].end(), v.begin(), v.end());
            uuids.insert(uuids.end(), my_uuids.begin(), my_uuids.end());
            problems.insert(problems.end(), my_problems.begin(), my_problems.end());
        });
    for (auto& th : threads) th.join();

    // Every name the threads saw is the one a single thread sees now.
    for (const auto& [k, seen] : names) {
        const std::string expected = take_text(kNames[k.first].fn(&days[k.second])).value_or("<NULL>");
        for (const auto& s : seen)
            if (s != expected) {
                problems.push_back(std::string(kNames[k.first].label) + ": " + s + " instead of " + expected);
                break;
            }
    }
    std::sort(uuids.begin(), uuids.end());
    if (uuids.size() < kThreads * kRounds / 4) problems.push_back("too few UUIDs made");
    if (std::adjacent_find(uuids.begin(), uuids.end()) != uuids.end()) problems.push_back("duplicate UUID");

    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    for (const auto& p : problems) std::fprintf(stderr, "[%s]", p.c_str());
    if (problems.empty()) std::fprintf(stderr, "[clean]");
    std::fflush(stderr);
    std::_Exit(0);
}

}  // namespace

TEST(StatefulFamiliesConcurrent, SixteenThreadsMixTheStatefulFamilies)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(mixed_workload(), testing::ExitedWithCode(0), R"(\[clean\])");
}
