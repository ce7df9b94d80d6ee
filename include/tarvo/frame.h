// The call frame every SQL entry point follows.
//
// The server hands each argument in by reference (a null pointer is SQL NULL) and reads the result
// from one 32768-byte block obtained from ib_util_malloc, which it frees after reading. Family code
// computes plain C++ values; the helpers below are the only place that obtains result blocks.
#pragma once

#include <ibase.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <ctime>
#include <string>
#include <string_view>
#include <type_traits>

#define TARVO_EXPORT __attribute__((visibility("default")))

namespace tarvo {

inline constexpr std::size_t kResultSize = 32768;          // every result block, whatever its type
inline constexpr std::size_t kMaxText = kResultSize - 1;   // longest text result, terminator excluded

// One result block from the server's allocator, or nullptr when it has none to give (the caller
// then returns SQL NULL). Obtain a block only to return it: inside the server the allocator hands
// out blocks of the server's own memory pool, which only the server can release, so a block that is
// obtained and then dropped can be neither freed nor given back.
void* result_block() noexcept;

// Inside the server, ib_util_malloc hands out blocks of the attachment's memory pool that only the
// server can release. A caller that copies the value out and gives the block back itself (the UDR
// adapter, a module of its own) opens one of these around a call instead: while it lives,
// result_block() on the calling thread hands out the thread's own block, once, and C heap blocks
// (malloc) after that, so that a call costs no allocation at all. The legacy call path never opens
// one.
//
// Scopes nest: one opened while another is open on the same thread (a call made from inside a call)
// shares the thread's block only while the outer call has not taken it, and otherwise hands out heap
// blocks alone, so an inner call never writes into a block that an outer call still reads.
class CallerResultBlocks {
public:
    CallerResultBlocks() noexcept;
    // Gives back the block handed to take() (freed when it is a heap block), then restores the
    // thread's previous setting.
    ~CallerResultBlocks();
    CallerResultBlocks(const CallerResultBlocks&) = delete;
    CallerResultBlocks& operator=(const CallerResultBlocks&) = delete;

    // The block an entry point returned, given back when the scope ends; the caller reads the value
    // until then. Only for blocks that are the caller's to release.
    void take(void* block) noexcept { taken_ = block; }

private:
    void* own_;      // the thread's block as this scope may hand it out, nullptr when it may not
    void* taken_ = nullptr;
    int previous_;
};

int* int_result(int v) noexcept;
double* double_result(double v) noexcept;
ISC_TIMESTAMP* timestamp_result(const ISC_TIMESTAMP& v) noexcept;
ISC_DATE* date_result(ISC_DATE v) noexcept;
ISC_TIME* time_result(ISC_TIME v) noexcept;

// Copies s into a result block, NUL-terminated, cut at kMaxText bytes.
char* text_result(std::string_view s) noexcept;

// The timestamps the server keeps: 1 January 1 (day -678575) to 31 December 9999 (day 2973483),
// a time of day below 24:00:00. A client can still bind a value beyond them (a JavaScript date of
// year 275760 arrives as day 100025567 or so); the server refuses such a value before a UDR call,
// and a legacy call refuses it alike, as SQL NULL, rather than compute with a date that cannot be.
inline constexpr ISC_DATE kFirstServerDay = -678575;
inline constexpr ISC_DATE kLastServerDay = 2973483;
inline constexpr ISC_TIME kLastServerTick = 863999999;

constexpr bool in_server_range(const ISC_TIMESTAMP& ts) noexcept
{
    return ts.timestamp_date >= kFirstServerDay && ts.timestamp_date <= kLastServerDay &&
           ts.timestamp_time <= kLastServerTick;
}

// An argument the function cannot take: SQL NULL, or a timestamp outside the server's range.
template <class T>
constexpr bool refused_argument(const T* p) noexcept
{
    return p == nullptr;
}
constexpr bool refused_argument(const ISC_TIMESTAMP* p) noexcept
{
    return p == nullptr || !in_server_range(*p);
}

// True when any argument is SQL NULL or a timestamp the server cannot hold: either gives SQL NULL
// out. Every entry point tests its arguments here, so that the range rule holds for all of them.
template <class... P>
constexpr bool any_null(const P*... p) noexcept
{
    return (refused_argument(p) || ...);
}

// A call that cannot produce its result (no memory, a result or an input beyond the bounds the
// function documents) says why here, on the calling thread, before it returns. The legacy form has
// no error channel and gives SQL NULL; the UDR form turns the text into an SQL error, so that such a
// call never passes for one that succeeded. The text is formatted like printf and cut at 255 bytes.
void note_failure(const char* format, ...) noexcept __attribute__((format(printf, 1, 2)));

// Thrown where a call finds that it cannot produce its result and must stop at once; why() says
// why, in the words the UDR form reports.
class CallFailed : public std::exception {
public:
    explicit CallFailed(const char* why) noexcept : why_(why) {}
    const char* what() const noexcept override { return why_; }

private:
    const char* why_;   // a static text
};

// Runs the body of an entry point that needs heap temporaries; an allocation failure (or any other
// exception from the C++ library) must never travel into the server, so it becomes SQL NULL, with
// the reason noted for a caller that can report it.
template <class F>
auto guarded(F&& body) noexcept -> decltype(body())
{
    using R = decltype(body());
    static_assert(std::is_pointer_v<R>, "entry points return pointers");
    try {
        return body();
    } catch (const std::bad_alloc&) {
        note_failure("out of memory");
    } catch (const CallFailed& e) {
        note_failure("%s", e.what());
    } catch (...) {
        note_failure("the result could not be computed");
    }
    return nullptr;
}

// Builds a text of at most kMaxText bytes; release() copies it into a result block. Appends past
// the limit are dropped, so no sequence of appends can overflow anything, and a builder that is
// abandoned (the function returns NULL after all) has obtained no result block.
class TextBuilder {
public:
    TextBuilder() noexcept = default;
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;

    // False once an allocation for the text has failed; release() then gives NULL.
    bool ok() const noexcept { return !failed_; }
    std::size_t size() const noexcept { return text_.size(); }
    bool full() const noexcept { return text_.size() >= kMaxText; }
    std::size_t room() const noexcept { return kMaxText - text_.size(); }
    const char* data() const noexcept { return text_.c_str(); }
    std::string_view view() const noexcept { return text_; }

    TextBuilder& append(std::string_view s) noexcept;
    TextBuilder& append(char c) noexcept;
    TextBuilder& append(std::size_t count, char c) noexcept;
    void truncate(std::size_t n) noexcept;   // shortens the text to at most n bytes

    // The text in a result block (nullptr if none could be obtained).
    char* release() noexcept;

private:
    std::string text_;
    bool failed_ = false;
};

}  // namespace tarvo

// The calling thread's noted failure (see note_failure), or nullptr when the calls since the last
// reset noted none; with reset non-zero it is forgotten and nullptr is returned. Exported for the
// UDR module, which resets it before each call and reports it after.
extern "C" TARVO_EXPORT const char* tarvo_call_failure(int reset) noexcept;

// The thread setting behind CallerResultBlocks, exported so that the UDR module switches it in this
// module. open: switches the calling thread to caller blocks and returns the previous setting (to
// hand to close), and in *own the thread's block as the new scope may hand it out (nullptr when an
// outer scope still holds it). close: restores the previous setting.
extern "C" TARVO_EXPORT int tarvo_caller_blocks_open(void** own) noexcept;
extern "C" TARVO_EXPORT void tarvo_caller_blocks_close(int previous) noexcept;

inline tarvo::CallerResultBlocks::CallerResultBlocks() noexcept : previous_(tarvo_caller_blocks_open(&own_)) {}
inline tarvo::CallerResultBlocks::~CallerResultBlocks()
{
    if (taken_ != own_) std::free(taken_);
    tarvo_caller_blocks_close(previous_);
}
