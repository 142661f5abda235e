#pragma once
// The kill-streak banner: shows the queued banners one after another (or the
// newest at once when a new streak overrides), with icon, text, sound and the
// headshot badge.

#include <optional>
#include <string>
#include <vector>

#include "foundation/update/kx_Behaviour.h"
#include "match/hud/killcam/kx_KillNotifierData.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {
class AnimationClip;
}

namespace Vantor {

class kx_KillNotifier : public kx_Behaviour {
    KX_BEHAVIOUR(kx_KillNotifier)
public:
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::ui::Image> KillLogo;
    engine::Ref<engine::ui::Text> KillText;
    engine::Ref<engine::ui::CanvasGroup> GlobalAlpha;
    std::shared_ptr<engine::AnimationClip> HideAnimation;
    // Entry 0 is the headshot badge.
    std::vector<engine::Ref<engine::GameObject>> secundarysNotifiers;
    bool isShowing = false;
    std::optional<KillStreakInfo> currentInfo;

    // The notifier of the loaded scenes (searched once and cached), or null.
    static kx_KillNotifier* Instance();

    void Awake() override;
    void Show();
    void Hide();

    // The banner text of an entry under the settings (upper-cased).
    static std::string BannerText(const KillStreakInfo& info, const kx_KillNotifierData& settings);

private:
    void HideParts();
    static engine::Routine Display(engine::Ref<kx_KillNotifier> self);
    engine::Ref<engine::AudioSource> audio_;
    engine::Coroutine display_;
    bool displaying_ = false;
};

}  // namespace Vantor
