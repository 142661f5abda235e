/*
 * Ties together the parts of a zombie's body and takes it from living to dead. Initialize hands
 * the agent to the animation driver and arms the attack volumes, EnableAttackTrigger switches one
 * volume on or off during an attack, and OnDeath detaches the body and starts its ragdoll, sound
 * and removal. The parts are searched for on first use and cached, and each caller copes with one
 * that isn't found.
 */
#include "modes/zombies/kx_ZombieAIModel.h"

#include "modes/zombies/kx_ZombieAIAgent.h"
#include "modes/zombies/kx_ZombieAIAnimations.h"
#include "modes/zombies/kx_ZombieAIAttackTrigger.h"
#include "modes/zombies/kx_ZombieAudioManager.h"
#include "platform/core/Engine.h"
#include "player/health/kx_HitBoxManager.h"
#include "weapons/fx/kx_BasicGoreSystem.h"

namespace Vantor {

kx_ZombieAIAnimations* kx_ZombieAIModel::aiAnim() {
    // Passing true includes inactive children, so the driver is found even while its object is
    // switched off.
    if (!_aiAnim) _aiAnim = GetComponentInChildren<kx_ZombieAIAnimations>(true);
    return _aiAnim.get();
}

kx_BasicGoreSystem* kx_ZombieAIModel::goreSystem() {
    if (!_goreSystem) _goreSystem = GetComponentInChildren<kx_BasicGoreSystem>(true);
    return _goreSystem.get();
}

kx_HitBoxManager* kx_ZombieAIModel::hitboxManager() {
    // On the body's object, or on the zombie's object above it while the body is attached.
    if (!_hitBoxes) _hitBoxes = GetComponentInParent<kx_HitBoxManager>();
    return _hitBoxes.get();
}

kx_ZombieAudioManager* kx_ZombieAIModel::audioManager() {
    if (!_audioManager) _audioManager = GetComponent<kx_ZombieAudioManager>();
    return _audioManager.get();
}

void kx_ZombieAIModel::Initialize(kx_ZombieAIAgent* agent) {
    if (kx_ZombieAIAnimations* anim = aiAnim()) anim->Initialize(agent);
    // Both branches end in a temporary vector, whose life the const reference extends to the end
    // of the method.
    const auto& settings = agent ? agent->Settings()->attackSettings : std::vector<ZombieAttackSettings>{};
    for (std::size_t i = 0; i < attacks.size(); ++i) {
        kx_ZombieAIAttackTrigger* volume = attacks[i].enableObject.get();
        if (!volume) continue;
        volume->agent = agent;
        // A bonus of 10 and an attack damage of 20 give 30. Volumes and settings are paired by
        // index, so a volume beyond the settings list deals the bonus alone.
        volume->damage = (agent ? agent->additionalDamagePoints() : 0) + (i < settings.size() ? settings[i].attackDamage : 0);
        // Volumes start switched off and hurt nothing until EnableAttackTrigger turns them on.
        volume->gameObject()->SetActive(false);
    }
}

void kx_ZombieAIModel::EnableAttackTrigger(bool active, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= attacks.size()) return;
    if (kx_ZombieAIAttackTrigger* volume = attacks[static_cast<std::size_t>(index)].enableObject.get()) {
        // A volume turned on again while still on (an attack cut short by the next) hurts again.
        if (active) volume->damageWasApplied = false;
        volume->gameObject()->SetActive(active);
    }
}

void kx_ZombieAIModel::OnDeath(bool isHeadShot, float directionAngle) {
    // Death runs once; a second call would detach the body and schedule its removal again.
    if (dead_) return;
    dead_ = true;
    // The body stays where it fell while the zombie's object goes.
    transform()->SetParent(nullptr, true);
    if (kx_ZombieAIAnimations* anim = aiAnim()) anim->SetDeath(directionAngle);
    if (kx_ZombieAudioManager* audio = audioManager()) audio->PlayDeathSound();
    // An attack under way at the moment of death must not go on hurting from the corpse.
    for (const ZombieAttackInstance& attack : attacks)
        if (kx_ZombieAIAttackTrigger* volume = attack.enableObject.get()) volume->gameObject()->SetActive(false);
    if (kx_BasicGoreSystem* gore = goreSystem(); gore && isHeadShot) gore->OnDismemberment(engine::HumanBodyBones::Head);
    // The delay leaves time for the fall and the death sound, which both live on this body.
    engine::Destroy(gameObject(), kRemoveAfterDeath);
}

}  // namespace Vantor
