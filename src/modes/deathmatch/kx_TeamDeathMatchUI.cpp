/*
 * Shows, hides and fills the panel with both team scores; kx_TeamDeathMatch calls ShowUp or Hide
 * when it learns whether it is the mode played, then SetScores on each score change.
 */
#include "modes/deathmatch/kx_TeamDeathMatchUI.h"

#include <string>

#include "foundation/net/kx_Extensions.h"
#include "foundation/types/SceneSingleton.h"

namespace Vantor::GameModes::TeamDeathMatch {

namespace {
thread_local engine::Ref<kx_TeamDeathMatchUI> t_instance;
}

kx_TeamDeathMatchUI* kx_TeamDeathMatchUI::Instance() { return FindCachedInScene(t_instance); }

void kx_TeamDeathMatchUI::ShowUp() {
    if (Content) Content->SetActive(true);
    // The colours are set here and not in SetScores, so graphics added to the lists later stay
    // untinted until the next ShowUp.
    for (const auto& g : Team1UI)
        if (g) g->SetColor(kx_Extensions::GetTeamColor(Team::Team1));
    for (const auto& g : Team2UI)
        if (g) g->SetColor(kx_Extensions::GetTeamColor(Team::Team2));
}

void kx_TeamDeathMatchUI::Hide() {
    if (Content) Content->SetActive(false);
}

void kx_TeamDeathMatchUI::SetScores(int team1, int team2) {
    if (Team1ScoreText) Team1ScoreText->SetText(std::to_string(team1));
    if (Team2ScoreText) Team2ScoreText->SetText(std::to_string(team2));
}

}  // namespace Vantor::GameModes::TeamDeathMatch
