#pragma once
// The level-progress view of the end-of-match screen: the match XP counted
// into the account level one level at a time, with the bar sound, a flash
// when a bar completes and the "new-level" sound when the next level's bar
// starts. Disabled while playing, it shows the final state when enabled again.

#include <array>
#include <functional>
#include <memory>

#include "foundation/audio/kx_AudioBank.h"
#include "match/endscreen/kx_GRLevelBox.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine {
class AnimationCurve;
}

namespace Vantor::Addon::GameResumePro {

class kx_GameResumePro;

class kx_GameResumeProProgress : public engine::Behaviour {
public:
    float fillBarDuration = 2;
    float newLevelFadeDuration = 0.3f;
    // Alpha of the bar group over the flash's time 0..1 (1 throughout when not set).
    std::shared_ptr<engine::AnimationCurve> barCompleteAlpha;
    Audio::kx_AudioBank audioBank;  // "bar" and "new-level"
    engine::Ref<engine::ui::Image> progressBarBase;
    engine::Ref<engine::ui::Slider> progressBarDifference;
    engine::Ref<engine::ui::Text> gainedXpText, relativeXpText, levelNameText;
    engine::Ref<kx_GameResumePro> resumeFetcher;
    engine::Ref<engine::ui::CanvasGroup> barAlpha;
    // [0] the level being filled, [1] the level after it.
    std::array<engine::Ref<kx_GRLevelBox>, 2> levelBoxes;
    engine::Ref<engine::AudioSource> audioSource;
    int animationState = 0;  // 0 not started, 1 playing, -1 interrupted, 2 finished

    void OnEnable() override;
    void OnDisable() override;

    void Show(std::function<void()> callback);
    // The state the level sequence ends in, then the callback.
    void SkipToFinish();

    // A score's progress from its level to the next, 0..1; full at the last level.
    static float Fraction(int score);
    // The score between the level at `index` and the one before it (0 without levels).
    static int Span(int index);

private:
    void SetupInit();
    engine::Routine PlayProgressSequence();
    engine::Routine NewLevelSequence();
    void SetFlash(float t);
    float FlashStep(float t) const;
    void SetBoxes(int levelIndex);
    int Stat(const char* key) const;
    void Finish();

    std::function<void()> animationCallback_;
};

}  // namespace Vantor::Addon::GameResumePro
