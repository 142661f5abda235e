/*
 * Passes routines and delayed calls to the current engine with this component as their owner, and
 * keeps here just the enabled flag and a table of functions by name. RegisterMethod fills that
 * table; HasMethod and CallMethod look names up in it.
 */
#include "platform/core/Behaviour.h"

#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/StringHash.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Without an object, or during destruction, the flag changes but the engine is not told.
    if (gameObject() && !isDestroying()) Engine::Current().OnBehaviourEnabledChanged(*this);
}

Coroutine Behaviour::StartCoroutine(Routine routine, std::string name) {
    // The component's own enabled flag is not checked: a disabled component on an active object
    // can still start routines.
    if (!gameObject() || !gameObject()->activeInHierarchy() || isDestroying()) {
        Debug::LogErrorFormat("Coroutine couldn't be started because the the game object '{0}' is inactive!",
                              gameObject() ? gameObject()->name() : std::string("?"));
        return {};
    }
    if (!routine.valid()) return {};
    return Coroutine(Engine::Current().StartRoutine(this, std::move(routine), std::move(name)));
}

void Behaviour::StopCoroutine(Coroutine handle) {
    if (handle) Engine::Current().StopRoutine(this, handle.id());
}

void Behaviour::StopCoroutine(std::string_view name) { Engine::Current().StopRoutines(this, name); }

void Behaviour::StopAllCoroutines() { Engine::Current().StopAllRoutines(this); }

struct Behaviour::MethodTable {
    // The transparent hash and equality let FindMethod search with a string_view without building
    // a string.
    std::unordered_map<std::string, std::function<void()>, StringHash, std::equal_to<>> byName;
};

Behaviour::Behaviour() = default;
Behaviour::~Behaviour() = default;

void Behaviour::RegisterMethod(std::string name, std::function<void()> fn) {
    if (!methods_) methods_ = std::make_unique<MethodTable>();
    // Registering a name again replaces its earlier function.
    methods_->byName[std::move(name)] = std::move(fn);
}

const std::function<void()>* Behaviour::FindMethod(std::string_view name) const {
    if (!methods_) return nullptr;
    auto it = methods_->byName.find(name);
    return it == methods_->byName.end() ? nullptr : &it->second;
}

bool Behaviour::HasMethod(std::string_view name) const { return FindMethod(name) != nullptr; }

bool Behaviour::CallMethod(std::string_view name) {
    const std::function<void()>* found = FindMethod(name);
    // A name registered with an empty function counts for HasMethod, yet the call returns false
    // here.
    if (!found || !*found) return false;
    auto fn = *found;  // the method may re-register itself
    fn();
    return true;
}

void Behaviour::Invoke(std::string_view name, float delay) {
    // The period of -1 marks a single call, where InvokeRepeating passes a real period.
    Engine::Current().ScheduleInvoke(this, name, delay, -1.0f);
}

void Behaviour::InvokeRepeating(std::string_view name, float delay, float period) {
    Engine::Current().ScheduleInvoke(this, name, delay, period);
}

// True selects every name, so the empty name beside it is not matched.
void Behaviour::CancelInvoke() { Engine::Current().CancelInvokes(this, {}, true); }
void Behaviour::CancelInvoke(std::string_view name) { Engine::Current().CancelInvokes(this, name, false); }
bool Behaviour::IsInvoking() const { return Engine::Current().HasInvoke(this, {}, true); }
bool Behaviour::IsInvoking(std::string_view name) const { return Engine::Current().HasInvoke(this, name, false); }

}  // namespace engine
