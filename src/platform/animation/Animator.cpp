#include "platform/animation/Animator.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/animation/AnimationService.h"
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"

namespace engine {

struct Animator::Request {
    int state = -1;
    float time = kNoTime;  // normalised, or seconds when fixed
    bool crossFade = false;
    bool fixed = false;
    float duration = 0.0f;
    float transitionTime = 0.0f;
};

struct Animator::Param {
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    int hash = 0;
    float f = 0.0f;
    int i = 0;
    bool b = false;
    float dampVelocity = 0.0f;
};

struct Animator::Layer {
    int current = -1;
    float currentTime = 0.0f;  // normalised
    int next = -1;
    float nextTime = 0.0f;
    float elapsed = 0.0f;   // seconds into the transition
    float duration = 0.0f;  // seconds
    bool anyState = false;
    int transitionHash = 0;
    float weight = 0.0f;
    bool enterPending = false;
    std::optional<Animator::Request> pending;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state, made on first enter
    std::vector<bool> made;
    AnimatorIKFrame ik;
};

namespace {

template <class F>
void Guarded(const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + what + ": " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Unknown exception in ") + what);
    }
}

const AnimatorIKFrame kNoIK{};

// Through handles: a receiver may destroy the others.
std::vector<Ref<Behaviour>> Receivers(const GameObject& go, Hook hook) {
    std::vector<Ref<Behaviour>> out;
    for (Behaviour* b : go.GetComponents<Behaviour>())
        if (b->Overrides(hook)) out.emplace_back(b);
    return out;
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// Controller -------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    initialized_ = false;
    params_.clear();
    DropLayers();
}

void Animator::DropLayers() const {
    ++generation_;
    if (passDepth_ > 0 && !layers_.empty()) retiredLayers_.push_back(std::move(layers_));
    layers_.clear();
}

void Animator::Rebind() {
    initialized_ = false;
    EnsureInitialized();
}

void Animator::EnsureInitialized() const {
    if (initialized_ || !controller_) return;
    initialized_ = true;
    params_.clear();
    for (const AnimatorControllerParameter& p : controller_->parameters())
        params_.push_back({p.type, AnimatorNameHash(p.name), p.defaultFloat, p.defaultInt, p.defaultBool, 0.0f});
    DropLayers();
    const auto& layers = controller_->layers();
    layers_.resize(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Layer& l = layers_[i];
        l.weight = i == 0 ? 1.0f : layers[i].defaultWeight;
        l.behaviours.resize(layers[i].states.size());
        l.made.assign(layers[i].states.size(), false);
        if (!layers[i].states.empty()) {
            l.current = layers[i].defaultState >= 0 && layers[i].defaultState < static_cast<int>(layers[i].states.size())
                            ? layers[i].defaultState
                            : 0;
            l.currentTime = layers[i].states[static_cast<std::size_t>(l.current)].cycleOffset;
            l.enterPending = true;
        }
    }
}

// Parameters ---------------------------------------------------------------------------------

const Animator::Param* Animator::FindParam(int id, AnimatorControllerParameterType type, const char* op) const {
    EnsureInitialized();
    for (const Param& p : params_) {
        if (p.hash != id) continue;
        const bool boolish = (type == AnimatorControllerParameterType::Bool ||
                              type == AnimatorControllerParameterType::Trigger) &&
                             (p.type == AnimatorControllerParameterType::Bool ||
                              p.type == AnimatorControllerParameterType::Trigger);
        if (p.type == type || boolish) return &p;
        if (logWarnings) Debug::LogWarning(std::string("Animator.") + op + ": parameter type mismatch on " + name());
        return nullptr;
    }
    if (logWarnings && controller_)
        Debug::LogWarning(std::string("Animator.") + op + ": parameter " + std::to_string(id) + " does not exist on " +
                          name());
    return nullptr;
}

Animator::Param* Animator::FindParam(int id, AnimatorControllerParameterType type, const char* op) {
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(id, type, op));
}

void Animator::SetFloat(int id, float value) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Float, "SetFloat")) p->f = value;
}

void Animator::SetFloat(std::string_view n, float value, float dampTime, float deltaTime) {
    Param* p = FindParam(StringToHash(n), AnimatorControllerParameterType::Float, "SetFloat");
    if (!p) return;
    if (dampTime <= 0.0f) {
        p->f = value;
        return;
    }
    p->f = Mathf::SmoothDamp(p->f, value, p->dampVelocity, dampTime, Mathf::Infinity, deltaTime);
}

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

void Animator::SetTrigger(int id) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->b = true;
}

void Animator::ResetTrigger(int id) {
    if (Param* p = FindParam(id, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->b = false;
}

bool Animator::HasParameter(int id) const {
    EnsureInitialized();
    for (const Param& p : params_)
        if (p.hash == id) return true;
    return false;
}

int Animator::parameterCount() const { return controller_ ? static_cast<int>(controller_->parameters().size()) : 0; }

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
    if (layer <= 0 || layer >= static_cast<int>(layers_.size())) return;
    layers_[static_cast<std::size_t>(layer)].weight = weight;
}

// States -----------------------------------------------------------------------------------------

const AnimatorState& Animator::StateOf(int layer, int state) const {
    return controller_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
}

int Animator::FindState(int layer, int stateHash) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return -1;
    const AnimatorControllerLayer& l = controller_->layers()[static_cast<std::size_t>(layer)];
    for (std::size_t i = 0; i < l.states.size(); ++i) {
        const std::string& n = l.states[i].name;
        if (AnimatorNameHash(n) == stateHash || AnimatorNameHash(l.name + "." + n) == stateHash)
            return static_cast<int>(i);
    }
    return -1;
}

int Animator::ResolveLayer(int stateHash, int layer) const {
    if (layer >= 0) return FindState(layer, stateHash) >= 0 ? layer : -1;
    for (int i = 0; i < layerCount(); ++i)
        if (FindState(i, stateHash) >= 0) return i;
    return -1;
}

bool Animator::HasState(int layer, int stateHash) const { return FindState(layer, stateHash) >= 0; }

void Animator::Enqueue(int stateHash, int layer, float time, bool crossFade, bool fixed, float duration,
                       float transitionTime, const char* op) {
    EnsureInitialized();
    const int l = ResolveLayer(stateHash, layer);
    if (l < 0) {
        if (logWarnings) Debug::LogWarning(std::string("Animator.") + op + ": State could not be found on " + name());
        return;
    }
    Request r;
    r.state = FindState(l, stateHash);
    r.time = time;
    r.crossFade = crossFade;
    r.fixed = fixed;
    r.duration = duration;
    r.transitionTime = transitionTime;
    layers_[static_cast<std::size_t>(l)].pending = r;
}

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

float Animator::SpeedMultiplier(const AnimatorState& s) const {
    if (s.speedParameter.empty()) return 1.0f;
    const int h = AnimatorNameHash(s.speedParameter);
    for (const Param& p : params_)
        if (p.hash == h && p.type == AnimatorControllerParameterType::Float) return p.f;
    return 1.0f;
}

float Animator::StateLengthSeconds(int layer, int state) const {
    const AnimatorState& s = StateOf(layer, state);
    const float sp = std::fabs(s.speed);
    return sp > 1e-6f ? s.clipLength() / sp : s.clipLength();
}

float Animator::NormalizedStep(int layer, int state, float dt) const {
    const AnimatorState& s = StateOf(layer, state);
    return dt * s.speed * SpeedMultiplier(s) / s.clipLength();
}

AnimatorStateInfo Animator::Info(int layer, int state, float normalizedTime) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const AnimatorControllerLayer& l = controller_->layers()[static_cast<std::size_t>(layer)];
    const AnimatorState& s = StateOf(layer, state);
    info.fullPathHash = AnimatorNameHash(l.name + "." + s.name);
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
    if (!IsInTransition(layer)) return info;
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    const std::string& ln = controller_->layers()[static_cast<std::size_t>(layer)].name;
    info.fullPathHash =
        AnimatorNameHash(ln + "." + StateOf(layer, l.current).name + " -> " + ln + "." + StateOf(layer, l.next).name);
    info.nameHash = l.transitionHash;
    info.duration = l.duration;
    info.normalizedTime = l.duration > 0.0f ? Mathf::Clamp01(l.elapsed / l.duration) : 1.0f;
    info.anyState = l.anyState;
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    EnsureInitialized();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (l.current < 0 || !StateOf(layer, l.current).motion) return {};
    const float w = l.next >= 0 ? 1.0f - GetAnimatorTransitionInfo(layer).normalizedTime : 1.0f;
    return {{StateOf(layer, l.current).motion, w}};
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (!StateOf(layer, l.next).motion) return {};
    return {{StateOf(layer, l.next).motion, GetAnimatorTransitionInfo(layer).normalizedTime}};
}

// Update -------------------------------------------------------------------------------------------

void Animator::Update(float deltaTime) {
    if (!controller_) return;
    EnsureInitialized();
    Ref<Animator> self(this);
    // What this pass reads stays alive if a callback swaps the controller.
    const std::shared_ptr<const AnimatorController> controller = controller_;
    struct Pass {
        Animator* a;
        const Ref<Animator>& self;
        ~Pass() {
            if (self && --a->passDepth_ == 0) a->retiredLayers_.clear();
        }
    } pass{this, self};
    ++passDepth_;
    const float dt = deltaTime * speed;
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        Layer& l = layers_[static_cast<std::size_t>(i)];
        if (l.enterPending) {
            l.enterPending = false;
            if (!CallBehaviours(i, l.current, l.currentTime, Callback::Enter) || !self) return;
        }
        if (!ApplyPending(i) || !self) return;
        if (!StepLayer(i, dt) || !self) return;
    }
    if (!RootMotion(dt) || !self) return;
    IKPass();
}

bool Animator::ApplyPending(int layer) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (!l.pending) return true;
    const Request r = *l.pending;
    l.pending.reset();
    const bool noTime = std::isinf(r.time) && r.time < 0.0f;
    const float length = StateLengthSeconds(layer, r.state);
    if (!r.crossFade) {
        if (noTime && r.state == l.current && l.next < 0) return true;
        const float t = noTime ? 0.0f : (r.fixed ? (length > 0.0f ? r.time / length : 0.0f) : r.time);
        return SwitchTo(layer, r.state, t);
    }
    if (l.next >= 0 && !CompleteTransition(layer)) return false;
    if (noTime && r.state == l.current) return true;
    const float offset = noTime ? 0.0f : (r.fixed ? (length > 0.0f ? r.time / length : 0.0f) : r.time);
    const float duration = r.fixed ? r.duration : r.duration * StateLengthSeconds(layer, l.current);
    return StartTransition(layer, r.state, duration, offset, Mathf::Clamp01(r.transitionTime) * duration, false, 0);
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const int h = AnimatorNameHash(c.parameter);
        const Param* p = nullptr;
        for (const Param& q : params_)
            if (q.hash == h) p = &q;
        if (!p) return false;
        const float v = p->type == AnimatorControllerParameterType::Float ? p->f : static_cast<float>(p->i);
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (!p->b) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (p->b) return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!(v > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(v < c.threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                if (p->i != static_cast<int>(std::lround(c.threshold))) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (p->i == static_cast<int>(std::lround(c.threshold))) return false;
                break;
        }
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        const int h = AnimatorNameHash(c.parameter);
        for (Param& p : params_)
            if (p.hash == h && p.type == AnimatorControllerParameterType::Trigger) p.b = false;
    }
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& t, const AnimatorState& from, float before,
                               float after) const {
    if (!t.hasExitTime) return true;
    const float e = t.exitTime;
    if (from.loop && e < 1.0f) {
        // Once per loop, in the frame that passes the exit point.
        const float k = std::ceil(before - e);
        const float at = k + e;
        return at > before && at <= after;
    }
    return after >= e;
}

bool Animator::StepLayer(int layer, float dt) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (l.current < 0) return true;
    Ref<Animator> self(this);
    const AnimatorControllerLayer& def = controller_->layers()[static_cast<std::size_t>(layer)];

    const int cur = l.current;
    const float before = l.currentTime;
    l.currentTime += NormalizedStep(layer, cur, dt);
    const float after = l.currentTime;
    if (!FireStateEvents(layer, cur, before, after) || !self) return false;

    if (l.next >= 0) {
        const int nxt = l.next;
        const float nb = l.nextTime;
        l.nextTime += NormalizedStep(layer, nxt, dt);
        if (!FireStateEvents(layer, nxt, nb, l.nextTime) || !self) return false;
        l.elapsed += std::fabs(dt);
        if (!CallBehaviours(layer, cur, l.currentTime, Callback::Update) || !self) return false;
        if (!CallBehaviours(layer, nxt, l.nextTime, Callback::Update) || !self) return false;
        if (l.next >= 0 && l.elapsed >= l.duration) return CompleteTransition(layer);
        return true;
    }

    if (!CallBehaviours(layer, cur, l.currentTime, Callback::Update) || !self) return false;
    if (l.current != cur || l.next >= 0 || l.pending) return true;  // changed by a behaviour

    const AnimatorState& from = StateOf(layer, cur);
    auto eligible = [&](const AnimatorStateTransition& t, bool any) {
        if (t.destinationState < 0 || t.destinationState >= static_cast<int>(def.states.size())) return false;
        if (!t.hasExitTime && t.conditions.empty()) return false;
        if (any && !t.canTransitionToSelf && t.destinationState == cur) return false;
        return ConditionsHold(t) && ExitTimeReached(t, from, before, after);
    };
    const AnimatorStateTransition* chosen = nullptr;
    bool fromAny = false;
    for (const AnimatorStateTransition& t : def.anyStateTransitions)
        if (eligible(t, true)) {
            chosen = &t;
            fromAny = true;
            break;
        }
    if (!chosen)
        for (const AnimatorStateTransition& t : from.transitions)
            if (eligible(t, false)) {
                chosen = &t;
                break;
            }
    if (!chosen) return true;
    ConsumeTriggers(*chosen);
    const float duration = chosen->hasFixedDuration ? chosen->duration : chosen->duration * StateLengthSeconds(layer, cur);
    return StartTransition(layer, chosen->destinationState, duration, chosen->offset, 0.0f, fromAny,
                           chosen->name.empty() ? 0 : AnimatorNameHash(chosen->name));
}

bool Animator::StartTransition(int layer, int dest, float durationSeconds, float offset, float elapsed, bool anyState,
                               int nameHash) {
    if (durationSeconds <= 0.0f || elapsed >= durationSeconds) return SwitchTo(layer, dest, offset);
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    l.next = dest;
    l.nextTime = offset;
    l.elapsed = elapsed;
    l.duration = durationSeconds;
    l.anyState = anyState;
    l.transitionHash = nameHash;
    return CallBehaviours(layer, dest, offset, Callback::Enter);
}

bool Animator::CompleteTransition(int layer) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    const int old = l.current;
    const float oldTime = l.currentTime;
    l.current = l.next;
    l.currentTime = l.nextTime;
    l.next = -1;
    l.elapsed = l.duration = 0.0f;
    l.anyState = false;
    return CallBehaviours(layer, old, oldTime, Callback::Exit);
}

bool Animator::SwitchTo(int layer, int state, float normalizedTime) {
    Ref<Animator> self(this);
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    const int oldNext = l.next;
    const float oldNextTime = l.nextTime;
    const int old = l.current;
    const float oldTime = l.currentTime;
    l.next = -1;
    l.elapsed = l.duration = 0.0f;
    l.current = state;
    l.currentTime = normalizedTime;
    if (oldNext >= 0 && (!CallBehaviours(layer, oldNext, oldNextTime, Callback::Exit) || !self)) return false;
    if (old >= 0 && (!CallBehaviours(layer, old, oldTime, Callback::Exit) || !self)) return false;
    return CallBehaviours(layer, state, normalizedTime, Callback::Enter);
}

bool Animator::FireStateEvents(int layer, int state, float before, float after) {
    if (!fireEvents || after <= before) return true;
    if (layer > 0 && layers_[static_cast<std::size_t>(layer)].weight <= 0.0f) return true;
    const AnimatorState& s = StateOf(layer, state);
    if (!s.motion || s.motion->events().empty()) return true;
    Ref<Animator> self(this);
    const unsigned generation = generation_;
    const float len = s.motion->length();
    s.motion->FireEvents(*gameObject(), before * len, after * len, s.loop);
    return self && !Changed(generation);
}

bool Animator::CallBehaviours(int layer, int state, float normalizedTime, Callback which) {
    if (state < 0) return true;
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    const AnimatorState& s = StateOf(layer, state);
    if (s.behaviours.empty()) return true;
    auto& list = l.behaviours[static_cast<std::size_t>(state)];
    if (!l.made[static_cast<std::size_t>(state)]) {
        l.made[static_cast<std::size_t>(state)] = true;
        for (const auto& factory : s.behaviours)
            if (factory) list.push_back(factory());
    }
    Ref<Animator> self(this);
    const unsigned generation = generation_;
    const AnimatorStateInfo info = Info(layer, state, normalizedTime);
    for (std::size_t i = 0; i < list.size(); ++i) {
        StateMachineBehaviour* b = list[i].get();
        if (!b) continue;
        Guarded("a state behaviour", [&] {
            switch (which) {
                case Callback::Enter: b->OnStateEnter(*this, info, layer); break;
                case Callback::Update: b->OnStateUpdate(*this, info, layer); break;
                case Callback::Exit: b->OnStateExit(*this, info, layer); break;
                case Callback::Move: b->OnStateMove(*this, info, layer); break;
                case Callback::IK: b->OnStateIK(*this, info, layer); break;
            }
        });
        if (!self || Changed(generation)) return false;
    }
    return true;
}

bool Animator::RootMotion(float dt) {
    Ref<Animator> self(this);
    const unsigned generation = generation_;
    deltaPosition_ = Vector3::zero();
    deltaRotation_ = Quaternion::identity();
    if (!layers_.empty() && layers_[0].current >= 0) {
        const Layer& l = layers_[0];
        auto contribution = [&](int state, float weight, Vector3& move, float& turn) {
            const AnimatorState& s = StateOf(0, state);
            if (!s.motion) return;
            const float k = dt * s.speed * SpeedMultiplier(s) * weight;
            move += s.motion->rootVelocity * k;
            turn += s.motion->rootAngularSpeed * k;
        };
        Vector3 move;
        float turn = 0.0f;
        const float blend = l.next >= 0 && l.duration > 0.0f ? Mathf::Clamp01(l.elapsed / l.duration) : 0.0f;
        contribution(l.current, 1.0f - blend, move, turn);
        if (l.next >= 0) contribution(l.next, blend, move, turn);
        deltaPosition_ = transform()->rotation() * move;
        deltaRotation_ = Quaternion::Euler(0.0f, turn, 0.0f);
        if (dt != 0.0f) {
            velocity_ = deltaPosition_ / std::fabs(dt);
            angularVelocity_ = {0.0f, turn * Mathf::Deg2Rad / std::fabs(dt), 0.0f};
        }
    }
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i)
        if (!CallBehaviours(i, layers_[static_cast<std::size_t>(i)].current,
                            layers_[static_cast<std::size_t>(i)].currentTime, Callback::Move) ||
            !self)
            return false;
    bool handled = false;
    for (const Ref<Behaviour>& ref : Receivers(*gameObject(), Hook::OnAnimatorMove)) {
        Behaviour* b = ref.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        handled = true;
        Guarded("OnAnimatorMove", [b] { b->OnAnimatorMove(); });
        if (!self || Changed(generation)) return false;
    }
    if (!handled && applyRootMotion) {
        Transform* t = transform();
        t->SetPositionAndRotation(t->position() + deltaPosition_, deltaRotation_ * t->rotation());
    }
    return true;
}

bool Animator::IKPass() {
    Ref<Animator> self(this);
    const unsigned generation = generation_;
    const std::int64_t frame = Engine::TryCurrent() ? Engine::Current().time().frameCount : 0;
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        if (!controller_->layers()[static_cast<std::size_t>(i)].ikPass) continue;
        Layer& l = layers_[static_cast<std::size_t>(i)];
        l.ik.goals = {};
        l.ik.hints = {};
        l.ik.lookAt = {};
        l.ik.frame = frame;
        ++l.ik.passes;
        ikLayer_ = i;
        const bool ok = CallBehaviours(i, l.current, l.currentTime, Callback::IK);
        if (!ok || !self) return false;
        for (const Ref<Behaviour>& ref : Receivers(*gameObject(), Hook::OnAnimatorIK)) {
            Behaviour* b = ref.get();
            if (!b || !b->isActiveAndEnabled()) continue;
            Guarded("OnAnimatorIK", [b, i] { b->OnAnimatorIK(i); });
            if (!self || Changed(generation)) return false;
        }
        ikLayer_ = -1;
    }
    return true;
}

// IK ---------------------------------------------------------------------------------------------

AnimatorIKFrame& Animator::IKTarget() {
    EnsureInitialized();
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
std::size_t Idx(AvatarIKGoal g) { return static_cast<std::size_t>(g) & 3u; }
std::size_t Idx(AvatarIKHint h) { return static_cast<std::size_t>(h) & 3u; }
}  // namespace

void Animator::SetIKPosition(AvatarIKGoal g, const Vector3& p) { IKTarget().goals[Idx(g)].position = p; }
void Animator::SetIKRotation(AvatarIKGoal g, const Quaternion& q) { IKTarget().goals[Idx(g)].rotation = q; }
void Animator::SetIKPositionWeight(AvatarIKGoal g, float w) { IKTarget().goals[Idx(g)].positionWeight = Mathf::Clamp01(w); }
void Animator::SetIKRotationWeight(AvatarIKGoal g, float w) { IKTarget().goals[Idx(g)].rotationWeight = Mathf::Clamp01(w); }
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

int Animator::BindHumanoidBones() {
    int found = 0;
    std::vector<Transform*> all;
    std::vector<Transform*> stack{transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        all.push_back(t);
        for (int c = t->childCount() - 1; c >= 0; --c) stack.push_back(t->GetChild(c));
    }
    for (int b = 0; b < kHumanBoneCount; ++b) {
        const std::string bone = HumanBoneName(static_cast<HumanBodyBones>(b));
        const std::string suffix = ":" + bone;
        bones_[static_cast<std::size_t>(b)] = nullptr;
        for (Transform* t : all) {
            const std::string& n = t->gameObject()->name();
            const bool match = n == bone || (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0);
            if (match && t != transform()) {
                bones_[static_cast<std::size_t>(b)] = t;
                ++found;
                break;
            }
        }
    }
    return found;
}

// Registration -------------------------------------------------------------------------------------

void Animator::OnEnable() { AnimationService::Get().AddAnimator(this); }

void Animator::OnDisable() {
    if (AnimationService* s = AnimationService::Find()) s->RemoveAnimator(this);
    if (!keepAnimatorStateOnDisable && controller_) initialized_ = false;
}

}  // namespace engine
