/*
 * Applies a team's colour and, if asked, its name to the graphic and label, on enabling or
 * whenever Apply is called.
 */
#include "match/hud/kx_GraphicTeamColor.h"

#include "foundation/net/kx_Extensions.h"
#include "platform/text/TextCase.h"

namespace Vantor {

void kx_GraphicTeamColor::Apply() {
    if (!graphic) graphic = GetComponent<engine::ui::Graphic>();
    // A label found on the object is used for this call only, whereas a found graphic is stored.
    engine::ui::Text* label = text ? text.get() : GetComponent<engine::ui::Text>();
    if (applyColor) {
        const engine::Color color = kx_Extensions::GetTeamColor(team);
        if (graphic) graphic->SetColor(color);
        if (label) label->SetColor(color);
    }
    if (applyTeamName && label) {
        const std::string name = kx_Extensions::GetTeamName(team);
        label->SetText(toUpper ? engine::ToUpper(name) : name);
    }
}

}  // namespace Vantor
