/*
 * Runs one client's life on a thread: construction, the frame, service dispatch and teardown. A
 * thread-local pointer names the engine that game code reaches. Tick makes its engine current,
 * advances the clocks, then alternates service hooks with Behaviour passes over the dispatch
 * lists, and applies pending destroys near the end. Exceptions from these hooks are logged and the
 * pass goes on. Tick and teardown hold a GamePass, so objects destroyed meanwhile keep their
 * memory until the outermost pass ends.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>

#include "platform/core/detail/EngineInternal.h"
#include "platform/math/Random.h"

namespace engine {

namespace {
thread_local Engine* tCurrent = nullptr;

// "engine::NetworkService" for a service's log lines.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter; when it fails, the raw
    // type name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
}  // namespace

// Construction ---------------------------------------------------------------------------

Engine::Engine(EngineOptions options) {
    // Remembered so that the destructor can hand the thread back to the engine that was current
    // before this one.
    previous_ = tCurrent;
    tCurrent = this;
    log_.SetPrefix(options.logPrefix);
    log_.SetConsoleEnabled(options.console);
    Random::InitState(static_cast<int>(options.randomSeed));
    Scene& untitled = CreateScene("Untitled");
    activeScene_ = &untitled;
    auto ddol = std::make_unique<Scene>();
    ddol->name_ = "DontDestroyOnLoad";
    ddol->handle_ = nextSceneHandle_++;
    dontDestroyScene_ = ddol.get();
    // Owned by scenes_ like the others, so the teardown loop covers it; moving the unique_ptr
    // leaves dontDestroyScene_ valid.
    scenes_.push_back(std::move(ddol));
}

Engine::~Engine() {
    Engine* before = tCurrent;
    // Teardown hooks may call Engine::Current(), so this engine is current until the end, even if
    // another one was.
    tCurrent = this;
    {
        GamePass pass;  // every object is freed once all have had their hooks
        // By index, and through handles: an OnDestroy hook may create a scene
        // or destroy another root.
        for (std::size_t i = 0; i < scenes_.size(); ++i) {
            Scene& scene = *scenes_[i];
            const std::vector<Ref<GameObject>> roots(scene.roots_.begin(), scene.roots_.end());
            {
                detail::UnloadingScene unloading(&scene);
                for (const Ref<GameObject>& root : roots)
                    if (root) DestroyObjectNow(*root);
            }
            SweepRoots(scene);
        }
    }
    // Routines go before the services, so destructors of their locals can still find a service.
    for (auto& r : routines_) {
        if (r->handle) r->handle.destroy();
    }
    routines_.clear();
    routineIndex_.clear();
    invokes_.clear();
    // Last added, first gone; a service asked for during another's teardown is found only while it lives.
    while (!services_.empty()) {
        // The slot is emptied before the service is destroyed, so FindService gives null during
        // its destructor, not a half-destroyed object.
        serviceIndex_[serviceIds_.back()] = nullptr;
        serviceIds_.pop_back();
        services_.pop_back();
    }
    servicesInOrder_.reset();
    serviceIndex_.clear();
    // If another engine was current on entry, it stays current; previous_ is used only when this
    // one was.
    tCurrent = before == this ? previous_ : before;
}

Engine& Engine::Current() {
    if (!tCurrent) {
        std::fputs("engine: no client engine on this thread\n", stderr);
        std::abort();
    }
    return *tCurrent;
}

Engine* Engine::TryCurrent() { return tCurrent; }

void Engine::MakeCurrent() { tCurrent = this; }

void Engine::ForEachService(const char* hook, const std::function<void(EngineService&)>& fn) {
    if (!servicesInOrder_) return;
    // Services may destroy objects in a hook; the raised depth keeps that memory until the pass
    // ends.
    GamePass pass;
    // A hook may add a service: this pass walks the list as it was.
    const std::shared_ptr<const std::vector<EngineService*>> services = servicesInOrder_;
    for (EngineService* s : *services) {
        // A throwing hook is logged and the other services still run.
        try {
            fn(*s);
        } catch (...) {
            detail::ReportGameException(hook, TypeName(typeid(*s)), std::current_exception());
        }
    }
}

std::uint32_t detail::NextServiceTypeId() {
    static std::atomic<std::uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void Engine::AddService(std::uint32_t type, std::unique_ptr<EngineService> service) {
    EngineService* raw = service.get();
    services_.push_back(std::move(service));
    serviceIds_.push_back(type);
    // Ids are shared by all engines of the process, so they can skip ahead here: id 5 with two
    // slots grows the index to six, with null in the gaps.
    if (serviceIndex_.size() <= type) serviceIndex_.resize(type + 1, nullptr);
    serviceIndex_[type] = raw;
    // A new list is built, since a running ForEachService may still be walking the old one.
    auto inOrder = servicesInOrder_ ? std::make_shared<std::vector<EngineService*>>(*servicesInOrder_)
                                    : std::make_shared<std::vector<EngineService*>>();
    inOrder->push_back(raw);
    // Stable, so services of equal order keep creation order: orders 0 and 10 plus a new 0 give
    // old 0, new 0, 10.
    std::stable_sort(inOrder->begin(), inOrder->end(),
                     [](EngineService* a, EngineService* b) { return a->order() < b->order(); });
    servicesInOrder_ = std::move(inOrder);
}

// Frame -------------------------------------------------------------------------------------

void Engine::Tick(float dt) {
    MakeCurrent();
    GamePass pass;  // what the frame destroys is freed when it ends
    if (dt < 0) dt = 0;
    TimeState& t = time_;
    t.unscaledDeltaTime = dt;
    // The cap applies before the scale: dt 0.5 with a maximum of 0.1 and scale 2 gives 0.2, while
    // the unscaled clocks still advance by 0.5.
    t.frameDeltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = t.frameDeltaTime;
    t.unscaledTime += dt;
    t.realtimeSinceStartup += dt;
    t.time += t.deltaTime;
    t.frameCount += 1;
    // Moves a fifth of the way to the new value each frame: 0.02 followed by 0.03 gives 0.022. The
    // first frame has no past to blend with.
    t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;

    // 1. inbound
    ForEachService("OnFrameBegin", [](EngineService& s) { s.OnFrameBegin(); });
    ForEachService("OnInbound", [](EngineService& s) { s.OnInbound(); });

    // 2. fixed steps
    RunStarts();
    RunFixedSteps();

    // 3. start, update, routines, delayed calls
    // (The hook passes call through CallGameInPass: the frame's pass above
    // keeps what they destroy.)
    RunStarts();
    updateList_.ForEach([](Behaviour* b) {
        // A Behaviour that overrides Start gets no Update until RunStarts has reached it; one
        // without an override need not wait.
        if (b->started_ || !b->Overrides(Hook::Start)) CallGameInPass("Update", b, [b] { b->Update(); });
    });
    RunRoutines(WaitKind::None);
    RunInvokes();
    ForEachService("OnAfterUpdate", [](EngineService& s) { s.OnAfterUpdate(); });

    // 4. late update, rendering, immediate GUI
    lateUpdateList_.ForEach([](Behaviour* b) {
        if (b->started_ || !b->Overrides(Hook::Start)) CallGameInPass("LateUpdate", b, [b] { b->LateUpdate(); });
    });
    ForEachService("OnRender", [](EngineService& s) { s.OnRender(); });
    ForEachService("OnBeforeGUI", [](EngineService& s) { s.OnBeforeGUI(); });
    guiList_.ForEach([](Behaviour* b) { CallGameInPass("OnGUI", b, [b] { b->OnGUI(); }); });
    ForEachService("OnAfterGUI", [](EngineService& s) { s.OnAfterGUI(); });

    // 5. end of frame
    RunRoutines(WaitKind::EndOfFrame);
    RunPendingDestroys();
    ForEachService("OnEndOfFrame", [](EngineService& s) { s.OnEndOfFrame(); });
    // Runs again for what the OnEndOfFrame hooks destroyed, which would otherwise wait for the
    // next frame.
    RunPendingDestroys();
    PurgeRoutines();
}

void Engine::RunFixedSteps() {
    TimeState& t = time_;
    const double fd = t.fixedDeltaTime;
    int guard = 0;
    // Catches up in whole steps: with step 0.02, fixedTime 0 and time 0.05, two steps run and 0.01
    // stays owed. The small tolerance keeps rounding from delaying a step that is due; past 1000
    // steps the rest waits for the next frame.
    while (t.fixedTime + fd <= t.time + 1e-7 && guard++ < 1000) {
        t.fixedTime += fd;
        t.inFixedTimeStep = true;
        // Game code reading deltaTime in a fixed step, resumed routines included, sees the step
        // length; the frame's value is put back after each step.
        t.deltaTime = t.fixedDeltaTime;
        fixedUpdateList_.ForEach([](Behaviour* b) {
            if (b->started_ || !b->Overrides(Hook::Start)) CallGameInPass("FixedUpdate", b, [b] { b->FixedUpdate(); });
        });
        ForEachService("OnFixedStep", [&](EngineService& s) { s.OnFixedStep(t.fixedDeltaTime); });
        RunRoutines(WaitKind::FixedStep);
        t.inFixedTimeStep = false;
        t.deltaTime = t.frameDeltaTime;
    }
}

void Engine::RunStarts() {
    while (!startQueue_.empty()) {
        // A Start may queue more Behaviours, so the queue is moved out before walking it, and the
        // outer loop runs until none are left.
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& ref : queue) {
            Behaviour* b = ref.get();
            // Skipped entries leave the queue for good; a Behaviour disabled now must be queued
            // again to get its Start.
            if (!b || b->started_ || !b->enabledInEngine_ || b->isDestroying()) continue;
            // Set before the call, so a duplicate entry cannot start it twice, and a Start that
            // throws is not retried.
            b->started_ = true;
            CallGame("Start", b, [b] { b->Start(); });
        }
    }
}

}  // namespace engine
