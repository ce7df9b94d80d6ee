// The UDR form of the module: every SQL entry point callable as a UDR function of the same name,
// computing through the very same entry point as its legacy declaration.
//
// One generic adapter serves them all. A table generated from the catalog at build time records,
// for each entry point, its name and the kinds of its arguments and result (the address is looked
// up by name when the module is loaded, resolve_entry); the routine's input
// and output messages (types, offsets, null flags, as the server describes them) say where each
// value lies. A call turns the input message into the pointers the legacy call would receive,
// calls the entry point, copies its result into the output message and releases the result block.
#pragma once

#include "tarvo/blob.h"
#include "tarvo/entry_points.h"
#include "tarvo/frame.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo::udr {

inline constexpr std::size_t kMaxArgs = kMaxEntryArgs;   // the catalog refuses functions with more
inline constexpr unsigned kCharsetUtf8 = 4;    // RDB$CHARACTER_SETS id of UTF8
inline constexpr unsigned kCharsetLatin1 = 21; // and of ISO8859_1

// What a legacy argument or result is, as its declaration states it.
enum class Kind : unsigned char { Integer, SmallInt, BigInt, Double, Timestamp, Date, Time, Text, Blob };
enum class Result : unsigned char {
    Integer, IntegerByValue, SmallInt, BigInt, Double, Timestamp, Date, Time, Text, Blob
};

struct Arg {
    Kind kind;
    bool nullable;   // declared with NULL: SQL NULL arrives as a null pointer, else as a zero value
};

using EntryPoint = void (*)();

struct Routine {
    const char* name;              // the entry point's symbol, which is also the UDR routine name
    EntryPoint entry;              // resolved when the module is loaded (resolve_entry)
    Result result;
    bool free_it;                  // the result block is the caller's to release
    bool text_clamped;             // the VARCHAR result holds fewer bytes than the CSTRING one did
    unsigned char arg_count;       // legacy arguments, the output blob record included
    unsigned char blob_param;      // 1-based position of the output blob record, 0 when none
    Arg args[kMaxArgs];
};

// The generated table (build dir, from the catalog).
extern const Routine kRoutines[];
extern const std::size_t kRoutineCount;

const Routine* find_routine(const char* name) noexcept;

// The address of an entry point of tarvo.so (of this program, when tarvo.so is linked in), or
// nullptr when there is none.
EntryPoint resolve_entry(const char* name) noexcept;

// One field of a message as the server describes it (IMessageMetadata), in plain values.
struct Field {
    unsigned type = 0;        // SQL_LONG, SQL_VARYING, ... (ibase.h), nullable bit cleared
    int scale = 0;
    unsigned length = 0;      // bytes of the value (for SQL_VARYING, without the length word)
    unsigned offset = 0;
    unsigned null_offset = 0;
    unsigned charset = 0;     // the character set id (texts only): 0 NONE, 4 UTF8, 21 ISO8859_1, ...
};

// A failure the server should report: a text ("tarvo: ..."), or ISC codes with numeric arguments.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& text);
    explicit Failure(std::vector<std::intptr_t> codes);
    // The ISC status vector; it points into this object, so use it while the object lives.
    std::vector<std::intptr_t> status() const;

private:
    std::string text_;
    std::vector<std::intptr_t> codes_;
};

[[noreturn]] void fail(const std::string& text);

// The blob side of a call: the server's blobs behind the records the entry points read and write.
class BlobHost {
public:
    virtual ~BlobHost() = default;
    // Fills rec for reading the blob id (never called for a NULL blob).
    virtual void open_input(const ISC_QUAD& id, Blob& rec) = 0;
    // Fills rec so that its blob_put_segment writes a new blob.
    virtual void open_output(Blob& rec) = 0;
    // Ends one call: closes the inputs; when keep, closes the output and stores its id, else
    // discards it. Raises a Failure when a blob operation of the call failed.
    virtual void finish(bool keep, ISC_QUAD* out_id) = 0;
};

// How one routine's messages map onto its legacy call, checked once when the server prepares the
// routine: the declared types must be the ones the entry point takes.
class Plan {
public:
    Plan(const Routine& routine, std::vector<Field> inputs, Field output);

    // Runs one call: in and out are the server's input and output messages.
    void execute(const unsigned char* in, unsigned char* out, BlobHost* blobs) const;

    const Routine& routine() const noexcept { return *routine_; }
    bool uses_blobs() const noexcept { return uses_blobs_; }

private:
    struct Frame;
    bool unpack(const unsigned char* in, BlobHost* blobs, Frame& frame) const;
    void store(const void* block, unsigned char* out) const;

    const Routine* routine_;
    std::vector<Field> in_;        // one per SQL argument (the output blob record has none)
    Field out_;
    std::size_t text_bytes_ = 0;   // scratch for the NUL-terminated copies of all text arguments
    bool uses_blobs_ = false;
};

// Calls an entry point of the given shape with the argument pointers.
void* call_pointer(EntryPoint f, unsigned n, void* const* a);
int call_by_value(EntryPoint f, unsigned n, void* const* a);

}  // namespace tarvo::udr
