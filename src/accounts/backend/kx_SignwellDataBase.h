#pragma once
// The account settings asset "SignwellDataBase": where the backend lives, the
// secret shared with it, feature switches, limits, roles, the script names,
// and the script URLs built from them. Loaded on first use and kept for the
// run; only GetUrl changes it (the host path's final "/"), in memory.

#include <memory>
#include <string>
#include <vector>

#include "accounts/backend/SignwellAccountRole.h"
#include "platform/data/JsonRecord.h"

namespace Vantor {

enum class SignwellBanMethod : int { IP = 0, DeviceID = 1, Both = 2 };
enum class RememberMeBehave : int { RememberUserName = 0, RememberSession = 1, NoRemember = 2 };

class kx_SignwellDataBase {
public:
    enum class URLType : int {
        Login = 0, Register = 1, DataBase = 2, Ranking = 3, Account = 4, Init = 5, BanList = 6, Support = 7,
        Creator = 8, Clans = 9, Shop = 10, Admin = 11, Security = 12, OAuth = 13, Time = 14,
    };
    enum class AfterLoginBehave : int { ShowAccountResume = 0, LoadNextScene = 1 };

    // The environment variable that, when set, replaces SecretKey.
    static constexpr const char* kSecretVariable = "VANTOR_ACCOUNT_SECRET";

    std::string PhpHostPath;
    // The example host path shipped with the settings: the setup diagnostic warns while it is used.
    std::string ExampleHostPath = "http://your-server.example/php/";
    std::string SecretKey = "804317";
    std::string OnLoginLoadLevel = "NextLevelName";
    bool CheckGameVersion = true;
    bool PeerToPeerEncryption = false;
    bool ForceLoginScene = true;
    bool allowPlayAsGuest = true;
    bool DetectBan = true;
    bool RequiredEmailVerification = true;
    bool useNetworkAuthentication = false;
    bool CanRegisterSameEmail = false;
    bool checkInternetConnection = true;
    bool BanComprobationInMid = true;
    bool PlayerCanChangeNick = true;
    bool FilterUserNames = true;
    bool showStatusPrefix = true;
    int maxNickNameLenght = 16;
    int MinPasswordLenght = 5;
    int maxLoginAttempts = 5;
    int waitTimeAfterFailAttempts = 300;
    int CheckBanEach = 10;
    SignwellBanMethod banMethod = SignwellBanMethod::IP;
    AfterLoginBehave afterLoginBehave = AfterLoginBehave::ShowAccountResume;
    RememberMeBehave rememberMeBehave = RememberMeBehave::RememberSession;
    std::vector<Signwell::SignwellAccountRole> roles;
    std::string LoginPhp = "kx_Login";
    std::string RegisterPhp = "kx_Register";
    std::string DataBasePhp = "kx_DataBase";
    std::string AdminPhp = "kx_Admin";
    std::string AccountPhp = "kx_Account";
    std::string RankingPhp = "kx_Ranking";
    std::string InitPhp = "kx_Init";
    std::string BanListPhp = "kx_BanList";
    std::string SupportPhp = "kx_Support";
    std::string DataBaseCreator = "kx_DatabaseCreator";
    std::string ClanPhp = "kx_Clan";
    std::string ShopPhp = "kx_Shop";
    std::string SecurityPhp = "kx_Security";
    std::string OAuthPhp = "kx_OAuth";
    std::string TimePhp = "zt_Time";
    bool FullLogs = false;
    std::vector<std::string> UserNameFilters = DefaultFilters();
    // Deployment values shared with the server: the 16-byte initialisation vector of encrypted
    // replies (Base64), the 13-byte salt of the local encrypted store (Base64), and the address
    // of the connection check ("" = the host path).
    std::string ReplyIV = "AAAAAAAAAAAAAAAAAAAAAA==";
    std::string LocalStoreSalt;
    std::string ConnectionCheckUrl;

    // The loaded asset of this client, or null when the data holds no "SignwellDataBase".
    static kx_SignwellDataBase* Instance();
    // Forgets the loaded asset (tests, a changed data folder).
    static void UnloadAsset();
    // This run's backend in place of the asset's PhpHostPath (a final "/" added); "" for the asset's.
    static void SetHostPathOverride(const std::string& hostPath);

    std::string GetUrl(URLType type);
    static std::string GetAPIEndpoint(const std::string& endpoint);
    static std::string GetAPIToken();
    std::string GetPhpFolder() const;
    bool FilterName(const std::string& userName) const;
    static bool UseDeviceId();
    // Entry roleId of roles; null outside the list.
    static const Signwell::SignwellAccountRole* GetRole(int roleId);
    static std::string GetRememberMeKey();
    // The remembered session, kept encrypted in the protected credential store under
    // GetRememberMeKey(); "" when none. A plain-preferences value under the same key (older
    // builds) is moved into the store on the first read.
    static std::string RememberCredentials();
    static void SetRememberCredentials(const std::string& value);
    // Deletes the remembered session from the store (and any plain-preferences copy).
    static void DeleteRememberCredentials();
    // The lobby's sign-out: the remembered session deleted, the account client signed out, then
    // the scene "Login".
    static void SignOut();

    // The script name that belongs to a URL type ("None" outside the enumeration).
    const std::string& ScriptName(URLType type) const;

    static std::vector<std::string> DefaultFilters();

    VANTOR_FIELDS(kx_SignwellDataBase, PhpHostPath, ExampleHostPath, SecretKey, OnLoginLoadLevel, CheckGameVersion, PeerToPeerEncryption,
                  ForceLoginScene, allowPlayAsGuest, DetectBan, RequiredEmailVerification, useNetworkAuthentication,
                  CanRegisterSameEmail, checkInternetConnection, BanComprobationInMid, PlayerCanChangeNick,
                  FilterUserNames, showStatusPrefix, maxNickNameLenght, MinPasswordLenght, maxLoginAttempts,
                  waitTimeAfterFailAttempts, CheckBanEach, banMethod, afterLoginBehave, rememberMeBehave, roles,
                  LoginPhp, RegisterPhp, DataBasePhp, AdminPhp, AccountPhp, RankingPhp, InitPhp, BanListPhp,
                  SupportPhp, DataBaseCreator, ClanPhp, ShopPhp, SecurityPhp, OAuthPhp, TimePhp, FullLogs,
                  UserNameFilters, ReplyIV, LocalStoreSalt, ConnectionCheckUrl)
};

}  // namespace Vantor
