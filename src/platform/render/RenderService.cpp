/*
 * Runs the per-frame rendering work and answers questions about the screen. After Update the
 * particles advance by the frame's delta time; in the render phase the trails are sampled first,
 * then the cameras render in depth order, each clearing its target before its own work.
 * ScreenBuffer and RenderSettings reach this state through Find() and fall back to defaults when
 * there is no service.
 */
#include "platform/render/RenderService.h"

#include <algorithm>

#include "platform/app/Display.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenBuffer.h"
#include "platform/render/TrailRenderer.h"

namespace engine {

RenderService* RenderService::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindService<RenderService>() : nullptr;
}

int RenderService::screenWidth() const { return Screen::width(); }
int RenderService::screenHeight() const { return Screen::height(); }

void RenderService::SetScreenSize(int width, int height) {
    Screen::SetResolution(width, height, Screen::fullScreenMode());
}

void RenderService::AddCamera(Camera* camera) {
    // Null and already listed cameras are ignored, so no camera renders twice in a pass.
    if (camera && std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}

void RenderService::RemoveCamera(Camera* camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
    // A disabled camera is never the current one: the camera that renders last now takes its place.
    if (lastRendered_.get() == camera) {
        // Taken after the erase, so the removed camera can't be picked again. With depths 0, 5 and
        // 1 left, the one at 5 becomes current.
        const std::vector<Camera*> sorted = SortedCameras();
        if (sorted.empty())
            lastRendered_.reset();
        else
            lastRendered_ = sorted.back();
    }
}

std::vector<Camera*> RenderService::SortedCameras() const {
    // Sorts a copy: cameras_ keeps enabling order, and OnRender() can walk the result while
    // cameras come and go.
    std::vector<Camera*> sorted = cameras_;
    // Stability keeps enabling order among equal depths: A, B, C with depths 1, 0, 1 come out as
    // B, A, C.
    std::stable_sort(sorted.begin(), sorted.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return sorted;
}

Camera* RenderService::currentCamera() const {
    // The camera being rendered wins, so SetCurrentCamera() during a render doesn't show here, and
    // RenderCamera() overwrites its choice at the end.
    if (Camera* c = rendering_.get()) return c;
    return lastRendered_.get();
}

void RenderService::SetCurrentCamera(Camera* camera) {
    if (camera)
        lastRendered_ = camera;
    else
        lastRendered_.reset();
}

void RenderService::OnAfterUpdate() {
    const float dt = engine().time().deltaTime;
    particles_.ForEach([dt](ParticleSystem* p) { p->Advance(dt); });
}

void RenderService::OnRender() {
    trails_.ForEach([](TrailRenderer* t) { t->Sample(); });
    // The order is fixed when the pass starts: a camera enabled during it waits for the next pass.
    for (Camera* camera : SortedCameras()) {
        // A camera disabled by an earlier camera's work this pass is skipped.
        if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) continue;
        RenderCamera(*camera);
    }
    ++framesRendered_;
}

void RenderService::RenderCamera(Camera& camera) {
    rendering_ = &camera;
    // With any other flag the target keeps its contents, though a target texture is still marked
    // as rendered.
    const bool clears = camera.clearFlags == CameraClearFlags::SolidColor ||
                        camera.clearFlags == CameraClearFlags::Skybox;
    if (const auto& target = camera.targetTexture()) {
        if (clears) target->Clear(camera.backgroundColor);
        target->MarkRendered();
    } else if (clears) {
        screenColor_ = camera.backgroundColor;
    }
    camera.RenderNow();
    rendering_.reset();
    lastRendered_ = &camera;
}

int ScreenBuffer::width() { return Engine::TryCurrent() ? Screen::width() : RenderService::kDefaultScreenWidth; }

int ScreenBuffer::height() { return Engine::TryCurrent() ? Screen::height() : RenderService::kDefaultScreenHeight; }

Color ScreenBuffer::Pixel(int x, int y) {
    // Points outside the screen read as clear, while points inside it read as black when there is
    // no service.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return Color::clear();
    RenderService* s = RenderService::Find();
    if (!s) return Color::black();
    Color drawn;
    // A false return means the back end has nothing for this pixel, so the stored clear colour
    // answers instead.
    if (s->backend() && s->backend()->ReadScreenPixel(x, y, drawn)) return drawn;
    return s->screenColor();
}

bool ScreenBuffer::uniform() {
    RenderService* s = RenderService::Find();
    return !s || !s->backend();
}

RenderSettingsState& RenderSettings::Get() {
    if (RenderService* s = RenderService::Find()) return s->settings();
    // One per thread and kept between calls, so values set without a service are still there on
    // the next call from the same thread.
    thread_local RenderSettingsState defaults;
    return defaults;
}

}  // namespace engine
