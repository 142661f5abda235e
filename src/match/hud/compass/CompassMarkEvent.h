#pragma once
// The compass bar's four callbacks (one set per client): the local player's view to read,
// and level objects' marks to create, remove, show and hide.

#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/math/Color.h"

namespace engine {
class Sprite;
class Transform;
namespace ui {
class CanvasGroup;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace Vantor::Addon::Compass {

struct CompassMark {
    engine::Ref<engine::Transform> Target;
    std::shared_ptr<engine::Sprite> Icon;
    engine::Color IconColor = engine::Color::white();
    engine::Ref<engine::ui::RectTransform> MarkUI;
    engine::Ref<engine::ui::CanvasGroup> Alpha;
};

class CompassMarkEvent {
public:
    static thread_local std::function<void(std::shared_ptr<CompassMark>)> CompassMarkAction;
    static thread_local std::function<void(engine::Transform*)> ChangeCompassCameraAction;
    static thread_local std::function<void(engine::Transform*)> ActionDestroyMark;
    static thread_local std::function<void(engine::Transform*, bool)> ActionShowMark;

    static void SetCompassMark(std::shared_ptr<CompassMark> mark) {
        if (CompassMarkAction) CompassMarkAction(std::move(mark));
    }
    static void SetCompassCamera(engine::Transform* view) {
        if (ChangeCompassCameraAction) ChangeCompassCameraAction(view);
    }
    static void DestroyMark(engine::Transform* target) {
        if (ActionDestroyMark) ActionDestroyMark(target);
    }
    static void ShowMark(engine::Transform* target, bool show) {
        if (ActionShowMark) ActionShowMark(target, show);
    }
};

}  // namespace Vantor::Addon::Compass
