#pragma once
// The scene's object pool as callers see it.

#include <string_view>

#include "platform/core/Engine.h"

namespace Vantor {

class kx_ObjectPoolingBase : public engine::Behaviour {
public:
    // The cached pool; when none is cached, the first pool of the loaded scenes.
    static kx_ObjectPoolingBase* Instance();

    virtual engine::GameObject* Instantiate(std::string_view name, const engine::Vector3& position,
                                            const engine::Quaternion& rotation) = 0;

protected:
    static void SetInstance(kx_ObjectPoolingBase* pool);
};

}  // namespace Vantor
