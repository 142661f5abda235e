/*
 * Derives the preferred size from texture pixels times the absolute UV extent: 256 pixels at UV
 * width -0.5 prefer 128.
 */
#include "platform/ui/RawImage.h"

#include <cmath>

#include "platform/render/Texture.h"

namespace engine::ui {

float RawImage::preferredWidth() const { return texture_ ? texture_->width() * std::fabs(uvRect.width) : 0; }
float RawImage::preferredHeight() const { return texture_ ? texture_->height() * std::fabs(uvRect.height) : 0; }

void RawImage::SetNativeSize() {
    if (!texture_) return;
    RectTransform* rt = rectTransform();
    // Collapsed anchors span nothing, so the size delta becomes the whole size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({preferredWidth(), preferredHeight()});
}

}  // namespace engine::ui
