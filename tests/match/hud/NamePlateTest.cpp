// Name plates through the immediate GUI's draw list: the raise over the head
// by distance, the far icon, nothing behind the camera or while blocked, and
// the health bar.

#include <gtest/gtest.h>

#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/update/kx_UpdateManager.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/nameplates/kx_NamePlateDrawer.h"
#include "match/hud/nameplates/kx_NamePlateStyle.h"
#include "match/hud/scoreboard/kx_PauseMenu.h"
#include "match/spectator/kx_SpectatorModeBase.h"
#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/gui/GUIService.h"
#include "platform/render/Camera.h"
#include "player/health/kx_PlayerHealthManager.h"

using namespace Vantor;
using engine::GUIDrawCommand;

namespace {

// Each test puts a plate at a known distance from the camera, runs the engine for one frame and
// checks the draw commands that the frame left behind. Setup creates the update manager, the game
// manager and the camera that the plates are measured against. Plate builds a body with a head
// point, a health component and a drawer, and Draw advances the frame and hands back the list. The
// list belongs to the GUI service, so results are read before the next Draw.
class NamePlateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Game data and BlockDraw are static and outlive a test, so both are reset here to keep
        // one test's settings out of the next.
        kx_GameData::UnloadAsset();
        engine::GameObject::Create("Update Manager")->AddComponent<Internal::kx_UpdateManager>();
        auto* gm = engine::GameObject::Create("Game Manager")->AddComponent<kx_GameManager>();
        camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        gm->SetCameraRendered(camera);
        kx_NamePlateBase::BlockDraw = false;
    }
    void TearDown() override { kx_GameData::UnloadAsset(); }

    // A plate straight ahead at `z` (negative: behind), its head point 2 units up.
    kx_NamePlateDrawer* Plate(float z, float modifier = 1) {
        engine::GameObject* body = engine::GameObject::Create("Body");
        body->transform()->SetPosition({0, 0, z});
        // Points at the health component of the latest plate. The engine's objects own it, so it
        // is no longer valid once that body is destroyed.
        health = body->AddComponent<kx_PlayerHealthManager>();
        engine::GameObject* head = engine::GameObject::Create("Head");
        // With false the head keeps its local coordinates, so the offset set next is relative to
        // the body.
        head->transform()->SetParent(body->transform(), false);
        head->transform()->SetLocalPosition({0, 2, 0});
        auto* plate = body->AddComponent<kx_NamePlateDrawer>();
        plate->positionReference = head->transform();
        plate->distanceModifier = modifier;
        plate->SetName("Rival");
        return plate;
    }
    const engine::GUIDrawList& Draw() {
        client.Tick(1.0f / 60.0f);
        return client.GetService<engine::GUIService>().drawList();
    }
    // The y of the plate's head on the GUI (origin top-left) before any raise.
    float HeadTop(const kx_NamePlateDrawer* plate) const {
        const engine::Vector3 p = camera->WorldToScreenPoint(plate->positionReference->position());
        // Screen points count y up from the bottom and the GUI counts down from the top. On a
        // screen 600 high, a point at 450 lies at 150 on the GUI.
        return static_cast<float>(engine::Screen::height()) - p.y;
    }

    // A member, so the engine already exists when SetUp creates the first objects.
    engine::Engine client{engine::EngineOptions{1, "", false}};
    engine::Camera* camera = nullptr;
    kx_PlayerHealthManager* health = nullptr;
};

}  // namespace

TEST_F(NamePlateTest, NearPlatesRiseWithDistanceAndFarOnesShowTheIcon) {
    struct Case {
        float z, modifier;
        bool spectating;
        float raise;  // < 0: the far icon
    };
    // The expected raise is the distance less 0.1, held between 1 and 12, times the modifier. At
    // 0.5 that is 0.4, held to 1, times 2 = 2; at 30 it is 29.9, held to 12, times 1.5 = 18.
    const Case cases[] = {
        {0.5f, 2, false, 2},    // the raise never drops below 1 x modifier
        {6.1f, 1, false, 6},    // distance - 0.1
        {30, 1.5f, true, 18},   // spectators see plates out to 100, the raise stops at 12 x modifier
        {25, 1, false, -1},     // exactly the hide distance: the icon
        {40, 1, false, -1},
    };
    for (const Case& c : cases) {
        kx_SpectatorModeBase* spectator =
            c.spectating ? engine::GameObject::Create("Spectator")->AddComponent<kx_SpectatorModeBase>() : nullptr;
        if (spectator) spectator->SetIsActive(true);
        kx_NamePlateDrawer* plate = Plate(c.z, c.modifier);
        const auto& list = Draw();
        const float top = HeadTop(plate);
        const std::string where = "distance " + std::to_string(c.z);
        // The distance runs to the body and not to the head: at 0.5 the head, 2 units up, would be
        // about 2.06 away.
        EXPECT_FLOAT_EQ(plate->distance, c.z) << where;
        if (c.raise < 0) {
            EXPECT_EQ(list.Count(GUIDrawCommand::Kind::Label), 0) << where;
            // Must hold before the first texture is indexed below.
            ASSERT_EQ(list.Count(GUIDrawCommand::Kind::Texture), 1) << where;
            const engine::Rect icon = list.OfKind(GUIDrawCommand::Kind::Texture)[0]->rect;
            EXPECT_FLOAT_EQ(icon.width, plate->StylePresent->IndicatorIconSize) << where;
            // The icon is centred on the head point and gets no raise.
            EXPECT_FLOAT_EQ(icon.y, top - icon.height / 2) << where;
        } else {
            const GUIDrawCommand* label = list.FindText("Rival");
            ASSERT_NE(label, nullptr) << where;
            // The label starts 10 above the raised point, or 15 when the health bar needs room. A
            // raise of 6 without the bar puts it 16 above the head.
            EXPECT_FLOAT_EQ(label->rect.y, top - c.raise - (plate->ShowHealthBar ? 15.0f : 10.0f)) << where;
        }
        // Removed at once, so the next case's list holds just its own plate. The spectator goes
        // too, or the cases at 25 and 40 would still have the longer range.
        engine::DestroyImmediate(plate->gameObject());
        if (spectator) engine::DestroyImmediate(spectator->gameObject());
    }
}

TEST_F(NamePlateTest, NothingDrawsBehindTheCameraBlockedOrUnderTheMenu) {
    // One distance inside the hide distance and one beyond it, so neither the label nor the far
    // icon may appear behind the camera.
    for (float z : {-5.0f, -40.0f}) {
        kx_NamePlateDrawer* plate = Plate(z);
        EXPECT_TRUE(Draw().empty()) << z;
        engine::DestroyImmediate(plate->gameObject());
    }
    Plate(5);
    // Shows that this plate does draw, without which the empty lists below would prove nothing.
    ASSERT_FALSE(Draw().empty());
    kx_NamePlateBase::BlockDraw = true;
    EXPECT_TRUE(Draw().empty());
    kx_NamePlateBase::BlockDraw = false;
    auto* menu = engine::GameObject::Create("Menu")->AddComponent<kx_PauseMenu>();
    menu->isMenuOpen = true;
    EXPECT_TRUE(Draw().empty());
    // The menu is closed again so that the round end alone has to hide the plate. That check comes
    // last, as nothing here starts a new round.
    menu->isMenuOpen = false;
    kx_EventHandler::DispatchRoundEndEvent();
    EXPECT_TRUE(Draw().empty()) << "the round is over";
}

TEST_F(NamePlateTest, TheHealthBarFillsOnePixelPerPoint) {
    kx_NamePlateDrawer* plate = Plate(5);
    plate->ShowHealthBar = true;
    // Above 100 on purpose: the bar grows to 150 and isn't cut to its background, which stays 100
    // wide.
    health->currentHealth = 150;
    const auto bars = Draw().OfKind(GUIDrawCommand::Kind::Texture);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_FLOAT_EQ(bars[0]->rect.width, 100);
    EXPECT_FLOAT_EQ(bars[1]->rect.width, 150);
    // The background comes first in the list, so the bar is painted over it.
    EXPECT_EQ(bars[0]->color, plate->StylePresent->HealthBackColor);
    EXPECT_EQ(bars[1]->color, plate->StylePresent->HealthBarColor);

    plate->ShowHealthBar = false;
    // At distance 5 there is no far icon either, so no texture at all may remain.
    EXPECT_EQ(Draw().Count(GUIDrawCommand::Kind::Texture), 0);
}
