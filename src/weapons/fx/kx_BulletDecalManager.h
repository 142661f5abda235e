#pragma once
// The scene's bullet holes: a fixed ring of decals made from a template; each
// hit takes the next one (the oldest once all are out), dressed with a
// material of the hit surface's entry in the decal list.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "weapons/fx/kx_BulletDecalList.h"
#include "weapons/fx/kx_BulletDecalManagerBase.h"

namespace Vantor {
class kx_BulletDecalBase;
}

namespace Vantor::Runtime::Level {

class kx_BulletDecalManager : public kx_BulletDecalManagerBase {
public:
    int maxDecalInstances = 100;
    std::string decalTemplate = "Bullet Decal";  // a template carrying a kx_BulletDecalBase
    std::shared_ptr<const kx_BulletDecalList> decalList;
    std::vector<engine::Ref<kx_BulletDecalBase>> decalPool;
    int currentPool = -1;
    engine::Vector3 decalBaseScale = engine::Vector3::one();
    bool showDecals = true;

    void Start() override;
    // Makes the ring (once): nothing when the game data turns decals off.
    void Init();
    void InstanceDecal(const engine::RaycastHit& hit) override;

private:
    kx_BulletDecalBase* MakeDecal();
    bool initialized_ = false;
};

}  // namespace Vantor::Runtime::Level
