/*
 * Shows both teams' captures and tints the texts and flag images in the team colours. The HUD's
 * mask event keeps hudMask current from Awake on, and ShowUp reads it at the moment it is called.
 * Each widget is optional and skipped when it isn't assigned.
 */
#include "modes/ctf/kx_CaptureOfFlagUI.h"

#include <string>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/types/SceneSingleton.h"

namespace Vantor::GameModes::CaptureOfFlag {

namespace {
thread_local engine::Ref<kx_CaptureOfFlagUI> t_instance;
}

kx_CaptureOfFlagUI* kx_CaptureOfFlagUI::Instance() { return FindCachedInScene(t_instance); }

void kx_CaptureOfFlagUI::Awake() {
    kx_EventHandler::onUIMaskChanged.Add(this, [this](RoomUILayers mask) { hudMask = mask; });
}

// The handler added in Awake captures this, so it must be gone before the object is.
void kx_CaptureOfFlagUI::OnDestroy() { kx_EventHandler::onUIMaskChanged.RemoveAll(this); }

void kx_CaptureOfFlagUI::ShowUp() {
    // The mask is a set of bits, so the one layer is singled out with &. The colours below are set
    // even if the panel stays closed.
    const bool topBoard = (static_cast<int>(hudMask) & static_cast<int>(RoomUILayers::TopScoreBoard)) != 0;
    if (topBoard && Content) Content->SetActive(true);
    const auto team1 = kx_Extensions::GetTeamColor(Team::Team1);
    const auto team2 = kx_Extensions::GetTeamColor(Team::Team2);
    if (Team1ScoreText) Team1ScoreText->SetColor(team1);
    if (FlagImg1) FlagImg1->SetColor(team1);
    if (Team2ScoreText) Team2ScoreText->SetColor(team2);
    if (FlagImg2) FlagImg2->SetColor(team2);
}

void kx_CaptureOfFlagUI::Hide() {
    if (Content) Content->SetActive(false);
}

void kx_CaptureOfFlagUI::SetScores(int team1, int team2) {
    if (Team1ScoreText) Team1ScoreText->SetText(std::to_string(team1));
    if (Team2ScoreText) Team2ScoreText->SetText(std::to_string(team2));
}

}  // namespace Vantor::GameModes::CaptureOfFlag
