#include "platform/ui/Graphic.h"

#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UIService.h"

namespace engine::ui {

Canvas* Graphic::canvas() const { return FindCanvas(gameObject()); }

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    if (duration <= 0 || !isActiveAndEnabled()) {
        if (UIService* s = UIService::Find()) s->StopFade(this);
        Color t = tint_;
        if (useRGB) t = {target.r, target.g, target.b, t.a};
        if (useAlpha) t.a = target.a;
        tint_ = t;
        return;
    }
    UIService::Get().StartFade(this, target, duration, ignoreTimeScale, useRGB, useAlpha);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor({1, 1, 1, alpha}, duration, ignoreTimeScale, true, false);
}

Color Graphic::drawColor() const {
    Color c = color_ * tint_;
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

bool Graphic::isVisible() const { return isActiveAndEnabled() && drawColor().a > 0; }

bool Graphic::Raycast(Vector2 screenPoint, const Camera* camera) const {
    if (!rectTransform()->ContainsScreenPoint(screenPoint, camera)) return false;
    return PassesMasks(gameObject(), screenPoint, camera);
}

void Graphic::OnDisable() {
    if (UIService* s = UIService::Find()) s->StopFade(this);
}

}  // namespace engine::ui
