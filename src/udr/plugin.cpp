// The module as a UDR plugin: the entry symbol the UDR engine looks for, one function factory per
// entry point of the generated table, and the blob records of a call backed by the attachment's
// blob interface.
//
// The adapter is a module of its own, udr/libtarvo.so, that needs tarvo.so by its soname: the UDR
// form then calls the very functions the legacy form calls, in the one copy of tarvo.so the server
// loads, so the process-wide state (default language, random seeding, the UUID generator's clock)
// is one state for both forms. Its entry points are looked up in that tarvo.so by name.
#include "tarvo/udr.h"

#include <firebird/Interface.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <vector>

using namespace Firebird;

namespace tarvo::udr {
namespace {

// The items of a blob information request, and where each goes in the blob record. The record
// carries the blob's figures whether or not the entry point reads them: they are its length and its
// segments as the legacy form has them, and the blob readers use the length as their end. One
// request per blob gives all three; it is also the cheapest way to learn the length, since reading
// to the end of a blob costs one more read than its segments (the end shows only on the next read).
struct InfoItem {
    unsigned char item;
    ISC_LONG Blob::*field;
};
constexpr InfoItem kInfoItems[] = {
    {isc_info_blob_num_segments, &Blob::blob_number_segments},
    {isc_info_blob_max_segment, &Blob::blob_max_segment},
    {isc_info_blob_total_length, &Blob::blob_total_length},
};
constexpr auto kInfoRequest = [] {
    std::array<unsigned char, std::size(kInfoItems)> request{};
    for (std::size_t i = 0; i < request.size(); ++i) request[i] = kInfoItems[i].item;
    return request;
}();

// Copies the answer of an information request into the record: clusters of item, 2-byte length and
// a little-endian value, up to isc_info_end. An item the answer lacks stays 0.
void store_info(const unsigned char* buf, unsigned size, Blob& rec)
{
    unsigned i = 0;
    while (i + 3 <= size && buf[i] != isc_info_end) {
        const unsigned char item = buf[i];
        const unsigned len = buf[i + 1] | (buf[i + 2] << 8);
        if (i + 3 + len > size) break;
        std::uint32_t v = 0;
        for (unsigned k = 0; k < len && k < 4; ++k) v |= std::uint32_t{buf[i + 3 + k]} << (8 * k);
        for (const InfoItem& it : kInfoItems)
            if (it.item == item) rec.*it.field = static_cast<ISC_LONG>(v);
        i += 3 + len;
    }
}

// The blobs of one call. Reading and writing happen inside the entry point, in C code paths that
// must not see a C++ exception: a failing blob call is remembered there and raised once the entry
// point has returned.
//
// Every blob call reports into the status the server handed to this call (through a wrapper that
// resets it only when a call has written to it), so a call with blobs obtains and disposes of no
// status object of its own, and holds nothing on the heap.
class ServerBlobs final : public BlobHost {
public:
    // attachment: the function's own reference to its attachment, fetched on first use and kept by
    // the function (the server makes one function object per attachment).
    ServerBlobs(IExternalContext* context, IAttachment*& attachment, IStatus* status)
        : context_(context), attachment_(attachment), st_(status)
    {
    }

    ~ServerBlobs() override
    {
        release_all();
        if (transaction_) transaction_->release();
    }

    void open_input(const ISC_QUAD& id, Blob& rec) override
    {
        connect();
        if (inputs_ == handles_.size()) fail("more blob arguments than a call takes");
        ISC_QUAD copy = id;
        st_.init();
        IBlob* blob = attachment_->openBlob(&st_, transaction_, &copy, 0, nullptr);
        raise_if();
        Handle& h = handles_[inputs_++];
        h = Handle{blob, this};
        unsigned char info[64] = {};
        blob->getInfo(&st_, kInfoRequest.size(), kInfoRequest.data(), sizeof info, info);
        raise_if();
        rec = Blob{};
        rec.blob_get_segment = &get_segment;
        rec.blob_handle = &h;
        store_info(info, sizeof info, rec);
    }

    void open_output(Blob& rec) override
    {
        connect();
        st_.init();
        output_.blob = attachment_->createBlob(&st_, transaction_, &output_id_, 0, nullptr);
        raise_if();
        output_.host = this;
        rec = Blob{};
        rec.blob_handle = &output_;
        rec.blob_put_segment = &put_segment;
    }

    void finish(bool keep, ISC_QUAD* out_id) override
    {
        // An input blob is given up by releasing it: for a blob that was only read, the server's
        // close and cancel do the same, and a release cancels an open blob without a second pass
        // through the server's call frame, which saves and restores the floating-point environment
        // on every call (about a quarter of a microsecond here).
        release_inputs();
        if (output_.blob) {
            st_.init();
            if (keep && !failure_) {
                output_.blob->close(&st_);
                if (st_.getState() & IStatus::STATE_ERRORS) {
                    output_.blob->release();
                    output_.blob = nullptr;
                    raise_if();
                }
                if (out_id) *out_id = output_id_;
            } else {
                output_.blob->cancel(&st_);
                if (st_.getState() & IStatus::STATE_ERRORS) {
                    output_.blob->release();
                    st_.init();
                }
            }
            output_.blob = nullptr;
        }
        if (failure_) throw *failure_;
    }

private:
    struct Handle {
        IBlob* blob = nullptr;
        ServerBlobs* host = nullptr;
    };

    void connect()
    {
        if (transaction_) return;
        st_.init();
        if (!attachment_) {
            attachment_ = context_->getAttachment(&st_);
            raise_if();
        }
        transaction_ = context_->getTransaction(&st_);   // the call's own transaction, every call
        raise_if();
    }

    void raise_if()
    {
        if (st_.getState() & IStatus::STATE_ERRORS) throw FbException(&st_);
    }

    // Keeps the first failure for finish(), and leaves the status clean for the calls after it.
    void remember()
    {
        if (!(st_.getState() & IStatus::STATE_ERRORS)) return;
        if (!failure_) failure_.emplace(&st_);
        st_.init();
    }

    void release_inputs() noexcept
    {
        for (unsigned i = 0; i < inputs_; ++i) {
            if (handles_[i].blob) handles_[i].blob->release();
            handles_[i].blob = nullptr;
        }
    }

    void release_all() noexcept
    {
        release_inputs();
        if (output_.blob) output_.blob->release();
        output_.blob = nullptr;
    }

    static short get_segment(void* hnd, ISC_UCHAR* buffer, ISC_USHORT size, ISC_USHORT* length)
    {
        auto* h = static_cast<Handle*>(hnd);
        *length = 0;
        if (!h || !h->blob || h->host->failure_) return blb_got_eof;
        CheckStatusWrapper& st = h->host->st_;
        st.init();
        unsigned got = 0;
        const int rc = h->blob->getSegment(&st, size, buffer, &got);
        if (rc == IStatus::RESULT_ERROR) {
            h->host->remember();
            return blb_got_eof;
        }
        if (rc == IStatus::RESULT_NO_DATA) return blb_got_eof;
        *length = static_cast<ISC_USHORT>(got);
        return rc == IStatus::RESULT_SEGMENT ? blb_got_fragment : blb_got_full_segment;
    }

    static void put_segment(void* hnd, const ISC_UCHAR* buffer, ISC_USHORT length)
    {
        auto* h = static_cast<Handle*>(hnd);
        if (!h || !h->blob || h->host->failure_) return;
        CheckStatusWrapper& st = h->host->st_;
        st.init();
        h->blob->putSegment(&st, length, buffer);
        h->host->remember();
    }

    IExternalContext* context_;
    IAttachment*& attachment_;
    CheckStatusWrapper st_;
    ITransaction* transaction_ = nullptr;
    std::array<Handle, kMaxArgs> handles_{};   // records point at their handles
    unsigned inputs_ = 0;
    Handle output_;
    ISC_QUAD output_id_{};
    std::optional<FbException> failure_;
};

std::vector<Field> fields_of(ThrowStatusWrapper* st, IMessageMetadata* meta)
{
    std::vector<Field> fields;
    const unsigned n = meta->getCount(st);
    for (unsigned i = 0; i < n; ++i) {
        Field f;
        f.type = meta->getType(st, i) & ~1u;
        f.scale = meta->getScale(st, i);
        f.length = meta->getLength(st, i);
        f.offset = meta->getOffset(st, i);
        f.null_offset = meta->getNullOffset(st, i);
        f.charset = meta->getCharSet(st, i);
        fields.push_back(f);
    }
    return fields;
}

template <class T>
struct Released {
    T* p;
    ~Released()
    {
        if (p) p->release();
    }
};

class Function final : public IExternalFunctionImpl<Function, ThrowStatusWrapper> {
public:
    explicit Function(Plan plan) : plan_(std::move(plan)) {}
    ~Function() override
    {
        if (attachment_) attachment_->release();
    }

    void dispose() override { delete this; }

    void getCharSet(ThrowStatusWrapper*, IExternalContext* context, char* name, unsigned size) override
    {
        // The character set of the attachment while the routine runs. NONE: blobs are then read and
        // written as the bytes they hold, as the legacy form sees them. (With the client's set, a
        // text blob of another set would arrive transliterated, and with an upper bound for a length.)
        (void)context;
        std::strncpy(name, "NONE", size);
        if (size) name[size - 1] = '\0';
    }

    void execute(ThrowStatusWrapper* status, IExternalContext* context, void* in, void* out) override
    {
        try {
            if (plan_.uses_blobs()) {
                ServerBlobs blobs(context, attachment_, status);
                plan_.execute(static_cast<const unsigned char*>(in), static_cast<unsigned char*>(out), &blobs);
            } else {
                plan_.execute(static_cast<const unsigned char*>(in), static_cast<unsigned char*>(out), nullptr);
            }
        } catch (const Failure& f) {
            const std::vector<std::intptr_t> v = f.status();
            status->setErrors(v.data());
        } catch (const std::bad_alloc&) {
            static const ISC_STATUS v[] = {isc_arg_gds, isc_virmemexh, isc_arg_end};
            status->setErrors(v);
        }
    }

private:
    Plan plan_;
    IAttachment* attachment_ = nullptr;   // for the blob calls; one function object per attachment
};

class Factory final : public IUdrFunctionFactoryImpl<Factory, ThrowStatusWrapper> {
public:
    explicit Factory(const Routine& r) : routine_(&r) {}
    const char* routine_name() const noexcept { return routine_->name; }

    void dispose() override {}   // owned by the module, lives as long as it

    void setup(ThrowStatusWrapper* status, IExternalContext*, IRoutineMetadata* metadata, IMetadataBuilder*,
               IMetadataBuilder*) override
    {
        // Checked when the function is created, so a declaration with the wrong types is refused
        // at CREATE FUNCTION rather than at its first call.
        try {
            make_plan(status, metadata);
        } catch (const Failure& f) {
            const std::vector<std::intptr_t> v = f.status();
            status->setErrors(v.data());
        }
    }

    IExternalFunction* newItem(ThrowStatusWrapper* status, IExternalContext*, IRoutineMetadata* metadata) override
    {
        try {
            return new Function(make_plan(status, metadata));
        } catch (const Failure& f) {
            const std::vector<std::intptr_t> v = f.status();
            status->setErrors(v.data());
            return nullptr;
        }
    }

private:
    Plan make_plan(ThrowStatusWrapper* status, IRoutineMetadata* metadata)
    {
        Released<IMessageMetadata> in{metadata->getInputMetadata(status)};
        Released<IMessageMetadata> out{metadata->getOutputMetadata(status)};
        std::vector<Field> inputs = in.p ? fields_of(status, in.p) : std::vector<Field>();
        std::vector<Field> outputs = out.p ? fields_of(status, out.p) : std::vector<Field>();
        if (outputs.size() != 1) fail(std::string(routine_->name) + " must be declared as a function");
        return Plan(*routine_, std::move(inputs), outputs[0]);
    }

    const Routine* routine_;
};

// One factory per routine of the table, with the routine's address resolved once. A routine whose
// entry point tarvo.so lacks is registered all the same: its plan refuses it with a message that
// names it, where an unregistered one would fail with the engine's bare "not found".
std::vector<std::unique_ptr<Factory>>& factories()
{
    static std::vector<Routine> routines = [] {
        std::vector<Routine> v;
        v.reserve(kRoutineCount);
        for (std::size_t i = 0; i < kRoutineCount; ++i) {
            Routine r = kRoutines[i];
            r.entry = resolve_entry(r.name);
            v.push_back(r);
        }
        return v;
    }();
    static std::vector<std::unique_ptr<Factory>> all = [] {
        std::vector<std::unique_ptr<Factory>> v;
        v.reserve(routines.size());
        for (const Routine& r : routines) v.push_back(std::make_unique<Factory>(r));
        return v;
    }();
    return all;
}

// The engine hands in a flag it wants set if the module goes away without the engine unloading it
// (the engine sets the flag we return when it unloads us itself).
struct UnloadWatch {
    FB_BOOLEAN ours = FB_FALSE;
    FB_BOOLEAN* theirs = nullptr;
    ~UnloadWatch()
    {
        if (theirs && !ours) *theirs = FB_TRUE;
    }
};
UnloadWatch g_unload;

}  // namespace
}  // namespace tarvo::udr

extern "C" TARVO_EXPORT FB_BOOLEAN* firebird_udr_plugin(IStatus* status, FB_BOOLEAN* their_unload_flag,
                                                        IUdrPlugin* plugin)
{
    using namespace tarvo::udr;
    try {
        ThrowStatusWrapper st(status);
        for (auto& f : factories()) plugin->registerFunction(&st, f->routine_name(), f.get());
    } catch (const FbException& e) {
        status->setErrors(e.getStatus()->getErrors());
    } catch (...) {
        static const ISC_STATUS v[] = {isc_arg_gds, isc_virmemexh, isc_arg_end};
        status->setErrors(v);
    }
    g_unload.theirs = their_unload_flag;
    return &g_unload.ours;
}
