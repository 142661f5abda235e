#pragma once
// Base of everything a canvas draws (images, raw images, text). Holds the
// colour, whether pointer hits stop at it, and the tint that selectable
// transitions fade to. Headless, nothing is drawn; tests read drawColor().

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIVertex.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Canvas;

class Graphic : public Behaviour {
public:
    const Color& color() const { return color_; }
    virtual void SetColor(const Color& c) {
        color_ = c;
        SetVerticesDirty();
    }
    // False: pointer hits pass through this graphic.
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return RectTransform::Of(gameObject()); }
    Canvas* canvas() const;

    // The tint that transitions fade (multiplied with the colour).
    const Color& tintColor() const { return tint_; }
    void SetTintColor(const Color& c) { tint_ = c; }
    // Fades the tint's colour (and alpha when asked) over `duration` seconds
    // (0: at once). `ignoreTimeScale` fades in real time.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // The colour a renderer would draw: colour x tint x the canvas groups' alpha.
    Color drawColor() const;
    // Active, enabled and not fully transparent.
    bool isVisible() const;

    // Whether a screen point hits this graphic (inside its rectangle and any
    // masks above it). Used by the raycasters after the raycastTarget check.
    virtual bool Raycast(Vector2 screenPoint, const Camera* camera) const;

    // The vertex stream: built by OnPopulateMesh, then handed to every enabled
    // mesh modifier on the object; kept until something marks it dirty.
    const std::vector<UIVertex>& mesh();
    void SetVerticesDirty() { verticesDirty_ = true; }
    bool verticesDirty() const { return verticesDirty_; }

    void OnDisable() override;

protected:
    // The graphic's own vertices (a rectangle: two triangles).
    virtual void OnPopulateMesh(std::vector<UIVertex>& stream);
    // A digest of what the own vertices depend on besides the colour; a change rebuilds the mesh.
    virtual std::size_t MeshInputs() const;

private:
    std::vector<UIVertex> mesh_;
    std::size_t meshInputs_ = 0;
    bool verticesDirty_ = true;
    Color color_ = Color::white();
    Color tint_ = Color::white();
};

}  // namespace engine::ui
