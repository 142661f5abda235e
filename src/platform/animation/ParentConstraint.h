#pragma once
// Makes its object follow a weighted blend of source transforms, as if it
// were their child: each source carries the object at an offset (its
// position and rotation in the source's space, taken at activation or set by
// hand), and the sources' poses are blended by their weights; sources
// weighing less than 1 in all (or a constraint weight below 1) leave part of
// the rest pose. Without sources the object stays where it is. Applied after
// the frame's updates (LateUpdate).

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1.0f;
};

class ParentConstraint : public Behaviour {
public:
    // Overall strength of the constraint in [0, 1].
    float weight = 1.0f;
    bool constraintActive = true;
    // Keeps the offsets and rest pose as they are (else they are taken when
    // the constraint activates).
    bool locked = false;
    Vector3 translationAtRest;
    Vector3 rotationAtRest;  // Euler degrees, local

    int sourceCount() const { return static_cast<int>(sources_.size()); }
    // Adds a source; returns its index. Its offsets are zero until taken or set.
    int AddSource(const ConstraintSource& source);
    // Out-of-range indices are ignored (and logged).
    void RemoveSource(int index);
    ConstraintSource GetSource(int index) const;
    void SetSource(int index, const ConstraintSource& source);
    void SetSources(const std::vector<ConstraintSource>& sources);
    void ClearSources();

    Vector3 GetTranslationOffset(int index) const;
    void SetTranslationOffset(int index, const Vector3& offset);
    Vector3 GetRotationOffset(int index) const;  // Euler degrees
    void SetRotationOffset(int index, const Vector3& offset);
    // Records the object's current pose relative to every source as that
    // source's offsets, and its local pose as the rest pose.
    void ActivateAndPreserveOffset();
    // Zero offsets: the object takes its sources' poses.
    void ActivateWithZeroOffset();

    // Places the object now (also run every LateUpdate while active).
    void Apply();

    void LateUpdate() override;

private:
    struct Entry {
        ConstraintSource source;
        Vector3 translationOffset;
        Vector3 rotationOffset;
    };
    bool Valid(int index, const char* op) const;
    std::vector<Entry> sources_;
};

}  // namespace engine
