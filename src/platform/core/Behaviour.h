#pragma once
// A component with an enabled switch, lifecycle hooks, routines and delayed
// calls. The engine calls a hook only for classes that override it.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Hooks.h"
#include "platform/core/Routine.h"

namespace engine {

class Collider;
struct Collision;
struct ControllerColliderHit;

class Behaviour : public Component {
public:
    Behaviour();
    ~Behaviour() override;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy (and not being destroyed).
    inline bool isActiveAndEnabled() const;

    // Lifecycle hooks ---------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnGUI() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Physics callbacks, called by the physics layer.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
    // Animation callbacks, called by the animation layer.
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
    virtual void OnAnimatorMove() {}

    HookMask hooks() const { return hooks_; }
    bool Overrides(Hook h) const { return (hooks_ & HookBit(h)) != 0; }

    // Routines ------------------------------------------------------------------
    // Starts a routine owned by this component; it runs at once up to its first
    // wait. Refused (empty handle, error logged) while the object is inactive.
    Coroutine StartCoroutine(Routine routine, std::string name = {});
    void StopCoroutine(Coroutine handle);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // Methods by name: delayed calls, messages, animation events -----------------
    void RegisterMethod(std::string name, std::function<void()> fn);
    bool HasMethod(std::string_view name) const;
    // Calls a registered method now. False (and nothing called) when unknown.
    bool CallMethod(std::string_view name);

    void Invoke(std::string_view name, float delay);
    void InvokeRepeating(std::string_view name, float delay, float period);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

private:
    friend class GameObject;
    friend class Engine;
    struct MethodTable;
    // The registered method of that name, or null.
    const std::function<void()>* FindMethod(std::string_view name) const;

    // What every per-frame pass reads sits on the first cache line with the
    // vtable pointer; the rarely used method table lives elsewhere.
    HookMask hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledInEngine_ = false;  // OnEnable delivered, in the dispatch lists
    std::unique_ptr<MethodTable> methods_;  // created by the first RegisterMethod
};

namespace detail {
// The class that declares a member of exactly the hook's signature: a class
// that only declares the name with other parameters (an Animator's
// Update(float)) hides the hook without overriding it.
template <class Sig>
struct HookSignature;
template <class R, class... A>
struct HookSignature<R (Behaviour::*)(A...)> {
    template <class C>
    static C* Declarer(R (C::*)(A...));
};
}  // namespace detail

// Which hooks T overrides, for any class between Behaviour and T.
template <class T>
constexpr HookMask DetectHooks() {
    static_assert(std::is_base_of_v<Behaviour, T>);
    HookMask m = 0;
#define VANTOR_DETECT(name)                                                                              \
    if constexpr (requires { detail::HookSignature<decltype(&Behaviour::name)>::Declarer(&T::name); }) { \
        using Declarer = decltype(detail::HookSignature<decltype(&Behaviour::name)>::Declarer(&T::name)); \
        if constexpr (!std::is_same_v<Declarer, Behaviour*>) m |= HookBit(Hook::name);                  \
    } else {                                                                                             \
        static_assert(requires { &T::name; }, "hook overrides must be public for the engine to see them"); \
    }
    VANTOR_DETECT(Awake)
    VANTOR_DETECT(OnEnable)
    VANTOR_DETECT(Start)
    VANTOR_DETECT(Update)
    VANTOR_DETECT(FixedUpdate)
    VANTOR_DETECT(LateUpdate)
    VANTOR_DETECT(OnDisable)
    VANTOR_DETECT(OnDestroy)
    VANTOR_DETECT(OnGUI)
    VANTOR_DETECT(OnApplicationQuit)
    VANTOR_DETECT(OnApplicationPause)
    VANTOR_DETECT(OnTriggerEnter)
    VANTOR_DETECT(OnTriggerStay)
    VANTOR_DETECT(OnTriggerExit)
    VANTOR_DETECT(OnCollisionEnter)
    VANTOR_DETECT(OnCollisionStay)
    VANTOR_DETECT(OnCollisionExit)
    VANTOR_DETECT(OnControllerColliderHit)
    VANTOR_DETECT(OnAnimatorIK)
    VANTOR_DETECT(OnAnimatorMove)
#undef VANTOR_DETECT
    return m;
}

// Read by every per-frame pass: inline, with the object complete here.
inline bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !isDestroying();
}

}  // namespace engine
