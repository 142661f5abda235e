#include "content/player/ArmsMesh.h"

#include <cmath>

namespace content::player {

namespace {

using engine::Vector2;
using engine::Vector3;

// A square-sectioned bar from `from` to `to`, flat-shaded.
void AppendBar(engine::Mesh& mesh, const Vector3& from, const Vector3& to, float thickness) {
    const Vector3 axis = (to - from).normalized();
    const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 side = Vector3::Cross(helper, axis).normalized() * (thickness * 0.5f);
    const Vector3 up = Vector3::Cross(axis, side).normalized() * (thickness * 0.5f);
    // Corners: index bits pick the end (4), the side (1) and up (2).
    Vector3 c[8];
    for (int i = 0; i < 8; ++i)
        c[i] = ((i & 4) ? to : from) + ((i & 1) ? side : side * -1.0f) + ((i & 2) ? up : up * -1.0f);
    const Vector3 centre = (from + to) * 0.5f;
    const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    for (const auto& f : faces) {
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        Vector3 normal = Vector3::Cross(c[f[1]] - c[f[0]], c[f[2]] - c[f[0]]).normalized();
        // Outwards, whichever way round the corners go.
        if (Vector3::Dot(normal, (c[f[0]] + c[f[2]]) * 0.5f - centre) < 0) normal = normal * -1.0f;
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            mesh.vertices.push_back(c[f[k]]);
            mesh.normals.push_back(normal);
            mesh.uv.push_back(uvs[k]);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.triangles.push_back(base + i);
    }
}

}  // namespace

std::shared_ptr<const engine::Mesh> FirstPersonArmsMesh() {
    thread_local std::shared_ptr<const engine::Mesh> shared;
    if (shared) return shared;
    auto mesh = engine::Mesh::Create("First Person Arms");
    // The right forearm up to the grip, the left one out to the fore-end; hands at their ends.
    AppendBar(*mesh, {0.32f, -0.42f, 0.02f}, {0.2f, -0.25f, 0.3f}, 0.075f);
    AppendBar(*mesh, {0.2f, -0.25f, 0.3f}, {0.2f, -0.23f, 0.37f}, 0.06f);
    AppendBar(*mesh, {-0.2f, -0.44f, 0.12f}, {0.14f, -0.26f, 0.5f}, 0.075f);
    AppendBar(*mesh, {0.14f, -0.26f, 0.5f}, {0.19f, -0.25f, 0.56f}, 0.06f);
    mesh->RecalculateBounds();
    shared = mesh;
    return shared;
}

}  // namespace content::player
