/*
 * Turns the local player's look at a closed area into a prompt, and an interact press or a click
 * on the prompt into an unlock. The ray callbacks only set the focus; OnUpdate makes the prompt
 * follow it. SetUnlock does the opening for local unlocks and for those the manager receives, so
 * both have the same effects.
 */
#include "modes/zombies/kx_PurchasableArea.h"

#include "modes/zombies/ZombiePrompt.h"
#include "modes/zombies/kx_PurchasableAreaManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "player/input/kx_GameInput.h"

namespace Vantor {

void kx_PurchasableArea::Awake() {
    kx_Behaviour::Awake();
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (kx_PurchasableAreaManager* manager = kx_PurchasableAreaManager::Instance()) ID = manager->RegisterArea(this);
}

void kx_PurchasableArea::OnEnable() { kx_Behaviour::OnEnable(); }

void kx_PurchasableArea::OnDisable() {
    isFocused = false;
    // The prompt has to be taken down here, as OnUpdate no longer does it while the area is
    // disabled.
    ShowPrompt(false);
    kx_Behaviour::OnDisable();
}

void kx_PurchasableArea::OnRayDetectedByPlayer() {
    if (!IsUnlocked) isFocused = true;
}

void kx_PurchasableArea::UnlockArea() {
    if (IsUnlocked) return;
    // Opening comes before sending, so the area is already open when its own message returns.
    SetUnlock();
    if (kx_PurchasableAreaManager* manager = kx_PurchasableAreaManager::Instance()) manager->SendUnlock(ID);
}

void kx_PurchasableArea::SetUnlock() {
    // The unlocking machine's own message comes back, and two players may unlock at once:
    // the area reacts once.
    if (IsUnlocked) return;
    IsUnlocked = true;
    if (engine::Animator* a = animator.get()) a->SetBool("unlocked", true);
    isFocused = false;
    ShowPrompt(false);
    if (engine::AudioSource* source = audioSource.get(); source && !unlockedClip.empty())
        source->PlayOneShot(engine::AudioClip::Create(unlockedClip, 1.0f));
    ++reactions_;
    onUnlocked.Raise();
}

void kx_PurchasableArea::OnUpdate() {
    ShowPrompt(isFocused && !IsUnlocked);
    // Tested after ShowPrompt has brought the flag up to date, so a press counts only while this
    // area's prompt is up.
    if (promptShown_ && kx_GameInput::Interact(GameInputType::Down)) UnlockArea();
}

void kx_PurchasableArea::ShowPrompt(bool show) {
    // OnUpdate calls this every time it runs; only a change may raise the prompt events.
    if (show == promptShown_) return;
    promptShown_ = show;
    if (!show) {
        ZombiePrompt::Hide(kOpenPrompt);
        return;
    }
    // The click can come after the area is destroyed, so the action holds a reference it checks
    // instead of the bare pointer.
    engine::Ref<kx_PurchasableArea> self(this);
    ZombiePrompt::Show(kOpenPrompt, [self] {
        if (kx_PurchasableArea* area = self.get()) area->UnlockArea();
    });
}

}  // namespace Vantor
