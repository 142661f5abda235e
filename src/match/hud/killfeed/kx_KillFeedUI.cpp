/*
 * Shows feed records in a fixed ring of rows. The pool is built by Start or by the first record
 * shown, whichever comes first, and each record then fills the next row and moves it to the top.
 */
#include "match/hud/killfeed/kx_KillFeedUI.h"

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/types/SceneSingleton.h"
#include "match/hud/kx_UIReferences.h"
#include "platform/core/Templates.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_KillFeedUIBase> t_instance;
}

kx_KillFeedUIBase* kx_KillFeedUIBase::Instance() { return FindCachedInScene(t_instance); }

void kx_KillFeedUI::Start() { MakePool(); }

void kx_KillFeedUI::OnEnable() {
    kx_EventHandler::onUIMaskChanged.Add(this, [this](RoomUILayers mask) { uiMask = mask; });
}

void kx_KillFeedUI::OnDisable() { kx_EventHandler::onUIMaskChanged.RemoveAll(this); }

void kx_KillFeedUI::MakePool() {
    if (pooled_ || KillfeedPrefab.empty()) return;
    // Set before the rows are made, so the pool is built once even if the template yields none. An
    // empty template name returns earlier and leaves a later call free to try.
    pooled_ = true;
    engine::Transform* panel = KillfeedPanel ? KillfeedPanel.get() : transform();
    for (int i = 0; i < numberOfPooledPrefabs; ++i) {
        engine::GameObject* row = engine::Templates::Instantiate(KillfeedPrefab, panel, false);
        if (!row) break;
        auto* binding = row->GetComponent<kx_KillFeedUIBinding>();
        if (!binding) binding = row->GetComponentInChildren<kx_KillFeedUIBinding>(true);
        if (binding) pool.emplace_back(binding);
        row->SetActive(false);
    }
}

void kx_KillFeedUI::SetKillFeed(const KillFeed& feed) {
    const kx_UIReferences* hub = kx_UIReferences::Instance();
    // The hub's mask wins; the last announced one serves only when there is no hub.
    if (!HasLayers(hub ? hub->UIMask() : uiMask, RoomUILayers::KillFeed)) return;
    MakePool();
    if (pool.empty()) return;
    // The index is a public field, so it is brought back into range before use.
    if (currentPooled < 0 || currentPooled >= static_cast<int>(pool.size())) currentPooled = 0;
    if (kx_KillFeedUIBinding* row = pool[static_cast<std::size_t>(currentPooled)].get()) {
        row->Init(feed);
        row->transform()->SetParent(KillfeedPanel ? KillfeedPanel.get() : transform(), false);
        // Sibling order counts within a parent, so this follows the reparenting.
        row->transform()->SetAsFirstSibling();
    }
    // Moves on even when the row is gone, so a destroyed row can't hold up the turn.
    currentPooled = (currentPooled + 1) % static_cast<int>(pool.size());
}

}  // namespace Vantor
