/*
 * Looks up the Camera component on first request and keeps it, asking again while none is held;
 * Instance goes through a cached reference too.
 */
#include "match/camera/kx_RoomCameraBase.h"

#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_RoomCameraBase> t_instance;
}

kx_RoomCameraBase* kx_RoomCameraBase::Instance() { return FindCachedInScene(t_instance); }

engine::Camera* kx_RoomCameraBase::GetCamera() {
    if (!_cameraComponent) _cameraComponent = gameObject()->GetComponent<engine::Camera>();
    return _cameraComponent.get();
}

}  // namespace Vantor
