#pragma once
// Sizes its own rectangle to the minimum or preferred size of its layout
// (a layout group's children, a label's text), per axis.

#include "platform/core/Behaviour.h"
#include "platform/ui/LayoutInterfaces.h"

namespace engine::ui {

class ContentSizeFitter : public Behaviour, public ILayoutSelfController, public ILayoutSource {
public:
    void OnEnable() override;
    void OnDisable() override;
    void LayoutInputs(LayoutInputWords& out) const override;

    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    void Fit(int axis);
};

}  // namespace engine::ui
