/*
 * Stores a transform as three local values plus raw links to its parent and children, and holds no
 * world-space field. World reads such as position() and rotation() return fresh values, while the
 * inline world helpers are thin layers over rotation() and SetRotation(). The inline local setters
 * write a field and raise hasChanged; the Euler forms convert to a quaternion and pass through the
 * matching rotation setter.
 */
#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.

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
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;

    // Local space -----------------------------------------------------------------
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; hasChanged = true; }
    const Quaternion& localRotation() const { return localRotation_; }
    // Normalising on entry means a caller may pass a quaternion whose length has drifted after
    // many multiplications. Code that writes localRotation_ directly bypasses both this step and
    // the flag.
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q.normalized(); hasChanged = true; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
    // This is a reference to the live field, not a snapshot: it shows later SetLocalScale calls
    // and must not outlive the transform. Copy it to keep an old value.
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; hasChanged = true; }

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

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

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

private:
    friend class GameObject;
    friend class Engine;
    // Hands out a reference, so edits made through it change the list itself and not a copy.
    std::vector<Transform*>& Siblings();

    Vector3 localPosition_ = Vector3::zero();
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    // Hierarchy links are kept consistent by the engine: a destroyed object is
    // unlinked from its parent and its children are destroyed with it.
    Transform* parent_ = nullptr;
    // Non-owning pointers: destroying or clearing this vector frees no child.
    std::vector<Transform*> children_;
};

}  // namespace engine

#include "platform/core/GameObject.h"
