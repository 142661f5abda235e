/*
 * Keeps one object's working copy of a shared, read-only controller: parameter values in params_
 * and one Layer record per controller layer in layers_. Both are built on first use by
 * EnsureInitialized and thrown away when the controller changes or the animator is rebound.
 * Setters write into params_, while play and fade calls only leave a Request in a layer's pending
 * slot for the next update to act on. The query methods combine a Layer's state indices and times
 * with the controller's descriptions, so the two layer lists must stay matched by index. Names are
 * turned into hashes for parameter and state look-ups.
 */
#include "platform/animation/Animator.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/animation/AnimationService.h"
#include "platform/animation/AnimatorHash.h"
#include "platform/animation/detail/AnimatorRecords.h"
#include "platform/core/CallGame.h"
#include "platform/math/Mathf.h"

namespace engine {

// Defined here because the header only declares Layer and Param, and the vectors holding them need
// the complete types to be destroyed.
Animator::Animator() = default;
Animator::~Animator() = default;

// Controller -------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Nothing is built yet: the new controller's defaults are read by the next call that reaches
    // EnsureInitialized. With a null controller the animator stays empty, and parameter getters
    // return zero or false.
    controller_ = std::move(controller);
    initialized_ = false;
    params_.clear();
    DropLayers();
}

void Animator::DropLayers() const {
    // The count rises even when there are no layers to free, so a running pass can tell through
    // Changed() that its layers were replaced. Moving the vector hands over its buffer, which
    // leaves the Layer objects at the addresses the pass may still be using.
    ++generation_;
    // A pass may be running in them (a state behaviour swapping the controller).
    if (!layers_.empty()) FreeWhenSafe(std::make_shared<std::vector<Layer>>(std::move(layers_)));
    layers_.clear();
}

// Rebuilds at once rather than at the next query, which also discards pending requests. Without a
// controller only the flag is cleared.
void Animator::Rebind() {
    initialized_ = false;
    EnsureInitialized();
}

// Const so that getters can trigger the first build; the members it fills are mutable for that
// reason.
void Animator::EnsureInitialized() const {
    if (initialized_ || !controller_) return;
    initialized_ = true;
    params_.clear();
    // The hash is taken from the name and not from the stored nameHash, so a renamed parameter is
    // found even before RefreshHashes is called.
    for (const AnimatorControllerParameter& p : controller_->parameters())
        params_.push_back({p.type, AnimatorNameHash(p.name), p.defaultFloat, p.defaultInt, p.defaultBool, 0.0f});
    DropLayers();
    const auto& layers = controller_->layers();
    layers_.resize(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Layer& l = layers_[i];
        // The base layer starts at full weight whatever its defaultWeight says.
        l.weight = i == 0 ? 1.0f : layers[i].defaultWeight;
        // The behaviour slots and made flags are matched by index to the layer's states, so they
        // must be sized together.
        l.behaviours.resize(layers[i].states.size());
        l.made.assign(layers[i].states.size(), false);
        if (!layers[i].states.empty()) {
            // An index outside the list falls back to the first state: with three states, a
            // defaultState of -1 or 3 gives 0.
            l.current = layers[i].defaultState >= 0 && layers[i].defaultState < static_cast<int>(layers[i].states.size())
                            ? layers[i].defaultState
                            : 0;
            l.currentTime = layers[i].states[static_cast<std::size_t>(l.current)].cycleOffset;
            // A plain getter may have led here, so no game code is called; the flag leaves the
            // enter callback to the next update.
            l.enterPending = true;
        }
    }
}

// Parameters ---------------------------------------------------------------------------------

const Animator::Param* Animator::FindParam(int id, AnimatorControllerParameterType type, const char* op) const {
    // The build has to come first: until then params_ is empty and a setter called early would
    // find nothing.
    EnsureInitialized();
    for (const Param& p : params_) {
        if (p.hash != id) continue;
        // Bool and Trigger both live in the field b, so either kind of call may use either kind of
        // parameter. Float and Int are not interchangeable.
        const bool boolish = (type == AnimatorControllerParameterType::Bool ||
                              type == AnimatorControllerParameterType::Trigger) &&
                             (p.type == AnimatorControllerParameterType::Bool ||
                              p.type == AnimatorControllerParameterType::Trigger);
        if (p.type == type || boolish) return &p;
        if (logWarnings) Debug::LogWarning(std::string("Animator.") + op + ": parameter type mismatch on " + name());
        return nullptr;
    }
    // Without a controller every id is missing, so that case stays silent.
    if (logWarnings && controller_)
        Debug::LogWarning(std::string("Animator.") + op + ": parameter " + std::to_string(id) + " does not exist on " +
                          name());
    return nullptr;
}

// Shares the search with the const overload. The cast only removes the const added for that call,
// as the elements of params_ are not const themselves.
Animator::Param* Animator::FindParam(int id, AnimatorControllerParameterType type, const char* op) {
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(id, type, op));
}

void Animator::SetFloat(int id, float value) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Float, "SetFloat")) p->f = value;
}

void Animator::SetFloat(std::string_view n, float value, float dampTime, float deltaTime) {
    Param* p = FindParam(StringToHash(n), AnimatorControllerParameterType::Float, "SetFloat");
    if (!p) return;
    // Without a damping time the value jumps to the target, and the stored dampVelocity is left as
    // it was.
    if (dampTime <= 0.0f) {
        p->f = value;
        return;
    }
    // dampVelocity belongs to the parameter and carries the smoothing speed over to the next call,
    // so the caller repeats the call with the elapsed time until the value arrives.
    p->f = Mathf::SmoothDamp(p->f, value, p->dampVelocity, dampTime, Mathf::Infinity, deltaTime);
}

// A missing or mistyped parameter reads as 0, just like a real 0; HasParameter tells a missing one
// apart.
float Animator::GetFloat(int id) const {
    const Param* p = FindParam(id, AnimatorControllerParameterType::Float, "GetFloat");
    return p ? p->f : 0.0f;
}

void Animator::SetInteger(int id, int value) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Int, "SetInteger")) p->i = value;
}

int Animator::GetInteger(int id) const {
    const Param* p = FindParam(id, AnimatorControllerParameterType::Int, "GetInteger");
    return p ? p->i : 0;
}

void Animator::SetBool(int id, bool value) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Bool, "SetBool")) p->b = value;
}

bool Animator::GetBool(int id) const {
    const Param* p = FindParam(id, AnimatorControllerParameterType::Bool, "GetBool");
    return p && p->b;
}

// Triggers do not count up: two calls before a transition uses the trigger leave the same single
// true.
void Animator::SetTrigger(int id) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->b = true;
}

void Animator::ResetTrigger(int id) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->b = false;
}

// Searches directly instead of through FindParam, so asking about an unknown id logs no warning
// and the type does not matter.
bool Animator::HasParameter(int id) const {
    EnsureInitialized();
    for (const Param& p : params_)
        if (p.hash == id) return true;
    return false;
}

int Animator::parameterCount() const { return controller_ ? static_cast<int>(controller_->parameters().size()) : 0; }

// These are the controller's definitions with their default values, not the values currently set
// on this animator.
std::vector<AnimatorControllerParameter> Animator::parameters() const {
    return controller_ ? controller_->parameters() : std::vector<AnimatorControllerParameter>{};
}

// Layers ---------------------------------------------------------------------------------------

int Animator::layerCount() const { return controller_ ? static_cast<int>(controller_->layers().size()) : 0; }

std::string Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return controller_->layers()[static_cast<std::size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view n) const {
    for (int i = 0; i < layerCount(); ++i)
        if (controller_->layers()[static_cast<std::size_t>(i)].name == n) return i;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    EnsureInitialized();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.0f;
    return layer == 0 ? 1.0f : layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    EnsureInitialized();
    // The base layer is refused without a warning, in line with the fixed 1 that GetLayerWeight
    // reports for it.
    if (layer <= 0 || layer >= static_cast<int>(layers_.size())) return;
    layers_[static_cast<std::size_t>(layer)].weight = weight;
}

// States -----------------------------------------------------------------------------------------

const AnimatorState& Animator::StateOf(int layer, int state) const {
    // Nothing is checked here: callers must hold a controller and pass indices already known to be
    // in range.
    return controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
}

int Animator::FindState(int layer, int stateHash) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return -1;
    const AnimatorControllerLayer& l = controller_->layers()[static_cast<std::size_t>(layer)];
    // Hashed from the names on every look-up (a renamed state is found by its new
    // name), the "<layer>." prefix once.
    const std::uint32_t prefix = detail::AnimatorHashAppend(
        detail::AnimatorHashAppend(detail::kAnimatorHashSeed, l.name), ".");
    const auto wanted = static_cast<std::uint32_t>(stateHash);
    for (std::size_t i = 0; i < l.states.size(); ++i) {
        const std::string& n = l.states[i].name;
        // Accepts both the short name and the full path, so "Run" and "Base.Run" find the same
        // state in layer "Base". If several states match, the first one wins.
        if (detail::AnimatorHashAppend(detail::kAnimatorHashSeed, n) == wanted ||
            detail::AnimatorHashAppend(prefix, n) == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

// A layer of 0 or more is searched alone; a negative one searches from the base layer upward and
// stops at the first hit. With no layers, state is not written, which is why Enqueue sets it to -1
// beforehand.
int Animator::ResolveLayer(int stateHash, int layer, int& state) const {
    if (layer >= 0) {
        state = FindState(layer, stateHash);
        return state >= 0 ? layer : -1;
    }
    for (int i = 0; i < layerCount(); ++i)
        if ((state = FindState(i, stateHash)) >= 0) return i;
    return -1;
}

bool Animator::HasState(int layer, int stateHash) const { return FindState(layer, stateHash) >= 0; }

void Animator::Enqueue(int stateHash, int layer, float time, bool crossFade, bool fixed, float duration,
                       float transitionTime, const char* op) {
    EnsureInitialized();
    int state = -1;
    const int l = ResolveLayer(stateHash, layer, state);
    if (l < 0) {
        if (logWarnings) Debug::LogWarning(std::string("Animator.") + op + ": State could not be found on " + name());
        return;
    }
    Request r;
    r.state = state;
    r.time = time;
    r.crossFade = crossFade;
    r.fixed = fixed;
    r.duration = duration;
    r.transitionTime = transitionTime;
    // Each layer has a single slot, so a later request replaces an earlier one: Play followed by
    // CrossFade on the same layer before an update leaves only the CrossFade.
    layers_[static_cast<std::size_t>(l)].pending = r;
}

// This and the three methods below differ in two flags: crossFade asks for a blend instead of a
// cut, and fixed marks the time and duration as seconds instead of fractions of a state's length.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    Enqueue(stateHash, layer, normalizedTime, false, false, 0.0f, 0.0f, "Play");
}

void Animator::PlayInFixedTime(int stateHash, int layer, float fixedTime) {
    Enqueue(stateHash, layer, fixedTime, false, true, 0.0f, 0.0f, "PlayInFixedTime");
}

void Animator::CrossFade(int stateHash, float duration, int layer, float offset, float transitionTime) {
    Enqueue(stateHash, layer, offset, true, false, duration, transitionTime, "CrossFade");
}

void Animator::CrossFadeInFixedTime(int stateHash, float duration, int layer, float offset, float transitionTime) {
    Enqueue(stateHash, layer, offset, true, true, duration, transitionTime, "CrossFadeInFixedTime");
}

// Expects params_ to be built already. A missing or non-float parameter gives 1 without a warning,
// whereas GetFloat's 0 would freeze the state.
float Animator::SpeedMultiplier(const AnimatorState& s) const {
    if (s.speedParameter.empty()) return 1.0f;
    const int h = AnimatorNameHash(s.speedParameter);
    for (const Param& p : params_)
        if (p.hash == h && p.type == AnimatorControllerParameterType::Float) return p.f;
    return 1.0f;
}

// The sign of the speed is dropped, so a 2 second clip at speed -0.5 lasts 4 seconds. A speed near
// zero uses the plain clip length to avoid dividing by it. The speed parameter is not counted.
float Animator::StateLengthSeconds(int layer, int state) const {
    const AnimatorState& s = StateOf(layer, state);
    const float sp = std::fabs(s.speed);
    return sp > 1e-6f ? s.clipLength() / sp : s.clipLength();
}

// Converts seconds to fractions of the clip: 0.1 s at speed 2 and multiplier 1 in a 4 s clip gives
// 0.05. A negative speed gives a negative step. clipLength() is never zero, so the division holds.
float Animator::NormalizedStep(int layer, int state, float dt) const {
    const AnimatorState& s = StateOf(layer, state);
    return dt * s.speed * SpeedMultiplier(s) / s.clipLength();
}

AnimatorStateInfo Animator::Info(int layer, int state, float normalizedTime) const {
    AnimatorStateInfo info;
    // A negative index means no state, which is how GetNextAnimatorStateInfo returns an empty
    // result outside a transition.
    if (state < 0) return info;
    const AnimatorControllerLayer& l = controller_->layers()[static_cast<std::size_t>(layer)];
    const AnimatorState& s = StateOf(layer, state);
    info.fullPathHash = AnimatorPathHash(l.name, s.name);
    info.nameHash = info.fullPathHash;
    info.shortNameHash = AnimatorNameHash(s.name);
    info.tagHash = AnimatorNameHash(s.tag);
    info.normalizedTime = normalizedTime;
    info.length = StateLengthSeconds(layer, state);
    info.speed = s.speed;
    info.speedMultiplier = SpeedMultiplier(s);
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    EnsureInitialized();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    return Info(layer, l.current, l.currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    EnsureInitialized();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    return Info(layer, l.next, l.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    EnsureInitialized();
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    AnimatorTransitionInfo info;
    // This check also builds the layers and rejects a bad index, so the look-ups below need no
    // tests of their own.
    if (!IsInTransition(layer)) return info;
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    const std::string& ln = controller_->layers()[static_cast<std::size_t>(layer)].name;
    // "<layer>.<current> -> <layer>.<next>"
    std::uint32_t h = detail::AnimatorPathAppend(detail::kAnimatorHashSeed, ln, StateOf(layer, l.current).name);
    // Continuing the hash piece by piece gives the hash of the whole text without joining the
    // strings.
    h = detail::AnimatorHashAppend(h, " -> ");
    info.fullPathHash = static_cast<int>(detail::AnimatorPathAppend(h, ln, StateOf(layer, l.next).name));
    info.nameHash = l.transitionHash;
    info.duration = l.duration;
    // 0.1 s into a 0.4 s transition gives 0.25. One without a duration counts as finished, which
    // also avoids dividing by zero.
    info.normalizedTime = l.duration > 0.0f ? Mathf::Clamp01(l.elapsed / l.duration) : 1.0f;
    info.anyState = l.anyState;
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    EnsureInitialized();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (l.current < 0 || !StateOf(layer, l.current).motion) return {};
    // The two clip weights add up to 1: a quarter of the way through, the current clip has 0.75
    // and the next one 0.25.
    const float w = l.next >= 0 ? 1.0f - GetAnimatorTransitionInfo(layer).normalizedTime : 1.0f;
    return {{StateOf(layer, l.current).motion, w}};
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (!StateOf(layer, l.next).motion) return {};
    return {{StateOf(layer, l.next).motion, GetAnimatorTransitionInfo(layer).normalizedTime}};
}

// Registration -------------------------------------------------------------------------------------

void Animator::OnEnable() { AnimationService::Get().AddAnimator(this); }

void Animator::OnDisable() {
    if (AnimationService* s = AnimationService::Find()) s->RemoveAnimator(this);
    // Only the flag is cleared; the old values are replaced at the next call to EnsureInitialized,
    // even if that is a getter on the disabled animator. A parameter set to 5 then reads as its
    // default again.
    if (!keepAnimatorStateOnDisable && controller_) initialized_ = false;
}

}  // namespace engine
