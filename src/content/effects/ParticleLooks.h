#pragma once
// How the game's particle effects look and when they play. A bare particle
// system streams metre-wide white particles from the moment it wakes; every
// effect the templates and maps make is set up here instead.

#include "platform/math/Color.h"
#include "platform/render/ParticleSystem.h"

namespace content::effects {

// A gun's muzzle flash: a few short warm sparks, each time the shot plays it.
void MuzzleFlash(engine::ParticleSystem& ps);
// Spent cases thrown out to the side and falling, each time a shot plays it.
void Shells(engine::ParticleSystem& ps);
// A puff of smoke from the barrel after firing, played by the weapon.
void BarrelSmoke(engine::ParticleSystem& ps);
// Sparks of a gun's fire effect (a short run of `rate` a second once played).
void FireSparks(engine::ParticleSystem& ps, float rate, float size);
// A hit on a surface: a small spray in the surface's colour when it appears.
void Impact(engine::ParticleSystem& ps, const engine::Color& color);
// An explosion or a burst: a ball of particles once, when it appears or when
// played (`playOnAwake` false).
void Blast(engine::ParticleSystem& ps, const engine::Color& color, float size, int count, bool playOnAwake);
// A lasting cloud (smoke, fire): slow particles for as long as it lives.
void Cloud(engine::ParticleSystem& ps, const engine::Color& color, float size, float rate, float lifetime);
// Floating dust of the map's ambience, played now and then by its trigger.
void Dust(engine::ParticleSystem& ps);

}  // namespace content::effects
