/*
 * Tests the calls an Animator makes to other components on its object: clip events, the IK pass
 * and root motion, and also its lookup of humanoid bones. Rig builds a three-layer controller with
 * the clips and flags these need, and the fixture attaches it to one body. Receiver, IKDriver and
 * Mover record what they are called with, so a test adds one of them, runs 0.1 s frames and
 * compares the record.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

class Receiver : public Behaviour {
public:
    void Awake() override {
        RegisterMethod("ReloadSound", [this] {
            // The current event is set during delivery and null outside it, so -1 would mark a
            // call that came without one.
            const AnimationEvent* e = AnimationEvent::current();
            sounds.push_back(e ? e->intParameter : -1);
        });
    }
    std::vector<int> sounds;
};

class IKDriver : public Behaviour {
public:
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        Animator* a = GetComponent<Animator>();
        // Goals are set for layer 1 alone, so that layer 0 can show that they are kept apart per
        // layer.
        if (layer == 1 && holdHand) {
            a->SetIKPosition(AvatarIKGoal::LeftHand, {1, 2, 3});
            a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.75f);
            a->SetLookAtPosition({0, 1.7f, 10});
            // The first value is read back as the look-at weight and the third as headWeight.
            a->SetLookAtWeight(1, 0.2f, 0.8f);
        }
    }
    bool holdHand = true;
    std::vector<int> layers;
};

class Mover : public Behaviour {
public:
    void OnAnimatorMove() override {
        ++calls;
        // Records the step but does not apply it, so the body stays where it is while this
        // component is present.
        last = GetComponent<Animator>()->deltaPosition();
    }
    int calls = 0;
    Vector3 last;
};

std::shared_ptr<AnimatorController> Rig() {
    auto c = AnimatorController::Create("Rig");
    auto reloadClip = AnimationClip::Create("Reload", 1.0f, true);
    // The third value is what arrives as intParameter: 0 here and 1 for the later event, which
    // tells them apart in the record.
    reloadClip->AddEvent({0.25f, "ReloadSound", 0, 0, ""});
    reloadClip->AddEvent({0.5f, "ReloadSound", 1, 0, ""});
    auto walk = AnimationClip::Create("Walk", 1.0f, true);
    // 2 units per second along z, which is 0.2 per 0.1 s frame.
    walk->rootVelocity = {0, 0, 2};
    auto& base = c->AddLayer("Base Layer");
    base.ikPass = true;
    // The first state added is the one the layer starts in, so Walk plays without a call to Play.
    base.AddState("Walk", walk);
    base.AddState("Reload", reloadClip);
    auto& upper = c->AddLayer("Upper");
    upper.ikPass = true;
    upper.defaultWeight = 1;
    upper.AddState("Empty", 1.0f, true);
    // Has no IK pass, so OnAnimatorIK is not called for layer 2.
    c->AddLayer("Hits").AddState("None", 1.0f, true);
    return c;
}

class CallbacksTest : public ::testing::Test {
protected:
    CallbacksTest() {
        body = GameObject::Create("Body");
        animator = body->AddComponent<Animator>();
        animator->SetController(Rig());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(0.1f);
    }
    Engine engine{EngineOptions{1, "", false}};
    GameObject* body = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(CallbacksTest, AnimationEventsCallTheirMethodOncePerPass) {
    auto* r = body->AddComponent<Receiver>();
    animator->Play("Reload", 0, 0.0f);
    Frames(3);  // 0 .. 0.3: the event at 0.25
    EXPECT_EQ(r->sounds, (std::vector<int>{0}));
    Frames(10);  // to 1.3: 0.5 then, after the loop, 0.25 again
    EXPECT_EQ(r->sounds, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(AnimationEvent::current(), nullptr);

    animator->fireEvents = false;
    // Runs from 1.3 to 1.8 and so crosses the event at 1.5, which must go unheard while fireEvents
    // is off.
    Frames(5);
    EXPECT_EQ(r->sounds.size(), 3u);

    // Nobody to receive it: an error, no crash.
    animator->fireEvents = true;
    r->SetEnabled(false);
    Destroy(r);
    // Runs from 1.8 to 1.9, where no event lies. The ten frames after the capture starts reach 2.9
    // and cross 2.25 and 2.5 with no receiver left.
    Frames(1);
    LogCapture logs;
    Frames(10);
    EXPECT_GE(logs.Count("has no receiver"), 1);
}

TEST_F(CallbacksTest, IKPassRecordsGoalsPerLayer) {
    auto* ik = body->AddComponent<IKDriver>();
    Frames(1);
    EXPECT_EQ(ik->layers, (std::vector<int>{0, 1}));  // only the IK layers
    const AnimatorIKFrame& upper = animator->GetIKFrame(1);
    EXPECT_EQ(upper.goals[static_cast<int>(AvatarIKGoal::LeftHand)].position, (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(upper.goals[static_cast<int>(AvatarIKGoal::LeftHand)].positionWeight, 0.75f);
    EXPECT_FLOAT_EQ(upper.lookAt.weight, 1.0f);
    EXPECT_FLOAT_EQ(upper.lookAt.headWeight, 0.8f);
    EXPECT_FLOAT_EQ(animator->GetIKFrame(0).goals[2].positionWeight, 0.0f);
    EXPECT_EQ(upper.frame, 1);

    // Goals last one pass: released when the callback stops setting them.
    ik->holdHand = false;
    Frames(1);
    EXPECT_FLOAT_EQ(animator->GetIKFrame(1).goals[static_cast<int>(AvatarIKGoal::LeftHand)].positionWeight, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetIKFrame(1).lookAt.weight, 0.0f);
}

TEST_F(CallbacksTest, RootMotionMovesOrGoesToTheCallback) {
    animator->applyRootMotion = true;
    body->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Frames(2);
    // Two frames of 0.2 give 0.4.
    EXPECT_NEAR(body->transform()->position().x, 0.4f, 1e-4f);  // forward is +x after the turn
    EXPECT_NEAR(animator->velocity().x, 2.0f, 1e-4f);

    auto* mover = body->AddComponent<Mover>();
    Frames(1);
    EXPECT_EQ(mover->calls, 1);
    // The callback is handed the 0.2 of this frame, already turned into world space, while the
    // body keeps its 0.4.
    EXPECT_NEAR(mover->last.x, 0.2f, 1e-4f);
    EXPECT_NEAR(body->transform()->position().x, 0.4f, 1e-4f);  // the callback moves it, not the animator
}

TEST_F(CallbacksTest, HumanoidBonesById) {
    GameObject* hips = GameObject::Create("mixamorig:Hips");
    hips->transform()->SetParent(body->transform());
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(hips->transform());
    EXPECT_FALSE(animator->isHuman());
    // Returns the number of bones found. A name with a prefix before a colon is matched as well as
    // a plain one.
    EXPECT_EQ(animator->BindHumanoidBones(), 2);
    EXPECT_TRUE(animator->isHuman());
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Hips), hips->transform());
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), head->transform());
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::RightHand), nullptr);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LastBone), nullptr);
    // After the bone's object is destroyed the lookup has to give null, not the transform it bound
    // earlier.
    DestroyImmediate(head);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), nullptr);
}
