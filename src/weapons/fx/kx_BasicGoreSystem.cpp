/*
 * Builds a lookup from bone to model part at Awake and switches off the part of a bone that is cut
 * off.
 */
#include "weapons/fx/kx_BasicGoreSystem.h"

namespace Vantor {

void kx_BasicGoreSystem::Awake() {
    allParts.clear();
    // emplace keeps the first entry when a bone is listed twice.
    for (const DismembermentParts& part : allBodyParts) allParts.emplace(part.bodyPart, part);
}

void kx_BasicGoreSystem::OnDismemberment(engine::HumanBodyBones bone) {
    auto it = allParts.find(bone);
    if (it == allParts.end()) return;
    if (engine::GameObject* model = it->second.partModel.get()) model->SetActive(false);
}

}  // namespace Vantor
