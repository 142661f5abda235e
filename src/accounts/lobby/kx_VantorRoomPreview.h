#pragma once
// The creation form's map preview: the map's picture and its shown name in upper case.

#include "foundation/net/VantorRoomInfo.h"
#include "foundation/ui/MapInfo.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_VantorRoomPreview : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> MapPreview;
    engine::Ref<engine::ui::Text> MapNameText;

    // The record's map entry; nothing shown changes for a record whose map is not in the game data.
    void Show(const VantorRoomInfo& info);
    void Show(const Internal::Structures::MapInfo& map);
};

}  // namespace Vantor
