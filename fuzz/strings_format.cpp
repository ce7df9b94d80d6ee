// inttostr and floattostr under any format from a query: a format outside the accepted form must
// give NULL without reaching the formatter (a %s or %n would read or write through the number),
// and every result stays inside its result block.
#include "fuzz_input.h"
#include "tarvo/entry_points.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

void check(char* result)
{
    if (!result) return;
    if (std::strlen(result) > 32767) std::abort();
    std::free(result);
}

}  // namespace

// A rough, independent reading of the format: true when some conversion would make the formatter
// touch an argument other than the one number (a string, pointer or count conversion, a '*' or
// '$' argument reference, a length modifier, or a second conversion).
bool must_be_refused(const std::string& f)
{
    int conversions = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') continue;
        if (i + 1 < f.size() && f[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < f.size() && !std::isalpha(static_cast<unsigned char>(f[j])) && f[j] != '%') {
            if (f[j] == '*' || f[j] == '$') return true;
            ++j;
        }
        if (j < f.size() && std::strchr("snpaAlhLqjztCSm", f[j])) return true;
        ++conversions;
        i = j;
    }
    return conversions > 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvo_fuzz::Input in(data, size);
    const int n = in.number<int>();
    const double x = in.number<double>();
    const std::string format = in.text();

    char* i = inttostr(&n, format.c_str());
    char* d = floattostr(&x, format.c_str());
    if (must_be_refused(format) && (i || d)) std::abort();
    check(i);
    check(d);
    return 0;
}
