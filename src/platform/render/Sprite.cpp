/*
 * Builds sprites as rectangles of a texture and converts those from pixels to object units and to
 * texture fractions.
 */
#include "platform/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit, const Vector4& border) {
    auto sprite = std::make_shared<Sprite>();
    // Must come before the move below, which leaves `texture` null.
    if (texture) sprite->name_ = texture->name();
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    // bounds() divides by this, so zero and negative values become 100.
    sprite->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    sprite->border_ = border;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
    Rect r;
    if (texture) r = {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), r);
}

Bounds Sprite::bounds() const {
    const Vector3 size{rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_, 0.0f};
    // The pivot sits at the origin: a 200 x 100 rect at 100 pixels per unit measures 2 x 1, and
    // pivot (0, 0) puts its centre at (1, 0.5).
    const Vector3 center{(0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0.0f};
    return Bounds(center, size);
}

Rect Sprite::uvRect() const {
    // Covers the whole texture when there is no size to divide by.
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(texture_->width());
    const float h = static_cast<float>(texture_->height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
