#pragma once
// The physics service of a client: owns the physics world and steps it after
// each fixed-step pass, then reports triggers and collisions.

#include <memory>

#include "platform/core/Engine.h"

namespace engine {

class PhysicsWorld;

class PhysicsService final : public EngineService {
public:
    explicit PhysicsService(Engine& engine);
    ~PhysicsService() override;

    int order() const override { return -100; }
    void OnFixedStep(float fixedDeltaTime) override;

    PhysicsWorld& world() { return *world_; }

private:
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace engine
