/*
 * Puts the same region dropdown with a name label on three lobby windows and registers each copy
 * with the lobby screen. The windows must already exist, because they are looked up by name or
 * path; one that is not found gets no dropdown.
 */
#include "content/lobby/RegionDropdowns.h"

#include "accounts/lobby/kx_LobbyUI.h"
#include "content/lobby/LobbyScene.h"
#include "content/ui/Widgets.h"
#include "foundation/config/RegionNames.h"
#include "platform/core/Transform.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;
using namespace content::widgets;

namespace content::lobby {

namespace {

// The first entry with the name wins. An unknown name gives null, which AddRegionChoice accepts
// and skips.
GameObject* RootOf(Vantor::kx_LobbyUI* screens, const std::string& window) {
    for (const auto& entry : screens->windows)
        if (entry.Name == window) return entry.UIRoot.get();
    return nullptr;
}

void AddRegionChoice(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos,
                     Vantor::kx_LobbyUI* screens) {
    if (!parent) return;
    GameObject* holder = Place(Child(parent, name, widgets::Rect::UI), anchor, pos, Vector2(180, 36));
    GameObject* object = Place(ui::CreateUIObject("Region", holder), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(180, 36));
    Fill(object, Color(1, 1, 1, 0.12f));
    auto* dropdown = object->AddComponent<ui::Dropdown>();
    dropdown->SetCaptionText(Label(object, "Caption", widgets::Rect::UI));
    // Every region code in value order: an option's index is the region's code value.
    for (const char* region : Vantor::kSeverRegionNames) dropdown->options.push_back({region, nullptr});
    // The options were pushed straight into the list, so the caption has to be refreshed by hand.
    dropdown->RefreshShownValue();
    // Dropdown and label are appended in the same call, after the null check, so equal positions
    // in the two lists belong to the same copy even when a window was skipped.
    screens->ServersDropdowns.emplace_back(dropdown);
    ui::Text* label = Label(holder, "Region Name", widgets::Rect::UI);
    Place(label->gameObject(), Vector2(0.5f, 0), Vector2(0, -14), Vector2(180, 24));
    screens->ServerDropNames.emplace_back(label);
}

}  // namespace

void BuildRegionDropdowns(GameObject* canvas, Vantor::kx_LobbyUI* screens) {
    AddRegionChoice(RootOf(screens, "room list"), "Region Choice", Vector2(1, 1), Vector2(-110, -30), screens);
    AddRegionChoice(RootOf(screens, kCreateRoomWindow), "Region Choice", Vector2(1, 1), Vector2(-110, -30), screens);
    // The mode page is found by its path under the canvas, not through the lobby's window list.
    Transform* modes = canvas->transform()->Find("Matchmaking/Modes");
    AddRegionChoice(modes ? modes->gameObject() : nullptr, "Region Choice", Vector2(1, 1), Vector2(-110, -30), screens);
}

}  // namespace content::lobby
