#pragma once
// The weapons' object templates (bullet, thrown grenades, launcher grenade,
// explosions, fire area, impact effects) and the pools a map scene needs.

namespace engine {
class GameObject;
class Transform;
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
// An object "Object Pooling" with the pools "bullet", "rocket", the impact
// effects "decal", "decalwt", "decalw", "decalc", "decalm", "decals" and
// "blood", and below it the scene's bullet decal ring ("Bullet Decals");
// registers the templates first when they are missing.
engine::GameObject* AddWeaponPools();

}  // namespace content::weapons
