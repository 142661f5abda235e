/*
 * Turns touch, mouse and axis or button input into UI events, one Process pass at a time. A pass
 * first sends the selected object its update event, then drives pointers from touches or, when
 * there are none, from the mouse, and last tries a move and then submit or cancel. Navigation
 * stops at the first handler that marks its event used. Between passes, mouseStill_ lets an idle
 * mouse skip its work, while the last move's direction, time and count pace the repeats.
 */
#include "platform/ui/StandaloneInputModule.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"

namespace engine::ui {

// Keeps an existing selection and falls back to the first selected object. With neither, the
// selection is set to null.
void StandaloneInputModule::ActivateModule() {
    EventSystem* es = eventSystem();
    if (!es) return;
    GameObject* toSelect = es->currentSelectedGameObject();
    if (!toSelect) toSelect = es->firstSelectedGameObject();
    es->SetSelectedGameObject(toSelect);
}

void StandaloneInputModule::DeactivateModule() { ClearSelection(); }

void StandaloneInputModule::Process() {
    ReleaseRetiredPointers();
    EventSystem* es = eventSystem();
    if (!es) return;
    bool used = SendUpdateEventToSelectedObject();
    // The mouse is looked at only in a frame without touches. Any other frame clears mouseStill_,
    // so the next mouse pass runs in full.
    if (!ProcessTouchEvents() && input().mousePresent()) ProcessMouseEvent();
    else mouseStill_ = false;
    if (es->sendNavigationEvents) {
        if (!used) used = SendMoveEventToSelectedObject();
        if (!used) SendSubmitEventToSelectedObject();
    }
}

bool StandaloneInputModule::ProcessTouchEvents() {
    const int count = input().touchCount();
    for (int i = 0; i < count; ++i) {
        const Touch touch = input().GetTouch(i);
        if (touch.type == TouchType::Indirect) continue;
        bool pressed = false, released = false;
        PointerEventData* data = GetTouchPointerEventData(touch, pressed, released);
        ProcessPress(*data, pressed, released, true);
        // A released touch gets its release from ProcessPress, but no move or drag. Its pointer
        // data is then dropped, so data must not be used after the removal.
        if (!released) {
            ProcessMove(*data);
            ProcessDrag(*data);
        } else {
            RemovePointerData(data->pointerId);
        }
    }
    // Indirect touches count here although the loop skips them, so they too keep the mouse pass
    // from running.
    return count > 0;
}

namespace {

// Sees only presses and releases of this frame; a button merely held down does not count.
bool AnyMouseButtonEvent(const BaseInput& in) {
    for (int b = 0; b < 3; ++b)
        if (in.GetMouseButtonDown(b) || in.GetMouseButtonUp(b)) return true;
    return false;
}

}  // namespace

bool StandaloneInputModule::MouseStillSinceLastPass() {
    if (!mouseStill_) return false;
    const auto left = pointers_.find(kMouseLeftId);
    // All three button pointers must already exist, otherwise the full pass has to run and fetch
    // them.
    if (left == pointers_.end() || !pointers_.count(kMouseRightId) || !pointers_.count(kMouseMiddleId)) return false;
    const PointerEventData& data = *left->second;
    if (input().mousePosition() != data.position || input().mouseScrollDelta() != Vector2::zero() ||
        AnyMouseButtonEvent(input()))
        return false;
    // The hit as cast then holds (the pass would keep it too).
    return ReuseLastCast(data);
}

void StandaloneInputModule::ProcessMouseEvent() {
    // With nothing new, a pass finds no press, release, move, drag or
    // scroll, no new hit, and the pointer already over what it hits.
    if (MouseStillSinceLastPass()) return;
    const std::uint64_t castsBefore = pointerCasts();
    PointerEventData* left = GetMousePointerEventData(0);
    ProcessPress(*left, input().GetMouseButtonDown(0), input().GetMouseButtonUp(0), false);
    ProcessMove(*left);
    ProcessDrag(*left);
    // Hover follows the left pointer alone, so the other two buttons get press and drag but no
    // ProcessMove.
    for (int b = 1; b <= 2; ++b) {
        PointerEventData* data = GetMousePointerEventData(b);
        ProcessPress(*data, input().GetMouseButtonDown(b), input().GetMouseButtonUp(b), false);
        ProcessDrag(*data);
    }
    if (left->IsScrolling()) {
        GameObject* target = ExecuteEvents::GetEventHandler<IScrollHandler>(left->pointerCurrentRaycast.gameObject.get());
        if (target) ExecuteEvents::Execute<IScrollHandler>(target, *left, &IScrollHandler::OnScroll);
    }
    // The next pass with the same input does the same nothing when this one
    // found the pointer resting: no cast, no movement, no button or wheel,
    // and the pointer over its hit (handlers of this pass may have moved
    // things: they would have changed one of these).
    left = GetPointerData(kMouseLeftId, false);
    mouseStill_ = left && pointerCasts() == castsBefore && left->delta == Vector2::zero() &&
                  left->scrollDelta == Vector2::zero() && !AnyMouseButtonEvent(input()) &&
                  left->pointerEnter.get() == left->pointerCurrentRaycast.gameObject.get() &&
                  (left->pointerEnter || left->hovered.empty());
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected) return false;
    BaseEventData data = GetBaseEventData();
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
    return data.used();
}

Vector2 StandaloneInputModule::GetRawMoveVector() const {
    // A button pressed this frame snaps its axis to a full step; an axis at
    // rest stays as it reads, so its button is not asked.
    auto snap = [this](float v, const std::string& axis) {
        if (!(v < 0 || v > 0) || !input().GetButtonDown(axis)) return v;
        // An axis reading 0.2 on the frame of its press becomes 1, and -0.2 becomes -1, so a tap
        // counts as a full step before the axis has ramped up.
        return v < 0 ? -1.0f : 1.0f;
    };
    const float x = input().GetAxisRaw(horizontalAxis);
    const float y = input().GetAxisRaw(verticalAxis);
    return {snap(x, horizontalAxis), snap(y, verticalAxis)};
}

bool StandaloneInputModule::SendMoveEventToSelectedObject() {
    const float now = Time::unscaledTime();
    const Vector2 move = GetRawMoveVector();
    if (std::fabs(move.x) < 1e-6f && std::fabs(move.y) < 1e-6f) {
        consecutiveMoveCount_ = 0;
        return false;
    }
    // The dot product is positive when the directions lie less than 90 degrees apart. A reversal
    // or a right-angle turn is not similar and skips both waits below.
    const bool similar = Vector2::Dot(move, lastMoveVector_) > 0;
    // With the defaults, a direction held from time 0 moves at once, again just after 0.5 s, and
    // then at most every 0.1 s.
    if (similar && consecutiveMoveCount_ == 1) {
        if (now <= prevActionTime_ + repeatDelay) return false;
    } else if (similar && now <= prevActionTime_ + 1.0f / inputActionsPerSecond) {
        return false;
    }
    AxisEventData data = GetAxisEventData(move.x, move.y, 0.6f);
    if (data.moveDir == MoveDirection::None) {
        consecutiveMoveCount_ = 0;
        return false;
    }
    EventSystem* es = eventSystem();
    if (GameObject* selected = es ? es->currentSelectedGameObject() : nullptr)
        ExecuteEvents::Execute<IMoveHandler>(selected, data, &IMoveHandler::OnMove);
    // A new direction restarts the count at 1, so its first repeat waits for repeatDelay again.
    if (!similar) consecutiveMoveCount_ = 0;
    ++consecutiveMoveCount_;
    prevActionTime_ = now;
    lastMoveVector_ = move;
    return data.used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected) return false;
    // Submit and cancel share this event data, so a use by either one is reported.
    BaseEventData data = GetBaseEventData();
    const Ref<GameObject> target(selected);  // the submit handler may destroy it
    if (input().GetButtonDown(submitButton))
        ExecuteEvents::Execute<ISubmitHandler>(selected, data, &ISubmitHandler::OnSubmit);
    if (input().GetButtonDown(cancelButton) && target)
        ExecuteEvents::Execute<ICancelHandler>(target.get(), data, &ICancelHandler::OnCancel);
    return data.used();
}

}  // namespace engine::ui
