#pragma once
// The current client's scene manager: the scenes it can build (by name and
// build index), loads asked for this frame, asynchronous loads in progress,
// the scene callbacks and the run-time initialisation hooks.
//
// A load takes effect at the end of the frame, after the pending destroys. A
// single-mode switch:
//   1. the new scene is created and made active;
//   2. every other scene (not the one of kept objects) is unloaded: its objects
//      get OnDisable and OnDestroy; then the scene-unloaded callbacks;
//   3. before the very first scene, the BeforeSceneLoad initialisation hooks;
//   4. the builder fills the scene (Awake and OnEnable of its components);
//   5. the time since scene load restarts; the scene-loaded callbacks;
//   6. after the very first scene, the AfterSceneLoad initialisation hooks;
//   7. the active-scene-changed callbacks.
// An asynchronous load moves its progress to 0.9 over `loadFrames` frames and
// switches once activation is allowed. Asynchronous loads run one at a time,
// in the order asked; a held one keeps the later ones waiting.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/MapBundles.h"
#include "platform/scene/SceneTypes.h"

namespace engine {

class SceneService : public EngineService {
public:
    explicit SceneService(Engine& engine) : EngineService(engine) {}

    // Registry -----------------------------------------------------------------
    // Adds a scene to the build list; returns its build index. An empty builder
    // makes an empty scene.
    int AddSceneToBuild(std::string name, SceneBuilder builder);
    // A scene known by name only (e.g. the builder of a map shipped in bundles).
    void RegisterScene(std::string name, SceneBuilder builder);
    // Builds scenes of loaded bundles that have no builder of their own.
    void SetBundleSceneBuilder(SceneBuilder builder) { bundleBuilder_ = std::move(builder); }
    int sceneCountInBuildSettings() const { return static_cast<int>(build_.size()); }
    std::string GetSceneNameByBuildIndex(int index) const;
    int GetBuildIndexByName(std::string_view name) const;
    // Whether LoadScene(name) would find the scene.
    bool CanLoad(std::string_view name) const;

    // Loading ------------------------------------------------------------------
    bool LoadScene(std::string_view name, LoadSceneMode mode);
    bool LoadScene(int buildIndex, LoadSceneMode mode);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode);
    std::shared_ptr<SceneUnloadOperation> UnloadSceneAsync(std::string_view name);
    bool SetActiveScene(Scene& scene);
    // Frames an asynchronous load takes to reach 0.9 (at least 1).
    void SetLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }
    bool isLoading() const { return !requests_.empty() || !async_.empty(); }

    // Callbacks ----------------------------------------------------------------
    CallbackList<Scene&, LoadSceneMode> sceneLoaded;
    CallbackList<const SceneInfo&> sceneUnloaded;
    CallbackList<const SceneInfo&, Scene&> activeSceneChanged;

    void AddRuntimeInitializer(std::function<void()> fn, RuntimeInitializeLoadType when);

    void OnEndOfFrame() override;

private:
    struct Registered {
        std::string name;
        SceneBuilder builder;
        int buildIndex = -1;
    };
    struct Resolved {
        std::string name;
        int buildIndex = -1;
        std::string path;
        SceneBuilder builder;
        MapBundlePtr bundle;
    };
    struct Request {
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<SceneLoadOperation> op;
    };

    const Registered* FindRegistered(std::string_view name) const;
    std::optional<Resolved> Resolve(std::string_view name) const;
    bool Check(std::string_view name) const;
    // The build scene's name; empty (and an error in the log) for a bad index.
    std::string BuildSceneOrError(int buildIndex) const;
    void Activate(const Request& request);
    void RunInitializers(RuntimeInitializeLoadType when);
    void AdvanceAsync();
    template <class F>
    void Guarded(const char* what, F&& fn);

    std::vector<Registered> scenes_;
    std::vector<std::string> build_;
    SceneBuilder bundleBuilder_;

    std::vector<Request> requests_;
    std::deque<Request> async_;
    std::vector<std::pair<std::string, std::shared_ptr<SceneUnloadOperation>>> unloads_;
    int loadFrames_ = 4;

    std::vector<std::function<void()>> beforeFirstScene_;
    std::vector<std::function<void()>> afterFirstScene_;
    bool firstSceneLoaded_ = false;
};

}  // namespace engine
