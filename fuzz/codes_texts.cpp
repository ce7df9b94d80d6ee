// Every text-taking function of the check-digit, carrier-code, MD5, UUID-text and aif families
// under any bytes: no crash, no read past the text, results of the promised shape.
#include "fuzz_input.h"
#include "tarvo/entry_points.h"
#include "tarvo/uuid.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void text(char* r, std::size_t max_length)
{
    if (!r) std::abort();
    if (std::strlen(r) > max_length) std::abort();
    std::free(r);
}

void maybe(void* r) { std::free(r); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvo_fuzz::Input in(data, size);
    const std::string a = in.text();
    const char* s = a.c_str();
    std::free(gtin13check(s));
    text(gtin13(s), 13);
    text(isbn13(s), 17);
    text(isbn10(s), 13);
    text(issn8(s), 9);
    text(twooffive(s), a.size() + 1);
    text(code39(s), a.size() + 1);
    text(code39check(s), 1);
    text(upstn(s), 21);
    text(encryptmd5(s), 32);
    text(compressuuid(s), 22);
    text(expanduuidcompr(s), 36);
    text(uuidversion(s), 15);
    maybe(uuid1macmac(s));
    maybe(uuid1maccomprmac(s));
    maybe(uuid1timestamp(s));
    maybe(uuid1comprtimestamp(s));
    // A text that passes a shape check converts both ways without complaint.
    if (check_uuid(s)) {
        char* c = compressuuid(s);
        if (!check_uuidcompr(c)) std::abort();
        std::free(c);
    }
    const std::string op = in.text(), b = in.text();
    text(aif(s, op.c_str(), b.c_str(), "then", "else"), 4);
    return 0;
}
