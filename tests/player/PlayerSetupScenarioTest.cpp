// Player objects made by network instantiation become the local player on
// their owner's machine and copies everywhere else; the game manager learns
// of each copy and of its going.

#include <gtest/gtest.h>

#include "support/PlayerScenario.h"
#include "content/weapons/GunBodies.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "platform/core/Templates.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

using namespace Vantor;
using playertest::PlayerScenario;

namespace {
// Checks how one networked player object turns into the local player on its owner's machine and a
// remote copy on the others, and what happens without a room or with an unusable layer setting.
// Tests start a match, then look at the same players from each machine through Do. Departures are
// watched with an event listener that appends Change entries to a thread-local list, so the list
// must be read and cleared on the machine that registered the listener.
struct Change {
    std::string name;
    bool alive;
    bool hasRecord;
};
thread_local std::vector<Change> t_changes;
}  // namespace

TEST_F(PlayerScenario, OwnerBecomesThePlayerAndOthersSeeRemoteCopies) {
    StartMatch({Team::Team1, Team::Team2, Team::Team1}, TeamRoom());
    for (int i = 0; i < 3; ++i)
        Do(i, [i] {
            for (auto* p : Players()) {
                const std::string owner = p->View()->owner()->nickName();
                // Players are named after their machine, so p1 is the local player on machine 1
                // and a copy on 0 and 2.
                const bool mine = owner == "p" + std::to_string(i);
                SCOPED_TRACE(owner + " seen by p" + std::to_string(i));
                EXPECT_EQ(p->gameObject()->tag(), mine ? "Player" : "Remote");
                EXPECT_EQ(p->gameObject()->layer(),
                          mine ? content::player::kLocalPlayerLayer : content::player::kRemotePlayerLayer);
                EXPECT_EQ(p->LocalObjects.get()->activeSelf(), mine);
                EXPECT_EQ(p->RemoteObjects.get()->activeSelf(), !mine);
                // The body is drawn (its bones' boxes and at most the one gun in its hand) on the copies only.
                std::size_t bones = 0, guns = 0;
                // False leaves inactive objects out. The owner's RemoteObjects is switched off, so
                // nothing of its body is counted there.
                for (auto* r : p->RemoteObjects.get()->GetComponentsInChildren<engine::MeshRenderer>(false))
                    ++(r->gameObject()->name() == content::weapons::kGunBody ? guns : bones);
                EXPECT_EQ(bones, mine ? 0u : 10u);
                EXPECT_LE(guns, mine ? 0u : 1u);
                if (mine) {
                    EXPECT_EQ(p->gameObject()->name(), owner);
                }
            }
            auto* gm = kx_GameManager::Instance();
            // Three players less the local one. The assertion also ensures that the loop below has
            // records to check.
            ASSERT_EQ(gm->OthersActorsInScene.size(), 2u);
            for (auto& record : gm->OthersActorsInScene) {
                EXPECT_TRUE(record->isAlive);
                EXPECT_NE(record->Name, "p" + std::to_string(i));
                ASSERT_NE(record->ActorView(), nullptr);
                EXPECT_EQ(record->ActorView()->owner()->nickName(), record->Name);
            }
        });
    // Team mates by the local player's team: p0 and p2 share Team1.
    Do(0, [] {
        EXPECT_TRUE(PlayerOf("p2")->isTeamMate());
        EXPECT_FALSE(PlayerOf("p1")->isTeamMate());
    });

    Do(0, [] {
        // Registered only once everyone has spawned, so the arrivals are not recorded and the
        // departure of p2 is the one entry.
        kx_EventHandler::onRemoteActorChange.Add(kx_GameManager::Instance(),
                                                 [](const kx_EventHandler::PlayerChangeData& d) {
                                                     // Keeps only whether a record came with the event,
                                                     // not the record itself, so nothing from the event
                                                     // is held after the callback.
                                                     t_changes.push_back({d.PlayerName, d.IsAlive, d.VantorActor != nullptr});
                                                 });
    });
    Do(2, [] { Net().LeaveRoom(); });
    // The departure reaches machine 0 some steps later, and the copy's removal is the sign that it
    // has arrived.
    ASSERT_TRUE(harness->StepUntil([&] { return Get<bool>(0, [] { return PlayerOf("p2") == nullptr; }); }));
    Steps(2);
    Do(0, [] {
        ASSERT_EQ(t_changes.size(), 1u);
        EXPECT_EQ(t_changes[0].name, "p2");
        EXPECT_FALSE(t_changes[0].alive);
        EXPECT_FALSE(t_changes[0].hasRecord);
        auto record = kx_GameManager::Instance()->GetVantorPlayer("p2");
        // The manager still knows p2 by name after the object is gone, but no longer as alive.
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->isAlive);
        // The list outlives the test, so entries left here would be seen by a later one on the
        // same thread.
        t_changes.clear();
    });
}

TEST_F(PlayerScenario, OutsideARoomThePlayerKeepsItsTemplateState) {
    Start(1, [](int, engine::Engine&) { content::player::RegisterTemplates(); });
    Do(0, [] {
        // Made from the template directly and without a room, so no network owner decides between
        // local player and copy.
        engine::GameObject* go = engine::Templates::Instantiate(content::player::kPlayerTeam1);
        ASSERT_NE(go, nullptr);
    });
    // Gives start-up code a few steps in which it could wrongly set the object up as a player.
    Steps(3);
    Do(0, [] {
        auto* p = Players().at(0);
        EXPECT_EQ(p->gameObject()->tag(), "Untagged");
        EXPECT_EQ(p->gameObject()->name(), std::string(content::player::kPlayerTeam1) + "(Clone)");
        // Both halves stay on, whereas in a room exactly one of them would be active.
        EXPECT_TRUE(p->LocalObjects.get()->activeSelf());
        EXPECT_TRUE(p->RemoteObjects.get()->activeSelf());
        EXPECT_EQ(p->PlayerTeam, Team::None);
    });
}

namespace {
thread_local std::unique_ptr<engine::LogCapture> t_log;
}

TEST_F(PlayerScenario, TheLocalCameraTakesTheFovSettingAndFollowsItsChanges) {
    StartMatch({Team::Team1, Team::Team2}, TeamRoom());
    Do(0, [] {
        // Both objects are on machine 0: p0 is its own player and p1 a copy, so one settings
        // change can be checked against both.
        auto* mine = PlayerOf("p0")->playerReferences();
        auto* copy = PlayerOf("p1")->playerReferences();
        EXPECT_FLOAT_EQ(mine->playerCamera.get()->fieldOfView, 65);  // the shipped setting
        EXPECT_FLOAT_EQ(mine->DefaultCameraFOV(), 65);
        EXPECT_FLOAT_EQ(copy->playerCamera.get()->fieldOfView, 60);  // the template's
        EXPECT_FLOAT_EQ(copy->DefaultCameraFOV(), 60);              // read from the camera and kept
        // False changes the value in memory without storing it.
        kx_Vantor::Settings()->SetSettingOf("FOV", 80.0f, false);
        // Sent after the new value is set, so that listeners read 80 and not the old 65.
        kx_EventHandler::DispatchGameSettingsChange();
        EXPECT_FLOAT_EQ(mine->playerCamera.get()->fieldOfView, 80);
        // The setting belongs to the local view, so the copy's camera keeps 60.
        EXPECT_FLOAT_EQ(copy->playerCamera.get()->fieldOfView, 60);
    });
}

TEST_F(PlayerScenario, ARootLayerMaskWithoutExactlyOneLayerIsLoggedAndTheTemplatesLayerKept) {
    Start(2, [](int, engine::Engine&) {
        content::player::RegisterTemplates();
        // 3 << 9 sets bits 9 and 10, which names two layers where exactly one is needed. It has to
        // be in place before the players are spawned, so the match is built step by step here.
        kx_GameData::Instance()->tagsAndLayersSettings.LocalPlayerRootLayer = 3 << 9;
        kx_GameData::Instance()->SpawnProtectedTime = 0;
        t_log = std::make_unique<engine::LogCapture>();
    });
    AllInRoom(TeamRoom());
    for (int i = 0; i < 2; ++i) Do(i, [] { AddMatchObjects(); });
    Spawn(0, Team::Team1);
    Spawn(1, Team::Team2);
    ASSERT_TRUE(harness->StepUntil([&] { return Get<int>(0, [] { return static_cast<int>(Players().size()); }) == 2; }));
    Steps(3);
    Do(0, [] {
        EXPECT_EQ(PlayerOf("p0")->gameObject()->layer(), 0);
        EXPECT_EQ(PlayerOf("p0")->gameObject()->tag(), "Player");
        // Only the local player's mask was changed, so the copy still gets its usual layer.
        EXPECT_EQ(PlayerOf("p1")->gameObject()->layer(), content::player::kRemotePlayerLayer);
        // Only p0 is local on this machine, so the message appears once although there are two
        // players.
        EXPECT_EQ(t_log->Count("does not name exactly one layer", static_cast<int>(engine::LogType::Error)), 1);
    });
    // Start created one capture on each machine, so each is released on its own.
    harness->RunAll([](int, engine::Engine&) { t_log.reset(); });
}
