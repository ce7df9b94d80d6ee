// Timestamps bound as raw words by a client, through the real embedded server: values the server
// keeps are computed as usual, values beyond them (a JavaScript date of year 275760, day 100000000,
// a time of day past 23:59:59.9999) are refused in both forms alike: the legacy form gives NULL,
// the UDR form never reaches the call, as the server refuses the value with its range error.
//
//   bound_timestamps DATABASE DECLARATIONS legacy|udr
#include <firebird/Interface.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Firebird;

namespace {

IMaster* master = fb_get_master_interface();

std::string message(const IStatus* status)
{
    char buf[1024];
    master->getUtilInterface()->formatStatus(buf, sizeof buf, const_cast<IStatus*>(status));
    return buf;
}

struct Case {
    const char* sql;       // one column, every parameter a TIMESTAMP bound to the same value
    ISC_TIMESTAMP value;
    bool in_range;
};

// The first column of the one row as text: its integer, "NULL", or "ERROR: ..." when the server
// refuses the statement.
std::string run(IAttachment* att, ITransaction* tra, const Case& c)
{
    ThrowStatusWrapper st(master->getStatus());
    std::string out;
    IStatement* stmt = nullptr;
    IMessageMetadata* in = nullptr;
    IMessageMetadata* meta = nullptr;
    IResultSet* rs = nullptr;
    try {
        stmt = att->prepare(&st, tra, 0, c.sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
        in = stmt->getInputMetadata(&st);
        std::vector<unsigned char> params(in->getMessageLength(&st));
        for (unsigned i = 0; i < in->getCount(&st); ++i) {
            if ((in->getType(&st, i) & ~1u) != SQL_TIMESTAMP) throw std::runtime_error("parameter is no TIMESTAMP");
            std::memcpy(&params[in->getOffset(&st, i)], &c.value, sizeof c.value);
            std::memset(&params[in->getNullOffset(&st, i)], 0, sizeof(short));
        }
        meta = stmt->getOutputMetadata(&st);
        rs = stmt->openCursor(&st, tra, in, params.data(), meta, 0);
        std::vector<unsigned char> buf(meta->getMessageLength(&st));
        if (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
            short null;
            std::memcpy(&null, &buf[meta->getNullOffset(&st, 0)], sizeof null);
            int v = 0;
            std::memcpy(&v, &buf[meta->getOffset(&st, 0)], sizeof v);
            out = null ? "NULL" : std::to_string(v);
        }
        rs->close(&st);
        rs = nullptr;
    } catch (const FbException& e) {
        out = "ERROR: " + message(e.getStatus());
    } catch (const std::exception& e) {
        out = std::string("ERROR: ") + e.what();
    }
    if (rs) rs->release();
    if (meta) meta->release();
    if (in) in->release();
    if (stmt) stmt->release();
    st.dispose();
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DATABASE DECLARATIONS legacy|udr\n", argv[0]);
        return 2;
    }
    const bool udr = std::strcmp(argv[3], "udr") == 0;
    ThrowStatusWrapper st(master->getStatus());
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr;
    try {
        IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        IProvider* prov = master->getDispatcher();
        att = prov->attachDatabase(&st, argv[1], dpb->getBufferLength(&st), dpb->getBuffer(&st));
        prov->release();
        dpb->dispose();
        tra = att->startTransaction(&st, 0, nullptr);
    } catch (const FbException& e) {
        std::fprintf(stderr, "attach: %s\n", message(e.getStatus()).c_str());
        return 1;
    }
    const ISC_TIMESTAMP noon_2010{55197 + 165, 432000000};   // 15 June 2010 12:00
    const Case cases[] = {
        {"SELECT dtime(?) FROM rdb$database", noon_2010, true},
        {"SELECT dtime(?) FROM rdb$database", {2973483, 863999999}, true},   // 9999-12-31 23:59:59.9999
        {"SELECT dtime(?) FROM rdb$database", {-678575, 0}, true},           // 0001-01-01
        {"SELECT dtime(?) FROM rdb$database", {100025567, 0}, false},        // year 275760
        {"SELECT dtime(?) FROM rdb$database", {100000000, 0}, false},
        {"SELECT dtime(?) FROM rdb$database", {2973484, 0}, false},          // 10000-01-01
        {"SELECT dtime(?) FROM rdb$database", {-678576, 0}, false},
        {"SELECT dtime(?) FROM rdb$database", {55197, 864000000}, false},    // 24:00:00
        {"SELECT dayofmonth(?) FROM rdb$database", {100000000, 0}, false},
        {"SELECT ageindays(?, ?) FROM rdb$database", {100000000, 0}, false},
        {"SELECT kalenderwoche(?) FROM rdb$database", {100000000, 0}, false},
    };
    int failures = 0;
    for (const Case& c : cases) {
        const std::string got = run(att, tra, c);
        bool ok;
        if (c.in_range)
            ok = !got.empty() && got != "NULL" && got.rfind("ERROR", 0) != 0;
        else if (udr)
            ok = got.find("value exceeds the range for valid timestamps") != std::string::npos;
        else
            ok = got == "NULL";
        std::printf("%s %s (day %d, time %u): %s\n", ok ? "ok  " : "FAIL", c.sql, c.value.timestamp_date,
                    c.value.timestamp_time, got.c_str());
        if (!ok) ++failures;
    }
    try {
        tra->commit(&st);
        att->detach(&st);
    } catch (...) {
    }
    st.dispose();
    return failures ? 1 : 0;
}
