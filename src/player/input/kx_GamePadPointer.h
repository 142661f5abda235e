#pragma once
// The on-screen gamepad pointer: moved by the right stick (the engine's
// "Mouse X" / "Mouse Y"), smoothed over a few readings.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"

namespace Vantor::InputManager {

class kx_GamePadPointer : public engine::Behaviour {
public:
    // The number of readings whose mean moves the pointer.
    explicit kx_GamePadPointer(int smoothingReadings = 2) : smoothing(smoothingReadings < 1 ? 1 : smoothingReadings) {}

    float Resposiveness = 2;
    int smoothing = 2;
    engine::Ref<engine::GameObject> UIObject;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::GraphicRaycaster> raycaster;
    int iteration = 0;
    std::vector<float> horizontalTraces, verticalTraces;
    bool isActive = true;

    // The pointer of the loaded scenes (searched once and cached), or null.
    static kx_GamePadPointer* Instance();

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetActive(bool active);
    engine::Vector3 Position() const;
    engine::Vector3 WorldPosition() const { return Position(); }
    // One frame of stick movement.
    void PadControlled();
};

}  // namespace Vantor::InputManager
