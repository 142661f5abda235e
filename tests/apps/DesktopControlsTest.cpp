// The runner's desktop controls on a real window: SDL events pushed into the
// window's queue reach the local player through the input facade as a
// keyboard and mouse would. With --desktop, W held for two seconds walks the
// player, a mouse movement of 200 pixels turns it and a click fires one shot;
// the phone build (the default) takes the same input and nothing moves.
// Runs on an X display (CTest starts it under Xvfb); skipped without one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "RunnerSession.h"
#include "accounts/lobby/zt_OfflineModeManager.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"

namespace fs = std::filesystem;
using namespace Vantor;

namespace {

struct Outcome {
    std::string failure;  // empty when the run reached the match
    float walked = 0;     // metres on the ground while W was held
    float turned = 0;     // degrees of heading after the mouse movement
    int shots = 0;        // rounds the click took from the magazine
    bool touchControlsDrawn = false;
};

engine::Transform* Player() {
    kx_GameManager* manager = kx_GameManager::Instance();
    engine::GameObject* player = manager ? manager->LocalPlayer.get() : nullptr;
    return player ? player->transform() : nullptr;
}

kx_Gun* Gun() {
    kx_GameManager* manager = kx_GameManager::Instance();
    kx_PlayerReferences* refs = manager ? manager->LocalPlayerReferences.get() : nullptr;
    kx_GunManager* guns = refs ? refs->gunManager.get() : nullptr;
    return guns ? guns->GetCurrentWeapon() : nullptr;
}

void Push(SDL_Event e) { SDL_PushEvent(&e); }

void Key(SDL_Keycode key, SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = code;
    Push(e);
}

void MouseMove(int x, int y, int dx) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    Push(e);
}

void Click(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}

// One offline match in a window, without bots, driven by pushed events.
Outcome Play(bool desktop, const fs::path& profile) {
    Outcome outcome;
    vantor::RunnerOptions options;
    options.window = true;
    options.desktop = desktop;
    options.offlineMatch = true;
    options.matchTime = 300;
    options.width = 640;
    options.height = 360;
    options.profileDir = profile.string();
    vantor::RunnerSession session(options);
    if (session.failure() != 0) {
        outcome.failure = "the session did not start";
        return outcome;
    }
    zt_OfflineModeManager::OfflineModeRoomInfo::WithBots = false;  // nobody to shoot the player or be shot
    const float dt = 1.0f / 60.0f;
    auto frames = [&](int n) {
        for (int i = 0; i < n && session.running(); ++i) session.Frame(dt);
    };
    for (int i = 0; i < 60 * 40 && !(Player() && Gun() && kx_MatchTimeManagerBase::HaveTimeStarted()); ++i)
        session.Frame(dt);
    if (!Player() || !Gun()) {
        outcome.failure = "no local player with a gun";
        return outcome;
    }
    frames(60);  // the weapon is drawn
    for (engine::ui::Canvas* canvas : engine::FindObjectsOfType<engine::ui::Canvas>(true))
        if (canvas->gameObject()->name().find("Controls") != std::string::npos)
            outcome.touchControlsDrawn = outcome.touchControlsDrawn || canvas->isActiveAndEnabled();

    const engine::Vector3 start = Player()->position();
    Key(SDLK_w, SDL_SCANCODE_W, true);
    frames(120);
    Key(SDLK_w, SDL_SCANCODE_W, false);
    frames(30);
    const engine::Vector3 end = Player()->position();
    outcome.walked = std::hypot(end.x - start.x, end.z - start.z);

    const float heading = Player()->eulerAngles().y;
    for (int k = 1; k <= 10; ++k) {
        MouseMove(320 + 20 * k, 180, 20);
        frames(1);
    }
    frames(30);
    float turn = std::fmod(std::fabs(Player()->eulerAngles().y - heading), 360.0f);
    outcome.turned = std::min(turn, 360.0f - turn);

    frames(30);
    kx_Gun* gun = Gun();
    const int before = gun ? gun->bulletsLeft() : -1;
    Click(320, 180, true);
    frames(1);
    Click(320, 180, false);
    frames(30);
    gun = Gun();
    outcome.shots = gun ? before - gun->bulletsLeft() : -1;
    return outcome;
}

// Each run on a thread of its own: a client's statics are per thread.
Outcome PlayOnItsThread(bool desktop, const fs::path& profile) {
    Outcome outcome;
    std::thread([&] { outcome = Play(desktop, profile); }).join();
    return outcome;
}

TEST(DesktopControls, KeysAndMouseMoveTurnAndFireOnlyOnTheDesktop) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (CTest runs this under Xvfb)";
    const fs::path profile = fs::temp_directory_path() / ("vantor-desktop-" + std::to_string(::getpid()));
    fs::remove_all(profile);

    const Outcome desktop = PlayOnItsThread(true, profile / "desktop");
    ASSERT_TRUE(desktop.failure.empty()) << desktop.failure;
    EXPECT_GE(desktop.walked, 2.0f) << "W held for 2 s";
    EXPECT_GE(desktop.turned, 5.0f) << "200 px of mouse movement";
    EXPECT_EQ(desktop.shots, 1) << "one click, one round";
    EXPECT_FALSE(desktop.touchControlsDrawn) << "the desktop shows no on-screen stick or buttons";

    const Outcome phone = PlayOnItsThread(false, profile / "phone");
    ASSERT_TRUE(phone.failure.empty()) << phone.failure;
    std::printf("desktop: walked %.2f m, turned %.1f degrees, %d shot(s); phone: walked %.2f m, turned %.1f degrees, "
                "%d shot(s)\n",
                desktop.walked, desktop.turned, desktop.shots, phone.walked, phone.turned, phone.shots);
    EXPECT_LT(phone.walked, 0.1f) << "the phone build walks with its on-screen stick only";
    EXPECT_LT(phone.turned, 0.5f) << "and looks with its touch pad";
    EXPECT_EQ(phone.shots, 0) << "and fires with its fire button";
    EXPECT_TRUE(phone.touchControlsDrawn);
    fs::remove_all(profile);
}

}  // namespace
