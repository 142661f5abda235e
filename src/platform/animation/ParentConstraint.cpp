/*
 * Stores sources with their offsets and, once per late update, poses the object from them. The
 * Activate methods fill the offsets and the rest pose; Apply later reads both, together with the
 * sources' poses at that moment. It sums the weighted positions, blends the rotations step by
 * step, then mixes the result with the rest pose. Offsets are kept in the source's rotated axes,
 * so the object swings around a source that turns.
 */
#include "platform/animation/ParentConstraint.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace engine {

// Shared guard of the indexed methods: a bad index logs the method's name, after which getters
// return a default value and setters change nothing.
bool ParentConstraint::Valid(int index, const char* op) const {
    if (index >= 0 && index < sourceCount()) return true;
    Debug::LogWarning(std::string("ParentConstraint.") + op + ": no source " + std::to_string(index));
    return false;
}

int ParentConstraint::AddSource(const ConstraintSource& source) {
    sources_.push_back(Entry{source, {}, {}});
    return sourceCount() - 1;
}

void ParentConstraint::RemoveSource(int index) {
    if (!Valid(index, "RemoveSource")) return;
    // Later sources move down by one, so indices handed out by AddSource for them no longer fit.
    sources_.erase(sources_.begin() + index);
}

ConstraintSource ParentConstraint::GetSource(int index) const {
    if (!Valid(index, "GetSource")) return {};
    return sources_[static_cast<std::size_t>(index)].source;
}

void ParentConstraint::SetSource(int index, const ConstraintSource& source) {
    if (!Valid(index, "SetSource")) return;
    // Replaces the transform and weight only; the offsets at this index stay.
    sources_[static_cast<std::size_t>(index)].source = source;
}

void ParentConstraint::SetSources(const std::vector<ConstraintSource>& sources) {
    sources_.clear();
    // Each source is added afresh, so earlier offsets are lost and the new ones start at zero.
    for (const auto& s : sources) AddSource(s);
}

void ParentConstraint::ClearSources() { sources_.clear(); }

Vector3 ParentConstraint::GetTranslationOffset(int index) const {
    return Valid(index, "GetTranslationOffset") ? sources_[static_cast<std::size_t>(index)].translationOffset : Vector3{};
}

void ParentConstraint::SetTranslationOffset(int index, const Vector3& offset) {
    if (Valid(index, "SetTranslationOffset")) sources_[static_cast<std::size_t>(index)].translationOffset = offset;
}

Vector3 ParentConstraint::GetRotationOffset(int index) const {
    return Valid(index, "GetRotationOffset") ? sources_[static_cast<std::size_t>(index)].rotationOffset : Vector3{};
}

void ParentConstraint::SetRotationOffset(int index, const Vector3& offset) {
    if (Valid(index, "SetRotationOffset")) sources_[static_cast<std::size_t>(index)].rotationOffset = offset;
}

void ParentConstraint::ActivateAndPreserveOffset() {
    Transform* self = transform();
    for (Entry& e : sources_) {
        Transform* src = e.source.sourceTransform.get();
        // An entry without a transform keeps the offsets it had.
        if (!src) continue;
        const Quaternion inv = Quaternion::Inverse(src->rotation());
        // Undoes the source's rotation, the reverse of what Apply does. With an unturned source at
        // x = 1 and the object at x = 3 the offset is 2, and Apply gets 1 + 2 = 3 back.
        e.translationOffset = inv * (self->position() - src->position());
        e.rotationOffset = (inv * self->rotation()).eulerAngles();
    }
    translationAtRest = self->localPosition();
    rotationAtRest = self->localRotation().eulerAngles();
    constraintActive = true;
}

void ParentConstraint::ActivateWithZeroOffset() {
    for (Entry& e : sources_) {
        e.translationOffset = {};
        e.rotationOffset = {};
    }
    Transform* self = transform();
    translationAtRest = self->localPosition();
    rotationAtRest = self->localRotation().eulerAngles();
    constraintActive = true;
}

void ParentConstraint::Apply() {
    if (!constraintActive) return;
    Transform* self = transform();
    float total = 0;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    for (const Entry& e : sources_) {
        Transform* src = e.source.sourceTransform.get();
        // A negative weight counts as 0 and drops the source, so it can't pull the total down.
        const float w = std::max(0.0f, e.source.weight);
        if (!src || w <= 0) continue;
        const Vector3 p = src->position() + src->rotation() * e.translationOffset;
        const Quaternion r = src->rotation() * Quaternion::Euler(e.rotationOffset);
        // Must come before the rotation blend, which divides by the total including this source.
        // Weights 1, 1 and 2 give steps of 1 (taken whole), 1/2 and 2/4, which leaves shares of
        // 1/4, 1/4 and 1/2.
        total += w;
        position += p * w;
        // Running blend of the rotations by their share of the weight so far.
        rotation = total == w ? r : Quaternion::Slerp(rotation, r, w / total);
    }
    // The rest pose in world space.
    Transform* parent = self->parent();
    const Vector3 restPosition = parent ? parent->TransformPoint(translationAtRest) : translationAtRest;
    const Quaternion restRotation =
        parent ? parent->rotation() * Quaternion::Euler(rotationAtRest) : Quaternion::Euler(rotationAtRest);
    const float strength = std::clamp(weight, 0.0f, 1.0f);
    // Returning here also keeps the division below from dividing by zero.
    if (total <= 0 || strength <= 0) return;  // nothing to follow: the object stays where it is
    // Turns the sum into an average. Two sources of 0.25 total 0.5: the average is full size, but
    // at strength 1 the share is 0.5, so half of the rest pose remains.
    position = position / total;
    // Sources weighing less than 1 in total leave part of the rest pose.
    const float share = strength * std::min(1.0f, total);
    self->SetPositionAndRotation(Vector3::Lerp(restPosition, position, share),
                                 Quaternion::Slerp(restRotation, rotation, share));
}

void ParentConstraint::LateUpdate() { Apply(); }

}  // namespace engine
