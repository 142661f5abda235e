#include "player/camera/kx_CameraIdentity.h"

#include "match/flow/kx_GameManager.h"
#include "platform/render/Camera.h"

namespace Vantor {

engine::Camera* kx_CameraIdentity::CurrentCamera() {
    if (kx_GameManager* gm = kx_GameManager::Instance()) return gm->CameraRendered();
    return engine::Camera::current();
}

}  // namespace Vantor
