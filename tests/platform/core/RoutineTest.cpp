/*
 * Ticks an engine by hand and checks on which frame coroutines and delayed calls go on. The
 * routines write to a log on their component, often with the frame count, and the tests compare
 * that log after a chosen number of ticks. StartCoroutine already runs a routine up to its first
 * wait; the later steps happen inside Tick. A routineCount of zero shows that finished, stopped or
 * orphaned routines have been dropped. Tests on the RoutineTest fixture share its way of making an
 * engine and a Runner, while the last test sets up its own.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

using namespace engine;

namespace {

class Runner : public Behaviour {
public:
    std::vector<std::string> log;
    // Forever counts it up, while Waits only reads it, so a test can set it by hand to fulfil the
    // condition.
    int ticks = 0;

    Routine Waits() {
        log.push_back("start");
        co_await NextFrame();
        log.push_back("next frame");
        co_await WaitForSeconds(0.5f);
        log.push_back("half second");
        // Captures only this, so it can stay a temporary; Holder below shows the form needed for
        // captures with destructors.
        co_await WaitUntil([this] { return ticks >= 3; });
        log.push_back("condition");
        co_await EndOfFrame();
        log.push_back("end of frame");
    }

    // Counts before it waits, so starting the routine already adds one, ahead of any tick.
    Routine Forever() {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }

    Routine Inner() {
        log.push_back("inner begin");
        co_await WaitFrames(2);
        log.push_back("inner end");
    }
    Routine Outer() {
        log.push_back("outer begin");
        co_await Inner();
        log.push_back("outer end");
    }

    void Awake() override {
        // Delayed calls find their method by this name; one without an entry, like Missing in a
        // later test, is reported as an error.
        RegisterMethod("Ping", [this] { log.push_back("ping@" + std::to_string(Time::frameCount())); });
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // A member, so each test gets a fresh engine that exists before MakeRunner creates anything in
    // it.
    Engine engine{EngineOptions{1, "", false}};
    Runner* MakeRunner() { return GameObject::Create("runner")->AddComponent<Runner>(); }
};

TEST_F(RoutineTest, WaitsResumeAtTheirPhase) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Waits());
    EXPECT_EQ(r->log, std::vector<std::string>{"start"});  // runs up to its first wait at once
    engine.Tick(0.1f);
    EXPECT_EQ(r->log.back(), "next frame");
    for (int i = 0; i < 4; ++i) engine.Tick(0.1f);
    EXPECT_EQ(r->log.back(), "next frame");  // 0.4 s of 0.5
    // The half second began on frame 1: the four ticks above bring 0.4 s and this one completes
    // 0.5.
    engine.Tick(0.1f);
    EXPECT_EQ(r->log.back(), "half second");
    r->ticks = 3;
    engine.Tick(0.1f);
    EXPECT_EQ(r->log.back(), "end of frame");  // condition, then the same frame's end
    EXPECT_EQ(engine.routineCount(), 0u);
}

// The end-of-frame and fixed-step passes skip their walk while nobody waits
// for them; the count behind that follows routines that switch kinds, stop
// while waiting or finish, so the remaining waiters still resume each time.
class PhaseWaiter : public Behaviour {
public:
    std::vector<std::string> log;
    // The name is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary would dangle after the first wait.
    Routine EveryEnd(std::string name, int times) {
        for (int i = 0; i < times; ++i) {
            co_await EndOfFrame();
            log.push_back(name + " end@" + std::to_string(Time::frameCount()));
        }
    }
    // Goes from one kind of wait to the other and back, so each count of waiters has to fall and
    // rise with it.
    Routine Switches() {
        co_await FixedStep();
        log.push_back("fixed@" + std::to_string(Time::frameCount()));
        co_await EndOfFrame();
        log.push_back("switch end@" + std::to_string(Time::frameCount()));
        co_await FixedStep();
        log.push_back("fixed@" + std::to_string(Time::frameCount()));
    }
    Routine NestedEnd() {
        co_await EveryEnd("nested", 1);
        log.push_back("parent@" + std::to_string(Time::frameCount()));
    }
};

TEST_F(RoutineTest, PhaseWaitersResumeAfterOthersStopFinishOrSwitch) {
    auto* w = GameObject::Create("phases")->AddComponent<PhaseWaiter>();
    Coroutine stopped = w->StartCoroutine(w->EveryEnd("a", 100));
    w->StartCoroutine(w->EveryEnd("b", 2));
    w->StartCoroutine(w->Switches());
    engine.Tick(0.02f);  // one fixed step (0.02 s) in each frame
    // Stopped while it waits for the end of a frame: of its 100 rounds only "a end@1" is logged.
    w->StopCoroutine(stopped);
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    // b finished, a stopped, Switches done: nothing waits; new waiters still resume.
    EXPECT_EQ(engine.routineCount(), 0u);
    w->StartCoroutine(w->EveryEnd("c", 1));
    w->StartCoroutine(w->NestedEnd());
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    // Routine c starts after three ticks and so ends on frame 4. The nested one ends at the close
    // of that same frame, after the update pass, so its parent goes on in frame 5.
    EXPECT_EQ(w->log, (std::vector<std::string>{"fixed@1", "a end@1", "b end@1", "switch end@1", "fixed@2",
                                                "b end@2", "c end@4", "nested end@4", "parent@5"}));
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentWhenDone) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Outer());
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer begin", "inner begin"}));
    engine.Tick(0.1f);
    engine.Tick(0.1f);
    EXPECT_EQ(r->log.back(), "inner end");
    // Inner ended on the second tick; Outer goes on at the next update pass, not in the same one.
    engine.Tick(0.1f);
    EXPECT_EQ(r->log.back(), "outer end");
}

// A parent waiting for a nested routine resumes at the update pass after the
// one that saw it end, however it ended and whenever its entry was dropped
// (finished routines are dropped at the end of each frame).
class Nester : public Behaviour {
public:
    std::vector<std::string> log;
    int asked = 0;
    // Ends without waiting at all, yet the parent still goes on only at the next update pass,
    // logged as "at once@1".
    Routine AtOnce() { co_return; }
    Routine AtFrameEnd() { co_await EndOfFrame(); }
    Routine TwoFrames() { co_await WaitFrames(2); }
    Routine ThrowingCondition() {
        // Asked once when awaited, then at the first update pass, which throws.
        co_await WaitUntil([this]() -> bool {
            if (asked++ > 0) throw std::runtime_error("bad condition");
            return false;
        });
    }
    // Each level of nesting costs a frame: TwoFrames ends on 2, this on 3, and the parent logs on
    // 4.
    Routine Grandchild() { co_await TwoFrames(); }
    // The first child ends at the close of frame 1, so "first" is logged on 2. The second child
    // starts there and ends on 3, this routine ends on 4 and its parent logs on 5.
    Routine OneAfterAnother() {
        co_await AtFrameEnd();
        log.push_back("first@" + std::to_string(Time::frameCount()));
        co_await NextFrameChild();
    }
    Routine NextFrameChild() { co_await NextFrame(); }
    Routine Parent(std::string name, Routine child) {
        // Moved, which hands the child routine over to the wait.
        co_await std::move(child);
        log.push_back(name + "@" + std::to_string(Time::frameCount()));
    }
};

TEST_F(RoutineTest, ParentsResumeAfterTheirNestedRoutineEndsHoweverItEnds) {
    auto* n = GameObject::Create("nester")->AddComponent<Nester>();
    // Set up before the routines start, so that it is in place when the condition throws during a
    // tick.
    LogCapture capture;
    n->StartCoroutine(n->Parent("at once", n->AtOnce()));
    n->StartCoroutine(n->Parent("frame end", n->AtFrameEnd()));
    n->StartCoroutine(n->Parent("two frames", n->TwoFrames()));
    n->StartCoroutine(n->Parent("throwing", n->ThrowingCondition()));
    n->StartCoroutine(n->Parent("grandchild", n->Grandchild()));
    n->StartCoroutine(n->Parent("one after another", n->OneAfterAnother()));
    for (int i = 0; i < 5; ++i) engine.Tick(0.1f);
    EXPECT_EQ(n->log, (std::vector<std::string>{"at once@1", "frame end@2", "throwing@2", "first@2", "two frames@3",
                                                "grandchild@4", "one after another@5"}));
    EXPECT_EQ(capture.Errors(), 1);  // the throwing condition
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineTest, StopByHandleAndNameAndDeactivation) {
    Runner* r = MakeRunner();
    Coroutine h = r->StartCoroutine(r->Forever());
    r->StartCoroutine(r->Forever(), "named");
    engine.Tick(0.1f);
    // Each of the two routines counts once when started and once in the tick: 2 + 2 = 4.
    EXPECT_EQ(r->ticks, 4);
    r->StopCoroutine(h);
    engine.Tick(0.1f);
    EXPECT_EQ(r->ticks, 5);
    r->StopCoroutine("named");
    engine.Tick(0.1f);
    EXPECT_EQ(r->ticks, 5);

    r->StartCoroutine(r->Forever());
    r->SetEnabled(false);  // disabling keeps routines running
    engine.Tick(0.1f);
    // The new start made it 6 and the tick 7, although the component is disabled.
    EXPECT_EQ(r->ticks, 7);
    r->gameObject()->SetActive(false);  // deactivation ends them
    engine.Tick(0.1f);
    EXPECT_EQ(r->ticks, 7);
    EXPECT_EQ(engine.routineCount(), 0u);
    LogCapture log;
    // On an inactive object the start is refused: the handle tests false and one error is logged.
    EXPECT_FALSE(r->StartCoroutine(r->Forever()));
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(RoutineTest, DestroyEndsRoutinesAndDelayedCalls) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Forever());
    r->InvokeRepeating("Ping", 0.0f, 0.1f);
    // A routine and a repeating call are both pending here; after two ticks neither a routine nor
    // an object may be left.
    Destroy(r->gameObject());
    engine.Tick(0.1f);
    engine.Tick(0.1f);
    EXPECT_EQ(engine.routineCount(), 0u);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(RoutineTest, InvokeRepeatingAndCancel) {
    Runner* r = MakeRunner();
    r->Invoke("Ping", 0.25f);
    r->InvokeRepeating("Ping", 0.5f, 0.2f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    for (int i = 0; i < 9; ++i) engine.Tick(0.1f);  // t = 0.9
    // The single call is due at 0.25 s and runs in the first tick past it, frame 3. The repeats
    // are due at 0.5, 0.7 and 0.9 s, so on frames 5, 7 and 9.
    EXPECT_EQ(r->log, (std::vector<std::string>{"ping@3", "ping@5", "ping@7", "ping@9"}));
    r->CancelInvoke("Ping");
    EXPECT_FALSE(r->IsInvoking());
    // Long enough for further repeats to fall due, so a log still at four entries shows that the
    // cancelling worked.
    engine.Tick(0.5f);
    EXPECT_EQ(r->log.size(), 4u);
}

TEST_F(RoutineTest, DeactivationCancelsDelayedCallsAndUnknownNamesAreReported) {
    Runner* r = MakeRunner();
    r->InvokeRepeating("Ping", 0.1f, 0.1f);
    r->gameObject()->SetActive(false);
    EXPECT_FALSE(r->IsInvoking());
    // Activating again does not bring the cancelled call back: the tick below reaches its 0.1 s
    // and the log stays empty.
    r->gameObject()->SetActive(true);
    LogCapture log;
    r->Invoke("Missing", 0);
    engine.Tick(0.1f);
    EXPECT_TRUE(r->log.empty());
    EXPECT_EQ(log.Count("Trying to Invoke method: runner.Missing couldn't be called."), 1);
}

}  // namespace

namespace {

class Holder : public engine::Behaviour {
public:
    bool go = false;
    bool done = false;
    // The routine holds the shared value twice, as its parameter and in the condition's capture,
    // so both must be released when it ends.
    engine::Routine WaitOnShared(std::shared_ptr<int> value) {
        // A condition capturing values with destructors is named before the
        // co_await (see Routine.h on GCC 12 and co_await temporaries).
        engine::WaitUntil ready([value, this] { return go && *value == 7; });
        co_await ready;
        done = true;
    }
};

TEST(RoutineCaptures, ConditionLambdaCapturingSharedStateInATemporary) {
    engine::Engine engine{engine::EngineOptions{1, "", false}};
    auto* h = engine::GameObject::Create("h")->AddComponent<Holder>();
    auto value = std::make_shared<int>(7);
    h->StartCoroutine(h->WaitOnShared(value));
    engine.Tick(0.1f);
    // The value is already 7, so only the go flag holds the routine back.
    EXPECT_FALSE(h->done);
    h->go = true;
    engine.Tick(0.1f);
    EXPECT_TRUE(h->done);
    engine.Tick(0.1f);
    // Only the test's own pointer is left: the ended routine has released its parameter and its
    // capture, each exactly once.
    EXPECT_EQ(value.use_count(), 1);
}

}  // namespace
