#pragma once
// Types shared by the scene manager, its builders and its callbacks.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Scene.h"
#include "platform/scene/MapBundle.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

enum class RuntimeInitializeLoadType { BeforeSceneLoad, AfterSceneLoad };

// What is known of a scene after it has gone (callbacks of unloads and of
// active-scene changes receive it).
struct SceneInfo {
    std::string name;
    std::string path;
    int buildIndex = -1;
    int handle = 0;
    bool IsValid() const { return handle != 0; }

    static SceneInfo Of(const Scene& s) { return {s.name(), s.path(), s.buildIndex(), s.handle()}; }
};

// Handed to a scene builder while it fills a fresh scene. The scene is the
// active scene while the builder runs, so created objects land in it.
struct SceneBuildContext {
    Scene& scene;
    std::string name;
    // The bundle the scene comes from, with the path of its scene file; empty
    // for a scene that is not in a loaded bundle.
    std::shared_ptr<const MapBundle> bundle;
    std::string scenePath;
};

using SceneBuilder = std::function<void(SceneBuildContext&)>;

// An asynchronous scene load. While `allowSceneActivation` is false the load
// stops at progress 0.9 and the scene is not switched.
class SceneLoadOperation : public AsyncOperation {
public:
    explicit SceneLoadOperation(std::string sceneName, LoadSceneMode mode)
        : sceneName_(std::move(sceneName)), mode_(mode) {}

    bool allowSceneActivation = true;
    const std::string& sceneName() const { return sceneName_; }
    LoadSceneMode mode() const { return mode_; }

private:
    friend class SceneService;
    std::string sceneName_;
    LoadSceneMode mode_;
    int framesLoaded_ = 0;
};

// An asynchronous scene unload; done at the end of the frame it was asked in.
class SceneUnloadOperation : public AsyncOperation {
private:
    friend class SceneService;
};

}  // namespace engine
