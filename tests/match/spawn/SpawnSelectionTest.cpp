// Spawn selection on a small map that asks for it, in an offline match.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "accounts/lobby/zt_OfflineModeManager.h"
#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "match/flow/kx_GameManager.h"
#include "match/spawn/selection/kx_SpawnSelection.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/MapBundles.h"
#include "platform/scene/SceneManager.h"

using namespace Vantor;
using namespace engine;
using Settings = Addons::SpawmSelection::kx_SpawnSelectionSettings;
using Icon = Addons::SpawmSelection::kx_SelectablePointUI;

namespace {

// Loads a tiny map from memory that turns spawn selection on, and follows a spawn request from the
// manager through the selector to the player. A request opens the selector instead of creating a
// player; clicking an icon makes its point pending, and confirming closes the selector and spawns
// the player there, after a camera flight unless that is switched off. The map's four points, two
// for Team1 and one each for Team2 and All, are what the icon counts and positions in the tests
// refer to.
const char* kPicker = R"({"version": 1, "spawnSelection": true,
    "overview": {"position": [0, 30, -30], "rotation": [45, 0, 0]},
    "static": [{"name": "Floor", "position": [0, -0.5, 0], "size": [40, 1, 40], "surface": "Concrete"}],
    "spawns": [{"team": "Team1", "position": [-10, 0, -10], "radius": 1},
               {"team": "Team1", "position": [10, 0, -10], "radius": 1},
               {"team": "Team2", "position": [0, 0, 10], "radius": 1},
               {"team": "All", "position": [0, 0, 0], "radius": 1}]})";

// Keeps the manager and selector that Load finds in the scene; both pointers are null until Load
// has run.
class SpawnSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = std::filesystem::temp_directory_path() / ("vantor-picker-" + std::to_string(::getpid()));
        std::filesystem::create_directories(profile);
        Application::SetProfileDirectory(profile.string());
        PlayerPrefs::SetDirectory(profile.string());
        // The room info is static, so it is cleared before offline mode is switched on, and again
        // in TearDown.
        zt_OfflineModeManager::OfflineModeRoomInfo::Reset();
        zt_OfflineModeManager::OfflineModeRoomInfo::IsOfflineMode = true;
        content::RegisterScenes();
        kx_GameData::RuntimeInitialize();
        // The scene entry names the map by its path inside the bundle, so the two paths have to
        // match.
        MapBundle bundle("picker");
        bundle.AddText("scenes/Picker.scene", R"({"map": "maps/Picker.json"})");
        bundle.AddText("maps/Picker.json", kPicker);
        ASSERT_TRUE(MapBundles::LoadFromMemory(bundle.Serialize()));
    }
    void TearDown() override {
        // A test may have installed its own selection settings; null removes them for the next
        // one.
        Settings::Override(nullptr);
        zt_OfflineModeManager::OfflineModeRoomInfo::Reset();
        std::filesystem::remove_all(profile);
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product just under 96 for 1.6 seconds
        // still runs 96 frames.
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5f); ++f) client.Tick(1.0f / 60.0f);
    }
    // Loads the map with the match's own spawns held back.
    void Load() {
        ASSERT_TRUE(SceneManager::LoadScene("Picker"));
        Run(0.2f);
        manager = kx_GameManager::Instance();
        selection = kx_SpawnSelection::I();
        ASSERT_TRUE(manager && selection);
        // The flag is up during the four seconds in which the match would spawn the player by
        // itself. Lowering it afterwards leaves the first spawn to the test.
        manager->IsLocalWaitingForSpawn = true;
        Run(4);
        manager->IsLocalWaitingForSpawn = false;
    }
    Icon* IconOf(Team team, int nth = 0) {
        for (const auto& entry : selection->selectableSpawnPoints)
            if (entry.SpawnPoint && entry.SpawnPoint->team == team && nth-- == 0) return entry.selectablePointUI.get();
        return nullptr;
    }
    // Lists the teams of the visible icons in the order of the entries; hidden icons still have an
    // entry.
    std::vector<Team> Shown() {
        std::vector<Team> out;
        for (const auto& entry : selection->selectableSpawnPoints)
            if (entry.selectablePointUI && entry.selectablePointUI->gameObject()->activeSelf())
                out.push_back(entry.SpawnPoint->team);
        return out;
    }

    Engine client{EngineOptions{5, "", false}};
    std::filesystem::path profile;
    kx_GameManager* manager = nullptr;
    kx_SpawnSelection* selection = nullptr;
};

TEST_F(SpawnSelectionTest, IconsByTeamAndClickToSelect) {
    Load();
    manager->SpawnPlayerModel(Team::Team2);
    EXPECT_FALSE(manager->LocalPlayer) << "the selector took the spawn over";
    EXPECT_TRUE(selection->IsOpen());
    ASSERT_EQ(selection->selectableSpawnPoints.size(), 4u);
    // All four points have an entry, but a Team2 player sees just the Team2 icon; the point for
    // All stays hidden too.
    EXPECT_EQ(Shown(), std::vector<Team>{Team::Team2});
    selection->OpenSelector(Team::All);
    EXPECT_EQ(Shown().size(), 4u) << "a free-for-all player sees every icon";

    Icon* a = IconOf(Team::Team1, 0);
    Icon* b = IconOf(Team::Team1, 1);
    ASSERT_TRUE(a && b);
    a->OnClick();
    EXPECT_TRUE(a->selectedUI->activeSelf());
    EXPECT_TRUE(selection->confirmSpawnUI->activeSelf());
    // Selecting b takes the mark off a, as one point at most is pending.
    b->OnClick();
    EXPECT_FALSE(a->selectedUI->activeSelf());
    EXPECT_TRUE(b->selectedUI->activeSelf());
    // A second click on the selected icon clears the choice, and the confirm button goes with it.
    b->OnClick();
    EXPECT_FALSE(a->selectedUI->activeSelf());
    EXPECT_FALSE(b->selectedUI->activeSelf());
    EXPECT_FALSE(selection->pendingSpawn.SpawnPoint) << "no pending point";
    EXPECT_FALSE(selection->confirmSpawnUI->activeSelf());

    a->OnClick();
    selection->ConfirmSpawn();
    // The selector closes at once, while the player appears only when the flight has ended.
    EXPECT_FALSE(selection->IsOpen());
    Run(1.6f);  // the camera flies down to the point
    ASSERT_TRUE(manager->LocalPlayer);
    const Vector3 at = manager->LocalPlayer->transform()->position();
    // The first Team1 point lies at -10, -10 with radius 1; the extra 0.01 allows for rounding.
    EXPECT_NEAR(at.x, -10, 1.01f);
    EXPECT_NEAR(at.z, -10, 1.01f);
}

TEST_F(SpawnSelectionTest, FirstSpawnOnlyLetsTheNextSpawnGoStraightToAPoint) {
    auto settings = std::make_shared<Settings>();
    settings->showSpawnSelection = Settings::ShowSpawnSelectionMode::FirstSpawnOnly;
    settings->spawnCameraTransition = false;
    // Installed before Load, so the settings are in place when the scene's selector starts.
    Settings::Override(settings);
    Load();
    manager->SpawnPlayerModel(Team::Team1);
    ASSERT_TRUE(selection->IsOpen());
    IconOf(Team::Team1, 1)->OnClick();
    selection->ConfirmSpawn();
    // No frame has run since the confirm, so the player was created within that call.
    ASSERT_TRUE(manager->LocalPlayer) << "without the camera flight the player comes at once";
    // The first spawn has used up the one selection this mode grants, so the same request now
    // skips the selector.
    manager->SpawnPlayerModel(Team::Team1);
    EXPECT_FALSE(selection->IsOpen());
    EXPECT_TRUE(manager->LocalPlayer) << "the second spawn went straight to a point";
}

}  // namespace
