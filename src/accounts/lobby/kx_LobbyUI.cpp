/*
 * Drives the lobby's screens: it switches between named windows, shows messages and confirmations,
 * and passes name, password, region and match requests on to the lobby controller. At most one
 * window is recorded as current in currentWindow, and ChangeWindow compares against it to decide
 * whether there is anything to do. Setup applies the stored settings, reports why the player was
 * removed from the last match, and prepares the region dropdowns. Most UI references may be
 * unassigned and are tested before use, and so is the lobby, so a partly built scene still runs.
 */
#include "accounts/lobby/kx_LobbyUI.h"
#include "accounts/lobby/kx_PlayerSelector.h"

#include <exception>

#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "accounts/lobby/kx_Lobby.h"
#include "foundation/config/RegionNames.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/localization/kx_Localization.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "foundation/types/SceneSingleton.h"
#include "match/settings/RuntimeSettingsStart.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Vantor {

using CAE = CustomAnalyticsEvents;

namespace {
thread_local engine::Ref<kx_LobbyUI> t_instance;

// Lets callers pass unassigned objects, which are simply skipped.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* live = object.get()) live->SetActive(shown);
}
void Clickable(const engine::Ref<engine::ui::Button>& button, bool on) {
    if (engine::ui::Button* live = button.get()) live->SetInteractable(on);
}
}  // namespace

kx_LobbyUI* kx_LobbyUI::Instance() { return FindCachedInScene(t_instance); }

void kx_LobbyUI::Start() {
    if (gameVersionText) gameVersionText->SetText("ALPHA " + engine::Application::version());
    if (!kx_Lobby::Instance()) Setup();  // a lobby screen without its controller still reads the settings
}

void kx_LobbyUI::Update() {
    const engine::net::NetworkService& network = engine::net::Network();
    // Polled every frame, so the label follows the network nickname whenever it changes. While
    // disconnected or unnamed, the label keeps its last text.
    if (PlayerNameText && network.IsConnected() && !network.NickName().empty()) PlayerNameText->SetText(network.NickName());
}

// Set-up ----------------------------------------------------------------------------------------------

void kx_LobbyUI::InitialSetup() {
    for (WindowUI& window : windows) Show(window.UIRoot, false);
    // No window is showing now, so the name must be cleared too; otherwise ChangeWindow would
    // ignore a request for the window that was open before.
    currentWindow.clear();
    const kx_Lobby* lobby = kx_Lobby::Instance();
    Show(NetworkStaticticsUI, lobby && lobby->ShowNetworkStatistics);
    if (kx_CanvasGroupFader* fader = blackScreenFader.get()) fader->SetAlpha(1);
}

void kx_LobbyUI::Setup() {
    ApplyRuntimeSettings();
    LoadSettings();
    // The lobby's operator window only when operators are not chosen inside the match.
    SetActiveAddonObject(kOperatorsAddon, !Addon::PlayerSelector::kx_PlayerSelector::InMatch());
    SetRegionDropdown();
}

void kx_LobbyUI::SetAddonButton(int index, engine::GameObject* button) {
    // The list grows to fit the slot: index 2 on an empty list makes three entries, with 0 and 1
    // left unset. SetActiveAddonObject skips such unset slots, so buttons can be registered in any
    // order.
    if (index < 0) return;
    if (AddonsButtons.size() <= static_cast<std::size_t>(index)) AddonsButtons.resize(static_cast<std::size_t>(index) + 1);
    AddonsButtons[static_cast<std::size_t>(index)] = button;
}

void kx_LobbyUI::SetActiveAddonObject(int index, bool active) {
    if (index < 0 || index >= static_cast<int>(AddonsButtons.size())) return;
    if (engine::GameObject* button = AddonsButtons[static_cast<std::size_t>(index)].get()) button->SetActive(active);
}

void kx_LobbyUI::ApplyRuntimeSettings() { Runtime::Settings::ApplyStoredRuntimeSettings(); }

void kx_LobbyUI::LoadSettings() {
    // Notices are collected first and shown in one call, because each ShowMessage replaces the
    // text of the same label. Two reasons give one message with a line break between them.
    std::vector<std::string> notices;
    if (engine::PlayerPrefs::GetInt("Kick", 0) == 1) notices.push_back(kx_Localization::GetLocalizedText("kicked"));
    kx_RoomNetwork* facade = kx_RoomNetwork::Instance();
    if (facade && facade->hasPingKick) {
        notices.push_back(kx_Localization::GetLocalizedText("ping kick"));
        // Cleared once read, as are the other removal marks here, so that returning to the lobby
        // again does not repeat the notice.
        facade->hasPingKick = false;
    }
    // Must come after the read above, which decides whether the kick notice is shown.
    engine::PlayerPrefs::DeleteKey("Kick");
    if (kx_Lobby* lobby = kx_Lobby::Instance())
        lobby->rememberMe = !engine::PlayerPrefs::GetString(PropertiesKeys::GetUniqueKey("remembernick")).empty();
    if (facade && facade->hasAFKKick) {
        notices.push_back(kx_Localization::GetLocalizedText("afk kick"));
        facade->hasAFKKick = false;
    }
    if (engine::PlayerPrefs::GetInt("MaxSuicide", 0) == 1) {
        engine::PlayerPrefs::DeleteKey("MaxSuicide");
        notices.push_back(kx_Localization::GetLocalizedText("max suicide"));
    }
    // One window: the notices one under the other.
    std::string text;
    for (const std::string& notice : notices) text += (text.empty() ? "" : "\n") + notice;
    if (!text.empty()) ShowMessage(text);
}

// Windows --------------------------------------------------------------------------------------------------

kx_LobbyUI::WindowUI* kx_LobbyUI::FindWindow(const std::string& name) {
    for (WindowUI& window : windows)
        if (window.Name == name) return &window;
    return nullptr;
}

// Matches the window name exactly, including case. A name that is not listed gives an empty
// string, which TrackEvent takes as nothing to send.
std::string kx_LobbyUI::WindowEvent(const std::string& window) {
    static const std::pair<const char*, std::string_view> kEvents[] = {
        {"room list", CAE::CLICK_SERVER_LIST}, {"play", CAE::CLICK_PLAY},           {"shop", CAE::CLICK_STORE},
        {"barracks", CAE::CLICK_BARRACKS},     {"battlepass", CAE::CLICK_BATTLEPASS}, {"challenges", CAE::CLICK_OBJECTIVES},
        {"refer", CAE::CLICK_REFERRAL},        {"options", CAE::CLICK_SETTING}};
    for (const auto& [name, event] : kEvents)
        if (window == name) return std::string(event);
    return {};
}

std::string kx_LobbyUI::ButtonEvent(const std::string& key) {
    static const std::pair<const char*, std::string_view> kEvents[] = {
        {"clan", CAE::CLICK_KORVANE_GUILDS},           {"buy_coin_mainmenu", CAE::CLICK_BUY_COIN_FROM_MAINMENU},
        {"buy_coin_shop", CAE::CLICK_BUY_COIN_FROM_SHOP}, {"class_customizer", CAE::CLICK_INVENTORY},
        {"daily_reward", CAE::CLICK_DAILYREWARD},      {"customizer", CAE::CLICK_WORKSHOP},
        {"refer", CAE::CLICK_REFERRAL}};
    for (const auto& [name, event] : kEvents)
        if (key == name) return std::string(event);
    return {};
}

// A failing analytics call is logged and goes no further, so it cannot interrupt the window change
// or click that reported it.
void kx_LobbyUI::TrackEvent(const std::string& name) {
    if (name.empty()) return;
    try {
        CAE::SendEvent(name);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Analytics event '") + name + "' failed: " + e.what());
    }
}

void kx_LobbyUI::RegisterEvent(const std::string& key) { TrackEvent(ButtonEvent(key)); }

void kx_LobbyUI::ChangeWindow(const std::string& name) {
    // Asking for the open window again does nothing: no second analytics event and no new fade.
    if (name == currentWindow) return;
    WindowUI* target = FindWindow(name);
    // An unknown name leaves the current window, its buttons and any running fade untouched, which
    // is why this check comes before the state is changed.
    if (!target) return;
    // A fade still running from the previous switch would otherwise write to the same canvas group
    // as the new one.
    StopCoroutine("FadeWindowIn");
    currentWindow = name;
    TrackEvent(WindowEvent(name));
    for (WindowUI& window : windows) {
        // Windows without a root object are passed over entirely, so their menu buttons are not
        // changed either.
        if (!window.UIRoot || &window == target) continue;
        // Persistent windows stay visible across switches unless the target asks for them to be
        // hidden; their menu buttons are left alone. All others close and get a clickable button
        // again.
        if (window.isPersistent) {
            Show(window.UIRoot, !target->hidePersistents);
        } else {
            Show(window.UIRoot, false);
            Clickable(window.MenuButton, true);
        }
    }
    Show(target->UIRoot, true);
    // The open window's own menu button is disabled until another window takes over.
    Clickable(target->MenuButton, false);
    // Done after the loop, which may just have hidden the top menu as an ordinary window.
    if (target->showTopMenu)
        if (WindowUI* top = FindWindow("top menu")) Show(top->UIRoot, true);
    // The fade needs an active component to run on; without one the window simply appears with no
    // fade.
    if (target->playFadeInOut && FadeAlpha && isActiveAndEnabled()) StartCoroutine(FadeWindowIn(), "FadeWindowIn");
}

// Alpha rises by 2 per second, so the fade takes about half a second: at 0.02 s a frame it gains
// 0.04 each time, or about 25 frames.
engine::Routine kx_LobbyUI::FadeWindowIn() {
    engine::Ref<engine::ui::CanvasGroup> group = FadeAlpha;
    for (float alpha = 0; alpha < 1; alpha += 2 * engine::Time::deltaTime()) {
        // The group can disappear while the routine waits for the next frame, so it is tested
        // again on each pass before being written to.
        if (!group) co_return;
        group->alpha = alpha;
        co_await engine::NextFrame();
    }
    // The loop ends without writing its last step, so full opacity is set here.
    if (group) group->alpha = 1;
}

// Opens or closes one window on top of the rest without touching currentWindow or the other
// windows, which suits prompts such as "user password". Closing also frees its menu button.
void kx_LobbyUI::SetEnableWindow(const std::string& name, bool on) {
    WindowUI* window = FindWindow(name);
    if (!window) return;
    Show(window->UIRoot, on);
    if (!on) Clickable(window->MenuButton, true);
}

void kx_LobbyUI::Home() {
    ChangeWindow(MainWindowName);
    if (kx_Lobby* lobby = kx_Lobby::Instance()) lobby->onShowMenu.Raise();
}

void kx_LobbyUI::HideAll() {
    // Forgetting the current window allows ChangeWindow to reopen the very one that was showing.
    currentWindow.clear();
    // Persistent windows are hidden here as well.
    for (WindowUI& window : windows) Show(window.UIRoot, false);
    Show(EnterPasswordUI, false);
    CloseMessage();
}

void kx_LobbyUI::ShowPopUpWindow(const std::string& name) {
    // Does not stop at the first match, so several pop-ups sharing a name open together.
    for (const PopUpWindows& popUp : popUpWindows)
        if (popUp.Name == name) Show(popUp.Window, true);
}

void kx_LobbyUI::ShowSeekingMatch(bool shown) { Show(SeekingMatchUI, shown); }

void kx_LobbyUI::OpenLink(const std::string& url) { engine::Application::OpenURL(url); }

// Regions ------------------------------------------------------------------------------------------------------

void kx_LobbyUI::SetRegionDropdown() {
    kx_Lobby* lobby = kx_Lobby::Instance();
    // Choosing a region only makes sense with a name server. Without one the dropdowns and labels
    // are hidden and the rest is skipped, leaving the lobby's region number as it was.
    const bool named = engine::net::Network().UsesNameServer();
    for (const auto& dropdown : ServersDropdowns)
        if (dropdown) dropdown->gameObject()->SetActive(named);
    for (const auto& label : ServerDropNames)
        if (label) label->gameObject()->SetActive(named);
    if (!named) return;
    const kx_GameData* data = kx_GameData::Instance();
    // The player's stored region wins; the game data's default is used only when nothing is
    // stored, and usw when there is no game data.
    std::string stored = engine::PlayerPrefs::GetString(PropertiesKeys::GetUniqueKey("preferredregion"));
    if (stored.empty()) stored = RegionName(data ? data->DefaultServer : SeverRegionCode::usw);
    // With a table of region servers, a region it does not serve gives way to the table's first one.
    const auto& table = engine::net::Network().Regions();
    if (!table.empty() && !table.contains(stored)) stored = table.begin()->first;
    // A name that matches no region falls back to usw, and the none entry is replaced by za, so
    // the dropdowns are not set to none.
    int index = RegionIndex(stored).value_or(static_cast<int>(SeverRegionCode::usw));
    if (index == static_cast<int>(SeverRegionCode::none)) index = static_cast<int>(SeverRegionCode::za);
    engine::Debug::Log(stored + " --- " + std::to_string(index));
    engine::Ref<kx_LobbyUI> self(this);
    for (const auto& dropdown : ServersDropdowns) {
        if (!dropdown) continue;
        dropdown->SetValueWithoutNotify(index);
        dropdown->RefreshShownValue();
        // This method can run more than once; clearing first keeps a single handler, so one choice
        // asks one question. It also removes handlers added elsewhere.
        dropdown->onValueChanged.RemoveAllListeners();
        dropdown->onValueChanged.AddListener([self](int id) {
            if (self) self->ChangeServerCloud(id);
        });
    }
    for (const auto& label : ServerDropNames)
        if (label) label->SetText(RegionName(static_cast<SeverRegionCode>(index)));
    // Remembered as the region to return to when a later change is cancelled.
    if (lobby) lobby->ServerRegionID = index;
}

// The dropdown has already moved when this runs, so nothing is final until the player answers:
// accepting connects, cancelling puts the old value back. The callbacks may run much later, so
// they hold a reference that is tested before use.
void kx_LobbyUI::ChangeServerCloud(int id) {
    engine::Ref<kx_LobbyUI> self(this);
    const std::string text = kx_Localization::Instance() ? kx_Localization::GetLocalizedText(200) : std::string();
    ShowConfirmationWindow(
        text.empty() || text.rfind("No located ID", 0) == 0 ? "Change server region?" : text,
        [self, id] {
            if (!self) return;
            // All dropdowns are brought into line without notifying, since a notification would
            // call ChangeServerCloud again and open another question.
            for (const auto& dropdown : self->ServersDropdowns)
                if (dropdown) dropdown->SetValueWithoutNotify(id);
            for (const auto& label : self->ServerDropNames)
                if (label) label->SetText(RegionName(static_cast<SeverRegionCode>(id)));
            if (kx_Lobby* lobby = kx_Lobby::Instance()) lobby->ConnectToServerRegion(id, false);
        },
        [self] {
            if (!self) return;
            const kx_Lobby* lobby = kx_Lobby::Instance();
            // The lobby still holds the earlier region here, because only accepting asks it to
            // connect elsewhere.
            const int back = lobby ? lobby->ServerRegionID : 0;
            for (const auto& dropdown : self->ServersDropdowns)
                if (dropdown) dropdown->SetValueWithoutNotify(back);
        });
}

// Prompts --------------------------------------------------------------------------------------------------------

void kx_LobbyUI::EnterName(const std::string& text) {
    if (text.empty()) return;
    kx_GameData* data = kx_GameData::Instance();
    // The result picks the path: 2 rejects the name and empties the field, 1 holds the name in the
    // lobby and asks for a password, and anything else sets it at once. Without game data the name
    // counts as 0.
    const int check = data ? data->CheckPlayerName(text) : 0;
    if (check == 2) {
        if (PlayerNameField) PlayerNameField->SetText("");
        return;
    }
    kx_Lobby* lobby = kx_Lobby::Instance();
    if (!lobby) return;
    if (check == 1) {
        lobby->CachePlayerName = text;
        SetEnableWindow("user password", true);
        return;
    }
    lobby->SetPlayerName(text);
}

void kx_LobbyUI::EnterPassword(const std::string& text) {
    kx_Lobby* lobby = kx_Lobby::Instance();
    if (text.empty() || !lobby) return;
    // A password the lobby does not take keeps the prompt open for another try.
    if (!lobby->EnterPassword(text)) SetEnableWindow("user password", true);
}

// Opens the prompt with the last feedback cleared and hands the room to the lobby, so that the
// text later given to OnEnterPassworld is checked by the lobby alone.
void kx_LobbyUI::CheckRoomPassword(const engine::net::RoomInfo& room) {
    Show(EnterPasswordUI, true);
    if (PasswordLogText) PasswordLogText->SetText("");
    if (kx_Lobby* lobby = kx_Lobby::Instance()) lobby->CheckRoomPassword(room);
}

void kx_LobbyUI::OnEnterPassworld(const std::string& text) {
    kx_Lobby* lobby = kx_Lobby::Instance();
    // A missing lobby is reported to the player in the same way as a wrong password.
    if (!lobby || !lobby->SetRoomPassworld(text)) ShowPasswordFeedback("Wrong room password");
}

void kx_LobbyUI::ShowPasswordFeedback(const std::string& text) {
    engine::Debug::Log("Room password: " + text);
    kx_LobbyUI* ui = Instance();
    if (ui && ui->PasswordLogText) ui->PasswordLogText->SetText(text);
}

void kx_LobbyUI::Quit() {
    ShowConfirmationWindow(std::string(kx_GameTexts::QuitGameConfirmation), [] {
        // The lobby gets its own quit call before the application closes, and the application
        // closes even without a lobby.
        if (kx_Lobby* lobby = kx_Lobby::Instance()) lobby->QuitApplication();
        engine::Application::Quit(0);
    });
}

// Shared ----------------------------------------------------------------------------------------------------------

Runtime::UI::kx_ConfirmationWindow* kx_LobbyUI::Dialog() {
    // Looked up on first use and again whenever the stored reference is empty.
    if (!confirmationWindow) confirmationWindow = Runtime::UI::kx_ConfirmationWindow::Instance();
    return confirmationWindow.get();
}

void kx_LobbyUI::ShowConfirmationWindow(const std::string& text, std::function<void()> onAccept,
                                        std::function<void()> onCancel) {
    kx_LobbyUI* lobby = Instance();
    // Without a lobby screen the dialog is looked up directly, so questions can still be asked
    // from elsewhere.
    Runtime::UI::kx_ConfirmationWindow* dialog =
        lobby ? lobby->Dialog() : Runtime::UI::kx_ConfirmationWindow::Instance();
    // With no dialog, neither callback runs: the question counts as neither accepted nor
    // cancelled.
    if (!dialog) {
        engine::Debug::LogWarning("No confirmation window to ask: " + text);
        return;
    }
    dialog->AskConfirmation(text, std::move(onAccept), std::move(onCancel));
}

// The text is logged first, so it leaves a trace even when there is no lobby screen to show it.
void kx_LobbyUI::ShowMessage(const std::string& text) {
    engine::Debug::Log("Lobby message: " + text);
    kx_LobbyUI* lobby = Instance();
    if (!lobby) return;
    if (engine::ui::Text* label = lobby->messageText.get()) label->SetText(text);
    if (engine::GameObject* window = lobby->messageWindow.get()) window->SetActive(true);
}

void kx_LobbyUI::ShowEmptyLoading(bool show) {
    if (kx_LobbyUI* lobby = Instance()) Show(lobby->overAllEmptyLoading, show);
}

void kx_LobbyUI::CloseMessage() {
    if (engine::GameObject* window = messageWindow.get()) window->SetActive(false);
}

void kx_LobbyUI::AutoMatch() {
    if (kx_Lobby* lobby = kx_Lobby::Instance()) lobby->AutoMatch();
}
void kx_LobbyUI::CreateRoom() {
    if (kx_Lobby* lobby = kx_Lobby::Instance()) lobby->CreateRoom();
}
void kx_LobbyUI::SignOut() {
    if (kx_Lobby* lobby = kx_Lobby::Instance()) lobby->SignOut();
}
void kx_LobbyUI::LoadLocalLevel(const std::string& scene) {
    if (kx_Lobby* lobby = kx_Lobby::Instance()) lobby->LoadLocalLevel(scene);
}

// Small components --------------------------------------------------------------------------------------------------

void ChangeWindow::Change(const std::string& name) {
    if (kx_LobbyUI* ui = kx_LobbyUI::Instance()) ui->ChangeWindow(name);
}

// The panel counts itself among its parent's children: one child means it is alone and stays
// visible, two or more mean there is content and it hides. Without a parent it hides too. The
// count is taken once, at start.
void kx_EmptyPanelText::Start() {
    engine::Transform* parent = transform()->parent();
    gameObject()->SetActive(parent && parent->childCount() < 2);
}

}  // namespace Vantor
