// Period texts and clock texts under any input: a period that reads back is written and read
// again to the same seconds, sums exist exactly when both texts are periods, and a clock text
// always gives a valid time of day.
#include "fuzz_input.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <cstdlib>
#include <cstring>
#include <string>


namespace {
bool reads(const char* text, int& s)
{
    int* r = period2seconds(text);
    if (!r) return false;
    s = *r;
    std::free(r);
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvo_fuzz::Input in(data, size);
    const std::string a = in.text();
    const std::string b = in.text();

    int sa = 0, sb = 0;
    const bool ok_a = reads(a.c_str(), sa), ok_b = reads(b.c_str(), sb);
    if (ok_a) {
        char* text = seconds2period(&sa);
        int again = 0;
        if (!text || !reads(text, again) || again != sa) std::abort();
        std::free(text);
    }
    for (auto fn : {addperiod, subperiod}) {
        char* sum = fn(a.c_str(), b.c_str());
        if ((sum != nullptr) != (ok_a && ok_b)) std::abort();
        if (sum && std::strlen(sum) > 32) std::abort();
        std::free(sum);
    }

    ISC_TIME* clock = strtotime(a.c_str());
    if (!clock || *clock >= 864000000u) std::abort();
    std::free(clock);
    return 0;
}
