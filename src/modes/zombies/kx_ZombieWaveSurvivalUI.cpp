/*
 * Switches the zombie mode's panels and writes its labels as the mode reports waves, counts and
 * deaths. Awake hides the panels, Initialize shows the display and resets its numbers, and then
 * OnPreparationPhase and OnRoundStart swap the preparation and remaining panels. Widget references
 * are tested before use, so a scene may leave them unset. Notices share one label and one
 * deadline, which Update polls.
 */
#include "modes/zombies/kx_ZombieWaveSurvivalUI.h"

#include "match/flow/kx_CountDownBase.h"
#include "match/flow/kx_TeamPlayerListBase.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

void kx_ZombieWaveSurvivalUI::Awake() {
    if (gameFinishUI) gameFinishUI->SetActive(false);
    if (waitingForRoundUI) waitingForRoundUI->SetActive(false);
    if (remainingUI) remainingUI->SetActive(false);
}

void kx_ZombieWaveSurvivalUI::Start() {
    // Only for the mode that plays: the others' displays stay hidden and leave the match's parts.
    if (Content && Content->activeSelf()) onTakeOver.Raise();
}

void kx_ZombieWaveSurvivalUI::Initialize() {
    if (Content) Content->SetActive(true);
    // Start may have raised this already when the content began active, so handlers must bear a
    // repeat.
    onTakeOver.Raise();
    if (gameFinishUI) gameFinishUI->SetActive(false);
    if (waitingForRoundUI) waitingForRoundUI->SetActive(false);
    UpdateWaveUI(0);
    UpdateRemainingUI(0);
    UpdateList(false);
}

void kx_ZombieWaveSurvivalUI::OnPreparationPhase() {
    UpdateList(false);
    if (remainingUI) remainingUI->SetActive(false);
    if (waitingForRoundUI) waitingForRoundUI->SetActive(false);
    if (preparationUI) preparationUI->SetActive(true);
}

void kx_ZombieWaveSurvivalUI::UpdateWaveUI(int waveCount) {
    // Index 4 reads "WAVE 5", and the label above the countdown "WAVE 5 STARTS IN".
    const std::string wave = "WAVE " + std::to_string(waveCount + 1);
    if (waveText) waveText->SetText(wave);
    if (waveInfoText) waveInfoText->SetText(wave + " STARTS IN");
}

void kx_ZombieWaveSurvivalUI::OnRoundStart(bool active) {
    SetCount(0);
    if (preparationUI) preparationUI->SetActive(!active);
    if (remainingUI) remainingUI->SetActive(active);
    // When a wave ends the list stays as it is until the next UpdateList.
    if (active) UpdateList(true);  // the wave's players
}

void kx_ZombieWaveSurvivalUI::UpdateRemainingUI(int remainingAI) {
    if (remainingZombiesText) remainingZombiesText->SetText(std::to_string(remainingAI < 0 ? 0 : remainingAI));
}

void kx_ZombieWaveSurvivalUI::SetCount(int count) {
    // The timer gets the raw count while the label is clamped: -1 shows as "0".
    if (kx_CountDownBase* timer = preparationTimerUI.get()) timer->SetCount(count);
    if (countdownText) countdownText->SetText(std::to_string(count < 0 ? 0 : count));
}

void kx_ZombieWaveSurvivalUI::ShowNotice(const std::string& text) {
    lastNotice_ = text;
    if (noticeText) noticeText->SetText(text);
    // A newer notice replaces both the text and the deadline; lastNotice_ outlives the label's
    // clearing.
    noticeHideAt_ = engine::Time::time() + noticeSeconds;
    engine::Debug::Log("Zombie notice: " + text);
}

void kx_ZombieWaveSurvivalUI::Update() {
    // The test for empty text keeps the label from being set again each frame.
    if (noticeText && !noticeText->text().empty() && engine::Time::time() >= noticeHideAt_) noticeText->SetText("");
}

void kx_ZombieWaveSurvivalUI::OnPlayerDeath(int actorNumber, int alivePlayers) {
    if (kx_TeamPlayerListBase* list = teamPlayersUI.get()) {
        const auto& room = engine::net::Network().CurrentRoom();
        // Without a room or a matching player no card changes, but the notice below is still
        // decided.
        if (const auto player = room ? room->GetPlayer(actorNumber) : nullptr) list->OnPlayerDeath(player);
    }
    if (alivePlayers == 1) ShowNotice("Sole Survivor");
}

void kx_ZombieWaveSurvivalUI::UpdateList(bool setAlive) {
    if (kx_TeamPlayerListBase* list = teamPlayersUI.get()) list->UpdateList(setAlive);
}

void kx_ZombieWaveSurvivalUI::ShowGameFinish(const std::string& text) {
    if (gameFinishUI) gameFinishUI->SetActive(true);
    if (gameFinishText) gameFinishText->SetText(text);
    engine::Debug::Log("Zombie game finish: " + text);
}

}  // namespace Vantor
