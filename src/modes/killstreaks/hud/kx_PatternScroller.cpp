/*
 * Adds five times the frame time to X at each update and writes it to the image's uv rectangle,
 * keeping y and size.
 */
#include "modes/killstreaks/hud/kx_PatternScroller.h"

#include "platform/core/Time.h"
#include "platform/ui/RawImage.h"

namespace Vantor::Addon::KillStreak {

void kx_PatternScroller::OnUpdate() {
    X += engine::Time::deltaTime() * 5;
    if (engine::ui::RawImage* raw = image.get()) {
        const engine::Rect rect = raw->uvRect;
        raw->uvRect = engine::Rect(X, rect.y, rect.width, rect.height);
    }
}

}  // namespace Vantor::Addon::KillStreak
