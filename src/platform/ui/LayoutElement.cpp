/*
 * Registers the element as a layout source while enabled and lists its size overrides, exclusion
 * flag and priority as the values its layout depends on.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/ui/LayoutRebuilder.h"

namespace engine::ui {

void LayoutElement::OnEnable() { LayoutRebuilder::SourceEnabled(this, this); }
void LayoutElement::OnDisable() { LayoutRebuilder::SourceDisabled(this); }

void LayoutElement::LayoutInputs(LayoutInputWords& out) const {
    for (float v : {minWidthValue, minHeightValue, preferredWidthValue, preferredHeightValue, flexibleWidthValue,
                    flexibleHeightValue})
        out.Add(v);
    out.Add(ignoreLayout);
    out.Add(priority);
}

}  // namespace engine::ui
