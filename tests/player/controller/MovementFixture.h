#pragma once
// A small physics level (floor, ledges of 3, 10 and 15 units, a ladder) with
// the controls canvas and one local player made from the player template,
// offline so the player is ours. The stick is driven by a finger.

#include <filesystem>
#include <fstream>

#include "support/PlayerTestSupport.h"
#include "content/controls/ControlsCanvas.h"
#include "content/player/PlayerTemplates.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/update/kx_UpdateManager.h"
#include "match/level/kx_Ladder.h"
#include "platform/app/Display.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/UITestDriver.h"
#include "player/controller/kx_FirstPersonController.h"
#include "player/health/kx_PlayerHealthManager.h"
#include "player/kx_PlayerSettings.h"
#include "player/input/kx_TouchHelper.h"

namespace playertest {

class MovementTest : public ClientTest {
protected:
    // `jetpack`: the text of a "Jetpack Data" asset to use instead of the shipped one.
    void Build(const std::string& jetpack = {}) {
        if (!jetpack.empty()) {
            const auto data = dir / "data";
            std::filesystem::copy(engine.GetService<engine::AssetService>().dataDirectory(), data,
                                  std::filesystem::copy_options::recursive);
            std::ofstream(data / "Jetpack Data.json") << jetpack;
            engine.GetService<engine::AssetService>().SetDataDirectory(data.string());
        }
        engine.time().fixedDeltaTime = kDt;
        engine::Screen::SetResolution(1920, 1080, true);
        Vantor::kx_RoomNetwork::SetOfflineMode(true);
        engine::net::Network().CreateRoom("movement", {});
        engine::GameObject::Create("Update Manager")->AddComponent<Vantor::Internal::kx_UpdateManager>();
        engine::GameObject* es = engine::GameObject::Create("EventSystem");
        es->AddComponent<engine::ui::EventSystem>();
        es->AddComponent<engine::ui::StandaloneInputModule>();
        content::controls::RegisterTemplates();
        content::player::RegisterTemplates();
        engine::Templates::Instantiate(content::controls::kControlsCanvas);
        Box("Floor", {0, -0.5f, 0}, {400, 1, 400});
        // A capsule leaving an edge is a step lower by the time it counts as
        // falling: these ledges give falls of 15 and 10 as measured.
        Box("Ledge 15", {-20, 7.6f, 0}, {6, 15.2f, 6});
        Box("Ledge 10", {-40, 5.05f, 0}, {6, 10.1f, 6});
        Box("Ledge 3", {-60, 1.5f, 0}, {6, 3, 6});
        Box("Ledge 4", {-80, 2, 0}, {6, 4, 6});
        Frame();
        engine::GameObject* go =
            engine::net::Network().Instantiate(content::player::kPlayerTeam1, spawn, engine::Quaternion::identity());
        player = go->GetComponent<Vantor::kx_FirstPersonController>();
        health = go->GetComponent<Vantor::kx_PlayerHealthManager>();
        Vantor::kx_EventHandler::DispatchPlayerLocalSpawnEvent();
        Vantor::kx_EventHandler::CallOnMatchStart();
        Vantor::kx_EventHandler::onPlayerLand.Add(go, [this](float f) { lands.push_back(f); });
        Steps(30);
    }

    engine::GameObject* Box(const std::string& name, const engine::Vector3& centre, const engine::Vector3& size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(centre);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kDt);
    }
    // Steps until the condition holds, at most `limit` frames.
    template <class F>
    bool StepUntil(F&& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine.Tick(kDt);
        }
        return done();
    }
    engine::Vector3 Position() const { return player->transform()->position(); }
    void Place(const engine::Vector3& p) {
        player->transform()->SetPosition(p);
        Steps(40);
    }

    // The finger on the movement stick: `stick` in stick radii (y forward).
    void Stick(engine::Vector2 stick) {
        const engine::Vector2 centre{300, 300};
        if (!fingerDown) {
            input.BeginTouch(kFinger, centre);
            Steps(1);
            // Past the drag threshold first, so small deflections reach the stick too.
            input.MoveTouch(kFinger, centre + engine::Vector2{0, 60});
            Steps(1);
            fingerDown = true;
        }
        input.MoveTouch(kFinger, centre + stick * StickRadius());
        Steps(2);  // the stick moves in the frame's interface pass, after that frame's physics
    }
    // Screen pixels from the stick's centre to its full deflection: half its base.
    static float StickRadius() {
        for (auto* rect : engine::FindObjectsOfType<engine::ui::RectTransform>(true)) {
            const engine::Transform* parent = rect->transform()->parent();
            if (rect->gameObject()->name() == "Background" && parent && parent->gameObject()->name() == "Movement Area")
                return rect->WorldRect().width * 0.5f;
        }
        return 130.0f;
    }
    void ReleaseStick() {
        if (!fingerDown) return;
        input.EndTouch(kFinger);
        Steps(2);
        fingerDown = false;
    }
    int Lost() const { return (50 - health->ShieldHealth) + (100 - health->currentHealth); }
    void Heal() {
        health->ShieldHealth = 50;
        health->currentHealth = 100;
    }
    // Steps until grounded, then lets the landing run.
    bool Land(int limit = 600) {
        const bool landed = StepUntil([&] { return player->isGrounded(); }, limit);
        Steps(3);
        return landed;
    }

    static constexpr float kDt = 0.02f;
    static constexpr int kFinger = 11;
    engine::Vector3 spawn{0, 0.2f, 0};
    Vantor::kx_FirstPersonController* player = nullptr;
    Vantor::kx_PlayerHealthManager* health = nullptr;
    std::vector<float> lands;
    bool fingerDown = false;
};

}  // namespace playertest
