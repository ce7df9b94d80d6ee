// The standard and compressed UUID texts: conversions both ways, shape checks, the version, the
// hardware address and the creation time read out of a UUID, and the making functions.
#include "support.h"
#include "tarvo/entry_points.h"
#include "tarvo/uuid.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <sstream>
#include <cstdlib>
#include <string>


namespace {

using tarvo_test::Ts;
using tarvo_test::take_text;
using tarvo_test::take_ts;

constexpr const char* kRfcExample = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";   // version 1, hardware node
constexpr const char* kRfcExampleCompr = "!!k2zIAAWoU*5FbOpfdvUE";
constexpr const char* kVersion4 = "01234567-89ab-4def-8123-456789abcdef";

TEST(UuidText, CompressedFormRoundTrips)
{
    const struct {
        const char* guid;
        std::string compr;
    } cases[] = {
        {kRfcExample, kRfcExampleCompr},
        {kVersion4, "*3NsafnSwXUIrjWOg*6oJb"},
        {"00000000-0000-0000-0000-000000000000", std::string(22, '!')},
        {"ffffffff-ffff-ffff-ffff-ffffffffffff", "1" + std::string(21, 'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guid);
        EXPECT_EQ(take_text(compressuuid(c.guid)), c.compr);
        EXPECT_EQ(take_text(expanduuidcompr(c.compr.c_str())), c.guid);
    }
    // Upper-case input gives the same result; expansion writes lower case.
    EXPECT_EQ(take_text(compressuuid("6BA7B810-9DAD-11D1-80B4-00C04FD430C8")), kRfcExampleCompr);
    // Only the low 2 bits of the first character count.
    EXPECT_EQ(take_text(expanduuidcompr(("z" + std::string(21, 'z')).c_str())),
              "ffffffff-ffff-ffff-ffff-ffffffffffff");
}

// The compressed layout, field by field: one bit set in each field lands where it should.
TEST(UuidText, CompressedLayoutPerField)
{
    tarvo::uuid_record u{};
    char out[23];
    u.time_low = 1;   // lowest bit of the number: the last character
    EXPECT_STREQ(tarvo::_uuid_to_uuid(&u, out), (std::string(21, '!') + "*").c_str());
    u = {};
    u.node[0] = 0x80;   // highest bit: the first character's value 2
    EXPECT_STREQ(tarvo::_uuid_to_uuid(&u, out), ("0" + std::string(21, '!')).c_str());
    u = {};
    u.clock_seq_hi_and_reserved = 1;   // bit 64: clock_seq_low comes before it
    tarvo::uuid_record back{};
    tarvo::uuid_to__uuid(tarvo::_uuid_to_uuid(&u, out), &back);
    EXPECT_EQ(back.clock_seq_hi_and_reserved, 1);
    EXPECT_EQ(back.clock_seq_low, 0);
    EXPECT_EQ(tarvo::sq_to_int(out[11]), 16);   // character 12 carries bits 60 to 65
    u = {};
    u.clock_seq_low = 1;   // bit 72
    u.node[5] = 1;         // bit 80
    tarvo::uuid_to__uuid(tarvo::_uuid_to_uuid(&u, out), &back);
    EXPECT_EQ(back.clock_seq_low, 1);
    EXPECT_EQ(back.node[5], 1);
    EXPECT_EQ(back.clock_seq_hi_and_reserved, 0);
    EXPECT_EQ(tarvo::sq_to_int('!'), 0);
    EXPECT_EQ(tarvo::sq_to_int('z'), 63);
    EXPECT_EQ(tarvo::sq_to_int('-'), -1);
}

TEST(UuidText, ShapeChecks)
{
    const std::string valid = kRfcExample;
    const struct {
        std::string text;
        int guid, compr;
    } cases[] = {
        {valid, 1, 0},
        {std::string(36, '-'), 1, 0},           // hyphen places are not checked
        {valid + "xyz", 1, 0},                  // what follows the run is not looked at
        {valid + "0", 0, 0},                    // a longer run fails
        {valid.substr(0, 35), 0, 0},
        {kRfcExampleCompr, 0, 1},
        {std::string(kRfcExampleCompr) + "-", 0, 1},
        {std::string(kRfcExampleCompr) + "a", 0, 0},
        {std::string(21, 'a'), 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(check_uuid(c.text.c_str()), c.guid);
        EXPECT_EQ(check_uuidcompr(c.text.c_str()), c.compr);
    }
    EXPECT_EQ(check_uuid(nullptr), 0);
    EXPECT_EQ(check_uuidcompr(nullptr), 0);
    EXPECT_EQ(take_text(compressuuid("abc")), "Input no RFC4122 UUID");
    EXPECT_EQ(take_text(expanduuidcompr("abc")), "Input no compressed UUID");
    EXPECT_EQ(take_text(compressuuid(nullptr)), std::nullopt);
    EXPECT_EQ(take_text(expanduuidcompr(nullptr)), std::nullopt);
}

// A letter that the server's locale counts as alphanumeric passes the shape check but has no
// value in the compressed alphabet: such a text is not a compressed UUID.
TEST(UuidText, LocaleLettersAreNoCompressedUuid)
{
    const std::string text = "\xE4" + std::string(kRfcExampleCompr).substr(1);
    const std::string out = tarvo_test::in_child({}, [&text] {
        if (!std::setlocale(LC_CTYPE, "de_DE.ISO-8859-1") && !std::setlocale(LC_CTYPE, "en_US.ISO-8859-1"))
            return std::string("no locale");
        std::string r = std::to_string(check_uuidcompr(text.c_str())) + "|";
        r += take_text(expanduuidcompr(text.c_str())).value_or("NULL") + "|";
        r += uuid1maccomprmac(text.c_str()) ? "mac" : "NULL";
        return r;
    });
    if (out == "no locale") GTEST_SKIP() << "no Latin-1 locale on this machine";
    EXPECT_EQ(out, "1|Input no compressed UUID|NULL");
}

TEST(UuidText, Version)
{
    std::string v7 = kVersion4;
    v7[14] = '7';
    std::string dashes_node = kRfcExample;
    dashes_node[24] = dashes_node[25] = '-';
    std::string random_node = kRfcExample;
    random_node[24] = '8';
    const struct {
        std::string text;
        const char* version;
    } cases[] = {
        {kRfcExample, "V1a"},
        {random_node, "V1b"},
        {kVersion4, "V4"},
        {"00000000-0000-0000-0000-000000000000", "V0"},
        {std::string(kRfcExample).substr(0, 35), "no RFC4122 UUID"},
        {v7, "no RFC4122 UUID"},
        {dashes_node, "no RFC4122 UUID"},   // a version-1 UUID whose node cannot be read
        {std::string(36, 'x'), "no RFC4122 UUID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(take_text(uuidversion(c.text.c_str())), c.version);
    }
    EXPECT_EQ(take_text(uuidversion(nullptr)), std::nullopt);
}

TEST(UuidText, HardwareAddress)
{
    std::string random_node = kRfcExample;
    random_node[24] = '8';
    std::string dashes_node = kRfcExample;
    dashes_node[24] = dashes_node[25] = '-';
    const struct {
        std::string text;
        std::optional<std::string> mac;
    } cases[] = {
        {kRfcExample, "00:c0:4f:d4:30:c8"},
        {"6BA7B810-9DAD-11D1-80B4-7FC04FD430C8", "7f:c0:4f:d4:30:c8"},
        {random_node, std::nullopt},
        {kVersion4, std::nullopt},
        {dashes_node, std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(take_text(uuid1macmac(c.text.c_str())), c.mac);
        const auto compr = take_text(compressuuid(c.text.c_str()));
        ASSERT_TRUE(compr);
        if (c.text != dashes_node) {
            EXPECT_EQ(take_text(uuid1maccomprmac(compr->c_str())), c.mac);
        }
    }
    EXPECT_EQ(take_text(uuid1macmac(nullptr)), std::nullopt);
    EXPECT_EQ(take_text(uuid1maccomprmac(nullptr)), std::nullopt);
    EXPECT_EQ(take_text(uuid1maccomprmac("abc")), std::nullopt);
    // Version 3 has the odd-version bit as well.
    EXPECT_EQ(take_text(uuid1maccomprmac(take_text(compressuuid("6ba7b810-9dad-31d1-80b4-00c04fd430c8"))->c_str())),
              "00:c0:4f:d4:30:c8");
}

std::string creation_times(const char* zone, const std::string& guid)
{
    return tarvo_test::in_child({{"TZ", zone}}, [&guid] {
        std::ostringstream o;
        const auto a = take_ts(uuid1timestamp(guid.c_str()));
        const auto compr = take_text(compressuuid(guid.c_str()));
        const auto b = take_ts(uuid1comprtimestamp(compr->c_str()));
        if (a) o << *a;
        else o << "NULL";
        o << '|';
        if (b) o << *b;
        else o << "NULL";
        return o.str();
    });
}

TEST(UuidText, CreationTime)
{
    const struct {
        const char* zone;
        std::string guid;
        const char* times;
    } cases[] = {
        {"UTC", kRfcExample, "1998-2-4 22:13:53|1998-2-4 22:13:53"},
        {"Europe/Berlin", kRfcExample, "1998-2-4 23:13:53|1998-2-4 23:13:53"},
        // before 1970 and after 2038-01-19 03:14:07 UTC: 1970-01-01 00:00:00 in every zone
        {"Europe/Berlin", "00000000-0000-1000-8000-000000000000", "1970-1-1 0:0:0|1970-1-1 0:0:0"},
        {"UTC", "13814000-1dd2-11b2-8000-000000000000", "1970-1-1 0:0:0|1970-1-1 0:0:0"},   // the epoch itself
        {"UTC", "12e8a980-6912-11fe-8000-000000000000", "2038-1-19 3:14:7|2038-1-19 3:14:7"},
        {"UTC", "13814000-6912-11fe-8000-000000000000", "1970-1-1 0:0:0|1970-1-1 0:0:0"},   // one second later
        // not version 1
        {"UTC", kVersion4, "NULL|NULL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.guid + " " + c.zone);
        EXPECT_EQ(creation_times(c.zone, c.guid), c.times);
    }
    EXPECT_EQ(take_ts(uuid1timestamp(nullptr)), std::nullopt);
    EXPECT_EQ(take_ts(uuid1comprtimestamp(nullptr)), std::nullopt);
    EXPECT_EQ(take_ts(uuid1timestamp("abc")), std::nullopt);
    EXPECT_EQ(take_ts(uuid1comprtimestamp("abc")), std::nullopt);
}

// The making functions: the shape, the version and the node kind of what they return.
TEST(UuidText, MakingFunctions)
{
    char dir[] = "/tmp/tarvo-uuid-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string out = tarvo_test::in_child({{"TMP", std::string(dir)}}, [] {
        std::ostringstream o;
        const auto v1r = take_text(uuid1rand()).value();
        const auto v1m = take_text(uuid1mac()).value();
        const auto v4 = take_text(uuid4()).value();
        o << check_uuid(v1r.c_str()) << check_uuid(v1m.c_str()) << check_uuid(v4.c_str()) << v1r.size() << '|';
        o << take_text(uuidversion(v1r.c_str())).value() << take_text(uuidversion(v4.c_str())).value() << '|';
        o << take_text(uuid1macmac(v1r.c_str())).value_or("NULL") << '|';
        unsigned char mac[6];
        const std::string v1m_version = take_text(uuidversion(v1m.c_str())).value();
        o << (v1m_version == (tarvo::get_mac_address(mac) == 0 && !(mac[0] & 0x80) ? "V1a" : "V1b")) << '|';
        for (char* (*make)() : {uuid1randcompr, uuid1maccompr, uuid4compr}) {
            const auto c = take_text(make()).value();
            o << check_uuidcompr(c.c_str()) << c.size()
              << (take_text(compressuuid(take_text(expanduuidcompr(c.c_str())).value().c_str())).value() == c);
        }
        const auto c1 = take_text(uuid1randcompr()).value();
        o << '|' << take_text(uuid1maccomprmac(c1.c_str())).value_or("NULL");
        return o.str();
    });
    std::filesystem::remove_all(dir);
    EXPECT_EQ(out, "11136|V1bV4|NULL|1|122112211221|NULL");
}

}  // namespace
