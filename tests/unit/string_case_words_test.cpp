// upper and lower change ASCII letters eight bytes at a time; every byte, at every place in such a
// word and next to bytes of both halves, must still come out as the case tables say.
#include "support.h"
#include "tarvo/case_tables.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tarvo_test::take_text;

TEST(StringCaseWords, EveryByteAtEveryPlaceOfAWordMapsThroughItsTable)
{
    struct Case { const char* name; char* (*fn)(const char*); const tarvo::ByteMap& map; };
    const Case cases[] = {{"upper", upper, tarvo::StringUpTab}, {"lower", lower, tarvo::StringLoTab}};
    // The letters' neighbours '@', '[', '`', '{' and the ends of both halves matter most.
    const std::string fillers[] = {std::string(23, 'm'), std::string(23, '@'), std::string(23, '{'),
                                   std::string(23, '\x7F'), std::string(23, '\xE4')};
    for (const Case& c : cases)
        for (const std::string& filler : fillers)
            for (unsigned b = 1; b < 256; ++b)
                for (std::size_t at = 0; at < 16; ++at) {
                    std::string text = filler;
                    text[at] = static_cast<char>(b);
                    EXPECT_EQ(take_text(c.fn(text.c_str())), tarvo::mapped(c.map, text))
                        << c.name << " byte " << b << " at " << at;
                }
}

}  // namespace
