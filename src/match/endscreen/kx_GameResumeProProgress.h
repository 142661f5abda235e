#pragma once
// The level-progress view of the end-of-match screen: the match XP counted
// into the account level. Showing it goes straight to its final state.

#include <functional>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Vantor::Addon::GameResumePro {

class kx_GameResumePro;

class kx_GameResumeProProgress : public engine::Behaviour {
public:
    float fillBarDuration = 2;
    float newLevelFadeDuration = 0.3f;
    engine::Ref<engine::ui::Image> progressBarBase;
    engine::Ref<engine::ui::Slider> progressBarDifference;
    engine::Ref<engine::ui::Text> gainedXpText, relativeXpText, levelNameText;
    engine::Ref<kx_GameResumePro> resumeFetcher;
    int animationState = 0;  // 0 not started, 1 playing, -1 interrupted, 2 finished

    void Show(std::function<void()> callback);
    // The state the level sequence ends in, then the callback.
    void SkipToFinish();

private:
    std::function<void()> animationCallback_;
};

}  // namespace Vantor::Addon::GameResumePro
