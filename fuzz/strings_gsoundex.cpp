// The phonetic codes, the sort key and the byte tables under any text: the German code holds only
// its final letters with no byte twice in a row, Soundex is always five bytes, the sort key holds
// only capitals and digits and never exceeds its maximum.
#include "fuzz_input.h"
#include "tarvo/entry_points.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvo_fuzz::Input in(data, size);
    const int max = in.number<int>();
    const std::string s = in.text();
    const char* t = s.c_str();

    if (char* g = gsoundex(t)) {
        const std::size_t len = std::strlen(g);
        if (len > s.size()) std::abort();
        for (std::size_t i = 0; i < len; ++i) {
            if (!std::strchr("ABCDLMNORSUVWXY\xD6", g[i])) std::abort();
            if (i > 0 && g[i] == g[i - 1]) std::abort();
        }
        std::free(g);
    }
    if (char* c = soundex(t)) {
        if (std::strlen(c) != 5) std::abort();   // the first byte is never NUL
        std::free(c);
    }
    if (char* k = keyup(t, &max)) {
        const std::size_t len = std::strlen(k);
        if (len > (max > 0 ? static_cast<std::size_t>(max) : 0)) std::abort();
        for (std::size_t i = 0; i < len; ++i)
            if (!((k[i] >= 'A' && k[i] <= 'Z') || (k[i] >= '0' && k[i] <= '9'))) std::abort();
        std::free(k);
    }
    for (char* (*same_length)(const char*) : {collatebr, upper, rlatin}) {
        if (char* r = same_length(t)) {
            if (std::strlen(r) > s.size()) std::abort();
            std::free(r);
        }
    }
    return 0;
}
