#pragma once
// The simple dismemberment of a zombie body: the model part of a bone is
// hidden when that bone is cut off.

#include <map>
#include <vector>

#include "platform/animation/HumanBodyBones.h"
#include "platform/core/Engine.h"

namespace Vantor {

class kx_BasicGoreSystem : public engine::Behaviour {
public:
    struct DismembermentParts {
        engine::HumanBodyBones bodyPart = engine::HumanBodyBones::Hips;
        engine::Ref<engine::GameObject> partModel;
    };
    std::vector<DismembermentParts> allBodyParts;
    std::map<engine::HumanBodyBones, DismembermentParts> allParts;

    void Awake() override;
    // Hides the part of that bone; a bone without a part is ignored.
    void OnDismemberment(engine::HumanBodyBones bone);
};

}  // namespace Vantor
