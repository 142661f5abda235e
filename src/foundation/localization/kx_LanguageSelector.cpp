/*
 * Fills a dropdown with the upper-cased language names and passes the player's choice to
 * kx_Localization; an option's position is used directly as the language id, so the options must
 * keep the order of Languages.
 */
#include "foundation/localization/kx_LanguageSelector.h"

#include "foundation/localization/kx_Localization.h"
#include "platform/text/TextCase.h"

namespace Vantor {

void kx_LanguageSelector::Awake() {
    if (!dropdown) dropdown = GetComponent<engine::ui::Dropdown>();
    kx_Localization* localization = kx_Localization::Instance();
    if (!localization || !dropdown) return;
    const int stored = localization->LoadStoreLanguage(true);
    std::vector<std::string> names;
    for (const auto& language : localization->Languages) names.push_back(engine::ToUpper(language.LanguageName));
    dropdown->ClearOptions();
    dropdown->AddOptions(names);
    // Set without notifying, since LoadStoreLanguage(true) has already applied this language.
    dropdown->SetValueWithoutNotify(stored);
    listener_ = dropdown->onValueChanged.AddListener([](int index) {
        if (kx_Localization* l = kx_Localization::Instance()) l->SetLanguage(index);
    });
}

void kx_LanguageSelector::OnDestroy() {
    if (dropdown && listener_ != 0) dropdown->onValueChanged.RemoveListener(listener_);
}

}  // namespace Vantor
