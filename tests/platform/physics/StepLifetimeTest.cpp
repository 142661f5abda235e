// Bodies removed by contact hooks while a step reports its contacts: the rest
// of the step and the steps after go on for every other body.
#include <cmath>
#include <string>

#include "PhysicsFixture.h"
#include "platform/physics/Collision.h"

using namespace engine;
using engine::testing::PhysicsFixture;

namespace {

enum class Removal { DestroyObjectNow, DestroyObjectAtEndOfFrame, DestroyBodyNow, DisableBody, Deactivate };

// Removes the victim when it touches this collider, then, within the same
// hook, asks a query that syncs every body and adds a new ball.
class Remover : public Behaviour {
public:
    Removal removal = Removal::DestroyObjectNow;
    GameObject* victim = nullptr;
    int removals = 0;
    std::string queryHit;

    void OnCollisionEnter(const Collision& c) override { Touched(c.collider()->gameObject()); }
    void OnTriggerEnter(Collider& other) override { Touched(other.gameObject()); }

private:
    void Touched(GameObject* go) {
        if (go != victim || !victim) return;
        ++removals;
        victim = nullptr;
        switch (removal) {
            case Removal::DestroyObjectNow: DestroyImmediate(go); break;
            case Removal::DestroyObjectAtEndOfFrame: Destroy(go); break;
            case Removal::DestroyBodyNow: DestroyImmediate(go->GetComponent<Rigidbody>()); break;
            case Removal::DisableBody: go->GetComponent<Rigidbody>()->SetEnabled(false); break;
            case Removal::Deactivate: go->SetActive(false); break;
        }
        RaycastHit hit;
        if (Physics::Raycast(Vector3{-5, 20, 0}, Vector3::down(), hit, 40)) queryHit = hit.collider()->gameObject()->name();
        engine::testing::MakeBall("Late", Vector3{3, 2, 0});
    }
};

class StepLifetimeTest : public PhysicsFixture {
protected:
    void TearDown() override { Physics::SetAutoSyncTransforms(false); }
};

TEST_F(StepLifetimeTest, BodiesRemovedByContactHooksLeaveTheOthersSimulated) {
    struct Case {
        const char* name;
        bool trigger;  // a kinematic body entering a trigger, else a falling ball hitting the ground
        Removal removal;
    };
    const Case cases[] = {
        {"ball destroyed now", false, Removal::DestroyObjectNow},
        {"ball destroyed at end of frame", false, Removal::DestroyObjectAtEndOfFrame},
        {"ball's body destroyed", false, Removal::DestroyBodyNow},
        {"ball's body disabled", false, Removal::DisableBody},
        {"ball deactivated", false, Removal::Deactivate},
        {"kinematic destroyed now", true, Removal::DestroyObjectNow},
        {"kinematic destroyed at end of frame", true, Removal::DestroyObjectAtEndOfFrame},
        {"kinematic's body destroyed", true, Removal::DestroyBodyNow},
        {"kinematic deactivated", true, Removal::Deactivate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::SetAutoSyncTransforms(true);
        GameObject* ground = Ground();
        GameObject* zone = Box("Zone", Vector3{0, 3, 6}, Vector3{2, 2, 2});
        zone->GetComponent<Collider>()->SetIsTrigger(true);
        // Bodies listed before the victim and after it.
        Rigidbody* falling = Ball("Falling", Vector3{-5, 4, 0});
        Rigidbody* carrier = nullptr;
        GameObject* victim = nullptr;
        if (c.trigger) {
            victim = Box("Victim", Vector3{0, 3, 2}, Vector3{1, 1, 1});
            carrier = victim->AddComponent<Rigidbody>();
            carrier->SetIsKinematic(true);
        } else {
            victim = Ball("Victim", Vector3{0, 1.2f, 0})->gameObject();
        }
        GameObject* moverObject = Box("Mover", Vector3{-10, 0.5f, 0}, Vector3{1, 1, 1});
        auto* mover = moverObject->AddComponent<Rigidbody>();
        mover->SetIsKinematic(true);
        GameObject* still = Box("Still", Vector3{12, 0.5f, 12}, Vector3{1, 1, 1});
        still->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Remover* remover = (c.trigger ? zone : ground)->AddComponent<Remover>();
        remover->removal = c.removal;
        remover->victim = victim;

        float moverX = -10;
        float victimZ = 2;
        for (int frame = 0; frame < 150; ++frame) {
            moverX += 0.02f;
            mover->MovePosition(Vector3{moverX, 0.5f, 0});
            if (c.trigger && remover->removals == 0) {
                victimZ += 0.1f;
                carrier->MovePosition(Vector3{0, 3, victimZ});
            }
            Step();
        }
        ASSERT_EQ(remover->removals, 1);
        EXPECT_EQ(remover->queryHit, "Falling");
        // The others went on: the ball landed, the kinematic body followed its
        // targets, the idle one stayed, and the ball added in the hook fell too.
        EXPECT_NEAR(falling->transform()->position().y, 0.5f, 0.02f);
        EXPECT_FLOAT_EQ(moverObject->transform()->position().x, moverX);
        EXPECT_TRUE(still->transform()->position() == (Vector3{12, 0.5f, 12}));
        GameObject* late = GameObject::Find("Late");
        ASSERT_NE(late, nullptr);
        EXPECT_NEAR(late->transform()->position().y, 0.5f, 0.02f);
        if (c.removal == Removal::DisableBody || c.removal == Removal::DestroyBodyNow) {
            // What stays is a collider without a body: it no longer falls.
            const float y = victim->transform()->position().y;
            Step(20);
            EXPECT_EQ(victim->transform()->position().y, y);
        }

        for (GameObject* go : {ground, zone, falling->gameObject(), moverObject, still, late})
            DestroyImmediate(go);
        if (c.removal == Removal::DisableBody || c.removal == Removal::DestroyBodyNow ||
            c.removal == Removal::Deactivate)
            DestroyImmediate(victim);
        Step();
    }
}

}  // namespace

namespace {

// A client's body destroyed while another client on the same thread is the
// current one leaves its own world (not the current one's), so its steps go on.
TEST_F(StepLifetimeTest, ABodyDestroyedWhileAnotherClientIsCurrentLeavesItsOwnWorld) {
    Ground();
    Rigidbody* falling = Ball("Falling", Vector3{0, 4, 0});
    Rigidbody* gone = Ball("Gone", Vector3{3, 4, 0});
    Step(5);
    {
        Engine other{EngineOptions{2, "", false}};
        engine::testing::MakeBall("Other", Vector3{0, 4, 0});
        engine::testing::MakeBall("Another", Vector3{3, 4, 0});
        other.Tick(kStep);  // the other client has a world of its own
        DestroyImmediate(gone->gameObject());
        engine.MakeCurrent();
    }
    Step(150);
    EXPECT_NEAR(falling->transform()->position().y, 0.5f, 0.02f);
}

}  // namespace
