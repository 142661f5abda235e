/*
 * Turns touches and mouse state into pointer records and sends the press, hover, click and drag
 * events that follow from them. A record is first filled and raycast, then the Process methods act
 * on the hit stored in it. The cast is skipped when the pointer is still and no UI change since
 * the last one can reach it, which castGeneration_ tracks by pointer id. Event handlers may
 * destroy objects, so targets are held through handles and read again after calls.
 */
#include "platform/ui/PointerInputModule.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIService.h"

namespace engine::ui {
namespace {

bool IsInSubtree(const GameObject* go, const RectTransform* root) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root->gameObject()) return true;
    return false;
}

// Whether an active raycast target below `root` (itself included) covers the
// point: groups and masks are not asked, so a false answer is certain.
bool AnyTargetAt(const GameObject& go, Vector2 point, const Camera* cam) {
    if (!go.activeInHierarchy()) return false;
    bool hit = false;
    go.ForEachComponent<Graphic>([&](Graphic* g) {
        hit = hit || (g->raycastTarget && g->isActiveAndEnabled() && g->rectTransform()->ContainsScreenPoint(point, cam));
    });
    if (hit) return true;
    const Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (AnyTargetAt(*t->GetChild(i)->gameObject(), point, cam)) return true;
    return false;
}

// Whether the UI's changes since generation `since` can change what the
// pointer hits: one of them was anywhere, moved what it hits, or put a
// target under it.
bool ChangesReachPointer(const UIService& ui, std::uint64_t since, const PointerEventData& data) {
    thread_local std::vector<RectTransform*> where;
    // False means the changes cannot be narrowed down to rectangles, so the old hit cannot be
    // relied on.
    if (!ui.HitChangesSince(since, where)) return true;
    const GameObject* hit = data.pointerCurrentRaycast.gameObject.get();
    for (RectTransform* root : where) {
        // A change around the current hit may have moved it away, so it counts even if nothing
        // there contains the point now.
        if (IsInSubtree(hit, root)) return true;
        const Canvas* canvas = FindCanvas(root->gameObject());
        if (AnyTargetAt(*root->gameObject(), data.position, canvas ? canvas->eventCamera() : nullptr)) return true;
    }
    return false;
}

}  // namespace

PointerEventData* PointerInputModule::GetPointerData(int id, bool create, bool* created) {
    if (created) *created = false;
    auto it = pointers_.find(id);
    if (it != pointers_.end()) return it->second.get();
    if (!create) return nullptr;
    auto data = std::make_unique<PointerEventData>(eventSystem());
    data->pointerId = id;
    // The record lives on the heap, so this pointer stays valid while the map changes, until
    // RemovePointerData drops the record.
    PointerEventData* raw = data.get();
    pointers_[id] = std::move(data);
    if (created) *created = true;
    return raw;
}

void PointerInputModule::RemovePointerData(int id) {
    pointers_.erase(id);
    // An id can come back later, and its new record must not inherit the generation of an old
    // cast.
    castGeneration_.erase(id);
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second->pointerEnter.get() != nullptr;
}

void PointerInputModule::RaycastPointer(PointerEventData& data) {
    ++casts_;
    std::vector<RaycastResult> results;
    if (EventSystem* es = eventSystem()) es->RaycastAll(data, results);
    const RaycastResult* first = FindFirstRaycast(results);
    data.pointerCurrentRaycast = first ? *first : RaycastResult{};
}

bool PointerInputModule::ReuseLastCast(const PointerEventData& data) {
    const UIService* ui = UIService::Find();
    const std::uint64_t generation = ui ? ui->hitGeneration() : 0;
    const auto cast = castGeneration_.find(data.pointerId);
    const Ref<GameObject>& hit = data.pointerCurrentRaycast.gameObject;
    const bool hitGone = hit.expired() || (hit.get() && !hit->activeInHierarchy());
    if (hitGone || cast == castGeneration_.end()) return false;
    // Changes elsewhere on the screen leave the hit as it is.
    if (cast->second != generation && (!ui || ChangesReachPointer(*ui, cast->second, data))) return false;
    // Moving the generation forward lets the next pass look only at changes made after this one.
    cast->second = generation;
    return true;
}

void PointerInputModule::RaycastPointerIfNeeded(PointerEventData& data, bool moved) {
    if (!moved && ReuseLastCast(data)) return;
    const UIService* ui = UIService::Find();
    // Read before the cast, so a change made while it runs has a newer generation and is noticed
    // next time.
    const std::uint64_t generation = ui ? ui->hitGeneration() : 0;
    RaycastPointer(data);
    castGeneration_[data.pointerId] = generation;
}

PointerEventData* PointerInputModule::GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released) {
    bool created = false;
    PointerEventData* data = GetPointerData(touch.fingerId, true, &created);
    data->Reset();
    // A new record counts as pressed whatever the phase, so a touch first seen after Began still
    // gets its press.
    pressed = created || touch.phase == TouchPhase::Began;
    released = touch.phase == TouchPhase::Canceled || touch.phase == TouchPhase::Ended;
    if (created) data->position = touch.position;
    // On a press the stored position may belong to an earlier contact with the same id. Last at
    // (100, 100) and now pressed at (400, 300), the touch would otherwise report a delta of (300,
    // 200).
    data->delta = pressed ? Vector2::zero() : touch.position - data->position;
    data->position = touch.position;
    data->button = InputButton::Left;
    // A cancelled touch is not cast, and clearing its hit leaves the release with no object under
    // the pointer.
    if (touch.phase == TouchPhase::Canceled) data->pointerCurrentRaycast.Clear();
    else RaycastPointerIfNeeded(*data, created || pressed || released || data->delta != Vector2::zero());
    return data;
}

PointerEventData* PointerInputModule::GetMousePointerEventData(int button) {
    bool created = false;
    // The left record carries position and hit for all three buttons, and the other two copy it as
    // it stands, so button 0 has to be asked for first in a pass.
    PointerEventData* left = GetPointerData(kMouseLeftId, true, &created);
    if (button == 0) {
        left->Reset();
        const Vector2 pos = input().mousePosition();
        if (created) left->position = pos;
        left->delta = pos - left->position;
        left->position = pos;
        left->scrollDelta = input().mouseScrollDelta();
        left->button = InputButton::Left;
        bool buttons = false;
        // Every button is checked, not just the left, because the right and middle records reuse
        // the hit cast here.
        for (int b = 0; b < 3; ++b) buttons = buttons || input().GetMouseButtonDown(b) || input().GetMouseButtonUp(b);
        RaycastPointerIfNeeded(*left, created || buttons || left->delta != Vector2::zero() ||
                                          left->scrollDelta != Vector2::zero());
        return left;
    }
    const int id = button == 1 ? kMouseRightId : kMouseMiddleId;
    PointerEventData* other = GetPointerData(id, true);
    other->Reset();
    other->position = left->position;
    other->delta = left->delta;
    other->scrollDelta = Vector2::zero();
    other->button = button == 1 ? InputButton::Right : InputButton::Middle;
    other->pointerCurrentRaycast = left->pointerCurrentRaycast;
    return other;
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
    EventSystem* es = eventSystem();
    if (!es) return;
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    // Pressing a child of the selected object keeps the selection when the select handler found
    // for it is that object. Otherwise the selection is only cleared here, not moved to the new
    // handler.
    if (handler != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr, &data);
}

void PointerInputModule::ClearSelection() {
    // This can run from a handler while one of the records is being processed
    // (a click that disables the event system): the records outlive this pass.
    auto records = std::move(pointers_);
    // A moved-from map is valid but its content is unspecified, so it is emptied explicitly before
    // the exit calls below, which can lead back into this module.
    pointers_.clear();
    // All exits are sent while `records` owns the event records. Only then do they move to
    // retired_, which keeps a pointer held further up the call stack valid until
    // ReleaseRetiredPointers.
    for (auto& [id, data] : records) HandlePointerExitAndEnter(*data, nullptr);
    for (auto& [id, data] : records) retired_.push_back(std::move(data));
    if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(nullptr);
}

void PointerInputModule::ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch) {
    // Handlers may destroy what the pointer is over: read it through its handle after each call.
    const Ref<GameObject> overRef = data.pointerCurrentRaycast.gameObject;
    GameObject* over = overRef.get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2::zero();
        data.dragging = false;
        // Reset before any handler of this press runs, so a handler can switch the threshold off
        // and have ProcessDrag start the drag at the first movement.
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        DeselectIfSelectionChanged(over, data);
        over = overRef.get();
        if (isTouch && data.pointerEnter.get() != over) HandlePointerExitAndEnter(data, over);

        over = overRef.get();
        GameObject* pressedGo =
            ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, data, &IPointerDownHandler::OnPointerDown);
        over = overRef.get();
        GameObject* clickGo = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        // An object that handles clicks but not pointer down still becomes the pressed object,
        // which the click on release depends on.
        if (!pressedGo) pressedGo = clickGo;
        const float now = Time::unscaledTime();
        if (pressedGo && pressedGo == data.lastPress.get()) {
            // Time runs from the previous press, not from the first: with a limit of 0.3, presses
            // on one object at 1.0, 1.2 and 1.6 count 1, 2 and 1.
            data.clickCount = now - data.clickTime < multipleClickTime ? data.clickCount + 1 : 1;
        } else {
            data.clickCount = 1;
        }
        data.clickTime = now;
        data.SetPointerPress(pressedGo);
        data.rawPointerPress = over;
        data.pointerClick = clickGo;
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        if (GameObject* drag = data.pointerDrag.get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, data,
                                                                   &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        if (GameObject* p = data.pointerPress.get())
            ExecuteEvents::Execute<IPointerUpHandler>(p, data, &IPointerUpHandler::OnPointerUp);
        over = overRef.get();
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        GameObject* p = data.pointerPress.get();
        // A click needs the handler now under the pointer to be the object that was pressed, and
        // no drag to have withdrawn the eligibility. One release gives a click or a drop, not
        // both.
        if (p && p == clickHandler && data.eligibleForClick) {
            ExecuteEvents::Execute<IPointerClickHandler>(p, data, &IPointerClickHandler::OnPointerClick);
        } else if (data.pointerDrag && data.dragging) {
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, data, &IDropHandler::OnDrop);
        }
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress.reset();
        data.pointerClick.reset();
        if (GameObject* d = data.pointerDrag.get(); d && data.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(d, data, &IEndDragHandler::OnEndDrag);
        // Cleared after OnEndDrag, so that handler still sees the drag as running.
        data.dragging = false;
        data.pointerDrag.reset();
        over = overRef.get();
        if (isTouch) {
            // A lifted finger hovers over nothing, while a mouse stays and enters whatever is now
            // under it.
            HandlePointerExitAndEnter(data, nullptr);
        } else if (over != data.pointerEnter.get()) {
            HandlePointerExitAndEnter(data, nullptr);
            // Exit handlers may have destroyed the object, so the handle is read once more.
            HandlePointerExitAndEnter(data, overRef.get());
        }
    }
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.get();
    if (!data.IsPointerMoving() || !drag) return;
    if (!data.dragging) {
        const EventSystem* es = eventSystem();
        const float threshold = es ? static_cast<float>(es->pixelDragThreshold) : 10.0f;
        // Both sides are squared: with threshold 10, a move of (6, 8) gives 100 and starts the
        // drag, while (6, 7) gives 85 and does not.
        const bool far = (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold;
        if (!data.useDragThreshold || far) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag);
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // When the drag belongs to another object than the press, such as a list dragged by a button
    // inside it, the pressed object gets its pointer up now and can no longer be clicked by this
    // press.
    if (data.pointerPress.get() != data.pointerDrag.get()) {
        if (GameObject* p = data.pointerPress.get())
            ExecuteEvents::Execute<IPointerUpHandler>(p, data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress.reset();
    }
    // Read again because the begin-drag and pointer-up handlers above may have destroyed the
    // dragged object.
    if (GameObject* d = data.pointerDrag.get()) ExecuteEvents::Execute<IDragHandler>(d, data, &IDragHandler::OnDrag);
}

}  // namespace engine::ui
