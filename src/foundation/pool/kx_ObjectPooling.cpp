/*
 * Builds pools of inactive copies and hands them out round robin. Awake registers the prefabs
 * configured on the component, and RegisterObject can add more pools later; a name must be
 * registered before Instantiate can serve it. Callers reach the pool through the per-thread cached
 * t_pool, which Instance fills by a scene search when it is empty.
 */
#include "foundation/pool/kx_ObjectPooling.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_ObjectPoolingBase> t_pool;
}

kx_ObjectPoolingBase* kx_ObjectPoolingBase::Instance() {
    if (!t_pool) t_pool = engine::FindObjectOfType<kx_ObjectPoolingBase>();
    return t_pool.get();
}

void kx_ObjectPoolingBase::SetInstance(kx_ObjectPoolingBase* pool) { t_pool = pool; }

void kx_ObjectPooling::Awake() {
    // The first pool to wake stays the cached one. A later pool still registers its own prefabs
    // but does not replace it.
    if (!t_pool) SetInstance(this);
    for (const PreRegister& entry : pooledPrefabs) RegisterObject(entry.Name, entry.Prefab, entry.Lenght);
}

void kx_ObjectPooling::OnDestroy() {
    // Only the cached pool clears the cache, so destroying another pool leaves Instance
    // unaffected.
    if (t_pool.get() == this) t_pool.reset();
}

engine::GameObject* kx_ObjectPooling::CreateCopy(const std::string& prefab) {
    engine::GameObject* copy = engine::Templates::Instantiate(prefab, transform(), false);
    if (copy) copy->SetActive(false);
    return copy;
}

void kx_ObjectPooling::RegisterObject(const std::string& poolName, const std::string& prefab, int count) {
    if (prefab.empty() || !engine::Templates::Has(prefab)) {
        engine::Debug::LogWarning("Can't pooled the prefab for: " + poolName +
                                  " because the prefab has not been assigned.");
        return;
    }
    // A pool without copies would break PoolObject: GetCurrent would index an empty list and
    // SetNext would divide by zero. A repeated name keeps the existing pool and its copies.
    if (count < 1 || pools_.contains(poolName)) {
        engine::Debug::LogWarningFormat("The pool '{0}' is already registered or has no copies; nothing added.",
                                        poolName);
        return;
    }
    PoolObject pool{poolName, prefab, {}, 0};
    pool.PoolList.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) pool.PoolList.emplace_back(CreateCopy(prefab));
    pools_.emplace(poolName, std::move(pool));
}

const kx_ObjectPooling::PoolObject* kx_ObjectPooling::Find(std::string_view name) const {
    auto it = pools_.find(std::string(name));
    return it == pools_.end() ? nullptr : &it->second;
}

engine::GameObject* kx_ObjectPooling::Instantiate(std::string_view name, const engine::Vector3& position,
                                                  const engine::Quaternion& rotation) {
    auto it = pools_.find(std::string(name));
    if (it == pools_.end()) {
        engine::Debug::LogErrorFormat("Object {0} has not been register for pooling.", name);
        return nullptr;
    }
    PoolObject& pool = it->second;
    engine::GameObject* object = pool.GetCurrent();
    // An empty slot is refilled from the template. If that fails, the method returns before
    // SetNext, so the next request tries the same slot again.
    if (!object) {
        object = CreateCopy(pool.Prefab);
        if (!object) return nullptr;
        pool.ReplaceCurrent(object);
    }
    // Placing the object before activating it lets its enable handlers see the new position.
    object->transform()->SetPositionAndRotation(position, rotation);
    object->SetActive(true);
    // This must follow ReplaceCurrent, which writes to the current slot. Three copies go out as 0,
    // 1, 2, 0.
    pool.SetNext();
    return object;
}

}  // namespace Vantor
