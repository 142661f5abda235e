#pragma once
// The rendering stand-in of one client: keeps the screen size, the cameras,
// the per-frame work of particles and trails, and renders the cameras (clears
// of their targets) in the render phase of the frame.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"

namespace engine {

class Camera;
class ParticleSystem;
class TrailRenderer;

class RenderService : public EngineService {
public:
    explicit RenderService(Engine& engine) : EngineService(engine) {}

    static RenderService& Get() { return Engine::Current().GetService<RenderService>(); }
    static RenderService* Find();

    int order() const override { return 100; }

    // Screen size in pixels used by cameras without a target texture.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);
    // What the screen shows (headless: the clear colour of the last camera drawn to it).
    const Color& screenColor() const { return screenColor_; }

private:
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    Color screenColor_ = Color::black();
};

}  // namespace engine
