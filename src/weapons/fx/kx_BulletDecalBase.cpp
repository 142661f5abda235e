// The helper's decal path lives beside the decals it sends home.
#include "weapons/fx/kx_BulletDecalBase.h"

#include "foundation/net/kx_UtilityHelper.h"

namespace Vantor {

void kx_UtilityHelper::DetachChildDecals(engine::GameObject* object) {
    if (!object) return;
    for (kx_BulletDecalBase* decal : object->GetComponentsInChildren<kx_BulletDecalBase>(true)) decal->BackToOrigin();
}

}  // namespace Vantor
