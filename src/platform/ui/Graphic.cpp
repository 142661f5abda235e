/*
 * Computes how a canvas element looks and whether a screen point hits it. Two colours are kept
 * apart: color_ is baked into the mesh vertices, while tint_ is multiplied in by drawColor() and
 * is what fades change, so a fade needs no mesh rebuild. mesh() is lazy: it rebuilds when the
 * dirty flag is set or the digest from MeshInputs() differs, then lets mesh modifiers edit the
 * result. Timed fades are handed to UIService, and disabling the graphic stops its fade.
 */
#include "platform/ui/Graphic.h"

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/MeshModifier.h"
#include "platform/ui/UIService.h"

namespace engine::ui {

Canvas* Graphic::canvas() const { return FindCanvas(gameObject()); }

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    if (!useRGB && !useAlpha) return;
    if (duration <= 0 || !isActiveAndEnabled()) {
        // A fade still running would write over the tint set below, so it is stopped first.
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

std::size_t Graphic::MeshInputs() const {
    const Rect r = rectTransform()->rect();
    const std::hash<float> h;
    // The shifts keep equal fields from cancelling out: without them a width and height of 100
    // each would XOR to nothing.
    return h(r.x) ^ (h(r.y) << 1) ^ (h(r.width) << 2) ^ (h(r.height) << 3);
}

const std::vector<UIVertex>& Graphic::mesh() {
    const std::size_t inputs = MeshInputs();
    if (inputs != meshInputs_) verticesDirty_ = true;
    meshInputs_ = inputs;
    if (!verticesDirty_) return mesh_;
    // Cleared before the build, so a SetVerticesDirty() made during population or by a modifier
    // survives and causes another rebuild on the next call.
    verticesDirty_ = false;
    mesh_.clear();
    OnPopulateMesh(mesh_);
    std::vector<std::pair<IMeshModifier*, Component*>> modifiers;  // a modifier may add or remove components
    gameObject()->ForEachComponent<IMeshModifier>([&](IMeshModifier* m, Component* c) { modifiers.emplace_back(m, c); });
    for (auto [m, c] : modifiers)
        if (!c->isDestroying() && (!c->isBehaviour() || static_cast<Behaviour*>(c)->isActiveAndEnabled()))
            m->ModifyMesh(mesh_);
    return mesh_;
}

void Graphic::OnPopulateMesh(std::vector<UIVertex>& stream) {
    const Rect r = rectTransform()->rect();
    const Color c = color_;
    const UIVertex bl{{r.x, r.y, 0}, c, {0, 0}}, tl{{r.x, r.y + r.height, 0}, c, {0, 1}},
        tr{{r.x + r.width, r.y + r.height, 0}, c, {1, 1}}, br{{r.x + r.width, r.y, 0}, c, {1, 0}};
    stream.insert(stream.end(), {bl, tl, tr, tr, br, bl});
}

void Graphic::OnDisable() {
    if (UIService* s = UIService::Find()) s->StopFade(this);
}

}  // namespace engine::ui
