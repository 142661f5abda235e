/*
 * Ends objects after a delay, either by deactivating them for reuse or by destroying them.
 */
#include "foundation/pool/kx_PoolLifetimes.h"

#include "foundation/pool/kx_ObjectPoolingBase.h"

namespace Vantor {

void kx_PoolObjectDeactivator::Awake() { RegisterMethod("Disable", [this] { Disable(); }); }

// The countdown starts at each enable, so a reused object gets its full lifeTime again.
void kx_PoolObjectDeactivator::OnEnable() { Invoke("Disable", lifeTime); }

// Without this, a timer from an earlier use could switch off an object that was already handed out
// again.
void kx_PoolObjectDeactivator::OnDisable() { CancelInvoke(); }

void kx_PoolObjectDeactivator::Disable() {
    if (!Pooled) {
        engine::Destroy(gameObject());
        return;
    }
    // An object that was attached elsewhere returns under the pool, so it no longer shares the
    // fate of its temporary parent.
    if (kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance()) transform()->SetParent(pool->transform());
    gameObject()->SetActive(false);
}

void kx_DestroyAfter::Start() {
    if (destroyAfter > 0) engine::Destroy(gameObject(), destroyAfter);
}

void kx_DestroyAfter::Desactive() { gameObject()->SetActive(false); }

void SelfDestroy::Start() { engine::Destroy(gameObject(), m_time); }

}  // namespace Vantor
