#include "match/hud/HudTexts.h"

#include "foundation/localization/kx_Localization.h"

namespace Vantor::HudTexts {

std::string Localized(int id, std::string_view builtIn) {
    const kx_Localization* localization = kx_Localization::Instance();
    if (!localization) return std::string(builtIn);
    const auto* language = localization->GetCurrentLanguage();
    if (!language || id < 1 || id >= static_cast<int>(language->Text.Data.size())) return std::string(builtIn);
    // A text the language leaves empty is one it has not filled in yet.
    std::string text = localization->GetText(id);
    return text.empty() ? std::string(builtIn) : text;
}

}  // namespace Vantor::HudTexts
