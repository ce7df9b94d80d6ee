// The UTF-8 bridge under any bytes: ill-formed UTF-8 is refused, well-formed UTF-8 comes back
// byte for byte, and any UTF-16 units (unpaired surrogates included) become well-formed UTF-8
// that fits what a u_ text result carries.
#include "fuzz_input.h"
#include "tarvo/utf8.h"

#include <unicode/utf8.h>

#include <cstdlib>

namespace {

bool well_formed(const char* s, std::size_t n)
{
    int32_t i = 0;
    while (static_cast<std::size_t>(i) < n) {
        UChar32 c;
        U8_NEXT(s, i, static_cast<int32_t>(n), c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvo_fuzz::Input in(data, size);
    const int max = in.number<std::int8_t>();
    const std::string text = in.text();
    const auto units = tarvo::utf82uchar(text, max);
    if (units) {
        if (!well_formed(text.data(), text.size())) std::abort();
        if (max >= 0 && units->size() > static_cast<std::size_t>(max)) std::abort();
        if (max < 0 && tarvo::uchar2utf8(*units) != text) std::abort();
    } else if (well_formed(text.data(), text.size())) {
        std::abort();
    }

    // The rest of the input as raw UTF-16 units, on every fourth input repeated to pass the size
    // of a result block.
    const bool grow = (in.number<std::uint8_t>() & 3) == 0;
    std::u16string raw;
    while (!in.empty()) raw.push_back(in.number<char16_t>());
    if (raw.empty()) return 0;
    const std::size_t copies = grow ? 1 + 33000 / raw.size() : 1;
    std::u16string big;
    for (std::size_t i = 0; i < copies; ++i) big += raw;
    for (const std::u16string* u : {&raw, &big}) {
        if (u == &big && !grow) continue;
        char* block = tarvo::uchar2utf8_result(*u);
        if (!block) std::abort();
        const std::size_t n = std::strlen(block);
        if (n > tarvo::kMaxUtf8Text || !well_formed(block, n)) std::abort();
        std::free(block);
    }
    const std::string heap = tarvo::uchar2utf8(raw);
    if (!well_formed(heap.data(), heap.size())) std::abort();
    return 0;
}
