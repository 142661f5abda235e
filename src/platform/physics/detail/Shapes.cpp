/*
 * Turns a collider description and a scale into plain dimensions, and from these into Bullet
 * shapes, volumes, bounds and nearest points. Scaled does the size arithmetic for all of them:
 * MakeShape calls it itself, while the geometry functions expect its result, so both views of a
 * collider agree. Mesh shapes also depend on the MeshStorage filled by MakeShape, which has to
 * outlive the shape.
 */
#include "platform/physics/detail/Shapes.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/core/Log.h"
#include "platform/physics/detail/BulletMath.h"

namespace engine::physics_detail {

namespace {
// Lower limit for half extents and radii, so a zero size or scale gives a tiny shape instead of a
// degenerate one.
constexpr float kMinDimension = 1e-4f;

float Abs(float v) { return std::fabs(v); }

Vector3 AbsVec(const Vector3& v) { return {Abs(v.x), Abs(v.y), Abs(v.z)}; }
}  // namespace

// Boxes, spheres and capsules drop the sign of the scale; meshes keep it, so a negative scale
// mirrors them. A y capsule of radius 0.5 and height 2 under scale (2,1,1) gets radius 1 and half
// height 1, which leaves a halfSegment of 0: a sphere.
ScaledShape Scaled(const ShapeDesc& d, const Vector3& scale) {
    ScaledShape s;
    s.type = d.type;
    const Vector3 a = AbsVec(scale);
    switch (d.type) {
        case ShapeType::Box: {
            const Vector3 h = Vector3::Scale(AbsVec(d.size), a) * 0.5f;
            s.halfExtents = {std::max(h.x, kMinDimension), std::max(h.y, kMinDimension), std::max(h.z, kMinDimension)};
            break;
        }
        case ShapeType::Sphere:
            // A sphere can't become an ellipsoid, so the largest axis scale decides its radius.
            s.radius = std::max(Abs(d.radius) * std::max({a.x, a.y, a.z}), kMinDimension);
            break;
        case ShapeType::Capsule: {
            // A direction outside 0 to 2 falls back to the y axis, which keeps `a[axis]` in range.
            const int axis = d.direction < 0 || d.direction > 2 ? 1 : d.direction;
            s.axis = axis;
            // The radius follows the larger scale of the two axes across the capsule; the axis
            // along it affects only the height.
            const float other = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
            s.radius = std::max(Abs(d.radius) * other, kMinDimension);
            const float half = Abs(d.height) * a[axis] * 0.5f;
            s.halfSegment = std::max(half - s.radius, 0.0f);
            break;
        }
        case ShapeType::Mesh:
            s.meshScale = scale;
            break;
    }
    return s;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d, const Vector3& scale, MeshStorage& mesh) {
    const ScaledShape s = Scaled(d, scale);
    switch (d.type) {
        case ShapeType::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            // Keeps the collision margin well below the thinnest side: a smallest half extent of
            // 0.1 gives 0.02, and from 0.2 upwards it stays at 0.04.
            box->setMargin(std::min(0.04f, smallest * 0.2f));
            return box;
        }
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeType::Capsule: {
            // Bullet's capsule height is the distance between the cap centres, without the caps
            // themselves.
            const float seg = s.halfSegment * 2;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, seg);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, seg);
            return std::make_unique<btCapsuleShape>(s.radius, seg);
        }
        case ShapeType::Mesh: {
            if (!d.mesh || d.mesh->triangles.size() < 3 || d.mesh->vertices.empty()) {
                Debug::LogWarning("MeshCollider has no triangles; it takes no part in physics");
                return nullptr;
            }
            const auto& src = *d.mesh;
            const int vertexCount = static_cast<int>(src.vertices.size());
            // Whole triangles only: 7 indices make 2 triangles and the last index is ignored.
            const std::size_t triCount = src.triangles.size() / 3;
            // Frees the arrays of an earlier mesh, so a shape built from this storage before must
            // no longer be in use.
            mesh = MeshStorage{};
            mesh.indices.reserve(triCount * 3);
            for (std::size_t t = 0; t < triCount; ++t) {
                const int i0 = src.triangles[t * 3], i1 = src.triangles[t * 3 + 1], i2 = src.triangles[t * 3 + 2];
                // Bullet follows these indices through raw pointers, so one bad index rejects the
                // whole mesh.
                if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) {
                    Debug::LogError("MeshCollider mesh has a triangle index out of range; the mesh is not used");
                    return nullptr;
                }
                mesh.indices.insert(mesh.indices.end(), {i0, i1, i2});
            }
            mesh.vertices.reserve(src.vertices.size() * 3);
            for (const Vector3& v : src.vertices) mesh.vertices.insert(mesh.vertices.end(), {v.x, v.y, v.z});
            // Bullet gets pointers into the two vectors, not copies. They are taken after both are
            // filled, and neither vector may grow while the shape exists.
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(triCount);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = vertexCount;
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.vertices.data());
            part.m_vertexStride = 3 * sizeof(btScalar);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            mesh.array = std::make_unique<btTriangleIndexVertexArray>();
            mesh.array->addIndexedMesh(part, PHY_INTEGER);
            auto base = std::make_unique<btBvhTriangleMeshShape>(mesh.array.get(), true, true);
            // The scaled shape refers to the base without owning it. Moving the unique_ptr into
            // the storage keeps the address, so the reference stays valid.
            auto scaled = std::make_unique<btScaledBvhTriangleMeshShape>(base.get(), ToBt(s.meshScale));
            mesh.base = std::move(base);
            return scaled;
        }
    }
    return nullptr;
}

// A capsule is a cylinder plus two half spheres: radius 1 and halfSegment 1 give 2π + 4/3π, about
// 10.47. Meshes count as 0, so callers can't divide by the result unchecked.
float ShapeVolume(const ScaledShape& s) {
    constexpr float pi = 3.14159265f;
    switch (s.type) {
        case ShapeType::Box:
            return 8 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ShapeType::Sphere:
            return 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
        case ShapeType::Capsule:
            return pi * s.radius * s.radius * (2 * s.halfSegment) + 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
        case ShapeType::Mesh:
            return 0;
    }
    return 0;
}

namespace {
Vector3 AxisVector(int axis) { return axis == 0 ? Vector3::right() : axis == 2 ? Vector3::forward() : Vector3::up(); }
}  // namespace

Bounds ShapeBounds(const ShapeDesc& d, const ScaledShape& s, const Vector3& pos, const Quaternion& rot) {
    switch (s.type) {
        case ShapeType::Box: {
            const Vector3 ax = rot * Vector3{s.halfExtents.x, 0, 0};
            const Vector3 ay = rot * Vector3{0, s.halfExtents.y, 0};
            const Vector3 az = rot * Vector3{0, 0, s.halfExtents.z};
            // Each world axis sums what the three rotated half edges contribute to it. A cube with
            // half extents of 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
            const Vector3 e{Abs(ax.x) + Abs(ay.x) + Abs(az.x), Abs(ax.y) + Abs(ay.y) + Abs(az.y),
                            Abs(ax.z) + Abs(ay.z) + Abs(az.z)};
            return Bounds(pos, e * 2);
        }
        case ShapeType::Sphere:
            return Bounds(pos, Vector3::one() * (s.radius * 2));
        case ShapeType::Capsule: {
            const Vector3 seg = rot * (AxisVector(s.axis) * s.halfSegment);
            // The radius is added after the rotation, since the caps reach equally far in every
            // direction.
            const Vector3 e = AbsVec(seg) + Vector3::one() * s.radius;
            return Bounds(pos, e * 2);
        }
        case ShapeType::Mesh: {
            if (!d.mesh || d.mesh->vertices.empty()) return Bounds(pos, Vector3::zero());
            // Starts at the first vertex, not at `pos`, because the mesh need not surround its own
            // origin and the bounds would be stretched to include it.
            Bounds b(pos + rot * Vector3::Scale(d.mesh->vertices[0], s.meshScale), Vector3::zero());
            for (const Vector3& v : d.mesh->vertices) b.Encapsulate(pos + rot * Vector3::Scale(v, s.meshScale));
            return b;
        }
    }
    return Bounds(pos, Vector3::zero());
}

// Works in the shape's frame and maps the result back. A point inside a sphere or capsule comes
// back unchanged, and clamping leaves one inside a box where it is.
Vector3 ShapeClosestPoint(const ShapeDesc& d, const ScaledShape& s, const Vector3& pos, const Quaternion& rot,
                          const Vector3& point) {
    const Quaternion inv = Quaternion::Inverse(rot);
    const Vector3 local = inv * (point - pos);
    switch (s.type) {
        case ShapeType::Box: {
            const Vector3 c{std::clamp(local.x, -s.halfExtents.x, s.halfExtents.x),
                            std::clamp(local.y, -s.halfExtents.y, s.halfExtents.y),
                            std::clamp(local.z, -s.halfExtents.z, s.halfExtents.z)};
            return pos + rot * c;
        }
        case ShapeType::Sphere: {
            const float m = local.magnitude();
            // Also covers a point exactly at the centre, where the division by `m` below would
            // fail.
            if (m <= s.radius) return point;
            return pos + rot * (local * (s.radius / m));
        }
        case ShapeType::Capsule: {
            const Vector3 axis = AxisVector(s.axis);
            // The nearest point of the segment between the cap centres; from there the capsule is
            // treated like a sphere.
            const float t = std::clamp(Vector3::Dot(local, axis), -s.halfSegment, s.halfSegment);
            const Vector3 onAxis = axis * t;
            const Vector3 off = local - onAxis;
            const float m = off.magnitude();
            if (m <= s.radius) return point;
            return pos + rot * (onAxis + off * (s.radius / m));
        }
        case ShapeType::Mesh: {
            // Meshes are surfaces; the box around them is close enough for callers.
            return ShapeBounds(d, s, pos, rot).ClosestPoint(point);
        }
    }
    return point;
}

}  // namespace engine::physics_detail
