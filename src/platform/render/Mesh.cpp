/*
 * Generates the built-in shapes and recomputes a mesh's bounds and normals on request.
 * CreatePrimitive picks a build function, which appends vertices and indices through Builder, and
 * then computes the bounds once all vertices are in; Primitive puts a per-thread cache in front of
 * it. The build functions derive their indices from the current vertex count, so several can add
 * to one mesh, as the cylinder's side and two caps do. Callers may edit the public lists directly,
 * and then have to refresh bounds and normals themselves.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

struct Builder {
    Mesh& m;
    // Appends to all three lists together, which keeps them equally long as IsValid demands, and
    // returns the new vertex's index for use in triangles.
    std::uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
        m.vertices.push_back(p);
        m.normals.push_back(n);
        m.uv.push_back(t);
        return static_cast<std::uint32_t>(m.vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        m.triangles.insert(m.triangles.end(), {a, b, c});
    }
    // A flat quad from four corners in order around its edge.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& n) {
        const std::uint32_t i = Vertex(a, n, {0, 0});
        Vertex(b, n, {1, 0});
        Vertex(c, n, {1, 1});
        Vertex(d, n, {0, 1});
        Triangle(i, i + 1, i + 2);
        Triangle(i, i + 2, i + 3);
    }
};

// Each face gets four vertices of its own, 24 in all, because a corner shared by three faces would
// need three different normals.
void BuildCube(Mesh& m) {
    Builder b{m};
    const float h = 0.5f;
    // +X, -X, +Y, -Y, +Z, -Z
    b.Quad({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, Vector3::right());
    b.Quad({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, Vector3::left());
    b.Quad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, Vector3::up());
    b.Quad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, Vector3::down());
    b.Quad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, Vector3::forward());
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, Vector3::back());
}

// A surface of revolution around Y: rings from bottom to top, each a radius
// and a height, with the normal's Y part and radial part.
struct Ring {
    float radius, y, normalRadial, normalY, v;
};

// Each ring has segments + 1 vertices: the last repeats the first one's position but carries u = 1
// instead of 0, so a texture does not run backwards across the seam. With 24 segments a row is 25
// vertices long, and vertex s of ring r sits at first + r * 25 + s. Neighbouring rings are joined
// by two triangles per segment, so n rings give n - 1 bands.
void BuildRevolution(Mesh& m, const std::vector<Ring>& rings, int segments) {
    Builder b{m};
    const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::cos(a), cz = std::sin(a);
            b.Vertex({r.radius * cx, r.y, r.radius * cz}, Vector3(r.normalRadial * cx, r.normalY, r.normalRadial * cz).normalized(),
                     {static_cast<float>(s) / static_cast<float>(segments), r.v});
        }
    const std::uint32_t row = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t i = first + static_cast<std::uint32_t>(r) * row + s;
            b.Triangle(i, i + row, i + 1);
            b.Triangle(i + 1, i + row, i + row + 1);
        }
}

void BuildSphere(Mesh& m, float radius, float yBelow, float yAbove, int stacks, int segments) {
    // A sphere split at its equator: the lower half moved down by yBelow, the upper up by yAbove.
    std::vector<Ring> rings;
    // Rings run from the south pole (phi = -90 degrees) to the north pole. For the capsule, with
    // radius 0.5 and both shifts 0.5, i = 0 lands at y = -0.5 - 0.5 = -1, and i = 16 at y = 1.
    for (int i = 0; i <= stacks; ++i) {
        const float phi = Mathf::PI * static_cast<float>(i) / static_cast<float>(stacks) - Mathf::PI * 0.5f;
        const float ny = std::sin(phi), nr = std::cos(phi), v = static_cast<float>(i) / static_cast<float>(stacks);
        // This test matches just when stacks is even; 16 stacks hit it at i = 8. The capsule then
        // gets two equator rings, at y = -0.5 and 0.5, which bound its straight wall. A plain
        // sphere has no shift and gets one, avoiding a band of zero height.
        if (2 * i == stacks) {
            // The equator: the lower and the upper edge of the straight part.
            rings.push_back({radius, -yBelow, 1.0f, 0.0f, v});
            if (yBelow != 0.0f || yAbove != 0.0f) rings.push_back({radius, yAbove, 1.0f, 0.0f, v});
            continue;
        }
        rings.push_back({radius * nr, radius * ny + (2 * i < stacks ? -yBelow : yAbove), nr, ny, v});
    }
    BuildRevolution(m, rings, segments);
}

// A fan around a centre vertex. The rim is built anew instead of reusing the side's vertices,
// since a cap needs vertical normals and the side radial ones. The uv coordinates map the rim to a
// circle of radius 0.5 around the middle of the texture.
void BuildDisc(Mesh& m, float radius, float y, float ny, int segments) {
    Builder b{m};
    const Vector3 n{0, ny, 0};
    const std::uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
        b.Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) b.Triangle(centre, centre + 1 + s, centre + 2 + s);
}

// Ten cells per side need 11 x 11 = 121 vertices, so one step in z moves the index by 11.
// Positions run from -5 to 5 on both axes, and uv covers the whole plane once from 0 to 1.
void BuildPlane(Mesh& m) {
    Builder b{m};
    constexpr int kCells = 10;
    const std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            b.Vertex({static_cast<float>(x) - 5.0f, 0.0f, static_cast<float>(z) - 5.0f}, Vector3::up(),
                     {static_cast<float>(x) / kCells, static_cast<float>(z) / kCells});
    for (std::uint32_t z = 0; z < kCells; ++z)
        for (std::uint32_t x = 0; x < kCells; ++x) {
            const std::uint32_t i = first + z * (kCells + 1) + x;
            b.Triangle(i, i + kCells + 1, i + 1);
            b.Triangle(i + 1, i + kCells + 1, i + kCells + 2);
        }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
    auto m = std::make_shared<Mesh>();
    m->name_ = std::move(name);
    return m;
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    auto m = Create();
    switch (type) {
        case PrimitiveType::Cube: m->name_ = "Cube"; BuildCube(*m); break;
        case PrimitiveType::Sphere: m->name_ = "Sphere"; BuildSphere(*m, 0.5f, 0.0f, 0.0f, 16, 24); break;
        case PrimitiveType::Capsule: m->name_ = "Capsule"; BuildSphere(*m, 0.5f, 0.5f, 0.5f, 16, 24); break;
        case PrimitiveType::Cylinder:
            m->name_ = "Cylinder";
            BuildRevolution(*m, {{0.5f, -1.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f, 1.0f}}, 24);
            BuildDisc(*m, 0.5f, 1.0f, 1.0f, 24);
            BuildDisc(*m, 0.5f, -1.0f, -1.0f, 24);
            break;
        case PrimitiveType::Plane: m->name_ = "Plane"; BuildPlane(*m); break;
        case PrimitiveType::Quad:
            m->name_ = "Quad";
            Builder{*m}.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Vector3::back());
            break;
    }
    // The build functions leave the bounds alone, so this must come after the switch.
    m->RecalculateBounds();
    return m;
}

// The enum value is the index into the cache, so a new primitive type needs a larger array as well
// as a case in CreatePrimitive. The result is const because every caller on the thread gets the
// same mesh.
std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    thread_local std::array<std::shared_ptr<const Mesh>, 6> cache;
    auto& slot = cache[static_cast<std::size_t>(type)];
    if (!slot) slot = CreatePrimitive(type);
    return slot;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex, not from zero, keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// The cross product's length is twice the triangle's area, so adding it up unnormalized gives
// larger triangles more weight. Vertices shared between triangles end up smooth, while duplicated
// ones, as at the cube's edges, keep the normal of their own face. Triangles with an index out of
// range are skipped, and so are one or two leftover indices at the end.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.normalized();
    MarkModified();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    bounds_ = Bounds();
    MarkModified();
}

// An empty mesh passes, but with no vertices any index at all fails.
bool Mesh::IsValid() const {
    const std::size_t n = vertices.size();
    if ((!normals.empty() && normals.size() != n) || (!uv.empty() && uv.size() != n) ||
        (!colors.empty() && colors.size() != n) || triangles.size() % 3 != 0)
        return false;
    for (std::uint32_t i : triangles)
        if (i >= n) return false;
    return true;
}

}  // namespace engine
