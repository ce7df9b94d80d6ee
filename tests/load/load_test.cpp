// Many connections at once: 16 threads, each with its own attachment to one embedded database in
// which the functions are declared, run every single-row query of the SQL test scripts for a fixed
// number of rounds, in an order of their own, and hold every answer against a single-threaded
// reference run. Queries whose answer changes from one call to the next (clocks, random numbers,
// UUIDs) are found by running the reference twice; they are still run under load and must not fail,
// and the UUID makers among them must never repeat a value.
//
// Every declared function must be called by at least one of the queries.
//
//   tarvo_load_test DATABASE FUNCTIONS SCRIPT_DIR[:SCRIPT_DIR...] [threads] [rounds]
#include <firebird/Interface.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Firebird;

namespace {

IMaster* master = fb_get_master_interface();

struct Query {
    std::string file;
    std::string sql;
};

// Splits a script into statements at semicolons outside quotes and comments.
std::vector<std::string> split_statements(const std::string& text)
{
    std::vector<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = text.find(c, i + 1);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
            cur.append(text, i, stop - i);
            i = stop - 1;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            const std::size_t end = text.find('\n', i);
            i = end == std::string::npos ? text.size() : end;
            cur.push_back('\n');
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
            cur.push_back(' ');
        } else if (c == ';') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    return out;
}

// The names after FROM and JOIN outside parentheses, lower-cased: the sources of the query itself
// (a FROM inside SUBSTRING(... FROM 1) or EXTRACT(DAY FROM ...) is no source).
std::vector<std::string> top_level_sources(const std::string& sql)
{
    std::vector<std::string> out;
    std::string lower = sql;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    int depth = 0;
    auto word_at = [&](std::size_t i, const char* w) {
        const std::size_t n = std::strlen(w);
        return lower.compare(i, n, w) == 0 && (i == 0 || !std::isalnum(static_cast<unsigned char>(lower[i - 1]))) &&
               (i + n < lower.size() && std::isspace(static_cast<unsigned char>(lower[i + n])));
    };
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const char c = lower[i];
        if (c == '\'') {
            const std::size_t end = lower.find('\'', i + 1);
            i = end == std::string::npos ? lower.size() : end;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && (word_at(i, "from") || word_at(i, "join"))) {
            std::size_t j = i + 4;
            while (j < lower.size() && std::isspace(static_cast<unsigned char>(lower[j]))) ++j;
            std::size_t k = j;
            while (k < lower.size() && (std::isalnum(static_cast<unsigned char>(lower[k])) || lower[k] == '_' || lower[k] == '$')) ++k;
            out.push_back(lower.substr(j, k - j));
        }
    }
    return out;
}

// The single-row queries a script runs against rdb$database only: those need no tables of their
// own and may run anywhere, any number of times, in parallel.
std::vector<Query> queries_of(const std::filesystem::path& dir, std::vector<Query> out = {})
{
    static const std::regex select_re(R"(^\s*(SELECT|WITH)\b)", std::regex::icase);
    static const std::regex cte_re(R"((?:\bWITH(?:\s+RECURSIVE)?|,)\s+([A-Za-z_][A-Za-z0-9_$]*)\s*(?:\([^)]*\)\s*)?AS\s*\()",
                                   std::regex::icase);
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".sql") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f);
        std::stringstream ss;
        ss << in.rdbuf();
        for (const auto& st : split_statements(ss.str())) {
            if (!std::regex_search(st, select_re)) continue;
            // Common table expressions built on rdb$database count as rdb$database.
            std::set<std::string> allowed{"rdb$database"};
            for (std::sregex_iterator it(st.begin(), st.end(), cte_re), end; it != end; ++it) {
                std::string t = (*it)[1];
                std::transform(t.begin(), t.end(), t.begin(), ::tolower);
                allowed.insert(t);
            }
            bool only_rdb = false;
            bool other = false;
            for (const std::string& t : top_level_sources(st)) {
                if (allowed.count(t)) only_rdb = true;
                else other = true;
            }
            if (only_rdb && !other) out.push_back({f.filename().string(), st});
        }
    }
    return out;
}

class Connection {
public:
    explicit Connection(const std::string& db)
    {
        ThrowStatusWrapper st(master->getStatus());
        try {
            IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
            dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
            dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
            IProvider* prov = master->getDispatcher();
            att_ = prov->attachDatabase(&st, db.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
            prov->release();
            dpb->dispose();
            tra_ = att_->startTransaction(&st, 0, nullptr);
        } catch (const FbException& e) {
            st.dispose();
            throw std::runtime_error("attach: " + message(e.getStatus()));
        }
        st.dispose();
    }
    ~Connection()
    {
        ThrowStatusWrapper st(master->getStatus());
        try {
            if (tra_) tra_->commit(&st);
            if (att_) att_->detach(&st);
        } catch (...) {
        }
        st.dispose();
    }

    // Every row and column of the query as one comparable text (the raw value bytes, and the
    // contents of blobs), or "ERROR: ..." when the server refuses it.
    std::string run(const std::string& sql)
    {
        ThrowStatusWrapper st(master->getStatus());
        std::string out;
        IStatement* stmt = nullptr;
        IResultSet* rs = nullptr;
        IMessageMetadata* meta = nullptr;
        try {
            stmt = att_->prepare(&st, tra_, 0, sql.c_str(), 3, IStatement::PREPARE_PREFETCH_METADATA);
            meta = stmt->getOutputMetadata(&st);
            rs = stmt->openCursor(&st, tra_, nullptr, nullptr, meta, 0);
            std::vector<unsigned char> buf(meta->getMessageLength(&st));
            const unsigned n = meta->getCount(&st);
            while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
                for (unsigned i = 0; i < n; ++i) {
                    if (*reinterpret_cast<short*>(&buf[meta->getNullOffset(&st, i)])) {
                        out += "|N";
                        continue;
                    }
                    const unsigned type = meta->getType(&st, i) & ~1u;
                    const unsigned char* v = &buf[meta->getOffset(&st, i)];
                    out += '|';
                    if (type == SQL_VARYING) {
                        const auto len = *reinterpret_cast<const unsigned short*>(v);
                        out.append(reinterpret_cast<const char*>(v + 2), len);
                    } else if (type == SQL_BLOB) {
                        out += read_blob(st, *reinterpret_cast<const ISC_QUAD*>(v));
                    } else {
                        out.append(reinterpret_cast<const char*>(v), meta->getLength(&st, i));
                    }
                }
                out += '\n';
            }
            rs->close(&st);
            rs = nullptr;
        } catch (const FbException& e) {
            out = "ERROR: " + message(e.getStatus());
        }
        if (rs) rs->release();
        if (meta) meta->release();
        if (stmt) stmt->release();
        st.dispose();
        return out;
    }

private:
    std::string read_blob(ThrowStatusWrapper& st, ISC_QUAD id)
    {
        IBlob* blob = att_->openBlob(&st, tra_, &id, 0, nullptr);
        std::string s;
        char seg[4096];
        unsigned got = 0;
        for (;;) {
            const int r = blob->getSegment(&st, sizeof seg, seg, &got);
            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT) break;
            s.append(seg, got);
        }
        blob->close(&st);
        return s;
    }

    static std::string message(const IStatus* status)
    {
        char buf[1024];
        master->getUtilInterface()->formatStatus(buf, sizeof buf, const_cast<IStatus*>(status));
        return buf;
    }

    IAttachment* att_ = nullptr;
    ITransaction* tra_ = nullptr;
};

// The declared functions, one line each as run.sh writes them from the build's manifest: the SQL
// name in lower case, then "uuid" for a function each of whose calls makes a new UUID.
struct Functions {
    std::set<std::string> names;
    std::vector<std::string> uuid_makers;
};

Functions read_functions(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Functions out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name, flag;
        if (!(words >> name)) continue;
        out.names.insert(name);
        if (words >> flag && flag == "uuid") out.uuid_makers.push_back(name);
    }
    return out;
}

bool calls(const std::string& sql, const std::string& name)
{
    std::string lower = sql;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    for (std::size_t at = lower.find(name); at != std::string::npos; at = lower.find(name, at + 1)) {
        const bool starts = at == 0 || !(std::isalnum(static_cast<unsigned char>(lower[at - 1])) || lower[at - 1] == '_');
        std::size_t after = at + name.size();
        if (after < lower.size() && lower[after] == '"') ++after;
        while (after < lower.size() && std::isspace(static_cast<unsigned char>(lower[after]))) ++after;
        if (starts && after < lower.size() && lower[after] == '(') return true;
    }
    return false;
}

// Queries whose every call makes a new UUID: their values must all differ, across all threads.
// The server's own gen_uuid is one of them.
bool makes_uuids(const std::string& sql, const Functions& functions)
{
    if (calls(sql, "gen_uuid")) return true;
    for (const auto& name : functions.uuid_makers)
        if (calls(sql, name)) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DATABASE FUNCTIONS SCRIPT_DIR[:SCRIPT_DIR...] [threads] [rounds]\n", argv[0]);
        return 2;
    }
    const std::string db = argv[1];
    const int threads = argc > 4 ? std::atoi(argv[4]) : 16;
    const int rounds = argc > 5 ? std::atoi(argv[5]) : 3;
    std::vector<Query> queries;
    std::stringstream dirs(argv[3]);
    for (std::string dir; std::getline(dirs, dir, ':');) queries = queries_of(dir, std::move(queries));
    if (queries.empty()) {
        std::fprintf(stderr, "no queries found in %s\n", argv[3]);
        return 2;
    }
    Functions functions;
    try {
        functions = read_functions(argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    std::vector<std::string> uncovered;
    for (const auto& name : functions.names) {
        bool found = false;
        for (const auto& q : queries) found = found || calls(q.sql, name);
        if (!found) uncovered.push_back(name);
    }
    for (const auto& name : uncovered) std::fprintf(stderr, "no query calls %s\n", name.c_str());

    std::vector<std::string> reference(queries.size());
    std::vector<bool> varies(queries.size());
    try {
        Connection c(db);
        for (std::size_t i = 0; i < queries.size(); ++i) reference[i] = c.run(queries[i].sql);
        // Two more reference runs, each after a pause longer than a second, expose the queries that
        // read the clock or a random generator.
        for (int again = 0; again < 2; ++again) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
            for (std::size_t i = 0; i < queries.size(); ++i)
                if (c.run(queries[i].sql) != reference[i]) varies[i] = true;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // A query the server answers with an error (a result it refuses, such as an infinite double)
    // must give the same error under load.
    std::size_t refused = 0;
    for (const auto& r : reference) refused += r.rfind("ERROR:", 0) == 0;

    std::atomic<long> wrong{0}, failed{0}, calls{0};
    std::mutex uuid_mutex;
    std::map<std::string, int> uuids;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            try {
                Connection c(db);
                std::vector<std::size_t> order(queries.size());
                for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
                std::mt19937 rng(static_cast<unsigned>(t) * 7919u + 1u);
                std::vector<std::string> made;
                for (int r = 0; r < rounds; ++r) {
                    std::shuffle(order.begin(), order.end(), rng);
                    for (const std::size_t i : order) {
                        const std::string got = c.run(queries[i].sql);
                        ++calls;
                        if (got.rfind("ERROR:", 0) == 0 && reference[i].rfind("ERROR:", 0) != 0) {
                            if (failed++ < 10) std::fprintf(stderr, "failed under load: %s\n%s\n", got.c_str(), queries[i].sql.c_str());
                        } else if (!varies[i] && got != reference[i]) {
                            if (wrong++ < 10) std::fprintf(stderr, "wrong answer under load (%s):\n%s\n", queries[i].file.c_str(), queries[i].sql.c_str());
                        } else if (varies[i] && makes_uuids(queries[i].sql, functions)) {
                            made.push_back(got);
                        }
                    }
                }
                // Each value of each row counts on its own.
                std::lock_guard<std::mutex> lock(uuid_mutex);
                for (const auto& rows : made) {
                    std::size_t start = 0;
                    for (std::size_t i = 0; i <= rows.size(); ++i)
                        if (i == rows.size() || rows[i] == '|' || rows[i] == '\n') {
                            if (i > start) ++uuids[rows.substr(start, i - start)];
                            start = i + 1;
                        }
                }
            } catch (const std::exception& e) {
                ++failed;
                std::fprintf(stderr, "thread %d: %s\n", t, e.what());
            }
        });
    }
    for (auto& th : pool) th.join();
    long repeated = 0;
    for (const auto& [value, count] : uuids) repeated += count - 1;

    std::size_t variable = static_cast<std::size_t>(std::count(varies.begin(), varies.end(), true));
    std::printf("%zu queries (%zu vary from call to call, %zu answered with an error), %d threads x %d rounds: %ld calls, %ld wrong, %ld failed, "
                "%zu UUID results with %ld repeated\n",
                queries.size(), variable, refused, threads, rounds, calls.load(), wrong.load(), failed.load(), uuids.size(), repeated);
    return (wrong || failed || repeated || !uncovered.empty()) ? 1 : 0;
}
