#pragma once
// Switches the post-process effects of a profile from the settings: on the
// event bus's effect change, chromatic aberration, bloom, ambient occlusion
// and motion blur follow their flags (anti-aliasing is not applied here).

#include <memory>

#include "foundation/events/kx_Event.h"
#include "platform/render/PostProcessProfile.h"

namespace Vantor {

class kx_PostProcessEffects : public engine::Behaviour {
public:
    std::shared_ptr<engine::PostProcessProfile> processProfile;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnEffectChange(bool chromaticAberration, bool antiAliasing, bool bloom, bool ambientOcclusion,
                        bool motionBlur);

private:
    kx_ListenerId listener_ = 0;
};

}  // namespace Vantor
