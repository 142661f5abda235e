/*
 * Loads the configuration asset, keeps one copy of it per thread and answers lookups on it.
 * Instance() loads at once when needed, while AsyncLoadData() waits over frames; both take a
 * finished asynchronous load in through FinishPendingLoad(), and Adopt() stores the data. The t_
 * variables are thread_local, so another thread starts with nothing cached and loads its own copy.
 * The rest works on the loaded data: weapons by index, staff names and password digests, and the
 * settings profile built on first use.
 */
#include "foundation/config/kx_GameData.h"

#include <charconv>
#include <cmath>

#include "foundation/net/kx_RoomNetwork.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/SecureBytes.h"
#include "platform/data/Base64.h"

namespace Vantor {

namespace {
constexpr const char* kAssetName = "GameData";
constexpr const char* kDigestScheme = "pbkdf2-sha256";
constexpr std::size_t kDigestLength = 32;

thread_local std::shared_ptr<kx_GameData> t_instance;
thread_local std::shared_ptr<engine::AssetLoadOperation<kx_GameData>> t_pending;
thread_local bool t_cached = false;
thread_local bool t_reported = false;
thread_local engine::Ref<kx_RoomNetwork> t_network;
thread_local std::shared_ptr<const Internal::Scriptables::TagsAndLayersSettings> t_layers;

// Copies the loaded asset, so run-time changes stay out of the asset service's object. The layer
// snapshot came from the old data and is dropped with it.
void Adopt(const kx_GameData& loaded) {
    t_instance = std::make_shared<kx_GameData>(loaded);
    t_layers.reset();
}

// An asynchronous load whose routine was stopped still completes here.
void FinishPendingLoad() {
    if (!t_pending || !t_pending->isDone()) return;
    if (!t_instance && t_pending->asset()) Adopt(*t_pending->asset());
    t_pending.reset();
    kx_GameData::OnDataCached();
    t_cached = true;
}
}  // namespace

// The highest set bit decides: 256 gives 8, and 768 (bits 8 and 9) gives 9. Zero and negative
// masks give 0.
int Internal::Scriptables::TagsAndLayersSettings::GetLayerMaskIndex(int mask) {
    if (mask <= 0) return 0;
    return static_cast<int>(std::log2(static_cast<double>(static_cast<unsigned>(mask))));
}

// Pays nothing below CoinScoreValue and truncates from there on: at 1000, a score of 999 gives 0
// and 1500 gives 22. The 64-bit product keeps score * 15 from overflowing.
int kx_GameData::VirtualCoin::GetCoinsPerScore(int score) const {
    if (score < 1) return 0;
    if (CoinScoreValue >= 1 && CoinScoreValue <= score)
        return static_cast<int>(static_cast<std::int64_t>(score) * 15 / CoinScoreValue);
    return 0;
}

kx_GameData* kx_GameData::Instance() {
    FinishPendingLoad();
    if (t_instance) return t_instance.get();
    if (t_pending) return nullptr;  // an asynchronous load is running
    // The notice appears once, until UnloadAsset() clears the flag, even if the load below fails
    // and is tried again.
    if (!t_reported) {
        engine::Debug::Log(
            "GameData was cached synchronous, that could cause bottleneck on load, try caching it asynchronous with "
            "AsyncLoadData()");
        t_reported = true;
        OnDataCached();
    }
    auto loaded = engine::Assets::Load<kx_GameData>(kAssetName);
    if (loaded) Adopt(*loaded);
    return t_instance.get();
}

engine::Routine kx_GameData::AsyncLoadData() {
    if (t_instance) {
        t_cached = true;
        co_return;
    }
    if (!t_pending) t_pending = engine::Assets::LoadAsync<kx_GameData>(kAssetName);
    // The local pointer keeps the operation alive when an Instance() call finishes the load first
    // and resets t_pending.
    auto op = t_pending;
    while (!op->isDone()) co_await engine::NextFrame();
    FinishPendingLoad();
}

void kx_GameData::OnDataCached() {
    // Phones have no cursor texture to apply; the shipped look settings carry none for a desktop run either.
}

bool kx_GameData::isDataCached() { return t_cached; }
bool kx_GameData::isCaching() { return t_pending != nullptr; }

void kx_GameData::RuntimeInitialize() {
    if (t_network) return;
    if (kx_RoomNetwork* existing = kx_RoomNetwork::Instance()) {
        t_network = existing;
        return;
    }
    engine::GameObject* go = engine::GameObject::Create("Vantor Network");
    t_network = go->AddComponent<kx_RoomNetwork>();
}

kx_RoomNetwork* kx_GameData::NetworkGameInstance() { return t_network.get(); }

void kx_GameData::ResetInstance() {
    // Only the working settings go, so the next RuntimeSettings() call rebuilds them from
    // defaultSettings.
    if (t_instance) t_instance->m_settingProfile.reset();
    t_cached = false;
}

void kx_GameData::UnloadAsset() {
    t_instance.reset();
    t_pending.reset();
    t_layers.reset();
    t_cached = false;
    t_reported = false;
}

std::string kx_GameData::GameVersion() { return engine::Application::version(); }

const kx_GunInfo& kx_GameData::GetWeapon(int ID) const {
    // A static object gives the returned reference something to point at when the list is empty.
    static const kx_GunInfo kNone;
    if (AllWeapons.empty()) return kNone;
    if (ID < 0 || ID >= static_cast<int>(AllWeapons.size())) return AllWeapons.front();
    return AllWeapons[static_cast<std::size_t>(ID)];
}

int kx_GameData::GetWeaponID(const std::string& gunName) const {
    for (std::size_t i = 0; i < AllWeapons.size(); ++i)
        if (AllWeapons[i].Name == gunName) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> kx_GameData::AllWeaponStringList() const {
    std::vector<std::string> out;
    out.reserve(AllWeapons.size());
    for (const auto& w : AllWeapons) out.push_back(w.Name);
    return out;
}

int kx_GameData::CheckPlayerName(const std::string& name) {
    for (const auto& entry : GameTeam)
        if (entry.UserName == name) return 1;
    if (name.find('[') != std::string::npos || name.find('{') != std::string::npos) return 2;
    // An accepted ordinary name ends any earlier staff login.
    CurrentTeamUser.reset();
    return 0;
}

bool kx_GameData::CheckPasswordUse(const std::string& name, const std::string& password) {
    for (const auto& entry : GameTeam) {
        if (entry.UserName != name) continue;
        // A mismatch does not end the search: a name listed twice passes if either entry's
        // password matches.
        if (VerifyPasswordDigest(entry.Password, password)) {
            CurrentTeamUser = entry;
            return true;
        }
    }
    return false;
}

std::string kx_GameData::MakePasswordDigest(const std::string& password, int iterations) {
    const engine::Bytes salt = engine::SecureRandomBytes(16);
    const engine::Bytes key = engine::Pbkdf2(password, salt, iterations, kDigestLength, engine::Pbkdf2Hash::Sha256);
    return std::string(kDigestScheme) + "$" + std::to_string(iterations) + "$" + engine::Base64Encode(salt) + "$" +
           engine::Base64Encode(key);
}

bool kx_GameData::VerifyPasswordDigest(const std::string& digest, const std::string& password) {
    if (digest.empty() || password.empty()) return false;
    std::vector<std::string_view> parts;
    std::string_view rest(digest);
    // Splits at each '$'; the text after the last one is added below, so a well-formed digest
    // gives exactly four parts.
    for (std::size_t cut; (cut = rest.find('$')) != std::string_view::npos; rest.remove_prefix(cut + 1))
        parts.push_back(rest.substr(0, cut));
    parts.push_back(rest);
    if (parts.size() != 4 || parts[0] != kDigestScheme) return false;
    int iterations = 0;
    // from_chars stops at the first character that is not a digit, so the end check refuses a
    // count such as "1000x".
    auto [end, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    if (ec != std::errc() || end != parts[1].data() + parts[1].size() || iterations < 1 || iterations > 10000000)
        return false;
    auto salt = engine::Base64Decode(parts[2]);
    auto key = engine::Base64Decode(parts[3]);
    if (!salt || !key || key->empty()) return false;
    // The key is derived again with the stored salt, count and key length, so digests made with
    // other iteration counts still verify.
    const engine::Bytes derived =
        engine::Pbkdf2(password, *salt, iterations, key->size(), engine::Pbkdf2Hash::Sha256);
    return engine::ConstantTimeEquals(derived, *key);
}

kx_RuntimeSettingsProfile& kx_GameData::RuntimeSettings() {
    if (!m_settingProfile) {
        // With no configured JSON the profile keeps its built-in values; parse errors are logged
        // and do not stop the call.
        m_settingProfile.emplace();
        if (!defaultSettings.is_null()) {
            auto result = engine::FromJson(defaultSettings, *m_settingProfile);
            for (const auto& error : result.errors)
                engine::Debug::LogWarning("GameData defaultSettings: " + error);
        }
    }
    return *m_settingProfile;
}

const Internal::Scriptables::TagsAndLayersSettings* kx_GameData::TagsAndLayerSettings() {
    if (!t_layers) {
        kx_GameData* data = Instance();
        if (!data) return nullptr;
        t_layers = std::make_shared<const Internal::Scriptables::TagsAndLayersSettings>(data->tagsAndLayersSettings);
    }
    return t_layers.get();
}

}  // namespace Vantor
