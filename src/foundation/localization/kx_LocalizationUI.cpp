/*
 * Writes localized text into labels or dropdown options and redoes it when the language changes.
 * OnEnable finds missing widgets, subscribes to OnLanguageChange and calls Localize unless the
 * shown text already belongs to the current language; OnDisable unsubscribes. The fields localized
 * and localizedId record the language of the last pass, which lets a component that was disabled
 * during a change catch up when it is enabled again.
 */
#include "foundation/localization/kx_LocalizationUI.h"

#include "foundation/localization/kx_Localization.h"
#include "platform/text/TextCase.h"

namespace Vantor {

std::string kx_LocalizationUI::ApplyCase(const std::string& text, int stringCase) {
    switch (stringCase) {
        case 1: return engine::ToUpper(text);
        case 2: return engine::ToLower(text);
        case 3: {
            std::string lower = engine::ToLower(text);
            if (lower.empty()) return lower;
            // The first code point in upper case (its UTF-8 length from the lead byte).
            const unsigned char lead = static_cast<unsigned char>(lower[0]);
            // The lead byte gives the length: 0xC3, which starts a two-byte letter, is below 0xE0
            // and gives 2. The min below keeps a cut-off sequence within the string.
            const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            const std::size_t len = std::min(n, lower.size());
            return engine::ToUpper(lower.substr(0, len)) + lower.substr(len);
        }
        default: return text;
    }
}

void kx_LocalizationUI::OnEnable() {
    if (labels.empty() && m_UIType == UIType::Text) {
        if (auto* label = GetComponent<engine::ui::Text>()) labels.emplace_back(label);
    }
    if (!dropdown && m_UIType == UIType::DropDown) dropdown = GetComponent<engine::ui::Dropdown>();
    kx_Localization* localization = kx_Localization::Instance();
    if (!localization) return;
    // A zero id means not subscribed, so repeated enabling adds no second listener.
    if (listener_ == 0)
        listener_ = localization->OnLanguageChange.Add(this, [this](const kx_Localization::TextCache&) { Localize(); });
    if (!(localized && localizedId == localization->CurrentLanguageID())) Localize();
}

void kx_LocalizationUI::OnDisable() {
    if (listener_ != 0) {
        if (kx_Localization* localization = kx_Localization::Instance()) localization->OnLanguageChange.Remove(listener_);
        listener_ = 0;
    }
}

void kx_LocalizationUI::Localize() {
    kx_Localization* localization = kx_Localization::Instance();
    if (!localization) return;
    if (m_UIType == UIType::DropDown) {
        if (!dropdown) return;
        std::vector<std::string> options;
        for (const std::string& id : StringIDs) options.push_back(localization->GetText(id));
        // Read before the options are cleared and restored without notifying, so a language change
        // does not count as a choice by the player.
        const int value = dropdown->value();
        dropdown->ClearOptions();
        dropdown->AddOptions(options);
        dropdown->SetValueWithoutNotify(value);
    } else {
        std::string text = localization->GetText(StringID);
        if (Plural) {
            if (const auto* language = localization->GetCurrentLanguage()) text += language->Text.PlurarLetter;
        }
        if (Extra) text += ExtraString;
        // Case comes after the suffixes, so it covers them too: "kill" with plural "s" and case 1
        // becomes "KILLS".
        text = ApplyCase(text, StringCase);
        for (const auto& label : labels)
            if (label) label->SetText(text);
    }
    localized = true;
    localizedId = localization->CurrentLanguageID();
}

}  // namespace Vantor
