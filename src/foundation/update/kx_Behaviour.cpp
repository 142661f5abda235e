/*
 * Ties a component's place in the update manager to its life cycle: waking or enabling registers
 * it, disabling or destroying takes it out. isRegister makes the pairs repeatable, so Awake
 * followed by OnEnable registers once.
 */
#include "foundation/update/kx_Behaviour.h"

#include "foundation/update/kx_UpdateManager.h"

namespace Vantor {

using Internal::kx_UpdateManager;

kx_Behaviour::~kx_Behaviour() {
    // A subclass that skipped the base destroy handler must not leave a
    // dangling entry behind.
    if (auto* m = registeredWith_.get()) m->RemoveSpecificItemFromArray(this);
}

void kx_Behaviour::Register() {
    if (isRegister) return;
    kx_UpdateManager::AddItem(this);
    isRegister = true;
}

void kx_Behaviour::Unregister() {
    if (!isRegister) return;
    // The manager that holds the entry is told first, because it need not be the one that
    // instance() finds in the next call.
    if (auto* m = registeredWith_.get()) m->RemoveSpecificItemFromArray(this);
    kx_UpdateManager::RemoveSpecificItem(this);
    isRegister = false;
}

void kx_Behaviour::Awake() { Register(); }
void kx_Behaviour::OnEnable() { Register(); }
void kx_Behaviour::OnDisable() { Unregister(); }
void kx_Behaviour::OnDestroy() { Unregister(); }

engine::Transform* kx_Behaviour::CachedTransform() {
    if (!m_cachedTransform) m_cachedTransform = transform();
    return m_cachedTransform.get();
}

}  // namespace Vantor
