/*
 * Works out world position, rotation and scale by walking up the parent chain from local values,
 * and edits the links between parents and children. World results are not cached here, so a read
 * costs one step per ancestor. World setters convert into the parent's space and store through the
 * local setters. SetParent must keep the child lists and the engine's root list in step before it
 * reports the change.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace engine {

namespace {
// A divisor near zero gives 0 instead of infinity. A coordinate on an axis scaled to zero
// therefore can't be recovered by the inverse methods.
float SafeDiv(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }
Vector3 DivideScale(const Vector3& v, const Vector3& s) {
    return {SafeDiv(v.x, s.x), SafeDiv(v.y, s.y), SafeDiv(v.z, s.z)};
}
}  // namespace

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const {
    // Scales multiply axis by axis and rotation is ignored, so under a rotated parent with uneven
    // scale this is only an approximation.
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Scale, then rotate, then move, and the parent repeats this on the result. With position
    // (1,0,0), scale 2 and no rotation, the point (3,0,0) becomes (7,0,0).
    Vector3 r = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(r) : r;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Ancestors are undone first, from the root down, then this transform's own steps in reverse:
    // 7 - 1 = 6, and 6 / 2 gives back 3.
    Vector3 q = parent_ ? parent_->InverseTransformPoint(p) : p;
    return DivideScale(Quaternion::Inverse(localRotation_) * (q - localPosition_), localScale_);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 r = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(r) : r;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 q = parent_ ? parent_->InverseTransformVector(v) : v;
    return DivideScale(Quaternion::Inverse(localRotation_) * q, localScale_);
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the point, then the object itself by the same angle. Half a turn about
    // y around the origin takes (1,0,0) to (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// Needs a parent: a root is listed in its scene instead, and parent_ would be null here.
std::vector<Transform*>& Transform::Siblings() { return parent_->children_; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make every walk up the parent chain run forever.
    if (parent && (parent == this || parent->IsChildOf(this))) {
        Debug::LogError("Cannot make a transform the child of itself or of one of its children.");
        return;
    }
    GameObject* go = gameObject();
    if (go->isDestroying() || (parent && parent->gameObject()->isDestroying())) {
        // The tree being destroyed is freed as it was collected: an object
        // leaving or joining it now would be freed under its new parent or
        // keep a pointer to a freed one.
        Debug::LogError("Cannot change the parent of a game object that is being destroyed.");
        return;
    }
    Engine& engine = Engine::Current();
    // The active state and world pose are read before the links change, since afterwards they
    // would be worked out through the new parent.
    const bool wasActive = go->activeInHierarchy();
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Scene* scene = go->scene();

    if (parent_) {
        auto& sib = Siblings();
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        engine.RemoveRoot(*go);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        engine.AddRoot(*go, scene ? *scene : engine.activeScene());
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 2 under a parent of scale 4 gives local 0.5. Without worldPositionStays the
        // local values are kept, so the object can move in the world.
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        SetLocalScale(DivideScale(worldScale, parentScale));
    }
    hasChanged = true;
    // Comes last, when the links, root list and pose already agree, and passes the old active
    // state along with the object.
    engine.OnParentChanged(*go, wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* current = this;
    while (!nameOrPath.empty()) {
        std::size_t slash = nameOrPath.find('/');
        std::string_view part = nameOrPath.substr(0, slash);
        // Cuts off one path part per pass: "a/b" looks for "a" and leaves "b" for the next pass.
        nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
        const Transform* next = nullptr;
        // The first live child with the name wins and there is no going back: of two children
        // named "a", only the first is searched for "b".
        for (Transform* c : current->children_) {
            if (c->gameObject()->name() == part && !c->gameObject()->isDestroying()) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    // An empty path gives null, not the starting transform.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const Scene* s = gameObject()->scene();
        if (!s) return 0;
        const auto& roots = s->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        // A root missing from its scene's list reports 0, the same as the first root.
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* sib = parent_ ? &parent_->children_ : nullptr;
    if (!sib) {
        Scene* s = gameObject()->scene();
        if (!s) return;
        auto& roots = s->roots_;
        auto it = std::find(roots.begin(), roots.end(), gameObject());
        if (it == roots.end()) return;
        roots.erase(it);
        // The index counts places after the removal: in A B C, moving A to 1 gives B A C. Clamping
        // turns larger values into the last place.
        index = std::clamp(index, 0, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + index, gameObject());
        return;
    }
    auto it = std::find(sib->begin(), sib->end(), this);
    if (it == sib->end()) return;
    sib->erase(it);
    index = std::clamp(index, 0, static_cast<int>(sib->size()));
    sib->insert(sib->begin() + index, this);
}

// Relies on the clamp in SetSiblingIndex; the number only has to exceed the count of siblings and
// still fit an int.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* parent) const {
    // The walk starts at this transform, so it counts as a child of itself. A null argument gives
    // false.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == parent) return true;
    return false;
}

void Transform::DetachChildren() {
    // Loops over a copy, because SetParent erases the child from children_ and would invalidate
    // the iteration.
    auto children = children_;
    for (Transform* c : children) c->SetParent(nullptr, true);
}

}  // namespace engine
