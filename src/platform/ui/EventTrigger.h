/*
 * Implements every interface of EventHandlers.h and forwards each call to Fire with the matching
 * type, which runs the listeners registered for it. Listeners are added through Add or by editing
 * the entries directly. Events without an entry are received and have no effect.
 */
#pragma once
// Calls listeners for chosen UI events of its object (press and release of
// on-screen buttons, drags of touch areas) without a widget.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UIEvent.h"

namespace engine::ui {

// The numbers do not follow the order in which events happen: Drag is 5 while BeginDrag is 13.
// Types are compared only for equality, so no order should be read into them.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16
};

// Since it inherits all the interfaces, an enabled trigger on an active object counts as a handler
// for every UI event, listeners or not. ExecuteHierarchy therefore stops at this object, and a
// parent does not get, say, a scroll that nobody here listens for.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
public:
    struct Entry {
        EventTriggerType eventID;
        // Listeners get the base type whatever the event. The record behind it is a
        // PointerEventData for pointer, drag, drop and scroll events and an AxisEventData for
        // Move, so they must cast to read a position or a direction.
        UIEvent<BaseEventData&> callback;
    };

    // Adds a listener for an event type; returns its id within that entry.
    int Add(EventTriggerType type, std::function<void(BaseEventData&)> fn);
    // Gives direct access to the entries; references to them may dangle once Add appends a new
    // type and the vector grows.
    std::vector<Entry>& triggers() { return triggers_; }

    // The record is passed on by reference, so a listener that calls Use() marks the sender's own
    // data.
    void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Fire(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Fire(EventTriggerType::Drop, e); }
    void OnScroll(PointerEventData& e) override { Fire(EventTriggerType::Scroll, e); }
    void OnUpdateSelected(BaseEventData& e) override { Fire(EventTriggerType::UpdateSelected, e); }
    void OnSelect(BaseEventData& e) override { Fire(EventTriggerType::Select, e); }
    void OnDeselect(BaseEventData& e) override { Fire(EventTriggerType::Deselect, e); }
    void OnMove(AxisEventData& e) override { Fire(EventTriggerType::Move, e); }
    void OnSubmit(BaseEventData& e) override { Fire(EventTriggerType::Submit, e); }
    void OnCancel(BaseEventData& e) override { Fire(EventTriggerType::Cancel, e); }

private:
    void Fire(EventTriggerType type, BaseEventData& e);
    std::vector<Entry> triggers_;
};

}  // namespace engine::ui
