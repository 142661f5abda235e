/*
 * Gives a gun a simple visible body: LookOf picks a size and colour for the gun type, and
 * AddGunBody turns them into a scaled, coloured primitive under the given parent. Each call adds
 * another body with its own material, so call it once per gun.
 */
#include "content/weapons/GunBodies.h"

#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

using namespace engine;
using Vantor::GunType;

namespace content::weapons {

namespace {

// `size` is the full extent, with Z as the length; `ball` picks the sphere.
struct BodyLook {
    Vector3 size;
    Color color;
    bool ball = false;
};

BodyLook LookOf(GunType type) {
    const Color metal(0.2f, 0.21f, 0.23f, 1.0f);
    switch (type) {
        case GunType::Pistol: return {{0.04f, 0.1f, 0.2f}, metal};
        case GunType::Shotgun: return {{0.06f, 0.09f, 0.75f}, Color(0.3f, 0.22f, 0.15f, 1.0f)};
        case GunType::Sniper: return {{0.06f, 0.1f, 0.95f}, Color(0.22f, 0.26f, 0.2f, 1.0f)};
        case GunType::Launcher: return {{0.1f, 0.12f, 0.7f}, Color(0.28f, 0.3f, 0.22f, 1.0f)};
        case GunType::Knife: return {{0.02f, 0.03f, 0.25f}, Color(0.7f, 0.72f, 0.75f, 1.0f)};
        case GunType::Grenade: return {{0.08f, 0.08f, 0.08f}, Color(0.3f, 0.35f, 0.2f, 1.0f), true};
        case GunType::Aid: return {{0.04f, 0.04f, 0.15f}, Color(0.2f, 0.7f, 0.4f, 1.0f)};
        // These two share the default look below with any value not listed. Naming them lets the
        // compiler point out a newly added type.
        case GunType::Machinegun:
        case GunType::Burst: break;
    }
    return {{0.06f, 0.1f, 0.65f}, metal};
}

}  // namespace

GameObject* AddGunBody(Transform& parent, GunType type) {
    const BodyLook look = LookOf(type);
    GameObject* body = GameObject::Create(kGunBody);
    body->SetLayer(parent.gameObject()->layer());
    body->transform()->SetParent(&parent, false);
    // Most of the length lies ahead of the grip.
    body->transform()->SetLocalPosition({0, 0, look.ball ? 0.0f : look.size.z * 0.35f});
    // The primitives are 1 across, so the scale is the size itself. A sniper body 0.95 long is
    // centred at 0.3325 and reaches from 0.1425 behind the grip to 0.8075 ahead; a ball stays
    // centred on it.
    body->transform()->SetLocalScale(look.size);
    body->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(look.ball ? PrimitiveType::Sphere : PrimitiveType::Cube));
    auto material = Material::Create("Standard");
    material->SetName("Gun Body");
    material->SetColor(look.color);
    body->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return body;
}

}  // namespace content::weapons
