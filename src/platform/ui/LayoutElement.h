#pragma once
// Overrides of an element's layout sizes (-1 leaves a size to the other
// components), or its exclusion from its parent's layout group.

#include "platform/core/Behaviour.h"
#include "platform/ui/LayoutInterfaces.h"

namespace engine::ui {

class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutSource {
public:
    void OnEnable() override;
    void OnDisable() override;
    void LayoutInputs(LayoutInputWords& out) const override;

    bool ignoreLayout = false;
    float minWidthValue = -1;
    float minHeightValue = -1;
    float preferredWidthValue = -1;
    float preferredHeightValue = -1;
    float flexibleWidthValue = -1;
    float flexibleHeightValue = -1;
    int priority = 1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
};

}  // namespace engine::ui
