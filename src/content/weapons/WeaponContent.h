#pragma once
// The weapons' object templates (bullet, thrown grenades, launcher grenade,
// explosions, fire area, impact effects) and the pools a map scene needs.

namespace engine {
class GameObject;
class Transform;
}

namespace Vantor {
class kx_PlayerNetwork;
}

namespace content::weapons {

// Pool sizes a map scene gets.
constexpr int kBulletPoolSize = 120;
constexpr int kEffectPoolSize = 12;

void RegisterTemplates();
// One first-person gun per weapon model record, in catalogue order, under
// the weapon holder: an inactive object named like the weapon with its gun,
// muzzle, audio sources, muzzle flash and shell particles, and its animated
// model (see WeaponAnimationData.h).
void AddWeaponModels(engine::Transform* holder);
// One third-person weapon per first-person gun under `fpHolder`, under the
// body's weapon hand: an inactive object named like the weapon with its
// remote gun paired to that gun, audio source, muzzle flash, left-hand target
// and, for grenades, the grenade in the hand and its thrown template. Each is
// added to the body's player network component.
void AddNetworkWeaponModels(engine::Transform* hand, engine::Transform* fpHolder, Vantor::kx_PlayerNetwork* sync);
// The scene's weapon pickup manager on an object "Pick Up Manager".
engine::GameObject* AddPickUpManager();
// An object "Object Pooling" with the pools "bullet", "rocket", the impact
// effects "decal", "decalwt", "decalw", "decalc", "decalm", "decals" and
// "blood", the vehicles' wreck blast "explosion", and below it the scene's
// bullet decal ring ("Bullet Decals");
// registers the templates first when they are missing.
engine::GameObject* AddWeaponPools();

}  // namespace content::weapons
