#pragma once
// The kit's component base. A kit component does not take the engine's
// per-frame calls; it overrides up to four hooks of its own and the scene's
// kx_UpdateManager calls them, entering the component only into the lists of
// the hooks its class (or a kit base between it and kx_Behaviour) overrides.
//
// Every concrete kit class names itself once so the manager learns its
// overrides at compile time:
//
//   class kx_Radar : public kx_Behaviour {
//       KX_BEHAVIOUR(kx_Radar)
//   public:
//       void OnSlowUpdate() override;
//   };

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "foundation/net/kx_NetworkHelper.h"

namespace Vantor {

namespace Internal {
class kx_UpdateManager;
}

enum class KxHook : std::uint8_t { Update = 1, FixedUpdate = 2, LateUpdate = 4, SlowUpdate = 8 };
using KxHookMask = std::uint8_t;

class kx_Behaviour;

template <class T>
constexpr KxHookMask DetectKxHooks();

class kx_Behaviour : public kx_NetworkHelper {
public:
    kx_Behaviour() = default;
    ~kx_Behaviour() override;

    // Creation, disable, destroy and enable handlers: a subclass that overrides
    // one calls the base first.
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnEnable() override;

    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnSlowUpdate() {}

    engine::Transform* CachedTransform();

    // The hooks the run-time class overrides (see KX_BEHAVIOUR).
    virtual KxHookMask KxHooks() const { return DetectKxHooks<kx_Behaviour>(); }
    virtual const std::type_info& KxHooksOf() const { return typeid(kx_Behaviour); }

    bool isRegister = false;

private:
    friend class Internal::kx_UpdateManager;
    void Register();
    void Unregister();

    engine::Ref<engine::Transform> m_cachedTransform;
    engine::Ref<Internal::kx_UpdateManager> registeredWith_;
};

template <class T>
constexpr KxHookMask DetectKxHooks() {
    static_assert(std::is_base_of_v<kx_Behaviour, T>);
    KxHookMask m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), decltype(&kx_Behaviour::OnUpdate)>)
        m |= static_cast<KxHookMask>(KxHook::Update);
    if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), decltype(&kx_Behaviour::OnFixedUpdate)>)
        m |= static_cast<KxHookMask>(KxHook::FixedUpdate);
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), decltype(&kx_Behaviour::OnLateUpdate)>)
        m |= static_cast<KxHookMask>(KxHook::LateUpdate);
    if constexpr (!std::is_same_v<decltype(&T::OnSlowUpdate), decltype(&kx_Behaviour::OnSlowUpdate)>)
        m |= static_cast<KxHookMask>(KxHook::SlowUpdate);
    return m;
}

}  // namespace Vantor

#define KX_BEHAVIOUR(Type)                                                                          \
public:                                                                                             \
    ::Vantor::KxHookMask KxHooks() const override { return ::Vantor::DetectKxHooks<Type>(); }       \
    const std::type_info& KxHooksOf() const override { return typeid(Type); }                       \
                                                                                                    \
private:
