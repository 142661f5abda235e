#pragma once
// The round-finish screen: the winner and the seconds left to the next round
// or to the end of the match.

#include "match/flow/MatchScreens.h"
#include "platform/ui/Text.h"

namespace Vantor::Runtime::UI::Layout {

class kx_RoundFinishScreen : public kx_RoundFinishScreenBase {
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Text> FinalUIText, FinalCountText, FinalWinnerText;

    // Shows the content; online and without overrideText the winner reads "<WINNER> WON THIS MATCH!"
    // (one-match rooms) or "<WINNER> WON THIS ROUND!".
    void Show(const std::string& winner, bool overrideText) override;
    void Hide() override;
    void SetCountdown(int count) override;
};

}  // namespace Vantor::Runtime::UI::Layout
