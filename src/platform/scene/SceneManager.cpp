/*
 * Forwards static scene calls to the SceneService of whichever engine is current at the moment of
 * the call, and answers questions about loaded scenes from that engine directly. No state is kept
 * here, so the same call can reach another client once the current engine changes. Lookups work on
 * a fresh filtered list for each call. Loads asked for here are only queued by the service, so
 * lookups do not see the new scene until the frame has ended.
 */
#include "platform/scene/SceneManager.h"

#include "platform/scene/SceneService.h"

namespace engine {

namespace {

SceneService& Scenes() { return Engine::Current().GetService<SceneService>(); }

// Gives a new vector in the engine's order, without the scene of kept objects. The pointers are
// borrowed and must not be held past the unloading of their scene.
std::vector<Scene*> LoadedScenes() {
    Engine& e = Engine::Current();
    std::vector<Scene*> out;
    for (Scene* s : e.loadedScenes())
        if (s != &e.dontDestroyOnLoadScene()) out.push_back(s);
    return out;
}

}  // namespace

int SceneManager::AddSceneToBuild(std::string name, SceneBuilder builder) {
    return Scenes().AddSceneToBuild(std::move(name), std::move(builder));
}
void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    Scenes().RegisterScene(std::move(name), std::move(builder));
}
void SceneManager::SetBundleSceneBuilder(SceneBuilder builder) { Scenes().SetBundleSceneBuilder(std::move(builder)); }
int SceneManager::sceneCountInBuildSettings() { return Scenes().sceneCountInBuildSettings(); }
std::string SceneManager::GetSceneNameByBuildIndex(int buildIndex) {
    return Scenes().GetSceneNameByBuildIndex(buildIndex);
}
int SceneManager::GetBuildIndexByName(std::string_view name) { return Scenes().GetBuildIndexByName(name); }
bool SceneManager::CanLoad(std::string_view name) { return Scenes().CanLoad(name); }

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { return Scenes().LoadScene(name, mode); }
bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { return Scenes().LoadScene(buildIndex, mode); }
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return Scenes().LoadSceneAsync(name, mode);
}
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Scenes().LoadSceneAsync(buildIndex, mode);
}
std::shared_ptr<SceneUnloadOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    return Scenes().UnloadSceneAsync(name);
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }
bool SceneManager::SetActiveScene(Scene& scene) { return Scenes().SetActiveScene(scene); }

// With several loaded scenes of one name, the earliest in the engine's list wins.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (Scene* s : LoadedScenes())
        if (s->name() == name) return s;
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    // Scenes outside the build list carry index -1, so without the lower bound a query for -1
    // would return the first of them.
    for (Scene* s : LoadedScenes())
        if (s->buildIndex() == buildIndex && buildIndex >= 0) return s;
    return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(LoadedScenes().size()); }

// The index is a position among the loaded scenes, not a build index: with two loaded, 0 and 1 are
// valid, while -1 and 2 give null.
Scene* SceneManager::GetSceneAt(int index) {
    auto scenes = LoadedScenes();
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<std::size_t>(index)];
}

// The id belongs to the list of the client that is current now, so the matching Remove has to run
// while that client is current again.
int SceneManager::AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> fn) {
    return Scenes().sceneLoaded.Add(std::move(fn));
}
void SceneManager::RemoveSceneLoaded(int id) { Scenes().sceneLoaded.Remove(id); }
int SceneManager::AddSceneUnloaded(std::function<void(const SceneInfo&)> fn) {
    return Scenes().sceneUnloaded.Add(std::move(fn));
}
void SceneManager::RemoveSceneUnloaded(int id) { Scenes().sceneUnloaded.Remove(id); }
int SceneManager::AddActiveSceneChanged(std::function<void(const SceneInfo&, Scene&)> fn) {
    return Scenes().activeSceneChanged.Add(std::move(fn));
}
void SceneManager::RemoveActiveSceneChanged(int id) { Scenes().activeSceneChanged.Remove(id); }

void SceneManager::AddRuntimeInitializer(std::function<void()> fn, RuntimeInitializeLoadType when) {
    Scenes().AddRuntimeInitializer(std::move(fn), when);
}

}  // namespace engine
