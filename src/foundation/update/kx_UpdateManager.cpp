/*
 * Keeps one list per kit hook and walks the matching list from the engine's own callbacks. A
 * component enters through the static calls, which find the manager or park the component in a
 * waiting list that Awake later drains. AddItemToArray sorts it into lists by its hook mask, so
 * one component can sit in several. Two flags gate dispatch: Start opens it and OnDestroy closes
 * it for good. registeredWith_ on the component records which manager holds it, and both Awake and
 * the removal code rely on it.
 */
#include "foundation/update/kx_UpdateManager.h"
#include "foundation/types/SceneSingleton.h"

#include "platform/core/CallGame.h"

#include <algorithm>
#include <vector>

namespace Vantor::Internal {

namespace {
// The cache and the waiting list are both per thread, so a registration made on another thread
// would not reach this thread's manager.
thread_local engine::Ref<kx_UpdateManager> t_instance;
// Components that registered while no manager existed; the next manager to
// wake takes them in, in their order of registration.
thread_local std::vector<engine::Ref<kx_Behaviour>> t_waiting;
}

kx_UpdateManager* kx_UpdateManager::instance() {
    return FindCachedInScene(t_instance);
}

void kx_UpdateManager::AddItem(kx_Behaviour* behaviour) {
    if (auto* m = instance()) {
        m->AddItemToArray(behaviour);
    } else if (behaviour) {
        // A scene without a manager must not grow the list for ever: drop the gone first.
        if (t_waiting.size() >= 64)
            t_waiting.erase(std::remove_if(t_waiting.begin(), t_waiting.end(),
                                           [](const engine::Ref<kx_Behaviour>& r) { return !r; }),
                            t_waiting.end());
        t_waiting.emplace_back(behaviour);
    }
}

// With no manager nothing is taken out of the waiting list here. A parked component is filtered
// later, when Awake finds its isRegister false or the object gone.
void kx_UpdateManager::RemoveSpecificItem(kx_Behaviour* behaviour) {
    if (auto* m = instance()) m->RemoveSpecificItemFromArray(behaviour);
}

// isRegister is cleared even when no manager exists, so that a component still parked in the
// waiting list is passed over by Awake.
void kx_UpdateManager::RemoveSpecificItemAndDestroyIt(kx_Behaviour* behaviour) {
    if (!behaviour) return;
    if (auto* m = instance()) m->RemoveSpecificItemFromArray(behaviour);
    behaviour->isRegister = false;
    engine::Destroy(behaviour->gameObject());
}

void kx_UpdateManager::AddItemToArray(kx_Behaviour* behaviour) {
    if (!behaviour || destroyed_) return;
    if (behaviour->KxHooksOf() != typeid(*behaviour))
        engine::Debug::LogWarningFormat(
            "{0} does not name itself with KX_BEHAVIOUR; only the hooks of its kit base are called.",
            behaviour->name());
    // The mask is read once, at registration, and each set bit puts the component in one list. A
    // component with the Update and LateUpdate bits lands in regular_ and late_ and is absent from
    // the other two.
    const KxHookMask hooks = behaviour->KxHooks();
    auto has = [hooks](KxHook h) { return (hooks & static_cast<KxHookMask>(h)) != 0; };
    if (has(KxHook::Update)) regular_.Add(behaviour);
    if (has(KxHook::FixedUpdate)) fixed_.Add(behaviour);
    if (has(KxHook::SlowUpdate)) slow_.Add(behaviour);
    if (has(KxHook::LateUpdate)) late_.Add(behaviour);
    behaviour->registeredWith_ = this;
}

void kx_UpdateManager::RemoveSpecificItemFromArray(kx_Behaviour* behaviour) {
    if (!behaviour) return;
    regular_.Remove(behaviour);
    fixed_.Remove(behaviour);
    slow_.Remove(behaviour);
    late_.Remove(behaviour);
    // Only this manager's own mark is cleared. A component held by another manager keeps its link,
    // even though the removals above were tried on it.
    if (behaviour->registeredWith_.get() == this) behaviour->registeredWith_.reset();
}

bool kx_UpdateManager::Contains(KxHook list, const kx_Behaviour* behaviour) const {
    switch (list) {
        case KxHook::Update: return regular_.Contains(behaviour);
        case KxHook::FixedUpdate: return fixed_.Contains(behaviour);
        case KxHook::LateUpdate: return late_.Contains(behaviour);
        case KxHook::SlowUpdate: return slow_.Contains(behaviour);
    }
    return false;
}

template <class F>
void kx_UpdateManager::Pass(const char* hook, engine::DispatchList<kx_Behaviour>& list, F&& call) {
    // One game pass around the whole list (the engine's frame holds one already; a direct call
    // does not): the receivers are called inside it without raising the depth each.
    engine::GamePass pass;
    list.ForEach(
        [&](kx_Behaviour* b) {
            // Checked for each receiver just before its call, because an earlier receiver in the
            // same pass may have disabled or destroyed it. A disabled component is skipped but
            // stays in the list.
            if (b->isDestroying() || !b->enabled()) return;
            engine::CallGameInPass(hook, b, [&] { call(b); });
        },
        engine::DispatchList<kx_Behaviour>::Added::SamePass);
}

void kx_UpdateManager::Awake() {
    // When several managers exist, only the one that instance() resolves to takes the waiting
    // components; another one leaves the list untouched.
    if (instance() != this) return;
    std::vector<engine::Ref<kx_Behaviour>> waiting;
    // The swap empties the shared list first, so the entries are handed over once and the loop
    // walks a private vector.
    waiting.swap(t_waiting);
    for (auto& ref : waiting) {
        kx_Behaviour* b = ref.get();
        // Unregistered since (disabled or destroyed), or already taken in by a re-enable.
        if (!b || b->isDestroying() || !b->isRegister || b->registeredWith_) continue;
        AddItemToArray(b);
    }
}

// Components can be added between Awake and this point; they are stored but get no hook until the
// flag is set.
void kx_UpdateManager::Start() { initializate_ = true; }

void kx_UpdateManager::FixedUpdate() {
    if (!initializate_ || destroyed_) return;
    Pass("OnFixedUpdate", fixed_, [](kx_Behaviour* b) { b->OnFixedUpdate(); });
}

void kx_UpdateManager::Update() {
    if (!initializate_ || destroyed_) return;
    // Runs before the regular pass, so a component that registers for Update during a slow tick
    // already gets its OnUpdate in this frame.
    SlowUpdate();
    Pass("OnUpdate", regular_, [](kx_Behaviour* b) { b->OnUpdate(); });
}

void kx_UpdateManager::LateUpdate() {
    if (!initializate_ || destroyed_) return;
    Pass("OnLateUpdate", late_, [](kx_Behaviour* b) { b->OnLateUpdate(); });
}

void kx_UpdateManager::SlowUpdate() {
    // Returns without touching lastSlowCall_. After a stretch of at least SlowUpdateTime with an
    // empty list, the first component to join is therefore ticked at the next Update.
    if (slow_.empty()) return;
    const double now = engine::Time::timeAsDouble();
    // A small tolerance keeps frame times that sum to the period (0.2 + 0.2 + ...) on time.
    if (now - lastSlowCall_ < static_cast<double>(SlowUpdateTime) - 1e-9) return;
    // Set to the current time, not advanced by one period, so missed ticks are not made up. With a
    // period of 0.5 and frames 0.3 s apart, ticks fall at 0.6 and 1.2, and a 2 s frame yields one
    // tick.
    lastSlowCall_ = now;
    Pass("OnSlowUpdate", slow_, [](kx_Behaviour* b) { b->OnSlowUpdate(); });
}

void kx_UpdateManager::OnDestroy() {
    // Set before the lists are emptied, so AddItemToArray refuses newcomers from here on.
    destroyed_ = true;
    auto forget = [this](engine::DispatchList<kx_Behaviour>& list) {
        // The links are dropped while the list still names its components. They do not return to
        // the waiting list, so a later manager holds them only if they register again.
        for (kx_Behaviour* b : list.Items())
            if (b->registeredWith_.get() == this) b->registeredWith_.reset();
        list.Clear();
    };
    forget(regular_);
    forget(fixed_);
    forget(slow_);
    forget(late_);
    if (t_instance.get() == this) t_instance.reset();
}

}  // namespace Vantor::Internal
