/*
 * Switches the local player in and out of spectating. Both directions pass through
 * SetActiveSpectatorMode, which sets the cursor lock and the active flag before the overlay,
 * camera and menus change. Leaving either offers the team choice again or asks whether to quit the
 * match, depending on the game data.
 */
#include "match/spectator/kx_SpectatorMode.h"

#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_HudEvents.h"
#include "foundation/localization/kx_Localization.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/camera/kx_RoomCameraBase.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/kx_PauseMenuBase.h"
#include "match/room/kx_RoomMenu.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "player/input/kx_MobileButtonLayers.h"
#include "player/input/kx_TouchHelper.h"

namespace Vantor {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void kx_SpectatorMode::Start() {
    // The request is static and outlives this object, so it is cleared as it is used; otherwise
    // the next scene start would enter spectating again.
    if (EnterAsSpectator) {
        EnterAsSpectator = false;
        if (kx_GameManager* manager = kx_GameManager::Instance()) manager->FirstSpawnDone(true);
        SetActiveSpectatorMode(true);
    } else {
        SetActiveUI(false);
    }
}

void kx_SpectatorMode::OnUpdate() {
    // The isActive test keeps Escape from running the leave steps, such as opening the pause menu,
    // while the player is not spectating.
    if (leaveSpectatorWithEscape && isActive() && engine::Input::GetKeyDown(engine::KeyCode::Escape))
        SetActiveSpectatorMode(false);
}

void kx_SpectatorMode::SetActiveUI(bool active) { SetShown(content, active); }

void kx_SpectatorMode::SetActiveSpectatorMode(bool active) {
    kx_UtilityHelper::LockCursor(active);
    SetIsActive(active);
    if (active)
        Enter();
    else
        Leave();
}

void kx_SpectatorMode::Enter() {
    SetActiveUI(true);
    if (kx_RoomCameraBase* camera = kx_RoomCameraBase::Instance()) {
        camera->SetCameraMode(kx_RoomCameraBase::CameraMode::Spectator);
        camera->SetActive(true);
    }
    kx_HudEvents::onShowMenu.Raise(false);
    if (kx_PauseMenuBase* menu = kx_PauseMenuBase::Instance()) menu->CloseMenu();
    kx_HudEvents::onChangeTeamButton.Raise(false);
    if (Mobile::kx_MobileButtonLayers* layers = Mobile::kx_MobileButtonLayers::Instance())
        for (const auto& object : layers->spectatorGroup)
            if (object) object->SetActive(false);
    if (kx_TouchHelper* touch = kx_TouchHelper::Instance()) touch->EnableControlCanvas();
}

// The active flag is already false when this runs. The ReturnToLobby branch ends early, so the
// camera reset and the menus below belong to the team-choice path.
void kx_SpectatorMode::Leave() {
    SetActiveUI(false);
    const kx_GameData* data = kx_GameData::Instance();
    // Without game data the player gets the team choice, so no confirmation dialog is needed.
    const auto action = data ? data->onLeaveSpectatorMode : LeaveSpectatorModeAction::AllowSelectTeam;
    if (action == LeaveSpectatorModeAction::ReturnToLobby) {
        kx_UtilityHelper::LockCursor(false);
        std::string question;
        if (kx_Localization* localization = kx_Localization::Instance();
            !localization || !localization->TryGetText("areusulega", question))
            question = "ARE YOU SURE YOU WANT TO LEAVE THE MATCH?";
        // A dialog supplied by the event takes precedence, and the shared window is the fallback.
        // With neither, the method returns and the player stays in the room, since LeaveRoom is
        // called just from the confirmation.
        Runtime::UI::kx_ConfirmationWindow* dialog = kx_HudEvents::askLeaveRoomConfirmation.Raise();
        if (!dialog) dialog = Runtime::UI::kx_ConfirmationWindow::Instance();
        if (!dialog) return;
        dialog->AskConfirmation(
            question,
            [] {
                if (kx_RoomMenu* menu = kx_RoomMenu::Instance()) menu->LeaveRoom(false);
            },
            [] { kx_UtilityHelper::LockCursor(true); });
        return;
    }
    kx_HudEvents::onChangeTeamButton.Raise(true);
    if (kx_RoomCameraBase* camera = kx_RoomCameraBase::Instance()) camera->ResetCamera();
    // A player who has not joined yet also needs the join menu and its buttons set up again, as
    // Enter hid that menu. One who has joined goes straight to the pause menu.
    if (!kx_GameManager::Joined) {
        kx_HudEvents::onShowMenu.Raise(true);
        kx_HudEvents::onSetUpJoinButtons.Raise();
    }
    if (kx_PauseMenuBase* menu = kx_PauseMenuBase::Instance()) menu->OpenMenu("");
}

}  // namespace Vantor
