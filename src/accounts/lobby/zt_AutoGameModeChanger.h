#pragma once
// The lobby's carousels: every 3 s the next enabled map's preview and name
// (starting 3 s after start), and, for a control or an animation of the
// scene, the next of a list of mode texts. Both share one index; an index
// the shown carousel does not have starts it again at 0.

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor {

class zt_AutoGameModeChanger : public engine::Behaviour {
public:
    static constexpr float kPeriod = 3.0f;

    std::vector<std::string> availableMaps;  // preview sprite names of the enabled maps
    std::vector<std::string> availableGameModes;
    engine::Ref<engine::ui::Image> mapImage;
    engine::Ref<engine::ui::Text> mapName;
    engine::Ref<engine::ui::Text> text;
    int currentMode = 0;

    void Awake() override;
    void Start() override;
    void SetMapThumbnail();
    void SetGameModeText();

private:
    std::vector<std::string> mapNames_;  // the enabled maps' shown names, beside availableMaps
};

}  // namespace Vantor
