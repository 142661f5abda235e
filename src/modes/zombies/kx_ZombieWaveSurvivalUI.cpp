#include "modes/zombies/kx_ZombieWaveSurvivalUI.h"

#include "modes/zombies/kx_ZombieWaveSurvival.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

void kx_ZombieWaveSurvivalUI::Initialize() {
    if (Content) Content->SetActive(true);
    if (gameFinishUI) gameFinishUI->SetActive(false);
    if (waitingForRoundUI) waitingForRoundUI->SetActive(false);
    UpdateWaveUI(0);
    UpdateRemainingUI(0);
}

void kx_ZombieWaveSurvivalUI::OnPreparationPhase() {
    if (preparationUI) preparationUI->SetActive(true);
    if (waitingForRoundUI) waitingForRoundUI->SetActive(false);
    UpdateList(true);
}

void kx_ZombieWaveSurvivalUI::UpdateWaveUI(int round) {
    if (waveText) waveText->SetText("WAVE " + std::to_string(round + 1));
}

void kx_ZombieWaveSurvivalUI::OnRoundStart(bool started) {
    if (preparationUI) preparationUI->SetActive(!started);
    if (started)
        UpdateList(true);  // the wave's players
    else
        UpdateRemainingUI(0);
}

void kx_ZombieWaveSurvivalUI::UpdateRemainingUI(int remaining) {
    if (!remainingText) return;
    remainingText->SetText(std::to_string(remaining < 0 ? 0 : remaining) + " ZOMBIES LEFT");
    // Shown while a wave has zombies to kill.
    remainingText->gameObject()->SetActive(remaining > 0);
}

void kx_ZombieWaveSurvivalUI::SetCount(int count) {
    if (countdownText) countdownText->SetText(std::to_string(count < 0 ? 0 : count));
}

void kx_ZombieWaveSurvivalUI::ShowNotice(const std::string& text) {
    lastNotice_ = text;
    if (noticeText) noticeText->SetText(text);
    noticeHideAt_ = engine::Time::time() + noticeSeconds;
    engine::Debug::Log("Zombie notice: " + text);
}

void kx_ZombieWaveSurvivalUI::Update() {
    if (noticeText && !noticeText->text().empty() && engine::Time::time() >= noticeHideAt_) noticeText->SetText("");
}

void kx_ZombieWaveSurvivalUI::OnPlayerDeath(int /*actorNumber*/, int alive) {
    UpdateList(false);
    if (alive == 1) ShowNotice("Sole Survivor");
}

void kx_ZombieWaveSurvivalUI::UpdateList(bool /*setAlive*/) {
    if (!teamListText) return;
    const kx_ZombieWaveSurvival* mode = kx_ZombieWaveSurvival::Instance();
    std::string list;
    if (mode)
        for (const auto& [actor, record] : mode->AlivePlayers) {
            (void)record;
            const auto& room = engine::net::Network().CurrentRoom();
            const auto player = room ? room->GetPlayer(actor) : nullptr;
            list += (list.empty() ? "" : "\n") + (player ? player->nickName() : "#" + std::to_string(actor));
        }
    teamListText->SetText(list);
}

void kx_ZombieWaveSurvivalUI::ShowGameFinish(const std::string& text) {
    if (gameFinishUI) gameFinishUI->SetActive(true);
    if (gameFinishText) gameFinishText->SetText(text);
    engine::Debug::Log("Zombie game finish: " + text);
}

}  // namespace Vantor
