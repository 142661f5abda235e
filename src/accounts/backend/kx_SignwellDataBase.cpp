/*
 * Loads the account settings once per engine and data directory, applies this run's secret and
 * host override to a private copy, and answers lookups from it. The cache is thread-local, so each
 * thread loads and changes its own copy. UseDeviceId, GetRole and the API helpers go through
 * Instance() and fall back to a neutral result without an asset, while the non-static members work
 * on the object they are called on.
 */
#include "accounts/backend/kx_SignwellDataBase.h"

#include <cstdlib>

#include "platform/app/Application.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Log.h"
#include "platform/crypto/Hash.h"
#include "platform/text/TextCase.h"

namespace Vantor {

namespace {
constexpr const char* kAssetName = "SignwellDataBase";

// The cached copy together with the engine and data directory it belongs to. A null asset under
// matching keys records that the lookup found nothing, so it is not repeated until a key changes
// or UnloadAsset runs.
struct Loaded {
    engine::Engine* client = nullptr;
    std::string dataDirectory;
    std::unique_ptr<kx_SignwellDataBase> asset;
};
thread_local Loaded t_loaded;
// The runner's --account-server: this run's host path in place of the asset's.
thread_local std::string t_hostOverride;

bool IsAbsoluteUri(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0) return false;
    for (std::size_t i = 0; i < scheme; ++i) {
        const char c = url[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return false;
    }
    const std::size_t hostStart = scheme + 3;
    if (hostStart >= url.size() || url[hostStart] == '/') return false;
    for (char c : url)
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') return false;
    return true;
}
}  // namespace

std::vector<std::string> kx_SignwellDataBase::DefaultFilters() {
    return {"fuck", "shit",  "bitch", "cunt",  "asshole", "bastard", "dick", "pussy",  "cock", "whore",
            "slut", "porn",  "penis", "vagina", "nazi",   "retard",  "fag",  "wank",   "twat"};
}

kx_SignwellDataBase* kx_SignwellDataBase::Instance() {
    engine::Engine* client = &engine::Engine::Current();
    const std::string directory = engine::Assets::dataDirectory();
    if (t_loaded.client != client || t_loaded.dataDirectory != directory) {
        t_loaded = Loaded{client, directory, nullptr};
        if (engine::Assets::Exists(kAssetName)) {
            // The loaded object is copied so that the overrides below, and the slash GetUrl may
            // add later, do not alter the object that the asset service handed out.
            auto asset = std::make_unique<kx_SignwellDataBase>(*engine::Assets::Load<kx_SignwellDataBase>(kAssetName));
            if (const char* secret = std::getenv(kSecretVariable); secret && *secret) asset->SecretKey = secret;
            if (!t_hostOverride.empty()) asset->PhpHostPath = t_hostOverride;
            t_loaded.asset = std::move(asset);
        }
    }
    return t_loaded.asset.get();
}

// Destroys the cached object, so pointers taken from Instance() or GetRole earlier must not be
// used afterwards. The host override survives and is applied again on the next load.
void kx_SignwellDataBase::UnloadAsset() { t_loaded = Loaded{}; }

void kx_SignwellDataBase::SetHostPathOverride(const std::string& hostPath) {
    t_hostOverride = hostPath.empty() || hostPath.back() == '/' ? hostPath : hostPath + "/";
    UnloadAsset();
}

const std::string& kx_SignwellDataBase::ScriptName(URLType type) const {
    static const std::string kNone = "None";
    switch (type) {
        case URLType::Login: return LoginPhp;
        case URLType::Register: return RegisterPhp;
        case URLType::DataBase: return DataBasePhp;
        case URLType::Ranking: return RankingPhp;
        case URLType::Account: return AccountPhp;
        case URLType::Init: return InitPhp;
        case URLType::BanList: return BanListPhp;
        case URLType::Support: return SupportPhp;
        case URLType::Creator: return DataBaseCreator;
        case URLType::Clans: return ClanPhp;
        case URLType::Shop: return ShopPhp;
        case URLType::Admin: return AdminPhp;
        case URLType::Security: return SecurityPhp;
        case URLType::OAuth: return OAuthPhp;
        case URLType::Time: return TimePhp;
    }
    return kNone;
}

std::string kx_SignwellDataBase::GetUrl(URLType type) {
    const std::string& script = ScriptName(type);
    // The slash is written to the member itself, so GetAPIEndpoint, which adds none, also sees it
    // from then on.
    if (PhpHostPath.empty() || PhpHostPath.back() != '/') PhpHostPath += "/";
    std::string url = PhpHostPath + script + ".php";
    // A malformed URL is only logged; the caller still receives it.
    if (!IsAbsoluteUri(url))
        engine::Debug::Log(
            "URL is not well formed, please check if your php script have the same name and have assign the host path.");
    return url;
}

std::string kx_SignwellDataBase::GetAPIEndpoint(const std::string& endpoint) {
    kx_SignwellDataBase* settings = Instance();
    return (settings ? settings->PhpHostPath : std::string()) + endpoint;
}

std::string kx_SignwellDataBase::GetAPIToken() {
    kx_SignwellDataBase* settings = Instance();
    return engine::Md5Hex(settings ? settings->SecretKey : std::string());
}

std::string kx_SignwellDataBase::GetPhpFolder() const {
    if (!PhpHostPath.empty() && PhpHostPath.back() == '/') return PhpHostPath;
    return PhpHostPath + "/";
}

bool kx_SignwellDataBase::FilterName(const std::string& userName) const {
    const std::string name = engine::ToLower(userName);
    // A filter matches anywhere in the name, whatever the letter case, so "Peacock" is caught by
    // "cock". Empty filters are skipped because find("") succeeds at position 0 and would reject
    // every name.
    for (const std::string& word : UserNameFilters) {
        const std::string filter = engine::ToLower(word);
        if (!filter.empty() && name.find(filter) != std::string::npos) return true;
    }
    return false;
}

bool kx_SignwellDataBase::UseDeviceId() {
    kx_SignwellDataBase* settings = Instance();
    return settings && (settings->banMethod == SignwellBanMethod::DeviceID || settings->banMethod == SignwellBanMethod::Both);
}

const Signwell::SignwellAccountRole* kx_SignwellDataBase::GetRole(int roleId) {
    kx_SignwellDataBase* settings = Instance();
    // With three roles, ids 0 to 2 are valid. The returned pointer leads into the cached asset and
    // lives no longer than it does.
    if (!settings || roleId < 0 || roleId >= static_cast<int>(settings->roles.size())) return nullptr;
    return &settings->roles[static_cast<std::size_t>(roleId)];
}

std::string kx_SignwellDataBase::GetRememberMeKey() { return engine::Application::productName() + ".login.remember"; }

}  // namespace Vantor
