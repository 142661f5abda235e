// The shipped weapon catalogue and its companions (slot rules, weapon model
// records), the slot rule look-ups and the loadout text form.

#include <gtest/gtest.h>

#include <set>

#include "foundation/config/kx_GameData.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Log.h"
#include "weapons/guns/kx_WeaponModels.h"
#include "weapons/loadouts/kx_PlayerClassLoadout.h"
#include "weapons/loadouts/kx_WeaponSlotRuler.h"

using namespace Vantor;

namespace {

// Checks the shipped weapon data as loaded and, in the tests without this fixture, slot rules and
// loadouts built by hand. The fixture unloads the game data before and after each of its tests, so
// the first Instance() call in a test loads it afresh. The engine is a member, so it exists before
// SetUp runs and outlives TearDown, and the unloading always happens while it is there.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { kx_GameData::UnloadAsset(); }
    void TearDown() override { kx_GameData::UnloadAsset(); }
    engine::Engine engine{engine::EngineOptions{1, "", false}};
};

}  // namespace

TEST_F(CatalogueTest, ShippedCatalogueHasOneEntryPerTypeWithTheLoadoutDefaultsFirst) {
    // Must exist before the first Instance() call, so that warnings raised while loading are
    // counted at the end.
    engine::LogCapture log;
    const kx_GameData* data = kx_GameData::Instance();
    ASSERT_NE(data, nullptr);
    const auto& all = data->AllWeapons;
    // Stops the test here if the list is short, as the lines below index entries 0 to 3.
    ASSERT_GE(all.size(), 10u);
    // The loadout constructor values 0..3 are Primary, Secondary, Perks, Letal.
    EXPECT_EQ(all[0].Type, GunType::Machinegun);
    EXPECT_EQ(all[1].Type, GunType::Pistol);
    EXPECT_EQ(all[2].Type, GunType::Knife);
    EXPECT_EQ(all[3].Type, GunType::Grenade);
    // The set drops repeats: ten or more entries give nine distinct types, so a type may occur
    // more than once.
    std::set<GunType> types;
    for (const auto& w : all) types.insert(w.Type);
    EXPECT_EQ(types.size(), 9u);
    // The ID is checked by itself because GetWeapon answers a bad ID with entry 0 instead of
    // failing.
    EXPECT_GE(data->GetWeaponID("Molotov"), 1);
    EXPECT_EQ(data->GetWeapon(data->GetWeaponID("Molotov")).Type, GunType::Grenade);

    // Every catalogue name has its model record, and the slot rules load.
    const auto models = kx_WeaponModels::Instance();
    for (const auto& w : all) EXPECT_NE(models->Find(w.Name), nullptr) << w.Name;
    EXPECT_EQ(models->Find("No Such Gun"), nullptr);
    const auto ruler = kx_WeaponSlotRuler::Instance();
    // Slot numbers don't follow catalogue order at the end: slot 2 takes the grenade, which is
    // entry 3, and slot 3 the knife, which is entry 2.
    EXPECT_TRUE(ruler->CanBeOnSlot(all[0].Type, 0));
    EXPECT_TRUE(ruler->CanBeOnSlot(all[1].Type, 1));
    EXPECT_TRUE(ruler->CanBeOnSlot(all[3].Type, 2));
    EXPECT_TRUE(ruler->CanBeOnSlot(all[2].Type, 3));
    EXPECT_EQ(log.Warnings(), 0);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(CatalogueTest, WeaponIdOutsideTheCatalogueResolvesToEntryZero) {
    const kx_GameData* data = kx_GameData::Instance();
    // Covers one below the first ID, one past the last and one far beyond. Comparing addresses
    // shows that the entry itself is returned, not an equal copy.
    for (int id : {-1, static_cast<int>(data->AllWeapons.size()), 100000})
        EXPECT_EQ(&data->GetWeapon(id), &data->AllWeapons[0]) << id;
}

TEST(WeaponSlotRulerTest, SlotsConsultTheirListsAndAnEmptyListAllowsNothing) {
    // Slots 0, 1 and 2 consult the primary, secondary and letal lists; the other numbers tried, 3,
    // 7 and -1, fall to the perks list. That is why a knife is allowed on slot 7 and a grenade is
    // not.
    kx_WeaponSlotRuler ruler;
    ruler.primarySlots = {GunType::Machinegun};
    ruler.secondarySlots = {GunType::Pistol};
    ruler.letalSlots = {GunType::Grenade};
    ruler.perksSlots = {GunType::Knife};
    struct Case {
        GunType type;
        int slot;
        bool allowed;
    };
    const Case cases[] = {
        {GunType::Machinegun, 0, true}, {GunType::Pistol, 0, false}, {GunType::Pistol, 1, true},
        {GunType::Grenade, 2, true},    {GunType::Knife, 2, false},  {GunType::Knife, 3, true},
        {GunType::Knife, 7, true},      {GunType::Grenade, 7, false}, {GunType::Knife, -1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ruler.CanBeOnSlot(c.type, c.slot), c.allowed) << static_cast<int>(c.type) << " slot " << c.slot;

    // All four lists are empty here, and slot 7 checks that the fallback allows nothing either.
    const kx_WeaponSlotRuler never;
    for (int slot : {0, 1, 2, 3, 7}) EXPECT_FALSE(never.CanBeOnSlot(GunType::Machinegun, slot)) << slot;
}

TEST(PlayerClassLoadoutTest, TextFormReadsWhatIsThereAndKeepsTheRest) {
    kx_PlayerClassLoadout loadout;
    EXPECT_EQ(loadout.ToString(), "0&1&2&3");
    // Two parts replace the first two values; the last two keep their 2 and 3.
    loadout.FromString("4&9");
    EXPECT_EQ(loadout.ToString(), "4&9&2&3");
    // A part that is not a decimal integer spoils the whole text: nothing changes.
    for (const char* bad : {"x&5&&6", "5&&6", "7&+1", "7& 1", "99999999999"}) {
        // "5&&6" and "7&+1" begin with a valid number, yet the first value stays 4, so no part is
        // stored until all have parsed. An empty part, a plus sign, a space and a number too large
        // for an int each count as bad.
        EXPECT_FALSE(loadout.FromString(bad)) << bad;
        EXPECT_EQ(loadout.ToString(), "4&9&2&3") << bad;
    }
    EXPECT_TRUE(loadout.FromString("4&5&2&6"));
    EXPECT_EQ(loadout.ToString(), "4&5&2&6");
    // With an index, the text is a comma-separated list of loadouts and the index picks one,
    // counted from 0.
    loadout.FromString("3&7&12&5,1&1&1&1", 0);
    EXPECT_EQ(loadout.ToString(), "3&7&12&5");
    loadout.FromString("3&7&12&5,1&1&1&1", 4);  // no such part
    EXPECT_EQ(loadout.ToString(), "3&7&12&5");
}
