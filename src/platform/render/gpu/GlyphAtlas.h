#pragma once
// Glyph bitmaps of the default font packed into one coverage texture, added
// as text needs them. When the atlas is full it starts over (the caller
// flushes what it queued first).

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include <epoxy/gl.h>

#include "platform/render/Font.h"

namespace engine::gpu {

struct AtlasGlyph {
    GlyphMetrics metrics;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0: the bitmap's top row
};

class GlyphAtlas {
public:
    static constexpr int kSize = 1024;
    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    GLuint texture() const { return texture_; }
    // Font of a style; none when no font could be read.
    Font* font(bool bold) const { return bold ? bold_.get() : regular_.get(); }
    // Null when there is no font. `restarted` turns true when the atlas was cleared.
    const AtlasGlyph* Glyph(char32_t codepoint, int pixelSize, bool bold, bool& restarted);

private:
    std::shared_ptr<Font> regular_, bold_;
    GLuint texture_ = 0;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    std::map<std::tuple<char32_t, int, bool>, AtlasGlyph> glyphs_;
};

}  // namespace engine::gpu
