#pragma once
// The sniper scope overlay: the scope sprite over the whole screen, faded in
// when the weapon reaches its aim and out when it leaves it.

#include "match/hud/kx_ScopeUIBase.h"
#include "platform/core/Routine.h"
#include "platform/math/AnimationCurve.h"

namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace Vantor::Runtime::UI {

class kx_ScopeUI : public kx_ScopeUIBase {
    KX_BEHAVIOUR(kx_ScopeUI)
public:
    engine::AnimationCurve transitionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Image> scopeImage;
    engine::Ref<engine::ui::CanvasGroup> scopeAlpha;

    void SetActive(bool active) override;
    void SetupWeapon(kx_SniperScopeBase* weapon) override;
    void Crossfade(bool fadeIn, float speed, float delay, std::function<void()> onFinish,
                   std::function<void()> onStart) override;

    bool isFading() const { return fading_; }

private:
    static engine::Routine Fade(engine::Ref<kx_ScopeUI> self, bool fadeIn, float speed, float delay,
                                std::function<void()> onFinish, std::function<void()> onStart);
    void SetAlpha(float alpha);
    float Alpha() const;
    void ShowContent(bool show);

    engine::Coroutine fade_;
    bool fading_ = false;
};

}  // namespace Vantor::Runtime::UI
