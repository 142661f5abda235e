/*
 * Puts the leader's name into the gun race label and switches the display's content on and off. An
 * unassigned label or content object is skipped, so the calls may come before the scene is wired.
 */
#include "modes/gunrace/kx_GunRaceUI.h"

#include "foundation/localization/kx_GameTexts.h"
#include "foundation/types/SceneSingleton.h"
#include "platform/text/Format.h"

namespace Vantor::GameModes::GunRace {

namespace {
thread_local engine::Ref<kx_GunRaceUI> t_instance;
}

kx_GunRaceUI* kx_GunRaceUI::Instance() { return FindCachedInScene(t_instance); }

void kx_GunRaceUI::SetScores(const VantorPlayer& bestPlayer) {
    if (ScoreText) ScoreText->SetText(engine::Format(kx_GameTexts::PlayerStart, bestPlayer.Name));
}

void kx_GunRaceUI::ShowUp() {
    if (Content) Content->SetActive(true);
}

void kx_GunRaceUI::Hide() {
    if (Content) Content->SetActive(false);
}

}  // namespace Vantor::GameModes::GunRace
