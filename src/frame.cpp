#include "tarvo/frame.h"

#include <ib_util.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace tarvo {

namespace {

// Where this thread's result blocks come from (CallerResultBlocks): the server's allocator, or the
// caller's blocks, and whether the thread's own block is free to be handed out.
enum : int { kCaller = 1, kOwnFree = 2 };
thread_local int t_blocks = 0;

// The thread's own block: a caller that copies each value out before the next call needs no more.
alignas(std::max_align_t) thread_local unsigned char t_own_block[kResultSize];

// Fixed storage: noting a failure must work when no memory is left.
thread_local char t_failure[256];
thread_local bool t_failed = false;
}  // namespace

void note_failure(const char* format, ...) noexcept
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(t_failure, sizeof t_failure, format, args);
    va_end(args);
    t_failed = true;
}

void* result_block() noexcept
{
    if (t_blocks & kOwnFree) {
        t_blocks &= ~kOwnFree;
        return t_own_block;
    }
    if (t_blocks & kCaller) return std::malloc(kResultSize);
    return ib_util_malloc(static_cast<long>(kResultSize));
}

namespace {
template <class T>
T* store(const T& v) noexcept
{
    void* block = result_block();
    if (!block) return nullptr;
    std::memcpy(block, &v, sizeof v);
    return static_cast<T*>(block);
}
}  // namespace

int* int_result(int v) noexcept { return store(v); }
double* double_result(double v) noexcept { return store(v); }
ISC_TIMESTAMP* timestamp_result(const ISC_TIMESTAMP& v) noexcept { return store(v); }
ISC_DATE* date_result(ISC_DATE v) noexcept { return store(v); }
ISC_TIME* time_result(ISC_TIME v) noexcept { return store(v); }

char* text_result(std::string_view s) noexcept
{
    char* block = static_cast<char*>(result_block());
    if (!block) return nullptr;
    const std::size_t n = s.size() < kMaxText ? s.size() : kMaxText;
    if (n) std::memcpy(block, s.data(), n);
    block[n] = '\0';
    return block;
}

TextBuilder& TextBuilder::append(std::string_view s) noexcept
{
    if (failed_) return *this;
    try {
        text_.append(s.data(), s.size() < room() ? s.size() : room());
    } catch (...) {
        failed_ = true;
    }
    return *this;
}

TextBuilder& TextBuilder::append(char c) noexcept { return append(1, c); }

TextBuilder& TextBuilder::append(std::size_t count, char c) noexcept
{
    if (failed_) return *this;
    try {
        text_.append(count < room() ? count : room(), c);
    } catch (...) {
        failed_ = true;
    }
    return *this;
}

void TextBuilder::truncate(std::size_t n) noexcept
{
    if (n < text_.size()) text_.resize(n);
}

char* TextBuilder::release() noexcept
{
    return failed_ ? nullptr : text_result(text_);
}

}  // namespace tarvo

extern "C" TARVO_EXPORT int tarvo_caller_blocks_open(void** own) noexcept
{
    const int previous = tarvo::t_blocks;
    // The outermost scope frees the thread's block; an inner one finds it as the outer scope left it.
    if (!(previous & tarvo::kCaller)) tarvo::t_blocks = tarvo::kCaller | tarvo::kOwnFree;
    *own = (tarvo::t_blocks & tarvo::kOwnFree) ? tarvo::t_own_block : nullptr;
    return previous;
}

extern "C" TARVO_EXPORT const char* tarvo_call_failure(int reset) noexcept
{
    if (reset) {
        tarvo::t_failed = false;
        return nullptr;
    }
    return tarvo::t_failed ? tarvo::t_failure : nullptr;
}

extern "C" TARVO_EXPORT void tarvo_caller_blocks_close(int previous) noexcept { tarvo::t_blocks = previous; }
