#pragma once
// Bullet's dynamics world with the per-step walks that visit sleeping bodies
// for nothing cut short.

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Every override does what Bullet's own does, body for body, in the same
// order; each only leaves out the bodies for which Bullet's walk changes
// nothing (idle kinematic bones and sleeping corpses, most of a match's bodies).
class BulletWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;

protected:
    // Predicts where each dynamic body moves this step, as Bullet does, but
    // for the sleeping ones: they have no velocity and stay where they are
    // (a match's corpses mostly sleep).
    void predictUnconstraintMotion(btScalar timeStep) override;
    // Bullet walks every object of the world (static colliders included) for
    // the kinematic bodies; they are all in the list of non-static bodies
    // unless one was added static, which the walk then falls back to.
    void saveKinematicState(btScalar timeStep) override;
    // Bullet predicts every awake dynamic body's motion here only to compare
    // it with the body's continuous-collision threshold: bodies without one
    // only have their hit fraction reset.
    void createPredictiveContacts(btScalar timeStep) override;
    // Bodies whose activation Bullet never changes are passed over: those
    // that never sleep, and kinematic ones already asleep.
    void updateActivationState(btScalar timeStep) override;

private:
    // A rigid body was added as a static object: it is not in the list of
    // non-static bodies, yet may be made kinematic later.
    bool staticBodyAdded_ = false;
};

}  // namespace engine::physics_detail
