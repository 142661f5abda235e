#pragma once
// A texture drawn in the element's rectangle, showing the part given by a
// UV rectangle.

#include <memory>

#include "platform/math/Rect.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"

namespace engine {
class Texture;
}

namespace engine::ui {

class RawImage : public Graphic, public ILayoutElement {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
    Rect uvRect{0, 0, 1, 1};

    // Sizes the rectangle to the shown part of the texture.
    void SetNativeSize();
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine::ui
