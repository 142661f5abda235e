/*
 * Holds one barricade's health and turns it into part states, sounds, events and the repair
 * prompt. ApplyDamage and RepairBarricade are the local entry points and send through the manager;
 * OnDamaged, OnRepaired and SetHealth are where the messages come back in. Each of those three
 * stores the health first and ends in UpdateParts, which compares it with what the parts show now.
 */
#include "modes/zombies/kx_ZWSBarricade.h"

#include <algorithm>

#include "foundation/net/kx_RoomNetwork.h"
#include "modes/zombies/ZombiePrompt.h"
#include "modes/zombies/kx_ZWSBarricadeManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_TouchHelper.h"

namespace Vantor {

namespace {

// Null stands for an empty list, and the callers then play nothing.
const std::string* Draw(const std::vector<std::string>& clips) {
    if (clips.empty()) return nullptr;
    return &clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
}

}  // namespace

const kx_ZWSBarricadeSettings& kx_ZWSBarricade::Config() const {
    // Static, so the returned reference stays valid for a barricade without a config.
    static const kx_ZWSBarricadeSettings defaults;
    return config ? *config : defaults;
}

int kx_ZWSBarricade::GetMaxHealth() const { return Config().maxHealth; }

void kx_ZWSBarricade::Awake() {
    kx_Behaviour::Awake();
    if (!config) config = kx_ZWSBarricadeSettings::Load();
    touchHelper = kx_TouchHelper::Instance();
    if (kx_ZWSBarricadeManager* manager = kx_ZWSBarricadeManager::Instance()) ID = manager->RegisterBarricade(this);
}

// Until this or a sync has run, health is 0 and IsAlive is false. A synced 40 that came first is
// kept; otherwise the health becomes the maximum, 100 by default.
void kx_ZWSBarricade::Start() {
    // A newcomer's health may have arrived first.
    if (!started_) health = GetMaxHealth();
    started_ = true;
    UpdateParts();
}

// The focus is cleared too, so the prompt does not return on enabling until the player's ray finds
// the barricade again.
void kx_ZWSBarricade::OnDisable() {
    isFocused = false;
    ShowPrompt(false);
    kx_Behaviour::OnDisable();
}

engine::Vector3 kx_ZWSBarricade::GetAttackPosition() {
    return transform()->TransformPoint(Config().attackPositionOffset.vector());
}

engine::Vector3 kx_ZWSBarricade::GetAttackRotationLookAt() {
    return transform()->TransformPoint(Config().attackLookAtPositionOffset.vector());
}

void kx_ZWSBarricade::ApplyDamage(int damage) {
    if (!kx_RoomNetwork::IsMasterClient()) return;
    health -= damage;
    // The resulting health is sent, not the hit, so a receiver ends up right whatever value it
    // held before.
    if (kx_ZWSBarricadeManager* manager = kx_ZWSBarricadeManager::Instance()) manager->SendDamage(ID, health);
}

void kx_ZWSBarricade::RepairBarricade() {
    const float now = engine::Time::time();
    // Holding the input calls this on each update, and the interval thins that out: with 1 second,
    // a repair at 10.0 lets the next through at 11.0. The first one passes because lastRepair
    // starts at minus infinity.
    if (now < lastRepair + Config().repairInterval || !CanRepair()) return;
    if (kx_ZWSBarricadeManager* manager = kx_ZWSBarricadeManager::Instance()) manager->SendRepair(ID, Config().repairAmount);
    lastRepair = now;
}

void kx_ZWSBarricade::SetHealth(int value) {
    started_ = true;
    health = value;
    // A newcomer's listeners thus also learn of a barricade that fell before they joined.
    if (health <= 0) onBarricadeDestroyed.Raise();
    UpdateParts();
}

void kx_ZWSBarricade::OnDamaged(int newHealth) {
    health = newHealth;
    // A hit is silent while the source is still playing, so quick hits do not pile up.
    if (engine::AudioSource* source = soundSource.get(); source && !source->isPlaying())
        if (const std::string* clip = Draw(damageSounds)) source->PlayOneShot(engine::AudioClip::Create(*clip, 0.5f));
    // Raised again for each further hit at or below zero, so listeners must bear repeats.
    if (health <= 0) onBarricadeDestroyed.Raise();
    UpdateParts();
}

// With a maximum of 100 and a first threshold of 75, a repair of 25 at health 60 gives 85, which
// is past 75 and so becomes 100. At 40 it gives 65 and stays there.
void kx_ZWSBarricade::OnRepaired(int amount) {
    health = std::clamp(health + amount, 0, GetMaxHealth());
    // Past the first part's threshold the barricade is whole again. Without parts there is no
    // threshold to pass.
    if (!barricadeObjects.empty() && barricadeObjects.front().activeAtHealth < static_cast<float>(health))
        health = GetMaxHealth();
    onBarricadeRepaired.Raise();
    UpdateParts();
}

void kx_ZWSBarricade::UpdateParts() {
    for (BarricadeObjects& part : barricadeObjects) {
        // With thresholds 75, 50 and 25, a health of 50 breaks the first two parts and leaves the
        // third whole.
        const bool broken = part.activeAtHealth >= static_cast<float>(health);
        // Acting on changes alone keeps a repeated call from restarting animations and sounds.
        if (broken == part.isDestroyed) continue;
        if (engine::Animator* animator = part.animator.get())
            animator->Play(broken ? "Destroy" : "Repair");
        else if (engine::GameObject* object = part.object.get())
            object->SetActive(!broken);
        Play(broken ? part.destroySound : part.repairSound);
        part.isDestroyed = broken;
    }
}

void kx_ZWSBarricade::Play(const std::vector<std::string>& clips) {
    engine::AudioSource* source = soundSource.get();
    if (!source) return;
    if (const std::string* clip = Draw(clips)) source->PlayOneShot(engine::AudioClip::Create(*clip, 0.5f));
}

void kx_ZWSBarricade::OnUpdate() {
    const bool repairable = isFocused && CanRepair();
    ShowPrompt(repairable);
    if (repairable && kx_GameInput::Interact(GameInputType::Hold)) RepairBarricade();
}

void kx_ZWSBarricade::ShowPrompt(bool show) {
    // All barricades share one prompt text, so one that did not show it must not hide it for
    // another.
    if (show == promptShown_) return;
    promptShown_ = show;
    if (!show) {
        ZombiePrompt::Hide(kRepairPrompt);
        return;
    }
    // The prompt may outlive the barricade; through this reference a late press does nothing.
    engine::Ref<kx_ZWSBarricade> self(this);
    ZombiePrompt::Show(kRepairPrompt, [self] {
        if (kx_ZWSBarricade* barricade = self.get()) barricade->RepairBarricade();
    });
}

}  // namespace Vantor
