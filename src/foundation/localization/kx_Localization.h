#pragma once
// Every language's interface texts by key (configuration asset "Localization"):
// look-ups by text key or numeric id, the chosen language in the preferences,
// "<localized>" markers inside texts, and a notice when the language changes.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "platform/data/JsonRecord.h"

namespace Merrow::Localization {

struct TextData {
    std::string StringID;
    std::string Text;
    VANTOR_FIELDS(TextData, StringID, Text)
};

// One language's table; a text's numeric id is its index in Data.
class kx_LanguageTexts {
public:
    std::string LanguageName;
    std::string PlurarLetter = "s";
    std::string LanguageIcon;  // sprite name
    std::string CustomFont;    // font name; empty: the default font
    std::vector<TextData> Data;

    bool HasCustomFont() const { return !CustomFont.empty(); }
    // Logs every text of the table, one per line.
    void PrintText() const;

    VANTOR_FIELDS(kx_LanguageTexts, LanguageName, PlurarLetter, LanguageIcon, CustomFont, Data)
};

struct kx_LanguageInfo {
    std::string LanguageName;
    kx_LanguageTexts Text;
    VANTOR_FIELDS(kx_LanguageInfo, LanguageName, Text)
};

}  // namespace Merrow::Localization

namespace Vantor {

class kx_Localization {
public:
    using TextCache = std::unordered_map<std::string, std::string>;
    static constexpr const char* LANGUAGEKEY = "vantor.settings.language";
    static constexpr const char* kAssetName = "Localization";

    Merrow::Localization::kx_LanguageInfo DefaultLanguage;
    std::vector<Merrow::Localization::kx_LanguageInfo> Languages;
    bool AllowEditsStringsID = false;
    float ColumnsWidth = 0;

    kx_Event<const TextCache&> OnLanguageChange{"OnLanguageChange"};

    // The client's asset, loaded on first use; none when the file is missing.
    static kx_Localization* Instance();
    // Forgets the cached asset (a new data folder, tests).
    static void ResetInstance();

    int CurrentLanguageID() const { return currentLanguageID_; }
    int LoadStoreLanguage(bool apply);
    void SetLanguage(int id);

    std::string GetText(std::string_view key) const;
    bool TryGetText(std::string_view key, std::string& text) const;
    std::string GetText(int id) const;
    std::string GetTextPlural(std::string_view key) const;
    std::string GetTextPlural(int id) const;
    std::vector<std::string> GetTextArray(const std::vector<int>& ids) const;
    const Merrow::Localization::kx_LanguageInfo* GetCurrentLanguage() const;
    std::vector<std::string> GetIdsList() const;

    // Replaces the first "<localized>key</localized>" of text by the key's text.
    bool ParseCommad(std::string& text);
    static std::string AsCommand(std::string_view key);
    bool AddText(std::string_view key, std::string_view defaultText);
    void FlushCache() { cachedText_.clear(); }
    const TextCache& cachedText() const { return cachedText_; }

    static std::string GetLocalizedText(std::string_view key);
    static std::string GetLocalizedText(int id);

    VANTOR_FIELDS(kx_Localization, DefaultLanguage, Languages, AllowEditsStringsID, ColumnsWidth)

private:
    const std::vector<Merrow::Localization::TextData>* CurrentData() const;
    std::string PluralLetter() const;

    int currentLanguageID_ = 0;
    mutable TextCache cachedText_;  // grows with look-ups
};

}  // namespace Vantor
