/*
 * Moves the UI selection by Tab or by axis and sends submit to the selected object. Update reads
 * the input and passes a direction (0 up, 1 down, 2 left, 3 right) to HandleHotkeySelect, which
 * asks the engine for the neighbour or walks the selectables list. The blocked object and the
 * active navigation are shared by the instances on a thread. Update goes by detectInput, not by
 * which instance is the active one.
 */
#include "player/input/kx_AxisUINavigation.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"

namespace Vantor::Signwell {

namespace ui = engine::ui;
using engine::KeyCode;

namespace {
thread_local engine::Ref<engine::GameObject> t_blocked;
thread_local engine::Ref<kx_AxisUINavigation> t_active;

ui::Selectable* Neighbour(ui::Selectable* from, int direction) {
    switch (direction) {
        case 0: return from->FindSelectableOnUp();
        case 1: return from->FindSelectableOnDown();
        case 2: return from->FindSelectableOnLeft();
        case 3: return from->FindSelectableOnRight();
        default: return nullptr;
    }
}
}  // namespace

engine::GameObject* kx_AxisUINavigation::blockedObject() { return t_blocked.get(); }
void kx_AxisUINavigation::SetBlockedObject(engine::GameObject* go) { t_blocked = go; }
kx_AxisUINavigation* kx_AxisUINavigation::activeUINavigation() { return t_active.get(); }

void kx_AxisUINavigation::OnEnable() {
    if (autoSelectFirst) SelectFirstSelectable();
    if (detectInput) t_active = this;
    // The event system's own navigation is turned off because this class moves the selection and
    // sends submit itself.
    if (ui::EventSystem* events = ui::EventSystem::current()) events->sendNavigationEvents = false;
    // The block is shared, so enabling one navigation lifts it for the others too.
    t_blocked = nullptr;
}

bool kx_AxisUINavigation::isALetterKey() {
    for (KeyCode key : {KeyCode::W, KeyCode::A, KeyCode::S, KeyCode::D})
        if (engine::Input::GetKey(key)) return true;
    return false;
}

bool kx_AxisUINavigation::isDisabledSelectable(const ui::Selectable* field) {
    return !field || !field->gameObject()->activeInHierarchy();
}

void kx_AxisUINavigation::Update() {
    if (!detectInput) return;
    ui::EventSystem* events = ui::EventSystem::current();
    // A blocked object stops Tab, Escape, Return and axis moves, while the submit buttons still
    // reach the selected object.
    const bool blocked = t_blocked.get() != nullptr;
    if (!blocked) {
        if (engine::Input::GetKeyDown(KeyCode::Tab)) {
            const bool shift = engine::Input::GetKey(KeyCode::LeftShift) || engine::Input::GetKey(KeyCode::RightShift);
            HandleHotkeySelect(shift ? 0 : 1, true);
        } else if (events && (engine::Input::GetKeyDown(KeyCode::Escape) || engine::Input::GetKeyDown(KeyCode::Return))) {
            // Comes before the submit step, which reads the selection afresh, so a Return handled
            // here leaves nothing to submit.
            events->SetSelectedGameObject(nullptr);
        }
    }
    if (events)
        if (engine::GameObject* selected = events->currentSelectedGameObject())
            for (KeyCode key : submitButtons)
                if (engine::Input::GetKeyDown(key)) {
                    ui::BaseEventData data(events);
                    ui::ExecuteEvents::Execute<ui::ISubmitHandler>(selected, data, &ui::ISubmitHandler::OnSubmit);
                    // One submit per frame, even if two submit buttons go down together.
                    break;
                }
    if (blocked) return;
    const float now = engine::Time::unscaledTime();
    // Unscaled time keeps the stick working while the game's time is stopped. With a rate of 0.2
    // and a move at 10.0, the next one must come after 10.2. Holding W, A, S or D holds back axis
    // moves.
    if (now - lastAxisMove <= axisMovementRate || isALetterKey()) return;
    const float vertical = engine::Input::GetAxis(VerticalAxis);
    int direction = -1;
    // Readings within 0.2 of zero are ignored and vertical wins over horizontal. Vertical 0.1 with
    // horizontal -0.6 gives 2 (left) in Mixed mode and no move in the others.
    if (vertical > 0.2f) direction = 0;
    else if (vertical < -0.2f) direction = 1;
    else if (selectableType == SelectableType::Mixed) {
        const float horizontal = engine::Input::GetAxis(HorizontalAxis);
        if (horizontal > 0.2f) direction = 3;
        else if (horizontal < -0.2f) direction = 2;
    }
    if (direction < 0) return;
    HandleHotkeySelect(direction, true);
    lastAxisMove = now;
}

void kx_AxisUINavigation::HandleHotkeySelect(int direction, bool isWrapAround) {
    ui::EventSystem* events = ui::EventSystem::current();
    engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    ui::Selectable* current = selected ? selected->GetComponent<ui::Selectable>() : nullptr;
    // With no usable selection the direction is dropped and the first active field is selected
    // instead.
    if (!selected || !selected->activeInHierarchy() || !current) {
        SelectFirstSelectable();
        return;
    }
    ui::Selectable* next = nullptr;
    if (selectableType == SelectableType::Automatic) {
        next = Neighbour(current, direction);
    } else {
        // Stays -1 when the selected field is not in the list; FindNextSelectable then returns
        // null and the selection stays where it is.
        int index = -1;
        for (std::size_t i = 0; i < selectables.size(); ++i)
            if (selectables[i].get() == current) index = static_cast<int>(i);
        next = FindNextSelectable(index, direction, isWrapAround, current, false);
    }
    if (next) next->Select();
}

ui::Selectable* kx_AxisUINavigation::FindNextSelectable(int currentIndex, int direction, bool isWrapAround,
                                                        ui::Selectable* current, bool /*isFallback*/) {
    const int count = static_cast<int>(selectables.size());
    if (currentIndex < 0 || count < 2) return nullptr;
    // Sideways moves exist in Mixed mode alone and use the engine's neighbour, which need not be
    // in the list.
    if (!isVertical(direction)) {
        if (selectableType != SelectableType::Mixed || !current) return nullptr;
        return Neighbour(current, direction);
    }
    const int step = direction == 1 ? 1 : -1;
    int index = currentIndex;
    // At most one visit of every other field: inactive ones are skipped, and
    // a walk that meets only inactive fields ends with nothing.
    for (int visited = 1; visited < count; ++visited) {
        index += step;
        if (index < 0 || index >= count) {
            if (!isWrapAround) return nullptr;
            // Going down from index 3 of 4 reaches 4 and wraps to 0, then tries 1 and 2 if the
            // fields before them are inactive. Going up from 0 wraps to 3.
            index = index < 0 ? count - 1 : 0;
        }
        ui::Selectable* field = selectables[static_cast<std::size_t>(index)].get();
        if (!isDisabledSelectable(field)) return field;
    }
    return nullptr;
}

void kx_AxisUINavigation::SelectFirstSelectable() {
    // List order decides which field is first; if none is active, the selection is left unchanged.
    for (const auto& ref : selectables)
        if (ui::Selectable* field = ref.get(); field && field->gameObject()->activeInHierarchy()) {
            field->Select();
            return;
        }
}

void kx_AxisUINavigation::ForceEnable() {
    SelectFirstSelectable();
    t_active = this;
    SetDetectInput(true);
}

void kx_AxisUINavigation::Disable(bool backToFallback) {
    detectInput = false;
    // The fallback takes over through ForceEnable, so it selects its own first field and becomes
    // the active navigation.
    if (backToFallback)
        if (kx_AxisUINavigation* fallback = fallbackUINavigation.get()) fallback->ForceEnable();
}

void kx_AxisUINavigation::ToogleActivation() {
    if (detectInput) Disable(true);
    else ForceEnable();
}

void kx_AxisUINavigation::SetAsActiveUINavigation() { t_active = this; }

void kx_AxisUINavigation::SetDetectInput(bool value) {
    detectInput = value;
    if (value) t_active = this;
}

void kx_AxisUINavigation::FetchSelectablesOnChildrens() {
    // Rebuilds the list from the children, dropping earlier entries; the order found here is the
    // order that up and down moves follow.
    selectables.clear();
    for (ui::Selectable* field : GetComponentsInChildren<ui::Selectable>(true)) selectables.emplace_back(field);
}

}  // namespace Vantor::Signwell
