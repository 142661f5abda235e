/*
 * Has the renderer draw a frame, then serves pixel reads from copies fetched from the GPU on
 * demand. framesDrawn_ ties the two together: a copy carries the frame number it was read at and
 * is fetched again when the numbers differ, so many reads within one frame cost one transfer per
 * target. The service registers itself as the render service's back end, and unregisters only if
 * it is still the one registered.
 */
#include "platform/render/gpu/GpuRenderService.h"

#include "platform/app/Display.h"
#include "platform/render/RenderService.h"

namespace engine::gpu {

GpuRenderService::GpuRenderService(Engine& engine) : EngineService(engine), renderer_(std::make_unique<GpuRenderer>()) {
    engine.GetService<RenderService>().SetBackend(this);
}

GpuRenderService::~GpuRenderService() {
    if (RenderService* rs = engine().FindService<RenderService>(); rs && rs->backend() == this) rs->SetBackend(nullptr);
}

void GpuRenderService::Shutdown() {
    renderer_.reset();
    textures_.clear();
    // Frame 0 means nothing has been read, so ReadScreenPixel returns false rather than giving
    // pixels from before the shutdown.
    screen_ = Readback{};
    if (RenderService* rs = engine().FindService<RenderService>(); rs && rs->backend() == this) rs->SetBackend(nullptr);
}

void GpuRenderService::Start() {
    if (renderer_) return;
    renderer_ = std::make_unique<GpuRenderer>();
    screen_ = Readback{};
    engine().GetService<RenderService>().SetBackend(this);
}

void GpuRenderService::OnAfterGUI() { Draw(); }

void GpuRenderService::Draw() {
    if (!renderer_) return;
    const auto start = std::chrono::steady_clock::now();
    renderer_->DrawFrame(engine(), Screen::width(), Screen::height());
    lastDrawSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++framesDrawn_;
}

int GpuRenderService::screenWidth() const { return renderer_ ? renderer_->screen().width : 0; }
int GpuRenderService::screenHeight() const { return renderer_ ? renderer_->screen().height : 0; }

void GpuRenderService::Read(GLuint fbo, int width, int height, Readback& into, std::uint64_t frame) {
    into.frame = frame;
    into.width = width;
    into.height = height;
    into.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, into.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

const std::vector<std::uint8_t>& GpuRenderService::ScreenPixels() {
    if (renderer_ && framesDrawn_ > 0 && screen_.frame != framesDrawn_) {
        const GpuTarget& s = renderer_->screen();
        if (s.fbo) Read(s.fbo, s.width, s.height, screen_, framesDrawn_);
    }
    return screen_.rgba;
}

namespace {

Color At(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    // Four bytes per pixel, rows stored one after another: x 3, y 2 in a width of 10 gives (2 * 10
    // + 3) * 4 = 92. The callers check the range first.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

}  // namespace

bool GpuRenderService::ReadScreenPixel(int x, int y, Color& out) {
    ScreenPixels();
    if (screen_.frame == 0 || x < 0 || y < 0 || x >= screen_.width || y >= screen_.height) return false;
    out = At(screen_.rgba, screen_.width, x, y);
    return true;
}

bool GpuRenderService::ReadTexturePixel(const RenderTexture& texture, int x, int y, Color& out) {
    if (!renderer_ || framesDrawn_ == 0) return false;
    const GpuTarget* target = renderer_->resources().FindTarget(&texture);
    // DrawCamera sets drawn once it has finished with a target, so a texture that has not been
    // rendered into gives false instead of undefined pixels.
    if (!target || !target->drawn || !target->fbo) return false;
    Readback& r = textures_[&texture];
    if (r.frame != framesDrawn_) Read(target->fbo, target->width, target->height, r, framesDrawn_);
    if (x < 0 || y < 0 || x >= r.width || y >= r.height) return false;
    out = At(r.rgba, r.width, x, y);
    return true;
}

}  // namespace engine::gpu
