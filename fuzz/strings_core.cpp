// Substrings, padding and repetition under any text, width and count: every result stays inside
// its result block, padleft still ends with the text, and padright still begins with it.
#include "fuzz_input.h"
#include "tarvo/entry_points.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string take(char* r)
{
    if (!r) std::abort();   // none of these gives NULL for non-NULL arguments
    std::string s(r);
    std::free(r);
    if (s.size() > 32767) std::abort();
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvo_fuzz::Input in(data, size);
    const int a = in.number<int>();
    const int b = in.number<int>();
    const std::string s = in.text();
    const std::string pad = in.text();
    const char* t = s.c_str();
    const char* p = pad.c_str();

    if (take(mid1(t, &a, &b)).size() > s.size()) std::abort();
    if (take(left(t, &a)).size() > s.size()) std::abort();
    if (take(right(t, &a)).size() > s.size()) std::abort();
    const std::string l = take(padleft(t, p, &a));
    if (l.size() < s.size() || l.compare(l.size() - s.size(), s.size(), s) != 0) std::abort();
    const std::string r = take(padright(t, p, &a));
    if (r.compare(0, s.size(), s) != 0) std::abort();
    const std::string c = take(padcenter(t, p, &a));
    if (c.find(s) == std::string::npos) std::abort();
    take(strrepeat(t, &a));
    take(strofchar(t, &a));
    if (take(repeattrim(t, p)).size() > s.size()) std::abort();
    if (take(stripstring(t, p)).size() > s.size()) std::abort();
    take(telefonnr(t, &a));
    return 0;
}
