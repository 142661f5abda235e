#pragma once
// The zombie mode's display: the wave number, the zombies remaining, the
// preparation countdown, a notice line ("Wave 1 Started", "Sole Survivor"),
// the waiting-for-the-next-wave panel and the game-over panel with its text.
// Each notice is also written to the log, so that a run shows the waves.

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_ZombieWaveSurvivalUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::ui::Text> waveText;
    engine::Ref<engine::ui::Text> remainingText;
    engine::Ref<engine::ui::Text> countdownText;
    engine::Ref<engine::ui::Text> noticeText;
    engine::Ref<engine::GameObject> preparationUI;
    engine::Ref<engine::GameObject> waitingForRoundUI;
    engine::Ref<engine::GameObject> gameFinishUI;
    engine::Ref<engine::ui::Text> gameFinishText;
    engine::Ref<engine::ui::Text> teamListText;
    float noticeSeconds = 4;  // how long a notice stays on the screen

    // The mode claimed the match: the display shows.
    void Initialize();
    void OnPreparationPhase();
    // `round` is the wave index; the display shows it from 1.
    void UpdateWaveUI(int round);
    // A wave begins (true) or ends (false): the countdown hides or the remaining count clears.
    void OnRoundStart(bool started);
    // The zombies left to kill; hidden when none are.
    void UpdateRemainingUI(int remaining);
    void SetCount(int count);
    void ShowNotice(const std::string& text);
    // A player died; `alive` players are left ("Sole Survivor" for the last one).
    void OnPlayerDeath(int actorNumber, int alive);
    // Rewrites the team list from the mode's living players.
    void UpdateList(bool setAlive);
    void ShowGameFinish(const std::string& text);
    // Clears a notice once its time is up.
    void Update() override;

    const std::string& lastNotice() const { return lastNotice_; }

private:
    std::string lastNotice_;
    float noticeHideAt_ = 0;
};

}  // namespace Vantor
