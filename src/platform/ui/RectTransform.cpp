/*
 * Computes a rectangle from its parent's through anchors, pivot, anchored position and size delta,
 * and keeps the Transform's local position in step. Setters first take in any direct move of the
 * Transform, then go through Assign, which applies the new values. A change of anchors, pivot or
 * size also reapplies the child rectangles and marks the layout, while a mere move does neither.
 * appliedLocal_ remembers the position last applied, which is how a direct move is recognised.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Transform.h"
#include "platform/math/Plane.h"
#include "platform/render/Camera.h"
#include "platform/ui/LayoutRebuilder.h"

namespace engine::ui {
namespace {

// The tolerance keeps float rounding from being taken for a move.
bool Differs(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) > 1e-4f || std::fabs(a.y - b.y) > 1e-4f; }

}  // namespace

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    auto* rt = go->AddComponent<RectTransform>();
    rt->Apply();
    return rt;
}

GameObject* CreateUIObject(std::string name, GameObject* parent) {
    GameObject* go = GameObject::Create(std::move(name));
    // The parent is set first, so that the Apply inside Of places the new rectangle relative to
    // it.
    if (parent) go->transform()->SetParent(parent->transform(), false);
    RectTransform::Of(go);
    return go;
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    return p ? p->rect().size() : Vector2::zero();
}

Vector2 RectTransform::Reference() const {
    RectTransform* p = parentRect();
    if (!p) return Vector2::zero();
    const Rect pr = p->rect();
    const Vector2 aMin = pr.position() + Vector2::Scale(anchorMin_, pr.size());
    const Vector2 aMax = pr.position() + Vector2::Scale(anchorMax_, pr.size());
    // With a parent 400 wide whose pivot is 0.5, anchors 0.25 and 0.75 lie at -100 and 100; a
    // pivot of 0.5 here then gives 0.
    return aMin + Vector2::Scale(aMax - aMin, pivot_);
}

Rect RectTransform::rect() const {
    // A parent 400 wide, anchors 0 to 1 and a size delta of -20 give a width of 380, running from
    // -190 to 190 with pivot 0.5. Without a parent rectangle the size delta alone is the size.
    const Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, ParentSize()) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::SyncFromTransform() const {
    if (!applied_) return;
    const Vector3 lp = transform()->localPosition();
    const Vector2 local{lp.x, lp.y};
    if (!Differs(local, appliedLocal_)) return;
    // Someone moved the Transform directly: the anchored position follows.
    anchoredPosition_ = local - Reference();
    appliedLocal_ = local;
}

void RectTransform::Apply() {
    SyncFromTransform();
    const Vector2 local = Reference() + anchoredPosition_;
    const Vector3 lp = transform()->localPosition();
    // Only x and y follow from the anchors; z is written back as it was.
    if (!applied_ || Differs(local, {lp.x, lp.y})) transform()->SetLocalPosition({local.x, local.y, lp.z});
    appliedLocal_ = local;
    applied_ = true;
}

void RectTransform::SyncTree() const {
    SyncFromTransform();
    const Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* child = t->GetChild(i)->gameObject()->GetComponent<RectTransform>()) child->SyncTree();
}

void RectTransform::ApplyTree() {
    Apply();
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* child = t->GetChild(i)->gameObject()->GetComponent<RectTransform>()) child->ApplyTree();
}

void RectTransform::ForceUpdateRectTransforms() {
    SyncTree();
    ApplyTree();
}

Vector2 RectTransform::anchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition_;
}

void RectTransform::Assign(Vector2 aMin, Vector2 aMax, Vector2 piv, Vector2 pos, Vector2 size) {
    if (aMin == anchorMin_ && aMax == anchorMax_ && piv == pivot_ && pos == anchoredPosition_ && size == sizeDelta_ &&
        applied_)
        return;
    const bool shape = !(aMin == anchorMin_ && aMax == anchorMax_ && piv == pivot_ && size == sizeDelta_);
    // Children moved directly keep their place relative to the old rectangle.
    if (shape) SyncTree();
    anchorMin_ = aMin;
    anchorMax_ = aMax;
    pivot_ = piv;
    // Setters sync before calling Assign, so the sync inside Apply finds the Transform unmoved and
    // does not overwrite this new value.
    anchoredPosition_ = pos;
    sizeDelta_ = size;
    if (shape) {
        ApplyTree();
        LayoutRebuilder::MarkRectChanged(this);
    } else {
        Apply();
    }
}

void RectTransform::SetAnchorMin(Vector2 v) {
    SyncFromTransform();
    Assign(v, anchorMax_, pivot_, anchoredPosition_, sizeDelta_);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    SyncFromTransform();
    Assign(anchorMin_, v, pivot_, anchoredPosition_, sizeDelta_);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SyncFromTransform();
    Assign(min, max, pivot_, anchoredPosition_, sizeDelta_);
}

void RectTransform::SetPivot(Vector2 v) {
    SyncFromTransform();
    Assign(anchorMin_, anchorMax_, v, anchoredPosition_, sizeDelta_);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    SyncFromTransform();
    Assign(anchorMin_, anchorMax_, pivot_, v, sizeDelta_);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    SyncFromTransform();
    Assign(anchorMin_, anchorMax_, pivot_, anchoredPosition_, v);
}

void RectTransform::SetAnchorsPivotAndSize(Vector2 min, Vector2 max, Vector2 piv, Vector2 size) {
    SyncFromTransform();
    // As it is already (a fitted canvas, frame after frame): each setter would return at once
    // (they compare the position with itself too, which fails when it is not a number).
    if (applied_ && min == anchorMin_ && max == anchorMax_ && piv == pivot_ && size == sizeDelta_ &&
        anchoredPosition_ == anchoredPosition_)
        return;
    SetAnchors(min, max);
    SetPivot(piv);
    SetSizeDelta(size);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // offsetMin() syncs too, so anchoredPosition_ is current below. With position 0, size 100,
    // pivot 0.5 and an offset of 10, the position becomes 5 and the size 90: the near edge goes
    // from -50 to -40 and the far edge stays at 50.
    const Vector2 offset = v - offsetMin();
    Assign(anchorMin_, anchorMax_, pivot_, anchoredPosition_ + Vector2::Scale(offset, Vector2::one() - pivot_),
           sizeDelta_ - offset);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    Assign(anchorMin_, anchorMax_, pivot_, anchoredPosition_ + Vector2::Scale(offset, pivot_), sizeDelta_ + offset);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int i = static_cast<int>(axis);
    SyncFromTransform();
    Vector2 sd = sizeDelta_;
    // Takes off what the anchors already span: for size 150 in a parent 400 wide with anchors 0.25
    // and 0.75, the delta is 150 - 200 = -50.
    sd[i] = size - ParentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    Assign(anchorMin_, anchorMax_, pivot_, anchoredPosition_, sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
    const bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    SyncFromTransform();
    const float anchor = end ? 1.0f : 0.0f;
    Vector2 aMin = anchorMin_, aMax = anchorMax_, sd = sizeDelta_, pos = anchoredPosition_;
    // With both anchors on the same edge the span between them is zero, so the size delta is the
    // size itself.
    aMin[axis] = anchor;
    aMax[axis] = anchor;
    sd[axis] = size;
    // Inset 10, size 40 and pivot 0.5 give 30 from the left or bottom edge and -30 from the right
    // or top.
    pos[axis] = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
    Assign(aMin, aMax, pivot_, pos, sd);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    for (auto& p : c) p = transform()->TransformPoint(p);
    return c;
}

Rect RectTransform::WorldRect() const {
    const auto c = GetWorldCorners();
    // The bounds start inverted, so the first corner replaces them. The result is an axis-aligned
    // box that can be larger than a rotated rectangle, and it ignores z.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, const Camera* camera, Vector2& localPoint) const {
    const Transform* t = transform();
    Vector3 world;
    if (!camera) {
        // Screen space is world space: intersect the rectangle's plane along z.
        const Vector3 n = t->forward();
        const Vector3 origin{screenPoint.x, screenPoint.y, 0};
        // A plane seen edge-on has no single crossing with a line along z, and the division below
        // needs n.z away from zero. On failure localPoint is left untouched.
        if (std::fabs(n.z) < 1e-6f) return false;
        const float d = Vector3::Dot(t->position() - origin, n) / n.z;
        world = {screenPoint.x, screenPoint.y, d};
    } else {
        const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
        const Plane plane(t->forward(), t->position());
        float enter = 0;
        if (!plane.Raycast(ray, enter)) return false;
        world = ray.GetPoint(enter);
    }
    const Vector3 local = t->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const {
    Vector2 local;
    if (!ScreenPointToLocalPoint(screenPoint, camera, local)) return false;
    const Rect r = rect();
    // The comparison is made in local space, so rotation and scale are already accounted for.
    // Edges count as inside, so a point on an edge shared by two rectangles is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine::ui
