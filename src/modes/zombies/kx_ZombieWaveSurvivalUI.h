#pragma once
// The zombie mode's display, in place of the match timer and score goal: the
// wave number and the "starts in" label, the zombies remaining, the
// preparation countdown, short notices ("Wave 1 Started", "Sole Survivor"),
// the waiting-for-the-next-wave panel, the game-over panel and the player
// list with a card per player. Each notice is also written to the log, so
// that a run shows the waves.

#include <string>

#include "foundation/events/kx_Event.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_CountDownBase;
class kx_TeamPlayerListBase;

class kx_ZombieWaveSurvivalUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Content;  // the whole display, shown once the mode claims the match
    engine::Ref<engine::ui::Text> waveText;
    engine::Ref<engine::GameObject> remainingUI;
    engine::Ref<engine::ui::Text> remainingZombiesText;
    engine::Ref<engine::ui::Text> waveInfoText;
    engine::Ref<engine::ui::Text> noticeText;
    engine::Ref<kx_CountDownBase> preparationTimerUI;  // optional; the countdown label serves without it
    engine::Ref<engine::GameObject> preparationUI;
    engine::Ref<engine::ui::Text> countdownText;
    engine::Ref<kx_TeamPlayerListBase> teamPlayersUI;
    engine::Ref<engine::GameObject> waitingForRoundUI;
    engine::Ref<engine::GameObject> gameFinishUI;
    engine::Ref<engine::ui::Text> gameFinishText;
    float noticeSeconds = 4;  // how long a notice stays on the screen
    // Raised when the display takes the match's place (its first frame once shown, and each
    // Initialize): the scene hides the match's timer, goal and start countdown.
    kx_Event<> onTakeOver;

    void Awake() override;
    void Start() override;
    // The mode claimed the match: the display shows, the match's own timer, goal and start
    // countdown go.
    void Initialize();
    void OnPreparationPhase();
    // `waveCount` is the wave index; the display shows it from 1.
    void UpdateWaveUI(int waveCount);
    // A wave begins (true) or ends (false): the countdown clears, the remaining panel shows or hides.
    void OnRoundStart(bool active);
    void UpdateRemainingUI(int remainingAI);
    void SetCount(int count);
    void ShowNotice(const std::string& text);
    // A player died; `alivePlayers` are left ("Sole Survivor" for the last one).
    void OnPlayerDeath(int actorNumber, int alivePlayers);
    void UpdateList(bool setAlive);
    void UpdateTeamList(bool forceAlive) { UpdateList(forceAlive); }
    void ShowGameFinish(const std::string& text);
    // Clears a notice once its time is up.
    void Update() override;

    const std::string& lastNotice() const { return lastNotice_; }

private:
    std::string lastNotice_;
    float noticeHideAt_ = 0;
};

}  // namespace Vantor
