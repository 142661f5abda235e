#pragma once
// The rendering stand-in of one client: keeps the screen size and the
// cameras, runs the per-frame work of particles and trails after Update, and
// renders the cameras (the clears of their targets) in the render phase.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/render/RenderSettings.h"

namespace engine {

class Camera;
class ParticleSystem;
class RenderBackend;
class TrailRenderer;

class RenderService : public EngineService {
public:
    static constexpr int kDefaultScreenWidth = 1920;
    static constexpr int kDefaultScreenHeight = 1080;

    explicit RenderService(Engine& engine) : EngineService(engine) {}

    static RenderService& Get() { return Engine::Current().GetService<RenderService>(); }
    // The current client's service when it exists (never creates it).
    static RenderService* Find();

    int order() const override { return 100; }
    void OnAfterUpdate() override;
    void OnRender() override;

    // Screen size in pixels used by cameras without a target texture (the
    // application's Screen size; setting it sets the screen resolution).
    int screenWidth() const;
    int screenHeight() const;
    void SetScreenSize(int width, int height);
    // What the screen shows (headless: the clear colour of the last camera drawn to it).
    const Color& screenColor() const { return screenColor_; }

    // Cameras ---------------------------------------------------------------------------
    // Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // The same, in rendering order: by depth, then enabling order.
    std::vector<Camera*> SortedCameras() const;
    Camera* currentCamera() const;
    // The current camera outside rendering until the next camera renders.
    void SetCurrentCamera(Camera* camera);
    void RenderCamera(Camera& camera);
    int framesRendered() const { return framesRendered_; }

    // Registration (called by the components) ----------------------------------------
    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void AddParticleSystem(ParticleSystem* system) { particles_.Add(system); }
    void RemoveParticleSystem(ParticleSystem* system) { particles_.Remove(system); }
    std::size_t particleSystemCount() const { return particles_.size(); }
    void AddTrail(TrailRenderer* trail) { trails_.Add(trail); }
    void RemoveTrail(TrailRenderer* trail) { trails_.Remove(trail); }

    // Lighting environment of the scene.
    RenderSettingsState& settings() { return settings_; }
    // The drawing back end, if one is attached (it outlives its attachment).
    RenderBackend* backend() const { return backend_; }
    void SetBackend(RenderBackend* backend) { backend_ = backend; }

private:
    Color screenColor_ = Color::black();
    RenderSettingsState settings_;
    RenderBackend* backend_ = nullptr;
    std::vector<Camera*> cameras_;
    DispatchList<ParticleSystem> particles_;
    DispatchList<TrailRenderer> trails_;
    Ref<Camera> rendering_;
    Ref<Camera> lastRendered_;
    int framesRendered_ = 0;
};

}  // namespace engine
