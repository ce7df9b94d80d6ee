// The search, edit and replacement functions on any texts and integers: results stay inside the
// result block, the heap replacement agrees with the result-block one, and nothing reads or writes
// outside its buffers.
#include "fuzz_input.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"
#include "tarvo/replace.h"

#include <cstdlib>
#include <cstring>
#include <string>


namespace {

// A result must be a terminated text of at most 32767 bytes; it is released as the server would.
void check_text(char* p)
{
    if (!p) return;
    if (std::strlen(p) > tarvo::kMaxText) std::abort();
    std::free(p);
}

void check_int(int* p) { std::free(p); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarvo_fuzz::Input in(data, size);
    const int a = in.number<int>(), b = in.number<int>();
    const int repeat = in.number<std::uint8_t>() % 64;
    std::string s = in.text();
    const std::string find = in.text(), repl = in.text();
    // Grow the text so that long results and the 32767-byte limit are reached.
    const std::string unit = s;
    for (int i = 0; i < repeat && s.size() < 70000; ++i) s += unit;

    for (const int all : {0, 1})
        for (const int nocase : {0, 1}) {
            char* cut = intern_replacestring(s.c_str(), find.c_str(), repl.c_str(), &all, &nocase, 1);
            char* whole = intern_replacestring(s.c_str(), find.c_str(), repl.c_str(), &all, &nocase, 0);
            if (cut && whole) {
                const std::string w(whole);
                if (w != tarvo::replace_string(s, find, repl, all, nocase)) std::abort();
                if (w.substr(0, tarvo::kMaxText) != cut) std::abort();
            }
            std::free(whole);
            check_text(cut);
        }
    const int all = a & 1, nocase = b & 1;
    check_text(replacestring(s.c_str(), find.c_str(), repl.c_str(), &all, &nocase));
    check_text(replace(s.c_str(), find.c_str(), repl.c_str()));
    check_text(strstuff(s.c_str(), &a, &b, repl.c_str()));
    check_text(strrm(s.c_str(), &a));
    check_text(convertsymbols(s.c_str(), find.c_str(), repl.c_str()));
    char* field = excelstring(s.c_str());
    if (field && std::strlen(field) > tarvo::kExcelContent + 2) std::abort();
    check_text(field);
    char* heap_field = intern_excelstring(s.c_str(), 0);
    std::free(heap_field);
    check_int(strpos(find.c_str(), s.c_str()));
    check_int(stringcount(s.c_str(), find.c_str()));
    return 0;
}
