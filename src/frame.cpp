#include "tarvo/frame.h"

#include <ib_util.h>

#include <cstdarg>
#include <cstdio>


namespace tarvo {

namespace {
thread_local bool t_heap_blocks = false;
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
    if (t_heap_blocks) return std::malloc(kResultSize);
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

extern "C" TARVO_EXPORT int tarvo_heap_result_blocks(int on) noexcept
{
    const int previous = tarvo::t_heap_blocks ? 1 : 0;
    tarvo::t_heap_blocks = on != 0;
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
