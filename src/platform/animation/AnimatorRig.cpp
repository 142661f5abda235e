/*
 * Records an animator's inverse-kinematics targets and its table from human bones to transforms.
 * The IK setters and getters go through IKTarget, which picks the layer in ikLayer_, so the same
 * call reaches a different layer as IKPass moves on; GetIKFrame instead takes a layer index.
 * Nothing here moves a bone: targets are just stored, and the table is filled by hand or by
 * matching names in the hierarchy.
 */
#include "platform/animation/Animator.h"
#include "platform/animation/detail/AnimatorRecords.h"
#include "platform/math/Mathf.h"

namespace engine {

namespace {
// Returned by reference for a layer that doesn't exist, so it must outlive the call. Its frame of
// -1 reads as no IK pass yet.
const AnimatorIKFrame kNoIK{};
}  // namespace

// IK ---------------------------------------------------------------------------------------------

AnimatorIKFrame& Animator::IKTarget() {
    EnsureInitialized();
    // Makes a layer when there is none, so that there is a record to return; an ikLayer_ out of
    // range then selects layer 0.
    if (layers_.empty()) layers_.resize(1);
    const int i = ikLayer_ >= 0 && ikLayer_ < static_cast<int>(layers_.size()) ? ikLayer_ : 0;
    return layers_[static_cast<std::size_t>(i)].ik;
}

const AnimatorIKFrame& Animator::GetIKFrame(int layer) const {
    EnsureInitialized();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return kNoIK;
    return layers_[static_cast<std::size_t>(layer)].ik;
}

namespace {
// Masking keeps the index inside the four-element arrays: 0 to 3 stay as they are, and 5 would
// wrap to 1.
std::size_t Idx(AvatarIKGoal g) { return static_cast<std::size_t>(g) & 3u; }
std::size_t Idx(AvatarIKHint h) { return static_cast<std::size_t>(h) & 3u; }
}  // namespace

void Animator::SetIKPosition(AvatarIKGoal g, const Vector3& p) { IKTarget().goals[Idx(g)].position = p; }
void Animator::SetIKRotation(AvatarIKGoal g, const Quaternion& q) { IKTarget().goals[Idx(g)].rotation = q; }
void Animator::SetIKPositionWeight(AvatarIKGoal g, float w) { IKTarget().goals[Idx(g)].positionWeight = Mathf::Clamp01(w); }
void Animator::SetIKRotationWeight(AvatarIKGoal g, float w) { IKTarget().goals[Idx(g)].rotationWeight = Mathf::Clamp01(w); }
// Reads use the non-const IKTarget so that they see the record the setters write; a read may
// therefore initialize the animator or create its first layer.
Vector3 Animator::GetIKPosition(AvatarIKGoal g) const { return const_cast<Animator*>(this)->IKTarget().goals[Idx(g)].position; }
Quaternion Animator::GetIKRotation(AvatarIKGoal g) const { return const_cast<Animator*>(this)->IKTarget().goals[Idx(g)].rotation; }
float Animator::GetIKPositionWeight(AvatarIKGoal g) const {
    return const_cast<Animator*>(this)->IKTarget().goals[Idx(g)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal g) const {
    return const_cast<Animator*>(this)->IKTarget().goals[Idx(g)].rotationWeight;
}
void Animator::SetIKHintPosition(AvatarIKHint h, const Vector3& p) { IKTarget().hints[Idx(h)].position = p; }
void Animator::SetIKHintPositionWeight(AvatarIKHint h, float w) {
    IKTarget().hints[Idx(h)].positionWeight = Mathf::Clamp01(w);
}
Vector3 Animator::GetIKHintPosition(AvatarIKHint h) const { return const_cast<Animator*>(this)->IKTarget().hints[Idx(h)].position; }
float Animator::GetIKHintPositionWeight(AvatarIKHint h) const {
    return const_cast<Animator*>(this)->IKTarget().hints[Idx(h)].positionWeight;
}
void Animator::SetLookAtPosition(const Vector3& p) { IKTarget().lookAt.position = p; }
void Animator::SetLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
    AnimatorLookAtState& l = IKTarget().lookAt;
    l.weight = Mathf::Clamp01(weight);
    l.bodyWeight = Mathf::Clamp01(body);
    l.headWeight = Mathf::Clamp01(head);
    l.eyesWeight = Mathf::Clamp01(eyes);
    l.clampWeight = Mathf::Clamp01(clamp);
}

// Humanoid rig -------------------------------------------------------------------------------------

bool Animator::isHuman() const {
    for (const auto& b : bones_)
        if (b) return true;
    return false;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= kHumanBoneCount) return nullptr;
    return bones_[static_cast<std::size_t>(i)].get();
}

void Animator::SetBoneTransform(HumanBodyBones bone, Transform* t) {
    const int i = static_cast<int>(bone);
    if (i >= 0 && i < kHumanBoneCount) bones_[static_cast<std::size_t>(i)] = t;
}

// Rebuilds the whole table and returns how many bones were found. Earlier bindings, including
// those from SetBoneTransform, are cleared even where no match turns up.
int Animator::BindHumanoidBones() {
    int found = 0;
    std::vector<Transform*> all;
    std::vector<Transform*> stack{transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        all.push_back(t);
        // Children are pushed in reverse so that the first child is popped first, which lists
        // parents before children and siblings in order.
        for (int c = t->childCount() - 1; c >= 0; --c) stack.push_back(t->GetChild(c));
    }
    for (int b = 0; b < kHumanBoneCount; ++b) {
        const std::string bone = HumanBoneName(static_cast<HumanBodyBones>(b));
        const std::string suffix = ":" + bone;
        bones_[static_cast<std::size_t>(b)] = nullptr;
        for (Transform* t : all) {
            const std::string& n = t->gameObject()->name();
            // Accepts the bare name or one behind a non-empty prefix: for "Head", both "Head" and
            // "rig:Head" match, while ":Head" and "MyHead" do not.
            const bool match = n == bone || (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0);
            // The animator's own transform is never taken as a bone, and the first match in the
            // list wins.
            if (match && t != transform()) {
                bones_[static_cast<std::size_t>(b)] = t;
                ++found;
                break;
            }
        }
    }
    return found;
}

}  // namespace engine
