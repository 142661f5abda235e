/*
 * Hands out list rows and keeps a reference to each in poolList. With PoolList set, Initialize has
 * to run first: it builds hidden rows that Instantiate then shows in turn. Without it, each
 * Instantiate makes a new row. The cursor moves on even when no row could be given.
 */
#include "foundation/ui/UIListHandler.h"

namespace Vantor::Internal {

engine::GameObject* UIListHandler::NewRow() const {
    return engine::Templates::Instantiate(Prefab, Panel.get(), false);
}

void UIListHandler::HidePrefab() const {
    if (auto* prefab = PrefabObject.get()) prefab->SetActive(false);
}

void UIListHandler::Initialize() {
    if (Count() > 0) return;
    if (PoolList) {
        poolList.clear();
        for (int i = 0; i < PoolCount; ++i) {
            engine::GameObject* row = NewRow();
            if (!row) break;
            row->SetActive(false);
            poolList.emplace_back(row);
        }
    }
    HidePrefab();
}

engine::GameObject* UIListHandler::Instantiate() {
    engine::GameObject* row = nullptr;
    if (PoolList) {
        if (current_ >= 0 && current_ < Count()) row = poolList[static_cast<std::size_t>(current_)].get();
    } else {
        row = NewRow();
        if (row) poolList.emplace_back(row);
    }
    if (row) row->SetActive(true);
    HidePrefab();
    // The cursor wraps, so a pool of 10 goes from row 9 back to row 0 and reuses rows already
    // shown. A PoolCount of 0 skips the modulo, which would divide by zero.
    current_ = PoolCount > 0 ? (current_ + 1) % PoolCount : current_ + 1;
    return row;
}

void UIListHandler::Clear() {
    for (auto& row : poolList)
        if (auto* go = row.get()) engine::Destroy(go);
    poolList.clear();
}

}  // namespace Vantor::Internal
