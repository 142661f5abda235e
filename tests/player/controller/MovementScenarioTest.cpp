// Two clients on the in-process room service: the owner walks with the
// stick of its controls canvas and the other machine sees the body state;
// a long fall hurts the player on both machines.

#include "support/FacadeScenario.h"

#include "content/controls/ControlsCanvas.h"
#include "content/player/PlayerTemplates.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/update/kx_UpdateManager.h"
#include "match/flow/kx_GameManager.h"
#include "match/room/kx_RoomMenu.h"
#include "platform/app/Display.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/StandaloneInputModule.h"
#include "player/controller/kx_FirstPersonController.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerReferences.h"
#include "player/sync/kx_PlayerNetwork.h"

using namespace Vantor;

namespace {

class MovementScenario : public foundationtest::FacadeScenario {
protected:
    void SetUp() override {
        // Runs once for each of the two clients, so both machines build the same level, canvas and
        // managers for themselves.
        Start(2, [](int, engine::Engine& e) {
            // The same step as the harness uses in Seconds, so physics and frames advance
            // together.
            e.time().fixedDeltaTime = 1.0f / 60.0f;
            engine::Screen::SetResolution(1920, 1080, true);
            content::player::RegisterTemplates();
            content::controls::RegisterTemplates();
            engine::GameObject::Create("Update Manager")->AddComponent<Internal::kx_UpdateManager>();
            engine::GameObject* es = engine::GameObject::Create("EventSystem");
            es->AddComponent<engine::ui::EventSystem>();
            es->AddComponent<engine::ui::StandaloneInputModule>();
            engine::Templates::Instantiate(content::controls::kControlsCanvas);
            auto box = [](const char* name, engine::Vector3 at, engine::Vector3 size) {
                engine::GameObject* go = engine::GameObject::Create(name);
                go->transform()->SetPosition(at);
                go->AddComponent<engine::BoxCollider>()->SetSize(size);
            };
            box("Floor", {0, -0.5f, 0}, {200, 1, 200});
            // The top is at 7.6 + 7.6 = 15.2 and the east edge at x = -17.
            box("Tower", {-20, 7.6f, 0}, {6, 15.2f, 6});  // a measured fall of 15 from its edge
            engine::GameObject::Create("Room Menu")->AddComponent<kx_RoomMenu>();
            engine::GameObject::Create("Game Manager")->AddComponent<kx_GameManager>();
        });
        AllInRoom({{PropertiesKeys::GameMode, engine::net::NetValue(std::string("TDM"))}});
        // Teams are chosen before anyone spawns, and the ten steps after it give the choice time
        // to reach the other client.
        for (int i = 0; i < 2; ++i)
            Do(i, [] { kx_Extensions::SetPlayerTeam(kx_RoomNetwork::LocalPlayer(), Team::Team1); });
        Steps(10);
        for (int i = 0; i < 2; ++i)
            Do(i, [i] {
                ASSERT_TRUE(kx_GameManager::Instance()->InstancePlayer(
                    content::player::kPlayerTeam1, {5.0f * static_cast<float>(i), 0.1f, 0}, engine::Quaternion::identity(),
                    Team::Team1));
            });
        // Each client has to see two players, its own and the copy of the other. Going on earlier
        // could let a lookup of the copy find nothing.
        ASSERT_TRUE(harness->StepUntil([&] {
            for (int i = 0; i < 2; ++i)
                if (Get<int>(i, [] { return static_cast<int>(engine::FindObjectsOfType<kx_PlayerReferences>().size()); }) != 2)
                    return false;
            return true;
        }));
        Seconds(7);  // spawn protection ends everywhere
        // Just client 0 gets the match start, since it is the one whose player moves in these
        // tests.
        Do(0, [] { kx_EventHandler::CallOnMatchStart(); });
    }

    void Seconds(float s) {
        // Whole frames at 60 a second, with the fraction cut off: 1.5 s is 90 frames.
        for (int i = 0; i < static_cast<int>(s * 60); ++i) harness->Step(1.0f / 60.0f);
    }
    static kx_FirstPersonController* Owner() {
        // The hub's reference is cast to the concrete controller. It gives null if another kind is
        // set, and callers use the result without checking.
        return dynamic_cast<kx_FirstPersonController*>(
            kx_GameManager::Instance()->LocalPlayerReferences->firstPersonController.get());
    }
    // Health and armour of client 0's player as client `viewer` sees it.
    std::pair<int, int> LifeOfOwner(int viewer) {
        return Get<std::pair<int, int>>(viewer, [] {
            engine::GameObject* go = engine::GameObject::Find("p0");
            auto* health = go ? go->GetComponent<kx_PlayerHealthManagerBase>() : nullptr;
            // Armour comes first, then health. The pair of -1 stands for a player or component not
            // found, which cannot be mistaken for a life of zero.
            return health ? std::make_pair(health->GetArmor(), health->GetHealth()) : std::make_pair(-1, -1);
        });
    }
    PlayerState CopyState() {
        return Get<PlayerState>(1, [] {
            engine::GameObject* go = engine::GameObject::Find("p0");
            auto* sync = go ? go->GetComponent<kx_PlayerNetwork>() : nullptr;
            // A state that no test here expects, so a missing copy fails the comparison instead of
            // passing as Idle or Running.
            return sync ? sync->NetworkBodyState : PlayerState::InVehicle;
        });
    }
};

TEST_F(MovementScenario, TheOwnerWalksByTheStickAndTheCopyShowsItRunning) {
    const engine::Vector3 start = Get<engine::Vector3>(0, [] { return Owner()->transform()->position(); });
    ASSERT_FALSE(Get<bool>(0, [] { return Owner()->isInert(); }));
    ASSERT_TRUE(Get<bool>(1, [] {
        auto* copy = engine::GameObject::Find("p0")->GetComponent<kx_FirstPersonController>();
        return copy && copy->isInert();
    })) << "the other machine's copy never moves itself";

    Do(0, [] {
        auto& input = engine::Engine::Current().GetService<engine::InputSystem>();
        input.BeginTouch(1, {300, 300});
    });
    Steps(2);
    // The finger moves in two goes with frames between: the first 60 pixels get the drag
    // recognised, the next 70 push the stick far enough to run.
    Do(0, [] { engine::Engine::Current().GetService<engine::InputSystem>().MoveTouch(1, {300, 360}); });
    Steps(2);
    Do(0, [] { engine::Engine::Current().GetService<engine::InputSystem>().MoveTouch(1, {300, 430}); });
    Seconds(1.5f);
    EXPECT_EQ(Get<PlayerState>(0, [] { return Owner()->State; }), PlayerState::Running);
    const engine::Vector3 now = Get<engine::Vector3>(0, [] { return Owner()->transform()->position(); });
    EXPECT_GT(now.z - start.z, 5) << "it ran forward";
    EXPECT_EQ(CopyState(), PlayerState::Running);
    const engine::Vector3 seen = Get<engine::Vector3>(1, [] { return engine::GameObject::Find("p0")->transform()->position(); });
    // The copy is fed over the room service and trails a running player, hence the wide tolerance.
    EXPECT_NEAR(seen.z, now.z, 1.5f) << "the copy follows";

    Do(0, [] { engine::Engine::Current().GetService<engine::InputSystem>().EndTouch(1); });
    // Time for the owner to stop and for the new state to cross to the other client.
    Seconds(1);
    EXPECT_EQ(CopyState(), PlayerState::Idle);
}

TEST_F(MovementScenario, AFallOfFifteenTakesAHundredOnBothMachines) {
    // Full armour and health as seen from the other machine, so whatever is missing afterwards was
    // taken by the fall.
    EXPECT_EQ(LifeOfOwner(1), std::make_pair(50, 100));
    Do(0, [] {
        // Half a unit inside the tower's east edge and 0.1 above its top. The quarter turn faces
        // the player towards that edge.
        Owner()->transform()->SetPosition({-17.5f, 15.3f, 0});
        Owner()->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    });
    // Lets the player settle on the tower first. Otherwise the wait for leaving the ground could
    // end on the small drop from the placement.
    Seconds(0.5f);
    Do(0, [] { kx_TouchHelper::Instance()->OnSprintLockClick(); });  // forward, off the edge
    ASSERT_TRUE(harness->StepUntil([&] { return !Get<bool>(0, [] { return Owner()->isGrounded(); }); }));
    // The same click switches the sprint lock off again once the player is in the air, so it does
    // not keep running after the landing.
    Do(0, [] { kx_TouchHelper::Instance()->OnSprintLockClick(); });
    Seconds(3);
    // The hundred is taken from the armour first: 50 of armour, then 50 of the 100 health, which
    // leaves 0 and 50.
    EXPECT_EQ(LifeOfOwner(0), std::make_pair(0, 50));
    EXPECT_EQ(LifeOfOwner(1), std::make_pair(0, 50));
}

}  // namespace
