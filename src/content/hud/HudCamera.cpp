#include "content/hud/HudCamera.h"

#include "platform/app/Display.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace content::hud {

using engine::Camera;

void HudCamera::Fit() {
    Camera* view = camera.get();
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    // Every frame: the camera is a child of the HUD, which the canvas places anew as the screen changes.
    if (!view) return;
    view->orthographic = true;
    view->orthographicSize = static_cast<float>(h) * 0.5f;
    view->ResetAspect();
    engine::Transform* t = view->transform();
    t->SetRotation(engine::Quaternion::identity());
    t->SetPosition({static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, -view->nearClipPlane - 1.0f});
}

Camera* AddHudCamera(engine::GameObject& hud) {
    auto* canvas = hud.GetComponent<engine::ui::Canvas>();
    if (!canvas) return nullptr;
    engine::GameObject* object = engine::GameObject::Create("HUD Camera");
    object->transform()->SetParent(hud.transform(), false);
    auto* camera = object->AddComponent<Camera>();
    camera->cullingMask = 0;
    camera->clearFlags = engine::CameraClearFlags::Nothing;
    camera->SetEnabled(false);  // a conversion only: nothing to draw
    object->AddComponent<HudCamera>()->camera = camera;
    canvas->renderMode = engine::ui::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    return camera;
}

}  // namespace content::hud
