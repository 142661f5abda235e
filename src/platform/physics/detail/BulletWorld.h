#pragma once
// Bullet's dynamics world with the per-step walks that visit sleeping bodies
// for nothing cut short.

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class BulletWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Predicts where each dynamic body moves this step, as Bullet does, but
    // for the sleeping ones: they have no velocity and stay where they are
    // (a match's corpses mostly sleep).
    void predictUnconstraintMotion(btScalar timeStep) override;
};

}  // namespace engine::physics_detail
