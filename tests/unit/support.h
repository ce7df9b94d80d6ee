// Helpers for calling the exported functions the way the server does: arguments by pointer, one
// result block back, which the test then releases as the server would (the block comes from
// ib_util_malloc, i.e. malloc). Every take_* frees what it reads, so LeakSanitizer sees any block
// an entry point loses.
#pragma once

#include "tarvo/blob.h"
#include "tarvo/calendar.h"
#include "tarvo/frame.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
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
// blob that collects what a function writes.
class FakeBlob {
public:
    explicit FakeBlob(std::string bytes, unsigned short segment = 80) : bytes_(std::move(bytes)), segment_(segment)
    {
        record_.blob_get_segment = &FakeBlob::get;
        record_.blob_put_segment = &FakeBlob::put;
        record_.blob_lseek = nullptr;
        record_.blob_handle = this;
        record_.blob_total_length = static_cast<ISC_LONG>(bytes_.size());
        record_.blob_max_segment = segment_;
        record_.blob_number_segments = static_cast<ISC_LONG>((bytes_.size() + segment_ - 1) / segment_);
    }
    static FakeBlob null_blob()
    {
        FakeBlob b("");
        b.record_.blob_handle = nullptr;
        return b;
    }
    static FakeBlob result() { return FakeBlob(""); }
    FakeBlob(const FakeBlob& other) : FakeBlob(other.bytes_, other.segment_)
    {
        if (!other.record_.blob_handle) record_.blob_handle = nullptr;
    }

    tarvo::Blob* get() { return &record_; }
    const std::string& written() const { return written_; }
    const std::vector<std::size_t>& written_segments() const { return segments_; }

private:
    static short get(void* h, ISC_UCHAR* buf, ISC_USHORT size, ISC_USHORT* len)
    {
        auto* self = static_cast<FakeBlob*>(h);
        std::size_t left = self->bytes_.size() - self->pos_;
        std::size_t n = std::min<std::size_t>({left, size, self->segment_});
        *len = static_cast<ISC_USHORT>(n);
        if (n == 0) return 0;
        std::memcpy(buf, self->bytes_.data() + self->pos_, n);
        self->pos_ += n;
        return 1;
    }
    static void put(void* h, const ISC_UCHAR* buf, ISC_USHORT len)
    {
        auto* self = static_cast<FakeBlob*>(h);
        self->written_.append(reinterpret_cast<const char*>(buf), len);
        self->segments_.push_back(len);
    }

    std::string bytes_;
    unsigned short segment_;
    std::size_t pos_ = 0;
    std::string written_;
    std::vector<std::size_t> segments_;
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

}  // namespace tarvo_test
