#pragma once
// Interface texts by localized id with the kit's built-in English text when
// the id is not in the current language.

#include <string>
#include <string_view>

namespace Vantor::HudTexts {

std::string Localized(int id, std::string_view builtIn);

}  // namespace Vantor::HudTexts
