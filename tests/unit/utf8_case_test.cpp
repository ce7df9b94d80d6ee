// u_upper and u_lower map texts of ASCII and Latin-1 letters straight from UTF-8; these cases hold
// that path to ICU's full mapping of the whole text, which the other texts go through.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <optional>
#include <string>

namespace {

using tarvo_test::take_text;
using FullCaseMap = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// ICU's root-locale mapping of the whole text, UTF-8 in and out.
std::string reference(const std::string& text, FullCaseMap map)
{
    UErrorCode err = U_ZERO_ERROR;
    std::u16string in(text.size(), u'\0'), out(text.size() * 3 + 16, u'\0');
    int32_t n = 0;
    u_strFromUTF8(in.data(), static_cast<int32_t>(in.size()), &n, text.data(), static_cast<int32_t>(text.size()), &err);
    in.resize(static_cast<std::size_t>(n));
    n = map(out.data(), static_cast<int32_t>(out.size()), in.data(), static_cast<int32_t>(in.size()), "", &err);
    out.resize(static_cast<std::size_t>(n));
    std::string utf8(out.size() * 3, '\0');
    u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &n, out.data(), static_cast<int32_t>(out.size()), &err);
    utf8.resize(static_cast<std::size_t>(n));
    EXPECT_TRUE(U_SUCCESS(err));
    return utf8;
}

std::string utf8_of(unsigned c)
{
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
}

struct Mapping {
    const char* name;
    char* (*fn)(const char*);
    FullCaseMap icu;
};
const Mapping kMappings[] = {{"u_upper", u_upper, &u_strToUpper}, {"u_lower", u_lower, &u_strToLower}};

TEST(Utf8CaseLatin1, EveryCharacterUpToU00FFMapsAsICUMapsTheWholeText)
{
    for (const Mapping& m : kMappings)
        for (unsigned c = 1; c < 0x100; ++c) {
            // Alone and between letters of both cases, so that any dependence on neighbours shows.
            for (const std::string& text : {utf8_of(c), "aZ" + utf8_of(c) + "\xC3\x9F" "b", utf8_of(c) + utf8_of(c)})
                EXPECT_EQ(take_text(m.fn(text.c_str())), reference(text, m.icu)) << m.name << " U+" << std::hex << c;
        }
}

TEST(Utf8CaseLatin1, TextsBeyondLatin1AndIllFormedTextsKeepTheirAnswers)
{
    const std::string mixed[] = {
        "Stra\xC3\x9F" "e \xCE\xA3\xCE\x91\xCE\xA3",   // Straße ΣΑΣ: a final sigma after Latin-1 letters
        "\xC3\xA9t\xC3\xA9 \xC4\xB0stanbul",           // été İstanbul
        "\xC3\xBF\xF0\x90\x90\xA8",                     // ÿ and U+10428
    };
    for (const Mapping& m : kMappings)
        for (const std::string& text : mixed) EXPECT_EQ(take_text(m.fn(text.c_str())), reference(text, m.icu)) << m.name;

    // A lead byte of the Latin-1 range without its continuation, a lone continuation byte, an
    // overlong ASCII letter: not UTF-8, so no answer.
    for (const Mapping& m : kMappings)
        for (const char* bad : {"ab\xC3", "\xC3(", "x\xA9", "\xC1\x81"}) EXPECT_EQ(take_text(m.fn(bad)), std::nullopt) << m.name;
}

TEST(Utf8CaseLatin1, AMappingThatOutgrowsTheResultKeepsTheWholeCharactersThatFit)
{
    // A u_ text result carries 32764 bytes (CSTRING(8191) CHARACTER SET UTF8).
    std::string text(32761, 'a');
    text += "\xC3\x9F";   // 32761 A and SS: one byte short of full
    EXPECT_EQ(take_text(u_upper(text.c_str()))->size(), 32763u);
    text += "\xC3\x9F";   // of the next SS only the first S still fits
    const auto upper = take_text(u_upper(text.c_str()));
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->size(), 32764u);
    EXPECT_EQ(upper->substr(32761), "SSS");
    // A two-byte character that would end one byte past the limit is left out whole.
    std::string umlauts(32763, 'a');
    umlauts += "\xC3\xA4";
    const auto upper_umlauts = take_text(u_upper(umlauts.c_str()));
    ASSERT_TRUE(upper_umlauts);
    EXPECT_EQ(*upper_umlauts, std::string(32763, 'A'));
}

}  // namespace
