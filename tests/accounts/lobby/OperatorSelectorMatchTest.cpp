// The operator selector inside a match: two clients on Depot with the
// selector in its InMatch mode. The first spawn opens the panel on each; the
// chosen operator's template spawns and both clients see it; a respawn reuses
// the choice; a team change opens the panel again; a locked operator's row
// refuses; spectators get no panel.

#include <memory>

#include "accounts/lobby/kx_PlayerSelector.h"
#include "accounts/lobby/kx_PlayerSelectorData.h"
#include "accounts/lobby/kx_PlayerSelectorUI.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/kx_UIReferences.h"
#include "match/spectator/kx_SpectatorModeBase.h"
#include "platform/core/GameObject.h"
#include "player/health/kx_PlayerHealthManager.h"
#include "support/MatchScenario.h"

using namespace Vantor;
using Vantor::Addon::PlayerSelector::kx_PlayerSelector;
using Vantor::Addon::PlayerSelector::kx_PlayerSelectorData;
using Vantor::Addon::PlayerSelector::kx_PlayerSelectorUI;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

constexpr int kHeavy = 2;  // the asset's level-locked operator, "Player Heavy"

class OperatorSelectorMatchTest : public matchtest::MatchScenario {
protected:
    // The selector runs in the match; client 0's account has the heavy operator unlocked.
    static void Tune(int i, kx_GameData& data) {
        data.useCountDownOnStart = false;
        data.lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
        data.PlayerRespawnTime = 1;
        data.SpawnProtectedTime = 0;
        kx_PlayerSelectorData::ResetForTesting();
        kx_PlayerSelectorData* selector = kx_PlayerSelectorData::Instance();
        ASSERT_NE(selector, nullptr);
        selector->PlayerSelectorMode = kx_PlayerSelectorData::PSType::InMatch;
        if (i == 0) selector->AllPlayers[kHeavy].Unlockability.UnlockMethod = 0;
    }
    static NetHashtable Room(const char* mode = "TDM") {
        return {{"rTr", NetValue(static_cast<std::int32_t>(600))},
                {"rGm", NetValue(mode)},
                {"rG", NetValue(static_cast<std::int32_t>(50))},
                {"rAt", NetValue(true)},
                {"rGpr", NetValue(static_cast<std::int32_t>(RoundStyle::OneMacht))}};
    }
    bool PanelOpen(int i) {
        return Get<bool>(i, [] {
            kx_PlayerSelector* selector = kx_PlayerSelector::Instance();
            return selector && selector->ContentUI && selector->ContentUI->activeSelf();
        });
    }
    bool Spawned(int i) {
        return Get<bool>(i, [] {
            kx_GameManager* manager = kx_GameManager::Instance();
            return manager && manager->LocalPlayer.get() != nullptr;
        });
    }
    // The names of the panel's rows, and whether each is marked locked.
    std::vector<std::pair<std::string, bool>> Rows(int i) {
        using Rows = std::vector<std::pair<std::string, bool>>;
        return Get<Rows>(i, [] {
            Rows rows;
            if (kx_PlayerSelector* selector = kx_PlayerSelector::Instance())
                for (auto& row : selector->cacheList)
                    if (row)
                        if (auto* ui = row->GetComponent<kx_PlayerSelectorUI>())
                            rows.emplace_back(ui->Info.Name, ui->LockedUI && ui->LockedUI->activeSelf());
            return rows;
        });
    }
    // Clicks the row of that operator (twice when asked, the second during the fly-in).
    void Click(int i, const std::string& name, bool twice = false) {
        Do(i, [&] {
            kx_PlayerSelector* selector = kx_PlayerSelector::Instance();
            ASSERT_NE(selector, nullptr);
            for (auto& row : selector->cacheList)
                if (auto* ui = row ? row->GetComponent<kx_PlayerSelectorUI>() : nullptr; ui && ui->Info.Name == name) {
                    engine::Ref<kx_PlayerSelectorUI> live(ui);
                    ui->Select();
                    if (twice && live) live->Select();
                    return;
                }
            ADD_FAILURE() << "no row " << name;
        });
    }
    // Players of at least that much health seen by client i (its own and the copies of the others).
    int HeavyBodies(int i) {
        return Get<int>(i, [] {
            int n = 0;
            for (auto* health : engine::FindObjectsOfType<kx_PlayerHealthManager>())
                if (health->maxHealth == 150) ++n;
            return n;
        });
    }
    Team LocalTeam(int i) {
        return Get<Team>(i, [] { return kx_Extensions::GetPlayerTeam(Net().LocalPlayer()); });
    }
};

TEST_F(OperatorSelectorMatchTest, TheFirstSpawnOpensThePanelAndTheChoiceSpawnsOnBoth) {
    Start(2, Tune);
    ASSERT_NO_FATAL_FAILURE(Host(Room()));
    Seconds(3);
    ASSERT_NO_FATAL_FAILURE(Join(1));
    Seconds(3);
    ASSERT_EQ(LocalTeam(0), Team::Team1);
    ASSERT_EQ(LocalTeam(1), Team::Team2);
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(PanelOpen(i));
        EXPECT_FALSE(Spawned(i));
    }
    // Each team's list; the heavy operator is locked for client 1 only.
    EXPECT_EQ(Rows(0), (std::vector<std::pair<std::string, bool>>{{"Ranger", false}, {"Bulwark", false}}));
    EXPECT_EQ(Rows(1), (std::vector<std::pair<std::string, bool>>{{"Raider", false}, {"Bulwark", true}}));

    // A locked row refuses: the panel stays with both rows.
    Click(1, "Bulwark");
    Seconds(2.5f);
    EXPECT_TRUE(PanelOpen(1));
    EXPECT_EQ(Rows(1).size(), 2u);
    EXPECT_FALSE(Spawned(1));

    // A second click during the fly-in changes nothing; the row flies 1 s, waits 1 s, then spawns.
    Click(0, "Bulwark", true);
    EXPECT_EQ(Rows(0).size(), 0u);  // the other rows went at once
    Click(1, "Raider");
    Seconds(2.5f);
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(PanelOpen(i));
        EXPECT_TRUE(Spawned(i));
        EXPECT_EQ(HeavyBodies(i), 1);  // client 0's heavy operator, seen by both
    }
    EXPECT_EQ(Get<std::string>(0, [] { return kx_GameManager::Instance()->LastInstancedPlayerPrefabName; }),
              "Player Heavy");
    EXPECT_EQ(Get<std::string>(1, [] { return kx_GameManager::Instance()->LastInstancedPlayerPrefabName; }),
              "Player Team2");

    // A respawn reuses the choice: no panel.
    Do(0, [] { EXPECT_TRUE(kx_Vantor::LocalPlayer::Suicide(false)); });
    Seconds(3);
    EXPECT_FALSE(PanelOpen(0));
    EXPECT_TRUE(Spawned(0));
    EXPECT_EQ(HeavyBodies(1), 1);

    // After a team change the next spawn request opens the panel again and spawns nothing.
    Do(0, [] {
        kx_PlayerSelector::Instance()->isChangeOfTeam = true;
        EXPECT_FALSE(kx_GameManager::Instance()->SpawnPlayer(Team::Team1));
    });
    harness->StepFrames(2);
    EXPECT_TRUE(PanelOpen(0));
    EXPECT_FALSE(Spawned(0));
    EXPECT_EQ(Rows(0).size(), 2u);

    // A team change through the HUD's join button: the panel opens for the new team.
    Do(0, [] { kx_PlayerSelector::Instance()->ContainActive(false); });
    Do(0, [] { kx_UIReferences::Instance()->JoinTeam(static_cast<int>(Team::Team2)); });
    Seconds(1);
    EXPECT_TRUE(PanelOpen(0));
    EXPECT_EQ(LocalTeam(0), Team::Team2);
    EXPECT_EQ(Rows(0), (std::vector<std::pair<std::string, bool>>{{"Raider", false}, {"Bulwark", false}}));

    // A spectator gets no selector.
    Do(1, [] {
        kx_SpectatorModeBase::EnterAsSpectator = true;
        EXPECT_EQ(kx_PlayerSelector::Instance(), nullptr);
        kx_SpectatorModeBase::EnterAsSpectator = false;
        EXPECT_NE(kx_PlayerSelector::Instance(), nullptr);
    });
}

// The tutorial spawns the default model and never makes the panel; in the
// lobby mode the operator stored for the team spawns without any panel (the
// team's default model, with a warning, when its template does not exist).
TEST_F(OperatorSelectorMatchTest, TheTutorialAndTheLobbyModeSpawnWithoutThePanel) {
    struct Case {
        const char* mode;
        bool inMatch;
        const char* model;  // the stored operator's template
        const char* spawned;
    };
    for (const Case& c : {Case{"Tutorial", true, "Player Heavy", "Player Team1"},
                          Case{"TDM", false, "Player Heavy", "Player Heavy"},
                          Case{"TDM", false, "No Such Template", "Player Team1"}}) {
        SCOPED_TRACE(c.model);
        const bool inMatch = c.inMatch;
        const std::string model = c.model;
        Start(1, [inMatch, model](int i, kx_GameData& data) {
            Tune(i, data);
            kx_PlayerSelectorData::Instance()->PlayerSelectorMode =
                inMatch ? kx_PlayerSelectorData::PSType::InMatch : kx_PlayerSelectorData::PSType::InLobby;
            kx_PlayerSelectorData::Instance()->AllPlayers[kHeavy].ModelTemplate = model;
            // Chosen in the lobby before the match.
            kx_PlayerSelectorData::SetTeamOperator(kHeavy, Team::Team1);
        });
        ASSERT_NO_FATAL_FAILURE(Host(Room(c.mode)));
        Seconds(3);
        EXPECT_TRUE(Spawned(0));
        EXPECT_EQ(Get<std::string>(0, [] { return kx_GameManager::Instance()->LastInstancedPlayerPrefabName; }),
                  c.spawned);
        EXPECT_EQ(Count(0, "has no player template") > 0, model == "No Such Template");
        EXPECT_FALSE(Get<bool>(0, [] { return engine::FindObjectOfType<kx_PlayerSelector>(true) != nullptr; }));
        EXPECT_EQ(Get<kx_PlayerSelector*>(0, [] { return kx_PlayerSelector::Instance(); }), nullptr);
        harness.reset();
    }
}

}  // namespace
