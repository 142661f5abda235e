/*
 * Turns a player's contact, touch, desktop input or shot into progress of the tutorial. Contact,
 * touch and input all end in OnEventTrigger, which closes one step and has the manager open the
 * next, or starts the countdown to the test match. Shots take a separate path: PlayAnimation
 * starts the tilt, Update advances it and Tilt reports the finished target to the manager. The
 * countdown also advances in Update, so this component must stay alive until StartTestMatch has
 * reloaded the scene.
 */
#include "modes/tutorial/zt_TutorialTrigger.h"

#include <cmath>
#include <string>

#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/prefs/TutorialProgress.h"
#include "modes/tutorial/zt_TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkService.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Format.h"
#include "player/input/kx_GameInput.h"

namespace Vantor {

void zt_TutorialTrigger::Awake() {
    if (TutorialProgress::IsOver()) engine::Destroy(this);
}

void zt_TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
    if (triggerType != TriggerType::Collider) return;
    // The tag is looked up on the root, so a collider on a child of the player's object counts
    // too.
    engine::Transform* root = other.transform()->root();
    if (!root || !root->gameObject()->CompareTag("Player")) return;
    OnEventTrigger();
}

void zt_TutorialTrigger::OnPointerDown(engine::ui::PointerEventData& /*eventData*/) {
    if (triggerType == TriggerType::Touch) OnEventTrigger();
}

void zt_TutorialTrigger::OnEventTrigger() {
    if (alreadyClicked) return;
    // Set before anything else, so another contact or input cannot run the step twice.
    alreadyClicked = true;
    zt_TutorialManager* manager = zt_TutorialManager::Instance();
    if (manager) manager->HideEffects(onEnd);
    engine::Debug::Log("Tutorial: " + gameObject()->name() + " ends " + std::string(DialogKeyName(onEnd)) + ", next " +
                       std::string(DialogKeyName(onNextStart)));
    if (onNextStart == DialogKey::TutorialOver) {
        // Stored before the reload: the new scene reads it in Awake to remove its triggers, and
        // the manager then opens with TestGame.
        zt_TutorialManager::SaveData();
        countingDown_ = true;
        CountDown();
        // The countdown lives on this trigger: it stays until the scene is reloaded.
        return;
    }
    // The delay runs after the old dialog has faded out, not from the moment of firing. With None
    // as the next step the panel just stays hidden.
    if (manager) manager->ShowDialog(onNextStart, delayBetweenEvents, 0, {});
    if (autoDestroy) engine::Destroy(this);
}

void zt_TutorialTrigger::PlayAnimation() {
    if (triggerType != TriggerType::Target || isHit) return;
    isHit = true;
    tilting_ = true;
}

void zt_TutorialTrigger::Update() {
    if (triggerType == TriggerType::Touch && !alreadyClicked && !kx_UtilityHelper::isMobile && DesktopActionDone())
        OnEventTrigger();
    if (countingDown_) CountDown();
    if (tilting_) Tilt();
}

bool zt_TutorialTrigger::DesktopActionDone() const {
    if (desktopAction == kLookAction) return kx_GameInput::MouseX() != 0 || kx_GameInput::MouseY() != 0;
    if (desktopAction == kAimAction) return kx_GameInput::Aim(GameInputType::Down);
    if (desktopAction == kWeaponChangeAction)
        for (int slot = 1; slot <= 4; ++slot)
            if (kx_GameInput::WeaponSlot(slot, GameInputType::Down)) return true;
    return false;
}

void zt_TutorialTrigger::CountDown() {
    if (leaving_) return;
    y -= engine::Time::deltaTime();
    // The frame that ends the countdown has y slightly below 0; fabs makes -0.01 print as 0
    // without a minus sign.
    if (zt_TutorialManager* manager = zt_TutorialManager::Instance())
        manager->ChangeNotificationText(engine::Format(kCountdownFormat, std::fabs(y)));
    if (y >= 0) return;
    // Stops further text changes and keeps the coroutine from being started again during its half
    // second of waiting.
    leaving_ = true;
    StartCoroutine(StartTestMatch());
}

engine::Routine zt_TutorialTrigger::StartTestMatch() {
    co_await engine::WaitForSeconds(0.5f);
    auto& net = engine::net::Network();
    if (net.InRoom()) {
        // Has to come before LeaveRoom, while the client is still in the room whose calls it
        // removes.
        if (const auto& local = net.LocalPlayer()) net.RemoveRPCs(local);
        net.LeaveRoom();
    }
    engine::Debug::Log("Tutorial: the test match starts");
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
}

void zt_TutorialTrigger::Tilt() {
    // The target turns 100 degrees per second, so it is down after about 0.9 s. x may run past 90,
    // but the angle applied is capped there.
    x += engine::Time::deltaTime() * 100;
    engine::Vector3 euler = transform()->localEulerAngles();
    euler.x = std::fmin(x, 90.0f);
    transform()->SetLocalEulerAngles(euler);
    if (x <= 90) return;
    // Cleared first, so each target is counted once; the manager counts the hit before the
    // listeners of onAnimationOver run.
    tilting_ = false;
    if (zt_TutorialManager* manager = zt_TutorialManager::Instance()) manager->OnTargetHit();
    onAnimationOver.Raise();
}

}  // namespace Vantor
