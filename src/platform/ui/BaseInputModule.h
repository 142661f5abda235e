#pragma once
// Base of the modules that turn input into UI events. A module lives on the
// event system's object; the event system runs the first enabled module that
// wants to be active. Replace the standard module by disabling it and adding
// another (for example a gamepad pointer).

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/BaseInput.h"
#include "platform/ui/EventData.h"

namespace engine::ui {

class EventSystem;

class BaseInputModule : public Behaviour {
public:
    // One frame of event processing.
    virtual void Process() = 0;
    virtual void UpdateModule() {}
    virtual bool IsModuleSupported() const { return true; }
    virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    virtual bool IsPointerOverGameObject(int /*pointerId*/) const { return false; }

    EventSystem* eventSystem() const;
    // The input source: the override when set, else the client's devices.
    const BaseInput& input() const { return override_ ? *override_ : default_; }
    void SetInputOverride(std::shared_ptr<BaseInput> source) { override_ = std::move(source); }

    static const RaycastResult* FindFirstRaycast(const std::vector<RaycastResult>& results);
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone = 0.6f);
    static GameObject* FindCommonRoot(GameObject* a, GameObject* b);

protected:
    // Sends exit events to the objects the pointer left and enter events to
    // those it entered, from the new target up to the common parent.
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);
    AxisEventData GetAxisEventData(float x, float y, float deadZone);
    BaseEventData GetBaseEventData();

private:
    BaseInput default_;
    std::shared_ptr<BaseInput> override_;
};

}  // namespace engine::ui
