/*
 * Holds a render target's contents as a single fill colour until SetPixel() needs a full array;
 * Clear() goes back to the single colour. Reads ask an attached back end first and use the stored
 * contents only when it has nothing to give. The active target is remembered per thread.
 */
#include "platform/render/RenderTexture.h"

#include "platform/render/RenderBackend.h"
#include "platform/render/RenderService.h"

namespace engine {

namespace {
// Weak, so being active doesn't keep a texture alive: once its last owner lets go, active()
// returns null.
thread_local std::weak_ptr<RenderTexture> activeTexture;
}

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : depth_(depth), format_(format) {
    // Sets only the size; created_ stays false until Create(), Clear() or SetPixel().
    Texture::SetSize(width, height);
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depth, RenderTextureFormat format) {
    return std::make_shared<RenderTexture>(width, height, depth, format);
}

bool RenderTexture::Create() {
    created_ = width() > 0 && height() > 0;
    return created_;
}

void RenderTexture::Release() {
    created_ = false;
    pixels_.clear();
    fill_ = Color::clear();
}

void RenderTexture::SetSize(int width, int height) {
    Texture::SetSize(width, height);
    // The old pixels were laid out for the old width, so indexing them with the new size would be
    // wrong.
    pixels_.clear();
    fill_ = Color::clear();
    MarkUpdated();
}

std::shared_ptr<RenderTexture> RenderTexture::active() { return activeTexture.lock(); }

void RenderTexture::SetActive(const std::shared_ptr<RenderTexture>& texture) { activeTexture = texture; }

void RenderTexture::Clear(const Color& color) {
    if (!created_) Create();
    fill_ = color;
    pixels_.clear();
    MarkUpdated();
}

Color RenderTexture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return Color::clear();
    if (RenderService* s = RenderService::Find()) {
        Color drawn;
        if (s->backend() && s->backend()->ReadTexturePixel(*this, x, y, drawn)) return drawn;
    }
    if (pixels_.empty()) return fill_;
    // Rows are stored one after another: in a texture 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)];
}

void RenderTexture::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    if (!created_) Create();
    // Starting from fill_ keeps the pixels not yet written reading as they did before.
    if (pixels_.empty()) pixels_.assign(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()), fill_);
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x)] = color;
    MarkUpdated();
}

}  // namespace engine
