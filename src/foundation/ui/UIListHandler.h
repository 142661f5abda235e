#pragma once
// The rows of a scrolling menu list: a fixed pool created once and handed out
// in turn, or a new row for every request.

#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace Vantor::Internal {

class UIListHandler {
public:
    bool PoolList = true;
    int PoolCount = 10;
    std::string Prefab;                          // the row template
    engine::Ref<engine::GameObject> PrefabObject;  // the template's copy in the scene, kept hidden (optional)
    engine::Ref<engine::Transform> Panel;

    bool IsInitialize() const { return Count() > 0; }
    // Builds the pool (when pooled); nothing at all when rows exist already.
    void Initialize();
    // The next row, shown; null when a pooled list holds no rows.
    engine::GameObject* Instantiate();
    template <class T>
    T* InstatiateAndGet() {
        engine::GameObject* row = Instantiate();
        return row ? row->GetComponent<T>() : nullptr;
    }
    // Destroys every row; Current stays.
    void Clear();
    int Count() const { return static_cast<int>(poolList.size()); }
    int Current() const { return current_; }
    void SetCurrent(int value) { current_ = value; }

    std::vector<engine::Ref<engine::GameObject>> poolList;

private:
    engine::GameObject* NewRow() const;
    void HidePrefab() const;
    int current_ = 0;
};

}  // namespace Vantor::Internal
