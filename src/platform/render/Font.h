#pragma once
// A TrueType font read with FreeType: glyph metrics for text layout and glyph
// bitmaps for drawing. Sizes are in pixels (the em size). The default font is
// DejaVu Sans from the system's font folder (VANTOR_FONT names another file);
// a missing font file gives none and one warning.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct GlyphMetrics {
    float advance = 0;  // pen movement to the next glyph
    int width = 0, height = 0;  // bitmap size
    int bearingX = 0;   // bitmap's left edge from the pen
    int bearingY = 0;   // bitmap's top edge above the baseline
};

struct GlyphBitmap {
    GlyphMetrics metrics;
    std::vector<std::uint8_t> coverage;  // width x height, top row first
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // None (and a logged warning) when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The regular or bold face of the default font, loaded once per thread.
    static std::shared_ptr<Font> Default(bool bold = false);
    static std::string DefaultPath(bool bold = false);

    const std::string& path() const { return path_; }
    GlyphMetrics Metrics(char32_t codepoint, int pixelSize);
    GlyphBitmap Rasterize(char32_t codepoint, int pixelSize);
    // Width of a UTF-8 string on one line: the sum of its glyphs' advances (text is set without kerning).
    float MeasureWidth(const std::string& utf8, int pixelSize);
    float Ascender(int pixelSize);
    float Descender(int pixelSize);  // negative: below the baseline
    float LineHeight(int pixelSize);

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl, std::string path);
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace engine
