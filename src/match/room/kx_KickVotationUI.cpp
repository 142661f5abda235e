/*
 * Shows the kick vote on screen and passes a request from the scoreboard pop-up to the vote
 * manager; the counting and the decision are not made here. Open resets the window for a new vote,
 * SetCounters and OnVoted update it, and ShowResult writes the outcome and schedules Hide.
 * ShowResult uses the target name that Open stored, so Open has to come first.
 */
#include "match/room/kx_KickVotationUI.h"

#include <array>

#include "foundation/localization/kx_Localization.h"
#include "match/hud/kx_ScoreboardPopUpMenuBase.h"
#include "match/room/kx_KickVotation.h"
#include "platform/core/GameObject.h"
#include "platform/text/Format.h"

namespace Vantor {

namespace {
// Used when the language has no text for a role.
constexpr std::array<const char*, 7> kBuiltIn = {"{0} wants to kick a player", "Kick {0}?", "YES", "NO",
                                                 "You voted {0}", "{0} was kicked", "{0} was not kicked"};

// Labels may be left unassigned; a missing one is skipped and the rest of the window still
// updates.
void SetLabel(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void kx_KickVotationUI::Awake() {
    // ShowResult's Invoke and Open's CancelInvoke find Hide by this string, so all three must use
    // the same name.
    RegisterMethod("Hide", [this] { Hide(); });
}

void kx_KickVotationUI::OnEnable() {
    FetchLocaleStrings();
    // A language change only refills LocaleStrings; a label already on screen keeps its old text
    // until it is next written.
    if (kx_Localization* localization = kx_Localization::Instance())
        languageId_ = localization->OnLanguageChange.Add(this, [this](const auto&) { FetchLocaleStrings(); });
    menuId_ = kx_ScoreboardPopUpMenuBase::onScoreboardMenuAction.Add(this, [this](int option) {
        if (option == 0) RequestVotation();
    });
}

void kx_KickVotationUI::OnDisable() {
    if (kx_Localization* localization = kx_Localization::Instance()) localization->OnLanguageChange.Remove(languageId_);
    kx_ScoreboardPopUpMenuBase::onScoreboardMenuAction.Remove(menuId_);
}

void kx_KickVotationUI::FetchLocaleStrings() {
    if (kx_Localization* localization = kx_Localization::Instance())
        LocaleStrings = localization->GetTextArray(LocaleTextIDs);
}

std::string kx_KickVotationUI::Text(std::size_t index) const {
    // An empty entry counts as missing: if entry 4 is empty, the result is "You voted {0}". From
    // index 7 on there is no built-in text either, and the result is an empty string.
    if (index < LocaleStrings.size() && !LocaleStrings[index].empty()) return LocaleStrings[index];
    return index < kBuiltIn.size() ? kBuiltIn[index] : std::string();
}

void kx_KickVotationUI::RequestVotation() {
    // An assigned KickManager takes precedence over the one found in the scene.
    kx_KickVotation* manager = KickManager ? KickManager.get() : kx_KickVotation::Instance();
    if (manager) manager->RequestKick(kx_ScoreboardPopUpMenuBase::TargetPlayer);
}

void kx_KickVotationUI::Open(const std::string& requester, const std::string& target, bool showKeyHint) {
    // A result shown less than 3 s ago still has a Hide pending, which would close the window of
    // the new vote.
    CancelInvoke("Hide");
    CacheTargetName = target;
    SetLabel(TitleText, engine::Format(Text(0), requester));
    SetLabel(VotingText, engine::Format(Text(1), target));
    SetCounters(0, 0);
    SetLabel(VoteConfirmation, std::string());
    SetShown(KeyInfoUI, showKeyHint);
    SetShown(Window, true);
}

void kx_KickVotationUI::SetCounters(int yes, int no) {
    SetLabel(YesText, std::to_string(yes));
    SetLabel(NoText, std::to_string(no));
}

void kx_KickVotationUI::OnVoted(bool yes) {
    SetShown(KeyInfoUI, false);
    // The coloured word is built first because it then fills the {0} of text 4.
    const std::string word = yes ? "<color=green>" + Text(2) + "</color>" : "<color=red>" + Text(3) + "</color>";
    SetLabel(VoteConfirmation, engine::Format(Text(4), word));
}

void kx_KickVotationUI::ShowResult(bool kicked) {
    SetLabel(VoteConfirmation, engine::Format(Text(kicked ? 5 : 6), CacheTargetName));
    SetShown(KeyInfoUI, false);
    Invoke("Hide", 3);
}

void kx_KickVotationUI::Hide() { SetShown(Window, false); }

}  // namespace Vantor
