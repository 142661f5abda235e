/*
 * Resolves scene names to builders and carries out loads and unloads at the end of the frame. The
 * public load calls check the name and queue a request. OnEndOfFrame then runs the plain loads,
 * moves the front asynchronous load on by one frame and finally handles unloads. Both kinds of
 * load finish in Activate, which resolves the name again because builders and bundles may have
 * changed since the request. Builders and callbacks can queue more work while this happens, so
 * each queue is emptied before its entries run.
 */
#include "platform/scene/SceneService.h"

#include <algorithm>
#include <utility>

#include "platform/core/CallGame.h"

namespace engine {

namespace {

std::string UnknownSceneMessage(std::string_view name) {
    return "Scene '" + std::string(name) +
           "' couldn't be loaded because it has not been added to the build settings or the map bundle has not "
           "been loaded.";
}

}  // namespace

// A private template used only in this file, so its body need not be in the header.
template <class F>
void SceneService::Guarded(const char* what, F&& fn) {
    CallGame(what, "the scene manager", std::forward<F>(fn));
}

// Registry ---------------------------------------------------------------------------------

int SceneService::AddSceneToBuild(std::string name, SceneBuilder builder) {
    // Registering first ensures there is an entry to receive the index below. Adding "A", "B" and
    // "A" again returns 0, 1 and 0: the repeat replaces the builder but keeps the index.
    RegisterScene(name, std::move(builder));
    int index = GetBuildIndexByName(name);
    if (index >= 0) return index;
    build_.push_back(name);
    index = static_cast<int>(build_.size()) - 1;
    for (Registered& r : scenes_)
        if (r.name == name) r.buildIndex = index;
    return index;
}

void SceneService::RegisterScene(std::string name, SceneBuilder builder) {
    for (Registered& r : scenes_)
        if (r.name == name) {
            // Only the builder changes, so a scene already in the build list keeps its build
            // index.
            r.builder = std::move(builder);
            return;
        }
    scenes_.push_back({std::move(name), std::move(builder), -1});
}

std::string SceneService::GetSceneNameByBuildIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(build_.size())) return {};
    return build_[static_cast<std::size_t>(index)];
}

int SceneService::GetBuildIndexByName(std::string_view name) const {
    auto it = std::find(build_.begin(), build_.end(), name);
    return it == build_.end() ? -1 : static_cast<int>(it - build_.begin());
}

// The result points into scenes_ and is valid only until another scene is registered, as growth
// may move the entries.
const SceneService::Registered* SceneService::FindRegistered(std::string_view name) const {
    for (const Registered& r : scenes_)
        if (r.name == name) return &r;
    return nullptr;
}

// A registered builder wins over the common bundle builder even if a bundle holds the scene; the
// bundle then still supplies the path. The builder is left empty only for an unregistered bundle
// scene with no bundle builder set, which callers must test for.
std::optional<SceneService::Resolved> SceneService::Resolve(std::string_view name) const {
    const Registered* registered = FindRegistered(name);
    MapBundlePtr bundle = engine().GetService<MapBundleService>().FindWithScene(name);
    if (!registered && !bundle) return std::nullopt;
    Resolved r;
    r.name = std::string(name);
    r.buildIndex = registered ? registered->buildIndex : -1;
    r.builder = registered ? registered->builder : bundleBuilder_;
    if (registered && !r.builder) r.builder = [](SceneBuildContext&) {};  // an empty scene
    r.bundle = bundle;
    // The dereference relies on FindWithScene returning a bundle that holds this name. Without a
    // bundle, "Lobby" gets the path "scenes/Lobby".
    r.path = bundle ? *bundle->FindScenePath(name) : "scenes/" + r.name;
    return r;
}

bool SceneService::CanLoad(std::string_view name) const {
    auto r = Resolve(name);
    return r && r->builder;
}

bool SceneService::Check(std::string_view name) const {
    auto r = Resolve(name);
    if (!r) {
        Debug::LogError(UnknownSceneMessage(name));
        return false;
    }
    // Registered scenes get at least a builder that does nothing, so this branch implies a bundle
    // scene and r->bundle is not null.
    if (!r->builder) {
        Debug::LogError("Scene '" + r->name + "' of map bundle '" + r->bundle->name() +
                        "' cannot be built: no builder for bundle scenes is set.");
        return false;
    }
    return true;
}

// Loading ----------------------------------------------------------------------------------

bool SceneService::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (!Check(name)) return false;
    // The null operation marks a plain load. True means queued, not built.
    requests_.push_back({std::string(name), mode, nullptr});
    return true;
}

std::string SceneService::BuildSceneOrError(int buildIndex) const {
    std::string name = GetSceneNameByBuildIndex(buildIndex);
    if (name.empty())
        Debug::LogError(Format("Cannot load scene: invalid build index {0} (the build holds {1} scenes).", buildIndex,
                               sceneCountInBuildSettings()));
    return name;
}

bool SceneService::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::string name = BuildSceneOrError(buildIndex);
    return !name.empty() && LoadScene(name, mode);
}

std::shared_ptr<SceneLoadOperation> SceneService::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!Check(name)) return nullptr;
    auto op = std::make_shared<SceneLoadOperation>(std::string(name), mode);
    // The caller and the queue share the operation, so clearing allowSceneActivation before the
    // frame ends is in time to hold the switch.
    async_.push_back({std::string(name), mode, op});
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneService::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string name = BuildSceneOrError(buildIndex);
    return name.empty() ? nullptr : LoadSceneAsync(name, mode);
}

std::shared_ptr<SceneUnloadOperation> SceneService::UnloadSceneAsync(std::string_view name) {
    // The scene of kept objects is left out of the count, so it cannot stand in for the one real
    // scene that must remain.
    int loaded = 0;
    bool found = false;
    for (Scene* s : engine().loadedScenes()) {
        if (s == &engine().dontDestroyOnLoadScene()) continue;
        ++loaded;
        found = found || s->name() == name;
    }
    if (!found) {
        Debug::LogError("Unloading the scene '" + std::string(name) + "' failed: it is not loaded.");
        return nullptr;
    }
    if (loaded < 2) {
        Debug::LogError("Unloading the scene '" + std::string(name) + "' failed: it is the last loaded scene.");
        return nullptr;
    }
    auto op = std::make_shared<SceneUnloadOperation>();
    unloads_.emplace_back(std::string(name), op);
    return op;
}

// Takes effect at once, unlike a load. Choosing the scene that is already active succeeds without
// raising the callback.
bool SceneService::SetActiveScene(Scene& scene) {
    Engine& e = engine();
    if (&scene == &e.dontDestroyOnLoadScene() || !scene.isLoaded()) return false;
    if (&scene == &e.activeScene()) return true;
    SceneInfo previous = SceneInfo::Of(e.activeScene());
    e.SetActiveScene(scene);
    activeSceneChanged.Raise([&](auto&& fn) { Guarded("activeSceneChanged callback", fn); }, previous, scene);
    return true;
}

void SceneService::AddRuntimeInitializer(std::function<void()> fn, RuntimeInitializeLoadType when) {
    // The flag is set after the first sceneLoaded callbacks, so an AfterSceneLoad hook added by
    // the first builder still runs.
    if (firstSceneLoaded_) {
        Debug::LogWarning("A run-time initialiser was added after the first scene was loaded; it will not run.");
        return;
    }
    (when == RuntimeInitializeLoadType::BeforeSceneLoad ? beforeFirstScene_ : afterFirstScene_).push_back(std::move(fn));
}

void SceneService::RunInitializers(RuntimeInitializeLoadType when) {
    auto& list = when == RuntimeInitializeLoadType::BeforeSceneLoad ? beforeFirstScene_ : afterFirstScene_;
    // Moving the list out makes each hook run once and keeps a hook that adds another from
    // changing the vector being walked.
    auto hooks = std::move(list);
    list.clear();
    for (auto& hook : hooks) Guarded("run-time initialiser", hook);
}

void SceneService::Activate(const Request& request) {
    Engine& e = engine();
    // The result holds its own copy of the builder and a share of the bundle, so both outlast a
    // builder that re-registers its scene or unloads its bundle.
    auto resolved = Resolve(request.name);
    if (!resolved || !resolved->builder) {
        Debug::LogError(UnknownSceneMessage(request.name));
        return;
    }
    Scene& previousActive = e.activeScene();
    // A single-mode load unloads this scene below, so the callbacks get this copy; the reference
    // is used again only in additive mode.
    const SceneInfo previous = SceneInfo::Of(previousActive);
    const bool single = request.mode == LoadSceneMode::Single;

    Scene& next = e.CreateScene(resolved->name, resolved->buildIndex, resolved->path);
    // Done before the unloads, so the old active scene is no longer active when it goes.
    e.SetActiveScene(next);
    if (single) {
        for (Scene* s : e.loadedScenes()) {
            if (s == &next || s == &e.dontDestroyOnLoadScene()) continue;
            const SceneInfo gone = SceneInfo::Of(*s);
            e.UnloadScene(*s);
            sceneUnloaded.Raise([&](auto&& fn) { Guarded("sceneUnloaded callback", fn); }, gone);
        }
    }

    const bool first = !firstSceneLoaded_;
    if (first) RunInitializers(RuntimeInitializeLoadType::BeforeSceneLoad);
    // The builder sees an empty path for a scene without a bundle, although the scene itself
    // carries its "scenes/" path.
    SceneBuildContext context{next, resolved->name, resolved->bundle, resolved->bundle ? resolved->path : ""};
    CallGame("the scene builder", resolved->name, [&] { resolved->builder(context); });

    if (single) {
        e.MarkSceneLoaded();
    } else {
        // An additive load borrows the active role only while building, so it raises no
        // activeSceneChanged and does not restart the scene time.
        e.SetActiveScene(previousActive);
    }
    sceneLoaded.Raise([&](auto&& fn) { Guarded("sceneLoaded callback", fn); }, next, request.mode);
    if (first) {
        firstSceneLoaded_ = true;
        RunInitializers(RuntimeInitializeLoadType::AfterSceneLoad);
    }
    if (single)
        activeSceneChanged.Raise([&](auto&& fn) { Guarded("activeSceneChanged callback", fn); }, previous, next);
}

void SceneService::AdvanceAsync() {
    if (async_.empty()) return;
    Request& head = async_.front();
    SceneLoadOperation& op = *head.op;
    // With loadFrames_ at 4, progress goes 0.225, 0.45, 0.675, 0.9, and the fourth call may also
    // switch. The cap keeps a held load at 0.9 however long it waits.
    op.framesLoaded_ = std::min(op.framesLoaded_ + 1, loadFrames_);
    op.SetProgress(0.9f * static_cast<float>(op.framesLoaded_) / static_cast<float>(loadFrames_));
    if (op.framesLoaded_ < loadFrames_ || !op.allowSceneActivation) return;
    // Popping destroys the entry that head refers to, so it is moved out first. The local request
    // keeps the operation alive until Complete.
    Request request = std::move(head);
    async_.pop_front();
    Activate(request);
    request.op->Complete();
}

void SceneService::OnEndOfFrame() {
    // A LoadScene made by a builder or callback lands in the emptied queue and waits for the next
    // frame. Two single loads in one frame both run: the first scene is built, then unloaded by
    // the second.
    auto requests = std::move(requests_);
    requests_.clear();
    for (const Request& r : requests) Activate(r);

    AdvanceAsync();

    // If a single-mode load above has already removed the scene, the search finds nothing and the
    // operation simply completes.
    auto unloads = std::move(unloads_);
    unloads_.clear();
    Engine& e = engine();
    for (auto& [name, op] : unloads) {
        for (Scene* s : e.loadedScenes()) {
            if (s == &e.dontDestroyOnLoadScene() || s->name() != name) continue;
            const SceneInfo gone = SceneInfo::Of(*s);
            // Read before the unload, since the engine's active scene may differ afterwards. Here
            // activeSceneChanged comes before sceneUnloaded, the reverse of a single-mode load.
            const bool wasActive = s == &e.activeScene();
            e.UnloadScene(*s);
            if (wasActive)
                activeSceneChanged.Raise([&](auto&& fn) { Guarded("activeSceneChanged callback", fn); }, gone,
                                         e.activeScene());
            sceneUnloaded.Raise([&](auto&& fn) { Guarded("sceneUnloaded callback", fn); }, gone);
            // One request removes one scene, even if others share its name, and the walk ends once
            // the loaded list has changed.
            break;
        }
        op->Complete();
    }
}

}  // namespace engine
