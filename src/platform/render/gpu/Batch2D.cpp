/*
 * Collects triangles in a CPU list and sends them to OpenGL in as few draw calls as state changes
 * allow. Init must succeed first, with a GL context current. Callers then set a matrix with Begin
 * and a texture with SetTexture, add shapes, and end with Flush, without which the last shapes
 * stay queued.
 */
#include "platform/render/gpu/Batch2D.h"

#include <cstddef>

namespace engine::gpu {

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// In mode 1 the red channel becomes alpha over white, so the vertex colour tints the shape: red
// 0.5 with vertex alpha 0.8 gives alpha 0.4.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uMode == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = t * vColor;
}
)";

}  // namespace

bool Batch2D::Init() {
    if (!program_.Build("Sprites", kVertex, kFragment)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer must be bound before the attribute pointers are set, because each pointer records
    // the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    // The locations match the vertex shader, and each attribute reads consecutive floats, so x to
    // z, u to v and r to a must stay adjacent in BatchVertex.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, r)));
    glBindVertexArray(0);
    return true;
}

Batch2D::~Batch2D() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

void Batch2D::Begin(const Matrix4x4& mvp) {
    // Queued triangles belong to the old matrix, so they are drawn before it is replaced;
    // SetTexture does the same for texture and mode.
    Flush();
    mvp_ = mvp;
}

void Batch2D::SetTexture(GLuint texture, Mode mode) {
    if (texture == texture_ && mode == mode_) return;
    Flush();
    texture_ = texture;
    mode_ = mode;
}

void Batch2D::Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

void Batch2D::Quad(const Vector3 p[4], const Vector2 uv[4], const Color& color) {
    const Color c[4] = {color, color, color, color};
    Quad(p, uv, c);
}

void Batch2D::Quad(const Vector3 p[4], const Vector2 uv[4], const Color c[4]) {
    BatchVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = BatchVertex{p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, c[i].r, c[i].g, c[i].b, c[i].a};
    // The corners go round the quad, so both triangles share the diagonal from 0 to 2 and four
    // corners become six vertices.
    Triangle(v[0], v[1], v[2]);
    Triangle(v[0], v[2], v[3]);
}

void Batch2D::Flush() {
    if (vertices_.empty() || !program_.valid()) {
        // Dropped even when the program is invalid, otherwise the list would grow without end.
        vertices_.clear();
        return;
    }
    program_.Use();
    float m[16];
    for (int i = 0; i < 16; ++i) m[i] = mvp_[i];
    glUniformMatrix4fv(program_.Uniform("uMvp"), 1, GL_FALSE, m);
    glUniform1i(program_.Uniform("uTex"), 0);
    glUniform1i(program_.Uniform("uMode"), static_cast<int>(mode_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(BatchVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    ++drawCalls_;
    vertices_.clear();
}

}  // namespace engine::gpu
