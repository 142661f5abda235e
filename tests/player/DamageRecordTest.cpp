// The damage record's network form and its validating read.

#include <gtest/gtest.h>

#include "player/health/DamageData.h"
#include "foundation/types/KitEnums.h"
#include "platform/core/Engine.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {
// Wraps a cause with its enumeration's type id, which the reader checks along with the value.
NetValue Cause(DamageCause c) { return NetValue::FromEnum(c, kDamageCauseNetTypeId); }
}  // namespace

TEST(DamageRecord, RoundTripsWithoutDirectionWhenZero) {
    engine::Engine engine{engine::EngineOptions{1, "", false}};
    DamageData data;
    data.Damage = 42;
    data.From = "BOT 3";
    data.Cause = DamageCause::Bot;
    data.GunID = 5;
    data.ActorViewID = 2001;
    data.isHeadShot = true;
    const NetHashtable zero = data.GetAsHashtable();
    // The direction was left at zero, so its key is not sent at all.
    EXPECT_FALSE(zero.Contains("dr"));
    std::vector<std::string> keys;
    for (const auto& [k, v] : zero) keys.push_back(*k.AsString());
    // Compares the order as well as the names, so reordering the writes in GetAsHashtable fails
    // here.
    EXPECT_EQ(keys, (std::vector<std::string>{"d", "gi", "vi", "c", "f"}));
    auto back = DamageData::FromHashtable(zero);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Damage, 42);
    EXPECT_EQ(back->From, "BOT 3");
    EXPECT_EQ(back->Cause, DamageCause::Bot);
    EXPECT_EQ(back->GunID, 5);
    EXPECT_EQ(back->ActorViewID, 2001);
    // It was set to true above, but no key carries it, so the read record keeps the default.
    EXPECT_FALSE(back->isHeadShot);  // does not travel
    // A missing "dr" is no error: it reads back as the zero vector.
    EXPECT_EQ(back->Direction, engine::Vector3{});

    data.Direction = {1, 2, 3};
    auto withDirection = DamageData::FromHashtable(data.GetAsHashtable());
    ASSERT_TRUE(withDirection);
    EXPECT_EQ(withDirection->Direction, (engine::Vector3{1, 2, 3}));
}

TEST(DamageRecord, APeersMalformedTableIsRefusedWithAReason) {
    engine::Engine engine{engine::EngineOptions{1, "", false}};
    const NetHashtable good{{"d", 10}, {"gi", 1}, {"vi", 7}, {"c", Cause(DamageCause::Player)}, {"f", "p1"}};
    // The unchanged table has to pass first; otherwise the cases below could be refused for a
    // reason other than their one change.
    ASSERT_TRUE(DamageData::FromHashtable(good));
    struct Case {
        const char* what;
        NetHashtable table;
    };
    // Changes a copy, so the cases do not affect each other. Set replaces a key that is there and
    // adds one that is not, as with "dr".
    auto with = [&](const char* key, NetValue value) {
        NetHashtable t = good;
        t.Set(key, std::move(value));
        return t;
    };
    auto without = [&](const char* key) {
        NetHashtable t = good;
        t.Remove(key);
        return t;
    };
    // Types must match exactly, with no conversion: 10.0f is refused for "d" although it is a
    // whole number, and a byte 1 for "gi". An enumeration needs both the right type id and a value
    // that names a member.
    const Case cases[] = {
        {"missing d", without("d")},
        {"missing c", without("c")},
        {"d as a float", with("d", 10.0f)},
        {"gi as a byte", with("gi", std::uint8_t{1})},
        {"vi as text", with("vi", "7")},
        {"c as a plain int", with("c", 0)},
        {"c of another enumeration", with("c", NetValue::FromEnum(Team::Team1, kTeamNetTypeId))},
        {"c naming no cause", with("c", NetValue(engine::net::NetEnum{kDamageCauseNetTypeId, 2}))},
        {"f not text", with("f", 3)},
        {"dr not a vector", with("dr", 1.0f)},
        {"negative d", with("d", -1)},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a reason left by an earlier one cannot satisfy the check
        // that it is filled.
        std::string error;
        EXPECT_FALSE(DamageData::FromHashtable(c.table, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // "f" is optional.
    auto nameless = DamageData::FromHashtable(without("f"));
    ASSERT_TRUE(nameless);
    // Leaving the name out gives an empty one, while a name of the wrong type is refused above.
    EXPECT_EQ(nameless->From, "");
}
