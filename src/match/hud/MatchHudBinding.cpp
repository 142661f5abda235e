/*
 * Routes the match's HUD events to whichever hub exists at the moment an event fires. BindMatchHud
 * adds the handlers once per thread, and since they keep no hub pointer they need no rebinding
 * when the scene changes. Handlers that give orders go through ToHub, which drops the event when
 * there is no hub. Those that answer a question look the hub up themselves and return null without
 * one, except askTimeText, which calls a static function of the hub's class.
 */
#include "match/hud/MatchHudBinding.h"

#include "foundation/events/kx_HudEvents.h"
#include "match/hud/kx_PlayerUIBank.h"
#include "match/hud/kx_UIReferences.h"
#include "platform/core/GameObject.h"

namespace Vantor {

namespace {

// Runs the call before returning, which is why the handlers can pass lambdas that capture their
// arguments by reference.
template <class Call>
void ToHub(Call&& call) {
    if (kx_UIReferences* hub = kx_UIReferences::Instance()) call(*hub);
}

}  // namespace

void BindMatchHud() {
    // The events live per thread, as the clients do; one binding a thread serves every
    // scene on it, since each call looks the hub up in the running client.
    thread_local bool bound = false;
    // A later call on the same thread stops here; otherwise the same handlers would be added
    // again.
    if (bound) return;
    bound = true;
    using E = kx_HudEvents;
    using Hub = kx_UIReferences;
    E::onShowMenu.Add(nullptr, [](bool show) { ToHub([&](Hub& hub) { hub.ShowMenu(show); }); });
    E::onAutoTeam.Add(nullptr, [](bool on) { ToHub([&](Hub& hub) { hub.AutoTeam(on); }); });
    E::onSetUpUI.Add(nullptr, [] { ToHub([](Hub& hub) { hub.SetUpUI(); }); });
    E::onSetUpJoinButtons.Add(nullptr, [] { ToHub([](Hub& hub) { hub.SetUpJoinButtons(true); }); });
    E::askTimeText.Add(nullptr, [] { return Hub::BankTimeText(); });
    E::onWaitingPlayersText.Add(nullptr, [](const std::string& text, bool show) {
        ToHub([&](Hub& hub) { hub.SetWaitingPlayersText(text, show); });
    });
    E::onResetRound.Add(nullptr, [] { ToHub([](Hub& hub) { hub.ResetRound(); }); });
    E::onFinalFade.Add(nullptr, [](bool fadein, bool goToLobby, float delay) {
        ToHub([&](Hub& hub) { hub.FinalFade(fadein, goToLobby, delay); });
    });
    E::onResume.Add(nullptr, [] { ToHub([](Hub& hub) { hub.Resume(); }); });
    // The bank or its canvas may be absent; the event then changes nothing.
    E::onPlayerCanvas.Add(nullptr, [](bool on) {
        ToHub([&](Hub& hub) {
            kx_PlayerUIBank* bank = hub.PlayerUI();
            if (bank && bank->PlayerUICanvas) bank->PlayerUICanvas->SetActive(on);
        });
    });
    E::onMaxKillsUI.Add(nullptr, [](bool on) {
        ToHub([&](Hub& hub) {
            if (kx_PlayerUIBank* bank = hub.PlayerUI(); bank && bank->MaxKillsUI) bank->MaxKillsUI->SetActive(on);
        });
    });
    E::onChangeTeamButton.Add(nullptr, [](bool shown) {
        ToHub([&](Hub& hub) {
            if (engine::GameObject* button = hub.ChangeTeamButton.get()) button->SetActive(shown);
        });
    });
    // The screen is kept in the hub, not here, so askResumeScreen below reads it back from the hub
    // found at that time.
    E::onResumeScreen.Add(nullptr, [](engine::Component* screen) {
        ToHub([&](Hub& hub) { hub.ResumeScreen = screen; });
    });
    E::askResumeScreen.Add(nullptr, []() -> engine::Component* {
        Hub* hub = Hub::Instance();
        return hub ? hub->ResumeScreen.get() : nullptr;
    });
    // Two links can be missing, the hub and its bank; either gives null.
    E::askKillZonePanel.Add(nullptr, []() -> engine::GameObject* {
        Hub* hub = Hub::Instance();
        kx_PlayerUIBank* bank = hub ? hub->PlayerUI() : nullptr;
        return bank ? bank->KillZoneUI.get() : nullptr;
    });
    E::askLeaveRoomConfirmation.Add(nullptr, []() -> Runtime::UI::kx_ConfirmationWindow* {
        Hub* hub = Hub::Instance();
        return hub ? hub->leaveRoomConfirmation.get() : nullptr;
    });
}

}  // namespace Vantor
