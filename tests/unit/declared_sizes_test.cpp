// Every text result of the UDR declarations must hold the largest result its function gives for
// the arguments the same declaration takes. Each function with a text result is called through
// the adapter with messages laid out as its declaration lays them out, in the full script and in
// scripts of short texts (the generated table), with texts of the declared size made of the widest
// characters and of the characters that grow (Æ, ß, a quote, U+0390, U+0130, a 4-byte character),
// and with the numbers that make results long. A result that does not fit fails the call as the
// server's string truncation error. A result sized by its rule must also be reached by some call:
// the declaration is then no larger than it needs to be.
#include "tarvo/declared_sizes.h"
#include "tarvo/udr.h"
#include "support.h"
#include "udr_message.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tarvo::declared::kSizes;
using tarvo::declared::Sizes;
using tarvo::udr::Failure;
using tarvo::udr::Kind;
using tarvo::udr::Plan;
using tarvo::udr::Routine;
using tarvo_test::Msg;
using tarvo_test::Ts;

constexpr unsigned kMaxVarchar = 32765;

// Characters of a text: bytes for a single-byte one, code points (lead bytes) for UTF-8.
unsigned chars_of(const std::string& s, unsigned width)
{
    if (width == 1) return static_cast<unsigned>(s.size());
    unsigned n = 0;
    for (const unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// The characters of unit, repeated until the text has chars characters.
std::string fill(const std::string& unit, unsigned chars, unsigned width)
{
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < unit.size();) {
        std::size_t n = 1;
        if (width > 1)
            while (i + n < unit.size() && (static_cast<unsigned char>(unit[i + n]) & 0xC0) == 0x80) ++n;
        pieces.push_back(unit.substr(i, n));
        i += n;
    }
    std::string out;
    for (unsigned k = 0; k < chars; ++k) out += pieces[k % pieces.size()];
    return out;
}

// Texts filled to the declared size. Single-byte: the plain letters, the bytes that become two
// (Æ, Ø, ß in keyup), quotes and line ends (excelstring), digits and the picture letters
// (gformatd). UTF-8: a 4-byte character, the characters whose case mapping grows (U+0390 to three,
// U+0130 to two, the ligature ffi), Latin-1 letters, Cyrillic and spaces.
const std::vector<std::string> kSingleByteFills = {
    "a", "A", " ", "\xC6", "\xD8", "\xDF", "\"", "\r\n", "7", "d", "dddd", "ddddh", "mmmm.", "a b", "\xFF", "\xE9",
    "\x01",
};
const std::vector<std::string> kUtf8Fills = {
    "\xF0\x9F\x98\x80", "\xCE\x90", "\xC4\xB0", "\xEF\xAC\x83", "\xC3\x9F", "a", " ", "\xC3\xA4", "\xD0\xA9",
    "\xE3\x80\x80", "a\xF0\x9F\x98\x80 ",
};
// Short texts that functions read as more than characters: language codes, locales, formats,
// pictures, operators, list keys.
const std::vector<std::string> kShortTexts = {
    "", "de", "fr", "uk", "ie", "en_US", "%A %B %Y", "%d", "%5.2f", "dddd, d. mmmm yyyy", "=", "n<", "\"k=", ",", "1Z",
    "x",
};

// A text of random characters: bytes 1-255, or code points of every plane (no surrogates).
std::string random_text(std::mt19937& rng, unsigned chars, unsigned width)
{
    std::string out;
    for (unsigned k = 0; k < chars; ++k) {
        if (width == 1) {
            out += static_cast<char>(1 + rng() % 255);
            continue;
        }
        char32_t c;
        do c = static_cast<char32_t>(1 + rng() % 0x10FFFF);
        while (c >= 0xD800 && c <= 0xDFFF);
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        else
            out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                    static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return out;
}

// One argument value of a call.
struct Value {
    std::string text;
    int integer = 0;
    double real = 0;
    ISC_TIMESTAMP ts{};
    std::string label;   // what the value is, for the failure message
};

Value text_value(std::string s, std::string label)
{
    Value v;
    v.text = std::move(s);
    v.label = std::move(label);
    return v;
}

const Ts kTimestamps[] = {
    {1, 1, 1}, {9999, 12, 31, 23, 59, 59}, {2010, 9, 30, 23, 59, 59} /* a Thursday in September */,
    {1899, 12, 31}, {2008, 2, 29, 12, 0, 0},
};
const double kDoubles[] = {0.0, -0.0, 1.5, -2.675, 1234567.891, 1e20, -1e19, DBL_MAX, -DBL_MAX, 5e-324};

// Every value the sweep tries for one argument; n is the largest text a declaration takes.
std::vector<Value> candidates(Kind kind, const tarvo::declared::Text& text, unsigned n, std::mt19937& rng)
{
    std::vector<Value> out;
    switch (kind) {
    case Kind::Text: {
        for (const std::string& unit : text.width == 1 ? kSingleByteFills : kUtf8Fills)
            out.push_back(text_value(fill(unit, text.chars, text.width), "fill of '" + unit + "'"));
        for (const std::string& s : kShortTexts)
            if (chars_of(s, text.width) <= text.chars) out.push_back(text_value(s, "'" + s + "'"));
        out.push_back(text_value(random_text(rng, text.chars, text.width), "random text"));
        break;
    }
    case Kind::Integer: {
        const long long m = n;
        for (long long v : {(long long)INT_MIN, -1000000LL, -m, -1LL, 0LL, 1LL, 2LL, 3LL, 4LL, 10LL, m - 1, m, m + 1,
                            2 * m, 3 * m, 1000000LL, (long long)INT_MAX}) {
            Value x = text_value({}, std::to_string(v));
            x.integer = static_cast<int>(v);
            out.push_back(x);
        }
        break;
    }
    case Kind::Double:
        for (double d : kDoubles) {
            Value x = text_value({}, std::to_string(d));
            x.real = d;
            out.push_back(x);
        }
        break;
    case Kind::Timestamp:
        for (const Ts& t : kTimestamps) {
            std::ostringstream os;
            os << t;
            Value x = text_value({}, os.str());
            x.ts = t.isc();
            out.push_back(x);
        }
        break;
    default:
        break;
    }
    return out;
}

struct Row {
    const Sizes* sizes;
    const Routine* routine;    // the generated table's row
    Routine resolved;          // the same with its entry point, as the module resolves it
    std::vector<Kind> kinds;   // of the SQL arguments
    unsigned largest_text;     // the most characters an argument text takes

    // The declaration holds its character set's largest VARCHAR: such a result may exceed it, and
    // the legacy size governs it (cut, or the server's own truncation error), not a rule.
    bool full() const { return sizes->result.chars * sizes->result.width + sizes->result.width > kMaxVarchar; }
    bool has_blob() const
    {
        for (Kind k : kinds)
            if (k == Kind::Blob) return true;
        return false;
    }
};

Row row_of(const Sizes& s)
{
    Row r{&s, tarvo::udr::find_routine(s.name), {}, {}, 0};
    if (!r.routine) return r;
    r.resolved = *r.routine;
    r.resolved.entry = tarvo::udr::resolve_entry(s.name);
    for (unsigned i = 0; i < r.routine->arg_count; ++i)
        if (i + 1 != r.routine->blob_param) r.kinds.push_back(r.routine->args[i].kind);
    for (std::size_t i = 0; i < r.kinds.size(); ++i) r.largest_text = std::max(r.largest_text, s.args[i].chars);
    return r;
}

// One call through the adapter with messages of the declared sizes. Returns the result's
// characters, or -1 for SQL NULL; a result that does not fit its declaration fails the test.
long call(const Row& row, const std::vector<Value>& values)
{
    const Sizes& s = *row.sizes;
    Msg in;
    for (std::size_t i = 0; i < row.kinds.size(); ++i) {
        switch (row.kinds[i]) {
        case Kind::Text: in.add(SQL_VARYING, s.args[i].chars * s.args[i].width); break;
        case Kind::Integer: in.add(SQL_LONG, 4); break;
        case Kind::Double: in.add(SQL_DOUBLE, 8); break;
        case Kind::Timestamp: in.add(SQL_TIMESTAMP, 8); break;
        default: ADD_FAILURE() << s.name << ": no value for this argument kind"; return -1;
        }
    }
    in.finish();
    for (std::size_t i = 0; i < row.kinds.size(); ++i) {
        switch (row.kinds[i]) {
        case Kind::Text: in.put_varchar(i, values[i].text); break;
        case Kind::Integer: in.put(i, values[i].integer); break;
        case Kind::Double: in.put(i, values[i].real); break;
        case Kind::Timestamp: in.put(i, values[i].ts); break;
        default: break;
        }
    }
    Msg out;
    const unsigned charset = s.result.width == 4 ? tarvo::udr::kCharsetUtf8 : tarvo::udr::kCharsetLatin1;
    const tarvo::udr::Field field = out.add(SQL_VARYING, s.result.chars * s.result.width, 0, charset);
    out.finish();
    std::string label;
    for (const Value& v : values) label += (label.empty() ? "" : ", ") + v.label;
    try {
        Plan(row.resolved, in.fields(), field).execute(in.data(), out.data(), nullptr);
    } catch (const Failure&) {
        ADD_FAILURE() << s.name << " (text limit " << s.limit << "): the result does not fit its declared "
                      << s.result.chars << " characters, arguments " << label;
        return -1;
    }
    if (out.is_null(0)) return -1;
    const unsigned n = chars_of(out.get_varchar(0), s.result.width);
    EXPECT_LE(n, s.result.chars) << s.name << " (text limit " << s.limit << "): " << n
                                 << " characters, declared " << s.result.chars << ", arguments " << label;
    return n;
}

// Values that make a result as long as its rule allows, where the sweep's mix of values is unlikely
// to bring them together: "T:x" a text of x to the declared size ("T:p|x": p, then x to the
// declared size), "t:x" the text x, "i:v" an integer (a number, or n, n+1, 2n+1, -2n: n the
// declared size of the first text), "ts:y-m-d" a timestamp at 23:59:59.
struct Longest {
    const char* name;
    std::vector<std::string> args;
};
const Longest kLongest[] = {
    {"strstuff", {"T:a", "i:n+1", "i:0", "T:b"}},
    // the text, ins, the text again; positions count UTF-16 units, two for each of these characters
    {"u_strstuff", {"T:\xF0\x9F\x98\x80", "i:2n+1", "i:-2n", "T:\xF0\x9F\x98\x80"}},
    {"keyup", {"T:\xC6", "i:2147483647"}},
    {"excelstring", {"T:\""}},
    {"u_upper", {"T:\xCE\x90"}},
    {"u_lower", {"T:\xC4\xB0"}},
    {"gformatd", {"T:ddddh", "ts:2010-09-30"}},
    {"gsoundex", {"T:AB"}},   // letters that it keeps, none twice in a row
    {"domainfromemail", {"T:@a"}},
    {"stringlistitem", {"T:\"k=|v", "t:k"}},
};

// Sized rules whose bound no argument reaches exactly, and why that bound is still the one to take.
const std::map<std::string, std::string> kNotReached = {
    {"gformatd", "2.5 characters a picture letter is the widest run (dddd, Donnerstag); runs of one letter "
                 "must be parted by another, so a whole picture stays a little below"},
    {"numinwords", "the 320 characters of DBL_MAX with 10 decimals are not all the digit with the longest word"},
};

Value parse_value(const std::string& given, Kind kind, const tarvo::declared::Text& text, unsigned n)
{
    const std::string v = given.substr(given.find(':') + 1);
    Value out = text_value({}, given);
    if (given.rfind("T:", 0) == 0) {
        const std::size_t bar = v.find('|');
        const std::string head = bar == std::string::npos ? "" : v.substr(0, bar);
        out.text = head + fill(v.substr(bar + 1), text.chars - chars_of(head, text.width), text.width);
    } else if (given.rfind("t:", 0) == 0) {
        out.text = v;
    } else if (given.rfind("i:", 0) == 0) {
        const long long m = n;
        const std::map<std::string, long long> relative = {
            {"n", m}, {"n+1", m + 1}, {"2n+1", 2 * m + 1}, {"-2n", -2 * m}};
        out.integer = static_cast<int>(relative.count(v) ? relative.at(v) : std::stoll(v));
    } else if (given.rfind("ts:", 0) == 0) {
        Ts t{std::stoi(v.substr(0, 4)), std::stoi(v.substr(5, 2)), std::stoi(v.substr(8, 2)), 23, 59, 59};
        out.ts = t.isc();
    }
    EXPECT_EQ(kind == Kind::Text, given.rfind("T:", 0) == 0 || given.rfind("t:", 0) == 0) << given;
    return out;
}

// The sweep: every value of every argument appears, in a deterministic sample of combinations.
std::vector<std::vector<Value>> sweep(const Row& row)
{
    const Sizes& s = *row.sizes;
    std::mt19937 rng(static_cast<unsigned>(std::hash<std::string>{}(s.name)) ^ s.limit);
    std::vector<std::vector<Value>> lists;
    for (std::size_t i = 0; i < row.kinds.size(); ++i)
        lists.push_back(candidates(row.kinds[i], s.args[i], std::max(1u, row.largest_text), rng));
    const std::size_t budget = row.largest_text <= 8 ? 5000 : row.largest_text <= 1000 ? 1500 : 200;
    std::size_t longest = 1, total = 1;
    for (const auto& l : lists) longest = std::max(longest, l.size()), total *= l.size();
    std::vector<std::vector<Value>> out;
    if (total <= budget) {
        // Every combination.
        for (std::size_t k = 0; k < total; ++k) {
            std::vector<Value> c;
            for (std::size_t i = 0, rest = k; i < lists.size(); rest /= lists[i].size(), ++i)
                c.push_back(lists[i][rest % lists[i].size()]);
            out.push_back(std::move(c));
        }
        return out;
    }
    // Each value once beside the same position of the other lists, then random combinations.
    for (std::size_t k = 0; k < longest; ++k) {
        std::vector<Value> c;
        for (const auto& l : lists) c.push_back(l[k % l.size()]);
        out.push_back(std::move(c));
    }
    while (out.size() < budget) {
        std::vector<Value> c;
        for (const auto& l : lists) c.push_back(l[rng() % l.size()]);
        out.push_back(std::move(c));
    }
    return out;
}

TEST(DeclaredSizes, EveryTextResultFitsItsDeclarationAndEverySizedOneIsReached)
{
    std::size_t checked = 0;
    for (const Sizes& s : kSizes) {
        const Row row = row_of(s);
        ASSERT_NE(row.routine, nullptr) << s.name;
        ASSERT_NE(row.resolved.entry, nullptr) << s.name;
        // Results at the full size keep the legacy rules (see Row::full); blob arguments have no
        // declared size; functions without arguments whose result keeps its legacy size are
        // constants, or the UUID generators, which write a state file.
        if (row.full() || row.has_blob() || (row.kinds.empty() && !s.sized)) continue;
        ++checked;
        SCOPED_TRACE(std::string(s.name) + " at text limit " + std::to_string(s.limit));
        long reached = -1;
        for (const auto& values : sweep(row)) reached = std::max(reached, call(row, values));
        for (const Longest& l : kLongest) {
            if (std::strcmp(l.name, s.name) != 0) continue;
            ASSERT_EQ(l.args.size(), row.kinds.size());
            std::vector<Value> values;
            for (std::size_t i = 0; i < row.kinds.size(); ++i)
                values.push_back(parse_value(l.args[i], row.kinds[i], s.args[i], std::max(1u, row.largest_text)));
            reached = std::max(reached, call(row, values));
        }
        if (!s.sized) continue;
        if (kNotReached.count(s.name)) EXPECT_GT(reached, 0);
        else EXPECT_EQ(reached, static_cast<long>(s.result.chars)) << "no call reached the declared size";
    }
    EXPECT_GT(checked, 0u);
}

}  // namespace
