// Menu list rows, map entries, preference keys and the small helpers.

#include <gtest/gtest.h>

#include "foundation/events/KillInfo.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/ui/kx_PostProcessEffects.h"
#include "platform/render/PostProcessEffects.h"
#include "platform/render/PostProcessVolume.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/ui/MapInfo.h"
#include "foundation/ui/UIListHandler.h"
#include "platform/app/Application.h"

using namespace Vantor;
using Vantor::Internal::UIListHandler;

namespace {
// Checks small records and helpers one area at a time: the row pool of a menu list, a map's game
// mode filter, preference keys, enum, name and colour helpers, and the event that switches
// post-process settings. Before each test the fixture registers an empty template called Row and
// wires a list handler to a panel, but it leaves Initialize to the test, so a test can change the
// list's fields first.
class Records : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Templates::Register("Row", [](engine::GameObject&) {});
        panel = engine::GameObject::Create("Panel")->transform();
        list.Prefab = "Row";
        list.Panel = panel;
        list.PrefabObject = engine::GameObject::Create("Row template");
    }
    // Counts rows by their own active flag; the null check lets a slot without a live object pass
    // without being dereferenced.
    int Active() const {
        int n = 0;
        for (const auto& r : list.poolList)
            if (r && r->activeSelf()) ++n;
        return n;
    }
    // Declared before the list, so the engine is built first and outlives the list on teardown.
    engine::Engine engine{engine::EngineOptions{1, "", false}};
    engine::Transform* panel = nullptr;
    UIListHandler list;
};
}  // namespace

TEST_F(Records, PooledRowsAreHandedOutInTurn) {
    list.Initialize();
    ASSERT_EQ(list.Count(), 10);
    EXPECT_EQ(Active(), 0);
    EXPECT_FALSE(list.PrefabObject->activeSelf());
    EXPECT_EQ(panel->childCount(), 10);
    // Switched on by hand, so a second Initialize that repeated its work would show up by hiding
    // it.
    list.PrefabObject->SetActive(true);
    list.Initialize();  // rows exist: nothing at all, the template is not hidden again
    EXPECT_TRUE(list.PrefabObject->activeSelf());

    engine::GameObject* first = list.Instantiate();
    // With the call above that makes ten, so every row is out once and Current has gone from 9
    // back to 0.
    for (int i = 1; i < 10; ++i) list.Instantiate();
    EXPECT_EQ(Active(), 10);
    EXPECT_EQ(list.Current(), 0);
    // Off again first, so the next call must both return this row and activate it.
    first->SetActive(false);
    EXPECT_EQ(list.Instantiate(), first);  // the eleventh is the first again
    EXPECT_TRUE(first->activeSelf());

    list.Clear();
    // A frame passes before the panel's children are counted, so a removal put off to the end of
    // the frame is done too.
    engine.Tick(0.01f);
    EXPECT_FALSE(list.IsInitialize());
    EXPECT_EQ(panel->childCount(), 0);
    list.Initialize();
    EXPECT_EQ(list.Count(), 10);
}

TEST_F(Records, UnpooledRowsGrowUntilCleared) {
    // Without pooling Initialize makes no rows; each Instantiate adds one, so the count runs 1, 2,
    // 3.
    list.PoolList = false;
    list.Initialize();
    EXPECT_EQ(list.Count(), 0);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_NE(list.Instantiate(), nullptr);
        EXPECT_EQ(list.Count(), i);
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    UIListHandler never;  // a pooled list never initialised hands out nothing
    EXPECT_EQ(never.Instantiate(), nullptr);
}

TEST_F(Records, MapsFilterTheModesTheyDoNotAllow) {
    std::vector<GameModeSettings> modes(3);
    modes[0].gameMode = GameMode::TDM;
    modes[1].gameMode = GameMode::FFA;
    modes[2].gameMode = GameMode::CTF;
    Internal::Structures::MapInfo map;
    // The list names forbidden modes, so an empty one lets all three through.
    EXPECT_EQ(map.GetAllowedGameModes(modes).size(), 3u);
    map.NoAllowedGameModes = {GameMode::FFA};
    auto allowed = map.GetAllowedGameModes(modes);
    // Dropping the middle mode leaves the other two in their original order.
    ASSERT_EQ(allowed.size(), 2u);
    EXPECT_EQ(allowed[0].gameMode, GameMode::TDM);
    EXPECT_EQ(allowed[1].gameMode, GameMode::CTF);
    map.NoAllowedGameModes = {GameMode::TDM, GameMode::FFA, GameMode::CTF};
    EXPECT_TRUE(map.GetAllowedGameModes(modes).empty());
    EXPECT_EQ(map.jetPackRange, 20);
}

TEST_F(Records, PreferenceKeysAndHelpers) {
    const std::string company = engine::Application::companyName();
    const std::string product = engine::Application::productName();
    // The expected keys are built from the running application's names, so the test holds for any
    // company and product; a player's name goes between the product and the key.
    EXPECT_EQ(PropertiesKeys::GetUniqueKey("playername"), company + "." + product + ".playername");
    EXPECT_EQ(PropertiesKeys::GetUniqueKeyForPlayer("viewmode", "neo"), company + "." + product + ".neo.viewmode");
    EXPECT_EQ(kx_Extensions::AsStringArray({5, 10}, " Kills"), (std::vector<std::string>{"5 Kills", "10 Kills"}));
    // The value joins two bits, so a plain equality test against a single flag would fail here;
    // the helper has to mask.
    EXPECT_TRUE(kx_Extensions::IsEnumFlagPresent(static_cast<RoomUILayers>(8 | 2), RoomUILayers::KillFeed));
    EXPECT_FALSE(kx_Extensions::IsEnumFlagPresent(RoomUILayers::KillFeed, RoomUILayers::Time));
    EXPECT_EQ(kx_Extensions::GetName(GameMode::BR), "Not define: BR");
    EXPECT_EQ(kx_Extensions::GetTeamName(Team::All), "Solo");
    const KitColor half = kx_Extensions::GetTeamColor(Team::Team1, 0.5f);
    EXPECT_FLOAT_EQ(half.b, 0.85f) << "the team data's blue";
    EXPECT_FLOAT_EQ(half.a, 0.5f);
    // An alpha of 0 does not give a transparent colour: it comes back as 1, while 0.5 above is
    // taken as given.
    EXPECT_FLOAT_EQ(kx_Extensions::GetTeamColor(Team::Team1, 0).a, 1.0f);
}

TEST_F(Records, EffectChangesSwitchTheProfileSettingsItHas) {
    auto profile = engine::PostProcessProfile::Create();
    auto* ca = profile->AddSettings<engine::ChromaticAberration>();
    auto* ao = profile->AddSettings<engine::AmbientOcclusion>();
    auto* mb = profile->AddSettings<engine::MotionBlur>();  // no bloom in this profile
    auto* go = engine::GameObject::Create("post");
    auto* volume = go->AddComponent<engine::PostProcessVolume>();
    // Kept inactive until the profile is assigned, so the component wakes with it and can hand it
    // to the volume.
    go->SetActive(false);
    auto* effects = go->AddComponent<kx_PostProcessEffects>();
    effects->processProfile = profile;
    go->SetActive(true);
    EXPECT_EQ(volume->sharedProfile(), profile);

    // The two false values turn off ca and ao while mb stays on; the true meant for bloom finds no
    // setting and must be passed over.
    kx_EventHandler::SetEffectChange(false, true, true, false, true);
    EXPECT_FALSE(ca->active);
    EXPECT_FALSE(ao->active);
    EXPECT_TRUE(mb->active);
    effects->SetEnabled(false);  // no longer listening
    // All true would switch ca back on if the disabled component still heard the event.
    kx_EventHandler::SetEffectChange(true, true, true, true, true);
    EXPECT_FALSE(ca->active);
}
