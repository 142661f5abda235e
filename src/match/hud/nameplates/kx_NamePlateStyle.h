#pragma once
// The look shared by every name plate (configuration asset "NamePlateStyle"):
// the name label's text style, the far indicator icon and the health bar.

#include <memory>
#include <string>

#include "foundation/config/KitColor.h"
#include "platform/data/JsonRecord.h"
#include "platform/gui/GUIStyle.h"
#include "platform/math/Vector2.h"

namespace engine {
class Texture2D;
}

namespace Vantor {

class kx_NamePlateStyle {
public:
    static constexpr const char* kAssetName = "NamePlateStyle";

    // The name label: size, colour and style of the text, centred on its small box.
    int FontSize = 12;
    KitColor TextColor{1, 1, 1, 1};
    bool Bold = true;
    std::string IndicatorIcon = "Name Plate Indicator";  // texture names
    float IndicatorIconSize = 15;
    std::string HealthBarTexture = "Name Plate Bar";
    float HealthBarThickness = 7;
    KitColor HealthBackColor{0, 0, 0, 0.5f};
    KitColor HealthBarColor{0, 1, 0, 0.9f};
    engine::Vector2 HealthBackOffset;  // not read from the file: the drawer does not use it
    std::string TalkingIcon;

    // The client's asset, loaded on first use (the defaults without a file).
    static std::shared_ptr<const kx_NamePlateStyle> Load();

    engine::GUIStyle style() const;
    std::shared_ptr<engine::Texture2D> IndicatorIconTexture() const;
    std::shared_ptr<engine::Texture2D> HealthBarTextureAsset() const;

    VANTOR_FIELDS(kx_NamePlateStyle, FontSize, TextColor, Bold, IndicatorIcon, IndicatorIconSize, HealthBarTexture,
                  HealthBarThickness, HealthBackColor, HealthBarColor, TalkingIcon)

private:
    mutable std::shared_ptr<engine::Texture2D> indicator_, bar_;
};

}  // namespace Vantor
