#pragma once
// The interface's input module while a gamepad preset is in use: it casts the
// on-screen gamepad pointer into the interface in place of the mouse and
// turns the gamepad's A button into press, click and submit. It switches the
// default input module off while it lives and back on when destroyed.

#include "platform/core/Engine.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerInputModule.h"

namespace Vantor::InputManager {

class kx_GamePadPointerModule : public engine::ui::PointerInputModule {
public:
    engine::Ref<engine::ui::Canvas> m_Canvas;
    engine::KeyCode submitButton = engine::JoystickButton(0);  // A
    engine::Vector2 lastPointerPosition;
    engine::Vector2 dragLockOffset;
    engine::Vector3 pointerScreenPosition;
    engine::Vector3 draggedPosition;
    bool cursorLocked = true;
    float lastClickTime = 0;
    float multipleClicksTimeout = 0.5f;
    float maxInteractDistance = 1.5f;
    engine::Ref<engine::GameObject> defaultModule;  // the default module's object that was switched off

    // The module of the loaded scenes (searched once and cached), or null.
    static kx_GamePadPointerModule* Instance();

    void Start() override;
    void OnDestroy() override;

    // Takes the first canvas of the scene while it has none.
    void CheckCanvas();
    // With gamepad navigation on, switches the default module off; otherwise
    // switches itself (and the pointer) off.
    void CheckImplementation();

    void Process() override;
    // The pointer's event record (id 0), once the module has processed a frame.
    engine::ui::PointerEventData* pointerData() { return GetPointerData(0, false); }

protected:
    void ProcessDrag(engine::ui::PointerEventData& data) override;
    void ProcessMove(engine::ui::PointerEventData& data) override;

private:
    engine::Vector2 ScreenPointOf(const engine::Transform* t) const;
};

}  // namespace Vantor::InputManager
