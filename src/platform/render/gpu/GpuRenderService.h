#pragma once
// The GPU back end of one client: after the frame's GUI pass it draws the
// frame (GpuRenderer) and answers the render service's reads of the screen
// and of render textures from what it drew. Made by the window or offscreen
// target once their OpenGL context is current; Shutdown() releases its GPU
// objects while that context still exists.

#include <chrono>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/gpu/GpuRenderer.h"

namespace engine::gpu {

class GpuRenderService final : public EngineService, public RenderBackend {
public:
    explicit GpuRenderService(Engine& engine);
    ~GpuRenderService() override;

    int order() const override { return 1000; }
    void OnAfterGUI() override;

    // False when the renderer's shaders could not be built (logged).
    bool valid() const { return renderer_ && renderer_->valid(); }
    // Releases every GPU object; nothing is drawn afterwards until Start().
    void Shutdown();
    // Builds the renderer again in the now current context (after a Shutdown).
    void Start();

    // Draws the current frame now (the frame's render step calls this).
    void Draw();
    // Waits until the GPU has finished the frames drawn so far.
    void Finish() { glFinish(); }
    // The screen as last drawn: width x height RGBA bytes, bottom row first.
    const std::vector<std::uint8_t>& ScreenPixels();
    int screenWidth() const;
    int screenHeight() const;
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // Time of the latest Draw on the CPU side, GPU work submitted (not waited for).
    double lastDrawSeconds() const { return lastDrawSeconds_; }
    GpuRenderer* renderer() { return renderer_.get(); }

    bool ReadScreenPixel(int x, int y, Color& out) override;
    bool ReadTexturePixel(const RenderTexture& texture, int x, int y, Color& out) override;
    int drawCalls() const override { return renderer_ ? renderer_->stats().drawCalls : 0; }

private:
    struct Readback {
        std::uint64_t frame = 0;
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };
    static void Read(GLuint fbo, int width, int height, Readback& into, std::uint64_t frame);

    std::unique_ptr<GpuRenderer> renderer_;
    std::uint64_t framesDrawn_ = 0;
    double lastDrawSeconds_ = 0;
    Readback screen_;
    std::unordered_map<const RenderTexture*, Readback> textures_;
};

}  // namespace engine::gpu
