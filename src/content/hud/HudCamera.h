#pragma once
// The HUD canvas' camera. The HUD lays out in screen pixels, so its camera is an
// orthographic view over the screen whose screen point of a HUD point is that
// point: the displays that turn their own points into screen positions through
// a camera (the radio wheel's sectors) use it. It never renders itself; the
// canvas draws over every camera.

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"

namespace engine {
class Camera;
class GameObject;
}

namespace content::hud {

// Keeps the camera over the screen as the screen and the HUD's placement change.
class HudCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> camera;

    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }
    void Fit();
};

// Gives the HUD root's canvas its camera (a screen-space camera canvas) and returns the camera.
engine::Camera* AddHudCamera(engine::GameObject& hud);

}  // namespace content::hud
