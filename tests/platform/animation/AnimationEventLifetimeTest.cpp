/*
 * Runs animation callbacks that destroy, remove or swap what is being played while the delivery is
 * still going on, or that throw. Fuse builds a controller whose clip carries two events, and small
 * Behaviours register the method those events name in Awake and do the damage there. Time moves in
 * 0.1 s ticks, so the second tick runs from 0.1 to 0.2 s and crosses the events. Where a further
 * tick follows, it shows that the engine holds on to nothing that has gone.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

// Destroys its own object now from the event, like a grenade whose fuse clip ends.
class SelfDestroyer : public Behaviour {
public:
    void Awake() override {
        RegisterMethod("Explode", [this] { DestroyImmediate(gameObject()); });
    }
};

class Listener : public Behaviour {
public:
    void Awake() override {
        RegisterMethod("Explode", [this] { ++heard; });
        // Throws an int, which a handler for std::exception alone would let through.
        RegisterMethod("Throw", [] { throw 42; });
    }
    int heard = 0;
};

std::shared_ptr<AnimatorController> Fuse(const char* event) {
    auto c = AnimatorController::Create("Fuse");
    auto clip = AnimationClip::Create("Burn", 1.0f, true);
    clip->AddEvent({0.15f, event, 0, 0, ""});
    clip->AddEvent({0.18f, event, 1, 0, ""});  // same frame: delivered after the first
    c->AddLayer("Base Layer").AddState("Burn", clip);
    return c;
}

}  // namespace

TEST(AnimationEventLifetime, EventThatDestroysItsObjectStopsDelivery) {
    Engine engine{EngineOptions{1, "", false}};
    GameObject* go = GameObject::Create("Grenade");
    // A Ref turns false once its object is destroyed, so it can be tested after the ticks, when
    // the raw go pointer must not be used.
    Ref<GameObject> alive(go);
    go->AddComponent<Animator>()->SetController(Fuse("Explode"));
    go->AddComponent<SelfDestroyer>();
    go->AddComponent<Listener>();  // after the destroyer: must not be reached through freed memory
    engine.Tick(0.1f);
    // Passes 0.15 and 0.18 in one step, so the first event destroys the object while the second is
    // still due.
    engine.Tick(0.1f);
    EXPECT_FALSE(alive);
    engine.Tick(0.1f);
}

TEST(AnimationEventLifetime, AnyExceptionFromAnEventIsLoggedAndContained) {
    Engine engine{EngineOptions{1, "", false}};
    GameObject* go = GameObject::Create("Thrower");
    go->AddComponent<Animator>()->SetController(Fuse("Throw"));
    go->AddComponent<Listener>();
    LogCapture logs;
    EXPECT_NO_THROW(engine.Tick(0.1f));
    EXPECT_NO_THROW(engine.Tick(0.1f));
    EXPECT_GE(logs.Count("Throw"), 1);
}

namespace {

// Drops the animator (and with it the only owner of the controller and clip).
class AnimatorRemover : public Behaviour {
public:
    void Awake() override {
        RegisterMethod("Explode", [this] { DestroyImmediate(GetComponent<Animator>()); });
    }
};

// Removes the playing legacy clip from its own event.
class ClipRemover : public Behaviour {
public:
    void Awake() override {
        RegisterMethod("Explode", [this] { GetComponent<Animation>()->RemoveClip("Burn"); });
    }
};

}  // namespace

TEST(AnimationEventLifetime, EventThatDropsTheLastOwnerOfItsClip) {
    Engine engine{EngineOptions{1, "", false}};
    GameObject* go = GameObject::Create("Body");
    go->AddComponent<Animator>()->SetController(Fuse("Explode"));
    go->AddComponent<AnimatorRemover>();
    engine.Tick(0.1f);
    engine.Tick(0.1f);
    // Here the object itself survives and just the component goes, so go may still be used after
    // the event.
    EXPECT_EQ(go->GetComponent<Animator>(), nullptr);
    engine.Tick(0.1f);
}

TEST(AnimationEventLifetime, LegacyEventThatRemovesItsOwnClip) {
    Engine engine{EngineOptions{1, "", false}};
    GameObject* go = GameObject::Create("Body");
    auto* anim = go->AddComponent<Animation>();
    auto clip = AnimationClip::Create("Burn", 1.0f, false);
    clip->AddEvent({0.15f, "Explode", 0, 0, ""});
    anim->AddClip(clip);
    // Gives up the test's own reference. If it were kept, RemoveClip could not release the clip
    // while its event is running.
    clip.reset();
    go->AddComponent<ClipRemover>();
    ASSERT_TRUE(anim->Play("Burn"));
    engine.Tick(0.1f);
    engine.Tick(0.1f);
    EXPECT_EQ(anim->GetState("Burn"), nullptr);
    engine.Tick(0.1f);
}

namespace {

// Has one layer where the controllers it replaces have two, so an update that went on to layer 1
// after the swap would run past the end.
std::shared_ptr<AnimatorController> Rifle() {
    auto c = AnimatorController::Create("Rifle");
    c->AddLayer("Base Layer").AddState("Aim", 1.0f, true);
    return c;
}

// Swaps the animator to the rifle from its state's update, then keeps using itself.
class SwapOnUpdate : public StateMachineBehaviour {
public:
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo&, int) override {
        // The counter is raised before SetController is called, so no member is touched once the
        // swap has dropped the controller this behaviour belongs to.
        if (swapped++ == 0) animator.SetController(Rifle());
    }
    int swapped = 0;
};

// The event of the weapon-draw clip switches the animator to the new weapon's controller.
class SwapOnEvent : public Behaviour {
public:
    void Awake() override {
        RegisterMethod("Explode", [this] { GetComponent<Animator>()->SetController(Rifle()); });
    }
};

}  // namespace

TEST(AnimationEventLifetime, ControllerSwappedFromItsOwnCallbacks) {
    for (bool fromEvent : {false, true}) {
        Engine engine{EngineOptions{1, "", false}};
        GameObject* go = GameObject::Create("Soldier");
        auto* animator = go->AddComponent<Animator>();
        if (fromEvent) {
            auto pistol = Fuse("Explode");
            pistol->AddLayer("Upper").AddState("Idle", 1.0f, true);  // a layer after the one that swaps
            animator->SetController(pistol);
            go->AddComponent<SwapOnEvent>();
        } else {
            auto pistol = AnimatorController::Create("Pistol");
            pistol->AddLayer("Base Layer").AddState("Draw", 1.0f, true).AddBehaviour<SwapOnUpdate>();
            pistol->AddLayer("Upper").AddState("Idle", 1.0f, true);
            // The local pointer ends with this block, so during the ticks the test holds no
            // reference to the old controller.
            animator->SetController(pistol);
        }
        // In the event round the swap comes in the second tick, which leaves two more to run on
        // the new controller.
        for (int i = 0; i < 4; ++i) engine.Tick(0.1f);
        ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
        EXPECT_EQ(animator->runtimeAnimatorController()->name(), "Rifle") << fromEvent;
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Aim")) << fromEvent;
    }
}
