/*
 * Reports enabling and disabling to the rebuilder, and folds the size overrides, exclusion flag
 * and priority into a digest, so that direct writes to these public fields can be noticed by
 * comparison.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/ui/LayoutRebuilder.h"

namespace engine::ui {

void LayoutElement::OnEnable() { LayoutRebuilder::SourceEnabled(this, this); }
void LayoutElement::OnDisable() { LayoutRebuilder::SourceDisabled(this); }

std::size_t LayoutElement::LayoutInputs() const {
    std::size_t h = 0;
    for (float v : {minWidthValue, minHeightValue, preferredWidthValue, preferredHeightValue, flexibleWidthValue,
                    flexibleHeightValue})
        MixLayoutInput(h, v);
    MixLayoutInput(h, ignoreLayout);
    MixLayoutInput(h, priority);
    return h;
}

}  // namespace engine::ui
