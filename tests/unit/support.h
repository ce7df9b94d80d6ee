// Helpers for calling the exported functions the way the server does: arguments by pointer, one
// result block back, which the test then releases as the server would (the block comes from
// ib_util_malloc, i.e. malloc). Every take_* frees what it reads, so LeakSanitizer sees any block
// an entry point loses.
#pragma once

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

// A text blob as the server hands it over, delivered in segments of a chosen size, and a result
// blob that collects what a function writes. A generated blob makes its bytes on demand, so a blob
// of gigabytes costs no memory; a counting result keeps only how much was written and its ends.
class FakeBlob {
public:
    // Writes the n bytes at offset `at` of a generated blob into out.
    using Fill = std::function<void(std::uint64_t at, char* out, std::size_t n)>;

    explicit FakeBlob(std::string bytes, unsigned short segment = 80) : bytes_(std::move(bytes)), segment_(segment)
    {
        init(bytes_.size());
    }
    static FakeBlob null_blob()
    {
        FakeBlob b("");
        b.record_.blob_handle = nullptr;
        return b;
    }
    static FakeBlob result() { return FakeBlob(""); }
    // A blob of `length` bytes made by fill.
    static FakeBlob generated(std::uint64_t length, Fill fill, unsigned short segment = 65535)
    {
        FakeBlob b("", segment);
        b.fill_ = std::move(fill);
        b.init(length);
        return b;
    }
    // `unit` repeated, then `tail`, `length` bytes in all.
    static FakeBlob periodic(std::uint64_t length, std::string unit, std::string tail = {}, unsigned short segment = 65535)
    {
        // The pattern laid out once, long enough that every segment is one copy from it.
        std::string laid;
        while (laid.size() < std::size_t{segment} + unit.size()) laid += unit;
        return generated(
            length,
            [=](std::uint64_t at, char* out, std::size_t n) {
                const std::uint64_t tail_at = length - tail.size();
                const std::size_t body = static_cast<std::size_t>(std::min<std::uint64_t>(n, at < tail_at ? tail_at - at : 0));
                std::memcpy(out, laid.data() + at % unit.size(), body);
                for (std::size_t i = body; i < n; ++i) out[i] = tail[at + i - tail_at];
            },
            segment);
    }
    // A result blob that keeps only the size, the first and the last bytes of what is written.
    static FakeBlob counting_result()
    {
        FakeBlob b("");
        b.counting_ = true;
        return b;
    }
    FakeBlob(const FakeBlob& other) : bytes_(other.bytes_), segment_(other.segment_), fill_(other.fill_)
    {
        init(other.length_);
        counting_ = other.counting_;
        if (!other.record_.blob_handle) record_.blob_handle = nullptr;
    }

    tarvo::Blob* get() { return &record_; }
    const std::string& written() const { return written_; }
    const std::vector<std::size_t>& written_segments() const { return segments_; }
    std::uint64_t written_size() const { return written_size_; }
    std::size_t longest_segment() const { return longest_; }
    const std::string& written_head() const { return counting_ ? head_ : written_; }   // first 64 bytes
    std::string written_tail() const   // last 64 bytes
    {
        return counting_ ? tail_ : written_.substr(written_.size() - std::min<std::size_t>(64, written_.size()));
    }
    // The record's handle, which a function clears when it refuses its result (SQL NULL).
    bool refused() const { return record_.blob_handle == nullptr; }

private:
    void init(std::uint64_t length)
    {
        length_ = length;
        record_ = tarvo::Blob{};
        record_.blob_get_segment = &FakeBlob::get;
        record_.blob_put_segment = &FakeBlob::put;
        record_.blob_lseek = nullptr;
        record_.blob_handle = this;
        record_.blob_total_length = static_cast<ISC_LONG>(std::min<std::uint64_t>(length, INT32_MAX));
        record_.blob_max_segment = segment_;
        record_.blob_number_segments = static_cast<ISC_LONG>((length + segment_ - 1) / segment_);
    }
    static short get(void* h, ISC_UCHAR* buf, ISC_USHORT size, ISC_USHORT* len)
    {
        auto* self = static_cast<FakeBlob*>(h);
        const std::uint64_t left = self->length_ - self->pos_;
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>({left, size, self->segment_}));
        *len = static_cast<ISC_USHORT>(n);
        if (n == 0) return 0;
        if (self->fill_) self->fill_(self->pos_, reinterpret_cast<char*>(buf), n);
        else std::memcpy(buf, self->bytes_.data() + self->pos_, n);
        self->pos_ += n;
        return 1;
    }
    static void put(void* h, const ISC_UCHAR* buf, ISC_USHORT len)
    {
        auto* self = static_cast<FakeBlob*>(h);
        const std::string_view piece(reinterpret_cast<const char*>(buf), len);
        self->written_size_ += len;
        self->longest_ = std::max<std::size_t>(self->longest_, len);
        if (!self->counting_) {
            self->written_.append(piece);
            self->segments_.push_back(len);
            return;
        }
        if (self->head_.size() < 64) self->head_.append(piece.substr(0, 64 - self->head_.size()));
        self->tail_.append(piece.substr(piece.size() - std::min<std::size_t>(64, piece.size())));
        if (self->tail_.size() > 64) self->tail_.erase(0, self->tail_.size() - 64);
    }

    std::string bytes_;
    unsigned short segment_;
    Fill fill_;
    std::uint64_t length_ = 0, pos_ = 0;
    bool counting_ = false;
    std::string written_, head_, tail_;
    std::vector<std::size_t> segments_;
    std::uint64_t written_size_ = 0;
    std::size_t longest_ = 0;
    tarvo::Blob record_{};
};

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
inline std::string shown(const FakeBlob& out)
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
