// Helpers for calling the exported functions the way the server does: arguments by pointer, one
// result block back, which the test then releases as the server would (the block comes from
// ib_util_malloc, i.e. malloc). Every take_* frees what it reads, so LeakSanitizer sees any block
// an entry point loses.
#pragma once

#include "memory_blob.h"
#include "tarvo/blob.h"
#include "tarvo/calendar.h"
#include "tarvo/frame.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo_test {

// A calendar timestamp written as {year, month, day, hour, minute, second}.
struct Ts {
    int year, month, day, hour = 0, minute = 0, second = 0;
    ISC_TIMESTAMP isc() const
    {
        std::tm f{};
        f.tm_year = year - 1900;
        f.tm_mon = month - 1;
        f.tm_mday = day;
        f.tm_hour = hour;
        f.tm_min = minute;
        f.tm_sec = second;
        return tarvo::encode(f);
    }
    static Ts of(const ISC_TIMESTAMP& t)
    {
        const std::tm f = tarvo::decode(t);
        return {f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec};
    }
    friend bool operator==(const Ts&, const Ts&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Ts& t)
{
    return os << t.year << '-' << t.month << '-' << t.day << ' ' << t.hour << ':' << t.minute << ':' << t.second;
}

// Reads the value at the start of a result block and frees the block; nullopt for SQL NULL.
template <class T>
std::optional<T> take(T* block)
{
    if (!block) return std::nullopt;
    T v = *block;
    std::free(block);
    return v;
}

inline std::optional<std::string> take_text(char* block)
{
    if (!block) return std::nullopt;
    std::string s(block);
    std::free(block);
    return s;
}

inline std::optional<Ts> take_ts(ISC_TIMESTAMP* block)
{
    if (!block) return std::nullopt;
    const Ts t = Ts::of(*block);
    std::free(block);
    return t;
}

// Runs body in a child process with the given environment variables set (an empty value sets the
// variable to "", nullopt removes it) and returns what body returned. For behaviour that the
// library or the C library caches per process: the default language, the time zone.
inline std::string in_child(const std::vector<std::pair<std::string, std::optional<std::string>>>& env,
                            const std::function<std::string()>& body)
{
    int fds[2];
    if (pipe(fds) != 0) return "<pipe failed>";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        for (const auto& [name, value] : env) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        tzset();
        const std::string out = body();
        ssize_t ignored = write(fds[1], out.data(), out.size());
        (void)ignored;
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

// Sanitizers reserve terabytes of address space, so an address-space limit means nothing there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// Runs body in a child process whose address space may grow by at most `headroom` bytes beyond
// what it has when body starts: an allocation past that fails there (and a function then gives
// NULL or refuses its result), so a body that needs more memory cannot return what it should.
// A body that throws returns "<out of memory>" or "<exception>", a child that dies "<child failed>".
inline std::string within_memory(std::size_t headroom, const std::function<std::string()>& body)
{
    const std::string out = in_child({}, [&] {
        long pages = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        if (pages <= 0) return std::string("<no statm>");
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
        const rlimit lim{limit, limit};
        if (setrlimit(RLIMIT_AS, &lim) != 0) return std::string("<setrlimit failed>");
        // Nothing may unwind out of the child: the test framework would go on running tests there.
        try {
            return "ok " + body();
        } catch (const std::bad_alloc&) {
            return std::string("<out of memory>");
        } catch (...) {
            return std::string("<exception>");
        }
    });
    return out.rfind("ok ", 0) == 0 ? out.substr(3) : out.empty() ? "<child failed>" : out;
}

// A blob far larger than the working memory any call may take (kWorkingMemory).
inline constexpr std::uint64_t kBig = std::uint64_t{160} << 20;
inline constexpr std::size_t kWorkingMemory = std::size_t{64} << 20;

// Results as short lines, for the cases of a bounded-memory table.
// A text result as a short line: long ones by their length and ends.
inline std::string shown(std::optional<std::string> t)
{
    if (!t) return "NULL";
    if (t->size() <= 40) return "'" + *t + "'";
    return std::to_string(t->size()) + " bytes '" + t->substr(0, 8) + "'..'" + t->substr(t->size() - 8) + "'";
}
inline std::string shown(char* block) { return shown(take_text(block)); }
inline std::string shown(int* block)
{
    const auto v = take(block);
    return v ? std::to_string(*v) : "NULL";
}
// A result blob: refused (with the reason noted for the UDR form) or its size and last bytes.
inline std::string shown(const MemoryBlob& out)
{
    if (out.refused()) {
        const char* why = tarvo_call_failure(0);
        return std::string("refused: ") + (why ? why : "(no reason)");
    }
    const std::string tail = out.written_tail();
    return std::to_string(out.written_size()) + " bytes ..'" + tail.substr(tail.size() - std::min<std::size_t>(4, tail.size())) +
           "' (segments up to " + std::to_string(out.longest_segment()) + ")";
}

// One call of a bounded-memory table: made and run in a child under the limit.
struct BoundCase {
    const char* what;
    std::function<std::string()> call;   // runs in the child: makes its blobs and calls
    std::string expect;
};

inline void expect_within_memory(const BoundCase* cases, std::size_t count, std::size_t headroom)
{
    if (kSanitized) GTEST_SKIP() << "address-space limits mean nothing under a sanitizer";
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(within_memory(headroom, cases[i].call), cases[i].expect);
    }
}

}  // namespace tarvo_test
