/*
 * Loads font faces through FreeType and answers metric, bitmap and line measurements for them.
 * Default picks a path and Load opens it; after that, requests go through one face whose pixel
 * size is switched on demand. Metrics are cached per character and size, while bitmaps are
 * rendered on each call. Even measuring changes the face or the cache, so a Font must not be used
 * from two threads at once.
 */
#include "platform/render/Font.h"

#include <cstdlib>
#include <map>
#include <utility>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/core/Log.h"
#include "platform/text/Utf8.h"

namespace engine {

namespace {

// One FreeType library per thread: clients on different threads never share a face.
struct Library {
    FT_Library lib = nullptr;
    Library() {
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    ~Library() {
        if (lib) FT_Done_FreeType(lib);
    }
};

// Faces keep their library alive: thread-local fonts may outlive the thread's own handle.
std::shared_ptr<Library> ThreadLibrary() {
    thread_local std::shared_ptr<Library> library = std::make_shared<Library>();
    return library;
}

}  // namespace

// The destructor body releases the face before the members go, so the library is still alive then.
// FT_Done_FreeType also destroys the faces it owns, so the reverse order would release the face
// twice.
struct Font::Impl {
    std::shared_ptr<Library> library;
    FT_Face face = nullptr;
    int currentSize = 0;
    std::map<std::pair<char32_t, int>, GlyphMetrics> metrics;

    ~Impl() {
        if (face) FT_Done_Face(face);
    }
    // Sizes below 1 count as 1, so the initial currentSize of 0 matches no request and the first
    // call sets the face. On failure the recorded size stays unchanged.
    bool Size(int pixelSize) {
        if (pixelSize < 1) pixelSize = 1;
        if (pixelSize == currentSize) return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        currentSize = pixelSize;
        return true;
    }
    // The result lands in face->glyph, the face's single slot, and lasts until the next load. A
    // character the font lacks loads its missing-glyph shape and still succeeds.
    bool LoadGlyph(char32_t c, int pixelSize, FT_Int32 flags) {
        if (!Size(pixelSize)) return false;
        return FT_Load_Char(face, c, flags) == 0;
    }
};

Font::Font(std::unique_ptr<Impl> impl, std::string path) : impl_(std::move(impl)), path_(std::move(path)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    impl->library = ThreadLibrary();
    if (!impl->library->lib || FT_New_Face(impl->library->lib, path.c_str(), 0, &impl->face) != 0) {
        impl->face = nullptr;
        Debug::LogWarningFormat("Font '{0}' could not be read; text keeps estimated sizes and is not drawn", path);
        return nullptr;
    }
    return std::shared_ptr<Font>(new Font(std::move(impl), path));
}

std::string Font::DefaultPath(bool bold) {
    if (!bold) {
        if (const char* env = std::getenv("VANTOR_FONT"); env && *env) return env;
    } else if (const char* env = std::getenv("VANTOR_FONT_BOLD"); env && *env) {
        return env;
    }
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::shared_ptr<Font> Font::Default(bool bold) {
    thread_local std::shared_ptr<Font> faces[2];
    thread_local bool tried[2] = {false, false};
    const int i = bold ? 1 : 0;
    if (!tried[i]) {
        // Set before loading, so a missing file is tried and warned about once per thread, not on
        // every call. A missing bold face then shares the regular one.
        tried[i] = true;
        faces[i] = Load(DefaultPath(bold));
        if (!faces[i] && bold) faces[i] = Default(false);
    }
    return faces[i];
}

GlyphMetrics Font::Metrics(char32_t c, int pixelSize) {
    const auto key = std::make_pair(c, pixelSize);
    if (auto it = impl_->metrics.find(key); it != impl_->metrics.end()) return it->second;
    GlyphMetrics m;
    if (impl_->LoadGlyph(c, pixelSize, FT_LOAD_DEFAULT)) {
        const FT_GlyphSlot g = impl_->face->glyph;
        // FreeType gives these values in 1/64 pixel. Masking with ~63 rounds down, also for
        // negatives, and adding 63 first rounds up: bearing 70 and width 300 give x0 64 and x1
        // 384, so 5 pixels wide with bearingX 1.
        m.advance = static_cast<float>(g->advance.x) / 64.0f;
        // The bitmap size as rasterised: the outline's box rounded out to pixels.
        const FT_Pos x0 = g->metrics.horiBearingX & ~63, y1 = (g->metrics.horiBearingY + 63) & ~63;
        const FT_Pos x1 = (g->metrics.horiBearingX + g->metrics.width + 63) & ~63;
        const FT_Pos y0 = (g->metrics.horiBearingY - g->metrics.height) & ~63;
        m.width = static_cast<int>((x1 - x0) / 64);
        m.height = static_cast<int>((y1 - y0) / 64);
        m.bearingX = static_cast<int>(x0 / 64);
        m.bearingY = static_cast<int>(y1 / 64);
    }
    // Failed loads are cached too, as zero metrics, and are not retried.
    impl_->metrics.emplace(key, m);
    return m;
}

GlyphBitmap Font::Rasterize(char32_t c, int pixelSize) {
    GlyphBitmap out;
    out.metrics = Metrics(c, pixelSize);
    // Metrics has to run earlier, as its own load would overwrite the rendered slot. The bitmap's
    // real box then replaces the computed one, so width x height matches coverage; on failure
    // coverage stays empty.
    if (!impl_->LoadGlyph(c, pixelSize, FT_LOAD_RENDER)) return out;
    const FT_Bitmap& b = impl_->face->glyph->bitmap;
    out.metrics.width = static_cast<int>(b.width);
    out.metrics.height = static_cast<int>(b.rows);
    out.metrics.bearingX = impl_->face->glyph->bitmap_left;
    out.metrics.bearingY = impl_->face->glyph->bitmap_top;
    out.coverage.resize(static_cast<std::size_t>(b.width) * b.rows);
    // Source rows are pitch bytes apart and may be padded; the copy packs them to exactly width
    // bytes.
    for (unsigned row = 0; row < b.rows; ++row)
        for (unsigned col = 0; col < b.width; ++col)
            out.coverage[row * b.width + col] = b.buffer[static_cast<long>(row) * b.pitch + col];
    return out;
}

float Font::MeasureWidth(const std::string& utf8, int pixelSize) {
    float width = 0;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const Utf8Decoded d = DecodeUtf8(utf8, at);
        // Steps at least one byte, so a zero-length decode cannot stall the loop.
        at += d.length > 0 ? d.length : 1;
        width += Metrics(d.codePoint, pixelSize).advance;
    }
    return width;
}

float Font::Ascender(int pixelSize) {
    // The size must be set first: face->size describes whichever size was set last, perhaps by a
    // glyph request.
    impl_->Size(pixelSize);
    return static_cast<float>(impl_->face->size->metrics.ascender) / 64.0f;
}

float Font::Descender(int pixelSize) {
    impl_->Size(pixelSize);
    return static_cast<float>(impl_->face->size->metrics.descender) / 64.0f;
}

float Font::LineHeight(int pixelSize) {
    impl_->Size(pixelSize);
    return static_cast<float>(impl_->face->size->metrics.height) / 64.0f;
}

}  // namespace engine
