// The scope glint seen across the room service: three players in a team
// deathmatch, two snipers aiming at client 0's player from 30 units away.

#include "WeaponsScenario.h"

#include "player/controller/MouseLook.h"
#include "player/controller/kx_FirstPersonControllerBase.h"
#include "platform/render/Renderer.h"
#include "weapons/fx/kx_SniperGlint.h"

using namespace Vantor;
using GlintScenarioTest = weaponstest::WeaponsScenario;

namespace {

constexpr int kSniper = 5;

// The glint of client `owner`'s third-person sniper on this machine.
kx_SniperGlint* GlintOf(int owner) {
    engine::GameObject* body = engine::GameObject::Find("p" + std::to_string(owner));
    return body ? body->GetComponentInChildren<kx_SniperGlint>(true) : nullptr;
}

}  // namespace

TEST_F(GlintScenarioTest, AnEnemySniperAimingAtThePlayerGlintsAndATeamMatesDoesNot) {
    Spawn({{0, 0, 0}, {-3, 0, 30}, {3, 0, 30}});
    for (int i : {1, 2})
        Do(i, [] {
            LocalGuns()->ChangeToInstant(kSniper);
            kx_PlayerReferences* hub = kx_GameManager::Instance()->LocalPlayerReferences.get();
            engine::Transform* eye = hub->playerCamera->transform();
            hub->firstPersonController->GetMouseLook()->LookAt(engine::Vector3{0, 1.6f, 0} - eye->position(), true, 1);
            engine::FindObjectOfType<kx_TouchHelper>()->isAim = true;
        });
    Seconds(2);
    for (int i : {1, 2})
        Do(i, [] {
            ASSERT_EQ(LocalGuns()->CurrentGun->GunID, kSniper);
            EXPECT_TRUE(LocalGuns()->CurrentGun->isAiming);
        });
    Do(0, [] {
        kx_SniperGlint* mate = GlintOf(1);
        kx_SniperGlint* enemy = GlintOf(2);
        ASSERT_TRUE(mate && enemy);
        ASSERT_TRUE(mate->gameObject()->activeInHierarchy()) << "the copy shows its sniper";
        EXPECT_TRUE(mate->IsTeamMate());
        EXPECT_FALSE(mate->isGlintActive());
        EXPECT_FALSE(enemy->IsTeamMate());
        EXPECT_TRUE(enemy->isGlintActive());
        EXPECT_NEAR(enemy->transform()->lossyScale().x, 3, 0.4f) << "about 30 away over a base of 10";
    });
    // The enemy stops aiming: its glint goes everywhere it showed.
    Do(2, [] { engine::FindObjectOfType<kx_TouchHelper>()->isAim = false; });
    Seconds(1);
    Do(0, [] { EXPECT_FALSE(GlintOf(2)->isGlintActive()); });
}
