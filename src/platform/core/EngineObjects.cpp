/*
 * Creates game objects, switches them on and off through the hierarchy, and destroys them.
 * Activation walks go from parent to children and send behaviours through EnableBehaviour and
 * DisableBehaviour, which keep the update lists in step with the enabledInEngine_ flag. Destroy
 * only queues; RunPendingDestroys hands what is due to DestroyImmediate, which runs the hooks,
 * unlinks the parts and passes their memory to FreeWhenSafe. Hooks can call back into any of this,
 * so flags are set before a hook runs and tested again after it, and a GamePass is held while raw
 * pointers are in use.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/detail/EngineInternal.h"
#include "platform/core/ParentChanges.h"

namespace engine {

using detail::AsBehaviour;

// Lifecycle ------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, bool active) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    // The slot is read before the push, so the first object gets 0. ReleaseObject needs it to find
    // the object without a search.
    go->registryIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    auto transform = std::make_unique<Transform>();
    transform->typeId_ = ComponentTypeOf<Transform>();
    // The Transform must go in first. AttachComponent takes the first component as the object's
    // transform and returns without notifying the engine, and the walks below rely on it sitting
    // at index 0.
    go->AttachComponent(std::move(transform), 0);
    AddRoot(*go, *activeScene_);
    // Both flags can be written directly: a new root has no parent to consult, and with only a
    // Transform attached there are no hooks to run.
    go->activeSelf_ = active;
    go->activeInHierarchy_ = active;
    return go;
}

void Engine::AddRoot(GameObject& go, Scene& scene) {
    go.scene_ = &scene;
    scene.roots_.push_back(&go);
}

// Clears scene_ last, because it names the list to erase from. An object that is in no scene is
// left as it is.
void Engine::RemoveRoot(GameObject& go) {
    if (!go.scene_) return;
    if (go.scene_ == detail::tSceneUnloading && go.isDestroying()) {
        go.scene_ = nullptr;  // swept out of the list by SweepRoots
        return;
    }
    auto& roots = go.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
    go.scene_ = nullptr;
}

// Reads scene_ through each listed pointer, so it has to run while the memory of the roots
// destroyed during the unload still exists.
void Engine::SweepRoots(Scene& scene) {
    std::erase_if(scene.roots_, [&](GameObject* root) { return root->scene_ != &scene; });
}

// On an inactive object nothing happens yet: awoken_ stays false, and ActivateTree runs Awake when
// the object is first switched on.
void Engine::OnComponentAttached(GameObject& go, Component& c) {
    if (!go.activeInHierarchy_) return;
    GamePass pass;
    if (Behaviour* b = AsBehaviour(&c)) {
        // Set before the hook, so that an Awake which switches its object off and on again is not
        // called a second time by ActivateTree.
        b->awoken_ = true;
        if (b->Overrides(Hook::Awake)) CallGame("Awake", b, [b] { b->Awake(); });
        if (b->isDestroying()) return;  // Awake destroyed it (or its object)
        // Both flags are read after Awake, which may have disabled the behaviour or deactivated
        // the object.
        if (b->enabled_ && go.activeInHierarchy_) EnableBehaviour(*b);
    } else {
        c.OnOwnerActivated();
    }
}

void Engine::EnableBehaviour(Behaviour& b) {
    // Makes a second call harmless. An Awake that toggles enabled_ can already have come here
    // through OnBehaviourEnabledChanged before its caller does the same.
    if (b.enabledInEngine_) return;
    b.enabledInEngine_ = true;
    if (b.Overrides(Hook::Update)) updateList_.Add(&b);
    if (b.Overrides(Hook::FixedUpdate)) fixedUpdateList_.Add(&b);
    if (b.Overrides(Hook::LateUpdate)) lateUpdateList_.Add(&b);
    if (b.Overrides(Hook::OnGUI)) guiList_.Add(&b);
    // Start is queued rather than called here. A behaviour without one counts as started at once,
    // so nothing is queued for it.
    if (!b.started_) {
        if (b.Overrides(Hook::Start)) {
            startQueue_.emplace_back(&b);
        } else {
            b.started_ = true;
        }
    }
    // Runs last, with the flag and lists complete, so an OnEnable that disables its own behaviour
    // has everything undone by DisableBehaviour.
    if (b.Overrides(Hook::OnEnable)) CallGame("OnEnable", &b, [&b] { b.OnEnable(); });
}

void Engine::DisableBehaviour(Behaviour& b) {
    if (!b.enabledInEngine_) return;
    // Cleared before OnDisable runs, so a hook that disables the behaviour again returns at the
    // test above instead of recursing.
    b.enabledInEngine_ = false;
    updateList_.Remove(&b);
    fixedUpdateList_.Remove(&b);
    lateUpdateList_.Remove(&b);
    guiList_.Remove(&b);
    if (b.Overrides(Hook::OnDisable)) CallGame("OnDisable", &b, [&b] { b.OnDisable(); });
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
    GamePass pass;
    if (b.enabled_) {
        // A behaviour whose Awake has not run is not enabled here. ActivateTree reads enabled_
        // after calling Awake and enables it then.
        if (b.gameObject()->activeInHierarchy_ && b.awoken_) EnableBehaviour(b);
    } else {
        DisableBehaviour(b);
    }
}

void Engine::OnActiveChanged(GameObject& go) {
    const Transform* parent = go.transform_->parent();
    // An object is active when its own flag is set and its parent is active. With activeSelf_ true
    // under an inactive parent this gives false, and if it was false before, no hook runs.
    const bool now = go.activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (now == go.activeInHierarchy_) return;
    GamePass pass;  // the walk below reads what its hooks destroy
    if (now) {
        ActivateTree(go);
    } else {
        DeactivateTree(go);
    }
}

namespace {
thread_local std::uint64_t tParentChanges = 0;
}  // namespace

// Counts the notifications made on this thread, including those that leave the active state as it
// was. Two equal readings mean that no OnParentChanged came between them.
std::uint64_t ParentChanges() { return tParentChanges; }

void Engine::OnParentChanged(GameObject& go, bool /*wasActiveInHierarchy*/) {
    ++tParentChanges;
    OnActiveChanged(go);
}

// Both walks run inside a pass: a hook may destroy this object, a sibling or
// a child, which then reads as destroying (its memory stays until the pass
// ends). The walk stops at a destroyed object and skips destroyed components.

void Engine::ActivateTree(GameObject& go) {
    // Set before the hooks, so that a hook calling SetActive(false) is seen as a real change.
    // DeactivateTree then clears the flag, which ends this loop.
    go.activeInHierarchy_ = true;
    // An index with the size read each time, since an Awake may add components and move the
    // vector's storage. A behaviour added that way was already handled by OnComponentAttached and
    // meets the guard in EnableBehaviour.
    for (std::size_t i = 0; i < go.components_.size() && go.activeInHierarchy_; ++i) {
        Component* c = go.components_[i].get();
        if (c->isDestroying()) continue;
        if (Behaviour* b = AsBehaviour(c)) {
            if (!b->awoken_) {
                b->awoken_ = true;
                if (b->Overrides(Hook::Awake)) CallGame("Awake", b, [b] { b->Awake(); });
                if (go.isDestroying()) return;
                if (b->isDestroying()) continue;
            }
            if (b->enabled_ && go.activeInHierarchy_) EnableBehaviour(*b);
            if (go.isDestroying()) return;
        } else if (i > 0) {
            c->OnOwnerActivated();
            if (go.isDestroying()) return;
        }
    }
    if (!go.activeInHierarchy_) return;
    // A copy, because hooks may add, remove or move children while the walk goes on.
    const std::vector<Transform*> children = go.transform_->children_;
    for (Transform* child : children) {
        if (go.isDestroying() || !go.activeInHierarchy_) return;
        GameObject* cg = child->gameObject();
        // The copy may be out of date, so the parent is compared again. A child whose own flag is
        // off keeps its whole subtree off, and one that a hook already activated is not walked
        // twice.
        if (cg->activeSelf_ && !cg->activeInHierarchy_ && !cg->isDestroying() && child->parent_ == go.transform_)
            ActivateTree(*cg);
    }
}

// Leaves activeSelf_ of the children alone, so a later activation restores the same choice: with
// child B on and child C off, switching the parent off and on brings back only B.
void Engine::DeactivateTree(GameObject& go) {
    go.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (Behaviour* b = AsBehaviour(c)) {
            DisableBehaviour(*b);
            if (go.isDestroying()) return;
            if (b->isDestroying()) continue;  // destroyed by its OnDisable: its routines and calls are gone
            // Only deactivation and destruction end routines and delayed calls. Clearing enabled_
            // goes through DisableBehaviour alone and leaves them running.
            StopAllRoutines(b);
            CancelInvokes(b, {}, true);
        } else if (i > 0) {
            c->OnOwnerDeactivated();
            if (go.isDestroying()) return;
        }
    }
    const std::vector<Transform*> children = go.transform_->children_;
    for (Transform* child : children) {
        if (go.isDestroying()) return;
        GameObject* cg = child->gameObject();
        if (cg->activeInHierarchy_ && !cg->isDestroying() && child->parent_ == go.transform_) DeactivateTree(*cg);
    }
}

// Destruction ----------------------------------------------------------------------------------

void Engine::Destroy(Object* object, float delay) {
    if (!object || object->isDestroying()) return;
    if (dynamic_cast<Transform*>(object)) {
        Debug::LogError("Destroying the transform component is not permitted. Destroy the game object instead.");
        return;
    }
    // Marked now, so IsDestroyedOrPending answers true before the queue runs. An object with a
    // positive delay stays unmarked until it is destroyed.
    if (delay <= 0) object->MarkDestroyPending();
    // A negative delay counts as zero. At time 10, a delay of 2.5 falls due at 12.5.
    pendingDestroys_.push_back({object->control(), time_.time + std::max(0.0f, delay)});
}

// Destroying an object takes its descendants along, so a pending mark on an ancestor counts as
// well. Null reads as destroyed.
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
    // A hook may queue further destroys, which the next round of the same call picks up if they
    // are due. The limit stops hooks that keep queuing; what remains waits for the next call.
    for (int round = 0; round < 64 && !pendingDestroys_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroys_) {
            (p.due <= time_.time + 1e-9 ? due : later).push_back(std::move(p));
        }
        // Replaced before any hook runs, so destroys queued by hooks land in the live list and not
        // in the one being walked.
        pendingDestroys_ = std::move(later);
        if (due.empty()) break;
        for (auto& p : due) DestroyImmediate(p.target->object);
    }
}

namespace {
// The object and its descendants, leaving out a subtree already on its way:
// a child's OnDestroy that destroys its parent must not run that child's
// hooks twice.
void CollectTree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->isDestroying()) CollectTree(*child, out);
    }
}
}  // namespace

// Detaches the tree at once; its memory is freed once no game code runs.
void Engine::DestroyObjectNow(GameObject& root) {
    if (root.isDestroying()) return;
    GamePass pass;
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // The parts whose hooks this destruction runs: one already being destroyed
    // alone (its OnDestroy destroying its own object) has had them.
    std::vector<std::vector<Component*>> parts(tree.size());
    // The whole tree is marked before the first hook, so hooks see every part as destroying and a
    // nested destroy of one returns at once.
    for (std::size_t k = 0; k < tree.size(); ++k) {
        GameObject* go = tree[k];
        go->MarkDestroying();
        for (auto& c : go->components_) {
            if (!c->isDestroying() && c.get() != go->transform_) parts[k].push_back(c.get());
            c->MarkDestroying();
        }
    }
    // Everything is disabled before the first OnDestroy. The old active flag is kept, because
    // components other than behaviours are told of the deactivation only if they had been active.
    for (std::size_t k = 0; k < tree.size(); ++k) {
        GameObject* go = tree[k];
        const bool wasActive = go->activeInHierarchy_;
        go->activeInHierarchy_ = false;
        for (Component* c : parts[k]) {
            if (Behaviour* b = AsBehaviour(c)) {
                DisableBehaviour(*b);
                StopAllRoutines(b);
                CancelInvokes(b, {}, true);
            } else if (wasActive) {
                c->OnOwnerDeactivated();
            }
        }
    }
    for (std::size_t k = 0; k < tree.size(); ++k) {
        for (Component* c : parts[k]) {
            if (Behaviour* b = AsBehaviour(c)) {
                // A behaviour that was never activated had no Awake, and so gets no OnDestroy
                // either.
                if (b->awoken_ && b->Overrides(Hook::OnDestroy)) CallGame("OnDestroy", b, [b] { b->OnDestroy(); });
            } else {
                c->OnComponentDestroyed();
            }
        }
    }
    // Unlink the root from its parent or scene, then let the whole tree go.
    if (Transform* parent = root.transform_->parent_) {
        auto& sib = parent->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), root.transform_), sib.end());
        root.transform_->parent_ = nullptr;
        root.transform_->MarkStale();
    } else {
        RemoveRoot(root);
    }
    for (GameObject* go : tree) {
        for (auto& c : go->components_) c->ReleaseHandles();
        go->ReleaseHandles();
    }
    // CollectTree lists parents before their children, so the reverse order takes descendants out
    // of the registry first.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) ReleaseObject(**it);
}

void Engine::ReleaseObject(GameObject& go) {
    std::size_t index = go.registryIndex_;
    if (index >= objects_.size() || objects_[index].get() != &go) return;
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    // Fills the gap with the last object, so removal needs no shifting but does change the order.
    // Of five objects, removing index 1 moves the one at 4 there and sets its registryIndex_ to 1.
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->registryIndex_ = index;
    }
    objects_.pop_back();
    FreeWhenSafe(std::shared_ptr<GameObject>(std::move(owned)));
}

void Engine::DestroyComponentNow(Component& c) {
    GameObject* go = c.gameObject();
    // The Transform lives as long as its object, whose methods use transform_ without testing it.
    if (&c == go->transform_) return;
    GamePass pass;
    c.MarkDestroying();
    if (Behaviour* b = AsBehaviour(&c)) {
        DisableBehaviour(*b);
        StopAllRoutines(b);
        CancelInvokes(b, {}, true);
        if (b->awoken_ && b->Overrides(Hook::OnDestroy)) CallGame("OnDestroy", b, [b] { b->OnDestroy(); });
    } else {
        if (go->activeInHierarchy_) c.OnOwnerDeactivated();
        c.OnComponentDestroyed();
    }
    c.ReleaseHandles();
    auto& list = go->components_;
    // Searched for only now, as the hooks above may have added or removed components and changed
    // its position.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    std::shared_ptr<Component> owned(std::move(*it));
    list.erase(it);
    // Remembered lookups store positions in the list, which the erase has just shifted.
    go->ForgetFoundComponents();
    FreeWhenSafe(std::move(owned));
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
    // RemoveRoot has to come first: it finds the old list through scene_, which AddRoot
    // overwrites.
    RemoveRoot(*root);
    AddRoot(*root, *dontDestroyScene_);
    root->dontDestroyOnLoad_ = true;
}

// Free functions ----------------------------------------------------------------------------

void Destroy(Object* object, float delay) { Engine::Current().Destroy(object, delay); }
void DestroyImmediate(Object* object) { Engine::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(Object* object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace engine
