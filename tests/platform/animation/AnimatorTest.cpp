/*
 * Drives an Animator in fixed steps of 0.1 s and checks its state, normalised time, transition and
 * parameters against values worked out by hand. Most cases use the fixture, which starts an
 * engine, puts one animator on an object and gives it a fresh weapon controller; a behaviour
 * attached to some states writes entries and exits to the fixture's log. Time moves either through
 * engine ticks or through the animator's own Update, where a step of 0 applies pending requests
 * without advancing a state. The other cases load controllers from JSON and check that the
 * engine's per-frame Update pass leaves animators out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

// Points at the running fixture's log and is null outside a fixture, where Note drops its entries.
// It is thread-local, so callbacks are recorded only on the thread that built the fixture.
thread_local std::vector<std::string>* gLog = nullptr;

// Records the state callbacks of the state it is attached to.
class Recorder : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override { Note("enter", s, layer); }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int layer) override { Note("exit", s, layer); }
    // The counter is static, so the recorders on different states add to the same number. The
    // fixture sets it back to 0 for each test.
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int) override { ++updates; (void)s; }
    static thread_local int updates;

private:
    static void Note(const char* what, const AnimatorStateInfo& s, int layer) {
        if (!gLog) return;
        // State info is asked about names rather than giving one, so a state outside these three
        // is logged as "?". The last test relies on this for its added state "Inspect".
        const char* name = s.IsName("Idle") ? "Idle" : s.IsName("Fire") ? "Fire" : s.IsName("Reload") ? "Reload" : "?";
        gLog->push_back(std::string(what) + " " + name + " " + std::to_string(layer));
    }
};
thread_local int Recorder::updates = 0;

// Idle (1 s, loops) -> Fire (0.5 s) on the trigger "Shoot" at exit time 0.75
// with a cross-fade of 0.2 of Idle's length; Fire -> Idle at its end over 0.1 s.
std::shared_ptr<AnimatorController> Weapon() {
    // State and transition targets are indices in order of adding: 0 is Idle, 1 is Fire, 2 is
    // Reload. Tests reach into the states by these numbers, so a new state belongs after them.
    auto c = AnimatorController::Create("Weapon");
    c->AddParameter("Shoot", AnimatorControllerParameterType::Trigger);
    c->AddParameter("Reloading", AnimatorControllerParameterType::Bool);
    // The default of 1 lets Reload run at its own pace until a test sets another value.
    c->AddParameter("ReloadSpeed", AnimatorControllerParameterType::Float).defaultFloat = 1.0f;
    c->AddParameter("GunType", AnimatorControllerParameterType::Int);
    auto& base = c->AddLayer("Base Layer");
    auto& idle = base.AddState("Idle", 1.0f, true);
    idle.tag = "calm";
    idle.AddBehaviour<Recorder>();
    auto& fire = base.AddState("Fire", 0.5f, false);
    fire.AddBehaviour<Recorder>();
    // Reload carries no recorder, so entering or leaving it adds nothing to the log by itself.
    auto& reload = base.AddState("Reload", 2.0f, false);
    reload.speedParameter = "ReloadSpeed";
    auto& toFire = base.states[0].AddTransition(1);
    toFire.hasExitTime = true;
    toFire.exitTime = 0.75f;
    // Without hasFixedDuration the duration is a fraction of the source state's length: 0.2 of
    // Idle's 1 s is 0.2 s.
    toFire.duration = 0.2f;
    toFire.AddCondition(AnimatorConditionMode::If, 0, "Shoot");
    auto& back = base.states[1].AddTransition(0);
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    back.duration = 0.1f;
    // Makes the 0.1 mean seconds. As a fraction of Fire's 0.5 s it would be a fade of only 0.05 s.
    back.hasFixedDuration = true;
    // Leads to Reload from whichever state is playing, with no fade, so the switch is complete
    // within one update.
    base.AddAnyStateTransition(2).AddCondition(AnimatorConditionMode::If, 0, "Reloading").duration = 0;
    // The condition is a bool that stays true, unlike a trigger, which is used up. Without this
    // line Reload would qualify as its own target and start again while the bool is on.
    base.anyStateTransitions.back().canTransitionToSelf = false;
    auto& upper = c->AddLayer("Upper");
    // The first state added is where the layer rests, so Upper plays "Empty" until a test asks for
    // "Equip".
    upper.AddState("Empty", 1.0f, true);
    upper.AddState("Equip", 0.4f, false);
    return c;
}

// Each test gets its own engine, animator and controller, so edits to the controller's states or
// parameters do not reach the next test.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        // The members are already built when this body runs, so the engine exists before the
        // object is created and the log is ready before a callback can write to it.
        gLog = &log;
        Recorder::updates = 0;
        animator = GameObject::Create("Gun")->AddComponent<Animator>();
        animator->SetController(Weapon());
    }
    // The log is declared after the engine and is therefore destroyed before it. Clearing the
    // pointer first keeps a callback during the engine's teardown from writing to a dead vector.
    ~AnimatorTest() override { gLog = nullptr; }
    void Frames(int n) {
        // The expected times in the tests are multiples of this step, so changing it changes
        // nearly all of them. One tick is 0.1 of Idle, 0.2 of Fire and 0.05 of Reload at normal
        // speed.
        for (int i = 0; i < n; ++i) engine.Tick(0.1f);
    }
    Engine engine{EngineOptions{1, "", false}};
    Animator* animator = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(AnimatorTest, TriggerWaitsForExitTimeThenCrossFades) {
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"enter Idle 0"}));
    animator->SetTrigger("Shoot");
    Frames(5);  // Idle at 0.6: the exit time has not come
    EXPECT_FALSE(animator->IsInTransition(0));
    // A trigger stays set while its transition is held back by the exit time; only the transition
    // that takes it clears it.
    EXPECT_TRUE(animator->GetBool("Shoot"));
    Frames(2);  // passes 0.75 between 0.7 and 0.8
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_FALSE(animator->GetBool("Shoot"));  // used by the transition

    AnimatorStateInfo current = animator->GetCurrentAnimatorStateInfo(0);
    AnimatorStateInfo next = animator->GetNextAnimatorStateInfo(0);
    EXPECT_TRUE(current.IsName("Idle"));
    EXPECT_TRUE(current.IsTag("calm"));
    // The fade starts on the tick that reaches 0.8, and the 0.05 past the exit time is not passed
    // on: Fire begins at exactly 0.
    EXPECT_NEAR(current.normalizedTime, 0.8f, 1e-4f);
    EXPECT_TRUE(next.IsName("Fire"));
    // A state answers both to its short name and to its path with the layer in front, and each has
    // a hash of its own.
    EXPECT_TRUE(next.IsName("Base Layer.Fire"));
    EXPECT_EQ(next.fullPathHash, Animator::StringToHash("Base Layer.Fire"));
    EXPECT_EQ(next.shortNameHash, Animator::StringToHash("Fire"));
    EXPECT_FLOAT_EQ(next.length, 0.5f);
    EXPECT_FLOAT_EQ(next.normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetAnimatorTransitionInfo(0).duration, 0.2f);

    Frames(1);  // half-way: both states advance
    EXPECT_NEAR(animator->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-4f);
    // Each state advances by its own length: 0.1 s is 0.2 of Fire but 0.1 of Idle, which goes from
    // 0.8 to 0.9.
    EXPECT_NEAR(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.9f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fire"));
    // Fire keeps the time it gathered during the fade, two ticks of 0.2, and does not restart when
    // it becomes the current state.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
    // With no transition running there is no next state, and the info comes back with a hash of 0.
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).fullPathHash, 0);
    // The new state is entered when the fade starts and the old one is left when it ends, so the
    // entry comes before the exit.
    EXPECT_EQ(log, (std::vector<std::string>{"enter Idle 0", "enter Fire 0", "exit Idle 0"}));

    // From 0.4, three ticks of 0.2 bring Fire to 1.0, its exit time. That transition has no
    // condition, so time alone starts it.
    Frames(3);  // Fire reaches its end: back to Idle over 0.1 s
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Idle"));
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_GT(Recorder::updates, 10);
}

TEST_F(AnimatorTest, AnyStateBoolAndSpeedParameter) {
    Frames(1);
    animator->SetBool(Animator::StringToHash("Reloading"), true);
    animator->SetFloat("ReloadSpeed", 4.0f);  // 2 s clip in 0.5 s
    Frames(1);
    AnimatorStateInfo s = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(s.IsName("Reload"));
    // The length stays that of the clip; the parameter shows up in the multiplier alone.
    EXPECT_FLOAT_EQ(s.length, 2.0f);
    EXPECT_FLOAT_EQ(s.speedMultiplier, 4.0f);
    Frames(2);  // no restart while the bool stays on: it may not go to itself
    // Each tick adds 0.1 s x 4 / 2 s = 0.2. Reload was entered at 0, so two ticks give 0.4, and a
    // restart would have shown a smaller value.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-4f);
    // The animator's own speed multiplies with the state's parameter: 0.1 s x 0.5 x 4 / 2 s = 0.1
    // a tick, so two more ticks lead from 0.4 to 0.6.
    animator->speed = 0.5f;
    Frames(2);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-4f);
}

TEST_F(AnimatorTest, TheSpeedParameterIsReadByItsCurrentName) {
    // The test keeps its own handle on the controller so that it can edit a state while the
    // animator is playing it.
    auto c = Weapon();
    c->AddParameter("FastReload", AnimatorControllerParameterType::Float).defaultFloat = 2.0f;
    animator->SetController(c);
    animator->SetBool("Reloading", true);
    animator->SetFloat("ReloadSpeed", 4.0f);
    Frames(2);
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Reload"));
    ASSERT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).speedMultiplier, 4.0f);
    struct Case {
        const char* name;
        float multiplier;
    };
    // A name that is absent, empty or not a float gives a multiplier of 1, so the state runs at
    // normal speed instead of stopping or keeping the last value. The final row shows that such a
    // name does not disturb the value set earlier.
    const Case cases[] = {
        {"FastReload", 2.0f},   // another float
        {"GunType", 1.0f},      // an int does not scale the speed
        {"Missing", 1.0f},
        {"", 1.0f},
        {"ReloadSpeed", 4.0f},  // back to the first
    };
    AnimatorState& reload = c->layer(0).states[2];
    for (const Case& k : cases) {
        // The state is changed in place, with neither RefreshHashes nor SetController, and the
        // next update must already follow the new name.
        reload.speedParameter = k.name;
        const float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
        animator->Update(0.1f);
        const AnimatorStateInfo s = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_FLOAT_EQ(s.speedMultiplier, k.multiplier) << k.name;
        // The multiplier has to move the state as well as be reported. With "FastReload" a step of
        // 0.1 s adds 0.05 x 2 = 0.1.
        EXPECT_NEAR(s.normalizedTime - before, 0.05f * k.multiplier, 1e-4f) << k.name;  // 2 s clip
    }

    // Another controller with its parameters in another order.
    auto other = AnimatorController::Create("Other");
    // "Pad" takes the first place, so "ReloadSpeed" has a different index than in the weapon
    // controller. A look-up kept from the old controller would read a wrong slot, and a result of
    // 9 would point to "Pad".
    other->AddParameter("Pad", AnimatorControllerParameterType::Float).defaultFloat = 9.0f;
    other->AddParameter("ReloadSpeed", AnimatorControllerParameterType::Float).defaultFloat = 3.0f;
    other->AddLayer("Base Layer").AddState("Reload", 2.0f, true).speedParameter = "ReloadSpeed";
    animator->SetController(other);
    animator->Update(0.1f);
    // The value is this controller's default of 3, not the 4 set while the previous controller was
    // in use.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).speedMultiplier, 3.0f);
}

TEST_F(AnimatorTest, ARenamedConditionReadsItsNewParameterAfterRefreshHashes) {
    auto c = Weapon();
    c->AddParameter("Empty", AnimatorControllerParameterType::Bool);
    // The any-state transition to Reload now waits for the bool "Empty" instead of "Reloading".
    // This is a parameter that happens to share its name with a state of the upper layer.
    c->layer(0).anyStateTransitions.back().conditions.back().parameter = "Empty";
    // Conditions are matched by stored hashes, so after a direct change of the name they are
    // refreshed before the animator takes the controller.
    c->RefreshHashes();
    animator->SetController(c);
    Frames(1);
    animator->SetBool("Reloading", true);
    Frames(1);
    // The old parameter is on and still exists, but no condition reads it, so Idle goes on.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->SetBool("Empty", true);
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Reload"));
}

TEST_F(AnimatorTest, PlayAndCrossFadeInNormalisedAndFixedTime) {
    animator->Play("Fire", 0, 0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // takes effect at the update
    // A step of 0 carries out the request and adds no time, so the start offset can be read back
    // exactly.
    animator->Update(0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fire"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    animator->PlayInFixedTime("Fire", 0, 0.1f);  // 0.1 s of a 0.5 s state
    animator->Update(0);
    // The fixed-time variant takes seconds: 0.1 s / 0.5 s = 0.2.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f);

    // Without a start time, Play leaves a state that is already current alone. The update then
    // adds 0.1 / 0.5, from 0.2 to 0.4; a restart would have given 0.2.
    animator->Play("Fire");  // already playing: nothing
    animator->Update(0.1f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-5f);

    // 0.5 of Fire's 0.5 s = 0.25 s; Idle starts at 0.3.
    animator->CrossFade("Idle", 0.5f, 0, 0.3f);
    animator->Update(0);
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(animator->GetAnimatorTransitionInfo(0).duration, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.3f);

    // A new cross-fade while one runs starts from its destination.
    animator->CrossFadeInFixedTime(Animator::StringToHash("Base Layer.Fire"), 0.4f, 0, 0.25f, 0.5f);
    animator->Update(0);
    // The interrupted fade was on its way to Idle, so Idle becomes the source of the new one and
    // Fire, the earlier source, its destination.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Fire"));
    // The offset is in seconds here: 0.25 s of Fire's 0.5 s is 0.5. The last argument is separate
    // and starts the fade itself half-way, as the next check shows.
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(animator->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f);

    // Layer -1 finds the layer that has the state; unknown states are ignored.
    animator->Play("Equip");
    animator->Play("NoSuchState");
    animator->Update(0);
    // Equip plays although this layer's weight was never raised from 0: the weight does not decide
    // whether a layer's states run.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Upper.Equip"));
    EXPECT_TRUE(animator->HasState(1, Animator::StringToHash("Equip")));
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Equip")));
}

TEST_F(AnimatorTest, ParametersLayersAndManualUpdateWhileDisabled) {
    animator->SetInteger("GunType", 3);
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("GunType")), 3);
    // A setter of the wrong type does not convert. The int keeps its 3 rather than becoming 1.
    animator->SetFloat("GunType", 1.0f);  // wrong type: warned, unchanged
    EXPECT_EQ(animator->GetInteger("GunType"), 3);
    animator->SetFloat("Missing", 1.0f);  // unknown: warned
    // Setting an unknown name must not create the parameter.
    EXPECT_FALSE(animator->HasParameter(Animator::StringToHash("Missing")));
    animator->SetTrigger("Shoot");
    animator->ResetTrigger("Shoot");
    EXPECT_FALSE(animator->GetBool("Shoot"));

    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);
    EXPECT_EQ(animator->GetLayerName(1), "Upper");
    // An added layer starts with weight 0, while the base layer counts fully without being set.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
    animator->SetLayerWeight(1, 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);

    // A disabled animator is not updated by the frame but can be advanced by hand.
    animator->keepAnimatorStateOnDisable = true;
    animator->SetEnabled(false);
    Frames(3);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    animator->speed = 5.0f;
    for (int i = 0; i < 4; ++i) animator->Update(1.0f);
    // Four steps of 1 s at speed 5 are 20 s of a 1 s loop. The normalised time of a looping state
    // counts the loops and does not wrap back to 0 at the end of each.
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

// A bad entry costs only itself or falls back to a default, while a text that is no JSON object
// yields no controller at all.
TEST(AnimatorController, ReadsJsonAndSkipsBadEntries) {
    Engine engine{EngineOptions{1, "", false}};
    LogCapture logs;
    const char* text = R"({
      "name": "Body",
      "parameters": [ {"name": "Hit", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 0.5},
                      {"name": "Odd", "type": "vector"} ],
      "clips": [ {"name": "Run", "length": 0.8, "loop": true, "rootVelocity": [0, 0, 3],
                  "events": [ {"time": 0.2, "function": "Step", "int": 1} ]} ],
      "layers": [ {"name": "Base Layer", "defaultState": "Move",
        "states": [ {"name": "Move", "clip": "Run"},
                    {"name": "Right Hit", "length": 0.3, "tag": "hit",
                     "transitions": [ {"to": "Move", "hasExitTime": true, "exitTime": 1, "duration": 0.1},
                                      {"to": "Nowhere"} ]} ],
        "anyState": [ {"to": "Right Hit", "duration": 0, "conditions": [ {"parameter": "Hit", "mode": "If"} ]} ]} ]
    })";
    auto c = AnimatorController::FromJson(text, "Body");
    ASSERT_NE(c, nullptr);
    // "Odd" has a type the reader does not know and is left out; the other two keep their order,
    // so "Speed" is at index 1.
    EXPECT_EQ(c->parameters().size(), 2u);
    EXPECT_FLOAT_EQ(c->parameters()[1].defaultFloat, 0.5f);
    ASSERT_EQ(c->layers().size(), 1u);
    const auto& states = c->layers()[0].states;
    ASSERT_EQ(states.size(), 2u);
    // The state says nothing about looping itself; it takes this from its clip "Run".
    EXPECT_TRUE(states[0].loop);
    EXPECT_EQ(states[0].motion->events().size(), 1u);
    // Right Hit keeps the transition to "Move" and loses the one whose target is no state of the
    // layer.
    EXPECT_EQ(states[1].transitions.size(), 1u);
    EXPECT_GE(logs.Warnings(), 2);  // the odd parameter and the transition to nowhere

    auto* a = GameObject::Create("Body")->AddComponent<Animator>();
    a->SetController(c);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.5f);
    a->SetTrigger("Hit");
    engine.Tick(0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("hit"));

    // Wrong kinds inside keep their defaults.
    auto odd = AnimatorController::FromJson(
        R"({"clips": [{"name": "C", "length": "long", "rootVelocity": [1, "x", 2]}],
            "layers": [{"states": [{"name": "S", "clip": "C", "speed": [1]}, 5]}]})",
        "Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_FLOAT_EQ(odd->layers()[0].states[0].clipLength(), 1.0f);
    EXPECT_FLOAT_EQ(odd->layers()[0].states[0].speed, 1.0f);
    // One component of the wrong kind discards the whole vector, so the valid 1 and 2 are not
    // kept.
    EXPECT_EQ(odd->layers()[0].states[0].motion->rootVelocity, Vector3::zero());

    EXPECT_EQ(AnimatorController::FromJson("{ not json", "Broken"), nullptr);
    EXPECT_EQ(AnimatorController::FromJson("[1, 2]", "List"), nullptr);
    // The capture has been running since the start of the test, so the total also shows that the
    // skipped entries and wrong kinds above count as less than errors.
    EXPECT_EQ(logs.Errors(), 2);
}

namespace {
// The animation service advances animators; their Update(float) is no frame
// hook, so an animator is no receiver of the per-frame Update pass.
TEST(AnimatorHooks, AnAnimatorIsNoFrameUpdateReceiver) {
    // Checked at compile time: a change that made Update(float) pass for the frame hook would stop
    // the build. The run-time check below covers the registration of a real component.
    static_assert((DetectHooks<Animator>() & HookBit(Hook::Update)) == 0);
    Engine engine{EngineOptions{1, "", false}};
    GameObject::Create("animated")->AddComponent<Animator>();
    EXPECT_EQ(engine.UpdateReceivers(), 0u);
}
}  // namespace

// Parameters found by hash: the first of a repeated name answers Set/Get, the
// last one the transition conditions, and the look-ups follow a controller
// swap and a rebind.
TEST_F(AnimatorTest, ParameterLookUpsFollowTheControllerInUse) {
    auto first = AnimatorController::Create("First");
    first->AddParameter("Aim", AnimatorControllerParameterType::Bool);
    first->AddParameter("Speed", AnimatorControllerParameterType::Float);
    // A parameter renamed after it was added can repeat a name.
    AnimatorControllerParameter& renamed = first->AddParameter("Aim amount", AnimatorControllerParameterType::Float);
    renamed.name = "Aim";
    renamed.defaultFloat = 2.0f;
    // The name was changed directly, so the hashes are refreshed before conditions and look-ups
    // use them.
    first->RefreshHashes();
    auto& base = first->AddLayer("Base Layer");
    base.AddState("Idle", 1.0f, true);
    base.AddState("Aiming", 1.0f, true);
    // The condition can hold only for the float "Aim", whose default of 2 is greater than 1. No
    // setter can reach that one by name, because the bool comes first.
    base.states[0].AddTransition(1).AddCondition(AnimatorConditionMode::Greater, 1.0f, "Aim").duration = 0;

    auto second = AnimatorController::Create("Second");
    second->AddParameter("Crouch", AnimatorControllerParameterType::Bool);
    second->AddParameter("Aim", AnimatorControllerParameterType::Int);
    second->AddLayer("Base Layer").AddState("Idle", 1.0f, true);

    animator->SetController(first);
    animator->SetBool("Aim", true);
    EXPECT_TRUE(animator->GetBool("Aim")) << "the first \"Aim\" is the bool";
    // Had this reached the float, 0 > 1 would be false and the animator would stay in Idle, so the
    // state checked below also proves that the call changed nothing.
    animator->SetFloat("Aim", 0.0f);  // the first is no float: warned, nothing set
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Aiming")) << "the condition reads the last \"Aim\"";

    struct Row {
        const char* step;
        const char* name;
        bool has;
    };
    // The rows run in order and build on each other: the first two look at the first controller,
    // the "second" rows swap once, and each "rebind" row rebinds before it looks.
    const Row rows[] = {
        {"first", "Speed", true},   {"first", "Crouch", false}, {"second", "Speed", false},
        {"second", "Crouch", true}, {"rebind", "Crouch", true}, {"rebind", "Aim", true},
    };
    for (const Row& row : rows) {
        if (std::string(row.step) == "second" && animator->runtimeAnimatorController() != second)
            animator->SetController(second);
        if (std::string(row.step) == "rebind") animator->Rebind();
        EXPECT_EQ(animator->HasParameter(Animator::StringToHash(row.name)), row.has) << row.step << " " << row.name;
    }
    // "Aim" was a bool in the first controller, so a look-up left over from it would refuse an
    // int.
    animator->SetInteger("Aim", 4);
    EXPECT_EQ(animator->GetInteger("Aim"), 4) << "after the swap \"Aim\" is the second controller's int";
}

// States are found by the names they carry when Play is called: a state
// renamed (its stored hashes not refreshed), a state added and a layer renamed
// after the animator has run are found by their new names and paths, the old
// ones no longer. A state added with behaviours runs them on entry.
TEST_F(AnimatorTest, PlayFindsStatesByTheirNamesAtTheTimeOfTheCall) {
    auto c = Weapon();
    animator->SetController(c);
    animator->Play("Fire", 0, 0.0f);
    animator->Play("Equip", 1, 0.0f);
    // The animator has to run once before the edits, so that whatever it looked up under the old
    // names exists by then.
    Frames(1);
    // Reload is not playing at this point; Fire is. RefreshHashes is left out on purpose, so the
    // state's stored hash still belongs to the old name.
    c->layer(0).states[2].name = "Reload Long";
    c->layer(0).AddState("Inspect", 1.0f, false).AddBehaviour<Recorder>();
    c->layer(1).name = "Arms";

    // Each row starts from what the rows before it left on that layer, so their order matters. The
    // last two ask for names that are gone, and the playing state must go on.
    struct Row {
        const char* play;
        int layer;           // the layer asked for (-1: any)
        int at;              // the layer it plays on
        const char* before;  // the state playing there before the call
        const char* after;   // and after it (unchanged when not found)
    } rows[] = {
        {"Reload Long", 0, 0, "Base Layer.Fire", "Base Layer.Reload Long"},
        {"Base Layer.Inspect", -1, 0, "Base Layer.Reload Long", "Base Layer.Inspect"},
        {"Arms.Empty", -1, 1, "Arms.Equip", "Arms.Empty"},
        {"Reload", 0, 0, "Base Layer.Inspect", "Base Layer.Inspect"},
        {"Upper.Equip", -1, 1, "Arms.Empty", "Arms.Empty"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.play);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(row.at).IsName(row.before));
        animator->Play(row.play, row.layer, 0.0f);
        Frames(1);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(row.at).IsName(row.after));
    }
    // Only states with a recorder write to the log. After "Inspect" is entered, the remaining rows
    // start no such state and leave none, so its entry is still the last.
    EXPECT_EQ(log.back(), "enter ? 0") << "the added state's behaviour ran";
}
