#pragma once
// The per-client root: objects and scenes, time, the frame, routines, delayed
// calls, services, log. One client runs on one thread; Engine::Current() is
// that thread's client.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/DispatchList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"

namespace engine {

class Engine;

// A per-client service that plugs into the frame. Areas of the engine layer
// (input, network, web, physics, rendering, audio, scenes) are services.
// Hooks run in ascending `order`, in the frame phases:
//   FrameBegin -> Inbound -> [FixedUpdate pass -> FixedStep]* -> Start/Update,
//   routines, delayed calls -> AfterUpdate -> LateUpdate -> Render -> GUI pass
//   -> end-of-frame routines -> destroys -> EndOfFrame.
class EngineService {
public:
    explicit EngineService(Engine& engine) : engine_(engine) {}
    virtual ~EngineService() = default;
    EngineService(const EngineService&) = delete;
    EngineService& operator=(const EngineService&) = delete;

    virtual int order() const { return 0; }
    virtual void OnFrameBegin() {}
    virtual void OnInbound() {}
    virtual void OnFixedStep(float /*fixedDeltaTime*/) {}
    virtual void OnAfterUpdate() {}
    virtual void OnRender() {}
    virtual void OnBeforeGUI() {}
    virtual void OnAfterGUI() {}
    virtual void OnEndOfFrame() {}
    // The scene is about to be unloaded (its objects are still there).
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    Engine& engine() const { return engine_; }

private:
    Engine& engine_;
};

struct EngineOptions {
    std::uint64_t randomSeed = 1;
    std::string logPrefix;   // shown before console lines, e.g. "[client 2] "
    bool console = true;
};

namespace detail {
// Service classes by number, the first time one is asked for (process-wide,
// so every client thread agrees). Ids start at 0.
std::uint32_t NextServiceTypeId();
template <class T>
struct ServiceTypeSlot {
    static std::uint32_t Get() {
        static const std::uint32_t id = NextServiceTypeId();
        return id;
    }
};
}  // namespace detail

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // This thread's client. Current() aborts with a message when there is none.
    static Engine& Current();
    static Engine* TryCurrent();
    // Makes this engine the current one of the calling thread.
    void MakeCurrent();

    // One frame of `dt` unscaled seconds.
    void Tick(float dt);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Log& log() { return log_; }

    // Services ---------------------------------------------------------------------
    template <class T>
    T& GetService() {
        if (T* s = FindService<T>()) return *s;
        auto owned = std::make_unique<T>(*this);
        T* raw = owned.get();
        AddService(detail::ServiceTypeSlot<T>::Get(), std::move(owned));
        return *raw;
    }
    template <class T>
    T* FindService() const {
        // Asked for many times a frame: a slot read, not a hash of the type's name.
        const std::size_t id = detail::ServiceTypeSlot<T>::Get();
        return id < serviceIndex_.size() ? static_cast<T*>(serviceIndex_[id]) : nullptr;
    }

    // Scenes -----------------------------------------------------------------------
    Scene& activeScene() { return *activeScene_; }
    Scene& dontDestroyOnLoadScene() { return *dontDestroyScene_; }
    Scene& CreateScene(std::string name, int buildIndex = -1, std::string path = {});
    void SetActiveScene(Scene& scene);
    // Disables and destroys every object of the scene now, then forgets it.
    void UnloadScene(Scene& scene);
    std::vector<Scene*> loadedScenes() const;
    // Restarts the time since the last scene load.
    void MarkSceneLoaded() { time_.sceneLoadTime = time_.time; }

    // Objects ----------------------------------------------------------------------
    GameObject* CreateObject(std::string name, bool active = true);
    void Destroy(Object* object, float delay = 0);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Object* object);
    // A component that is gone or going: destroyed, or it, its object or a
    // parent was given to Destroy() without delay this frame.
    static bool IsDestroyedOrPending(const Component* component);
    std::size_t objectCount() const { return objects_.size(); }
    // Visits every object of the loaded scenes, roots in order, depth first.
    void ForEachObject(const std::function<bool(GameObject&)>& fn, bool includeInactive) const;

    // Application ------------------------------------------------------------------
    // Runs every quit hook once (Behaviours' OnApplicationQuit, services).
    void Quit();
    bool hasQuit() const { return quit_; }
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // Runs at Quit(), after the quit hooks of components and services.
    void AddQuitHook(std::function<void()> fn) { quitHooks_.push_back(std::move(fn)); }

    Templates::Registry& templates() { return templates_; }

    // Routines (used by Behaviour) -------------------------------------------------
    std::uint64_t StartRoutine(Behaviour* owner, Routine routine, std::string name, std::uint64_t parent = 0);
    void StopRoutine(Behaviour* owner, std::uint64_t id);
    void StopRoutines(Behaviour* owner, std::string_view name);
    void StopAllRoutines(Behaviour* owner);
    std::size_t routineCount() const;

    // Delayed calls (used by Behaviour) --------------------------------------------
    void ScheduleInvoke(Behaviour* owner, std::string_view name, float delay, float period);
    void CancelInvokes(Behaviour* owner, std::string_view name, bool all);
    bool HasInvoke(const Behaviour* owner, std::string_view name, bool any) const;

    // Lifecycle (used by GameObject and Behaviour) ---------------------------------
    void OnComponentAttached(GameObject& go, Component& c);
    void OnActiveChanged(GameObject& go);
    void OnBehaviourEnabledChanged(Behaviour& b);
    void OnParentChanged(GameObject& go, bool wasActiveInHierarchy);

    // How many receivers each per-frame list holds (tests, diagnostics).
    std::size_t UpdateReceivers() const { return updateList_.size(); }
    std::size_t FixedUpdateReceivers() const { return fixedUpdateList_.size(); }
    std::size_t LateUpdateReceivers() const { return lateUpdateList_.size(); }
    std::size_t GUIReceivers() const { return guiList_.size(); }

private:
    friend class Transform;
    struct RoutineEntry;
    struct InvokeEntry;
    struct PendingDestroy {
        std::shared_ptr<ObjectControl> target;
        double due;
    };

    void AddService(std::uint32_t type, std::unique_ptr<EngineService> service);
    void RunFixedSteps();
    std::vector<Behaviour*> ReceiversOf(Hook hook) const;
    void RunStarts();
    void RunRoutines(WaitKind phase);
    void RunInvokes();
    void RunPendingDestroys();
    void ResumeRoutine(std::size_t index);
    void PurgeRoutines();

    void ActivateTree(GameObject& go);
    void DeactivateTree(GameObject& go);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void ReleaseObject(GameObject& go);
    void RemoveRoot(GameObject& go);
    void SweepRoots(Scene& scene);  // drops the roots that left it during an unload
    void AddRoot(GameObject& go, Scene& scene);

    // Runs one hook of every service, over a copy of the list (a hook may
    // create another service); a throwing hook is logged and the others run.
    void ForEachService(const char* hook, const std::function<void(EngineService&)>& fn);

    Engine* previous_ = nullptr;
    TimeState time_;
    Log log_;
    bool quit_ = false;
    bool paused_ = false;
    std::vector<std::function<void()>> quitHooks_;

    std::vector<std::unique_ptr<EngineService>> services_;
    // By order; replaced (never changed in place) when a service is added, so a
    // hook pass holds the list it walks without copying it.
    std::shared_ptr<const std::vector<EngineService*>> servicesInOrder_;
    std::vector<EngineService*> serviceIndex_;  // by service class id; null where none
    std::vector<std::uint32_t> serviceIds_;     // the class id of each of services_

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* dontDestroyScene_ = nullptr;
    int nextSceneHandle_ = 1;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<PendingDestroy> pendingDestroys_;

    DispatchList<Behaviour> updateList_;
    DispatchList<Behaviour> fixedUpdateList_;
    DispatchList<Behaviour> lateUpdateList_;
    DispatchList<Behaviour> guiList_;
    std::vector<Ref<Behaviour>> startQueue_;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::unordered_map<std::uint64_t, RoutineEntry*> routineIndex_;
    std::uint64_t nextRoutineId_ = 1;
    // Routines waiting for the end of the frame and for a fixed step: those
    // passes walk the routines only while some wait for them.
    std::size_t endOfFrameWaiters_ = 0;
    std::size_t fixedStepWaiters_ = 0;
    void CountWait(RoutineEntry& e, WaitKind kind);
    int routineDepth_ = 0;

    std::vector<std::unique_ptr<InvokeEntry>> invokes_;

    Templates::Registry templates_;
};

// Free functions in the style of the engine API ------------------------------------
void Destroy(Object* object, float delay = 0);
inline void Destroy(const Ref<GameObject>& object, float delay = 0) { Destroy(object.get(), delay); }
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(Object* object);

// The first / every component of type T on objects of the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    Engine::Current().ForEachObject(
        [&](GameObject& go) {
            found = go.GetComponent<T>();
            if (found && !includeInactive) {
                if constexpr (std::is_base_of_v<Behaviour, T>) {
                    if (!static_cast<Behaviour*>(found)->enabled()) found = nullptr;
                }
            }
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine::Current().ForEachObject(
        [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) {
                if constexpr (std::is_base_of_v<Behaviour, T>) {
                    if (!includeInactive && !static_cast<Behaviour*>(t)->enabled()) continue;
                }
                out.push_back(t);
            }
            return true;
        },
        includeInactive);
    return out;
}

}  // namespace engine
