// Words, fields, list items and lines under any text, separator set, position and width: no
// result may be longer than the text it comes from, and every result block is released.
#include "fuzz_input.h"
#include "tarvo/entry_points.h"

#include <cstdlib>
#include <cstring>

namespace {

void check_text(char* result, std::size_t limit)
{
    if (!result) return;
    if (std::strlen(result) > limit) std::abort();
    std::free(result);
}

void check_int(int* result, int low, int high)
{
    if (!result) return;
    if (*result < low || *result > high) std::abort();
    std::free(result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvo_fuzz::Input in(data, size);
    const int n = in.number<int>();
    const int m = in.number<int>();
    const std::string s = in.text();
    const std::string seps = in.text();
    const char* t = s.c_str();
    const int len = static_cast<int>(s.size());

    check_int(r_wordcount(t, seps.c_str(), &m), 0, len + 1);
    check_int(wordcount(t), 0, len);
    check_text(wordnum(t, &n, seps.c_str(), &m), s.size());
    check_text(findword(t, &n), s.size());
    check_text(findnthword(t, &n), s.size());
    check_int(findwordindex(t, &n), -1, len - 1);
    check_text(stringlistitem(t, seps.c_str()), s.size());
    check_text(propercase(t), s.size());
    check_text(linewrap(t, &n, &m), m > 0 ? static_cast<std::size_t>(m) : 0);
    return 0;
}
