/*
 * Turns build sources into world-space triangles appended to one shared soup, each with an area or
 * marked as not walkable. AddSource applies the scale in local space and picks the shape; the
 * shape code emits points first and then triangles that name them. The Emitter rotates and moves
 * the points, grows the bounds and judges the slope.
 */
#include "platform/navigation/detail/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::nav_detail {

namespace {

constexpr float kPi = 3.14159265f;

// Serves one source. Indices given out by Point count from base_, the vertex count at
// construction: with 8 vertices already in the soup, the first point is 0 here and Triangle stores
// it as 8.
class Emitter {
public:
    // The y part of a unit normal is the cosine of the slope, so comparing it with minUp_ needs no
    // angle per triangle. A limit of 45 degrees gives about 0.707.
    Emitter(Soup& soup, const NavMeshBuildSource& src, float slope)
        : soup_(soup), src_(src), minUp_(std::cos(slope * kPi / 180.0f)), base_(soup.vertexCount()) {}

    // A point in the shape's local space (scale applied by the caller where needed).
    int Point(const Vector3& local) {
        const Vector3 w = src_.position + src_.rotation * local;
        soup_.verts.insert(soup_.verts.end(), {w.x, w.y, w.z});
        if (!soup_.any) {
            // The first point replaces the bounds instead of growing them, so the default box has
            // no influence.
            soup_.bounds = Bounds(w, Vector3::zero());
            soup_.any = true;
        } else {
            soup_.bounds.Encapsulate(w);
        }
        return soup_.vertexCount() - 1 - base_;
    }

    void Triangle(int a, int b, int c) {
        const int ia = base_ + a, ib = base_ + b, ic = base_ + c;
        const float* va = &soup_.verts[static_cast<std::size_t>(ia) * 3];
        const float* vb = &soup_.verts[static_cast<std::size_t>(ib) * 3];
        const float* vc = &soup_.verts[static_cast<std::size_t>(ic) * 3];
        const Vector3 e0{vb[0] - va[0], vb[1] - va[1], vb[2] - va[2]};
        const Vector3 e1{vc[0] - va[0], vc[1] - va[1], vc[2] - va[2]};
        const Vector3 n = Vector3::Cross(e0, e1);
        const float len = n.magnitude();
        // A triangle without area has no normal to divide by. Its points stay in the soup.
        if (len < 1e-12f) return;
        // Either winding: closed shapes keep their inside solid either way.
        const bool walkable = src_.area != NavAreas::NotWalkable && std::fabs(n.y) / len >= minUp_;
        const int area = std::clamp(src_.area, 0, NavAreas::Count - 1);
        soup_.tris.insert(soup_.tris.end(), {ia, ib, ic});
        // Triangles that are too steep or NotWalkable are still kept, with 0, so they remain as
        // obstacles. Jump (2) is stored as 3, and an area of 20 is clamped to 15 and stored as 16.
        soup_.areas.push_back(walkable ? static_cast<unsigned char>(area + 1) : 0);
        if (walkable) soup_.anyWalkable = true;
    }

private:
    Soup& soup_;
    const NavMeshBuildSource& src_;
    float minUp_;
    int base_;
};

Vector3 Axis(int axis) { return axis == 0 ? Vector3::right() : axis == 2 ? Vector3::forward() : Vector3::up(); }

// Two unit vectors across an axis.
void Across(int axis, Vector3& u, Vector3& v) {
    // In each case u x v is the axis itself (y x z = x, for instance), so Rounded winds its
    // triangles alike in all three directions.
    if (axis == 0) {
        u = Vector3::up();
        v = Vector3::forward();
    } else if (axis == 2) {
        u = Vector3::right();
        v = Vector3::up();
    } else {
        u = Vector3::forward();
        v = Vector3::right();
    }
}

void Box(Emitter& e, const Vector3& center, const Vector3& half) {
    // Bits 0, 1 and 2 of the corner number choose the positive side in x, y and z: corner 5 is (+,
    // -, +).
    int c[8];
    for (int i = 0; i < 8; ++i)
        c[i] = e.Point(center + Vector3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z});
    // Each row walks around one face, in the order -x, +x, -y, +y, -z, +z, so two triangles from
    // its first corner cover it.
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    for (const auto& f : faces) {
        e.Triangle(c[f[0]], c[f[1]], c[f[2]]);
        e.Triangle(c[f[0]], c[f[2]], c[f[3]]);
    }
}

// A capsule (a sphere when halfSegment is 0) as rings of latitude.
void Rounded(Emitter& e, const Vector3& center, int axis, float radius, float halfSegment) {
    constexpr int kSlices = 10, kStacks = 6;  // stacks per hemisphere
    Vector3 u, v;
    Across(axis, u, v);
    const Vector3 a = Axis(axis);
    std::vector<std::vector<int>> rings;
    const int top = e.Point(center + a * (halfSegment + radius));
    for (int s = 1; s <= 2 * kStacks - 1; ++s) {
        // Rings lie 15 degrees apart, from 75 at s = 1 through 0 at s = 6 to -75 at s = 11. The
        // poles are single points.
        const float lat = kPi * 0.5f - kPi * static_cast<float>(s) / (2 * kStacks);
        const float h = std::sin(lat) * radius, r = std::cos(lat) * radius;
        const float offset = s <= kStacks ? halfSegment : -halfSegment;
        std::vector<int> ring;
        for (int k = 0; k < kSlices; ++k) {
            const float lon = 2 * kPi * static_cast<float>(k) / kSlices;
            ring.push_back(e.Point(center + a * (offset + h) + (u * std::cos(lon) + v * std::sin(lon)) * r));
        }
        rings.push_back(ring);
        if (s == kStacks && halfSegment > 0) {  // the equator twice: top and bottom of the cylinder
            std::vector<int> lower;
            for (int k = 0; k < kSlices; ++k) {
                const float lon = 2 * kPi * static_cast<float>(k) / kSlices;
                lower.push_back(e.Point(center + a * (-halfSegment) + (u * std::cos(lon) + v * std::sin(lon)) * radius));
            }
            rings.push_back(lower);
        }
    }
    const int bottom = e.Point(center - a * (halfSegment + radius));
    for (int k = 0; k < kSlices; ++k) {
        const int k1 = (k + 1) % kSlices;
        e.Triangle(top, rings.front()[k], rings.front()[k1]);
        e.Triangle(bottom, rings.back()[k1], rings.back()[k]);
    }
    // Rings run from top to bottom, and a capsule's second equator directly follows the first, so
    // this loop also makes the cylinder's wall.
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int k = 0; k < kSlices; ++k) {
            const int k1 = (k + 1) % kSlices;
            e.Triangle(rings[r][k], rings[r + 1][k], rings[r + 1][k1]);
            e.Triangle(rings[r][k], rings[r + 1][k1], rings[r][k1]);
        }
    }
}

}  // namespace

void AddSource(Soup& soup, const NavMeshBuildSource& src, float slopeDegrees) {
    Emitter e(soup, src, slopeDegrees);
    const ShapeDesc& d = src.shape;
    // Sizes use the absolute scale while the centre keeps its sign. With an x scale of -2, a
    // centre at 1 moves to -2 and a size of 3 becomes 6.
    const Vector3 s{std::fabs(src.scale.x), std::fabs(src.scale.y), std::fabs(src.scale.z)};
    const Vector3 center = Vector3::Scale(d.center, src.scale);
    switch (d.type) {
        case ShapeType::Box:
            Box(e, center, Vector3::Scale(d.size, s) * 0.5f);
            break;
        case ShapeType::Sphere:
            // The largest scale counts, so the shape stays a sphere: radius 0.5 under (1, 3, 1)
            // becomes 1.5.
            Rounded(e, center, 1, std::fabs(d.radius) * std::max({s.x, s.y, s.z}), 0);
            break;
        case ShapeType::Capsule: {
            // An unknown direction falls back to the y axis.
            const int axis = d.direction < 0 || d.direction > 2 ? 1 : d.direction;
            const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            const float r = std::fabs(d.radius) * across;
            // The height includes both caps: height 2 and radius 0.5 leave a half segment of 0.5.
            // A capsule shorter than its diameter becomes a sphere.
            const float half = std::max(std::fabs(d.height) * s[axis] * 0.5f - r, 0.0f);
            Rounded(e, center, axis, r, half);
            break;
        }
        case ShapeType::Mesh: {
            if (!d.mesh) break;
            const auto& m = *d.mesh;
            const int n = static_cast<int>(m.vertices.size());
            std::vector<int> ids;
            ids.reserve(m.vertices.size());
            // Unused vertices are emitted too, which keeps ids parallel to the mesh's vertices;
            // they also count towards the bounds.
            for (const Vector3& p : m.vertices) ids.push_back(e.Point(Vector3::Scale(p, src.scale)));
            // One or two indices left over at the end are ignored.
            for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
                const int a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
                if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // bad index: skipped
                e.Triangle(ids[static_cast<std::size_t>(a)], ids[static_cast<std::size_t>(b)],
                           ids[static_cast<std::size_t>(c)]);
            }
            break;
        }
    }
}

}  // namespace engine::nav_detail
