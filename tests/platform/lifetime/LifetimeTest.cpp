/*
 * Runs each of eleven hooks against each of four targets, every pair in an engine of its own.
 * Build makes a small scene and puts an Actor on one object, and Trigger then drives the engine
 * until the wanted hook fires, except for the creation hooks, which fire inside Build. The hook
 * ends up in Actor::Act, which destroys the target and checks the result while game code is still
 * running. The test body then ticks once more and compares the count of live probes. The
 * thread-local tCase is how the hooks learn which case is running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/CallGame.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkService.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ExecuteEvents.h"

using namespace engine;

// One lifetime rule, wherever game code destroys something: the target is
// detached at once (every handle and search has lost it) while its memory
// stays until no game code runs, and it is freed by the end of the frame.
// Each case destroys one target from one hook or callback, checks both from
// inside it, then checks after the frame that the target was freed. The
// sanitizer build reports any read of freed memory on the way.

namespace {

enum class When {
    Awake,
    OnEnable,
    Start,
    Update,
    OnDisable,
    OnDestroy,
    Contact,
    AnimationEvent,
    UIClick,
    NetworkEvent,
    RoutineStep
};
enum class Target { Self, Sibling, Parent, Scene };

const char* Name(When w) {
    // Indexed by the enum value, so the strings must stay in the order of When.
    static const char* const names[] = {"Awake",   "OnEnable",        "Start",    "Update",        "OnDisable",   "OnDestroy",
                                        "contact", "animation event", "UI click", "network event", "routine step"};
    return names[static_cast<int>(w)];
}
const char* Name(Target t) {
    // Must stay in the order of Target, for the same reason.
    static const char* const names[] = {"itself", "a sibling", "the parent", "the whole scene"};
    return names[static_cast<int>(t)];
}

// Counts live instances: an instance is freed once its destructor has run.
class Probe : public Behaviour {
public:
    Probe() { ++live; }
    ~Probe() override { --live; }
    // Includes the Actor, which is a Probe as well.
    static thread_local int live;
    // Read after destruction to show that the memory still holds the object.
    int marker = 7;
};
thread_local int Probe::live = 0;

// The scene of one case: Parent with the children Self (the actor) and
// Sibling, and another root, Other; each carries a probe.
struct Case {
    When when;
    Target target;
    Scene* level = nullptr;
    GameObject* parent = nullptr;
    GameObject* self = nullptr;
    GameObject* sibling = nullptr;
    GameObject* other = nullptr;
    // Set by the first matching hook. It keeps Act from running twice and tells Trigger when to
    // stop ticking.
    bool acted = false;

    // Lists all objects the destruction must take along: the parent takes both children, so three,
    // and the scene all four.
    std::vector<GameObject*> Gone() const {
        switch (target) {
            case Target::Self: return {self};
            case Target::Sibling: return {sibling};
            case Target::Parent: return {parent, self, sibling};
            case Target::Scene: return {parent, self, sibling, other};
        }
        return {};
    }
};
thread_local Case* tCase = nullptr;

// Sends every hook and callback to Act with its own tag; Act ignores all but the one under test.
class Actor : public Probe, public net::IOnEventCallback {
public:
    void Awake() override {
        // The name must match the event in ClipWithEvent. Registering comes first because Act may
        // destroy this actor.
        RegisterMethod("Act", [this] { Act(When::AnimationEvent); });
        Act(When::Awake);
    }
    void OnEnable() override { Act(When::OnEnable); }
    void Start() override {
        // Started before Act, which destroys things in the Start case. The routine itself acts
        // only once it resumes in a later frame.
        StartCoroutine(Steps());
        Act(When::Start);
    }
    void Update() override { Act(When::Update); }
    void OnDisable() override { Act(When::OnDisable); }
    void OnDestroy() override {
        EXPECT_EQ(++destroys, 1) << "OnDestroy ran twice";
        Act(When::OnDestroy);
    }
    void OnTriggerEnter(Collider&) override { Act(When::Contact); }
    void OnEvent(const net::EventData&) override { Act(When::NetworkEvent); }

    Routine Steps() {
        co_await NextFrame();
        Act(When::RoutineStep);
    }

    int destroys = 0;

    // Does the destroying for the current case, once. It collects handles and raw pointers first,
    // destroys the target, then checks that handles and searches have lost it while the memory is
    // still intact.
    void Act(When when) {
        if (!tCase) return;  // the engine shutting down
        Case& c = *tCase;
        if (when != c.when || c.acted) return;
        // Set before destroying, because destruction can call this actor's hooks again while Act
        // is still running.
        c.acted = true;
        ASSERT_GT(GameCallDepth(), 0) << "the engine called game code without raising the depth";
        const std::vector<GameObject*> gone = c.Gone();
        std::vector<Ref<GameObject>> objects;
        std::vector<Ref<Transform>> transforms;
        std::vector<Ref<Probe>> probes;
        // The handles turn false on destruction, so only raw pointers can still reach the dead
        // probes for the checks below.
        std::vector<Probe*> raw;
        for (GameObject* go : gone) {
            objects.emplace_back(go);
            transforms.emplace_back(go->transform());
            for (Probe* p : go->GetComponents<Probe>()) {
                probes.emplace_back(p);
                raw.push_back(p);
            }
        }
        const int liveBefore = Probe::live;

        switch (c.target) {
            case Target::Self: DestroyImmediate(gameObject()); break;
            case Target::Sibling: DestroyImmediate(c.sibling); break;
            case Target::Parent: DestroyImmediate(c.parent); break;
            case Target::Scene: Engine::Current().UnloadScene(*c.level); break;
        }

        // Gone for every handle and every search at once ...
        for (const auto& r : objects) EXPECT_FALSE(r);
        for (const auto& r : transforms) EXPECT_FALSE(r);
        for (const auto& r : probes) EXPECT_FALSE(r);
        const std::vector<Probe*> found = FindObjectsOfType<Probe>(true);
        for (Probe* p : raw) EXPECT_EQ(std::count(found.begin(), found.end(), p), 0);
        for (GameObject* go : gone) EXPECT_EQ(GameObject::Find(go->name()), nullptr) << go->name();
        // Unloading takes the level itself away, so its root list is not asked in that case.
        if (c.target != Target::Scene) {
            const auto& roots = c.level->GetRootGameObjects();
            for (GameObject* go : gone) EXPECT_EQ(std::count(roots.begin(), roots.end(), go), 0);
        }
        // ... yet nothing is freed under the running code: the dead read as dead.
        EXPECT_EQ(Probe::live, liveBefore);
        for (Probe* p : raw) {
            EXPECT_EQ(p->marker, 7);
            EXPECT_TRUE(p->isDestroying());
        }
        EXPECT_EQ(marker, 7);
        // The actor is dying whenever the target includes Self. Destroying the sibling leaves it
        // alive, unless Act runs from OnDestroy, where Trigger has already destroyed the actor.
        EXPECT_EQ(isDestroying(), c.target != Target::Sibling || c.when == When::OnDestroy);
    }
};

std::shared_ptr<AnimatorController> ClipWithEvent() {
    auto controller = AnimatorController::Create("Fuse");
    auto clip = AnimationClip::Create("Burn", 1.0f, true);
    // At 0.05 s the event lies within a single 0.1 s tick of Trigger.
    clip->AddEvent({0.05f, "Act", 0, 0, ""});
    controller->AddLayer("Base Layer").AddState("Burn", clip);
    return controller;
}

void Build(Case& c) {
    Engine& engine = Engine::Current();
    c.level = &engine.CreateScene("Level");
    engine.SetActiveScene(*c.level);
    c.parent = GameObject::Create("Parent");
    c.self = GameObject::Create("Self");
    c.sibling = GameObject::Create("Sibling");
    c.other = GameObject::Create("Other");
    c.self->transform()->SetParent(c.parent->transform());
    c.sibling->transform()->SetParent(c.parent->transform());
    // Self gets no plain Probe, because the Actor added last is its probe; that makes four in all.
    for (GameObject* go : {c.parent, c.sibling, c.other}) go->AddComponent<Probe>();
    switch (c.when) {
        // No positions are set, so the trigger box and the sphere overlap from the start.
        case When::Contact: {
            c.self->AddComponent<BoxCollider>()->SetIsTrigger(true);
            c.other->AddComponent<SphereCollider>()->SetRadius(0.25f);
            c.other->AddComponent<Rigidbody>()->SetIsKinematic(true);
            break;
        }
        case When::AnimationEvent: c.self->AddComponent<Animator>()->SetController(ClipWithEvent()); break;
        case When::UIClick: c.self->AddComponent<ui::Button>(); break;
        default: break;
    }
    // Last: its Awake and OnEnable run here.
    Ref<Actor> actor(c.self->AddComponent<Actor>());
    // Held as a Ref and tested, because in the creation cases the actor may already be destroyed
    // here.
    if (c.when == When::NetworkEvent && actor) {
        net::NetworkService& network = net::Network();
        // Offline mode with a room lets the event raised in Trigger come back to this actor
        // without a server.
        network.SetOfflineMode(true);
        network.CreateRoom("solo");
        network.AddCallbackTarget(actor.get());
    }
    if (c.when == When::UIClick && actor) {
        // Captures the Ref, not a raw pointer, so a click after the actor's death finds null and
        // does nothing.
        actor->gameObject()->GetComponent<ui::Button>()->onClick.AddListener([actor] {
            if (Actor* a = actor.get()) a->Act(When::UIClick);
        });
    }
}

// Makes the hook under test fire. Disabling, destroying and clicking act within the call, while
// the other cases tick up to three frames and stop once Act has run; a routine step, for example,
// needs a frame for Start and a later one to resume.
void Trigger(Case& c, Engine& engine) {
    Actor* actor = c.self->GetComponent<Actor>();
    switch (c.when) {
        case When::Awake:
        case When::OnEnable: return;  // at creation
        case When::OnDisable: actor->SetEnabled(false); return;
        // Destroys the component alone; its object Self stays.
        case When::OnDestroy: DestroyImmediate(actor); return;
        case When::NetworkEvent:
            net::Network().RaiseEvent(1, net::NetValue(1), {net::ReceiverGroup::All});
            for (int frame = 0; frame < 3 && !c.acted; ++frame) engine.Tick(0.1f);
            return;
        case When::UIClick: {
            ui::PointerEventData click;
            ui::ExecuteEvents::Execute<ui::IPointerClickHandler>(c.self, click, &ui::IPointerClickHandler::OnPointerClick);
            return;
        }
        default:
            for (int frame = 0; frame < 3 && !c.acted; ++frame) engine.Tick(0.1f);
            return;
    }
}

TEST(Lifetime, WhatGameCodeDestroysIsGoneAtOnceAndFreedByTheEndOfTheFrame) {
    const When hooks[] = {When::Awake,   When::OnEnable,       When::Start,   When::Update,       When::OnDisable,
                          When::OnDestroy, When::Contact,    When::AnimationEvent, When::UIClick, When::NetworkEvent,
                          When::RoutineStep};
    const Target targets[] = {Target::Self, Target::Sibling, Target::Parent, Target::Scene};
    for (When when : hooks) {
        for (Target target : targets) {
            SCOPED_TRACE(std::string("destroying ") + Name(target) + " from " + Name(when));
            {
                std::optional<Engine> engine;
                engine.emplace(EngineOptions{1, "", false});
                Case c{when, target};
                tCase = &c;
                Build(c);
                // One probe per object; the actor is Self's.
                const int probes = 4;
                int gone = static_cast<int>(c.Gone().size());
                // Example: one sibling plus the actor makes 2 gone, so 2 of the 4 probes remain.
                // With the other targets the actor's object is already counted.
                if (when == When::OnDestroy && target == Target::Sibling) ++gone;  // the actor, destroyed alone
                // After the creation hooks the target is already destroyed, so the full count need
                // not hold and Trigger must not touch c.self.
                if (when != When::Awake && when != When::OnEnable) {
                    ASSERT_EQ(Probe::live, probes);
                    Trigger(c, *engine);
                }
                ASSERT_TRUE(c.acted);
                engine->Tick(0.02f);
                EXPECT_EQ(Probe::live, probes - gone) << "freed by the end of the frame";
                EXPECT_EQ(GameCallDepth(), 0);
                // Cleared before the scope ends: c is destroyed before the engine, whose shutdown
                // can still call hooks that read this pointer.
                tCase = nullptr;
            }
            // The engine is gone by now and must have freed the survivors too.
            EXPECT_EQ(Probe::live, 0);
        }
    }
}

}  // namespace
