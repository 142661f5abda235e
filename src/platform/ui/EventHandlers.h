/*
 * Declares one single-method interface per UI event, generated by a macro that is undefined again
 * at the end. A component opts in to an event by inheriting its interface, and ExecuteEvents looks
 * handlers up by that type and calls them through a member pointer.
 */
#pragma once
// The handler interfaces a component implements to receive UI events.

namespace engine::ui {

// Handlers take their data by reference, so declarations are enough and EventData.h need not be
// included.
class AxisEventData;
class BaseEventData;
class PointerEventData;

#define VANTOR_UI_HANDLER(Name, Method, Data)      \
    struct Name {                                  \
        virtual ~Name() = default;                 \
        virtual void Method(Data& eventData) = 0;  \
    };

// Expands to a struct IPointerEnterHandler with a virtual destructor and a pure virtual
// OnPointerEnter(PointerEventData&).
VANTOR_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
VANTOR_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
VANTOR_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
VANTOR_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
VANTOR_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
VANTOR_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
VANTOR_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
VANTOR_UI_HANDLER(IDragHandler, OnDrag, PointerEventData)
VANTOR_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
VANTOR_UI_HANDLER(IDropHandler, OnDrop, PointerEventData)
VANTOR_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData)
VANTOR_UI_HANDLER(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
VANTOR_UI_HANDLER(ISelectHandler, OnSelect, BaseEventData)
VANTOR_UI_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
VANTOR_UI_HANDLER(IMoveHandler, OnMove, AxisEventData)
VANTOR_UI_HANDLER(ISubmitHandler, OnSubmit, BaseEventData)
VANTOR_UI_HANDLER(ICancelHandler, OnCancel, BaseEventData)

#undef VANTOR_UI_HANDLER

}  // namespace engine::ui
