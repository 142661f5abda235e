/*
 * Draws the interface sprites from formulas instead of loading images. Get looks in the thread's
 * cache and on a miss calls Draw, which takes the size, border and alpha function from ShapeOf,
 * evaluates the function at each pixel centre and wraps the texture in a sprite. Most shapes are
 * signed distances in pixels that Coverage turns into alpha, so their edges stay smooth.
 */
#include "platform/ui/BuiltinSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector4.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace engine::ui::BuiltinSprites {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Eases from 0 at edge0 to 1 at edge1, flat at both ends. The edges must differ, or the division
// is by zero.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Coverage of a pixel by a shape from its signed distance in pixels (negative inside):
// one pixel of anti-aliasing across the edge.
float Coverage(float signedDistance) { return Clamp01(0.5f - signedDistance); }

// Measures to a box shrunk by the radius, then subtracts the radius, which rounds the corners.
// With half 31.5 and radius 16, the point (31.5, 0) has qx = 16 and gives 0, on the edge; the
// centre gives -31.5.
float RoundedBoxDistance(float px, float py, float half, float radius) {
    const float qx = std::fabs(px) - (half - radius);
    const float qy = std::fabs(py) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance to the line through a and b, negative on the right of a→b (inside a clockwise outline).
float EdgeDistance(float px, float py, float ax, float ay, float bx, float by) {
    // The cross product of the edge and the vector from a to the point, divided by the edge
    // length, is the signed distance. a and b must be different points.
    const float dx = bx - ax, dy = by - ay;
    const float length = std::hypot(dx, dy);
    return ((py - ay) * dx - (px - ax) * dy) / length;
}

struct Shape {
    int size;
    // Alpha at a pixel centre, in pixels from the texture's centre.
    std::function<float(float x, float y)> alpha;
    // Used for all four sides of the sprite; 0 for shapes that are not sliced.
    float border = 0;
};

Shape ShapeOf(std::string_view name) {
    if (name == kSquare) return {8, [](float, float) { return 1.0f; }};
    // Radius 63 in a half-width of 64 leaves room for the soft edge, which reaches zero alpha at
    // 63.5, before the texture ends.
    if (name == kCircle)
        return {128, [](float x, float y) { return Coverage(std::hypot(x, y) - 63.0f); }};
    if (name == kRing)
        return {128, [](float x, float y) {
                    // The distance from the band's middle line, less half the width, is negative
                    // within the band: here from 56.5 to 63.
                    const float width = 6.5f, middle = 63.0f - width * 0.5f;
                    return Coverage(std::fabs(std::hypot(x, y) - middle) - width * 0.5f);
                }};
    if (name == kKnob)
        return {128, [](float x, float y) {
                    const float d = std::hypot(x, y);
                    // Opaque up to 34, then fading: 0.625 at 48.5, and 0.125 at 63 where the edge
                    // coverage halves the remaining quarter.
                    return Coverage(d - 63.0f) * (1.0f - SmoothStep(34.0f, 63.0f, d) * 0.75f);
                }};
    // The corner arcs end 16.5 pixels in from the texture's sides, inside the 20 pixel border, so
    // slicing does not stretch them. A larger radius needs a larger border.
    if (name == kRoundedRect)
        return {64, [](float x, float y) { return Coverage(RoundedBoxDistance(x, y, 31.5f, 16.0f)); }, kRoundedBorder};
    if (name == kRoundedFrame)
        return {64,
                [](float x, float y) {
                    // Shifting the distance by half the width puts the band wholly inside the
                    // outline, from -4 to 0, so frame and filled rectangle share the same outer
                    // edge.
                    const float width = 4.0f;
                    return Coverage(std::fabs(RoundedBoxDistance(x, y, 31.5f, 16.0f) + width * 0.5f) - width * 0.5f);
                },
                kRoundedBorder};
    if (name == kArrow)
        return {64, [](float x, float y) {
                    // Tip at the top, base along the bottom (clockwise corners).
                    const float tip[2] = {0, 28}, right[2] = {26, -24}, left[2] = {-26, -24};
                    // A point is inside only when it is inside all three edges, hence the largest
                    // distance decides. Listing the corners the other way round would flip the
                    // signs.
                    const float d = std::max({EdgeDistance(x, y, tip[0], tip[1], right[0], right[1]),
                                              EdgeDistance(x, y, right[0], right[1], left[0], left[1]),
                                              EdgeDistance(x, y, left[0], left[1], tip[0], tip[1])});
                    return Coverage(d);
                }};
    if (name == kVignette)
        return {128, [](float x, float y) {
                    // Scaled so that the corners are at 1. The middle of a side is at about 0.71
                    // and gets an alpha near 0.45.
                    const float d = std::hypot(x, y) / (64.0f * std::sqrt(2.0f));
                    return SmoothStep(0.45f, 1.0f, d);
                }};
    // No alpha function marks an unknown name; Draw tests for it before using the size.
    return {0, nullptr};
}

std::shared_ptr<Sprite> Draw(std::string_view name) {
    const Shape shape = ShapeOf(name);
    if (!shape.alpha) return nullptr;
    auto texture = Texture2D::Create(shape.size, shape.size);
    texture->SetName(std::string(name));
    texture->wrapMode = TextureWrapMode::Clamp;
    texture->filterMode = FilterMode::Bilinear;
    std::vector<Color> pixels(static_cast<std::size_t>(shape.size) * static_cast<std::size_t>(shape.size));
    const float centre = static_cast<float>(shape.size) * 0.5f;
    for (int y = 0; y < shape.size; ++y)
        for (int x = 0; x < shape.size; ++x) {
            // Half a pixel is added to sample at centres, so a size of 8 runs symmetrically from
            // -3.5 to 3.5.
            const float a = shape.alpha(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
            // Rows are stored one after another. The colour is always white and only alpha carries
            // the shape, which leaves the colour to the image's tint.
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shape.size) + static_cast<std::size_t>(x)] =
                Color(1, 1, 1, a);
        }
    texture->SetPixels(pixels);
    texture->Apply(false);
    const float s = static_cast<float>(shape.size);
    auto sprite = Sprite::Create(texture, Rect{0, 0, s, s}, {0.5f, 0.5f}, 100.0f,
                                 Vector4{shape.border, shape.border, shape.border, shape.border});
    sprite->SetName(std::string(name));
    return sprite;
}

}  // namespace

const std::vector<std::string>& Names() {
    // A new shape needs an entry here as well as a branch in ShapeOf; nothing ties the two
    // together.
    static const std::vector<std::string> names = {std::string(kSquare),       std::string(kCircle),       std::string(kRing),
                                                   std::string(kKnob),         std::string(kRoundedRect),
                                                   std::string(kRoundedFrame), std::string(kArrow),
                                                   std::string(kVignette)};
    return names;
}

std::shared_ptr<Sprite> Get(std::string_view name) {
    // One cache per thread needs no lock. It holds a reference to each sprite, so a sprite once
    // drawn lives at least as long as its thread.
    thread_local std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
    const std::string key(name);
    if (auto it = sprites.find(key); it != sprites.end()) return it->second;
    std::shared_ptr<Sprite> sprite = Draw(name);
    // A failure is not cached, so every request for an unknown name logs again.
    if (!sprite) {
        Debug::LogErrorFormat("No built-in sprite named '{0}'", key);
        return nullptr;
    }
    sprites.emplace(key, sprite);
    return sprite;
}

}  // namespace engine::ui::BuiltinSprites
