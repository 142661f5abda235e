/*
 * Advances an animator by one frame. For each layer in turn the pass sends a postponed enter call,
 * carries out a queued play request, then moves the state times forward and looks for a transition
 * to take; root motion and the IK callbacks follow once the layers are done. Game code runs at
 * many points on the way, so the steps that can call it return a bool: false means the pass must
 * end at once, and callers hand it up without touching the layers again. Requests and transitions
 * end up in StartTransition, CompleteTransition or SwitchTo, which write the layer's new state
 * before they call any behaviour.
 */
#include "platform/animation/Animator.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/animation/detail/AnimatorRecords.h"
#include "platform/core/CallGame.h"
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"

namespace engine {

namespace {

// Collected before any is called; the pass keeps a receiver that another
// destroys readable, and it is skipped as destroying. The first few are kept
// in place: an object's one or two receivers allocate nothing, each frame.
class Receivers {
public:
    Receivers(const GameObject& go, Hook hook) {
        go.ForEachComponent<Behaviour>([&](Behaviour* b) {
            if (!b->Overrides(hook)) return;
            // The count goes on past the array, so the fifth receiver has index 4 and is read back
            // as rest_[0].
            if (count_ < first_.size()) first_[count_] = b;
            else rest_.push_back(b);
            ++count_;
        });
    }
    // Calls the receivers in the order they were collected and stops at the first one for which fn
    // returns false, passing that on.
    template <class F>
    bool ForEach(F&& fn) const {
        for (std::size_t i = 0; i < count_; ++i)
            if (!fn(i < first_.size() ? first_[i] : rest_[i - first_.size()])) return false;
        return true;
    }

private:
    std::array<Behaviour*, 4> first_{};
    std::vector<Behaviour*> rest_;
    std::size_t count_ = 0;
};

}  // namespace

// Update -------------------------------------------------------------------------------------------

void Animator::Update(float deltaTime) {
    // Takes the layers in index order, so a callback of a lower layer runs before a higher layer
    // has moved in this frame. Root motion comes after the loop because it reads the base layer's
    // new times and blend.
    if (!controller_) return;
    EnsureInitialized();
    // A callback may destroy this animator, swap its controller or rebind it:
    // the pass stops at once, and what it was reading (this animator, the
    // replaced layers and their behaviours, the old controller) is freed only
    // when the pass ends.
    GamePass pass;
    // This copy keeps the old controller alive if a callback swaps controller_, since references
    // into its layers and states are held across calls further down.
    const std::shared_ptr<const AnimatorController> controller = controller_;
    const float dt = deltaTime * speed;
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        Layer& l = layers_[static_cast<std::size_t>(i)];
        if (l.enterPending) {
            // Cleared before the call so that the postponed enter is sent once.
            l.enterPending = false;
            if (!CallBehaviours(i, l.current, l.currentTime, Callback::Enter) || isDestroying()) return;
        }
        if (!ApplyPending(i) || isDestroying()) return;
        if (!StepLayer(i, dt) || isDestroying()) return;
    }
    if (!RootMotion(dt) || isDestroying()) return;
    IKPass();
}

// Carries out the layer's queued request, if there is one. A time of minus infinity counts as no
// time given; a fixed time is in seconds and is divided by the state's length, so 0.5 s into a 2 s
// state starts at 0.25.
bool Animator::ApplyPending(int layer) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (!l.pending) return true;
    // Copied and cleared before any behaviour runs, so a request queued by a callback is not wiped
    // here and waits for a later pass.
    const Request r = *l.pending;
    l.pending.reset();
    const bool noTime = std::isinf(r.time) && r.time < 0.0f;
    const float length = StateLengthSeconds(layer, r.state);
    if (!r.crossFade) {
        // Playing the state that already runs, with no time given, does not restart it. During a
        // transition the request still goes through and cuts the blend short.
        if (noTime && r.state == l.current && l.next < 0) return true;
        const float t = noTime ? 0.0f : (r.fixed ? (length > 0.0f ? r.time / length : 0.0f) : r.time);
        return SwitchTo(layer, r.state, t);
    }
    // A layer blends two states at most, so a running transition is finished first. Its
    // destination is then the current state, which the check below and the relative duration refer
    // to.
    if (l.next >= 0 && !CompleteTransition(layer)) return false;
    if (noTime && r.state == l.current) return true;
    const float offset = noTime ? 0.0f : (r.fixed ? (length > 0.0f ? r.time / length : 0.0f) : r.time);
    const float duration = r.fixed ? r.duration : r.duration * StateLengthSeconds(layer, l.current);
    // The transition time is a share of the duration: 0.5 of a 0.4 s fade begins 0.2 s in. A share
    // of 1 leaves nothing to blend, and StartTransition switches directly.
    return StartTransition(layer, r.state, duration, offset, Mathf::Clamp01(r.transitionTime) * duration, false, 0);
}

// The conditions must all hold, and an empty list does. A condition on a parameter the animator
// does not have fails, which keeps its transition from being taken. Nothing is changed here;
// triggers are cleared separately, once a transition is chosen.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const int h = c.parameterHash;
        const Param* p = nullptr;  // the last of that name, as the walk from the front found
        for (auto q = params_.rbegin(); q != params_.rend() && !p; ++q)
            if (q->hash == h) p = &*q;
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
                // The threshold is stored as a float and rounded to the nearest integer, so 2.0
                // matches an integer parameter of 2.
                if (p->i != static_cast<int>(std::lround(c.threshold))) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (p->i == static_cast<int>(std::lround(c.threshold))) return false;
                break;
        }
    }
    return true;
}

// Run for the chosen transition only: a trigger tested by transitions that were not taken stays
// set for later frames.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        const int h = c.parameterHash;
        for (Param& p : params_)
            if (p.hash == h && p.type == AnimatorControllerParameterType::Trigger) p.b = false;
    }
}

// Tells whether this frame's step, from before to after in normalised time, satisfies the exit
// time. It must be given the times of the same step, as the looping case depends on both ends.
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
    // Without looping, or with an exit time of 1 or more, the test stays true in later frames, so
    // conditions that come to hold afterwards can still let the transition go.
    return after >= e;
}

// Moves one layer by dt: state times first, then clip events, then update callbacks, and the
// search for a transition last. While a transition runs no other is looked for; it can only go on
// or complete.
bool Animator::StepLayer(int layer, float dt) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    if (l.current < 0) return true;
    const AnimatorControllerLayer& def = controller_->layers()[static_cast<std::size_t>(layer)];

    // Kept in a local because callbacks may change the layer; the comparison after the update call
    // relies on it.
    const int cur = l.current;
    const float before = l.currentTime;
    l.currentTime += NormalizedStep(layer, cur, dt);
    const float after = l.currentTime;
    if (!FireStateEvents(layer, cur, before, after) || isDestroying()) return false;

    if (l.next >= 0) {
        const int nxt = l.next;
        const float nb = l.nextTime;
        l.nextTime += NormalizedStep(layer, nxt, dt);
        if (!FireStateEvents(layer, nxt, nb, l.nextTime) || isDestroying()) return false;
        // The absolute value lets a transition go forward and finish even when the animator plays
        // backwards.
        l.elapsed += std::fabs(dt);
        if (!CallBehaviours(layer, cur, l.currentTime, Callback::Update) || isDestroying()) return false;
        if (!CallBehaviours(layer, nxt, l.nextTime, Callback::Update) || isDestroying()) return false;
        if (l.next >= 0 && l.elapsed >= l.duration) return CompleteTransition(layer);
        return true;
    }

    if (!CallBehaviours(layer, cur, l.currentTime, Callback::Update) || isDestroying()) return false;
    // A request queued by a behaviour wins over the controller's own transitions and is carried
    // out by ApplyPending in the next pass.
    if (l.current != cur || l.next >= 0 || l.pending) return true;  // changed by a behaviour

    const AnimatorState& from = StateOf(layer, cur);
    auto eligible = [&](const AnimatorStateTransition& t, bool any) {
        // Destinations are plain indices that may come from data, so one outside the layer's
        // states is passed over here, before it can be used to index them.
        if (t.destinationState < 0 || t.destinationState >= static_cast<int>(def.states.size())) return false;
        if (!t.hasExitTime && t.conditions.empty()) return false;
        if (any && !t.canTransitionToSelf && t.destinationState == cur) return false;
        return ConditionsHold(t) && ExitTimeReached(t, from, before, after);
    };
    const AnimatorStateTransition* chosen = nullptr;
    bool fromAny = false;
    // Any-state transitions are tried before the state's own, and within each list the first
    // eligible one wins, so list order is priority.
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

// Begins a blend to dest, or switches directly when no time is left to blend. The destination gets
// its enter call now, while the source gets its exit call only when the blend completes; in
// between both receive updates. Callers make sure no transition is running, as next is
// overwritten.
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

// Makes the destination the current state, keeping the time it reached during the blend. It needs
// a running transition. Only the old state is called, because the new one was entered when the
// transition began.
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

// Changes state without a blend. Here the exit calls come before the enter call, and a transition
// that is cut short sends two: first to its destination, which had already been entered, then to
// its source. Switching to the current state exits and enters it again.
bool Animator::SwitchTo(int layer, int state, float normalizedTime) {
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    const int oldNext = l.next;
    const float oldNextTime = l.nextTime;
    const int old = l.current;
    const float oldTime = l.currentTime;
    l.next = -1;
    l.elapsed = l.duration = 0.0f;
    l.current = state;
    l.currentTime = normalizedTime;
    if (oldNext >= 0 && (!CallBehaviours(layer, oldNext, oldNextTime, Callback::Exit) || isDestroying())) return false;
    if (old >= 0 && (!CallBehaviours(layer, old, oldTime, Callback::Exit) || isDestroying())) return false;
    return CallBehaviours(layer, state, normalizedTime, Callback::Enter);
}

bool Animator::FireStateEvents(int layer, int state, float before, float after) {
    // Time that stands still or runs backwards fires no events.
    if (!fireEvents || after <= before) return true;
    // Layers above the base stay silent at zero weight; the base layer fires whatever its stored
    // weight.
    if (layer > 0 && layers_[static_cast<std::size_t>(layer)].weight <= 0.0f) return true;
    const AnimatorState& s = StateOf(layer, state);
    if (!s.motion || s.motion->events().empty()) return true;
    const unsigned generation = generation_;
    const float len = s.motion->length();
    // Clip events are timed in seconds, so the normalised range is scaled by the clip's length:
    // 0.25 to 0.5 of a 2 s clip covers 0.5 s to 1 s.
    s.motion->FireEvents(*gameObject(), before * len, after * len, s.loop);
    return !isDestroying() && !Changed(generation);
}

// Sends one kind of callback to the behaviours of a state, making them first if this is the
// state's first call in this animator. Returns false when a callback destroyed the animator or
// changed its setup; list and l must not be used after that. A negative state has nothing to call
// and counts as success.
bool Animator::CallBehaviours(int layer, int state, float normalizedTime, Callback which) {
    if (state < 0) return true;
    Layer& l = layers_[static_cast<std::size_t>(layer)];
    const AnimatorState& s = StateOf(layer, state);
    if (s.behaviours.empty()) return true;
    if (static_cast<std::size_t>(state) >= l.made.size()) {  // a state added since the animator was set up
        l.behaviours.resize(static_cast<std::size_t>(state) + 1);
        l.made.resize(static_cast<std::size_t>(state) + 1, false);
    }
    auto& list = l.behaviours[static_cast<std::size_t>(state)];
    if (!l.made[static_cast<std::size_t>(state)]) {
        // Set before the factories run, and kept even if they give nothing, so they are not run
        // again at each call.
        l.made[static_cast<std::size_t>(state)] = true;
        for (const auto& factory : s.behaviours)
            if (factory) list.push_back(factory());
    }
    // Taken before the calls and compared after each one, to notice a change made inside a
    // callback.
    const unsigned generation = generation_;
    const AnimatorStateInfo info = Info(layer, state, normalizedTime);
    for (std::size_t i = 0; i < list.size(); ++i) {
        StateMachineBehaviour* b = list[i].get();
        if (!b) continue;
        CallGame("a state behaviour", this, [&] {
            switch (which) {
                case Callback::Enter: b->OnStateEnter(*this, info, layer); break;
                case Callback::Update: b->OnStateUpdate(*this, info, layer); break;
                case Callback::Exit: b->OnStateExit(*this, info, layer); break;
                case Callback::Move: b->OnStateMove(*this, info, layer); break;
                case Callback::IK: b->OnStateIK(*this, info, layer); break;
            }
        });
        if (isDestroying() || Changed(generation)) return false;
    }
    return true;
}

// Works out the frame's movement from the base layer alone, offers it to the state behaviours and
// OnAnimatorMove receivers, and applies it only if no active receiver took it over.
bool Animator::RootMotion(float dt) {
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
        // During a transition the two clips share the movement: 0.1 s into a 0.4 s blend gives
        // 0.25, so the source counts for 0.75 and the destination for 0.25.
        const float blend = l.next >= 0 && l.duration > 0.0f ? Mathf::Clamp01(l.elapsed / l.duration) : 0.0f;
        contribution(l.current, 1.0f - blend, move, turn);
        if (l.next >= 0) contribution(l.next, blend, move, turn);
        // The clips' movement is in the object's own space; the current rotation turns it into a
        // world-space step.
        deltaPosition_ = transform()->rotation() * move;
        deltaRotation_ = Quaternion::Euler(0.0f, turn, 0.0f);
        // A zero step would divide by zero, so the previous velocities are kept. Dividing by the
        // absolute value keeps the direction of backward movement.
        if (dt != 0.0f) {
            velocity_ = deltaPosition_ / std::fabs(dt);
            angularVelocity_ = {0.0f, turn * Mathf::Deg2Rad / std::fabs(dt), 0.0f};
        }
    }
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i)
        if (!CallBehaviours(i, layers_[static_cast<std::size_t>(i)].current,
                            layers_[static_cast<std::size_t>(i)].currentTime, Callback::Move) ||
            isDestroying())
            return false;
    bool handled = false;
    // An object none of whose behaviours ever took the hook has no receiver to look for.
    if (gameObject()->behaviourHooks() & HookBit(Hook::OnAnimatorMove)) {
        const Receivers movers(*gameObject(), Hook::OnAnimatorMove);
        const bool ran = movers.ForEach([&](Behaviour* b) {
            // Tested at call time, since an earlier receiver may have disabled this one.
            if (!b->isActiveAndEnabled()) return true;
            // One active receiver is enough to stop the automatic movement below, whatever it does
            // with the deltas.
            handled = true;
            CallGame("OnAnimatorMove", b, [b] { b->OnAnimatorMove(); });
            return !(isDestroying() || Changed(generation));
        });
        if (!ran) return false;
    }
    if (!handled && applyRootMotion) {
        Transform* t = transform();
        t->SetPositionAndRotation(t->position() + deltaPosition_, deltaRotation_ * t->rotation());
    }
    return true;
}

// Runs the IK callbacks for layers that ask for them, state behaviours first and then the object's
// components. The layer's weight is not looked at, so a layer at zero weight gets its pass too.
bool Animator::IKPass() {
    const unsigned generation = generation_;
    const std::int64_t frame = Engine::TryCurrent() ? Engine::Current().time().frameCount : 0;
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        if (!controller_->layers()[static_cast<std::size_t>(i)].ikPass) continue;
        Layer& l = layers_[static_cast<std::size_t>(i)];
        // Cleared in each pass, so a target that the callbacks do not set again falls back to its
        // default weights instead of keeping last frame's.
        l.ik.goals = {};
        l.ik.hints = {};
        l.ik.lookAt = {};
        l.ik.frame = frame;
        ++l.ik.passes;
        // Marks the layer whose callbacks are running; it goes back to -1 once they have all
        // returned.
        ikLayer_ = i;
        const bool ok = CallBehaviours(i, l.current, l.currentTime, Callback::IK);
        if (!ok || isDestroying()) return false;
        if (gameObject()->behaviourHooks() & HookBit(Hook::OnAnimatorIK)) {
            const Receivers solvers(*gameObject(), Hook::OnAnimatorIK);
            const bool ran = solvers.ForEach([&](Behaviour* b) {
                if (!b->isActiveAndEnabled()) return true;
                CallGame("OnAnimatorIK", b, [b, i] { b->OnAnimatorIK(i); });
                return !(isDestroying() || Changed(generation));
            });
            if (!ran) return false;
        }
        ikLayer_ = -1;
    }
    return true;
}

}  // namespace engine
