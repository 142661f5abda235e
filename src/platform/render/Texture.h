#pragma once
// Base of the image assets: size, sampling settings and a name. Textures are
// shared assets, held by std::shared_ptr; they are not scene objects.

#include <string>

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

class Texture {
public:
    virtual ~Texture() = default;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    int anisoLevel = 1;

    // A number that changes whenever the pixels a renderer would draw change.
    unsigned updateCount() const { return updateCount_; }

protected:
    Texture() = default;
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;
    void SetSize(int w, int h) {
        width_ = w < 0 ? 0 : w;
        height_ = h < 0 ? 0 : h;
    }
    void MarkUpdated() { ++updateCount_; }

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    unsigned updateCount_ = 0;
};

}  // namespace engine
