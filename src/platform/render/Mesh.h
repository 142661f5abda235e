#pragma once
// Triangle geometry: positions, normals, texture coordinates, optional vertex
// colours and three indices per triangle, with bounds in the mesh's space.
// Shared asset, held by std::shared_ptr. The built-in primitives have the
// usual sizes: a unit cube, a sphere of radius 0.5, a capsule and a cylinder
// 2 high and 0.5 in radius along Y, a 10 x 10 plane facing +Y and a unit quad
// facing -Z (towards a camera looking along +Z).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

class Mesh {
public:
    static std::shared_ptr<Mesh> Create(std::string name = {});
    // The shared copy of a built-in primitive (one per client thread).
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
    // A new, editable primitive.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::uint32_t> triangles;

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    // Smooth normals from the triangles (area-weighted).
    void RecalculateNormals();
    // Drops everything.
    void Clear();
    // Marks the geometry changed, so a renderer uploads it again.
    void MarkModified() { ++version_; }
    std::uint64_t version() const { return version_; }
    // Every index names a vertex and the attribute lists are empty or as
    // long as the vertex list.
    bool IsValid() const;

private:
    std::string name_;
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
