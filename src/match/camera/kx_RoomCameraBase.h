#pragma once
// The scene's room camera: what renders before the local player spawns, while
// it is dead and while it spectates.

#include "foundation/net/kx_NetworkHelper.h"
#include "platform/render/Camera.h"

namespace Vantor {

class kx_RoomCameraBase : public kx_NetworkHelper {
public:
    enum class CameraMode : int { MapPreview = 0, Spectator = 1 };

    static kx_RoomCameraBase* Instance();

    bool BlockSelfMovement = false;

    virtual CameraMode GetCameraMode() = 0;
    virtual void SetCameraMode(CameraMode mode) = 0;
    // Shows or hides the camera's object.
    virtual void SetActive(bool active) = 0;
    virtual void ResetCamera() = 0;
    virtual engine::Camera* GetCamera();

protected:
    engine::Ref<engine::Camera> _cameraComponent;
};

}  // namespace Vantor
