/*
 * Changes a minimap icon's sprite and alpha through optional UI references, and swaps in a final
 * sprite before removal.
 */
#include "match/hud/minimap/kx_IconItem.h"

#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Vantor {

void kx_IconItem::SetIcon(std::shared_ptr<engine::Sprite> sprite) {
    if (engine::ui::Image* image = TargetGraphic.get()) image->SetSprite(std::move(sprite));
}

void kx_IconItem::SetAlpha(float alpha) {
    if (engine::ui::CanvasGroup* group = m_CanvasGroup.get()) group->alpha = alpha;
}

void kx_IconItem::DestroyIcon(std::shared_ptr<engine::Sprite> deathIcon) {
    SetIcon(std::move(deathIcon));
    // Removes the whole game object, not just this component; the delay keeps the new sprite
    // visible.
    engine::Destroy(gameObject(), DestroyIn);
}

}  // namespace Vantor
