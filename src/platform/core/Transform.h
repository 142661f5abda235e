#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.
//
// The world pose (position, rotation, lossy scale, localToWorld matrix and its
// inverse) and the local matrix are cached per transform. A change of the local pose or of the parent
// marks the transform and its subtree stale; a transform that is already stale
// has a stale subtree too, so repeated writes stop at once. A query brings the
// cache up to date from the parent's (itself brought up to date first).
//
// changeCount() lets a system that mirrors transforms (the physics sync) tell
// that nothing moved one since it last read it, without reading the pose.

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    // World space ---------------------------------------------------------------
    Vector3 position() const {
        if (stale_ & kWorldStale) RefreshWorld();
        return worldPosition_;
    }
    void SetPosition(const Vector3& p);
    Quaternion rotation() const {
        if (stale_ & kWorldStale) RefreshWorld();
        return worldRotation_;
    }
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const {
        if (stale_ & kWorldStale) RefreshWorld();
        return worldScale_;
    }

    // Local space -----------------------------------------------------------------
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        hasChanged = true;
        if (SameBits(localPosition_, p)) return;  // the cache was worked out from these values
        localPosition_ = p;
        MarkLocalStale();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        hasChanged = true;
        const Quaternion n = q.normalized();
        if (SameBits(localRotation_, n)) return;
        localRotation_ = n;
        MarkLocalStale();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        hasChanged = true;
        if (SameBits(localScale_, s)) return;
        localScale_ = s;
        MarkLocalStale();
    }

    // Each axis calls rotation() again, so code that needs all three does less work by reading
    // rotation() once and multiplying it itself.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
    // The rotation is built from the world up axis alone and replaces the current one, so any
    // earlier turn about that axis is lost. SetRight does the same with the world right axis.
    void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up(), u)); }
    void SetRight(const Vector3& r) { SetRotation(Quaternion::FromToRotation(Vector3::right(), r)); }

    Matrix4x4 localToWorldMatrix() const {
        if (stale_ & kWorldStale) RefreshWorld();
        return localToWorld_;
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Uses rotation alone, so position and scale have no effect on the result.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& euler, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
    // Reads the target's position once, at the time of the call; following a moving target takes a
    // new call after each move.
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    // Hierarchy -------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    Transform* root() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A direct child by name, or a path "a/b/c" below this transform.
    Transform* Find(std::string_view nameOrPath) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* parent) const;
    void DetachChildren();

    // The inline local setters raise this without comparing values, so storing an equal value also
    // counts as a change. Nothing in this class body lowers it; a reader that wants to see the
    // next change must set it to false.
    bool hasChanged = false;

    // Goes up with every write that can move this transform in the world: its
    // own pose or scale changed, a change of a parent reaching it, a new
    // parent. Read together with the world pose (position(), rotation(),
    // lossyScale() or the matrices), an unchanged count later means that pose
    // still stands bit for bit. A parent's change reaches a transform whose
    // cache is stale already without counting (such a cache is not a pose that
    // was read); on a root the local values can be read instead.
    std::uint32_t changeCount() const { return changes_; }

private:
    friend class GameObject;
    friend class Engine;
    // Hands out a reference, so edits made through it change the list itself and not a copy.
    std::vector<Transform*>& Siblings();

    static constexpr std::uint8_t kWorldStale = 1;    // position, rotation, scale, localToWorld
    static constexpr std::uint8_t kInverseStale = 2;  // worldToLocal_
    static constexpr std::uint8_t kAllStale = kWorldStale | kInverseStale;
    static constexpr std::uint8_t kLocalStale = 4;    // localMatrix_ (the local values changed)

    // Bit for bit: a value written again leaves the cache as it is (a NaN
    // written again too; a zero of the other sign does not).
    static bool SameBits(const Vector3& a, const Vector3& b) {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
               std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
    }
    static bool SameBits(const Quaternion& a, const Quaternion& b) {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
               std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z) &&
               std::bit_cast<std::uint32_t>(a.w) == std::bit_cast<std::uint32_t>(b.w);
    }

    // Marks this transform and its subtree stale; stops where it already is.
    void MarkStale() {
        if ((stale_ & kAllStale) != kAllStale) MarkSubtreeStale();
    }
    // A local value changed: its matrix too, and all below.
    void MarkLocalStale() {
        ++changes_;  // a root whose cache is stale already still counts it
        stale_ |= kLocalStale;
        MarkStale();
    }
    void MarkSubtreeStale();
    const Matrix4x4& LocalMatrix() const;
    void RefreshWorld() const;
    void RefreshInverse() const;

    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    // Hierarchy links are kept consistent by the engine: a destroyed object is
    // unlinked from its parent and its children are destroyed with it.
    Transform* parent_ = nullptr;
    // Non-owning pointers: destroying or clearing this vector frees no child.
    std::vector<Transform*> children_;

    // The cache; valid where the matching stale bit is clear. A transform with a
    // clear bit has clear bits all the way up to its root.
    mutable std::uint8_t stale_ = kAllStale | kLocalStale;
    std::uint32_t changes_ = 1;  // see changeCount(); never 0 until it wraps, so 0 can mean "never read"
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_;
    mutable Matrix4x4 localToWorld_;
    // TRS of the local values: a parent's change recomposes the world matrix
    // from it without working it out again.
    mutable Matrix4x4 localMatrix_;
    // The exact inverse of the composition (a zero local scale maps to zero), for
    // the InverseTransform queries and the world setters of children.
    mutable Matrix4x4 worldToLocal_;
};

}  // namespace engine
