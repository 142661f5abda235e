#pragma once
// The UI object of one minimap icon: its image and alpha, and the death icon
// it shows for a while before it removes itself.

#include <memory>

#include "platform/core/Behaviour.h"

namespace engine {
class Sprite;
namespace ui {
class CanvasGroup;
class Image;
}  // namespace ui
}  // namespace engine

namespace Vantor {

class kx_IconItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> TargetGraphic;
    engine::Ref<engine::ui::CanvasGroup> m_CanvasGroup;
    float DestroyIn = 5;

    void SetIcon(std::shared_ptr<engine::Sprite> sprite);
    void SetAlpha(float alpha);
    // Shows the death icon, then removes the icon after DestroyIn seconds.
    void DestroyIcon(std::shared_ptr<engine::Sprite> deathIcon);
};

}  // namespace Vantor
