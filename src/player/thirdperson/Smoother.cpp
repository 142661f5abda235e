/*
 * Copies the local pose, so the cameras coincide in the world only under matching parents, and
 * adds the depth flag to the weapon camera once and to its own camera every frame.
 */
#include "player/thirdperson/Smoother.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace Vantor {

namespace {
void AskDepth(engine::Camera* camera) {
    if (camera) camera->depthTextureMode |= engine::DepthTextureMode::Depth;
}
}  // namespace

void Smoother::Start() { AskDepth(weaponCamera.get()); }

void Smoother::Update() {
    if (engine::Camera* wc = weaponCamera.get()) {
        wc->transform()->SetLocalPosition(transform()->localPosition());
        wc->transform()->SetLocalRotation(transform()->localRotation());
    }
    AskDepth(GetComponent<engine::Camera>());
}

}  // namespace Vantor
