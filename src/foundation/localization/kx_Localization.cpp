/*
 * Keeps the texts of every language and answers look-ups by key or by numeric id for the current
 * one. Instance() builds one object per thread from the asset; SetLanguage then stores the choice,
 * rebuilds the key cache and raises OnLanguageChange, in that order. Key look-ups try the cache
 * first and then scan the current language's table, so they also work before the first SetLanguage
 * and after FlushCache. A failed look-up gives a readable message instead of an error, except in
 * TryGetText, which returns false.
 */
#include "foundation/localization/kx_Localization.h"

#include "platform/assets/AssetService.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Regex.h"

namespace Merrow::Localization {

void kx_LanguageTexts::PrintText() const {
    for (const TextData& entry : Data) engine::Debug::Log(entry.Text);
}

}  // namespace Merrow::Localization

namespace Vantor {

using Merrow::Localization::kx_LanguageInfo;
using Merrow::Localization::TextData;

namespace {
thread_local std::unique_ptr<kx_Localization> t_instance;
thread_local bool t_looked = false;
}  // namespace

kx_Localization* kx_Localization::Instance() {
    if (!t_looked) {
        // Set before the load, so a missing asset is searched for and warned about once per
        // thread, until ResetInstance clears the flag.
        t_looked = true;
        if (engine::Assets::Exists(kAssetName)) {
            auto loaded = engine::Assets::Load<kx_Localization>(kAssetName);
            t_instance = std::make_unique<kx_Localization>();
            // Only the four configuration fields are taken over; the language id, the cache and
            // the listeners start fresh.
            t_instance->DefaultLanguage = loaded->DefaultLanguage;
            t_instance->Languages = loaded->Languages;
            t_instance->AllowEditsStringsID = loaded->AllowEditsStringsID;
            t_instance->ColumnsWidth = loaded->ColumnsWidth;
        } else {
            engine::Debug::LogWarning("The localization asset 'Localization' is missing; texts stay unlocalized.");
        }
    }
    return t_instance.get();
}

void kx_Localization::ResetInstance() {
    t_instance.reset();
    t_looked = false;
}

int kx_Localization::LoadStoreLanguage(bool apply) {
    // The id is taken over even when apply is false, but then the cache is not rebuilt and no
    // listener is told.
    currentLanguageID_ = engine::PlayerPrefs::GetInt(LANGUAGEKEY, 0);
    if (apply) SetLanguage(currentLanguageID_);
    return currentLanguageID_;
}

void kx_Localization::SetLanguage(int id) {
    // An id outside the list changes nothing: with 3 languages, 0 to 2 pass, while 3 leaves
    // preference, cache and listeners as they were.
    if (id < 0 || id >= static_cast<int>(Languages.size())) return;
    currentLanguageID_ = id;
    engine::PlayerPrefs::SetInt(LANGUAGEKEY, id);
    cachedText_.clear();
    const kx_LanguageInfo& language = Languages[static_cast<std::size_t>(id)];
    const auto& data = language.Text.Data;
    for (std::size_t i = 0; i < data.size(); ++i) {
        // emplace keeps the first text of a repeated key, the same one the table scan in
        // TryGetText would find.
        if (!cachedText_.emplace(data[i].StringID, data[i].Text).second) {
            engine::Debug::LogWarningFormat(
                "The StringID ({0}) '{1}' is assigned multiple times in the {2} language texts.", static_cast<int>(i),
                data[i].StringID, language.LanguageName);
        }
    }
    // Raised last, so a listener that calls GetText already gets the new language.
    OnLanguageChange.Raise(cachedText_);
}

const std::vector<TextData>* kx_Localization::CurrentData() const {
    const kx_LanguageInfo* language = GetCurrentLanguage();
    return language ? &language->Text.Data : nullptr;
}

std::string kx_Localization::PluralLetter() const {
    const kx_LanguageInfo* language = GetCurrentLanguage();
    return language ? language->Text.PlurarLetter : std::string();
}

bool kx_Localization::TryGetText(std::string_view key, std::string& text) const {
    if (auto it = cachedText_.find(std::string(key)); it != cachedText_.end()) {
        text = it->second;
        return true;
    }
    if (const auto* data = CurrentData()) {
        for (const TextData& entry : *data) {
            if (entry.StringID == key) {
                // Remembers the hit, so the next look-up of this key skips the linear scan; the
                // cache is mutable for this.
                cachedText_.emplace(entry.StringID, entry.Text);
                text = entry.Text;
                return true;
            }
        }
    }
    return false;
}

std::string kx_Localization::GetText(std::string_view key) const {
    std::string text;
    if (TryGetText(key, text)) return text;
    return "No Defined: " + std::string(key);
}

std::string kx_Localization::GetText(int id) const {
    const auto* data = CurrentData();
    // With 5 entries, ids 1 to 4 give a text, while 0, 5 and negative ids give the message.
    if (data && id >= 1 && id < static_cast<int>(data->size())) return (*data)[static_cast<std::size_t>(id)].Text;
    return "No located ID: " + std::to_string(id);
}

std::string kx_Localization::GetTextPlural(std::string_view key) const { return GetText(key) + PluralLetter(); }
std::string kx_Localization::GetTextPlural(int id) const { return GetText(id) + PluralLetter(); }

std::vector<std::string> kx_Localization::GetTextArray(const std::vector<int>& ids) const {
    std::vector<std::string> out;
    out.reserve(ids.size());
    for (int id : ids) out.push_back(GetText(id));
    return out;
}

const kx_LanguageInfo* kx_Localization::GetCurrentLanguage() const {
    if (currentLanguageID_ < 0 || currentLanguageID_ >= static_cast<int>(Languages.size())) return nullptr;
    return &Languages[static_cast<std::size_t>(currentLanguageID_)];
}

std::vector<std::string> kx_Localization::GetIdsList() const {
    std::vector<std::string> ids;
    for (const TextData& entry : DefaultLanguage.Text.Data) ids.push_back(entry.StringID);
    return ids;
}

bool kx_Localization::ParseCommad(std::string& text) {
    // The lazy group stops at the first closing tag, so of two markers in one text just the first
    // is replaced. A result of true means one was replaced, and a caller can repeat until it gets
    // false.
    thread_local const engine::Regex marker("<localized>(.*?)</localized>");
    const engine::RegexMatch match = marker.Match(text);
    if (!match) return false;
    const std::string replacement = GetText(match.Group(1));
    text.replace(match.index, match.length, replacement);
    return true;
}

std::string kx_Localization::AsCommand(std::string_view key) {
    return "<localized>" + std::string(key) + "</localized>";
}

bool kx_Localization::AddText(std::string_view key, std::string_view defaultText) {
    // Only the default language is searched for a duplicate. The new entry then goes to the end of
    // every table with the same text, so existing numeric ids do not shift.
    for (const TextData& entry : DefaultLanguage.Text.Data) {
        if (entry.StringID == key) {
            engine::Debug::Log("A key with this name already exist.");
            return false;
        }
    }
    const TextData entry{std::string(key), std::string(defaultText)};
    DefaultLanguage.Text.Data.push_back(entry);
    for (kx_LanguageInfo& language : Languages) language.Text.Data.push_back(entry);
    return true;
}

std::string kx_Localization::GetLocalizedText(std::string_view key) {
    kx_Localization* instance = Instance();
    return instance ? instance->GetText(key) : "No Defined: " + std::string(key);
}

std::string kx_Localization::GetLocalizedText(int id) {
    kx_Localization* instance = Instance();
    return instance ? instance->GetText(id) : "No located ID: " + std::to_string(id);
}

}  // namespace Vantor
