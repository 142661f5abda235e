#pragma once
// The scene's dispatcher of the kit hooks: calls OnFixedUpdate, OnUpdate
// (after the slow tick), OnLateUpdate and OnSlowUpdate of registered, enabled
// components in registration order. Nothing is dispatched until the manager
// itself has started. Components that registered before any manager existed
// are taken in by the first manager that wakes.
//
// Registration during a pass is allowed: an entry added during a pass is
// called in that same pass; an entry removed is not called afterwards, and
// every other entry is still called exactly once.

#include "foundation/update/kx_Behaviour.h"
#include "platform/core/Engine.h"

namespace Vantor::Internal {

class kx_UpdateManager : public engine::Behaviour {
public:
    float SlowUpdateTime = 0.5f;

    // The live manager of the loaded scenes (found by search and cached), or null.
    static kx_UpdateManager* instance();

    static void AddItem(kx_Behaviour* behaviour);
    static void RemoveSpecificItem(kx_Behaviour* behaviour);
    static void RemoveSpecificItemAndDestroyIt(kx_Behaviour* behaviour);

    void AddItemToArray(kx_Behaviour* behaviour);
    void RemoveSpecificItemFromArray(kx_Behaviour* behaviour);

    int regularUpdateArrayCount() const { return static_cast<int>(regular_.size()); }
    int fixedUpdateArrayCount() const { return static_cast<int>(fixed_.size()); }
    int lateUpdateArrayCount() const { return static_cast<int>(late_.size()); }
    int slowUpdateArrayCount() const { return static_cast<int>(slow_.size()); }
    bool Contains(KxHook list, const kx_Behaviour* behaviour) const;
    bool Initializate() const { return initializate_; }
    double lastSlowCall() const { return lastSlowCall_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SlowUpdate();
    template <class F>
    static void Pass(const char* hook, engine::DispatchList<kx_Behaviour>& list, F&& call);

    engine::DispatchList<kx_Behaviour> regular_;
    engine::DispatchList<kx_Behaviour> fixed_;
    engine::DispatchList<kx_Behaviour> late_;
    engine::DispatchList<kx_Behaviour> slow_;
    bool initializate_ = false;
    bool destroyed_ = false;
    double lastSlowCall_ = 0;
};

}  // namespace Vantor::Internal
