// u_upper and u_lower map ASCII texts and texts of the Basic Multilingual Plane straight from UTF-8
// (a table of each character's mapping, filled from ICU as characters are met) and the others
// through UTF-16; these cases hold every path, and any shortcut added to them, to ICU's full
// mapping of the whole text: every character of the plane, random mixes, the length limit, and
// threads filling the table at once.
#include "support.h"
#include "tarvo/entry_points.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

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
    if (c < 0x800) return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
}

bool is_surrogate(unsigned c) { return c >= 0xD800 && c <= 0xDFFF; }

struct Mapping {
    const char* name;
    char* (*fn)(const char*);
    FullCaseMap icu;
};
const Mapping kMappings[] = {{"u_upper", u_upper, &u_strToUpper}, {"u_lower", u_lower, &u_strToLower}};

TEST(Utf8CaseTable, EveryCharacterOfTheBasicPlaneMapsAsICUMapsTheWholeText)
{
    for (const Mapping& m : kMappings)
        for (unsigned c = 1; c < 0x10000; ++c) {
            if (is_surrogate(c)) continue;
            // Alone, twice, between letters of both cases and a Greek letter, and at the end of a
            // word, so that any dependence on neighbours shows.
            for (const std::string& text : {utf8_of(c), "aZ" + utf8_of(c) + "\xC3\x9F" "b", utf8_of(c) + utf8_of(c) + "\xCE\xB1", "aZ" + utf8_of(c) + " "})
                ASSERT_EQ(take_text(m.fn(text.c_str())), reference(text, m.icu)) << m.name << " U+" << std::hex << c;
        }
}

TEST(Utf8CaseTable, TextsBeyondTheBasicPlaneAndIllFormedTextsKeepTheirAnswers)
{
    const std::string mixed[] = {
        "Stra\xC3\x9F" "e \xCE\xA3\xCE\x91\xCE\xA3",   // Straße ΣΑΣ: a final sigma after Latin-1 letters
        "\xC3\xA9t\xC3\xA9 \xC4\xB0stanbul",           // été İstanbul
        "\xC3\xBF\xF0\x90\x90\xA8",                     // ÿ and U+10428
    };
    for (const Mapping& m : kMappings)
        for (const std::string& text : mixed) EXPECT_EQ(take_text(m.fn(text.c_str())), reference(text, m.icu)) << m.name;

    // A lead byte without its continuation, a lone continuation byte, overlong forms of two and
    // three bytes, a surrogate, a three-byte lead followed by ASCII: not UTF-8, so no answer.
    for (const Mapping& m : kMappings)
        for (const char* bad : {"ab\xC3", "\xC3(", "x\xA9", "\xC1\x81", "\xE0\x9F\xBF", "\xED\xBF\xBF", "\xE2\x9C" "a", "\xE2" "ab",
                                "\xD0\x96\xE2\x9C"})
            EXPECT_EQ(take_text(m.fn(bad)), std::nullopt) << m.name;
}

TEST(Utf8CaseTable, AMappingThatOutgrowsTheResultKeepsTheWholeCharactersThatFit)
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

TEST(Utf8CaseTable, ACapitalSigmaIsFinalWhereICUSaysSo)
{
    // Before and after a capital sigma: nothing, letters of three scripts, case-ignorable
    // characters (apostrophe, period, combining diaeresis, soft hyphen, modifier letter) in runs and
    // before letters, a blank, a digit, a CJK character (neither cased nor ignorable), and sigmas.
    const std::string sides[] = {"", "a", "\xCE\xB1", "\xD0\x96", "'", ".", "\xCC\x88", "\xC2\xAD", "\xCA\xB0", "''.",
                                 "'a", "a'", "\xCC\x88\xCE\x91", " ", "1", "\xE6\x97\xA5", "\xCE\xA3", "\xE1\xBE\x80"};
    for (const std::string& before : sides)
        for (const std::string& after : sides)
            for (const std::string& text : {before + "\xCE\xA3" + after, "x" + before + "\xCE\xA3" + after + " y"})
                ASSERT_EQ(take_text(u_lower(text.c_str())), reference(text, &u_strToLower)) << text;
}

// The plain path: the whole text through UTF-16 and ICU, NULL for a text that is not UTF-8, cut
// after the last whole character within the 32764 bytes a u_ text result carries.
std::optional<std::string> plain_path(const std::string& text, FullCaseMap map)
{
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8(nullptr, 0, nullptr, text.data(), static_cast<int32_t>(text.size()), &err);
    if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) return std::nullopt;
    std::string full = reference(text, map);
    if (full.size() > 32764) {
        std::size_t cut = 32764;
        while ((static_cast<unsigned char>(full[cut]) & 0xC0) == 0x80) --cut;
        full.resize(cut);
    }
    return full;
}

// Pieces the random texts are made of: ASCII words and the characters ICU maps to more than one,
// whose lower case depends on context, that leave their UTF-8 length or their plane.
const char* const kPieces[] = {
    "Hello ", "wORLD", " ", ".", "'", "\t", "0123",
    "\xC3\xA4", "\xC3\x84", "\xC3\x9F", "\xC3\xBF", "\xC2\xB5", "\xC3\x80",   // ä Ä ß ÿ µ À
    "\xEF\xAC\x80", "\xEF\xAC\x83",                                          // ﬀ ﬃ
    "\xC4\xB0", "\xC4\xB1", "\xC5\x89", "\xC7\x85", "\xD6\x87",              // İ ı ŉ ǅ և
    "\xCE\xA3", "\xCF\x83", "\xCF\x82", "\xCE\x91", "\xCE\x90", "\xCD\x85",  // Σ σ ς Α ΐ ypogegrammeni
    "\xCC\x81", "\xCC\x87", "\xCC\x88",                                       // combining acute, dot, diaeresis
    "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", "\xF0\x9E\xA4\xA2",             // Deseret 𐐀 𐐨, Adlam
    "\xE2\x9C\x93", "\xE6\x97\xA5", "\xE1\xBE\x80", "\xE2\x84\xAA",        // ✓ 日 ᾀ Kelvin sign
    "\xD0\x96", "\xD0\xB6", "\xD4\xB1", "\xD5\xA1",                          // Ж ж Ա ա
};

TEST(Utf8Case, RandomTextsMapAsThePlainPathMapsThem)
{
    std::mt19937 rng(24);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    for (int round = 0; round < 3000; ++round) {
        // Mostly short texts; some of a few thousand pieces, which pass the limit after mapping.
        const std::size_t count = round % 100 == 0 ? 9000 : rng() % 40;
        // Some texts draw from few pieces, so that long runs of one kind form.
        const std::size_t kinds = 1 + rng() % 6;
        std::vector<const char*> palette;
        for (std::size_t k = 0; k < kinds; ++k) palette.push_back(kPieces[piece(rng)]);
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += palette[rng() % kinds];
        for (const Mapping& m : kMappings) ASSERT_EQ(take_text(m.fn(text.c_str())), plain_path(text, m.icu)) << m.name << " " << text;
    }
}

TEST(Utf8Case, CutsAndIllFormedBytesWhereverThePiecesMeet)
{
    // Each filler brings the mapped text to a few bytes around the limit, so that the cut falls in
    // an ASCII run, into a table character, and into a run ICU maps.
    const char* const tails[] = {"a", "\xC3\x9F", "\xCE\x90", "\xEF\xAC\x83", "\xE2\x9C\x93", "\xF0\x90\x90\xA8", "\xCE\xA3" "a"};
    for (std::size_t fill = 32755; fill <= 32766; ++fill)
        for (const char* tail : tails) {
            const std::string text = std::string(fill, 'x') + tail + tail;
            for (const Mapping& m : kMappings) ASSERT_EQ(take_text(m.fn(text.c_str())), plain_path(text, m.icu)) << m.name << " " << fill << " " << tail;
        }
    // Not UTF-8, also where the result is already full and after runs of each kind: surrogates,
    // overlong forms, beyond U+10FFFF, cut sequences, lone continuation bytes.
    const char* const bad[] = {"\xED\xA0\x80", "\xE0\x80\xAF", "\xC0\xAF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
                               "\xE2\x9C", "\xF0\x90\x90", "\x80", "\xFF"};
    for (const char* b : bad)
        for (const std::string& before : {std::string(), std::string("abc"), std::string("\xC3\xA4"), std::string("\xE2\x9C\x93"),
                                          std::string("\xCE\xA3"), std::string(40000, 'a')}) {
            const std::string text = before + b + "z";
            for (const Mapping& m : kMappings) ASSERT_EQ(take_text(m.fn(text.c_str())), std::nullopt) << m.name << " " << text;
        }
}

TEST(Utf8Case, AsciiTextsOfEveryLengthAroundTheScanStepsAndTheLimit)
{
    // All-ASCII texts take their own path; one byte beyond ASCII anywhere, also far from the start
    // and just past a step of the scan, sends the text back to the others. The lengths sit around
    // the scan's 16-byte and 256-byte steps and the result's 32764 bytes.
    const std::string pattern = "The Quick brown FOX, 0123 [at] `x` {y} ~z@ \t\r\n";
    for (const std::size_t len : {0u, 1u, 15u, 16u, 17u, 255u, 256u, 257u, 511u, 512u, 513u, 32763u, 32764u, 32765u, 40000u}) {
        std::string ascii;
        while (ascii.size() < len) ascii += pattern;
        ascii.resize(len);
        for (const std::string& text : {ascii, ascii + "\xC3\x84", ascii + "\xCE\xA3", ascii + "\xC3", ascii + "\x7F\x01"})
            for (const Mapping& m : kMappings)
                ASSERT_EQ(take_text(m.fn(text.c_str())), plain_path(text, m.icu)) << m.name << " " << len << " " << text.size();
    }
}

}  // namespace

namespace {

// Threads mapping texts that meet the same characters of three bytes at once, most likely before
// any other test has, so that they fill the same parts of the table together: each gets ICU's
// mapping, and the thread sanitizer sees how the parts are shared.
TEST(Utf8CaseConcurrent, ThreadsFillingTheTableAtOnceEachGetICUsMapping)
{
    // One character of every 64 of the plane beyond U+07FF, in an order of each thread's own.
    std::vector<unsigned> chars;
    for (unsigned c = 0x800 + 17; c < 0x10000; c += 64)
        if (!is_surrogate(c)) chars.push_back(c);
    constexpr int kThreads = 8;
    std::vector<std::string> texts(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        std::vector<unsigned> order = chars;
        std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(t)));
        for (std::size_t i = 0; i < order.size(); ++i) texts[t] += utf8_of(order[i]) + (i % 7 ? "" : " Ab ");
    }
    std::vector<std::string> expected[2];
    for (int k = 0; k < 2; ++k)
        for (const std::string& text : texts) expected[k].push_back(reference(text, kMappings[k].icu));
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 2; ++k)
                if (take_text(kMappings[(k + t) % 2].fn(texts[t].c_str())) != expected[(k + t) % 2][t]) ++wrong[t];
        });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(std::count(wrong.begin(), wrong.end(), 0), kThreads);
}

}  // namespace
