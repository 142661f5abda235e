/*
 * Runs stages of Bullet's step over the list of non-static bodies, passing over those a stage has
 * nothing to do for. The stages are tied by activation state: the activation update, which Bullet
 * runs late in a step, settles which bodies the prediction and kinematic stages leave out next
 * time. Adding a static body sets a flag that sends the kinematic stage back to Bullet's own full
 * walk.
 */
#include "platform/physics/detail/BulletWorld.h"

namespace engine::physics_detail {

void BulletWorld::addRigidBody(btRigidBody* body) {
    if (body->isStaticObject()) staticBodyAdded_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body);
}

void BulletWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    if (body->isStaticObject()) staticBodyAdded_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void BulletWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
        // Velocities are integrated by the solver, not here.
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void BulletWorld::saveKinematicState(btScalar timeStep) {
    // A body that is static when added stays out of the non-static list, even if it is made
    // kinematic later. Once one has been added, only Bullet's walk over all collision objects is
    // sure to reach it; nothing here resets the flag.
    if (staticBodyAdded_) {
        btDiscreteDynamicsWorld::saveKinematicState(timeStep);
        return;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // The velocities Bullet derives for the next step from the move.
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
    }
}

void BulletWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    const bool continuous = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (continuous && body->getCcdSquareMotionThreshold() != 0 && body->isActive() &&
            !body->isStaticOrKinematicObject()) {
            // Bullet's routine takes an array and a count, so a single body goes in as an array of
            // one.
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
        } else {
            // A fraction of 1 means nothing cuts the motion short; without this, one left by an
            // earlier sweep would stay on the body.
            body->setHitFraction(1.f);
        }
    }
}

void BulletWorld::updateActivationState(btScalar timeStep) {
    const bool canSleep = !gDisableDeactivation && gDeactivationTime != btScalar(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const int state = body->getActivationState();
        // Neither the deactivation clock nor the state of these moves.
        if (state == DISABLE_DEACTIVATION) continue;
        const bool kinematic = body->isStaticOrKinematicObject();
        // With sleeping allowed, the code below would only set the same state again. With it
        // switched off, the body must go on and be woken.
        if (state == ISLAND_SLEEPING && kinematic && canSleep) continue;
        body->updateDeactivation(timeStep);
        if (body->wantsSleeping()) {
            if (kinematic) {
                body->setActivationState(ISLAND_SLEEPING);
            } else {
                // Wanting to sleep is only a request: Bullet's island pass grants it when the
                // whole island is ready, and a later update then clears the velocities.
                if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
                if (body->getActivationState() == ISLAND_SLEEPING) {
                    body->setAngularVelocity(btVector3(0, 0, 0));
                    body->setLinearVelocity(btVector3(0, 0, 0));
                }
            }
        } else {
            body->setActivationState(ACTIVE_TAG);  // never DISABLE_DEACTIVATION here (passed over above)
        }
    }
}

}  // namespace engine::physics_detail
