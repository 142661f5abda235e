#pragma once
// The kick vote's window: who asks, who is voted on, the counters, the key
// hint, the local player's choice and the result.

#include <string>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_KickVotation;

class kx_KickVotationUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Window;
    engine::Ref<engine::ui::Text> TitleText, VotingText, YesText, NoText, VoteConfirmation;
    engine::Ref<engine::GameObject> KeyInfoUI;
    std::string CacheTargetName;
    engine::Ref<kx_KickVotation> KickManager;
    // Title, voting line, yes, no, confirmation, kicked, not kicked.
    std::vector<int> LocaleTextIDs = {54, 55, 110, 111, 56, 52, 53};
    std::vector<std::string> LocaleStrings;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The scoreboard pop-up's first option: a vote against the pop-up's selected player.
    void RequestVotation();

    // The vote opened: `requester` asks to kick `target`; the key hint unless the vote is against us.
    void Open(const std::string& requester, const std::string& target, bool showKeyHint);
    void SetCounters(int yes, int no);
    // The local player voted.
    void OnVoted(bool yes);
    // The vote ended: the result with the target's name, hidden after 3 s.
    void ShowResult(bool kicked);
    void Hide();

    // The localized text of role `index`, or the built-in one when the language lacks it.
    std::string Text(std::size_t index) const;

private:
    void FetchLocaleStrings();

    kx_ListenerId languageId_ = 0, menuId_ = 0;
};

}  // namespace Vantor
