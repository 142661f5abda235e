/*
 * Runs the match HUD from one scene component: it fills the room header, decides which team,
 * suicide and spectator buttons show, and drives the black screen and the way out of the match.
 * OnEnable sets the widgets up and then subscribes to game events; OnDisable drops the
 * subscriptions and stops running coroutines. Button states are worked out afresh from the room
 * settings, the game manager and inTeam, which JoinTeam and AutoTeam set and ResetRound clears.
 * FinalFade starts the coroutine Fade, which ends in a scene load when the lobby was asked for.
 * Scene references may be unset, so widgets and singletons are tested before use.
 */
#include "match/hud/kx_UIReferences.h"

#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "accounts/lobby/kx_PlayerSelector.h"
#include "accounts/lobby/zt_OfflineModeManager.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/events/kx_HudEvents.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/localization/kx_Localization.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "foundation/types/SceneSingleton.h"
#include "match/flow/MatchScreens.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "foundation/events/VantorLocalNotification.h"
#include "match/hud/kx_CrosshairBase.h"
#include "match/hud/kx_PauseMenuBase.h"
#include "match/hud/kx_PlayerScoreboardBase.h"
#include "match/hud/kx_PlayerUIBank.h"
#include "match/room/kx_RoomMenu.h"
#include "match/room/kx_RoomSettings.h"
#include "match/spectator/kx_SpectatorModeBase.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"
#include "player/input/kx_TouchHelper.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_UIReferences> t_instance;

// Without room settings the answer is false, so callers fall back to letting the player choose a
// team.
bool RoomSelectsTeams() {
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    return settings && settings->AutoTeamSelection();
}

// The settings' mode counts only once RoomInfoFetched is set; until then the mode comes from the
// hub's own GetGameModeUpdated.
GameMode RoomMode(const kx_UIReferences& hub) {
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    return settings && settings->RoomInfoFetched ? settings->CurrentGameMode() : hub.GetGameModeUpdated();
}

// Accepts an unassigned or destroyed object, so callers can pass optional buttons without a test
// of their own.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

void OpenPauseMenu(bool open) {
    kx_PauseMenuBase* menu = kx_PauseMenuBase::Instance();
    if (!menu) return;
    if (open)
        menu->OpenMenu("");
    else
        menu->CloseMenu();
}

void SetSpectatorUI(bool active) {
    if (kx_SpectatorModeBase* spectator = kx_SpectatorModeBase::Instance()) spectator->SetActiveUI(active);
}
}  // namespace

kx_UIReferences* kx_UIReferences::Instance() { return FindCachedInScene(t_instance); }

// Only a live bank is reused: while none is found, or after it was destroyed, the next call
// searches the children again.
kx_PlayerUIBank* kx_UIReferences::PlayerUI() {
    if (!bankLooked_ || !_PlayerBank) {
        bankLooked_ = true;
        _PlayerBank = GetComponentInChildren<kx_PlayerUIBank>(true);
    }
    return _PlayerBank.get();
}

// A reference assigned in the scene wins; otherwise the scene's scoreboards are stored here on
// first use, and looked up again if they are destroyed.
kx_PlayerScoreboardBase* kx_UIReferences::Scoreboards() {
    if (!playerScoreboards) playerScoreboards = kx_PlayerScoreboardBase::Instance();
    return playerScoreboards.get();
}

// With 10 players this gives "1 VS 9" in a one-team mode and "5 VS 5" otherwise. The halves use
// integer division, so 7 players read "3 VS 3".
std::string kx_UIReferences::PlayerCountText(bool oneTeamMode, int maxPlayers) {
    if (oneTeamMode) return engine::Format("1 VS {0}", maxPlayers - 1);
    return engine::Format("{0} VS {1}", maxPlayers / 2, maxPlayers / 2);
}

// Entry 6 exists only from seven entries on. Upper-casing happens before the number goes in and
// leaves the placeholder intact: "Protected {0}" with 3 gives "PROTECTED 3".
std::string kx_UIReferences::SpawnProtectionLabel(const std::vector<std::string>& localeStrings, int count) {
    // Without its localized entry the label still shows the seconds.
    const std::string format = localeStrings.size() >= 7 ? localeStrings[6] : std::string("{0}");
    return engine::Format(engine::ToUpper(format), count);
}

// Life cycle ---------------------------------------------------------------------------

void kx_UIReferences::Start() {
    // Outside a room there is nothing to describe, so the header texts and the black screen stay
    // as the scene has them.
    if (!kx_RoomNetwork::IsConnected() || !kx_RoomNetwork::InRoom()) return;
    FadeBlackScreen(false, 1);
    const engine::net::RoomPtr room = kx_RoomNetwork::CurrentRoom();
    if (!room) return;
    if (RoomNameText) RoomNameText->SetText(engine::ToUpper(room->name()));
    // The mode is read once, so that the name and the player count below describe the same mode.
    const GameMode mode = RoomMode(*this);
    if (GameModeText) GameModeText->SetText(engine::ToUpper(kx_Extensions::GetName(mode)));
    if (MaxPlayerText) MaxPlayerText->SetText(PlayerCountText(IsOneTeam(mode), room->maxPlayers()));
}

// The ids returned by Add are kept because OnDisable needs them to remove the same listeners; the
// two ask events at the end are removed by owner instead.
void kx_UIReferences::OnEnable() {
    SetUpUI();
    spawnId_ = kx_EventHandler::onLocalPlayerSpawn.Add(this, [] {
        if (kx_TouchHelper* touch = kx_TouchHelper::Instance())
            if (touch->reloadFillBar) touch->reloadFillBar->SetFillAmount(0);
    });
    healthId_ = kx_EventHandler::onPickUpHealth.Add(
        this, [](int amount) { VantorLocalNotification(engine::Format("+{0} Health", amount)); });
    armorId_ = kx_EventHandler::onPickUpArmor.Add(
        this, [](int amount) { VantorLocalNotification(engine::Format("+{0} Armor", amount)); });
    deathId_ = kx_EventHandler::onLocalPlayerDeath.Add(this, [] {
        if (kx_TouchHelper* touch = kx_TouchHelper::Instance()) touch->OnScoreboard = false;
    });
    // Stopping the coroutines cuts Fade off before its own clean-up. The flag is therefore cleared
    // by hand, or IsFading() would stay true, and the alpha is zeroed so that no half-finished
    // fade covers the screen.
    roundEndId_ = kx_EventHandler::onRoundEnd.Add(this, [this] {
        if (kx_PlayerScoreboardBase* boards = Scoreboards()) boards->SetActiveByTeamMode(false);
        StopAllCoroutines();
        fading_ = false;
        if (blackScreen) blackScreen->SetAlpha(0);
    });
    leftRoomId_ = kx_RoomCallbacks::LeftRoom.Add(this, [this] { ShowMenu(false); });
    // Every player's death arrives here, and only the local one changes this HUD. HudHub fixes
    // this listener's place among the others of the event.
    diedId_ = kx_EventHandler::onPlayerDied.Add(this, kx_ListenerOrder::HudHub, [this](const PlayerDied& death) {
        if (death.local) UIOnDeath();
    });
    protectionId_ = kx_EventHandler::onLocalSpawnProtection.Add(this, [this](int seconds) { OnSpawnCount(seconds); });
    // The game-pad pointer goes under the HUD's second child.
    kx_HudEvents::askPointerParent.Add(this, [this]() -> engine::Transform* {
        return transform()->childCount() > 1 ? transform()->GetChild(1) : nullptr;
    });
    // While the touch layout is edited, the add-ons' canvas is hidden.
    kx_HudEvents::askShowHud.Add(this, [this](bool visible) {
        // Only the first add-on entry is looked at, and its canvas is searched upwards through
        // inactive parents too. The answer is true even when no canvas was found.
        if (!addonReferences.empty())
            if (engine::GameObject* first = addonReferences.front().get())
                if (auto* canvas = first->GetComponentInParent<engine::ui::Canvas>(true)) canvas->SetEnabled(visible);
        return true;
    });
}

void kx_UIReferences::OnDisable() {
    // As at a round's end, a stopped Fade cannot reset fading_ itself.
    StopAllCoroutines();
    fading_ = false;
    kx_EventHandler::onLocalPlayerSpawn.Remove(spawnId_);
    kx_EventHandler::onPickUpHealth.Remove(healthId_);
    kx_EventHandler::onPickUpArmor.Remove(armorId_);
    kx_EventHandler::onLocalPlayerDeath.Remove(deathId_);
    kx_EventHandler::onRoundEnd.Remove(roundEndId_);
    kx_RoomCallbacks::LeftRoom.Remove(leftRoomId_);
    kx_EventHandler::onPlayerDied.Remove(diedId_);
    kx_EventHandler::onLocalSpawnProtection.Remove(protectionId_);
    kx_HudEvents::askPointerParent.RemoveAll(this);
    kx_HudEvents::askShowHud.RemoveAll(this);
}

// Set-up --------------------------------------------------------------------------------

void kx_UIReferences::FetchLocaleStrings() {
    // The flag is set before the lookup, so there is one attempt per hub. If no localization
    // exists at that moment LocaleStrings stays empty, which is why its readers check the size.
    if (localeFetched_) return;
    localeFetched_ = true;
    if (kx_Localization* localization = kx_Localization::Instance())
        LocaleStrings = localization->GetTextArray(LocaleTextIDs);
}

// Runs on each enable and again from ResetRound, so its steps must bear repeating. It relies on
// inTeam being up to date, since the join buttons depend on it.
void kx_UIReferences::SetUpUI() {
    FetchLocaleStrings();
    // With automatic teams there is no choice to make, so the menu is opened only for a manual
    // choice.
    if (!RoomSelectsTeams()) OpenPauseMenu(true);
    if (kx_PlayerScoreboardBase* boards = Scoreboards()) boards->gameObject()->SetActive(true);
    SetShown(ChangeTeamButton, false);
    if (kx_PlayerUIBank* bank = PlayerUI()) SetShown(bank->SpeakerIcon, false);
    SetUpJoinButtons(false);
    UpdateDisplayUI();
    SetShown(SuicideButton, SuicideAllowed() && RoomMode(*this) != GameMode::ZM);
    if (kx_RoomNetwork::IsConnected() && MaxKillsText) {
        // The goal stays 0 when the room or its property is missing or holds another type. A goal
        // of 50 with "KILLS" as the first locale entry shows "50 KILLS".
        int goal = 0;
        if (const engine::net::RoomPtr room = kx_RoomNetwork::CurrentRoom())
            if (const engine::net::NetValue* value = room->customProperties().Find(PropertiesKeys::RoomGoal))
                goal = value->ValueOr<std::int32_t>(0);
        MaxKillsText->SetText(engine::Format("{0} {1}", goal, LocaleStrings.empty() ? std::string() : LocaleStrings[0]));
    }
    // Applies to waiting-room matches, except an offline one with manual team choice. The join
    // buttons are forced because CanSelectTeamToJoin refuses automatic teams with a waiting room,
    // and ShowMenu(false) closes the pause menu that may have been opened above.
    if (kx_Vantor::GameData::UsingWaitingRoom() && (!kx_RoomNetwork::OfflineMode() || RoomSelectsTeams())) {
        SetUpJoinButtons(true);
        SetShown(SpectatorButton, false);
        ShowMenu(false);
    }
}

// A player already in a team can never choose. With automatic teams the choice is open only
// without a waiting room; with manual teams it is open in either case.
bool kx_UIReferences::CanSelectTeamToJoin() {
    if (inTeam) return false;
    if (RoomSelectsTeams()) return !kx_Vantor::GameData::UsingWaitingRoom();
    return true;
}

// `forced` overrides CanSelectTeamToJoin but not inTeam: a player who has a team gets the join
// buttons switched off whatever is passed.
void kx_UIReferences::SetUpJoinButtons(bool forced) {
    kx_PlayerScoreboardBase* boards = Scoreboards();
    if (!boards) return;
    if (!inTeam && (CanSelectTeamToJoin() || forced))
        boards->SetActiveByTeamMode(true);
    else
        boards->SetActiveJoinButtons(false);
}

void kx_UIReferences::UpdateDisplayUI() {
    if (kx_PlayerUIBank* bank = PlayerUI()) bank->UpdateUIDisplay();
    kx_PlayerScoreboardBase* boards = Scoreboards();
    if (!boards) return;
    // The layer counts as shown only if all of its bits are in the mask. The block flag is its
    // inverse, so a masked-out scoreboard is blocked as well as hidden.
    const bool shown = HasLayers(m_uiMask, RoomUILayers::Scoreboards);
    boards->SetActive(shown, false);
    boards->SetBlockScoreboards(!shown);
    boards->SetActive(shown, CanSelectTeamToJoin());
}

// The mask is stored before the event is raised, so a listener that reads UIMask() sees the new
// value. The event goes out even when the mask did not change.
void kx_UIReferences::SetUIMask(RoomUILayers newMask) {
    m_uiMask = newMask;
    UpdateDisplayUI();
    kx_EventHandler::onUIMaskChanged.Raise(newMask);
}

// Menu and buttons ----------------------------------------------------------------------

bool kx_UIReferences::SuicideAllowed() {
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    const kx_GameManager* manager = kx_GameManager::Instance();
    return settings && settings->canSuicide && manager && manager->IsLocalPlaying;
}

// Every gate must pass: the game allows changes, the mode has two sides, the change counter is
// within its limit, teams are not automatic and match time has started. ShowMenu also asks the
// spectator mode, whose absence counts as consent; JoinTeam leaves that test out.
bool kx_UIReferences::ChangeTeamAllowed(bool checkSpectator) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || !data->CanChangeTeam || IsOneTeam(RoomMode(*this))) return false;
    if (ChangeTeamTimes > data->MaxChangeTeamTimes || RoomSelectsTeams()) return false;
    if (!kx_MatchTimeManagerBase::HaveTimeStarted()) return false;
    if (!checkSpectator) return true;
    kx_SpectatorModeBase* spectator = kx_SpectatorModeBase::Instance();
    return !spectator || spectator->CanSelectTeam();
}

// The buttons are re-evaluated on closing as well as opening. Closing also clears isChangeOfTeam,
// the mark JoinTeam sets for the operator selection, so a caller that still needs the mark must
// not close the menu through here.
void kx_UIReferences::ShowMenu(bool active) {
    OpenPauseMenu(active);
    SetShown(ChangeTeamButton, ChangeTeamAllowed(true));
    SetShown(SuicideButton, SuicideAllowed());
    if (!active)
        if (auto* selector = Addon::PlayerSelector::kx_PlayerSelector::Instance()) selector->isChangeOfTeam = false;
}

void kx_UIReferences::Resume() {
    kx_GameManager* manager = kx_GameManager::Instance();
    // Before the first spawn there is no game to return to, so the menu, the cursor and the pause
    // state stay untouched.
    if (!manager || !manager->FirstSpawnDone()) return;
    kx_UtilityHelper::LockCursor(true);
    ShowMenu(false);
    ShowCrosshair(true);
    kx_EventHandler::DispatchGamePauseEvent(false);
}

// Mirrors Resume for the crosshair and the pause event, but leaves the cursor lock alone.
void kx_UIReferences::UIOnDeath() {
    ShowMenu(false);
    ShowCrosshair(false);
    kx_EventHandler::DispatchGamePauseEvent(true);
}

void kx_UIReferences::OnSpawnCount(int count) {
    // Does nothing after the first fetch; it covers a call that comes before SetUpUI has run.
    FetchLocaleStrings();
    engine::ui::Text* label = SpawnProtectionText.get();
    if (!label) return;
    label->SetText(SpawnProtectionLabel(LocaleStrings, count));
    // A count of 0 still writes its text and then hides the label, so the last event of a
    // countdown has to carry 0 for the label to go away.
    label->gameObject()->SetActive(count > 0);
}

// True only puts up the notice that a team is being assigned. False marks the assignment as done:
// the notice, menu and spectator controls go away and inTeam closes the team choice.
void kx_UIReferences::AutoTeam(bool v) {
    SetShown(AutoTeamUI, v);
    if (v) {
        if (kx_RoomNetwork::OfflineMode() && AutoTeamUI)
            if (auto* label = AutoTeamUI->GetComponentInChildren<engine::ui::Text>(true))
                label->SetText(std::string(kx_GameTexts::StartingOfflineRoom));
        return;
    }
    OpenPauseMenu(false);
    SetSpectatorUI(false);
    SetShown(SpectatorButton, false);
    inTeam = true;
}

void kx_UIReferences::JoinTeam(int id) {
    // A change of team (not the match's first join): the operator is chosen again for the new team.
    if (kx_GameManager::Joined)
        if (auto* selector = Addon::PlayerSelector::kx_PlayerSelector::Instance()) selector->isChangeOfTeam = true;
    if (kx_RoomMenu* menu = kx_RoomMenu::Instance()) menu->JoinTeam(static_cast<Team>(id));
    // Closes the menu directly rather than with ShowMenu(false), which would clear the
    // isChangeOfTeam mark that was just set.
    OpenPauseMenu(false);
    inTeam = true;
    SetShown(AutoTeamUI, false);
    SetSpectatorUI(false);
    SetShown(SpectatorButton, false);
    // Counted before the next line, because ChangeTeamAllowed reads the counter to decide whether
    // the button may come back.
    if (kx_GameManager::Joined) ChangeTeamTimes += 1;
    SetShown(ChangeTeamButton, ChangeTeamAllowed(false));
}

void kx_UIReferences::ActiveChangeTeam() {
    if (kx_PlayerScoreboardBase* boards = Scoreboards()) boards->SetActive(false, true);
    // The button stays hidden until ShowMenu or JoinTeam evaluates the permission again.
    SetShown(ChangeTeamButton, false);
}

void kx_UIReferences::ShowScoreboard(bool active) {
    if (kx_PlayerScoreboardBase* boards = Scoreboards()) boards->SetActive(active, false);
}

// The text changes even when the notice is being hidden. A label without a parent is switched
// itself, so the call works for either layout.
void kx_UIReferences::SetWaitingPlayersText(const std::string& text, bool show) {
    engine::ui::Text* label = WaitingPlayersText.get();
    if (!label) return;
    label->SetText(text);
    engine::Transform* parent = label->transform()->parent();
    (parent ? parent->gameObject() : label->gameObject())->SetActive(show);
}

void kx_UIReferences::ResetRound() {
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance()) screen->Hide();
    // Must come before SetUpUI: with inTeam still true, SetUpJoinButtons would switch the join
    // buttons off instead of offering them for the new round.
    inTeam = false;
    FadeBlackScreen(false, 1);
    SetUpUI();
    ShowMenu(true);
    // The join buttons are reset first and then set up again, so the set-up has the last word on
    // whether they show.
    if (!RoomSelectsTeams()) {
        if (kx_PlayerScoreboardBase* boards = Scoreboards()) boards->ResetJoinButtons();
        SetUpJoinButtons(false);
    }
}

void kx_UIReferences::SetActiveTimeUI(bool active) {
    if (kx_PlayerUIBank* bank = PlayerUI()) SetShown(bank->TimeUIRoot, active);
}

void kx_UIReferences::SetActiveMaxKillsUI(bool active) {
    if (kx_PlayerUIBank* bank = PlayerUI()) SetShown(bank->MaxKillsUI, active);
}

// Null at any step, whether hub, bank or label, gives null, so callers need a single test.
engine::ui::Text* kx_UIReferences::BankTimeText() {
    kx_UIReferences* hud = Instance();
    kx_PlayerUIBank* bank = hud ? hud->PlayerUI() : nullptr;
    return bank ? bank->TimeText.get() : nullptr;
}

// Leaving ---------------------------------------------------------------------------------

void kx_UIReferences::LeftRoom(bool quit) {
    if (!quit) {
        kx_UtilityHelper::LockCursor(false);
        std::string question;
        if (kx_Localization* localization = kx_Localization::Instance();
            !localization || !localization->TryGetText("areusulega", question))
            question = "ARE YOU SURE YOU WANT TO LEAVE THE MATCH?";
        // The dialog assigned to this hub goes before the shared one. With neither, the call ends
        // here and the player stays in the match.
        Runtime::UI::kx_ConfirmationWindow* dialog =
            leaveRoomConfirmation ? leaveRoomConfirmation.get() : Runtime::UI::kx_ConfirmationWindow::Instance();
        if (!dialog) return;
        // The dialog may outlive the hub, so the callback holds a Ref and tests it instead of
        // capturing this.
        engine::Ref<kx_UIReferences> self(this);
        dialog->AskConfirmation(
            question,
            [self] {
                if (self) self.get()->LeftRoom(true);
            },
            [] {});
        return;
    }
    // An offline match skips both the analytics event and the room menu. The flag is cleared
    // before the scene load so that it does not outlast this match.
    if (zt_OfflineModeManager::OfflineModeRoomInfo::IsOfflineMode) {
        zt_OfflineModeManager::OfflineModeRoomInfo::IsOfflineMode = false;
        kx_UtilityHelper::LoadLevel("OfflineMode");
        return;
    }
    // The event is sent at most once per hub. The flag is set before sending, so a failed attempt
    // is logged and not repeated, and leaving goes on regardless.
    if (!_isLeftMatchTrigger) {
        _isLeftMatchTrigger = true;
        try {
            CustomAnalyticsEvents::SendEvent(CustomAnalyticsEvents::LEFT_MATCH);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("Event is failed to send: ") + e.what());
        }
    }
    if (kx_RoomMenu* menu = kx_RoomMenu::Instance()) menu->LeaveRoom(true);
}

void kx_UIReferences::Suicide() {
    // Only a refused suicide lifts the pause here; an actual local death reaches UIOnDeath, which
    // raises the pause event with true.
    if (!kx_Vantor::LocalPlayer::Suicide(true)) kx_EventHandler::DispatchGamePauseEvent(false);
}

// Black screen ---------------------------------------------------------------------------

void kx_UIReferences::FadeBlackScreen(bool in, float seconds) {
    kx_CanvasGroupFader* fader = blackScreen.get();
    // A fader that is disabled or inactive jumps straight to its end value, 1 for black or 0 for
    // clear, and a missing one is ignored.
    if (!fader || !fader->isActiveAndEnabled()) {
        if (fader) fader->SetAlpha(in ? 1.0f : 0.0f);
        return;
    }
    if (in)
        fader->FadeIn(seconds);
    else
        fader->FadeOut(seconds);
}

void kx_UIReferences::FinalFade(bool fadein, bool goToLobby, float delay) {
    // A newer fade replaces a running one. The flag is cleared here because the stopped coroutine
    // no longer can, and Fade may return early without touching it.
    if (fading_) StopCoroutine(fade_);
    fading_ = false;
    fade_ = StartCoroutine(Fade(engine::Ref<kx_UIReferences>(this), fadein, goToLobby, delay));
}

// Static, with the hub passed as a Ref: the hub can be destroyed during a wait, so self is tested
// after each co_await before anything is read through it.
engine::Routine kx_UIReferences::Fade(engine::Ref<kx_UIReferences> self, bool fadein, bool goToLobby, float delay) {
    kx_GameManager* manager = kx_GameManager::Instance();
    // After the match has finished only the fade to the lobby may darken the screen; any other
    // request clears it and ends.
    if (!goToLobby && manager && manager->GameFinish) {
        if (self->blackScreen) self->blackScreen->SetAlpha(0);
        co_return;
    }
    // Set before the delay, so IsFading() is true while the fade is still waiting to begin.
    self->fading_ = true;
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    if (!self) co_return;
    if (!fadein) {
        // On the way out the flag drops as soon as the fade-out starts, while on the way in it
        // holds until the screen is black.
        self->FadeBlackScreen(false, 1);
        self->fading_ = false;
        co_return;
    }
    self->FadeBlackScreen(true, 1);
    // Named before the co_await: the condition holds a handle (see Routine.h).
    engine::WaitUntil stillFading = engine::WaitWhile([self] {
        // A destroyed hub or fader makes the condition false, which ends the wait instead of
        // leaving it open for ever.
        const kx_CanvasGroupFader* fader = self ? self->blackScreen.get() : nullptr;
        return fader && fader->IsFading();
    });
    co_await stillFading;
    if (!self) co_return;
    self->fading_ = false;
    if (!goToLobby) co_return;
    // Account requests still running get a bounded wait: a request that never ends must not keep the
    // player in the finished match.
    const float waitUntil = engine::Time::unscaledTime() + kMaxAccountWait;
    co_await engine::WaitWhile([waitUntil] {
        kx_DataBase* db = kx_DataBase::Instance();
        return db && db->IsRunningTask() && engine::Time::unscaledTime() < waitUntil;
    });
    if (!self) co_return;
    // The wait ends for either of two reasons, so the task is tested again to log only a timeout.
    if (kx_DataBase* db = kx_DataBase::Instance(); db && db->IsRunningTask())
        engine::Debug::LogWarning(engine::Format(
            "Account requests still running after {0} s; loading the lobby without waiting for them.",
            kMaxAccountWait));
    // An offline match goes back to the offline screen, directly.
    if (zt_OfflineModeManager::OfflineModeRoomInfo::IsOfflineMode) {
        zt_OfflineModeManager::OfflineModeRoomInfo::IsOfflineMode = false;
        kx_UtilityHelper::LoadLevel("OfflineMode");
        co_return;
    }
    // Without game data the scene name "MainMenu" is used, so the player still gets out of the
    // match.
    const kx_GameData* data = kx_GameData::Instance();
    kx_UtilityHelper::LoadLevel(data ? data->MainMenuScene : std::string("MainMenu"));
}

}  // namespace Vantor
