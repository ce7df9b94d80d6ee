// The numeric functions that read texts or format arbitrary numbers: any text, base, width,
// place count and double. Every result must be a terminated text inside its block (ASan checks
// the reads), and the readers must never step outside their arguments.
#include "fuzz_input.h"
#include "tarvo/entry_points.h"

#include <ibase.h>

#include <cstdlib>
#include <cstring>

namespace {

void text_result(char* p)
{
    if (!p) return;
    volatile std::size_t n = std::strlen(p);
    (void)n;
    std::free(p);
}

template <class T>
void value(T* p)
{
    std::free(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvo_fuzz::Input in(data, size);
    const std::string a = in.text();
    const std::string b = in.text();
    const int n = in.number<int>();
    const int base = in.number<int>();
    // Place counts and widths in the range where the texts are actually built; the rest of the
    // integer range is refused before any formatting.
    const int places = in.number<short>();
    const double x = in.number<double>();

    text_result(converttobase(&n, &base, a.c_str()));
    value(convertfrombase(a.c_str(), &base, b.c_str()));
    value(convertfrom33(a.c_str()));
    value(roman2arabic(a.c_str()));
    value(hextoint(a.c_str()));
    text_result(inttohex(&n, &places));
    text_result(fixedpoint(&x, &places));
    text_result(fixedpointlang(&x, &places, a.c_str(), b.c_str()));
    text_result(inputval(&x, a.c_str()));
    text_result(numinwords(&x, &n, a.c_str()));
    value(dectime2time(&x));
    value(indtime2time(&x));
    return 0;
}
