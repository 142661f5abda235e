/*
 * Keeps an image in two copies: an editable one in pixels_, and a byte copy in uploaded_ that
 * Apply refreshes for the renderer. Colours written by callers pass through Store, which forces
 * the channels the format does not keep, and those writes set pending_ until the next Apply. Once
 * Apply has dropped the editable copy, CheckReadable turns reads and writes away with a logged
 * error, until Reinitialize or LoadImage builds a new one. Rows run bottom to top in memory, so
 * the PNG methods flip them.
 */
#include "platform/render/Texture2D.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenBuffer.h"

namespace engine {

namespace {

bool IsByteFormat(TextureFormat f) { return f != TextureFormat::RGBAFloat && f != TextureFormat::RGBAHalf; }

std::size_t PixelCount(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    SetSize(width, height);
    // The sizes come from the accessors, not the parameters, because SetSize turns negative values
    // into 0 and a raw negative would become a huge count.
    pixels_.Reset(PixelCount(this->width(), this->height()), IsByteFormat(format_), Store(Color::clear()));
}

void Texture2D::Pixels::Reset(std::size_t count, bool bytes, const Color& fill) {
    // Both vectors are emptied so that just the one chosen by bytes_ holds pixels; size, Get and
    // Set pick their vector by the same flag.
    bytes_ = bytes;
    b_.clear();
    f_.clear();
    if (bytes_) b_.assign(count, Color32::FromColor(fill));
    else f_.assign(count, fill);
}

void Texture2D::Pixels::Release() {
    b_ = {};
    f_ = {};
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, bool mipChain) {
    return std::make_shared<Texture2D>(width, height, format, mipChain);
}

bool Texture2D::CheckReadable(const char* operation) const {
    if (readable_) return true;
    Debug::LogError(std::string("Texture '") + name() + "' is not readable: " + operation + " refused");
    return false;
}

Color Texture2D::Store(const Color& c) const {
    Color out = c;
    // Alpha8 keeps alpha alone and reads back as white; RGB24 is opaque. Writing (0.2, 0.4, 0.6,
    // 0.5) stores (1, 1, 1, 0.5) in the first and (0.2, 0.4, 0.6, 1) in the second, before
    // rounding to bytes.
    switch (format_) {
        case TextureFormat::Alpha8:
            out = {1.0f, 1.0f, 1.0f, c.a};
            break;
        case TextureFormat::RGB24:
            out.a = 1.0f;
            break;
        default:
            break;
    }
    return out;
}

int Texture2D::WrapX(int x) const {
    const int w = width();
    // In C++ the remainder of a negative number is not positive, hence the added w: for w = 4 and
    // x = -1, -1 % 4 is -1, plus 4 is 3, the last column. The width must not be 0, which GetPixel
    // checks first. Modes other than Repeat clamp to the edge.
    if (wrapMode == TextureWrapMode::Repeat) return ((x % w) + w) % w;
    return x < 0 ? 0 : (x >= w ? w - 1 : x);
}

int Texture2D::WrapY(int y) const {
    const int h = height();
    if (wrapMode == TextureWrapMode::Repeat) return ((y % h) + h) % h;
    return y < 0 ? 0 : (y >= h ? h - 1 : y);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!CheckReadable("GetPixel") || width() == 0 || height() == 0) return Color::clear();
    return pixels_.Get(Index(WrapX(x), WrapY(y)));
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!CheckReadable("GetPixelBilinear") || width() == 0 || height() == 0) return Color::clear();
    // Pixel centres sit at half steps, so half a pixel is taken off. With width 4, u = 0.5 gives
    // 1.5: columns 1 and 2 in equal parts.
    const float fx = u * static_cast<float>(width()) - 0.5f;
    const float fy = v * static_cast<float>(height()) - 0.5f;
    // A plain cast would round -0.5 to 0 and make the blend factor negative. Floor gives -1 and a
    // factor of 0.5, and GetPixel then wraps or clamps column -1.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    const Color bottom = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color top = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    // Unlike GetPixel, a write outside the image is dropped without wrapping or a log entry.
    if (!CheckReadable("SetPixel") || !InRange(x, y)) return;
    pixels_.Set(Index(x, y), Store(color));
    pending_ = true;
}

std::vector<Color> Texture2D::GetPixels() const {
    if (!CheckReadable("GetPixels")) return {};
    std::vector<Color> out(pixels_.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = pixels_.Get(i);
    return out;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    if (!CheckReadable("GetPixels")) return {};
    // With positive sizes, two opposite corners inside the image mean the whole block is inside.
    // In a texture 4 wide, x = 2 with blockWidth 3 ends at column 4 and is refused.
    if (blockWidth <= 0 || blockHeight <= 0 || !InRange(x, y) || !InRange(x + blockWidth - 1, y + blockHeight - 1)) {
        Debug::LogError("Texture2D::GetPixels: block outside the texture");
        return {};
    }
    std::vector<Color> out;
    out.reserve(PixelCount(blockWidth, blockHeight));
    for (int row = y; row < y + blockHeight; ++row)
        for (int col = x; col < x + blockWidth; ++col) out.push_back(pixels_.Get(Index(col, row)));
    return out;
}

bool Texture2D::SetPixels(std::span<const Color> colors) {
    // An empty texture passes a block size of 0 here, so the call is refused and logged.
    return SetPixels(0, 0, width(), height(), colors);
}

bool Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors) {
    if (!CheckReadable("SetPixels")) return false;
    // All checks come before the first write, so a refused call leaves the pixels as they were.
    if (blockWidth <= 0 || blockHeight <= 0 || !InRange(x, y) || !InRange(x + blockWidth - 1, y + blockHeight - 1) ||
        colors.size() != PixelCount(blockWidth, blockHeight)) {
        Debug::LogError("Texture2D::SetPixels: the colours do not match the block size");
        return false;
    }
    std::size_t i = 0;
    for (int row = y; row < y + blockHeight; ++row)
        for (int col = x; col < x + blockWidth; ++col) pixels_.Set(Index(col, row), Store(colors[i++]));
    pending_ = true;
    return true;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    if (!CheckReadable("GetPixels32")) return {};
    std::vector<Color32> out(pixels_.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = pixels_.Get32(i);
    return out;
}

bool Texture2D::SetPixels32(std::span<const Color32> colors) {
    if (!CheckReadable("SetPixels32")) return false;
    if (colors.size() != pixels_.size()) {
        Debug::LogError("Texture2D::SetPixels32: the colours do not match the texture size");
        return false;
    }
    // Bytes also go through Store, so an RGB24 texture ignores the alpha given here.
    for (std::size_t i = 0; i < colors.size(); ++i) pixels_.Set(i, Store(colors[i].ToColor()));
    pending_ = true;
    return true;
}

void Texture2D::Fill(const Color& color) {
    if (!CheckReadable("Fill")) return;
    const Color stored = Store(color);
    for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_.Set(i, stored);
    pending_ = true;
}

void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
    // After a release pixels_ is empty, and going on would shrink uploaded_ to nothing, losing the
    // image the renderer still draws.
    if (!readable_) return;
    uploaded_.resize(pixels_.size());
    // The uploaded copy is bytes in every format, so float pixels lose precision here while
    // pixels_ keeps the full values.
    for (std::size_t i = 0; i < pixels_.size(); ++i) uploaded_[i] = pixels_.Get32(i);
    pending_ = false;
    ++applyCount_;
    MarkUpdated();
    if (makeNoLongerReadable) {
        readable_ = false;
        pixels_.Release();
    }
}

bool Texture2D::Reinitialize(int width, int height) { return Reinitialize(width, height, format_, mipChain_); }

bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
    if (width < 0 || height < 0) return false;
    SetSize(width, height);
    format_ = format;
    mipChain_ = mipChain;
    readable_ = true;
    // Comes after format_ is set, since both the storage kind and the fill colour depend on it.
    // The uploaded pixels stay as they were until Apply.
    pixels_.Reset(PixelCount(width, height), IsByteFormat(format_), Store(Color::clear()));
    pending_ = true;
    return true;
}

void Texture2D::ReadPixels(int sourceX, int sourceY, int blockWidth, int blockHeight, int destX, int destY) {
    if (auto rt = RenderTexture::active()) {
        ReadPixels(*rt, sourceX, sourceY, blockWidth, blockHeight, destX, destY);
        return;
    }
    if (!CheckReadable("ReadPixels")) return;
    const int screenW = ScreenBuffer::width(), screenH = ScreenBuffer::height();
    // Headless, the screen holds one colour.
    const bool uniform = ScreenBuffer::uniform();
    // Converted once, as a uniform screen gives the same colour for the whole block.
    const Color shown = Store(ScreenBuffer::Pixel(0, 0));
    for (int row = 0; row < blockHeight; ++row)
        for (int col = 0; col < blockWidth; ++col) {
            const int sx = sourceX + col, sy = sourceY + row;
            // Pixels outside the source are skipped and their targets keep their old colour. With
            // sourceX = -2 and destX = 0, columns 0 and 1 stay and column 2 receives source column
            // 0.
            if (sx < 0 || sy < 0 || sx >= screenW || sy >= screenH) continue;
            if (!InRange(destX + col, destY + row)) continue;
            pixels_.Set(Index(destX + col, destY + row), uniform ? shown : Store(ScreenBuffer::Pixel(sx, sy)));
        }
    pending_ = true;
}

void Texture2D::ReadPixels(const RenderTexture& source, int sourceX, int sourceY, int blockWidth, int blockHeight,
                           int destX, int destY) {
    if (!CheckReadable("ReadPixels")) return;
    for (int row = 0; row < blockHeight; ++row)
        for (int col = 0; col < blockWidth; ++col) {
            const int sx = sourceX + col, sy = sourceY + row;
            if (sx < 0 || sy < 0 || sx >= source.width() || sy >= source.height()) continue;
            if (!InRange(destX + col, destY + row)) continue;
            pixels_.Set(Index(destX + col, destY + row), Store(source.GetPixel(sx, sy)));
        }
    pending_ = true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    if (!CheckReadable("EncodeToPNG") || width() == 0 || height() == 0) return {};
    PngPixels image;
    image.width = width();
    image.height = height();
    image.rgba.resize(PixelCount(width(), height()) * 4);
    std::size_t o = 0;
    // PNG stores the top row first while row 0 here is the bottom one, so rows are written from
    // the last down. The data is the editable copy, including changes not yet applied.
    for (int row = height() - 1; row >= 0; --row)
        for (int col = 0; col < width(); ++col) {
            const Color32 c = pixels_.Get32(Index(col, row));
            image.rgba[o++] = c.r;
            image.rgba[o++] = c.g;
            image.rgba[o++] = c.b;
            image.rgba[o++] = c.a;
        }
    return PngFile::Encode(image);
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> data, bool markNonReadable) {
    std::string error;
    // Decoding finishes before any member changes, which is what keeps the texture intact on
    // failure.
    auto image = PngFile::Decode(data, &error);
    if (!image) {
        Debug::LogError("Texture2D::LoadImage: " + error);
        return false;
    }
    SetSize(image->width, image->height);
    // Formats that would drop channels, and the float ones, become RGBA32; RGBA32 and ARGB32 stay.
    // That is why Reset below can ask for bytes and the loop can skip Store.
    if (!IsByteFormat(format_) || format_ == TextureFormat::Alpha8 || format_ == TextureFormat::RGB24)
        format_ = TextureFormat::RGBA32;
    // Must precede Apply, which returns at once on an unreadable texture.
    readable_ = true;
    pixels_.Reset(PixelCount(width(), height()), true, Color::clear());
    std::size_t o = 0;
    for (int row = height() - 1; row >= 0; --row)
        for (int col = 0; col < width(); ++col) {
            const Color32 c{image->rgba[o], image->rgba[o + 1], image->rgba[o + 2], image->rgba[o + 3]};
            o += 4;
            pixels_.Set(Index(col, row), c.ToColor());
        }
    Apply(false, markNonReadable);
    return true;
}

}  // namespace engine
