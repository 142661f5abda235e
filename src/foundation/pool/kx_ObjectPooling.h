#pragma once
// Named pools of a fixed number of inactive copies of a template, handed out
// in turn: the oldest copy is reused on the (n+1)-th request, active or not.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/pool/kx_ObjectPoolingBase.h"

namespace Vantor {

class kx_ObjectPooling : public kx_ObjectPoolingBase {
public:
    struct PreRegister {
        std::string Name;
        std::string Prefab;  // template name
        int Lenght = 0;
    };

    class PoolObject {
    public:
        std::string Name;
        std::string Prefab;
        std::vector<engine::Ref<engine::GameObject>> PoolList;
        int CurrentPool = 0;

        engine::GameObject* GetCurrent() const { return PoolList[static_cast<std::size_t>(CurrentPool)].get(); }
        void ReplaceCurrent(engine::GameObject* object) { PoolList[static_cast<std::size_t>(CurrentPool)] = object; }
        void SetNext() { CurrentPool = (CurrentPool + 1) % static_cast<int>(PoolList.size()); }
    };

    kx_ObjectPooling() = default;
    explicit kx_ObjectPooling(std::vector<PreRegister> prefabs) : pooledPrefabs(std::move(prefabs)) {}

    std::vector<PreRegister> pooledPrefabs;

    void Awake() override;
    void OnDestroy() override;

    void RegisterObject(const std::string& poolName, const std::string& prefab, int count);
    engine::GameObject* Instantiate(std::string_view name, const engine::Vector3& position,
                                    const engine::Quaternion& rotation) override;
    const PoolObject* Find(std::string_view name) const;

private:
    engine::GameObject* CreateCopy(const std::string& prefab);
    std::unordered_map<std::string, PoolObject> pools_;
};

}  // namespace Vantor
