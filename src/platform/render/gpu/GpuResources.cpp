/*
 * Keeps OpenGL copies of the engine's meshes, textures and render targets in three maps keyed by
 * the source object's address. A lookup drops an entry left behind by another object at the same
 * address, then builds or refills the GL objects if the source's version, update count or size has
 * changed. The entries hold weak pointers, so they don't keep sources alive, and those of freed
 * sources stay until Collect() runs. One instance buffer is shared by the vertex arrays of all
 * meshes, and one white pixel stands in when there is nothing to sample. The GL context must be
 * current for construction, destruction and each lookup that may touch GL objects.
 */
#include "platform/render/gpu/GpuResources.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"

namespace engine::gpu {

namespace {

// Acts on whatever is bound to GL_TEXTURE_2D, so the texture must be bound first. It runs as part
// of Upload(), so changed filter or wrap settings reach GL with the next upload.
void SetSampling(const engine::Texture& t) {
    // Neither choice uses mipmaps. Only level 0 is uploaded, and with GL's default minifying
    // filter a texture without the other levels would be incomplete.
    const GLint filter = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // A wrap mode not matched below repeats.
    GLint wrap = GL_REPEAT;
    if (t.wrapMode == TextureWrapMode::Clamp) wrap = GL_CLAMP_TO_EDGE;
    else if (t.wrapMode == TextureWrapMode::Mirror) wrap = GL_MIRRORED_REPEAT;
    else if (t.wrapMode == TextureWrapMode::MirrorOnce) wrap = GL_MIRROR_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

GpuResources::GpuResources() {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    // The limit must stay positive: Upload() scales by it and Target() clamps to it, so zero would
    // ask for empty images.
    if (maxTextureSize_ <= 0) maxTextureSize_ = 2048;
    // Made before any mesh, because Mesh() records this buffer in each vertex array. Its contents
    // may be replaced later, but the name has to stay the same.
    glGenBuffers(1, &instanceVbo_);
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // Samples as 1 in all four channels, so multiplying a colour by it leaves the colour
    // unchanged.
    const unsigned char px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The glDelete calls ignore the name 0, so entries for rejected meshes or textures that were not
// uploaded need no check.
GpuResources::~GpuResources() {
    for (auto& [_, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [_, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [_, t] : targets_) DestroyTarget(t);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteTextures(1, &white_);
}

// The result points into meshes_. Adding other meshes doesn't move it, since unordered_map keeps
// its elements in place, but it dangles once the entry is erased here or in Collect().
const GpuMesh* GpuResources::Mesh(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh) return nullptr;
    auto it = meshes_.find(mesh.get());
    // For a freed mesh lock() gives null, which also differs from the caller's non-null pointer.
    if (it != meshes_.end() && it->second.source.lock() != mesh) {
        // The address was reused by another mesh.
        GpuMesh& old = it->second;
        glDeleteVertexArrays(1, &old.vao);
        glDeleteBuffers(1, &old.vbo);
        glDeleteBuffers(1, &old.ibo);
        meshes_.erase(it);
        it = meshes_.end();
    }
    // An index count of 0 marks a mesh already rejected at this version, which gives null again
    // without a second warning.
    if (it != meshes_.end() && it->second.version == mesh->version()) return it->second.indexCount ? &it->second : nullptr;
    GpuMesh& g = meshes_[mesh.get()];
    g.source = mesh;
    // Stored before the validity check, so a rejected mesh is not examined again until its version
    // changes.
    g.version = mesh->version();
    if (!mesh->IsValid() || mesh->triangles.empty()) {
        if (!mesh->IsValid()) Debug::LogWarningFormat("Mesh '{0}' has indices or attributes that do not match its vertices; not drawn", mesh->name());
        g.indexCount = 0;
        return nullptr;
    }
    // A changed mesh keeps its GL names and only has its buffers refilled. The names are missing
    // on first use, or when earlier versions were all rejected.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    std::vector<MeshVertex> verts(mesh->vertices.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        const Vector3& p = mesh->vertices[i];
        // A missing attribute gets a default for each vertex. A present one is indexed up to the
        // vertex count, which relies on IsValid() having turned away arrays of the wrong length.
        const Vector3 n = mesh->normals.empty() ? Vector3::up() : mesh->normals[i];
        const Vector2 t = mesh->uv.empty() ? Vector2() : mesh->uv[i];
        const Color c = mesh->colors.empty() ? Color::white() : mesh->colors[i];
        verts[i] = MeshVertex{p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a};
    }
    // From here until the unbind, the attribute layout and the index buffer binding are recorded
    // in this vertex array.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, r)));
    // glVertexAttribPointer captures the buffer bound at the time of the call, so attributes 4 to
    // 9 read from the shared instance buffer while 0 to 3 keep reading the mesh's own.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const GLsizei istride = sizeof(InstanceData);
    // A 4x4 matrix takes four attribute locations, one per column. Column 1, for example, is
    // location 5 and starts 16 bytes into the model matrix.
    for (int col = 0; col < 4; ++col) {
        glEnableVertexAttribArray(4 + col);
        glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>(offsetof(InstanceData, model) + sizeof(float) * 4 * col));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(4 + col, 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(InstanceData, color)));
    glVertexAttribDivisor(8, 1);
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(InstanceData, emission)));
    glVertexAttribDivisor(9, 1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->triangles.size() * sizeof(std::uint32_t)),
                 mesh->triangles.data(), GL_STATIC_DRAW);
    // Unbound before anything else binds an index buffer, which would otherwise replace the one
    // recorded here.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh->triangles.size());
    return &g;
}

// An early return leaves updateCount as it was, so Texture() tries again at its next call and
// meanwhile uses the older image, or white if there is none.
void GpuResources::Upload(GpuTexture& entry, engine::Texture& texture) {
    auto* t2d = dynamic_cast<Texture2D*>(&texture);
    if (!t2d) return;
    const std::vector<Color32>& px = t2d->uploadedPixels();
    int w = t2d->width(), h = t2d->height();
    // glTexImage2D reads width times height pixels, so a shorter array would be read past its end.
    if (w <= 0 || h <= 0 || px.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return;
    if (!entry.id) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    SetSampling(texture);
    if (w > maxTextureSize_ || h > maxTextureSize_) {
        // Too large for the device: scaled down to fit, keeping the aspect.
        const float scale = static_cast<float>(maxTextureSize_) / static_cast<float>(std::max(w, h));
        // A limit of 2048 turns 4096x1024 into 2048x512. The minimum of 1 matters for thin images:
        // 8192x2 would otherwise become 2048x0.
        const int nw = std::max(1, static_cast<int>(static_cast<float>(w) * scale));
        const int nh = std::max(1, static_cast<int>(static_cast<float>(h) * scale));
        Debug::LogWarningFormat("Texture '{0}' ({1}x{2}) is larger than the device's limit of {3}; drawn scaled down to {4}x{5}",
                                texture.name(), w, h, maxTextureSize_, nw, nh);
        std::vector<Color32> small(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh));
        // Takes the nearest source pixel without blending. In the 4096x1024 example, column 2047
        // reads source column 4094.
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                small[static_cast<std::size_t>(y) * nw + x] =
                    px[static_cast<std::size_t>(y * h / nh) * w + static_cast<std::size_t>(x * w / nw)];
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, small.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    }
    entry.updateCount = texture.updateCount();
}

GLuint GpuResources::Texture(const std::shared_ptr<engine::Texture>& texture) {
    if (!texture) return white_;
    // Render textures are looked up among the targets and get no entry in textures_. A new
    // target's colour has no defined contents, so white is used until it is marked drawn.
    if (auto rt = std::dynamic_pointer_cast<RenderTexture>(texture)) {
        const GpuTarget* target = FindTarget(rt.get());
        return target && target->drawn ? target->color : white_;
    }
    auto it = textures_.find(texture.get());
    if (it != textures_.end() && it->second.source.lock() != texture) {
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
        it = textures_.end();
    }
    if (it == textures_.end()) {
        GpuTexture entry;
        entry.source = texture;
        // One less than the current count, so the comparison below differs and the first upload
        // happens. At 0 it wraps to the largest unsigned value, which differs too.
        entry.updateCount = texture->updateCount() - 1;
        it = textures_.emplace(texture.get(), entry).first;
    }
    if (it->second.updateCount != texture->updateCount() || !it->second.id) Upload(it->second, *texture);
    return it->second.id ? it->second.id : white_;
}

// May create or resize the framebuffer, which leaves framebuffer 0 bound, so bind the returned fbo
// afterwards.
GpuTarget* GpuResources::Target(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    auto it = targets_.find(texture.get());
    if (it != targets_.end() && it->second.source.lock() != texture) {
        DestroyTarget(it->second);
        targets_.erase(it);
        it = targets_.end();
    }
    if (it == targets_.end()) it = targets_.emplace(texture.get(), GpuTarget{}).first;
    GpuTarget& t = it->second;
    t.source = texture;
    if (t.width != texture->width() || t.height != texture->height()) {
        // Each side is clamped on its own, so the aspect can change: with a limit of 4096,
        // 8192x1024 becomes 4096x1024.
        const int w = std::min(texture->width(), maxTextureSize_), h = std::min(texture->height(), maxTextureSize_);
        if (w != texture->width() || h != texture->height())
            Debug::LogWarningFormat("Render texture '{0}' ({1}x{2}) is larger than the device's limit of {3}; drawn at {4}x{5}",
                                    texture->name(), texture->width(), texture->height(), maxTextureSize_, w, h);
        DestroyTarget(t);
        // A failed target is left with size 0, so the next call sees a mismatch and tries again.
        if (!CreateTarget(t, w, h)) return nullptr;
        t.width = texture->width();  // the size asked for, so the next frame keeps this target
        t.height = texture->height();
    }
    return &t;
}

// Only looks up and never creates. The expired() check hides a target whose render texture is gone
// but which Collect() has not yet released.
const GpuTarget* GpuResources::FindTarget(const RenderTexture* texture) const {
    auto it = targets_.find(texture);
    if (it == targets_.end() || it->second.source.expired()) return nullptr;
    return &it->second;
}

// Frees GL objects whose source has been destroyed. Run it regularly, or their GPU memory stays in
// use, and don't hold pointers from Mesh() or Target() to such entries across it.
void GpuResources::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.source.expired()) {
            DestroyTarget(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

// Overwrites the names in t without deleting them, so t must be empty or have gone through
// DestroyTarget() first.
bool CreateTarget(GpuTarget& t, int width, int height) {
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glGenRenderbuffers(1, &t.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depthStencil);
    // The check applies to the bound framebuffer, so it has to come before the unbind.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Debug::LogErrorFormat("A {0}x{1} render target could not be made on this device", width, height);
        DestroyTarget(t);
        return false;
    }
    t.width = width;
    t.height = height;
    t.drawn = false;
    return true;
}

// Resets names and size, so a second call does nothing and Target() can rebuild in the same entry.
// The source pointer is left as it is.
void DestroyTarget(GpuTarget& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depthStencil) glDeleteRenderbuffers(1, &t.depthStencil);
    t.fbo = t.color = t.depthStencil = 0;
    t.width = t.height = 0;
    t.drawn = false;
}

}  // namespace engine::gpu
