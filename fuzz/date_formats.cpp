// The date text functions under any format, picture, language code and timestamp: the texts stay
// inside their limits and every result block is the server's to free.
#include "fuzz_input.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <cstdlib>
#include <cstring>


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvo_fuzz::Input in(data, size);
    ISC_TIMESTAMP ts;
    // Day numbers a little beyond the server's years 1 to 9999, any time of day.
    ts.timestamp_date = static_cast<ISC_DATE>(in.number<std::uint32_t>() % 4000000) - 700000;
    ts.timestamp_time = in.number<std::uint32_t>() % 864000000u;
    const std::string format = in.text();
    const std::string code = in.text();
    // Beyond the server's range the functions refuse the timestamp (NULL); within it they answer.
    const bool in_range = tarvo::in_server_range(ts);
    const auto answered = [in_range](const char* r) { return r != nullptr || !in_range; };

    char* plain = datetostr(&ts, format.c_str());
    if (!answered(plain) || (plain && std::strlen(plain) > 254)) std::abort();
    std::free(plain);

    char* lang = datetostrlang(&ts, format.c_str(), code.c_str());
    if (!answered(lang) || (lang && std::strlen(lang) > 255)) std::abort();
    std::free(lang);

    char* picture = gformatd(format.c_str(), &ts);
    if (!answered(picture) || (picture && std::strlen(picture) > tarvo::kMaxText)) std::abort();
    std::free(picture);
    return 0;
}
