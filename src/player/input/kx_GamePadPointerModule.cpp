/*
 * Turns the place of the on-screen pointer and one submit key into interface events. Start decides
 * whether this module or the default one stays on; after that each Process call finds the screen
 * point, raycasts there, feeds drag and hover, and last handles a press or release. One event
 * record, id 0, carries the press, drag and click state from frame to frame, so a press takes
 * effect in ProcessDrag on the next call.
 */
#include "player/input/kx_GamePadPointerModule.h"

#include "foundation/types/SceneSingleton.h"
#include "platform/app/Display.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "player/input/kx_GamePadPointer.h"
#include "player/input/kx_InputData.h"

namespace Vantor::InputManager {

using engine::ui::ExecuteEvents::Execute;
using engine::ui::ExecuteEvents::ExecuteHierarchy;
namespace ui = engine::ui;

namespace {
thread_local engine::Ref<kx_GamePadPointerModule> t_instance;
}

kx_GamePadPointerModule* kx_GamePadPointerModule::Instance() { return FindCachedInScene(t_instance); }

void kx_GamePadPointerModule::Start() { CheckImplementation(); }

void kx_GamePadPointerModule::OnDestroy() {
    // The reference is empty when CheckImplementation switched nothing off, and then there is
    // nothing to restore.
    if (engine::GameObject* go = defaultModule.get()) go->SetActive(true);
}

void kx_GamePadPointerModule::CheckCanvas() {
    if (!isActiveAndEnabled() || m_Canvas) return;
    m_Canvas = engine::FindObjectOfType<ui::Canvas>();
}

void kx_GamePadPointerModule::CheckImplementation() {
    const kx_InputData* bindings = kx_InputData::Instance();
    if (bindings && bindings->useGamePadNavigation) {
        for (ui::StandaloneInputModule* module : engine::FindObjectsOfType<ui::StandaloneInputModule>()) {
            // Switching off its own object would stop this module too, so a default module on the
            // same object is passed over.
            if (module->gameObject() == gameObject()) continue;
            defaultModule = module->gameObject();
            module->gameObject()->SetActive(false);
            engine::Debug::Log("The default input module of '" + module->gameObject()->name() +
                               "' is off while the gamepad pointer drives the interface.");
            // defaultModule can remember one object for OnDestroy, so the search ends at the first
            // one switched off.
            break;
        }
        return;
    }
    // Reached when navigation is off and also when the bindings could not be loaded; the default
    // module is left untouched.
    gameObject()->SetActive(false);
    if (kx_GamePadPointer* pointer = kx_GamePadPointer::Instance()) pointer->gameObject()->SetActive(false);
}

engine::Vector2 kx_GamePadPointerModule::ScreenPointOf(const engine::Transform* t) const {
    const engine::Vector3 world = t->position();
    const ui::Canvas* canvas = m_Canvas.get();
    // On an overlay canvas world positions are already screen pixels. Other canvases need the
    // projection through their camera; without a canvas or camera, world x and y are used as they
    // are.
    if (canvas && canvas->renderMode != ui::RenderMode::ScreenSpaceOverlay)
        if (const engine::Camera* camera = canvas->eventCamera()) {
            const engine::Vector3 s = camera->WorldToScreenPoint(world);
            return {s.x, s.y};
        }
    return {world.x, world.y};
}

void kx_GamePadPointerModule::Process() {
    kx_GamePadPointer* pointer = kx_GamePadPointer::Instance();
    if (!pointer) return;
    ui::PointerEventData& data = *GetPointerData(0, true);
    data.Reset();

    if (engine::Cursor::lockState() != engine::CursorLockMode::Locked) {
        cursorLocked = false;
    } else if (!cursorLocked) {
        cursorLocked = true;
        const engine::Vector2 p = ScreenPointOf(pointer->transform());
        pointerScreenPosition = {p.x, p.y, 0};
    }
    // Read before the position is overwritten below, so that delta is the movement since the last
    // call.
    const engine::Vector2 previous = data.position;
    engine::Vector2 eventPosition;
    // During a drag with the cursor locked, the event position is worked out from the dragged
    // object, and lastPointerPosition keeps its value from before. With the last pointer at (100,
    // 50) and the object at (90, 50), the offset is (10, 0) and the event position (110, 50).
    if (engine::GameObject* dragged = data.pointerDrag.get(); cursorLocked && dragged) {
        const ui::Canvas* canvas = m_Canvas.get();
        engine::Vector2 at;
        if (canvas && canvas->renderMode == ui::RenderMode::ScreenSpaceOverlay) {
            const auto* rect = ui::RectTransform::Of(dragged);
            at = rect ? rect->anchoredPosition() : engine::Vector2{};
        } else {
            at = ScreenPointOf(dragged->transform());
        }
        draggedPosition = {at.x, at.y, 0};
        dragLockOffset = lastPointerPosition - at;
        eventPosition = lastPointerPosition + dragLockOffset;
    } else {
        const engine::Vector2 p = ScreenPointOf(pointer->transform());
        pointerScreenPosition = {p.x, p.y, 0};
        eventPosition = p;
        lastPointerPosition = p;
    }
    data.position = eventPosition;
    data.delta = eventPosition - previous;

    // The raycast must come first: ProcessMove and the press and release code below use its hit.
    // It needs the position set just above.
    RaycastPointer(data);
    ProcessDrag(data);
    ProcessMove(data);
    const engine::Ref<engine::GameObject> hitRef = data.pointerCurrentRaycast.gameObject;

    if (engine::Input::GetKeyDown(submitButton)) {
        data.pressPosition = lastPointerPosition;
        const float now = engine::Time::unscaledTime();
        data.clickTime = now;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        data.eligibleForClick = true;
        // A press within multipleClicksTimeout of the one before continues the count. With 0.5,
        // presses at 10.0 and 10.4 count 1 and 2, and one at 11.0 starts again at 1, because the
        // gap is measured from 10.4.
        data.clickCount = now - lastClickTime > multipleClicksTimeout ? 1 : data.clickCount + 1;
        lastClickTime = now;
        engine::GameObject* hit = hitRef.get();
        ui::EventSystem* events = eventSystem();
        // A press on empty space clears the selection and leaves no pressed object, but it has
        // already counted for the click timing.
        if (!hit) {
            if (events) events->SetSelectedGameObject(nullptr);
            data.SetPointerPress(nullptr);
            return;
        }
        if (events) events->SetSelectedGameObject(hit);
        data.SetPointerPress(hit);
        data.rawPointerPress = hit;
        // The drag candidate is whatever object ExecuteHierarchy returns for the press. It may
        // differ from hit, and ProcessDrag does nothing while it is null.
        data.pointerDrag = ExecuteHierarchy<ui::IPointerDownHandler>(hit, data, &ui::IPointerDownHandler::OnPointerDown);
        dragLockOffset = data.position;
    } else if (engine::Input::GetKeyUp(submitButton)) {
        // Submit goes to the object under the pointer now, which need not be the one that was
        // pressed.
        if (engine::GameObject* hit = hitRef.get())
            ExecuteHierarchy<ui::ISubmitHandler>(hit, data, &ui::ISubmitHandler::OnSubmit);
        // Press and drag state end together, so the next Process call follows the pointer again
        // and ProcessDrag returns early.
        data.SetPointerPress(nullptr);
        data.rawPointerPress.reset();
        data.pointerDrag.reset();
        data.dragging = false;
        data.eligibleForClick = false;
    }
}

void kx_GamePadPointerModule::ProcessDrag(ui::PointerEventData& data) {
    engine::GameObject* drag = data.pointerDrag.get();
    if (!drag) return;
    if (!data.dragging) {
        const ui::EventSystem* events = eventSystem();
        const float threshold = events ? static_cast<float>(events->pixelDragThreshold) : 10.0f;
        // Squared lengths are compared, which spares a square root. With a threshold of 10, a move
        // of (6, 7) gives 85, under 100, and waits; (8, 7) gives 113 and begins the drag.
        if (data.useDragThreshold && (data.pressPosition - data.position).sqrMagnitude() < threshold * threshold) return;
        Execute<ui::IBeginDragHandler>(drag, data, &ui::IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    // When another object than the pressed one takes the drag, the pressed one is told the pointer
    // is up and loses its click, so a drag does not also end as a click. The event goes out before
    // the press is cleared, while the record still names the object.
    if (engine::GameObject* pressed = data.pointerPress.get(); pressed && pressed != data.pointerDrag.get()) {
        Execute<ui::IPointerUpHandler>(pressed, data, &ui::IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress.reset();
    }
    // The target is read again because the handlers called above receive the record and may have
    // changed it.
    if (engine::GameObject* target = data.pointerDrag.get())
        Execute<ui::IDragHandler>(target, data, &ui::IDragHandler::OnDrag);
}

void kx_GamePadPointerModule::ProcessMove(ui::PointerEventData& data) {
    // A null hit is passed on as well, so that objects the pointer has left still get their exit
    // event.
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
}

}  // namespace Vantor::InputManager
