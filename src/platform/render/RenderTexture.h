#pragma once
// A texture that cameras render into. Headless, its content is what the
// cameras' clears (and any drawing code) left in it; Texture2D::ReadPixels
// reads it back. Stored lazily: a cleared texture holds one colour until a
// pixel is written.

#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace engine {

enum class RenderTextureFormat { ARGB32, Default, ARGBHalf, ARGBFloat, Depth, R8, RFloat };

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 24,
                                                 RenderTextureFormat format = RenderTextureFormat::ARGB32);

    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    int antiAliasing = 1;

    // Allocation state: created on first use, released on demand.
    bool IsCreated() const { return created_; }
    bool Create();
    void Release();
    // New size; content cleared.
    void SetSize(int width, int height);

    // The render target of the current client's reads (Texture2D::ReadPixels);
    // none means the screen.
    static std::shared_ptr<RenderTexture> active();
    static void SetActive(const std::shared_ptr<RenderTexture>& texture);

    // Content -------------------------------------------------------------------------
    void Clear(const Color& color);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    // How many times a camera rendered into it.
    int renderCount() const { return renderCount_; }
    void MarkRendered() { ++renderCount_; MarkUpdated(); }

private:
    int depth_;
    RenderTextureFormat format_;
    bool created_ = false;
    int renderCount_ = 0;
    Color fill_ = Color::clear();
    std::vector<Color> pixels_;  // empty: every pixel is fill_
};

}  // namespace engine
