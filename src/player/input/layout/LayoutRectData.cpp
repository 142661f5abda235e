/*
 * Copies a control's placement into plain data and back, and stores sets of such placements as
 * JSON in the player preferences. A setup is filled through AddData, one entry per layout key, and
 * written by SaveFor; LoadSetup reads it back and GetDataFor finds a control's entry.
 */
#include "player/input/layout/LayoutRectData.h"

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "player/input/layout/kx_ModifiableLayout.h"

namespace Vantor::Addon::LayoutCustomizer {

void LayoutRectData::Fetch(const engine::ui::RectTransform* rect) {
    if (!rect) return;
    AnchorPosition = rect->anchoredPosition();
    SizeDelta = rect->sizeDelta();
    AnchorMin = rect->anchorMin();
    AnchorMax = rect->anchorMax();
    Pivot = rect->pivot();
    Rotation = rect->transform()->eulerAngles();
    Scale = rect->transform()->localScale();
}

void LayoutRectData::Apply(engine::ui::RectTransform* rect) const {
    if (!rect) return;
    // Anchors and pivot go first because the anchored position and size delta are measured
    // relative to them.
    rect->SetAnchorMin(AnchorMin);
    rect->SetAnchorMax(AnchorMax);
    rect->SetPivot(Pivot);
    rect->transform()->SetEulerAngles(Rotation);
    rect->transform()->SetLocalScale(Scale);
    rect->SetAnchoredPosition(AnchorPosition);
    rect->SetSizeDelta(SizeDelta);
}

// The pointer leads into Layouts, so adding an entry can invalidate it. Null means the key has no
// entry.
const LayoutRectData* LayoutSetupData::GetDataFor(const std::string& layoutKey) const {
    for (const LayoutData& entry : Layouts)
        if (entry.Key == layoutKey) return &entry.Data;
    return nullptr;
}

bool LayoutSetupData::AddData(kx_ModifiableLayout& control) {
    // A duplicate key is refused and the first entry stays, so a lookup has one possible answer.
    if (GetDataFor(control.layoutKey)) {
        engine::Debug::LogWarning("There is a layout with the same key.");
        return false;
    }
    Layouts.push_back({control.layoutKey, control.ThisRectData()});
    return true;
}

// Saving and loading both build the key here, which keeps them in step.
std::string LayoutSetupData::StoreKey(const std::string& setupKey) {
    return engine::Application::productName() + ".layoutsetup." + setupKey;
}

void LayoutSetupData::SaveFor(const std::string& setupKey, const LayoutSetupData& data) {
    engine::PlayerPrefs::SetString(StoreKey(setupKey), engine::ToJsonText(data));
}

// Nothing stored and unreadable text both give an empty result, but just the second logs a
// warning.
std::optional<LayoutSetupData> LayoutSetupData::LoadSetup(const std::string& setupKey) {
    const std::string key = StoreKey(setupKey);
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    std::optional<LayoutSetupData> setup = LoadSetupFromJson(engine::PlayerPrefs::GetString(key));
    if (!setup)
        engine::Debug::LogWarning("The touch layout stored under \"" + key +
                                  "\" cannot be read; the controls keep their designed placements.");
    return setup;
}

std::optional<LayoutSetupData> LayoutSetupData::LoadSetupFromJson(const std::string& json) {
    LayoutSetupData setup;
    const engine::JsonReadResult read = engine::FromJsonText(json, setup);
    // A failed read may have filled part of setup, so it is dropped whole.
    if (!read.ok()) {
        engine::Debug::LogWarning("A touch layout does not parse: " + (!read.parsed ? read.parseError : read.errors.front()));
        return std::nullopt;
    }
    return setup;
}

}  // namespace Vantor::Addon::LayoutCustomizer
