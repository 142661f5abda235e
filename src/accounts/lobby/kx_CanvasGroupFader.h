#pragma once
// A full-screen layer (usually black) made opaque or transparent over time
// through the canvas group on its object.

#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {
class AnimationCurve;
}

namespace Vantor {

class kx_CanvasGroupFader : public engine::Behaviour {
public:
    float duration = 0.75f;
    // Alpha over the fade's progress 0..1 (ease-in-out from (0,0) to (1,1) when not set). Held by pointer
    // so that this header does not meet the animation headers' own wrap modes.
    std::shared_ptr<engine::AnimationCurve> fadeCurve;

    // Alpha of the group; a value above 0 also activates the object.
    void SetAlpha(float alpha);
    float Alpha();
    // Stop running fades, activate the object and fade over `length` seconds (`duration` when not above 0).
    // The callback runs when the fade is done; a fade-out then deactivates the object.
    engine::Coroutine FadeIn(float length, std::function<void()> callback = {});
    engine::Coroutine FadeOut(float length, std::function<void()> callback = {});
    bool IsFading() const { return fading_; }

private:
    engine::ui::CanvasGroup* Group();
    engine::Coroutine Fade(bool in, float length, std::function<void()> callback);
    static engine::Routine Run(engine::Ref<kx_CanvasGroupFader> self, bool in, float length,
                               std::function<void()> callback);

    engine::Ref<engine::ui::CanvasGroup> group_;
    engine::Coroutine running_;
    bool fading_ = false;
};

}  // namespace Vantor
