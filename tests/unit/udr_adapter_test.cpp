// The UDR adapter against hand-made messages laid out as the server lays them out (aligned values,
// a 2-byte null flag each), with probe entry points that record what they receive. Under
// AddressSanitizer these also show that every result block is released exactly once.
#include "memory_blob.h"
#include "tarvo/udr.h"
#include "udr_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using tarvo_test::MemoryBlob;

using tarvo::udr::Arg;
using tarvo::udr::Failure;
using tarvo::udr::Field;
using tarvo::udr::Kind;
using tarvo::udr::Plan;
using tarvo::udr::Result;
using tarvo::udr::Routine;
using tarvo_test::Msg;

// Builds a message with a single field, so the result is field 0 in every test that uses it.
// finish() comes after the last add(); only then are the field and the data buffer handed to a
// Plan.
Msg output(unsigned type, unsigned length)
{
    Msg m;
    m.add(type, length);
    m.finish();
    return m;
}

// The one message a plan refuses its declaration with, "accepted" when it takes it.
template <class Fields, class Field>
std::string refusal(const Routine& r, const Fields& fields, const Field& out)
{
    try {
        Plan(r, fields, out);
        return "accepted";
    } catch (const Failure& f) {
        const std::vector<std::intptr_t> v = f.status();
        if (v.size() != 5 || v[1] != isc_random) return "not one isc_random message";
        return reinterpret_cast<const char*>(v[3]);
    }
}

// ---- probes: what an entry point received, and which block it wrote its result into

struct Seen {
    std::vector<const void*> ptrs;
    // Copies, because a test reads them after the call has returned, when the text the entry point
    // was given need no longer exist.
    std::vector<std::string> texts;
    const void* block = nullptr;
    void reset() { *this = Seen{}; }
};
// One object for the whole process, not one per thread, so only probes that run on a single thread
// may record here. Tests that read it reset it before the call.
Seen seen;

// Three arguments of the given kinds; returns the sum of the integers it can see.
int* probe_int_text_ts(const int* a, const char* s, const ISC_TIMESTAMP* t)
{
    seen.ptrs = {a, s, t};
    seen.texts = {s ? s : "<null>"};
    // Each null pointer adds a number of its own, so the sum tells which arguments were null: 5 +
    // 77 = 82 with both values, 1000 + 2000 = 3000 with two null pointers, and 0 when the pointers
    // lead to zeros.
    return tarvo::int_result((a ? *a : 1000) + (t ? t->timestamp_date : 2000));
}

// Hands a null argument on as a null result, so the same probe serves the tests of text arguments,
// of text results and of the null flag.
char* probe_echo(const char* s) { return s ? tarvo::text_result(s) : nullptr; }

// No length is negative, so -7 can only mean that a null pointer arrived; an empty text would give
// 0.
int probe_by_value(const char* s) { return s ? static_cast<int>(std::strlen(s)) : -7; }

char static_text[] = "static";
char* probe_static(const char*) { return static_text; }   // a result the caller must not free

double* probe_double(const double* d) { return d ? tarvo::double_result(*d * 2) : nullptr; }
ISC_DATE* probe_date(const ISC_DATE* d) { return d ? tarvo::date_result(*d + 1) : nullptr; }

// The entry point is stored under one generic function type, so nothing here checks that r and
// args match its real signature; a wrong kind would make the adapter call it with the wrong
// arguments. blob_param counts from one, with 0 for no result blob. The caller must pass no more
// arguments than x.args has room for, since the copy loop does not check.
Routine routine(const char* name, tarvo::udr::EntryPoint f, Result r, std::vector<Arg> args, bool free_it = true,
                unsigned char blob_param = 0, bool clamped = false)
{
    Routine x{name, f, r, free_it, clamped, static_cast<unsigned char>(args.size()), blob_param, {}};
    for (std::size_t i = 0; i < args.size(); ++i) x.args[i] = args[i];
    return x;
}

// ---- argument marshalling

TEST(UdrAdapter, NullArgumentsFollowTheNullKeyword)
{
    struct Case {
        const char* what;
        bool nullable;
        bool null_int, null_text, null_ts;
        // The sum returned by probe_int_text_ts, written in the cases as its two addends.
        int expect;           // what the probe computes
        const char* text;     // what it saw as text
    };
    // The second and third cases send the same three NULLs and differ only in `nullable`: with it
    // the probe gets null pointers and returns 3000, without it pointers to zeros and an empty
    // text and returns 0. The last case shows that each argument is treated by its own null flag.
    const Case cases[] = {
        {"values", true, false, false, false, 5 + 77, "abc"},
        {"NULL keyword: null pointers", true, true, true, true, 1000 + 2000, "<null>"},
        {"no NULL keyword: zero values", false, true, true, true, 0 + 0, ""},
        {"only the text NULL", true, false, true, false, 5 + 77, "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Routine r = routine("probe", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_int_text_ts), Result::Integer,
                                  {{Kind::Integer, c.nullable}, {Kind::Text, c.nullable}, {Kind::Timestamp, c.nullable}});
        Msg in;
        in.add(SQL_LONG, 4);
        in.add(SQL_VARYING, 10);
        in.add(SQL_TIMESTAMP, 8);
        in.finish();
        // A NULL field gets its flag and no value, so what the probe then sees comes from the
        // adapter's handling of NULL and not from bytes the test put there.
        if (c.null_int) in.set_null(0, true); else in.put(0, 5);
        if (c.null_text) in.set_null(1, true); else in.put_varchar(1, "abc");
        if (c.null_ts) in.set_null(2, true); else in.put(2, ISC_TIMESTAMP{77, 0});
        Msg out = output(SQL_LONG, 4);
        // Without the reset a probe that was not called would go unnoticed, as the text of the
        // previous case would still be there; after it, at(0) throws instead.
        seen.reset();
        // The blob host may be null here because the routine has neither a blob argument nor a
        // blob result.
        Plan(r, in.fields(), out[0]).execute(in.data(), out.data(), nullptr);
        ASSERT_FALSE(out.is_null(0));
        EXPECT_EQ(out.get<int>(0), c.expect);
        EXPECT_EQ(seen.texts.at(0), c.text);
    }
}

TEST(UdrAdapter, TextArgumentsBecomeTerminatedCopiesOfTheirCountedBytes)
{
    struct Case {
        const char* what;
        // `length` is the declared size of the field, which may be larger than the bytes put into
        // it.
        unsigned type, length;
        std::string bytes;
        std::optional<ISC_USHORT> claimed;   // a length word that lies
        std::string expect;
    };
    // The lying length word claims 60000 bytes in a field of 4, and four arrive. In the last case
    // all five bytes are in the message, but the probe gets a C string and stops at the NUL after
    // "ab"; the explicit count of 5 is needed to get the bytes behind the NUL into the std::string
    // at all.
    const Case cases[] = {
        {"varchar", SQL_VARYING, 8, "März", std::nullopt, "März"},
        {"varchar at its full length", SQL_VARYING, 4, "abcd", std::nullopt, "abcd"},
        {"empty varchar", SQL_VARYING, 8, "", std::nullopt, ""},
        {"length word beyond the field is cut to the field", SQL_VARYING, 4, "abcd", ISC_USHORT{60000}, "abcd"},
        {"embedded NUL ends the text as in the legacy form", SQL_VARYING, 8, std::string("ab\0cd", 5), std::nullopt, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Routine r = routine("echo", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_echo), Result::Text, {{Kind::Text, true}});
        Msg in;
        in.add(c.type, c.length);
        in.finish();
        // `claimed` replaces only the length word; the bytes stored are those of the case.
        in.put_varchar(0, c.bytes, c.claimed);
        Msg out = output(SQL_VARYING, 100);
        Plan(r, in.fields(), out[0]).execute(in.data(), out.data(), nullptr);
        ASSERT_FALSE(out.is_null(0));
        EXPECT_EQ(out.get_varchar(0), c.expect);
    }
}

TEST(UdrAdapter, CharArgumentsKeepTheirPaddingAndCharResultsArePadded)
{
    const Routine r = routine("echo", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_echo), Result::Text, {{Kind::Text, true}});
    Msg in;
    in.add(SQL_TEXT, 5);
    in.finish();
    // A CHAR field has no length word: its value is exactly the declared number of bytes, so the
    // blanks are part of it and the bytes are copied straight to the field's offset.
    std::memcpy(in.data() + in[0].offset, "ab   ", 5);
    // The raw copy above touches only the value, so the null flag has to be cleared separately.
    in.set_null(0, false);
    Msg out = output(SQL_TEXT, 8);
    Plan(r, in.fields(), out[0]).execute(in.data(), out.data(), nullptr);
    // All eight bytes are compared, since a CHAR carries no length that could say where the text
    // ends: "ab" must be followed by six blanks.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data() + out[0].offset), 8), "ab      ");
}

TEST(UdrAdapter, LongTextArgumentsArriveWhole)
{
    // A text of 32765 bytes does not fit the adapter's stack scratch: it goes into the thread's.
    const Routine r = routine("probe", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_echo), Result::Text, {{Kind::Text, true}});
    Msg in;
    in.add(SQL_VARYING, 32765);
    in.finish();
    // 32765 bytes is the largest VARCHAR, so with the terminating NUL the copy needs 32766. Input
    // and result are both declared at that length, so neither side has a reason to cut.
    const std::string big(32765, 'q');
    in.put_varchar(0, big);
    Msg out = output(SQL_VARYING, 32765);
    Plan(r, in.fields(), out[0]).execute(in.data(), out.data(), nullptr);
    EXPECT_EQ(out.get_varchar(0), big);
}

// ---- results

TEST(UdrAdapter, ResultsOfEveryKindAreCopiedOut)
{
    {
        const Routine r = routine("dbl", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_double), Result::Double, {{Kind::Double, true}});
        Msg in;
        in.add(SQL_DOUBLE, 8);
        in.finish();
        // 1.25 and its double 2.5 are exact in binary, which is why the result can be compared
        // with == rather than with a tolerance.
        in.put(0, 1.25);
        Msg out = output(SQL_DOUBLE, 8);
        Plan(r, in.fields(), out[0]).execute(in.data(), out.data(), nullptr);
        EXPECT_EQ(out.get<double>(0), 2.5);
    }
    {
        const Routine r = routine("date", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_date), Result::Date, {{Kind::Date, true}});
        Msg in;
        in.add(SQL_TYPE_DATE, 4);
        in.finish();
        // A day number below zero, so the sign has to survive both copies; the probe adds one day,
        // giving -678574.
        in.put(0, ISC_DATE{-678575});
        Msg out = output(SQL_TYPE_DATE, 4);
        Plan(r, in.fields(), out[0]).execute(in.data(), out.data(), nullptr);
        EXPECT_EQ(out.get<ISC_DATE>(0), -678574);
    }
    {
        // The entry point returns the int itself and no pointer, so there is no block to release
        // and free_it is false. The absence of a pointer also leaves no way to report NULL: the
        // null text below yields -7 as an ordinary value.
        const Routine r = routine("byvalue", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_by_value), Result::IntegerByValue,
                                  {{Kind::Text, true}}, false);
        Msg in;
        in.add(SQL_VARYING, 16);
        in.finish();
        in.set_null(0, true);
        Msg out = output(SQL_LONG, 4);
        Plan(r, in.fields(), out[0]).execute(in.data(), out.data(), nullptr);
        ASSERT_FALSE(out.is_null(0)) << "an INTEGER BY VALUE is never NULL";
        EXPECT_EQ(out.get<int>(0), -7);
    }
    {
        // Without FREE_IT the block is not the caller's: releasing it would be a bad free.
        const Routine r = routine("static", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_static), Result::Text,
                                  {{Kind::Text, true}}, false);
        Msg in;
        in.add(SQL_VARYING, 16);
        in.finish();
        in.put_varchar(0, "x");
        Msg out = output(SQL_VARYING, 16);
        Plan(r, in.fields(), out[0]).execute(in.data(), out.data(), nullptr);
        EXPECT_EQ(out.get_varchar(0), "static");
    }
}

TEST(UdrAdapter, NullResultSetsTheNullFlag)
{
    const Routine r = routine("echo", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_echo), Result::Text, {{Kind::Text, true}});
    Msg in;
    in.add(SQL_VARYING, 8);
    in.finish();
    in.set_null(0, true);
    Msg out = output(SQL_VARYING, 8);
    // Cleared first, so that a flag found set afterwards must have been written by the call.
    out.set_null(0, false);
    Plan(r, in.fields(), out[0]).execute(in.data(), out.data(), nullptr);
    EXPECT_TRUE(out.is_null(0));
}

TEST(UdrAdapter, TextLongerThanTheDeclaredResultIsATruncationError)
{
    const Routine r = routine("echo", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_echo), Result::Text, {{Kind::Text, true}});
    // One text that just fits the declared three bytes and one that is a byte too long, so the
    // limit is tested from both sides.
    for (const std::string s : {"abc", "abcd"}) {
        SCOPED_TRACE(s);
        Msg in;
        in.add(SQL_VARYING, 8);
        in.finish();
        in.put_varchar(0, s);
        Msg out = output(SQL_VARYING, 3);
        // Prepared outside the try block, so a declaration refused by the Plan constructor cannot
        // pass for the truncation error expected from execute().
        const Plan plan(r, in.fields(), out[0]);
        if (s.size() <= 3) {
            plan.execute(in.data(), out.data(), nullptr);
            EXPECT_EQ(out.get_varchar(0), s);
            continue;
        }
        try {
            plan.execute(in.data(), out.data(), nullptr);
            FAIL() << "no error";
        } catch (const Failure& f) {
            const std::vector<std::intptr_t> v = f.status();
            // The two numbers belong to isc_trunc_limits: first the declared length, 3, then the
            // length of the text the entry point returned, 4.
            const std::vector<std::intptr_t> expect = {isc_arg_gds, isc_arith_except, isc_arg_gds, isc_string_truncation,
                                                       isc_arg_gds, isc_trunc_limits, isc_arg_number, 3,
                                                       isc_arg_number, 4, isc_arg_end};
            EXPECT_EQ(v, expect);
        }
    }
}

// A CSTRING(32767) result became a VARCHAR(32765): what the legacy form returns whole is cut to
// the VARCHAR, in UTF-8 before a character that would not fit whole. A result declared shorter than
// the largest VARCHAR was sized to hold every result, so there a longer one fails and is never cut.
TEST(UdrAdapter, ClampedTextResultsAreCutOnlyAtTheLargestVarchar)
{
    const std::string a(32767, 'a');
    // Leaves room for exactly one two-byte character in 32764 bytes: 32762 + 2 = 32764.
    const std::string u(32762, 'u');
    struct Case {
        const char* what;
        unsigned charset, length;
        std::string text;
        std::optional<std::string> expect;   // nullopt: a truncation error
    };
    // At four bytes a character the largest UTF-8 VARCHAR is 8191 characters, 32764 bytes; for a
    // single-byte set it is 32765. In the second case the text has 32762 + 4 = 32766 bytes: the
    // first two-byte character ends at 32764 and stays, the second is dropped. The same text
    // declared as 32760 bytes, one character less than the maximum, must fail, and so must Latin-1
    // at 32764.
    const Case cases[] = {
        {"single-byte", tarvo::udr::kCharsetLatin1, 32765, a, a.substr(0, 32765)},
        {"UTF-8 cut before a two-byte character", tarvo::udr::kCharsetUtf8, 32764, u + "\xC3\xA4\xC3\xA4", u + "\xC3\xA4"},
        {"UTF-8 that fits exactly", tarvo::udr::kCharsetUtf8, 32764, u + "\xC3\xA4", u + "\xC3\xA4"},
        {"single-byte, declared one byte shorter", tarvo::udr::kCharsetLatin1, 32764, a, std::nullopt},
        {"single-byte, sized", tarvo::udr::kCharsetLatin1, 4, "abcdef", std::nullopt},
        {"UTF-8, declared one character shorter", tarvo::udr::kCharsetUtf8, 32760, u + "\xC3\xA4\xC3\xA4", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Routine r = routine("echo", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_echo), Result::Text,
                                  {{Kind::Text, true}}, true, 0, true);
        Msg in;
        // The argument is declared as long as its text, so it reaches the probe whole and any cut
        // seen is that of the result.
        in.add(SQL_VARYING, static_cast<unsigned>(c.text.size()));
        in.finish();
        in.put_varchar(0, c.text);
        Msg out;
        // A copy of the field: the character set is set on it below and reaches the Plan through
        // `f`, so the plan must be given `f` and not out[0].
        Field f = out.add(SQL_VARYING, c.length);
        out.finish();
        f.charset = c.charset;
        const Plan plan(r, in.fields(), f);
        if (c.expect) {
            plan.execute(in.data(), out.data(), nullptr);
            EXPECT_EQ(out.get_varchar(0), *c.expect);
        } else {
            EXPECT_THROW(plan.execute(in.data(), out.data(), nullptr), Failure);
        }
    }
}

// ---- result blocks: each call writes into its thread's own block; a call needs no allocation

// What probe_blocks does: takes `blocks` result blocks and writes its text into the last; may run
// another call from inside itself, before or after it takes its block, and may return NULL after
// all. Records the block of every call, inner calls first.
struct BlockProbe {
    // Must be at least 1, or probe_blocks would copy its text through a null pointer.
    int blocks = 1;
    // The plan to run from inside the call, or null for none. probe_blocks clears it as it takes
    // it, so it has to be set anew before each outer call.
    const Plan* nested = nullptr;
    bool nested_first = false;
    bool return_null = false;
    std::string inner;                   // what the nested call returned
    std::vector<const void*> written;    // the block of each call, in the order the calls ended
};
// An entry point has a fixed signature, so its instructions and its records travel through this
// object instead. Being thread-local, it lets the concurrent test use the same probe without
// locking.
thread_local BlockProbe block_probe;

// Declared ahead because probe_blocks and call_text call each other. The default length stands
// here and must not be repeated at the definition.
std::string call_text(const Plan& plan, const std::string& text, unsigned length = 16);

char* probe_blocks(const char* s)
{
    BlockProbe& p = block_probe;
    const auto nested = [&] {
        // The pointer is cleared before the inner call starts. That call runs this same function
        // on the same thread, and if it still found the pointer it would nest without end.
        if (const Plan* n = std::exchange(p.nested, nullptr)) p.inner = call_text(*n, "inner");
    };
    if (p.nested_first) nested();
    char* block = nullptr;
    // Only the last block is kept. The entry point never returns the earlier ones, so releasing
    // them falls to the adapter.
    for (int i = 0; i < p.blocks; ++i) block = static_cast<char*>(tarvo::result_block());
    // Written before the nested call unless nested_first is set, so an inner call that used the
    // same block would turn "outer" into "inner" and the test would see it.
    std::strcpy(block, s);
    if (!p.nested_first) nested();
    // Recorded after any nested call, which puts the inner block at index 0 and the outer one
    // last. The address is noted even if NULL is returned, so the test can tell which block was
    // taken.
    p.written.push_back(block);
    return p.return_null ? nullptr : block;
}

// One text argument declared VARCHAR(length), a VARCHAR(16) result.
Msg text_input(const std::string& text, unsigned length = 16)
{
    Msg in;
    in.add(SQL_VARYING, length);
    in.finish();
    in.put_varchar(0, text);
    return in;
}

Plan text_plan(const Routine& r, unsigned length = 16)
{
    // Both messages are temporaries that are gone when the plan is returned; it is later run on
    // other messages. Those must have the same layout, so call_text has to be given the same
    // `length` as text_plan.
    return Plan(r, text_input("", length).fields(), output(SQL_VARYING, 16)[0]);
}

std::string call_text(const Plan& plan, const std::string& text, unsigned length)
{
    // Each call builds messages of its own, so a nested call shares neither input nor output
    // buffer with the outer one and any interference must come from the adapter.
    Msg in = text_input(text, length);
    Msg out = output(SQL_VARYING, 16);
    plan.execute(in.data(), out.data(), nullptr);
    return out.is_null(0) ? "<null>" : out.get_varchar(0);
}

const Routine kBlocksProbe =
    routine("blocks", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_blocks), Result::Text, {{Kind::Text, true}});

// Under AddressSanitizer the cases also show that every heap block is freed once and the thread's
// own block never.
TEST(UdrResultBlocks, CallsWriteIntoTheThreadsOwnBlockAndNeverIntoOneStillInUse)
{
    const Plan plan = text_plan(kBlocksProbe);
    block_probe = BlockProbe{};
    ASSERT_EQ(call_text(plan, "first"), "first");
    // With one block and no nesting the call writes into the thread's own block; its address is
    // the reference for all cases below.
    const void* own = block_probe.written.at(0);

    struct Case {
        const char* what;
        int blocks;
        bool nested, nested_first, return_null;
        const char* result;
        const char* inner;
        bool inner_own, outer_own;   // whose result went into the thread's own block
    };
    // With two blocks the first is the thread's own and the second comes from the heap; the text
    // goes into the last, so outer_own is false. When the inner call runs first, it has finished
    // and given the block back before the outer call takes it, so both may use the same one.
    const Case cases[] = {
        {"one block: the thread's own", 1, false, false, false, "outer", "", false, true},
        {"a second block in one call comes from the heap", 2, false, false, false, "outer", "", false, false},
        {"NULL after taking the block", 1, false, false, true, "<null>", "", false, true},
        {"a call inside a call that holds the block gets a heap block", 1, true, false, false, "outer", "inner",
         false, true},
        {"a call inside a call that has not taken it yet may use it", 1, true, true, false, "outer", "inner", true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record each time: the last two fields start empty, so `written` holds only the
        // blocks of this case.
        block_probe = BlockProbe{c.blocks, c.nested ? &plan : nullptr, c.nested_first, c.return_null, {}, {}};
        EXPECT_EQ(call_text(plan, "outer"), c.result);
        EXPECT_EQ(block_probe.inner, c.inner);
        // Checked fatally, because the lines below index into the vector. A nested case ends two
        // calls, any other case one.
        ASSERT_EQ(block_probe.written.size(), c.nested ? 2u : 1u);
        // inner_own has a meaning only with a nested call; otherwise index 0 is the outer call's
        // block.
        if (c.nested) {
            EXPECT_EQ(block_probe.written[0] == own, c.inner_own);
        }
        EXPECT_EQ(block_probe.written.back() == own, c.outer_own);

        // Whatever the call did, the next one finds the thread's block free again.
        block_probe = BlockProbe{};
        EXPECT_EQ(call_text(plan, "next"), "next");
        EXPECT_EQ(block_probe.written.at(0), own);
    }

    // Outside a call, blocks come from the server's allocator again.
    void* legacy = tarvo::result_block();
    EXPECT_NE(legacy, own);
    // Taken outside any call, the block has no adapter to release it, so it is the caller's to
    // free.
    std::free(legacy);
}

// ---- declarations that do not fit the entry point are refused when the routine is prepared

TEST(UdrAdapter, MismatchedDeclarationsAreRefused)
{
    const Routine r = routine("probe", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_int_text_ts), Result::Integer,
                              {{Kind::Integer, true}, {Kind::Text, true}, {Kind::Timestamp, true}});
    struct Case {
        const char* what;
        std::vector<std::pair<unsigned, int>> in;   // type, scale
        unsigned out_type;
        const char* message;
    };
    const Case cases[] = {
        {"too few arguments", {{SQL_LONG, 0}, {SQL_VARYING, 0}}, SQL_LONG,
         "tarvo: probe takes 3 argument(s), declared with 2"},
        {"a date where a timestamp goes", {{SQL_LONG, 0}, {SQL_VARYING, 0}, {SQL_TYPE_DATE, 0}}, SQL_LONG,
         "tarvo: probe: argument 3 must be TIMESTAMP"},
        {"a scaled integer (NUMERIC(9,2)) where an integer goes", {{SQL_LONG, -2}, {SQL_VARYING, 0}, {SQL_TIMESTAMP, 0}},
         SQL_LONG, "tarvo: probe: argument 1 must be INTEGER"},
        {"a text result for an integer", {{SQL_LONG, 0}, {SQL_VARYING, 0}, {SQL_TIMESTAMP, 0}}, SQL_VARYING,
         "tarvo: probe: the result must be INTEGER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Msg in;
        for (auto [type, scale] : c.in) in.add(type, type == SQL_VARYING ? 10 : type == SQL_TIMESTAMP ? 8 : 4, scale);
        in.finish();
        Msg out = output(c.out_type, 4);
        EXPECT_EQ(refusal(r, in.fields(), out[0]), c.message);
    }
}

// A routine that the loaded tarvo.so does not define (modules of two builds) is refused by name,
// before its declaration is looked at.
TEST(UdrAdapter, ARoutineWithoutEntryPointIsRefused)
{
    const Routine r = routine("gone", nullptr, Result::Integer, {{Kind::Integer, true}});
    Msg in;
    in.add(SQL_LONG, 4);
    in.finish();
    Msg out = output(SQL_LONG, 4);
    EXPECT_EQ(refusal(r, in.fields(), out[0]),
              "tarvo: gone has no entry point in the loaded tarvo.so (libtarvo.so and tarvo.so are of "
              "different builds)");
}

// ---- blobs

// Blobs in memory, with the server's record protocol: reads deliver at most the offered size.
class MemoryBlobs : public tarvo::udr::BlobHost {
public:
    std::map<unsigned, std::string> stored;   // blob id (quad low word) -> bytes
    // `finished` counts calls of finish(), not blobs: one call closes everything the execution
    // opened.
    int opened = 0, finished = 0;
    // `kept` is the decision passed to the latest finish(); it is also false if finish() was never
    // called.
    bool created = false, kept = false;

    void open_input(const ISC_QUAD& id, tarvo::Blob& rec) override
    {
        ++opened;
        // The adapter's record is overwritten with a copy of the reader's, which still refers to
        // the MemoryBlob in the deque. An id that was not put into `stored` makes at() throw.
        rec = *readers_.emplace_back(stored.at(id.gds_quad_low), 65535).get();
    }
    void open_output(tarvo::Blob& rec) override
    {
        created = true;
        rec = *output_.get();
    }
    void finish(bool keep, ISC_QUAD* id) override
    {
        ++finished;
        kept = keep;
        // An id is handed out only for a result that is kept, and only if the caller asks for one.
        // 4242 is an arbitrary value that the tests look for in the output field.
        if (id && keep) *id = ISC_QUAD{0, 4242};
    }
    const std::string& written() const { return output_.written(); }

private:
    std::deque<MemoryBlob> readers_;   // a deque: the records point at their blobs, which stay put
    MemoryBlob output_ = MemoryBlob::result();
};

// blob a, text s, output record: writes a's text, '|', s; returns nullptr when asked to.
tarvo::Blob* probe_blob_cat(tarvo::Blob* a, const char* s, tarvo::Blob* out)
{
    seen.ptrs = {a, s, out};
    const std::string text = tarvo::read_blob_text(a);
    tarvo::write_blob_bytes(out, text + "|" + (s ? s : "<null>"));
    // The text is already in `out` at this point, so a null pointer returned here tests whether
    // the adapter goes by the pointer or by the record.
    return s && std::strcmp(s, "return null") == 0 ? nullptr : out;
}

// Returns 1 or 0 instead of passing NULL on, so a NULL blob can be told from a NULL result.
int* probe_blob_null(const tarvo::Blob* b) { return tarvo::int_result(tarvo::blob_is_null(b) ? 1 : 0); }

Msg blob_text_input(bool null_blob, const char* text)
{
    Msg in;
    in.add(SQL_BLOB, 8);
    in.add(SQL_VARYING, 16);
    in.finish();
    // Blob id 7 is the key under which the tests store the bytes in MemoryBlobs.
    if (null_blob) in.set_null(0, true); else in.put(0, ISC_QUAD{0, 7});
    if (text) in.put_varchar(1, text); else in.set_null(1, true);
    return in;
}

TEST(UdrAdapter, BlobResultGoesIntoTheLastArgumentAndIsNeverNull)
{
    // Three parameters but only two input fields: the third, named by blob_param = 3, is the
    // output record, which the adapter supplies itself. free_it is false since what comes back is
    // that record and not a result block.
    const Routine r = routine("cat", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_blob_cat), Result::Blob,
                              {{Kind::Blob, false}, {Kind::Text, true}, {Kind::Blob, false}}, false, 3);
    struct Case {
        const char* what;
        bool null_blob;
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {"blob and text", false, "x", "abc|x"},
        {"NULL blob reads as empty", true, "x", "|x"},
        {"a null pointer back still gives the written blob, as in the legacy form", false, "return null",
         "abc|return null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryBlobs blobs;
        // The trailing blanks and the line end are there to be dropped by read_blob_text, which is
        // why the expected text is "abc|x".
        blobs.stored[7] = "abc  \n";
        Msg in = blob_text_input(c.null_blob, c.text);
        Msg out = output(SQL_BLOB, 8);
        Plan(r, in.fields(), out[0]).execute(in.data(), out.data(), &blobs);
        EXPECT_EQ(blobs.written(), c.written);
        // A NULL blob must not be opened: its field holds no valid id.
        EXPECT_EQ(blobs.opened, c.null_blob ? 0 : 1);
        // Once for the whole call, also when only the result blob was created.
        EXPECT_EQ(blobs.finished, 1);
        EXPECT_TRUE(blobs.kept);
        ASSERT_FALSE(out.is_null(0));
        EXPECT_EQ(out.get<ISC_QUAD>(0).gds_quad_low, 4242u);
    }
}

TEST(UdrAdapter, NullBlobArgumentIsARecordWithoutHandle)
{
    const Routine r = routine("isnull", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_blob_null), Result::Integer,
                              {{Kind::Blob, false}});
    for (bool null : {true, false}) {
        MemoryBlobs blobs;
        blobs.stored[7] = "x";
        Msg in;
        in.add(SQL_BLOB, 8);
        in.finish();
        if (null) in.set_null(0, true); else in.put(0, ISC_QUAD{0, 7});
        Msg out = output(SQL_LONG, 4);
        Plan(r, in.fields(), out[0]).execute(in.data(), out.data(), &blobs);
        EXPECT_EQ(out.get<int>(0), null ? 1 : 0);
        // With a NULL argument and no blob result nothing was opened, so finish() is not called at
        // all.
        EXPECT_EQ(blobs.finished, null ? 0 : 1) << "inputs opened are closed once";
        EXPECT_FALSE(blobs.created);
    }
}

// blob a, text s, output record: begins the result, then gives it up as s says.
tarvo::Blob* probe_blob_give_up(tarvo::Blob*, const char* s, tarvo::Blob* out)
{
    // Something is written first in both cases, so there is a begun blob that the adapter has to
    // discard.
    tarvo::write_blob_bytes(out, "partial");
    if (std::strcmp(s, "refuse") == 0) tarvo::refuse_blob_result(out, "the result blob would exceed 7 bytes");
    if (std::strcmp(s, "null") == 0) out->blob_handle = nullptr;   // NULL, with no failure noted
    // The pointer returned is valid in both cases; only the record and the noted failure show that
    // the result was given up.
    return out;
}

TEST(UdrAdapter, ABlobResultThatIsGivenUpIsDiscarded)
{
    const Routine r = routine("give_up", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_blob_give_up), Result::Blob,
                              {{Kind::Blob, false}, {Kind::Text, true}, {Kind::Blob, false}}, false, 3);
    struct Case {
        const char* how;
        const char* error;   // the SQL error, or nullptr for a NULL result
    };
    // Both ways lose the blob, but a refusal notes a message that becomes the statement's error,
    // prefixed with the routine's name, while a cleared handle without a message becomes NULL.
    const Case cases[] = {
        {"refuse", "tarvo: give_up: the result blob would exceed 7 bytes"},
        {"null", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        MemoryBlobs blobs;
        blobs.stored[7] = "abc";
        Msg in = blob_text_input(false, c.how);
        Msg out = output(SQL_BLOB, 8);
        const Plan plan(r, in.fields(), out[0]);
        if (c.error) {
            try {
                plan.execute(in.data(), out.data(), &blobs);
                FAIL() << "no error";
            } catch (const Failure& f) {
                const std::vector<std::intptr_t> v = f.status();
                ASSERT_EQ(v.size(), 5u);
                EXPECT_STREQ(reinterpret_cast<const char*>(v[3]), c.error);
            }
        } else {
            plan.execute(in.data(), out.data(), &blobs);
            EXPECT_TRUE(out.is_null(0));
        }
        // Holds on both paths: the blobs are finished once whether execute() threw or returned.
        EXPECT_EQ(blobs.finished, 1);
        EXPECT_FALSE(blobs.kept) << "the written part must not become the result";
    }
}

char* probe_out_of_memory(const char*)
{
    // guarded() keeps the exception from leaving the entry point and notes it as a failure
    // instead; the adapter raises that as a Failure after the call.
    return tarvo::guarded([]() -> char* { throw std::bad_alloc(); });
}

TEST(UdrAdapter, AFailureNotedByTheCallIsTheStatementsError)
{
    const Routine failing = routine("oom", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_out_of_memory), Result::Text,
                                    {{Kind::Text, true}});
    // Takes and returns the same types as `failing`, so the two messages below serve both
    // routines.
    const Routine echo = routine("echo", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_echo), Result::Text, {{Kind::Text, true}});
    Msg in;
    in.add(SQL_VARYING, 8);
    in.finish();
    in.put_varchar(0, "x");
    Msg out = output(SQL_VARYING, 8);
    try {
        Plan(failing, in.fields(), out[0]).execute(in.data(), out.data(), nullptr);
        FAIL() << "no error";
    } catch (const Failure& f) {
        EXPECT_STREQ(reinterpret_cast<const char*>(f.status()[3]), "tarvo: oom: out of memory");
    }
    // A failure noted before, in the legacy form say, belongs to no later call.
    tarvo::note_failure("stale");
    Plan(echo, in.fields(), out[0]).execute(in.data(), out.data(), nullptr);
    EXPECT_EQ(out.get_varchar(0), "x");
}

char* probe_blob_text(const tarvo::Blob* b) { return tarvo::text_result(tarvo::read_blob_text(b)); }

TEST(UdrAdapter, BlobsAreClosedOnceAlsoWhenTheResultDoesNotFit)
{
    const Routine r = routine("text", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_blob_text), Result::Text, {{Kind::Blob, false}});
    MemoryBlobs blobs;
    // Twelve bytes against a declared result of four. The error therefore arises after the blob
    // has been opened and read, when there is something to close.
    blobs.stored[7] = "far too long";
    Msg in;
    in.add(SQL_BLOB, 8);
    in.finish();
    in.put(0, ISC_QUAD{0, 7});
    Msg out = output(SQL_VARYING, 4);
    EXPECT_THROW(Plan(r, in.fields(), out[0]).execute(in.data(), out.data(), &blobs), Failure);
    EXPECT_EQ(blobs.finished, 1);
    EXPECT_FALSE(blobs.kept);
}

// Runs another call of the same plan from inside itself, then returns its own text argument.
struct NestedText {
    const Plan* plan = nullptr;
    unsigned length = 0;
    std::string inner;
};
// Carries the plan to the entry point, whose signature has no room for it.
thread_local NestedText nested_text;

char* probe_text_nested(const char* s)
{
    // Cleared before use, so the inner call does not nest again. It runs before `s` is read: if it
    // reused the memory of the outer call's argument, the return below would give "inner" instead
    // of "outer".
    if (const Plan* n = std::exchange(nested_text.plan, nullptr))
        nested_text.inner = call_text(*n, "inner", nested_text.length);
    return tarvo::text_result(s);
}

TEST(UdrAdapter, TextArgumentsOfACallSurviveACallMadeFromInsideIt)
{
    const Routine r = routine("nested", reinterpret_cast<tarvo::udr::EntryPoint>(&probe_text_nested), Result::Text,
                              {{Kind::Text, true}});
    for (const unsigned length : {16u, 1000u}) {   // copies on the stack; in the thread's kept buffer
        SCOPED_TRACE(length);
        // The plan and the calls must use the same length, as it decides both the layout of the
        // message and where the argument copy is kept.
        const Plan plan = text_plan(r, length);
        nested_text = NestedText{&plan, length, {}};
        EXPECT_EQ(call_text(plan, "outer", length), "outer");
        EXPECT_EQ(nested_text.inner, "inner");
        EXPECT_EQ(call_text(plan, "again", length), "again") << "the kept buffer is free again";
    }
}

// One plan serves every attachment of the server: calls from many threads share it, and each
// thread writes its results into a block of its own.
TEST(UdrAdapterConcurrent, ThreadsShareAPlanAndWriteIntoBlocksOfTheirOwn)
{
    // Constant and shared without a lock, so execute() may keep nothing about a call in the plan
    // itself.
    const Plan plan = text_plan(kBlocksProbe);
    constexpr int kThreads = 8;
    // The threads only count mismatches here; the count is checked on the main thread after they
    // have ended.
    std::atomic<int> wrong{0};
    // Sized before the threads start: each writes only its own element and the vector never
    // reallocates, so no lock is needed.
    std::vector<const void*> blocks(kThreads);
    std::vector<std::thread> pool;
    for (int t = 0; t < kThreads; ++t) {
        pool.emplace_back([&, t] {
            const std::string text = "thread " + std::to_string(t);
            for (int i = 0; i < 2000; ++i) {
                // Without this `written` would grow from call to call and at(0) would go on
                // showing the block of the first one.
                block_probe = BlockProbe{};
                if (call_text(plan, text) != text) ++wrong;
                // The first call's block is the reference for the other 1999: a thread must keep
                // getting the same one.
                if (i == 0) blocks[t] = block_probe.written.at(0);
                if (block_probe.written.at(0) != blocks[t]) ++wrong;
            }
        });
    }
    // Must come before `wrong` and `blocks` are read, as the threads write to both.
    for (auto& th : pool) th.join();
    EXPECT_EQ(wrong.load(), 0);
    // Sorting puts equal addresses side by side, which is what adjacent_find needs to detect a
    // block shared by two threads.
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(std::adjacent_find(blocks.begin(), blocks.end()), blocks.end()) << "two threads wrote into one block";
}

// ---- the generated table

TEST(UdrTable, EveryRoutineIsFoundAndResolved)
{
    // An empty table would let the loop below pass without checking anything.
    ASSERT_GT(tarvo::udr::kRoutineCount, 0u);
    for (std::size_t i = 0; i < tarvo::udr::kRoutineCount; ++i) {
        const Routine& r = tarvo::udr::kRoutines[i];
        SCOPED_TRACE(r.name);
        // Compares addresses, not names, so it also fails if two entries have the same name: the
        // lookup can return only one of them.
        EXPECT_EQ(tarvo::udr::find_routine(r.name), &r);
        EXPECT_NE(tarvo::udr::resolve_entry(r.name), nullptr);
        EXPECT_LE(r.arg_count, tarvo::udr::kMaxArgs);
        // Nonzero marks a routine that writes its result into a blob record. Counted from one, it
        // must equal arg_count, which makes the record the last parameter.
        if (r.blob_param) {
            EXPECT_EQ(r.blob_param, r.arg_count);
            EXPECT_EQ(r.result, Result::Blob);
        }
    }
    EXPECT_EQ(tarvo::udr::find_routine("no_such_function"), nullptr);
}

// Names the C library also defines resolve to this library's entry point, not to libc's.
TEST(UdrTable, EntryPointsNamedLikeCLibraryFunctionsResolveToOurs)
{
    if (!tarvo::udr::find_routine("getrandom")) GTEST_SKIP() << "getrandom is not declared";
    const auto f = reinterpret_cast<int* (*)(const int*)>(tarvo::udr::resolve_entry("getrandom"));
    // Stops the test before the call below goes through a null pointer.
    ASSERT_NE(f, nullptr);
    const int n = 0;
    int* r = f(&n);   // libc's getrandom(buf, len, flags) would not return a result block
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(*r, 0);
    // Called directly and not through a Plan, the entry point returns an allocated block, so the
    // test has to free it.
    std::free(r);
}

}  // namespace
