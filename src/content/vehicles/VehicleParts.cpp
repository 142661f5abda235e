/*
 * Makes the pieces the car and tank are put together from: placed objects, painted cubes, hit
 * boxes with a drawn twin, seat triggers and seat records. The object builders all go through
 * `Child`, so their positions are in the parent's local space. Collision and looks are kept on
 * separate objects, which lets one change without the other.
 */
#include "content/vehicles/VehicleParts.h"

#include "content/Layers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "vehicles/kx_VehicleHitBox.h"

using namespace engine;
namespace V = Vantor::Runtime::Vehicles;

namespace content::vehicles::parts {

GameObject* Child(GameObject& parent, const std::string& name, const Vector3& at) {
    GameObject* object = GameObject::Create(name);
    // False drops the world placement, so the child starts from its parent's pose and the position
    // below is a local one.
    object->transform()->SetParent(parent.transform(), false);
    object->transform()->SetLocalPosition(at);
    return object;
}

// The size goes on a new child, so `object` stays unscaled and its other children are not
// stretched. That child is returned, letting the caller shift the cube or swap its material, as
// the tank's turret and tracks do.
GameObject* Paint(GameObject& object, const Vector3& size, const Color& colour) {
    GameObject* model = Child(object, "Model");
    model->transform()->SetLocalScale(size);
    model->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    auto material = Material::Create("Standard");
    material->SetName("Car Paint");
    material->SetColor(colour);
    model->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return model;
}

// Both halves get the same `at`, so they coincide only while `model` shares the root's pose.
void BodyBox(GameObject& root, GameObject& model, const std::string& name, const Vector3& at, const Vector3& size,
             const Color& colour) {
    GameObject* part = Child(root, name, at);
    part->SetTag("Metal");
    part->SetLayer(layers::kVehicle);
    part->AddComponent<BoxCollider>()->SetSize(size);
    part->AddComponent<V::kx_VehicleHitBox>();
    Paint(*Child(model, name, at), size, colour);
}

V::kx_VehicleSeatTrigger* Trigger(GameObject& parent, const std::string& name, const Vector3& at, const Vector3& size,
                                  V::kx_VehicleSeatTrigger::TriggerTarget target, int seat) {
    GameObject* object = Child(parent, name, at);
    // Keeps ordinary rays, such as aiming ones, from stopping at the invisible box.
    object->SetLayer(layers::kIgnoreRaycast);
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    auto* trigger = object->AddComponent<V::kx_VehicleSeatTrigger>();
    trigger->seatTarget = target;
    trigger->seatID = seat;
    return trigger;
}

// `position` and `exit` have one type, as do the two flags, so swapped arguments still compile.
// Rotation is in degrees: {0, 180, 0} faces backwards.
Vantor::Internal::Vehicles::VehicleSeat Seat(const Vector3& position, const Vector3& rotation, const Vector3& exit,
                                             bool shoot, bool driver) {
    Vantor::Internal::Vehicles::VehicleSeat seat;
    seat.Position = position;
    seat.Rotation = rotation;
    seat.ExitPoint = exit;
    seat.PlayerCanShoot = shoot;
    seat.IsDriver = driver;
    return seat;
}

}  // namespace content::vehicles::parts
