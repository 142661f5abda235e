/*
 * Moves a UI rect by the mean of the last few stick readings. Awake sizes the two ring buffers and
 * finds the rect; after that each Update while active overwrites the oldest reading and shifts the
 * rect. kx_GamePadPointerModule then reads the resulting place from the transform.
 */
#include "player/input/kx_GamePadPointer.h"

#include "foundation/types/SceneSingleton.h"
#include "platform/input/Input.h"

namespace Vantor::InputManager {

namespace {
thread_local engine::Ref<kx_GamePadPointer> t_instance;
}

kx_GamePadPointer* kx_GamePadPointer::Instance() { return FindCachedInScene(t_instance); }

void kx_GamePadPointer::Awake() {
    // The buffers get their length from smoothing here, and PadControlled derives its slot from
    // the same number, so smoothing must not change after this.
    horizontalTraces.assign(static_cast<std::size_t>(smoothing), 0.0f);
    verticalTraces.assign(static_cast<std::size_t>(smoothing), 0.0f);
    rectTransform = engine::ui::RectTransform::Of(gameObject());
    raycaster = engine::FindObjectOfType<engine::ui::GraphicRaycaster>();
    transform()->SetAsLastSibling();  // drawn on top
    isActive = gameObject()->activeInHierarchy();
}

void kx_GamePadPointer::Start() {
    if (!UIObject) UIObject = gameObject();
}

void kx_GamePadPointer::Update() {
    if (isActive) PadControlled();
}

void kx_GamePadPointer::SetActive(bool active) {
    isActive = active;
    if (engine::GameObject* go = UIObject.get()) go->SetActive(active);
}

engine::Vector3 kx_GamePadPointer::Position() const { return transform()->position(); }

void kx_GamePadPointer::PadControlled() {
    engine::ui::RectTransform* rect = rectTransform.get();
    if (!rect || horizontalTraces.empty()) return;
    const std::size_t slot = static_cast<std::size_t>(iteration % smoothing);
    horizontalTraces[slot] = engine::Input::GetAxisRaw("Mouse X");
    verticalTraces[slot] = engine::Input::GetAxisRaw("Mouse Y");
    ++iteration;
    float x = 0, y = 0;
    for (float v : horizontalTraces) x += v;
    for (float v : verticalTraces) y += v;
    const float n = static_cast<float>(smoothing);
    // With smoothing 2 and Resposiveness 2, readings of 0 and then 1 have mean 0.5 and move the
    // rect by 1; a second reading of 1 moves it by 2.
    rect->SetAnchoredPosition(rect->anchoredPosition() + engine::Vector2{x / n * Resposiveness, y / n * Resposiveness});
}

}  // namespace Vantor::InputManager
