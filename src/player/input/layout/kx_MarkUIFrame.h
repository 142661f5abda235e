#pragma once
// The outline of a mark: four bars of `width` along the edges of its
// rectangle, inset by `offset`, with corners on whole pixels. Rebuilt when
// the rectangle changes size.

#include "platform/ui/Graphic.h"

namespace Vantor::Addon::LayoutCustomizer {

class kx_MarkUIFrame : public engine::ui::Graphic {
public:
    float width = 3;
    float offset = 0;
    bool adjustWidth = true;

    void Start() override;

protected:
    void OnPopulateMesh(std::vector<engine::ui::UIVertex>& stream) override;
    std::size_t MeshInputs() const override;
};

}  // namespace Vantor::Addon::LayoutCustomizer
