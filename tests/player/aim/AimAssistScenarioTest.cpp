// The aim assist on a shot of the local player, against the copies of the
// other players in a real match: it turns the look toward an enemy near the
// line of fire, and never for a shot already on target, for a team mate, an
// enemy behind a wall, an empty level list or with the setting off.

#include <gtest/gtest.h>

#include <memory>

#include "support/PlayerScenario.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "platform/physics/BoxCollider.h"
#include "player/aim/kx_AimAssist.h"
#include "player/aim/kx_AimAssistSettings.h"
#include "player/controller/kx_FirstPersonControllerBase.h"

using namespace Vantor;
using engine::Vector3;

namespace {

class AimAssistScenario : public playertest::PlayerScenario {
protected:
    void Begin(const std::vector<Team>& teams, const engine::net::NetHashtable& room) {
        ASSERT_NO_FATAL_FAILURE(StartMatch(teams, room));
        for (int i = 0; i < harness->size(); ++i) {
            // Owners are placed by hand.
            Do(i, [i] {
                auto* own = PlayerOf("p" + std::to_string(i));
                if (auto* controller = own->playerReferences()->firstPersonController.get()) controller->SetEnabled(false);
            });
            Place(i, {50.0f + 10 * i, 0, 50});
        }
        Do(0, [] {
            EXPECT_EQ(kx_AimAssist::Instance(), nullptr);
            kx_AimAssistSettings::OnInit();
            kx_AimAssistSettings::OnInit();  // one per match
            EXPECT_EQ(engine::FindObjectsOfType<kx_AimAssist>().size(), 1u);
        });
        Place(0, {0, 0, 0});
    }
    void Place(int i, const Vector3& at) {
        Do(i, [i, at] {
            auto* own = PlayerOf("p" + std::to_string(i));
            own->transform()->SetPosition(at);
            own->transform()->SetRotation(engine::Quaternion::identity());
        });
        ASSERT_TRUE(harness->StepUntil([&] {
            return Get<bool>(0, [&] {
                return Vector3::Distance(PlayerOf("p" + std::to_string(i))->transform()->position(), at) < 0.01f;
            });
        }));
        Steps(2);  // the colliders follow at the next physics step
    }
    // The local player's yaw after a shot straight ahead, in (-180, 180].
    float YawAfterShot() {
        return Get<float>(0, [] {
            auto* own = PlayerOf("p0");
            own->transform()->SetRotation(engine::Quaternion::identity());
            kx_EventHandler::DispatchLocalPlayerFire(0);
            const float y = own->transform()->rotation().eulerAngles().y;
            return y > 180 ? y - 360 : y;
        });
    }
};

}  // namespace

TEST_F(AimAssistScenario, OnlyAnEnemyNearTheLineAndInSightTurnsTheLook) {
    Begin({Team::Team1, Team::Team2, Team::Team1}, TeamRoom());
    // p1 is the enemy, p2 a team mate.
    Place(1, {0.9f, 0, 12});
    const float toEnemy = YawAfterShot();
    EXPECT_GT(toEnemy, 0.5f);
    EXPECT_LT(toEnemy, 10);
    // Already on target: no turn.
    Place(1, {0, 0, 12});
    EXPECT_FLOAT_EQ(YawAfterShot(), 0);
    // A team mate is never a target.
    Place(1, {60, 0, 60});
    Place(2, {0.9f, 0, 12});
    EXPECT_FLOAT_EQ(YawAfterShot(), 0);
    Place(2, {70, 0, 70});
    // An enemy behind a wall.
    Place(1, {0.9f, 0, 12});
    Do(0, [] {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->transform()->SetPosition({0, 1.5f, 6});
        wall->AddComponent<engine::BoxCollider>()->SetSize({6, 4, 0.2f});
    });
    Steps(2);
    EXPECT_FLOAT_EQ(YawAfterShot(), 0);
    Do(0, [] { engine::DestroyImmediate(engine::GameObject::Find("Wall")); });
    Steps(2);
    EXPECT_GT(YawAfterShot(), 0.5f);
    // No levels, no assistance.
    Do(0, [] {
        auto* assist = kx_AimAssist::Instance();
        auto none = std::make_shared<kx_AimAssistSettings>(*assist->settings);
        none->assistLayers.assistLayers.clear();
        auto kept = assist->settings;
        assist->settings = none;
        PlayerOf("p0")->transform()->SetRotation(engine::Quaternion::identity());
        kx_EventHandler::DispatchLocalPlayerFire(0);
        EXPECT_FLOAT_EQ(PlayerOf("p0")->transform()->rotation().eulerAngles().y, 0);
        assist->settings = kept;
    });
    // The setting turned off stops it at once; on again, it assists.
    Do(0, [] {
        kx_Vantor::Settings()->SetSettingOf("Aim Assist", false, false);
        kx_EventHandler::DispatchGameSettingsChange();
    });
    EXPECT_FLOAT_EQ(YawAfterShot(), 0);
    Do(0, [] {
        kx_Vantor::Settings()->SetSettingOf("Aim Assist", true, false);
        kx_EventHandler::DispatchGameSettingsChange();
    });
    EXPECT_GT(YawAfterShot(), 0.5f);
}

TEST_F(AimAssistScenario, WithoutTeamsEveryoneIsATarget) {
    Begin({Team::All, Team::All}, engine::net::NetHashtable{{"rGm", std::string(GameModeName(GameMode::FFA))}});
    Place(1, {-0.9f, 0, 12});
    const float yaw = YawAfterShot();
    EXPECT_LT(yaw, -0.5f);
    EXPECT_GT(yaw, -10);
}
