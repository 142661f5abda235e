/*
 * Fills the round-finish screen with a winner line and a countdown, leaving out whichever widgets
 * are not assigned.
 */
#include "match/hud/kx_RoundFinishScreen.h"

#include <algorithm>

#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"

namespace Vantor::Runtime::UI::Layout {

void kx_RoundFinishScreen::Show(const std::string& winner, bool overrideText) {
    if (content) content->SetActive(true);
    if (!FinalWinnerText) return;
    // An overriding text, or one shown offline, appears exactly as passed, without suffix or upper
    // case.
    if (overrideText || kx_RoomNetwork::OfflineMode()) {
        FinalWinnerText->SetText(winner);
        return;
    }
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    // Missing room settings fall back to the round wording.
    const bool oneMatch = settings && settings->CurrentRoomInfo.roundStyle == RoundStyle::OneMacht;
    const std::string_view suffix = oneMatch ? kx_GameTexts::FinalWinner : kx_GameTexts::FinalRounds;
    FinalWinnerText->SetText(engine::ToUpper(engine::Format("{0} {1}", winner, std::string(suffix))));
}

void kx_RoundFinishScreen::Hide() {
    if (content) content->SetActive(false);
}

void kx_RoundFinishScreen::SetCountdown(int count) {
    // A count below zero, such as -1, shows as 0.
    if (FinalCountText) FinalCountText->SetText(std::to_string(std::max(count, 0)));
}

}  // namespace Vantor::Runtime::UI::Layout
