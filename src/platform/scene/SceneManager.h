#pragma once
// Scene loading for the current client, in the style of the engine API.
// See SceneService.h for when loads take effect and the order of callbacks.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/SceneTypes.h"

namespace engine {

struct SceneManager {
    // The scenes the client can build ("scenes in build") -----------------------
    static int AddSceneToBuild(std::string name, SceneBuilder builder);
    static void RegisterScene(std::string name, SceneBuilder builder);
    static void SetBundleSceneBuilder(SceneBuilder builder);
    static int sceneCountInBuildSettings();
    static std::string GetSceneNameByBuildIndex(int buildIndex);
    static int GetBuildIndexByName(std::string_view name);
    static bool CanLoad(std::string_view name);

    // Loading: false / empty (and an error in the log) for an unknown scene ----
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneUnloadOperation> UnloadSceneAsync(std::string_view name);

    // Loaded scenes (the scene of kept objects is not counted) -----------------
    static Scene& GetActiveScene();
    static bool SetActiveScene(Scene& scene);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    // Callbacks; each Add returns an id for the matching Remove ----------------
    static int AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> fn);
    static void RemoveSceneLoaded(int id);
    static int AddSceneUnloaded(std::function<void(const SceneInfo&)> fn);
    static void RemoveSceneUnloaded(int id);
    static int AddActiveSceneChanged(std::function<void(const SceneInfo& previous, Scene& next)> fn);
    static void RemoveActiveSceneChanged(int id);

    // Runs once for this client: before the first scene's builder creates any
    // object (BeforeSceneLoad), or right after the first scene is built.
    static void AddRuntimeInitializer(std::function<void()> fn,
                                      RuntimeInitializeLoadType when = RuntimeInitializeLoadType::BeforeSceneLoad);
};

}  // namespace engine
