#include "PhysicsFixture.h"
#include "platform/physics/Collision.h"

using namespace engine;
using engine::testing::PhysicsFixture;

namespace {

// A player that dies (is removed now) when it touches anything, e.g. a kill volume's wall.
class DiesOnHit : public Behaviour {
public:
    void OnControllerColliderHit(const ControllerColliderHit&) override { DestroyImmediate(gameObject()); }
};

using ControllerLifetimeTest = PhysicsFixture;

}  // namespace

TEST_F(ControllerLifetimeTest, MoveAndSimpleMoveSurviveAHitCallbackThatDestroysTheController) {
    Ground();
    Box("Wall", Vector3{0, 1, 1.2f}, Vector3{4, 2, 0.2f});
    for (bool simple : {false, true}) {
        GameObject* go = GameObject::Create("Player");
        go->transform()->SetPosition(Vector3{0, 0.2f, 0});
        auto* cc = go->AddComponent<CharacterController>();
        cc->SetCenter(Vector3{0, 1, 0});
        go->AddComponent<DiesOnHit>();
        Ref<GameObject> alive(go);
        if (simple) {
            Step();  // SimpleMove reads the frame's delta time
            (void)cc->SimpleMove(Vector3{0, 0, 50});  // into the wall within the frame
        } else {
            const CollisionFlags flags = cc->Move(Vector3{0, -1, 0});
            EXPECT_EQ(flags & CollidedBelow, CollidedBelow);
        }
        EXPECT_FALSE(alive);
        Step();
    }
}
