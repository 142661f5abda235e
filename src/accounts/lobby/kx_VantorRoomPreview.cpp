/*
 * Shows a map's picture and name, resolving a room record to its map entry first; a widget that
 * isn't assigned is skipped, so either can be left out.
 */
#include "accounts/lobby/kx_VantorRoomPreview.h"

#include "foundation/ui/HudIcons.h"
#include "platform/text/TextCase.h"

namespace Vantor {

void kx_VantorRoomPreview::Show(const VantorRoomInfo& info) {
    if (const Internal::Structures::MapInfo* map = info.GetMapInfo()) Show(*map);
}

void kx_VantorRoomPreview::Show(const Internal::Structures::MapInfo& map) {
    if (engine::ui::Image* image = MapPreview.get()) {
        auto sprite = HudIcons::Named(map.Preview);
        // Has to test the sprite before the next line moves it away, after which it would read as
        // null.
        image->gameObject()->SetActive(sprite != nullptr);  // no picture: no empty frame
        image->SetSprite(std::move(sprite));
    }
    if (engine::ui::Text* name = MapNameText.get()) name->SetText(engine::ToUpper(map.ShowName));
}

}  // namespace Vantor
