/*
 * Shows the enabled maps one after another, a picture and a name per period, starting over after
 * the last. Start copies them from the game data into two lists, and SetMapThumbnail displays one
 * entry and moves currentMode on. SetGameModeText steps through availableGameModes with the same
 * index.
 */
#include "accounts/lobby/zt_AutoGameModeChanger.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/ui/HudIcons.h"

namespace Vantor {

namespace {
constexpr const char* kSetMapThumbnail = "SetMapThumbnail";
}

void zt_AutoGameModeChanger::Awake() { RegisterMethod(kSetMapThumbnail, [this] { SetMapThumbnail(); }); }

void zt_AutoGameModeChanger::Start() {
    availableMaps.clear();
    mapNames_.clear();
    if (const kx_GameData* data = kx_GameData::Instance())
        for (const auto& map : data->AllScenes)
            if (map.EnableMap) {
                // Both lists grow together, so one index gives a map's picture and its name.
                availableMaps.push_back(map.Preview);
                mapNames_.push_back(map.ShowName);
            }
    InvokeRepeating(kSetMapThumbnail, kPeriod, kPeriod);
}

void zt_AutoGameModeChanger::SetMapThumbnail() {
    const int count = static_cast<int>(availableMaps.size());
    if (count == 0) return;
    // An index left out of range, for instance by a longer list, restarts at 0.
    if (currentMode < 0 || currentMode >= count) currentMode = 0;
    const auto index = static_cast<std::size_t>(currentMode);
    if (engine::ui::Image* image = mapImage.get()) {
        auto sprite = HudIcons::Named(availableMaps[index]);
        image->gameObject()->SetActive(sprite != nullptr);  // no picture: no empty frame
        image->SetSprite(std::move(sprite));
    }
    if (engine::ui::Text* name = mapName.get()) name->SetText(index < mapNames_.size() ? mapNames_[index] : "");
    // With three maps the index runs 0, 1, 2 and back to 0.
    currentMode = currentMode + 1 >= count ? 0 : currentMode + 1;
}

void zt_AutoGameModeChanger::SetGameModeText() {
    const int count = static_cast<int>(availableGameModes.size());
    if (count == 0) return;
    if (currentMode < 0 || currentMode >= count) currentMode = 0;
    if (engine::ui::Text* label = text.get()) label->SetText(availableGameModes[static_cast<std::size_t>(currentMode)]);
    currentMode = currentMode + 1 >= count ? 0 : currentMode + 1;
}

}  // namespace Vantor
