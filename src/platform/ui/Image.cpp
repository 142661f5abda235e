/*
 * Keeps an image's sprites and fill amount, and supplies layout sizes and hit tests from the
 * sprite in effect, which is the override while one is set. Replacing either sprite on an active
 * image marks its layout for rebuild, since the preferred size comes from the sprite's rectangle.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/LayoutRebuilder.h"

namespace engine::ui {

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    if (isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> s) {
    if (s == override_) return;
    override_ = std::move(s);
    if (isActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Image::OnEnable() { LayoutRebuilder::SourceEnabled(this, this); }

void Image::OnDisable() {
    Graphic::OnDisable();
    LayoutRebuilder::SourceDisabled(this);
}

void Image::LayoutInputs(LayoutInputWords& out) const {
    // Sprites and parent are added by address, so what counts is which object is set, not its
    // contents.
    out.Add(static_cast<const void*>(sprite_.get()));
    out.Add(static_cast<const void*>(override_.get()));
    out.Add(type);
    out.Add(static_cast<const void*>(transform()->parent()));
}

// NaN and both infinities become 0 rather than reaching the clamp; 1.5 becomes 1.
void Image::SetFillAmount(float value) { fillAmount_ = std::isfinite(value) ? Mathf::Clamp01(value) : 0.0f; }

float Image::preferredWidth() const {
    const auto& s = overrideSprite();
    return s ? s->rect().width : 0;
}

float Image::preferredHeight() const {
    const auto& s = overrideSprite();
    return s ? s->rect().height : 0;
}

void Image::SetNativeSize() {
    if (!overrideSprite()) return;
    RectTransform* rt = rectTransform();
    // The anchors must coincide first, or the size delta would be added to the span between them.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({preferredWidth(), preferredHeight()});
}

bool Image::Raycast(Vector2 screenPoint, const Camera* camera) const {
    if (!Graphic::Raycast(screenPoint, camera)) return false;
    const auto& s = overrideSprite();
    if (alphaHitTestMinimumThreshold <= 0 || !s || !s->texture()) return true;
    // Sample the sprite's alpha under the point (simple stretch mapping).
    Vector2 local;
    if (!rectTransform()->ScreenPointToLocalPoint(screenPoint, camera, local)) return false;
    const Vector2 n = rectTransform()->rect().PointToNormalized(local);
    const Rect uv = s->uvRect();
    // Maps the 0 to 1 position into the sprite's part of the texture: a start of 0.25, width 0.5
    // and position 0.5 sample at 0.5.
    const float u = uv.x + uv.width * n.x;
    const float v = uv.y + uv.height * n.y;
    return s->texture()->GetPixelBilinear(u, v).a >= alphaHitTestMinimumThreshold;
}

}  // namespace engine::ui
