/*
 * Runs the rebinding of controls as a small state machine. ChangeKeyFor marks a row as waiting,
 * and Update then polls the input each frame until something is detected or the wait is cancelled.
 * A free input goes straight to OnDetect, while a taken one passes through Ask and ConfirmChange
 * first. Between those steps pendingButton holds the detected input, pendingResetButton the
 * binding that would lose it and currentFetchInput the row being edited. The active state of
 * ApplyButton doubles as the mark for unsaved edits.
 */
#include "player/input/kx_InputUI.h"

#include "accounts/lobby/kx_ConfirmationWindow.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/room/kx_RoomMenu.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Templates.h"
#include "platform/input/Input.h"
#include "platform/text/Format.h"
#include "player/input/kx_GamePadPointer.h"
#include "player/input/kx_GamePadPointerModule.h"
#include "player/input/kx_Input.h"
#include "player/input/kx_InputData.h"

namespace Vantor::InputManager {

void kx_InputUI::Awake() {
    if (kx_UtilityHelper::isMobile && autoHideOnMobile) gameObject()->SetActive(false);
}

void kx_InputUI::Start() { StartCoroutine(StartRoutine()); }

engine::Routine kx_InputUI::StartRoutine() {
    const auto codes = engine::AllKeyCodes();
    keyCodeList.assign(codes.begin(), codes.end());
    ShowEditButtons(false);
    while (kx_GameData::Instance() == nullptr) co_await engine::NextFrame();
    // ChangeInputDevice can build the rows while this routine is still waiting for the game data;
    // they are then kept.
    if (!initialized) InstanceKeys();
}

void kx_InputUI::Update() { WaitForInput(); }

void kx_InputUI::OnDisable() {
    // Unsaved edits never survive leaving the page.
    if (engine::GameObject* apply = ApplyButton.get(); apply && apply->activeSelf()) RevertChanges();
    // If a revert has just rebuilt the rows, currentFetchInput is empty and this only ends the
    // wait and releases the menu's focus. Otherwise the waiting row is restored as well.
    if (m_isFetching) StopWaiting(true);
}

void kx_InputUI::SetIsFetchingKey(bool value) {
    m_isFetching = value;
    if (kx_RoomMenu* menu = kx_RoomMenu::Instance())
        menu->CurrentControlFocus = value ? kx_RoomMenu::ControlFocus::InputBinding : kx_RoomMenu::ControlFocus::None;
}

void kx_InputUI::ShowEditButtons(bool show) {
    if (engine::GameObject* go = ApplyButton.get()) go->SetActive(show);
    if (engine::GameObject* go = RevertButton.get()) go->SetActive(show);
}

// Rebuilds the rows from the working copy. Without a working copy it returns before touching the
// old rows, and initialized keeps its value.
void kx_InputUI::InstanceKeys() {
    kx_InputData* bindings = kx_InputData::Instance();
    if (bindings) bindings->Initialize();
    if (!bindings || !bindings->mappedInstance) {
        engine::Debug::LogWarning("Button Mapped has not been assigned in Input Manager.");
        return;
    }
    for (const auto& row : cachedBindings)
        if (kx_InputBindingUI* r = row.get()) engine::Destroy(r->gameObject());
    cachedBindings.clear();
    currentFetchInput = nullptr;
    engine::Transform* parent = ListPanel ? ListPanel->transform() : transform();
    for (const ButtonData& binding : bindings->mappedInstance->ButtonMap()) {
        engine::GameObject* go = engine::Templates::Instantiate(KeyBindingTemplate, parent, false);
        kx_InputBindingUI* row = go ? go->GetComponent<kx_InputBindingUI>() : nullptr;
        // The rows share one template, so the first failure ends the loop instead of logging the
        // same warning for each binding.
        if (!row) {
            engine::Debug::LogWarningFormat("The binding row template '{0}' has no row.", KeyBindingTemplate);
            if (go) engine::Destroy(go);
            break;
        }
        go->SetName(binding.KeyName + " Binding");
        go->SetActive(true);
        row->Set(binding, this);
        cachedBindings.emplace_back(row);
    }
    initialized = true;
}

// Returns false for a null row or while another slot is waiting, so a second request cannot take
// over the wait in progress.
bool kx_InputUI::ChangeKeyFor(kx_InputBindingUI* row) {
    if (m_isFetching || !row) return false;
    currentFetchInput = row;
    SetIsFetchingKey(true);
    return true;
}

void kx_InputUI::StopWaiting(bool restoreRow) {
    if (restoreRow)
        if (kx_InputBindingUI* row = currentFetchInput.get()) {
            row->ApplyUI();
            row->waitingFor = 0;
        }
    SetIsFetchingKey(false);
}

void kx_InputUI::Ask() {
    // Polling stops before the question opens, so a key pressed while answering is not taken as a
    // new binding. currentFetchInput stays set because the answer still needs the row.
    SetIsFetchingKey(false);
    // The answer may arrive after the page is gone, so the callbacks hold a Ref and look the page
    // up again instead of capturing this.
    engine::Ref<kx_InputUI> self(this);
    auto answer = [self](bool yes) {
        if (kx_InputUI* page = self.get()) page->ConfirmChange(yes);
    };
    if (Runtime::UI::kx_ConfirmationWindow* window = confirmationWindow.get())
        window->AskConfirmation(confirmMessage, [answer] { answer(true); }, [answer] { answer(false); });
    else
        ConfirmChange(false);  // nobody to ask: nothing changes
}

void kx_InputUI::WaitForInput() {
    if (!m_isFetching) return;
    // Spares the walk through the whole key list in frames without a press. When several keys go
    // down in one frame, the first in keyCodeList order wins.
    if (engine::Input::anyKeyDown()) {
        for (engine::KeyCode key : keyCodeList) {
            if (!engine::Input::GetKeyDown(key)) continue;
            // These two inputs cancel the wait, so neither can be bound from this page.
            if (key == engine::KeyCode::Escape || key == engine::JoystickButton(6)) {
                StopWaiting(true);
            } else {
                pendingButton = PendingButton{};
                pendingButton.Key = key;
                pendingButton.isAKey = true;
                if (isKeyUsed(key)) Ask();
                else OnDetect();
            }
            // One detection per frame: an axis read below must not overwrite
            // this key while its conflict question is open.
            return;
        }
    }
    for (const char* axis : GamePadButtonsNames::TriggerAxis) {
        const float reading = engine::Input::GetAxis(axis);
        // Any reading other than exactly 0 counts, and only the axis name is kept: -0.2 and 1 on
        // the same axis give the same pendingButton.
        if (reading == 0) continue;
        pendingButton = PendingButton{};
        pendingButton.Axis = axis;
        pendingButton.isAKey = false;
        engine::Debug::LogFormat("detected: {0} value: {1}", axis, reading);
        if (isAxisUsed(axis)) Ask();
        else OnDetect();
        return;
    }
}

// Besides answering, a match fills confirmMessage and pendingResetButton, which Ask and
// ConfirmChange rely on. The first match in list order is the one reported.
bool kx_InputUI::isKeyUsed(engine::KeyCode key) {
    kx_InputData* bindings = kx_InputData::Instance();
    kx_InputBindingUI* waiting = currentFetchInput.get();
    if (!bindings || !bindings->mappedInstance) return false;
    for (const ButtonData& b : bindings->mappedInstance->ButtonMap()) {
        // The waiting action's own entry is no conflict: pressing the key it already has goes
        // through without a question.
        if (waiting && b.KeyName == waiting->KeyName()) continue;
        if (b.PrimaryKey != key && b.AlternativeKey != key) continue;
        confirmMessage = "The key <b>" + kx_InputBindingUI::SpacedName(key) + "</b> is already used for <b>" +
                         b.Description + "</b>, you want to change it anyway?";
        pendingResetButton = b;
        return true;
    }
    return false;
}

bool kx_InputUI::isAxisUsed(const std::string& axis) {
    kx_InputData* bindings = kx_InputData::Instance();
    kx_InputBindingUI* waiting = currentFetchInput.get();
    if (!bindings || !bindings->mappedInstance) return false;
    for (const ButtonData& b : bindings->mappedInstance->ButtonMap()) {
        if (waiting && b.KeyName == waiting->KeyName()) continue;
        if (b.PrimaryAxis != axis) continue;  // the alternative axis slot is not compared
        confirmMessage = "The key <b>" + axis + "</b> is already used for <b>" + b.Description +
                         "</b>, you want to change it anyway?";
        // A copy of the entry, so ConfirmChange can find the row that loses the axis by its action
        // name once the player has answered.
        pendingResetButton = b;
        return true;
    }
    return false;
}

// Shared end of the direct and the confirmed path. Showing the edit buttons also marks the page as
// having unsaved edits, which makes OnDisable revert them.
void kx_InputUI::OnDetect() {
    if (kx_InputBindingUI* row = currentFetchInput.get()) row->OnChanged(pendingButton);
    SetIsFetchingKey(false);
    ShowEditButtons(true);
}

void kx_InputUI::ConfirmChange(bool confirm) {
    if (!confirm) {
        StopWaiting(true);
        return;
    }
    // The waiting row takes the input first, then the row named in pendingResetButton gives it up.
    // They cannot be the same row, since the conflict search skips the waiting action's name.
    OnDetect();
    for (const auto& ref : cachedBindings) {
        kx_InputBindingUI* row = ref.get();
        if (!row || row->KeyName() != pendingResetButton.KeyName) continue;
        if (pendingButton.isAKey) row->ResetKey(pendingButton.Key);
        else row->ResetAxis(pendingButton.Axis);
    }
}

void kx_InputUI::ApplyChanges() {
    if (kx_InputData* bindings = kx_InputData::Instance()) bindings->SaveMappedInstance();
    // Hiding Apply also clears the unsaved mark; left visible, it would make OnDisable reload the
    // bindings and rebuild the rows after a save.
    ShowEditButtons(false);
}

void kx_InputUI::RevertChanges() {
    // The reload has to come before InstanceKeys, which builds the rows from the working copy.
    if (kx_InputData* bindings = kx_InputData::Instance()) bindings->LoadMapped();
    InstanceKeys();
    ShowEditButtons(false);
}

// The preset is switched first, because both the rows and the pointer check that follow depend on
// the preset in use.
void kx_InputUI::ChangeInputDevice(int id) {
    if (kx_InputData* bindings = kx_InputData::Instance()) bindings->ChangeMapped(id);
    InstanceKeys();
    SetActivePointer(kx_Input::isGamePad());
}

void kx_InputUI::SetActivePointer(bool active) {
    if (!active) {
        if (kx_GamePadPointer* pointer = kx_GamePadPointer::Instance()) engine::Destroy(pointer->gameObject());
        if (kx_GamePadPointerModule* module = kx_GamePadPointerModule::Instance()) engine::Destroy(module->gameObject());
        return;
    }
    if (!kx_GamePadPointer::Instance()) kx_Input::CheckGamePadRequired();
}

}  // namespace Vantor::InputManager
