#pragma once
// The matchmaking window: page 0 the mode cards, page 1 the search with its
// state line, elapsed-time counter and cancel button.

#include <string>
#include <vector>

#include "accounts/lobby/matchmaking/kx_MatchmakingProSettings.h"
#include "foundation/ui/UIListHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace Vantor::Addon::MatchMakingPro {

class kx_MatchmakingProUI : public engine::Behaviour {
public:
    static kx_MatchmakingProUI* Instance();

    std::vector<engine::Ref<engine::GameObject>> windows;
    Internal::UIListHandler gameModesList;
    engine::Ref<engine::ui::Text> descriptionText, timeLapseText, stateText;
    engine::Ref<engine::GameObject> cancelMatchmakingBtn;
    std::shared_ptr<engine::AudioClip> gameModeSelectedSound;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Transform> rightSpaceRect;
    int matchmakingTime = 0;
    bool initialized = false;

    void Awake() override;
    void OnEnable() override;

    void ShowMatchmaking();
    void OnMatchFound();
    // Stops the counter and shows page 0.
    void CancelMatchmaking();
    void PreviewMode(const GameModeExtraInfo* info);
    // Upper-cased; nothing without a window.
    static void SetStateText(const std::string& text);
    void ShowPage(int page);

private:
    engine::Routine InitializeWhenCached();
    void CountStep();
};

}  // namespace Vantor::Addon::MatchMakingPro
