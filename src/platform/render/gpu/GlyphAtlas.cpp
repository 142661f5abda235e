/*
 * Turns characters into bitmaps on first use and packs them left to right, in rows, into one
 * single-channel texture. A map keyed by character, size and weight answers repeat requests, so a
 * glyph costs one upload until the atlas restarts. A returned pointer stays good until then,
 * because clearing the map destroys its entries.
 */
#include "platform/render/gpu/GlyphAtlas.h"

#include <vector>

namespace engine::gpu {

GlyphAtlas::GlyphAtlas() : regular_(Font::Default(false)), bold_(Font::Default(true)) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    std::vector<std::uint8_t> empty(static_cast<std::size_t>(kSize) * kSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::~GlyphAtlas() { glDeleteTextures(1, &texture_); }

const AtlasGlyph* GlyphAtlas::Glyph(char32_t c, int pixelSize, bool bold, bool& restarted) {
    Font* f = font(bold);
    if (!f) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    if (pixelSize > 256) pixelSize = 256;
    const auto key = std::make_tuple(c, pixelSize, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    GlyphBitmap bmp = f->Rasterize(c, pixelSize);
    const int w = bmp.metrics.width, h = bmp.metrics.height;
    // The extra texel leaves a gap between neighbours, so linear filtering does not mix them. A
    // glyph 20 wide at penX_ 1004 needs 1025, more than 1024, and opens a new row below the
    // tallest glyph of this one.
    if (penX_ + w + 1 > kSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kSize) {
        glyphs_.clear();
        penX_ = penY_ = 1;
        rowHeight_ = 0;
        restarted = true;
    }
    AtlasGlyph g;
    g.metrics = bmp.metrics;
    // A blank glyph takes no room, but is still stored for its metrics.
    if (w > 0 && h > 0) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, w, h, GL_RED, GL_UNSIGNED_BYTE, bmp.coverage.data());
        g.u0 = static_cast<float>(penX_) / kSize;
        g.v0 = static_cast<float>(penY_) / kSize;
        g.u1 = static_cast<float>(penX_ + w) / kSize;
        g.v1 = static_cast<float>(penY_ + h) / kSize;
        penX_ += w + 1;
        if (h > rowHeight_) rowHeight_ = h;
    }
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace engine::gpu
