#include "content/maps/MatchObjects.h"

#include "content/weapons/WeaponContent.h"

#include "match/camera/kx_RoomCamera.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace content::maps {

void BuildMatchObjects(const MapFile& map) {
    GameObject* camera = GameObject::Create("Room Camera");
    camera->transform()->SetPositionAndRotation(map.overviewPosition, Quaternion::Euler(map.overviewRotation));
    camera->AddComponent<Camera>();
    camera->AddComponent<Vantor::kx_RoomCamera>();
    content::weapons::AddWeaponPools();
}

}  // namespace content::maps
