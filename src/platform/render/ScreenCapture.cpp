/*
 * Copies the whole screen into a new texture through ReadPixels(), switching the active render
 * texture for the duration.
 */
#include "platform/render/ScreenCapture.h"

#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenBuffer.h"

namespace engine {

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    const int w = ScreenBuffer::width(), h = ScreenBuffer::height();
    auto shot = Texture2D::Create(w, h, TextureFormat::RGBA32);
    // Reads the screen, whatever render texture is active.
    auto active = RenderTexture::active();
    RenderTexture::SetActive(nullptr);
    shot->ReadPixels(0, 0, w, h, 0, 0);
    // Without this, the caller's later reads would come from the screen instead of its own target.
    RenderTexture::SetActive(active);
    shot->Apply();
    return shot;
}

}  // namespace engine
