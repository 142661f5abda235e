#pragma once
// A 2D image with pixels readable and writable by code. Pixel (0, 0) is the
// bottom-left corner. Set/Get work on the client-side copy; Apply() hands the
// pixels to the renderer (uploadedPixels()). 8-bit formats keep colours at
// byte precision, so a pixel reads back as it will be drawn and encoded.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

namespace engine {

enum class TextureFormat { RGBA32, ARGB32, RGB24, Alpha8, RGBAFloat, RGBAHalf };

class RenderTexture;

class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
    static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                             bool mipChain = false);

    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }
    bool isReadable() const { return readable_; }

    // Out-of-range coordinates follow the wrap mode (clamped or repeated).
    Color GetPixel(int x, int y) const;
    // u, v in [0, 1] across the image, bilinear between the four nearest pixels.
    Color GetPixelBilinear(float u, float v) const;
    void SetPixel(int x, int y, const Color& color);

    // Row by row from the bottom.
    std::vector<Color> GetPixels() const;
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // Needs exactly width * height colours; otherwise an error is logged and nothing changes.
    bool SetPixels(std::span<const Color> colors);
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    std::vector<Color32> GetPixels32() const;
    bool SetPixels32(std::span<const Color32> colors);

    // Fills the whole image.
    void Fill(const Color& color);

    // Hands the current pixels to the renderer. With makeNoLongerReadable the
    // client-side copy is dropped and later reads and writes are refused.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int applyCount() const { return applyCount_; }
    // Written since the last Apply.
    bool hasPendingChanges() const { return pending_; }
    // The pixels as last applied (what a renderer would draw).
    const std::vector<Color32>& uploadedPixels() const { return uploaded_; }

    // New size (and format); the pixels are cleared to transparent black.
    bool Reinitialize(int width, int height);
    bool Reinitialize(int width, int height, TextureFormat format, bool mipChain);

    // Copies a block of the active render texture (RenderTexture::active(), the
    // screen when none) into this texture at (destX, destY).
    void ReadPixels(int sourceX, int sourceY, int blockWidth, int blockHeight, int destX, int destY);
    void ReadPixels(const RenderTexture& source, int sourceX, int sourceY, int blockWidth, int blockHeight,
                    int destX, int destY);

    // PNG of the pixels (alpha kept); empty when the texture is not readable.
    std::vector<std::uint8_t> EncodeToPNG() const;
    // Replaces size and pixels with a decoded PNG and applies them. False (and
    // the texture unchanged, an error logged) for data that is not a PNG.
    bool LoadImage(std::span<const std::uint8_t> data, bool markNonReadable = false);

private:
    bool InRange(int x, int y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }
    int WrapX(int x) const;
    int WrapY(int y) const;
    Color Store(const Color& c) const;
    bool CheckReadable(const char* operation) const;

    TextureFormat format_;
    bool mipChain_;
    bool readable_ = true;
    bool pending_ = false;
    int applyCount_ = 0;
    // Byte formats keep bytes, float formats floats.
    class Pixels {
    public:
        void Reset(std::size_t count, bool bytes, const Color& fill);
        std::size_t size() const { return bytes_ ? b_.size() : f_.size(); }
        Color Get(std::size_t i) const { return bytes_ ? b_[i].ToColor() : f_[i]; }
        Color32 Get32(std::size_t i) const { return bytes_ ? b_[i] : Color32::FromColor(f_[i]); }
        void Set(std::size_t i, const Color& c) {
            if (bytes_) b_[i] = Color32::FromColor(c);
            else f_[i] = c;
        }
        void Release();

    private:
        bool bytes_ = true;
        std::vector<Color32> b_;
        std::vector<Color> f_;
    };
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x);
    }

    Pixels pixels_;
    std::vector<Color32> uploaded_;
};

}  // namespace engine
