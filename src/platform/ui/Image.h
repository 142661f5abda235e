#pragma once
// A sprite drawn in the element's rectangle, tinted by the colour; "filled"
// images show only a fraction (health bars, cooldowns, fuel).

#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class Image : public Graphic, public ILayoutElement, public ILayoutSource {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    // Shown instead of the sprite while set (sprite-swap transitions).
    const std::shared_ptr<Sprite>& overrideSprite() const { return override_ ? override_ : sprite_; }
    void SetOverrideSprite(std::shared_ptr<Sprite> s);

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // 0 = left / bottom / first corner, depending on the method.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    // Hits where the sprite's alpha is below this miss (0: the whole rectangle hits).
    float alphaHitTestMinimumThreshold = 0;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    float preferredWidth() const override;
    float preferredHeight() const override;

    bool Raycast(Vector2 screenPoint, const Camera* camera) const override;

    void OnEnable() override;
    void OnDisable() override;
    // The sprites, the type and the parent.
    void LayoutInputs(LayoutInputWords& out) const override;

private:
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> override_;
    float fillAmount_ = 1;
};

}  // namespace engine::ui
