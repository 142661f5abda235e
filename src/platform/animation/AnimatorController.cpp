/*
 * Builds the description that animators play from: layers of states, the transitions between them,
 * and parameters. Add calls append an entry and return a reference for the caller to fill in.
 * Transitions name their destination by state index, so reordering a layer's states changes where
 * they lead. Hashes are stored when an entry is added, and RefreshHashes must run after names are
 * edited directly.
 */
#include "platform/animation/AnimatorController.h"

#include <set>

#include "platform/animation/AnimatorHash.h"

namespace engine {

AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode, float threshold,
                                                               std::string parameter) {
    // Hashed before the next line moves the string away.
    const int hash = AnimatorNameHash(parameter);
    conditions.push_back({mode, std::move(parameter), threshold, hash});
    return *this;
}

float AnimatorState::clipLength() const {
    // A state without a clip counts as one second long. The lower limit for real clips keeps
    // Animator::NormalizedStep from dividing by zero, since a clip's length may be 0.
    if (!motion) return 1.0f;
    return motion->length() > 1e-4f ? motion->length() : 1e-4f;
}

// The index is stored unchecked, so it may refer to a state that is added later.
AnimatorStateTransition& AnimatorState::AddTransition(int destination) {
    transitions.emplace_back();
    transitions.back().destinationState = destination;
    return transitions.back();
}

AnimatorState& AnimatorControllerLayer::AddState(std::string stateName, std::shared_ptr<AnimationClip> clip) {
    states.emplace_back();
    AnimatorState& s = states.back();
    s.name = std::move(stateName);
    s.nameHash = AnimatorNameHash(s.name);
    s.fullPathHash = AnimatorPathHash(name, s.name);
    // Must be read before the clip pointer is moved below. It is a copy: changing the clip's
    // looping later does not affect the state.
    s.loop = clip && clip->isLooping();
    s.motion = std::move(clip);
    return s;
}

AnimatorState& AnimatorControllerLayer::AddState(std::string stateName, float length, bool loop) {
    return AddState(stateName, AnimationClip::Create(stateName, length, loop));
}

int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(int destination) {
    anyStateTransitions.emplace_back();
    anyStateTransitions.back().destinationState = destination;
    return anyStateTransitions.back();
}

std::shared_ptr<AnimatorController> AnimatorController::Create(std::string name) {
    return std::make_shared<AnimatorController>(std::move(name));
}

AnimatorControllerParameter& AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    const int hash = AnimatorNameHash(name);
    // Adding a known name changes the type of the existing entry and keeps its default values, so
    // no duplicate arises.
    if (int i = FindParameter(hash); i >= 0) {
        parameters_[static_cast<std::size_t>(i)].type = type;
        return parameters_[static_cast<std::size_t>(i)];
    }
    parameters_.push_back({std::move(name), hash, type, 0.0f, 0, false});
    // The reference points into a vector, so adding another parameter may invalidate it.
    return parameters_.back();
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string name) {
    layers_.emplace_back();
    layers_.back().name = std::move(name);
    // The first layer is the base and gets full weight.
    if (layers_.size() == 1) layers_.back().defaultWeight = 1.0f;
    return layers_.back();
}

namespace {
void RefreshConditionHashes(AnimatorStateTransition& t) {
    for (AnimatorCondition& c : t.conditions) c.parameterHash = AnimatorNameHash(c.parameter);
}
}  // namespace

// FindParameter compares stored hashes, so a parameter renamed without this call is still found
// only under its old name.
void AnimatorController::RefreshHashes() {
    for (AnimatorControllerParameter& p : parameters_) p.nameHash = AnimatorNameHash(p.name);
    for (AnimatorControllerLayer& l : layers_) {
        for (AnimatorState& s : l.states) {
            s.nameHash = AnimatorNameHash(s.name);
            s.fullPathHash = AnimatorPathHash(l.name, s.name);
            for (AnimatorStateTransition& t : s.transitions) RefreshConditionHashes(t);
        }
        for (AnimatorStateTransition& t : l.anyStateTransitions) RefreshConditionHashes(t);
    }
}

int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    // Clips are told apart by address, not name. One shared by two states is listed once, at its
    // first use.
    std::set<const AnimationClip*> seen;
    for (const AnimatorControllerLayer& l : layers_)
        for (const AnimatorState& s : l.states)
            if (s.motion && seen.insert(s.motion.get()).second) out.push_back(s.motion);
    return out;
}

}  // namespace engine
