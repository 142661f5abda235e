/*
 * Checks how structs that list their fields are written to JSON and read back. Reading starts from
 * an object that already holds its defaults and overwrites only what the text supplies in a usable
 * form; mismatches are collected as messages with a path instead of stopping the read. The result
 * keeps two outcomes apart: whether the text parsed at all, and which fields were refused.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "platform/data/JsonRecord.h"

namespace engine {
namespace {

// Stored in JSON as the underlying integer, so changing these numbers changes the meaning of saved
// text.
enum class Role { Player = 0, Admin = 1 };

struct Item {
    std::string id;
    int count = 1;
    VANTOR_FIELDS(Item, id, count)
};

// Has one field of each supported kind. Several defaults are not zero or empty, so a test can tell
// a field that was left alone from one that was reset. The one-byte level must be handled as a
// number from 0 to 255, not as a character.
struct Account {
    std::string user = "guest";
    int coins = 0;
    float rate = 1.5f;
    bool verified = false;
    Role role = Role::Player;
    std::vector<std::string> tags;
    std::vector<Item> items;
    std::map<std::string, int> stats;
    std::optional<std::string> clan;
    std::uint8_t level = 1;
    VANTOR_FIELDS(Account, user, coins, rate, verified, role, tags, items, stats, clan, level)
};

// Lists its fields by hand instead of through the macro, so the JSON key can differ from the
// member name. That is needed for "class", a C++ keyword no member can be called.
struct Renamed {
    std::string heroClass;
    long long points = 0;
    static constexpr auto JsonFields() {
        return std::make_tuple(JsonField("class", &Renamed::heroClass), JsonField("pts", &Renamed::points));
    }
};

TEST(JsonRecord, WritesFieldsInDeclarationOrder) {
    Account a;
    a.user = "neo";
    a.coins = 42;
    // 0.1f widened to double is about 0.10000000149, so the expected 0.1 requires the float's own
    // shortest text.
    a.rate = 0.1f;
    a.tags = {"x"};
    a.items = {{"gun", 2}};
    a.stats = {{"kills", 3}};
    EXPECT_EQ(ToJsonText(a),
              R"({"user":"neo","coins":42,"rate":0.1,"verified":false,"role":0,"tags":["x"],)"
              R"("items":[{"id":"gun","count":2}],"stats":{"kills":3},"clan":null,"level":1})");
    EXPECT_EQ(ToJsonText(Renamed{"mage", 7}), R"({"class":"mage","pts":7})");
}

TEST(JsonRecord, RoundTrip) {
    Account a;
    a.user = "trinity \xC3\xA9";
    a.coins = -5;
    a.verified = true;
    a.role = Role::Admin;
    a.items = {{"a", 1}, {"b", 9}};
    a.clan = "red";
    // Above 127, so treating the byte as signed would break the round trip.
    a.level = 200;
    Account b;
    ASSERT_TRUE(FromJsonText(ToJsonText(a), b));
    // Account has no equality operator, so the two objects are compared through their JSON text.
    EXPECT_EQ(ToJsonText(b), ToJsonText(a));
}

TEST(JsonRecord, MissingFieldsKeepDefaultsAndUnknownAreIgnored) {
    Account a;
    // A null for an optional field means "no value" and is not an error.
    const JsonReadResult r = FromJsonText(R"({"coins":10,"unknown":{"deep":[1,2]},"clan":null,"extra":"x"})", a);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(a.user, "guest");
    EXPECT_EQ(a.coins, 10);
    EXPECT_FLOAT_EQ(a.rate, 1.5f);
    EXPECT_FALSE(a.clan.has_value());
    EXPECT_EQ(a.level, 1);
}

TEST(JsonRecord, WrongTypesAreReportedWithTheirPathAndLeftAtDefault) {
    Account a;
    const JsonReadResult r = FromJsonText(
        R"({"user":["not","text"],"coins":"lots","rate":"2.5","verified":"1","tags":"x",)"
        R"("items":[{"id":"ok","count":{}},7],"stats":{"k":1,"d":"many"},"level":300,"clan":5})",
        a);
    // Text that is valid JSON counts as parsed even when fields are refused.
    EXPECT_TRUE(r.parsed);
    const std::vector<std::string> expected{
        "user: expected text, found array",
        "coins: expected integer, found text \"lots\"",
        "tags: expected array, found text \"x\"",
        "items[0].count: expected integer, found object",
        "items[1]: expected object, found number 7",
        "stats.d: expected integer, found text \"many\"",
        "level: expected non-negative integer, found number 300",
    };
    EXPECT_EQ(r.errors, expected);
    EXPECT_EQ(a.user, "guest");
    EXPECT_EQ(a.coins, 0);
    EXPECT_FLOAT_EQ(a.rate, 2.5f);  // numbers written as text are numbers
    EXPECT_TRUE(a.verified);
    EXPECT_TRUE(a.tags.empty());
    // A refused element still takes its place, so items[1] exists with Item's defaults and later
    // indexes would not shift. The map likewise keeps the key "d" with the value 0.
    ASSERT_EQ(a.items.size(), 2u);
    EXPECT_EQ(a.items[0].id, "ok");
    EXPECT_EQ(a.items[0].count, 1);
    EXPECT_EQ(a.items[1].id, "");
    EXPECT_EQ(a.stats, (std::map<std::string, int>{{"k", 1}, {"d", 0}}));
    EXPECT_EQ(a.level, 1);
    EXPECT_EQ(a.clan, "5");  // a number read as text
}

TEST(JsonRecord, IntegerRangesAndFractions) {
    struct Numbers {
        int i = -1;
        unsigned u = 9;
        std::int64_t big = 0;
        VANTOR_FIELDS(Numbers, i, u, big)
    };
    Numbers n;
    // 3.0 has no fractional part and is accepted as an integer. The last number is the largest
    // 64-bit signed value and must arrive exactly, which a detour through double would not allow.
    const JsonReadResult r = FromJsonText(R"({"i":3.0,"u":-1,"big":9223372036854775807})", n);
    EXPECT_EQ(r.errors, std::vector<std::string>{"u: expected non-negative integer, found number -1"});
    EXPECT_EQ(n.i, 3);
    EXPECT_EQ(n.u, 9u);
    EXPECT_EQ(n.big, 9223372036854775807LL);
    Numbers m;
    // 2.5 would lose its fraction and 1e300 does not fit in 64 bits, so both are refused rather
    // than rounded or clamped.
    const JsonReadResult r2 = FromJsonText(R"({"i":2.5,"big":1e300})", m);
    EXPECT_EQ(r2.errors.size(), 2u);
    EXPECT_EQ(m.i, -1);
}

TEST(JsonRecord, OutOfRangeFloatsAndMistypedEnumsAreReportedAndLeftAlone) {
    struct Mixed {
        float f = 1.5f;
        Role role = Role::Admin;
        double d = 2.0;
        float small = 0.0f;
        VANTOR_FIELDS(Mixed, f, role, d, small)
    };
    Mixed m;
    // The largest float is about 3.4e38, so -1e39 is refused for f, while 1e300 is fine for a
    // double and 1e-30 is still within float's range.
    const JsonReadResult r = FromJsonText(R"({"f":-1e39,"role":"boss","d":1e300,"small":1e-30})", m);
    ASSERT_EQ(r.errors.size(), 2u) << ::testing::PrintToString(r.errors);
    // Checks only the start of the message, leaving the way the number is printed open.
    EXPECT_EQ(r.errors[0].rfind("f: expected", 0), 0u) << r.errors[0];
    EXPECT_EQ(r.errors[1], "role: expected integer, found text \"boss\"");
    EXPECT_FLOAT_EQ(m.f, 1.5f);
    EXPECT_EQ(m.role, Role::Admin);
    EXPECT_EQ(m.d, 1e300);
    EXPECT_FLOAT_EQ(m.small, 1e-30f);
}

TEST(JsonRecord, BadTextAndWrongRoot) {
    Account a;
    // The text breaks off after a complete "user" member, yet user stays "guest": nothing is
    // assigned unless the whole text parses.
    const JsonReadResult r = FromJsonText(R"({"user": "x", )", a);
    EXPECT_FALSE(r.parsed);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.parseError.find("at byte"), std::string::npos);
    EXPECT_EQ(a.user, "guest");
    // Valid JSON of the wrong kind at the top is a field-style error with the path "(root)", not a
    // parse error.
    const JsonReadResult root = FromJsonText("[1]", a);
    EXPECT_EQ(root.errors, std::vector<std::string>{"(root): expected object, found array"});
}

}  // namespace
}  // namespace engine
