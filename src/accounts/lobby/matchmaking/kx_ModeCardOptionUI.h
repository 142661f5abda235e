#pragma once
// One mode card of the matchmaking window: the mode's name, its background,
// a solo or team sprite; hovering shows its description, a click searches.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/lobby/matchmaking/kx_MatchmakingProSettings.h"
#include "foundation/config/GameModeSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor::Addon::MatchMakingPro {

class kx_ModeCardOptionUI : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> modeNameText;
    engine::Ref<engine::ui::Image> backgroundImg, buttonImg, teamModeImg;
    engine::Ref<engine::GameObject> locked;
    std::vector<std::string> teamModeSprites;  // 0 solo, 1 team (sprite names)
    std::shared_ptr<engine::AudioClip> onHoverSound;
    engine::Ref<engine::AudioSource> audioSource;
    GameModeSettings cacheGameMode;
    std::optional<GameModeExtraInfo> extraInfo;

    void Awake() override;
    void Init(const GameModeSettings& mode);
    void OnClick();
    void OnHover();
    void OnClickRandom();
};

}  // namespace Vantor::Addon::MatchMakingPro
