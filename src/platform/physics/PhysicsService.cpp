/*
 * Ties the physics world's lifetime to an engine service, passes fixed steps on to it, and gives
 * other code access to the current engine's world.
 */
#include "platform/physics/PhysicsService.h"

#include "platform/physics/detail/PhysicsWorld.h"

namespace engine {

PhysicsService::PhysicsService(Engine& engine) : EngineService(engine), world_(std::make_unique<PhysicsWorld>()) {}

PhysicsService::~PhysicsService() = default;

void PhysicsService::OnFixedStep(float fixedDeltaTime) { world_->Step(fixedDeltaTime); }

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().GetService<PhysicsService>().world(); }

// Returns null when there is no current engine or it has no physics service, so teardown code need
// not assume either.
PhysicsWorld* PhysicsWorld::Find() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    PhysicsService* s = e->FindService<PhysicsService>();
    return s ? &s->world() : nullptr;
}

}  // namespace engine
