/*
 * Small behaviours that show engine features and report to the log, mostly independent of each
 * other. The director carries the run: it survives scene changes, counts the launch in the
 * preferences, then starts a routine that waits, loads the arena in the background and switches to
 * it. The others work from their own frame updates, timers or routines.
 */
#include "content/demo/DemoComponents.h"

#include "platform/app/Application.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace content::demo {

void DemoDirector::Awake() { DontDestroyOnLoad(gameObject()); }

void DemoDirector::Start() {
    // A profile without the key reads 0, so its first run is logged as run 1. Saving at once keeps
    // the count even if the run ends abruptly.
    const int runs = PlayerPrefs::GetInt("demo.runs", 0) + 1;
    PlayerPrefs::SetInt("demo.runs", runs);
    PlayerPrefs::Save();
    Debug::LogFormat("Demo started: {0} {1} on {2}, run {3} of this profile", Application::productName(),
                     Application::version(), ToString(Application::platform()), runs);
    StartCoroutine(LoadArena(), "LoadArena");
}

void DemoDirector::OnApplicationQuit() {
    Debug::LogFormat("Demo director updated {0} frames in {1:F2} s of game time", frames_, Time::time());
}

// The routine goes on after the scene switch, so it relies on Awake having made this object
// outlive its scene.
Routine DemoDirector::LoadArena() {
    co_await WaitForSeconds(kArenaDelay);
    auto op = SceneManager::LoadSceneAsync("DemoArena");
    // Without a load operation the routine ends here and the demo stays in its present scene.
    if (!op) co_return;
    // With activation withheld, loading stops at 0.9. Waiting for 1.0, or awaiting the operation
    // before activation is allowed again, would never finish.
    op->allowSceneActivation = false;
    // Named, not a temporary: GCC 12 destroys a capturing lambda made inside
    // a co_await expression twice.
    WaitUntil ready([op] { return op->progress() >= 0.9f; });
    co_await ready;
    Debug::LogFormat("DemoArena is ready at {0:P0}; switching", op->progress());
    op->allowSceneActivation = true;
    co_await op;
    Debug::LogFormat("Now in {0} (build index {1})", SceneManager::GetActiveScene().name(),
                     SceneManager::GetActiveScene().buildIndex());
}

void Spinner::Awake() {
    // Start schedules this method by its name, so it is registered in Awake, which runs first.
    RegisterMethod("Report", [this] {
        ++reports_;
        Debug::LogFormat("Spinner heading {0:F0} degrees", transform()->eulerAngles().y);
    });
}

// Scaling by the frame time keeps the speed independent of the frame rate: at 90 degrees a second,
// a 0.02 s frame turns 1.8 degrees.
void Spinner::Update() { transform()->Rotate(Vector3{0, degreesPerSecond * Time::deltaTime(), 0}); }

void Spinner::OnDestroy() { Debug::LogFormat("Spinner stopped after {0} reports", reports_); }

// With from = 3 it logs 3, 2 and 1 a second apart and lifts off after three seconds; zero or less
// lifts off at once.
Routine Countdown::Run() {
    for (int i = from; i > 0; --i) {
        Debug::LogFormat("Countdown {0}", i);
        co_await WaitForSeconds(1.0f);
    }
    Debug::Log("Liftoff");
}

void Ephemeral::OnDestroy() { Debug::LogFormat("{0} destroyed at {1:F2} s", gameObject()->name(), Time::time()); }

void Bobber::Start() { baseY_ = transform()->position().y; }

void Bobber::Update() {
    Vector3 p = transform()->position();
    // The offset is taken from the stored start height, not the current one, so errors don't build
    // up. With height 0.25 the object swings 0.25 either side of it, once in about 3.14 s.
    p.y = baseY_ + height * Mathf::Sin(Time::time() * 2.0f);
    transform()->SetPosition(p);
}

}  // namespace content::demo
