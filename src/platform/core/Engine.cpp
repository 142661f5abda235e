#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/math/Random.h"

namespace engine {

namespace {
thread_local Engine* tCurrent = nullptr;
// Counts objects and components freed; a hook that threw after destroying
// something may have freed its own object, whose name is then not read.
thread_local std::uint64_t tFreed = 0;

// Runs one hook of game code; a throwing hook is logged and the frame goes on.
template <class F>
void Guarded(const char* hook, const Object* who, F&& fn) {
    const std::uint64_t freedBefore = tFreed;
    auto whoName = [&] { return who && tFreed == freedBefore ? who->name() : std::string("?"); };
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("Exception in {0} of '{1}': {2}", hook, whoName(), e.what());
    } catch (...) {
        Debug::LogErrorFormat("Exception in {0} of '{1}'", hook, whoName());
    }
}

Behaviour* AsBehaviour(Component* c) { return dynamic_cast<Behaviour*>(c); }

}  // namespace

struct Engine::RoutineEntry {
    std::uint64_t id = 0;
    Behaviour* owner = nullptr;  // null once stopped; identity only
    std::string name;
    Routine::Handle handle;
    std::uint64_t parent = 0;
    bool cancelled = false;
    bool running = false;
    bool finished = false;
};

struct Engine::InvokeEntry {
    Behaviour* owner = nullptr;  // null once cancelled; identity only
    std::string name;
    double due = 0;
    float period = -1;
    bool dead = false;
};

// Routine glue -----------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("Exception in a routine: {0}", e.what());
    } catch (...) {
        Debug::LogError("Exception in a routine");
    }
}

namespace detail {
double RoutineNowScaled() { return Engine::Current().time().time; }
double RoutineNowRealtime() { return Engine::Current().time().realtimeSinceStartup; }
std::int64_t RoutineFrame() { return Engine::Current().time().frameCount; }
std::uint64_t StartNestedRoutine(std::uint64_t parentId, Routine&& child) {
    return Engine::Current().StartRoutine(nullptr, std::move(child), {}, parentId);
}
}  // namespace detail

// Construction ---------------------------------------------------------------------------

Engine::Engine(EngineOptions options) {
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
    scenes_.push_back(std::move(ddol));
}

Engine::~Engine() {
    Engine* before = tCurrent;
    tCurrent = this;
    for (auto& scene : scenes_) {
        // Handles: an OnDestroy hook may destroy another root.
        const std::vector<Ref<GameObject>> roots(scene->roots_.begin(), scene->roots_.end());
        for (const Ref<GameObject>& root : roots)
            if (root) DestroyObjectNow(*root);
    }
    for (auto& r : routines_) {
        if (r->handle) r->handle.destroy();
    }
    routines_.clear();
    routineIndex_.clear();
    invokes_.clear();
    while (!services_.empty()) services_.pop_back();
    servicesInOrder_.clear();
    serviceIndex_.clear();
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
    if (servicesInOrder_.empty()) return;
    const std::vector<EngineService*> services = servicesInOrder_;
    for (EngineService* s : services) {
        try {
            fn(*s);
        } catch (const std::exception& e) {
            Debug::LogErrorFormat("Exception in the {0} hook of a {1}: {2}", hook, typeid(*s).name(), e.what());
        } catch (...) {
            Debug::LogErrorFormat("Exception in the {0} hook of a {1}", hook, typeid(*s).name());
        }
    }
}

void Engine::AddService(std::type_index type, std::unique_ptr<EngineService> service) {
    EngineService* raw = service.get();
    services_.push_back(std::move(service));
    serviceIndex_[type] = raw;
    servicesInOrder_.push_back(raw);
    std::stable_sort(servicesInOrder_.begin(), servicesInOrder_.end(),
                     [](EngineService* a, EngineService* b) { return a->order() < b->order(); });
}

// Frame -------------------------------------------------------------------------------------

void Engine::Tick(float dt) {
    MakeCurrent();
    if (dt < 0) dt = 0;
    TimeState& t = time_;
    t.unscaledDeltaTime = dt;
    t.frameDeltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = t.frameDeltaTime;
    t.unscaledTime += dt;
    t.realtimeSinceStartup += dt;
    t.time += t.deltaTime;
    t.frameCount += 1;
    t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;

    // 1. inbound
    ForEachService("OnFrameBegin", [](EngineService& s) { s.OnFrameBegin(); });
    ForEachService("OnInbound", [](EngineService& s) { s.OnInbound(); });

    // 2. fixed steps
    RunStarts();
    RunFixedSteps();

    // 3. start, update, routines, delayed calls
    RunStarts();
    updateList_.ForEach([](Behaviour* b) {
        if (b->started_ || !b->Overrides(Hook::Start)) Guarded("Update", b, [b] { b->Update(); });
    });
    RunRoutines(WaitKind::None);
    RunInvokes();
    ForEachService("OnAfterUpdate", [](EngineService& s) { s.OnAfterUpdate(); });

    // 4. late update, rendering, immediate GUI
    lateUpdateList_.ForEach([](Behaviour* b) {
        if (b->started_ || !b->Overrides(Hook::Start)) Guarded("LateUpdate", b, [b] { b->LateUpdate(); });
    });
    ForEachService("OnRender", [](EngineService& s) { s.OnRender(); });
    ForEachService("OnBeforeGUI", [](EngineService& s) { s.OnBeforeGUI(); });
    guiList_.ForEach([](Behaviour* b) { Guarded("OnGUI", b, [b] { b->OnGUI(); }); });
    ForEachService("OnAfterGUI", [](EngineService& s) { s.OnAfterGUI(); });

    // 5. end of frame
    RunRoutines(WaitKind::EndOfFrame);
    RunPendingDestroys();
    ForEachService("OnEndOfFrame", [](EngineService& s) { s.OnEndOfFrame(); });
    RunPendingDestroys();
    PurgeRoutines();
}

void Engine::RunFixedSteps() {
    TimeState& t = time_;
    const double fd = t.fixedDeltaTime;
    int guard = 0;
    while (t.fixedTime + fd <= t.time + 1e-7 && guard++ < 1000) {
        t.fixedTime += fd;
        t.inFixedTimeStep = true;
        t.deltaTime = t.fixedDeltaTime;
        fixedUpdateList_.ForEach([](Behaviour* b) {
            if (b->started_ || !b->Overrides(Hook::Start)) Guarded("FixedUpdate", b, [b] { b->FixedUpdate(); });
        });
        ForEachService("OnFixedStep", [&](EngineService& s) { s.OnFixedStep(t.fixedDeltaTime); });
        RunRoutines(WaitKind::FixedStep);
        t.inFixedTimeStep = false;
        t.deltaTime = t.frameDeltaTime;
    }
}

void Engine::RunStarts() {
    while (!startQueue_.empty()) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& ref : queue) {
            Behaviour* b = ref.get();
            if (!b || b->started_ || !b->enabledInEngine_ || b->isDestroying()) continue;
            b->started_ = true;
            Guarded("Start", b, [b] { b->Start(); });
        }
    }
}

// Lifecycle ------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, bool active) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->registryIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    go->AttachComponent(std::make_unique<Transform>(), 0);
    AddRoot(*go, *activeScene_);
    go->activeSelf_ = active;
    go->activeInHierarchy_ = active;
    return go;
}

void Engine::AddRoot(GameObject& go, Scene& scene) {
    go.scene_ = &scene;
    scene.roots_.push_back(&go);
}

void Engine::RemoveRoot(GameObject& go) {
    if (!go.scene_) return;
    auto& roots = go.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
    go.scene_ = nullptr;
}

void Engine::OnComponentAttached(GameObject& go, Component& c) {
    if (!go.activeInHierarchy_) return;
    if (Behaviour* b = AsBehaviour(&c)) {
        const auto self = b->control();
        b->awoken_ = true;
        if (b->Overrides(Hook::Awake)) Guarded("Awake", b, [b] { b->Awake(); });
        if (!self->object) return;  // Awake destroyed it (or its object)
        if (b->enabled_ && go.activeInHierarchy_ && !b->isDestroying()) EnableBehaviour(*b);
    } else {
        c.OnOwnerActivated();
    }
}

void Engine::EnableBehaviour(Behaviour& b) {
    if (b.enabledInEngine_) return;
    b.enabledInEngine_ = true;
    if (b.Overrides(Hook::Update)) updateList_.Add(&b);
    if (b.Overrides(Hook::FixedUpdate)) fixedUpdateList_.Add(&b);
    if (b.Overrides(Hook::LateUpdate)) lateUpdateList_.Add(&b);
    if (b.Overrides(Hook::OnGUI)) guiList_.Add(&b);
    if (!b.started_) {
        if (b.Overrides(Hook::Start)) {
            startQueue_.emplace_back(&b);
        } else {
            b.started_ = true;
        }
    }
    if (b.Overrides(Hook::OnEnable)) Guarded("OnEnable", &b, [&b] { b.OnEnable(); });
}

void Engine::DisableBehaviour(Behaviour& b) {
    if (!b.enabledInEngine_) return;
    b.enabledInEngine_ = false;
    updateList_.Remove(&b);
    fixedUpdateList_.Remove(&b);
    lateUpdateList_.Remove(&b);
    guiList_.Remove(&b);
    if (b.Overrides(Hook::OnDisable)) Guarded("OnDisable", &b, [&b] { b.OnDisable(); });
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
    if (b.enabled_) {
        if (b.gameObject()->activeInHierarchy_ && b.awoken_) EnableBehaviour(b);
    } else {
        DisableBehaviour(b);
    }
}

void Engine::OnActiveChanged(GameObject& go) {
    const Transform* parent = go.transform_->parent();
    const bool now = go.activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (now == go.activeInHierarchy_) return;
    if (now) {
        ActivateTree(go);
    } else {
        DeactivateTree(go);
    }
}

void Engine::OnParentChanged(GameObject& go, bool /*wasActiveInHierarchy*/) { OnActiveChanged(go); }

namespace {
// The children as handles: a hook may destroy a sibling while they are visited.
std::vector<Ref<Transform>> ChildHandles(const std::vector<Transform*>& children) {
    return std::vector<Ref<Transform>>(children.begin(), children.end());
}
}  // namespace

void Engine::ActivateTree(GameObject& go) {
    // Hooks may destroy this object; `alive` tells when to stop touching it.
    const auto alive = go.control();
    go.activeInHierarchy_ = true;
    for (std::size_t i = 0; i < go.components_.size() && go.activeInHierarchy_; ++i) {
        Component* c = go.components_[i].get();
        if (c->isDestroying()) continue;
        if (Behaviour* b = AsBehaviour(c)) {
            const auto self = b->control();
            if (!b->awoken_) {
                b->awoken_ = true;
                if (b->Overrides(Hook::Awake)) Guarded("Awake", b, [b] { b->Awake(); });
                if (!alive->object) return;
                if (!self->object) continue;
            }
            if (b->enabled_ && go.activeInHierarchy_ && !b->isDestroying()) EnableBehaviour(*b);
            if (!alive->object) return;
        } else if (i > 0) {
            c->OnOwnerActivated();
            if (!alive->object) return;
        }
    }
    if (!go.activeInHierarchy_) return;
    for (const Ref<Transform>& child : ChildHandles(go.transform_->children_)) {
        if (!child || !alive->object || !go.activeInHierarchy_) continue;
        GameObject* cg = child->gameObject();
        if (cg->activeSelf_ && !cg->activeInHierarchy_ && !cg->isDestroying()) ActivateTree(*cg);
    }
}

void Engine::DeactivateTree(GameObject& go) {
    // Hooks may destroy this object; `alive` tells when to stop touching it.
    const auto alive = go.control();
    go.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (Behaviour* b = AsBehaviour(c)) {
            const auto self = b->control();
            DisableBehaviour(*b);
            if (!alive->object) return;
            if (!self->object) continue;  // destroyed by its OnDisable: its routines and calls are gone
            StopAllRoutines(b);
            CancelInvokes(b, {}, true);
        } else if (i > 0) {
            c->OnOwnerDeactivated();
            if (!alive->object) return;
        }
    }
    for (const Ref<Transform>& child : ChildHandles(go.transform_->children_)) {
        if (!child || !alive->object) continue;
        GameObject* cg = child->gameObject();
        if (cg->activeInHierarchy_) DeactivateTree(*cg);
    }
}

// Destruction ----------------------------------------------------------------------------------

void Engine::Destroy(Object* object, float delay) {
    if (!object || object->isDestroying()) return;
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError("Destroying the transform component is not permitted. Destroy the game object instead.");
        return;
    }
    if (delay <= 0) object->MarkDestroyPending();
    pendingDestroys_.push_back({object->control(), time_.time + std::max(0.0f, delay)});
}

bool Engine::IsDestroyedOrPending(const Component* component) {
    if (!component || component->isDestroyPending()) return true;
    for (const Transform* t = component->transform(); t; t = t->parent())
        if (t->gameObject()->isDestroyPending()) return true;
    return false;
}

void Engine::DestroyImmediate(Object* object) {
    if (!object || object->isDestroying()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*c);
    }
}

void Engine::RunPendingDestroys() {
    for (int round = 0; round < 64 && !pendingDestroys_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroys_) {
            (p.due <= time_.time + 1e-9 ? due : later).push_back(std::move(p));
        }
        pendingDestroys_ = std::move(later);
        if (due.empty()) break;
        for (auto& p : due) DestroyImmediate(p.target->object);
    }
}

namespace {
void CollectTree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) CollectTree(*t->GetChild(i)->gameObject(), out);
}
}  // namespace

void Engine::DestroyObjectNow(GameObject& root) {
    if (root.isDestroying()) return;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* go : tree) {
        go->MarkDestroying();
        for (auto& c : go->components_) c->MarkDestroying();
    }
    for (GameObject* go : tree) {
        const bool wasActive = go->activeInHierarchy_;
        go->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (Behaviour* b = AsBehaviour(c)) {
                DisableBehaviour(*b);
                StopAllRoutines(b);
                CancelInvokes(b, {}, true);
            } else if (i > 0 && wasActive) {
                c->OnOwnerDeactivated();
            }
        }
    }
    for (GameObject* go : tree) {
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (Behaviour* b = AsBehaviour(c)) {
                if (b->awoken_ && b->Overrides(Hook::OnDestroy)) Guarded("OnDestroy", b, [b] { b->OnDestroy(); });
            } else if (i > 0) {
                c->OnComponentDestroyed();
            }
        }
    }
    // Unlink the root from its parent or scene, then free the whole tree.
    if (Transform* parent = root.transform_->parent_) {
        auto& sib = parent->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), root.transform_), sib.end());
        root.transform_->parent_ = nullptr;
    } else {
        RemoveRoot(root);
    }
    for (GameObject* go : tree) {
        for (auto& c : go->components_) c->ReleaseHandles();
        go->ReleaseHandles();
    }
    tFreed += tree.size();
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) ReleaseObject(**it);
}

void Engine::ReleaseObject(GameObject& go) {
    std::size_t index = go.registryIndex_;
    if (index >= objects_.size() || objects_[index].get() != &go) return;
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->registryIndex_ = index;
    }
    objects_.pop_back();
    owned.reset();
}

void Engine::DestroyComponentNow(Component& c) {
    GameObject* go = c.gameObject();
    if (&c == go->transform_) return;
    c.MarkDestroying();
    if (Behaviour* b = AsBehaviour(&c)) {
        DisableBehaviour(*b);
        StopAllRoutines(b);
        CancelInvokes(b, {}, true);
        if (b->awoken_ && b->Overrides(Hook::OnDestroy)) Guarded("OnDestroy", b, [b] { b->OnDestroy(); });
    } else {
        if (go->activeInHierarchy_) c.OnOwnerDeactivated();
        c.OnComponentDestroyed();
    }
    c.ReleaseHandles();
    ++tFreed;
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::DontDestroyOnLoad(Object* object) {
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (!go || go->isDestroying()) return;
    GameObject* root = go->transform_->root()->gameObject();
    if (root != go) Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects; keeping its root instead.");
    if (root->scene_ == dontDestroyScene_) return;
    RemoveRoot(*root);
    AddRoot(*root, *dontDestroyScene_);
    root->dontDestroyOnLoad_ = true;
}

// Scenes ---------------------------------------------------------------------------------------

Scene& Engine::CreateScene(std::string name, int buildIndex, std::string path) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = std::move(name);
    scene->buildIndex_ = buildIndex;
    scene->path_ = std::move(path);
    scene->handle_ = nextSceneHandle_++;
    Scene& ref = *scene;
    // Keep the scene of kept objects last.
    auto pos = dontDestroyScene_
                   ? std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == dontDestroyScene_; })
                   : scenes_.end();
    scenes_.insert(pos, std::move(scene));
    return ref;
}

void Engine::SetActiveScene(Scene& scene) {
    if (&scene == dontDestroyScene_) return;
    activeScene_ = &scene;
}

void Engine::UnloadScene(Scene& scene) {
    if (&scene == dontDestroyScene_) return;
    ForEachService("OnSceneUnloading", [&](EngineService& s) { s.OnSceneUnloading(scene); });
    // OnDestroy hooks may destroy other roots, or create objects in this scene
    // while it is still the active one: those go with it too.
    for (int round = 0; round < 64 && !scene.roots_.empty(); ++round) {
        const std::vector<Ref<GameObject>> roots(scene.roots_.begin(), scene.roots_.end());
        for (const Ref<GameObject>& root : roots) {
            if (root && !root->isDestroying()) DestroyObjectNow(*root);
        }
    }
    if (!scene.roots_.empty()) {
        Debug::LogError("Unloading the scene '" + scene.name() + "': its objects keep creating objects; " +
                        std::to_string(scene.roots_.size()) + " are left outside any scene.");
        for (GameObject* root : scene.roots_) root->scene_ = nullptr;
        scene.roots_.clear();
    }
    scene.loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    std::unique_ptr<Scene> owned;
    if (it != scenes_.end()) {
        owned = std::move(*it);
        scenes_.erase(it);
    }
    if (activeScene_ == &scene) {
        activeScene_ = nullptr;
        for (auto& s : scenes_)
            if (s.get() != dontDestroyScene_) {
                activeScene_ = s.get();
                break;
            }
        if (!activeScene_) activeScene_ = &CreateScene("Untitled");
    }
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    return out;
}

void Engine::ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive) const {
    std::function<bool(GameObject&)> visit = [&](GameObject& go) {
        if (go.isDestroying()) return true;
        if (!includeInactive && !go.activeInHierarchy_) return true;
        if (!fn(go)) return false;
        auto children = go.transform_->children_;
        for (Transform* c : children)
            if (!visit(*c->gameObject())) return false;
        return true;
    };
    for (const auto& s : scenes_) {
        auto roots = s->roots_;
        for (GameObject* root : roots)
            if (!visit(*root)) return;
    }
}

// Application -------------------------------------------------------------------------------

// Collected before any is called: a hook may destroy other objects.
std::vector<Ref<Behaviour>> Engine::ReceiversOf(Hook hook) const {
    std::vector<Ref<Behaviour>> out;
    ForEachObject(
        [&](GameObject& go) {
            for (Component* c : go.GetAllComponents())
                if (Behaviour* b = AsBehaviour(c); b && b->Overrides(hook)) out.emplace_back(b);
            return true;
        },
        true);
    return out;
}

void Engine::Quit() {
    if (quit_) return;
    quit_ = true;
    for (const Ref<Behaviour>& ref : ReceiversOf(Hook::OnApplicationQuit)) {
        if (Behaviour* b = ref.get(); b && !b->isDestroying())
            Guarded("OnApplicationQuit", b, [b] { b->OnApplicationQuit(); });
    }
    ForEachService("OnApplicationQuit", [](EngineService& s) { s.OnApplicationQuit(); });
    auto hooks = quitHooks_;
    for (auto& h : hooks) Guarded("quit hook", nullptr, h);
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    for (const Ref<Behaviour>& ref : ReceiversOf(Hook::OnApplicationPause)) {
        if (Behaviour* b = ref.get(); b && !b->isDestroying())
            Guarded("OnApplicationPause", b, [b, paused] { b->OnApplicationPause(paused); });
    }
    ForEachService("OnApplicationPause", [paused](EngineService& s) { s.OnApplicationPause(paused); });
}

// Routines -------------------------------------------------------------------------------------

std::uint64_t Engine::StartRoutine(Behaviour* owner, Routine routine, std::string name, std::uint64_t parent) {
    if (parent) {
        auto it = routineIndex_.find(parent);
        if (it == routineIndex_.end() || !it->second->owner) return 0;
        owner = it->second->owner;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = owner;
    entry->name = std::move(name);
    entry->handle = routine.Release();
    entry->parent = parent;
    entry->handle.promise().id = entry->id;
    RoutineEntry* e = entry.get();
    routineIndex_[e->id] = e;
    routines_.push_back(std::move(entry));
    const std::uint64_t id = e->id;
    ResumeRoutine(routines_.size() - 1);
    return id;
}

void Engine::ResumeRoutine(std::size_t index) {
    RoutineEntry* e = routines_[index].get();
    e->running = true;
    ++routineDepth_;
    e->handle.promise().wait = {};
    e->handle.resume();
    --routineDepth_;
    e->running = false;
    if (e->handle.done()) e->finished = true;
}

void Engine::RunRoutines(WaitKind phase) {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->finished || e->cancelled || e->running) continue;
        RoutineWait& w = e->handle.promise().wait;
        bool ready = false;
        if (phase == WaitKind::EndOfFrame || phase == WaitKind::FixedStep) {
            ready = w.kind == phase;
        } else {
            switch (w.kind) {
                case WaitKind::None: ready = true; break;
                case WaitKind::Frames: ready = time_.frameCount >= w.frame; break;
                case WaitKind::Seconds: ready = time_.time + 1e-9 >= w.until; break;
                case WaitKind::Realtime: ready = time_.realtimeSinceStartup + 1e-9 >= w.until; break;
                case WaitKind::Until: {
                    bool threw = false;
                    Guarded("a routine's wait condition", e->owner, [&] {
                        try {
                            ready = !w.predicate || w.predicate();
                        } catch (...) {
                            threw = true;
                            throw;
                        }
                    });
                    if (threw) e->cancelled = true;
                    break;
                }
                case WaitKind::Child: {
                    auto it = routineIndex_.find(w.child);
                    ready = it == routineIndex_.end() || it->second->finished || it->second->cancelled;
                    break;
                }
                default: break;
            }
        }
        if (ready && !e->cancelled) ResumeRoutine(i);
    }
}

void Engine::StopRoutine(Behaviour* owner, std::uint64_t id) {
    auto it = routineIndex_.find(id);
    if (it == routineIndex_.end() || it->second->owner != owner || !owner) return;
    std::vector<std::uint64_t> stack{id};
    while (!stack.empty()) {
        std::uint64_t cur = stack.back();
        stack.pop_back();
        auto found = routineIndex_.find(cur);
        if (found == routineIndex_.end()) continue;
        found->second->cancelled = true;
        found->second->owner = nullptr;
        for (auto& r : routines_)
            if (r->parent == cur && !r->cancelled) stack.push_back(r->id);
    }
}

void Engine::StopRoutines(Behaviour* owner, std::string_view name) {
    std::vector<std::uint64_t> ids;
    for (auto& r : routines_)
        if (r->owner == owner && r->name == name && !r->cancelled) ids.push_back(r->id);
    for (auto id : ids) StopRoutine(owner, id);
}

void Engine::StopAllRoutines(Behaviour* owner) {
    if (!owner) return;
    for (auto& r : routines_) {
        if (r->owner == owner) {
            r->cancelled = true;
            r->owner = nullptr;
        }
    }
}

std::size_t Engine::routineCount() const {
    std::size_t n = 0;
    for (const auto& r : routines_)
        if (!r->finished && !r->cancelled) ++n;
    return n;
}

void Engine::PurgeRoutines() {
    if (routineDepth_ > 0) return;
    std::vector<std::unique_ptr<RoutineEntry>> keep;
    keep.reserve(routines_.size());
    std::vector<Routine::Handle> dead;
    for (auto& r : routines_) {
        if ((r->finished || r->cancelled) && !r->running) {
            routineIndex_.erase(r->id);
            dead.push_back(r->handle);
        } else {
            keep.push_back(std::move(r));
        }
    }
    routines_ = std::move(keep);
    // Destroying a frame runs its locals' destructors, which may touch the engine.
    for (auto h : dead) h.destroy();
}

// Delayed calls ------------------------------------------------------------------------------

void Engine::ScheduleInvoke(Behaviour* owner, std::string_view name, float delay, float period) {
    if (!owner) return;
    auto e = std::make_unique<InvokeEntry>();
    e->owner = owner;
    e->name = std::string(name);
    e->due = time_.time + std::max(0.0f, delay);
    e->period = period;
    invokes_.push_back(std::move(e));
}

void Engine::RunInvokes() {
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        InvokeEntry* e = invokes_[i].get();
        int calls = 0;
        while (!e->dead && e->owner && e->due <= time_.time + 1e-9 && calls++ < 1000) {
            Behaviour* b = e->owner;
            if (!b->gameObject()->activeInHierarchy() || b->isDestroying()) {
                e->dead = true;
                break;
            }
            auto it = b->methods_.find(e->name);
            if (it == b->methods_.end() || !it->second) {
                Debug::LogErrorFormat("Trying to Invoke method: {0}.{1} couldn't be called.", b->name(), e->name);
                e->dead = true;
                break;
            }
            if (e->period > 0) {
                e->due += e->period;
            } else {
                e->dead = true;
            }
            auto fn = it->second;
            Guarded("an invoked method", b, fn);
        }
    }
    std::erase_if(invokes_, [](const auto& e) { return e->dead || !e->owner; });
}

void Engine::CancelInvokes(Behaviour* owner, std::string_view name, bool all) {
    for (auto& e : invokes_) {
        if (e->owner == owner && (all || e->name == name)) {
            e->dead = true;
            e->owner = nullptr;
        }
    }
}

bool Engine::HasInvoke(const Behaviour* owner, std::string_view name, bool any) const {
    for (const auto& e : invokes_)
        if (!e->dead && e->owner == owner && (any || e->name == name)) return true;
    return false;
}

// Free functions ----------------------------------------------------------------------------

void Destroy(Object* object, float delay) { Engine::Current().Destroy(object, delay); }
void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(Object* object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace engine
