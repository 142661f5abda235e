/*
 * Shows or hides the jetpack model and drives its flames and animator from OnUse. The model's
 * active state doubles as the record of whether a jetpack is worn.
 */
#include "player/jetpack/JettpackVisual.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace Vantor {

void JettpackVisual::EnableJetpackVFX(bool enable) {
    if (engine::GameObject* model = content.get()) model->SetActive(enable);
    // Flames are stopped even when the model is shown; Update starts them once OnUse changes.
    for (auto& entry : particleSystems)
        if (engine::ParticleSystem* particles = entry.get()) particles->Stop();
}

bool JettpackVisual::IsJetpackAlreadyEquipped() const {
    const engine::GameObject* model = content.get();
    return model && model->activeSelf();
}

void JettpackVisual::Update() {
    if (OnUse != lastOnUse) {
        for (auto& entry : particleSystems)
            if (engine::ParticleSystem* particles = entry.get()) {
                if (OnUse)
                    particles->Play(true);
                else
                    particles->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
            }
        lastOnUse = OnUse;
    }
    if (engine::Animator* a = animator.get())
        a->SetBool(OnUseBoolAnim, OnUse);
}

}  // namespace Vantor
