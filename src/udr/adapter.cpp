// The generic UDR adapter: input message -> legacy argument pointers -> entry point -> result block
// -> output message. Nothing here knows a single function; the generated table and the message
// layout the server describes drive every step.
#include "tarvo/udr.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <memory>

namespace tarvo::udr {

Failure::Failure(const std::string& text) : std::runtime_error(text), text_("tarvo: " + text) {}

Failure::Failure(std::vector<std::intptr_t> codes) : std::runtime_error("udr failure"), codes_(std::move(codes)) {}

std::vector<std::intptr_t> Failure::status() const
{
    std::vector<std::intptr_t> v;
    if (!text_.empty())
        v = {isc_arg_gds, isc_random, isc_arg_string, reinterpret_cast<std::intptr_t>(text_.c_str())};
    else
        v = codes_;
    v.push_back(isc_arg_end);
    return v;
}

void fail(const std::string& text) { throw Failure(text); }

const Routine* find_routine(const char* name) noexcept
{
    for (std::size_t i = 0; i < kRoutineCount; ++i)
        if (std::strcmp(kRoutines[i].name, name) == 0) return &kRoutines[i];
    return nullptr;
}

EntryPoint resolve_entry(const char* name) noexcept
{
    // The module needs tarvo.so by its soname, so it is loaded; a lookup through its own handle
    // finds its definitions first. Without it (the unit tests link the functions in), the
    // program's own symbols.
    static void* const handle = [] {
        void* h = dlopen("tarvo.so", RTLD_LAZY | RTLD_NOLOAD);
        return h ? h : RTLD_DEFAULT;
    }();
    return reinterpret_cast<EntryPoint>(dlsym(handle, name));
}

namespace {

constexpr unsigned kMaxVarchar = 32765;   // the most bytes a VARCHAR holds

const char* kind_name(Kind k)
{
    switch (k) {
    case Kind::Integer: return "INTEGER";
    case Kind::SmallInt: return "SMALLINT";
    case Kind::BigInt: return "BIGINT";
    case Kind::Double: return "DOUBLE PRECISION";
    case Kind::Timestamp: return "TIMESTAMP";
    case Kind::Date: return "DATE";
    case Kind::Time: return "TIME";
    case Kind::Text: return "VARCHAR";
    case Kind::Blob: return "BLOB";
    }
    return "?";
}

Kind result_kind(Result r)
{
    switch (r) {
    case Result::Integer:
    case Result::IntegerByValue: return Kind::Integer;
    case Result::SmallInt: return Kind::SmallInt;
    case Result::BigInt: return Kind::BigInt;
    case Result::Double: return Kind::Double;
    case Result::Timestamp: return Kind::Timestamp;
    case Result::Date: return Kind::Date;
    case Result::Time: return Kind::Time;
    case Result::Text: return Kind::Text;
    case Result::Blob: return Kind::Blob;
    }
    return Kind::Integer;
}

bool fits(Kind k, const Field& f)
{
    switch (k) {
    case Kind::Integer: return f.type == SQL_LONG && f.scale == 0 && f.length == 4;
    case Kind::SmallInt: return f.type == SQL_SHORT && f.scale == 0 && f.length == 2;
    case Kind::BigInt: return f.type == SQL_INT64 && f.scale == 0 && f.length == 8;
    case Kind::Double: return f.type == SQL_DOUBLE;
    case Kind::Timestamp: return f.type == SQL_TIMESTAMP;
    case Kind::Date: return f.type == SQL_TYPE_DATE;
    case Kind::Time: return f.type == SQL_TYPE_TIME;
    case Kind::Text: return f.type == SQL_VARYING || f.type == SQL_TEXT;
    case Kind::Blob: return f.type == SQL_BLOB;
    }
    return false;
}

bool is_null(const unsigned char* msg, const Field& f)
{
    ISC_SHORT flag;
    std::memcpy(&flag, msg + f.null_offset, sizeof flag);
    return flag != 0;
}

void set_null(unsigned char* msg, const Field& f, bool null)
{
    const ISC_SHORT flag = null ? -1 : 0;
    std::memcpy(msg + f.null_offset, &flag, sizeof flag);
}

// Where a call puts the NUL-terminated copies of its text arguments: on the stack when they are
// short, else in a buffer this thread keeps from call to call (grown to the largest need, up to a
// bound), so that a call allocates nothing. A call made while another call of the same thread still
// reads its copies (a call from inside a call) takes a heap buffer of its own, as does a call whose
// copies would outgrow the bound.
class TextScratch {
public:
    explicit TextScratch(std::size_t bytes)
    {
        if (bytes <= sizeof small_) {
            data_ = small_;
            return;
        }
        Kept& kept = t_kept;
        if (!kept.busy && bytes <= kKeptBytes) {
            if (kept.size < bytes) {
                kept.data.reset();
                kept.size = 0;
                kept.data.reset(new char[bytes]);
                kept.size = bytes;
            }
            kept.busy = true;
            kept_ = &kept;
            data_ = kept.data.get();
            return;
        }
        own_.reset(new char[bytes]);
        data_ = own_.get();
    }
    ~TextScratch()
    {
        if (kept_) kept_->busy = false;
    }
    TextScratch(const TextScratch&) = delete;
    TextScratch& operator=(const TextScratch&) = delete;

    char* data() const noexcept { return data_; }

private:
    // Four full-size texts: a thread keeps at most this much between calls.
    static constexpr std::size_t kKeptBytes = 4 * kResultSize;
    struct Kept {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
        bool busy = false;
    };
    static thread_local Kept t_kept;

    char small_[512];
    char* data_ = nullptr;
    Kept* kept_ = nullptr;
    std::unique_ptr<char[]> own_;
};
thread_local TextScratch::Kept TextScratch::t_kept;

// Ends the blob side of a call exactly once, also when copying out fails.
struct BlobFinish {
    BlobHost* host;
    bool pending;
    ~BlobFinish()
    {
        if (pending) {
            try {
                host->finish(false, nullptr);
            } catch (...) {
                // the call already fails; its own error is the one to report
            }
        }
    }
};

}  // namespace

Plan::Plan(const Routine& routine, std::vector<Field> inputs, Field output)
    : routine_(&routine), in_(std::move(inputs)), out_(output)
{
    // A routine of the table that tarvo.so does not define: this module and the tarvo.so it loaded
    // come from different builds. Refused here, at CREATE FUNCTION and at first use alike, so the
    // statement names the routine instead of the call jumping to nothing.
    if (!routine.entry)
        fail(std::string(routine.name) + " has no entry point in the loaded tarvo.so (libtarvo.so and tarvo.so "
             "are of different builds)");
    const unsigned sql_args = routine.arg_count - (routine.blob_param ? 1 : 0);
    if (in_.size() != sql_args)
        fail(std::string(routine.name) + " takes " + std::to_string(sql_args) + " argument(s), declared with " +
             std::to_string(in_.size()));
    unsigned field = 0;
    for (unsigned i = 0; i < routine.arg_count; ++i) {
        if (i + 1 == routine.blob_param) continue;
        const Field& f = in_[field++];
        const Kind k = routine.args[i].kind;
        if (!fits(k, f))
            fail(std::string(routine.name) + ": argument " + std::to_string(field) + " must be " + kind_name(k));
        if (k == Kind::Text) text_bytes_ += f.length + 1;
        if (k == Kind::Blob) uses_blobs_ = true;
    }
    if (routine.blob_param) uses_blobs_ = true;
    if (!fits(result_kind(routine.result), out_))
        fail(std::string(routine.name) + ": the result must be " + kind_name(result_kind(routine.result)));
}

// The argument side of one call: the pointers the entry point receives and what they point into.
struct Plan::Frame {
    // Zero values stand in for NULL where the legacy declaration has no NULL keyword: the server
    // passes 0, '' or day 0 then, and so does this form.
    union Zero {
        ISC_INT64 i64;
        ISC_TIMESTAMP ts;
        double d;
        char text[8];
    };

    explicit Frame(std::size_t text_bytes) : scratch(text_bytes) {}

    void* args[kMaxArgs] = {};
    Zero zeros[kMaxArgs];
    Blob records[kMaxArgs];
    Blob result_record{};
    TextScratch scratch;   // the NUL-terminated copies of the text arguments
};

// Turns the input message into the legacy argument pointers; opens the blobs of the call. Whether
// the call uses blobs.
bool Plan::unpack(const unsigned char* in, BlobHost* blobs, Frame& frame) const
{
    const Routine& r = *routine_;
    char* text = frame.scratch.data();
    bool uses_blobs = false;
    unsigned field = 0;
    for (unsigned i = 0; i < r.arg_count; ++i) {
        if (i + 1 == r.blob_param) {
            if (!blobs) fail(std::string(r.name) + ": no blob access in this context");
            uses_blobs = true;
            blobs->open_output(frame.result_record);
            frame.args[i] = &frame.result_record;
            continue;
        }
        const Field& f = in_[field++];
        const Kind k = r.args[i].kind;
        const bool null = is_null(in, f);
        if (k == Kind::Blob) {
            // A blob argument is always a record; SQL NULL is a record without a handle.
            frame.records[i] = Blob{};
            if (!null) {
                if (!blobs) fail(std::string(r.name) + ": no blob access in this context");
                uses_blobs = true;
                ISC_QUAD id;
                std::memcpy(&id, in + f.offset, sizeof id);
                blobs->open_input(id, frame.records[i]);
            }
            frame.args[i] = &frame.records[i];
            continue;
        }
        if (null) {
            if (r.args[i].nullable) {
                frame.args[i] = nullptr;
            } else {
                std::memset(&frame.zeros[i], 0, sizeof frame.zeros[i]);
                frame.args[i] = &frame.zeros[i];
            }
            continue;
        }
        if (k == Kind::Text) {
            // The entry points read NUL-terminated text; the message holds a counted one.
            std::size_t len = f.length;
            const unsigned char* src = in + f.offset;
            if (f.type == SQL_VARYING) {
                ISC_USHORT n;
                std::memcpy(&n, src, sizeof n);
                len = std::min<std::size_t>(n, f.length);
                src += sizeof n;
            }
            std::memcpy(text, src, len);
            text[len] = '\0';
            frame.args[i] = text;
            text += f.length + 1;
            continue;
        }
        // Numbers, dates and times are handed over in place: the message is aligned for them.
        frame.args[i] = const_cast<unsigned char*>(in + f.offset);
    }
    return uses_blobs;
}

// Copies the value of a result block into the output message.
void Plan::store(const void* block, unsigned char* out) const
{
    const Routine& r = *routine_;
    switch (r.result) {
    case Result::Integer:
    case Result::Date:
    case Result::Time:
        std::memcpy(out + out_.offset, block, 4);
        break;
    case Result::SmallInt:
        std::memcpy(out + out_.offset, block, 2);
        break;
    case Result::Double: {
        double v;
        std::memcpy(&v, block, sizeof v);
        // The server refuses an infinite or NaN result of a legacy function with these errors; the
        // UDR form refuses it alike, or a table would store a value that is not even equal to itself.
        if (!std::isfinite(v))
            throw Failure(std::vector<std::intptr_t>{isc_arg_gds, isc_expression_eval_err, isc_arg_gds,
                                                     std::isnan(v) ? isc_udf_fp_nan : isc_udf_fp_overflow,
                                                     isc_arg_string, reinterpret_cast<std::intptr_t>(r.name)});
        std::memcpy(out + out_.offset, &v, sizeof v);
        break;
    }
    case Result::BigInt:
    case Result::Timestamp:
        std::memcpy(out + out_.offset, block, 8);
        break;
    case Result::Text: {
        std::size_t len = strnlen(static_cast<const char*>(block), kResultSize);
        // Only a result declared as the largest VARCHAR of its character set may be cut: a smaller
        // declaration is sized to hold every result of its arguments, so a longer one is an error.
        const bool largest = out_.length + (out_.charset == kCharsetUtf8 ? 4 : 1) > kMaxVarchar;
        if (len > out_.length && r.text_clamped && largest) {
            // The legacy CSTRING holds up to 32767 bytes, a VARCHAR 32765: a result the legacy form
            // returns whole is cut to what the VARCHAR holds (at a character boundary in UTF-8), as
            // the library cuts every text at its limit, rather than failing the statement.
            len = out_.length;
            if (out_.charset == kCharsetUtf8)
                while (len > 0 && (static_cast<const unsigned char*>(block)[len] & 0xC0) == 0x80) --len;
        }
        if (len > out_.length)
            throw Failure(std::vector<std::intptr_t>{isc_arg_gds, isc_arith_except, isc_arg_gds, isc_string_truncation, isc_arg_gds,
                           isc_trunc_limits, isc_arg_number, static_cast<std::intptr_t>(out_.length), isc_arg_number,
                           static_cast<std::intptr_t>(len)});
        unsigned char* dst = out + out_.offset;
        if (out_.type == SQL_VARYING) {
            const ISC_USHORT n = static_cast<ISC_USHORT>(len);
            std::memcpy(dst, &n, sizeof n);
            dst += sizeof n;
            std::memcpy(dst, block, len);
        } else {
            std::memcpy(dst, block, len);
            std::memset(dst + len, ' ', out_.length - len);
        }
        break;
    }
    default:
        break;
    }
    set_null(out, out_, false);
}

void Plan::execute(const unsigned char* in, unsigned char* out, BlobHost* blobs) const
{
    const Routine& r = *routine_;
    Frame frame(text_bytes_);
    const bool uses_blobs = unpack(in, blobs, frame);
    BlobFinish finisher{blobs, uses_blobs};

    // The result block is given back once its value has been copied out, whatever happens in
    // between; until then no other call on this thread writes into it.
    CallerResultBlocks blocks;
    void* block = nullptr;
    int by_value = 0;
    tarvo_call_failure(1);
    if (r.result == Result::IntegerByValue)
        by_value = call_by_value(r.entry, r.arg_count, frame.args);
    else
        block = call_pointer(r.entry, r.arg_count, frame.args);
    if (r.free_it) blocks.take(block);
    // A call that could not produce its result said why (the legacy form can only give NULL): that
    // is the statement's error, and a result blob it began is discarded.
    if (const char* why = tarvo_call_failure(0)) {
        std::string text = std::string(r.name) + ": " + why;
        // When the server refused a blob operation of the call (the statement was cancelled, its
        // client is gone), the server's own error is the statement's: finishing raises it.
        if (uses_blobs) {
            finisher.pending = false;
            blobs->finish(false, nullptr);
        }
        fail(text);
    }

    switch (r.result) {
    case Result::IntegerByValue:
        std::memcpy(out + out_.offset, &by_value, sizeof by_value);
        set_null(out, out_, false);
        return;
    case Result::Blob: {
        // As in the legacy form, the result is the blob the entry point was handed, whatever it
        // returns (empty when nothing was written), unless it cleared the record's handle: then the
        // result is NULL.
        finisher.pending = false;
        if (!frame.result_record.blob_handle) {
            blobs->finish(false, nullptr);
            set_null(out, out_, true);
            return;
        }
        ISC_QUAD id{};
        blobs->finish(true, &id);
        std::memcpy(out + out_.offset, &id, sizeof id);
        set_null(out, out_, false);
        return;
    }
    default:
        break;
    }
    if (uses_blobs) {
        finisher.pending = false;
        blobs->finish(false, nullptr);
    }
    if (!block) {
        set_null(out, out_, true);
        return;
    }
    store(block, out);
}

// Every argument of an entry point is a pointer, so a call is fixed by the number of arguments and
// by whether the result is a pointer or an integer.
namespace {
template <class R>
R call(EntryPoint f, unsigned n, void* const* a)
{
    using P = void*;
    switch (n) {
    case 0: return reinterpret_cast<R (*)()>(f)();
    case 1: return reinterpret_cast<R (*)(P)>(f)(a[0]);
    case 2: return reinterpret_cast<R (*)(P, P)>(f)(a[0], a[1]);
    case 3: return reinterpret_cast<R (*)(P, P, P)>(f)(a[0], a[1], a[2]);
    case 4: return reinterpret_cast<R (*)(P, P, P, P)>(f)(a[0], a[1], a[2], a[3]);
    case 5: return reinterpret_cast<R (*)(P, P, P, P, P)>(f)(a[0], a[1], a[2], a[3], a[4]);
    case 6: return reinterpret_cast<R (*)(P, P, P, P, P, P)>(f)(a[0], a[1], a[2], a[3], a[4], a[5]);
    case 7: return reinterpret_cast<R (*)(P, P, P, P, P, P, P)>(f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    case 8:
        return reinterpret_cast<R (*)(P, P, P, P, P, P, P, P)>(f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    case 9:
        return reinterpret_cast<R (*)(P, P, P, P, P, P, P, P, P)>(f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                                                                     a[7], a[8]);
    case 10:
        return reinterpret_cast<R (*)(P, P, P, P, P, P, P, P, P, P)>(f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                                                                        a[7], a[8], a[9]);
    }
    fail("more than " + std::to_string(kMaxArgs) + " arguments");
}
static_assert(kMaxArgs == 10, "call() spells out every arity up to kMaxArgs");
}  // namespace

void* call_pointer(EntryPoint f, unsigned n, void* const* a) { return call<void*>(f, n, a); }
int call_by_value(EntryPoint f, unsigned n, void* const* a) { return call<int>(f, n, a); }

}  // namespace tarvo::udr
