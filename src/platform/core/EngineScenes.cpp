/*
 * Creates and unloads scenes, walks the objects in them, and passes quit and pause on to the game.
 * The list scenes_ owns the scenes; new ones go in ahead of the scene of kept objects, which can
 * be neither made active nor unloaded here. Quit and pause gather their receivers through the
 * object walk, then call behaviours before services. Unload, quit and pause each open a GamePass
 * first, because the hooks they call may destroy objects still waiting their turn.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/detail/EngineInternal.h"

namespace engine {

using detail::AsBehaviour;

// Scenes ---------------------------------------------------------------------------------------

Scene& Engine::CreateScene(std::string name, int buildIndex, std::string path) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = std::move(name);
    scene->buildIndex_ = buildIndex;
    scene->path_ = std::move(path);
    scene->handle_ = nextSceneHandle_++;
    // Taken before the move below empties the unique_ptr; the Scene itself stays at the same heap
    // address.
    Scene& ref = *scene;
    // Keep the scene of kept objects last.
    auto pos = dontDestroyScene_
                   ? std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == dontDestroyScene_; })
                   : scenes_.end();
    // With A and the kept scene loaded, a new B goes in at index 1, giving A, B, kept.
    scenes_.insert(pos, std::move(scene));
    return ref;
}

void Engine::SetActiveScene(Scene& scene) {
    if (&scene == dontDestroyScene_) return;
    activeScene_ = &scene;
}

void Engine::UnloadScene(Scene& scene) {
    if (&scene == dontDestroyScene_) return;
    GamePass pass;  // the scene and its objects are freed when the unload (and any game code around it) ends
    ForEachService("OnSceneUnloading", [&](EngineService& s) { s.OnSceneUnloading(scene); });
    // OnDestroy hooks may destroy other roots, or create objects in this scene
    // while it is still the active one: those go with it too.
    for (int round = 0; round < 64 && !scene.roots_.empty(); ++round) {
        // Hooks can change roots_ during the loop, so each round works on its own copy of weak
        // handles; roots created meanwhile wait for the next round.
        const std::vector<Ref<GameObject>> roots(scene.roots_.begin(), scene.roots_.end());
        {
            detail::UnloadingScene unloading(&scene);
            for (const Ref<GameObject>& root : roots) {
                if (root && !root->isDestroying()) DestroyObjectNow(*root);
            }
        }
        SweepRoots(scene);
    }
    if (!scene.roots_.empty()) {
        Debug::LogError("Unloading the scene '" + scene.name() + "': its objects keep creating objects; " +
                        std::to_string(scene.roots_.size()) + " are left outside any scene.");
        // After 64 rounds the remaining objects are detached, not destroyed, so that none keeps a
        // pointer to the freed scene.
        for (GameObject* root : scene.roots_) root->scene_ = nullptr;
        scene.roots_.clear();
    }
    scene.loaded_ = false;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it != scenes_.end()) {
        FreeWhenSafe(std::shared_ptr<Scene>(std::move(*it)));
        scenes_.erase(it);
    }
    // The first remaining scene other than the kept one takes over; if there is none, an empty one
    // is created, so activeScene_ does not stay null.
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
    // Returning true for a skipped object passes over its whole subtree but continues the walk;
    // false from fn ends the walk across all scenes.
    std::function<bool(GameObject&)> visit = [&](GameObject& go) {
        if (go.isDestroying()) return true;
        if (!includeInactive && !go.activeInHierarchy_) return true;
        if (!fn(go)) return false;
        // A copy, so fn may reparent or add children. The scene list is not copied: fn must not
        // create or unload scenes.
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

// Collected before any is called, inside a pass: a hook may destroy others,
// which then read as destroying.
std::vector<Behaviour*> Engine::ReceiversOf(Hook hook) const {
    std::vector<Behaviour*> out;
    ForEachObject(
        [&](GameObject& go) {
            for (Component* c : go.GetAllComponents())
                if (Behaviour* b = AsBehaviour(c); b && b->Overrides(hook)) out.push_back(b);
            return true;
        },
        true);
    return out;
}

void Engine::Quit() {
    if (quit_) return;
    // Set before the hooks run, so a hook that calls Quit again returns at once.
    quit_ = true;
    GamePass pass;
    for (Behaviour* b : ReceiversOf(Hook::OnApplicationQuit)) {
        if (!b->isDestroying()) CallGame("OnApplicationQuit", b, [b] { b->OnApplicationQuit(); });
    }
    ForEachService("OnApplicationQuit", [](EngineService& s) { s.OnApplicationQuit(); });
    // A copy, so a hook registered by another hook does not disturb the loop, and is not called.
    auto hooks = quitHooks_;
    for (auto& h : hooks) CallGame("quit hook", nullptr, h);
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    GamePass pass;
    for (Behaviour* b : ReceiversOf(Hook::OnApplicationPause)) {
        if (!b->isDestroying()) CallGame("OnApplicationPause", b, [b, paused] { b->OnApplicationPause(paused); });
    }
    ForEachService("OnApplicationPause", [paused](EngineService& s) { s.OnApplicationPause(paused); });
}

}  // namespace engine
