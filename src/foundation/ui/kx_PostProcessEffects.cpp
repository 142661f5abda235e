/*
 * Gives the profile to the volume on the same object at wake, then listens for effect changes
 * while enabled and writes each flag into the profile's matching settings. A listener_ of 0 means
 * not subscribed, which keeps a repeated OnEnable from adding a second listener.
 */
#include "foundation/ui/kx_PostProcessEffects.h"

#include "foundation/events/kx_EventHandler.h"
#include "platform/render/PostProcessEffects.h"
#include "platform/render/PostProcessVolume.h"

namespace Vantor {

void kx_PostProcessEffects::Awake() {
    if (auto* volume = GetComponent<engine::PostProcessVolume>()) volume->SetProfile(processProfile);
}

void kx_PostProcessEffects::OnEnable() {
    if (listener_) return;
    listener_ = kx_EventHandler::onEffectChange.Add(
        this, [this](bool ca, bool aa, bool bloom, bool ao, bool mb) { OnEffectChange(ca, aa, bloom, ao, mb); });
}

void kx_PostProcessEffects::OnDisable() {
    kx_EventHandler::onEffectChange.Remove(listener_);
    listener_ = 0;
}

void kx_PostProcessEffects::OnEffectChange(bool chromaticAberration, bool, bool bloom, bool ambientOcclusion,
                                           bool motionBlur) {
    if (!processProfile) return;
    auto apply = [&](auto* settings, bool on) {
        if (settings) settings->active = on;
    };
    // The pointers start as null, so an effect that TryGetSettings does not find in the profile is
    // skipped by apply and the others still follow their flags.
    engine::ChromaticAberration* ca = nullptr;
    engine::Bloom* b = nullptr;
    engine::AmbientOcclusion* ao = nullptr;
    engine::MotionBlur* mb = nullptr;
    processProfile->TryGetSettings(ca);
    processProfile->TryGetSettings(b);
    processProfile->TryGetSettings(ao);
    processProfile->TryGetSettings(mb);
    apply(ca, chromaticAberration);
    apply(b, bloom);
    apply(ao, ambientOcclusion);
    apply(mb, motionBlur);
}

}  // namespace Vantor
