#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"

namespace engine {

namespace {
float SafeDiv(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }
Vector3 DivideScale(const Vector3& v, const Vector3& s) {
    return {SafeDiv(v.x, s.x), SafeDiv(v.y, s.y), SafeDiv(v.z, s.z)};
}

// One column of a matrix, a lane per row. Lane by lane the products and sums
// below are those of the scalar composition, in the same order: the same bits.
using Column = float __attribute__((vector_size(16)));
static_assert(sizeof(Matrix4x4) == 4 * sizeof(Column), "Matrix4x4 is four columns of four floats");

Column LoadColumn(const Matrix4x4& m, int c) {
    Column v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&m) + sizeof v * static_cast<std::size_t>(c), sizeof v);
    return v;
}

// a * b for matrices whose bottom rows are 0 0 0 1: the sums of the full product
// in the same order, without its terms that are zero. Each entry is
// a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col)
// (+ a(row, 3) for the translation), a column at a time; the bottom row of the
// result is set, not worked out. Written into r (neither a nor b), not copied there.
void ComposeAffine(const Matrix4x4& a, const Matrix4x4& b, Matrix4x4& r) {
    const Column a0 = LoadColumn(a, 0), a1 = LoadColumn(a, 1), a2 = LoadColumn(a, 2), a3 = LoadColumn(a, 3);
    const Column columns[4] = {a0 * b.m00 + a1 * b.m10 + a2 * b.m20, a0 * b.m01 + a1 * b.m11 + a2 * b.m21,
                               a0 * b.m02 + a1 * b.m12 + a2 * b.m22, a0 * b.m03 + a1 * b.m13 + a2 * b.m23 + a3};
    std::memcpy(&r, columns, sizeof r);
    r.m30 = r.m31 = r.m32 = 0.0f;
    r.m33 = 1.0f;
}

Column LoadLanes(const Quaternion& q) {
    static_assert(sizeof(Quaternion) == sizeof(Column), "Quaternion is four floats");
    Column v;
    std::memcpy(&v, &q, sizeof v);
    return v;
}

// l * r as Quaternion's operator* works it out, the four components at once:
// lane by lane the same products summed in the same order, in one expression
// like the operator's. Where the operator subtracts from w, the w lane adds the
// product of the negated left term: the same bits for the finite values
// rotations hold (no NaN reaches them: a local rotation is normalised).
// Written into out, like ComposeAffine.
void RotationProduct(const Quaternion& l, const Quaternion& r, Quaternion& out) {
    const Column lv = LoadLanes(l), rv = LoadLanes(r);
    const Column negateW = {1.0f, 1.0f, 1.0f, -1.0f};
    const Column product =
        __builtin_shufflevector(lv, lv, 3, 3, 3, 3) * rv +
        __builtin_shufflevector(lv, lv, 0, 1, 2, 0) * negateW * __builtin_shufflevector(rv, rv, 3, 3, 3, 0) +
        __builtin_shufflevector(lv, lv, 1, 2, 0, 1) * negateW * __builtin_shufflevector(rv, rv, 2, 0, 1, 1) -
        __builtin_shufflevector(lv, lv, 2, 0, 1, 2) * __builtin_shufflevector(rv, rv, 1, 2, 0, 2);
    std::memcpy(static_cast<void*>(&out), &product, sizeof out);
}

// The inverse of one level's TRS: x -> (R^-1 (x - p)) / s, a zero scale axis mapping to zero.
Matrix4x4 InverseTRS(const Vector3& p, const Quaternion& q, const Vector3& s) {
    Matrix4x4 m = Matrix4x4::TRS(Vector3::zero(), Quaternion::Inverse(q), Vector3::one());
    const Vector3 d{SafeDiv(1.0f, s.x), SafeDiv(1.0f, s.y), SafeDiv(1.0f, s.z)};
    for (int c = 0; c < 3; ++c) {
        m(0, c) *= d.x;
        m(1, c) *= d.y;
        m(2, c) *= d.z;
    }
    const Vector3 t = m.MultiplyVector(p);
    m.m03 = -t.x;
    m.m13 = -t.y;
    m.m23 = -t.z;
    return m;
}
// The world rotation of a transform as its refresh computes it, for writes
// that read it first: they mark the cache stale again at once, so it is not
// brought up to date (matrices and all) only for that.
Quaternion RotationAsRefreshed(const Transform* parent, const Quaternion& local) {
    Quaternion world = local;
    if (parent) RotationProduct(parent->rotation(), local, world);
    return world;
}
}  // namespace

// Cache ------------------------------------------------------------------------------------------

void Transform::MarkSubtreeStale() {
    ++changes_;
    stale_ |= kAllStale;
    for (Transform* c : children_) c->MarkStale();
}

const Matrix4x4& Transform::LocalMatrix() const {
    if (stale_ & kLocalStale) {
        localMatrix_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        stale_ &= static_cast<std::uint8_t>(~kLocalStale);
    }
    return localMatrix_;
}

void Transform::RefreshWorld() const {
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        localToWorld_ = LocalMatrix();
    } else {
        const Transform& p = *parent_;
        if (p.stale_ & kWorldStale) p.RefreshWorld();
        ComposeAffine(p.localToWorld_, LocalMatrix(), localToWorld_);
        RotationProduct(p.worldRotation_, localRotation_, worldRotation_);
        worldScale_ = Vector3::Scale(p.worldScale_, localScale_);
        // Below a parent that has one, the parent's TransformPoint is its cached
        // matrix applied to the local position: the composition's translation.
        worldPosition_ = p.parent_ ? localToWorld_.GetPosition() : p.TransformPoint(localPosition_);
    }
    stale_ &= static_cast<std::uint8_t>(~kWorldStale);
}

void Transform::RefreshInverse() const {
    const Matrix4x4 local = InverseTRS(localPosition_, localRotation_, localScale_);
    if (!parent_) {
        worldToLocal_ = local;
    } else {
        const Transform& p = *parent_;
        if (p.stale_ & kInverseStale) p.RefreshInverse();
        ComposeAffine(local, p.worldToLocal_, worldToLocal_);
    }
    stale_ &= static_cast<std::uint8_t>(~kInverseStale);
}

// World pose ------------------------------------------------------------------------------------

void Transform::SetPosition(const Vector3& p) {
    const Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    hasChanged = true;
    if (SameBits(localPosition_, local)) return;  // the cache (fresh or not) stands
    localPosition_ = local;
    ++changes_;
    stale_ |= kLocalStale;
    if (stale_ & kWorldStale) {
        MarkStale();
        return;
    }
    // Rotation and scale stay: write the new translation through, as a refresh would compute it.
    const Vector3 t = parent_ ? parent_->localToWorld_.MultiplyPoint3x4(localPosition_) : localPosition_;
    // A parent below another applies its cached matrix in TransformPoint too.
    worldPosition_ = parent_ && !parent_->parent_ ? parent_->TransformPoint(localPosition_) : t;
    localToWorld_.m03 = t.x;
    localToWorld_.m13 = t.y;
    localToWorld_.m23 = t.z;
    stale_ |= kInverseStale;
    for (Transform* c : children_) c->MarkStale();
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    const Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    if (!SameBits(localPosition_, local)) {
        localPosition_ = local;
        MarkLocalStale();
    }
    SetRotation(q);
}

// Points and vectors: a root applies its own pose, others their cached matrices.

Vector3 Transform::TransformPoint(const Vector3& p) const {
    if (!parent_) return localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    if (stale_ & kWorldStale) RefreshWorld();
    return localToWorld_.MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    if (!parent_) return DivideScale(Quaternion::Inverse(localRotation_) * (p - localPosition_), localScale_);
    if (stale_ & kInverseStale) RefreshInverse();
    return worldToLocal_.MultiplyPoint3x4(p);
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    if (!parent_) return localRotation_ * Vector3::Scale(localScale_, v);
    if (stale_ & kWorldStale) RefreshWorld();
    return localToWorld_.MultiplyVector(v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    if (!parent_) return DivideScale(Quaternion::Inverse(localRotation_) * v, localScale_);
    if (stale_ & kInverseStale) RefreshInverse();
    return worldToLocal_.MultiplyVector(v);
}

void Transform::Translate(const Vector3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        const Quaternion world = stale_ & kWorldStale ? RotationAsRefreshed(parent_, localRotation_) : worldRotation_;
        SetRotation(q * world);
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        const Quaternion world = stale_ & kWorldStale ? RotationAsRefreshed(parent_, localRotation_) : worldRotation_;
        SetRotation(Quaternion::AngleAxis(angle, axis) * world);
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    SetPosition(point + q * (position() - point));
    const Quaternion world = stale_ & kWorldStale ? RotationAsRefreshed(parent_, localRotation_) : worldRotation_;
    SetRotation(q * world);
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
    ++changes_;  // a new parent, even one that leaves every value as it was
    MarkStale();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        SetLocalScale(DivideScale(worldScale, parentScale));
    }
    hasChanged = true;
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
