#pragma once
// GPU copies of meshes, textures and render targets, made on first use and
// refreshed when their source changes (mesh version, texture update count).
// Entries whose source is gone are released at Collect().

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace engine::gpu {

// Interleaved vertex: position, normal, uv, colour.
struct MeshVertex {
    float px, py, pz, nx, ny, nz, u, v, r, g, b, a;
};

// Per-instance data of instanced mesh draws: model matrix (column-major), colour, emission.
struct InstanceData {
    float model[16];
    float color[4];
    float emission[4];
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const Mesh> source;
};

struct GpuTarget {
    GLuint fbo = 0, color = 0, depthStencil = 0;
    int width = 0, height = 0;
    bool drawn = false;
    std::weak_ptr<RenderTexture> source;
};

class GpuResources {
public:
    GpuResources();
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // Null for an invalid or empty mesh (logged once per mesh).
    const GpuMesh* Mesh(const std::shared_ptr<const engine::Mesh>& mesh);
    GLuint instanceBuffer() const { return instanceVbo_; }
    // The texture to sample; a render texture samples its target. White without one.
    GLuint Texture(const std::shared_ptr<engine::Texture>& texture);
    GLuint white() const { return white_; }
    GpuTarget* Target(const std::shared_ptr<RenderTexture>& texture);
    const GpuTarget* FindTarget(const RenderTexture* texture) const;
    int maxTextureSize() const { return maxTextureSize_; }
    void Collect();

private:
    struct GpuTexture {
        GLuint id = 0;
        unsigned updateCount = 0;
        std::weak_ptr<engine::Texture> source;
    };
    void Upload(GpuTexture& entry, engine::Texture& texture);

    GLuint instanceVbo_ = 0;
    GLuint white_ = 0;
    int maxTextureSize_ = 2048;
    std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
    std::unordered_map<const engine::Texture*, GpuTexture> textures_;
    std::unordered_map<const RenderTexture*, GpuTarget> targets_;
};

// Builds a framebuffer of a size with colour (RGBA8) and depth-stencil; false if incomplete.
bool CreateTarget(GpuTarget& target, int width, int height);
void DestroyTarget(GpuTarget& target);

}  // namespace engine::gpu
