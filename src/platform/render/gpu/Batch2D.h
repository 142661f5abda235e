#pragma once
// Triangles built on the CPU each frame (UI, GUI, particles, lines, sprites),
// drawn with one texture and one projection per call: consecutive primitives
// sharing texture and mode go out in one draw call.

#include <vector>

#include <epoxy/gl.h>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/gpu/GlProgram.h"

namespace engine::gpu {

struct BatchVertex {
    float x, y, z, u, v, r, g, b, a;
};

class Batch2D {
public:
    // Texture modes: colour from the texture, or coverage in its red channel (glyphs).
    enum class Mode { Color = 0, Coverage = 1 };

    bool Init();
    ~Batch2D();

    void Begin(const Matrix4x4& mvp);
    void SetTexture(GLuint texture, Mode mode);
    void Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
    // Corners bottom-left, bottom-right, top-right, top-left.
    void Quad(const Vector3 p[4], const Vector2 uv[4], const Color& color);
    void Quad(const Vector3 p[4], const Vector2 uv[4], const Color c[4]);
    void Flush();
    int drawCalls() const { return drawCalls_; }
    void ResetCounters() { drawCalls_ = 0; }

private:
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<BatchVertex> vertices_;
    GLuint texture_ = 0;
    Mode mode_ = Mode::Color;
    Matrix4x4 mvp_ = Matrix4x4::identity();
    int drawCalls_ = 0;
};

}  // namespace engine::gpu
