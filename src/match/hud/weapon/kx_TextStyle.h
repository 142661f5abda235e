#pragma once
// Letter spacing for a plain text label: moves every character of each line
// apart by Spacing percent of the font size, keeping the line's alignment;
// markup tags take no room.

#include <vector>

#include "platform/ui/MeshModifier.h"

namespace engine::ui {
class Text;
}

namespace Vantor::Runtime::UI {

class kx_TextStyle : public engine::ui::BaseMeshEffect {
public:
    float spacing() const { return Spacing; }
    void SetSpacing(float value);

    void ModifyMesh(std::vector<engine::ui::UIVertex>& stream) override;

    // Positions of the markup characters of a line (one flag per character).
    static std::vector<bool> TagCharacters(const std::string& line);

private:
    float Spacing = 7;
    engine::Ref<engine::ui::Text> text_;
};

}  // namespace Vantor::Runtime::UI
