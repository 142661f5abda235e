#pragma once
// The sign-in scene's controller: it makes sure the account client exists, checks the
// connection, asks the backend's start script whether the game may run (maintenance, version),
// fetches the server's key and checks the address's ban, then signs in from a remembered
// session or hands the screen to the sign-in windows. It owns the status line, the table of
// backend error codes, the hand-over to the next scene, guest and offline play, sign-out and
// the region selector. The sign-in itself is in kx_SignwellLogin.cpp.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "accounts/backend/LoginUserInfo.h"
#include "accounts/backend/kx_SignwellBase.h"
#include "foundation/events/kx_Event.h"
#include "foundation/events/kx_EventHandler.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace Signwell {
class kx_BanSystem;
}
namespace Runtime::UI {
class kx_ConfirmationWindow;
}
class kx_SignIn;

class kx_Signwell : public kx_SignwellBase {
public:
    // Texts of the start sequence and the status line.
    static constexpr const char* kCheckingConnection = "Checking connection...";
    static constexpr const char* kRetrievingData = "Retrieving data from server...\n<size=10>Please wait.</size>";
    static constexpr const char* kSecuringConnection = "Securing connection...";
    static constexpr const char* kPreviousSession = "Authenticating previous session user...";
    static constexpr const char* kInvalidRecord = "Sign-in failed: the server sent an invalid account record.";
    static constexpr const char* kWrongBanReply = "Detected ban but receive wrong response from server";
    // How long the connection check, the start request and the key request may take.
    static constexpr float kRequestTimeout = 10.0f;

    engine::Ref<engine::GameObject> LoadingUI;
    std::string accountClientTemplate = "Database";  // the template of the persistent account client
    engine::Ref<engine::GameObject> OutdatedUI;
    engine::Ref<engine::GameObject> MaintainanceUI;
    engine::Ref<engine::GameObject> noConnectionUI;
    engine::Ref<engine::GameObject> guestConfirmationUI;
    engine::Ref<engine::ui::Text> LogText;
    engine::Ref<engine::ui::CanvasGroup> FadeAlpha;
    engine::Ref<engine::GameObject> GuestButton;
    engine::Ref<Runtime::UI::kx_ConfirmationWindow> dialogWindow;
    engine::Ref<Runtime::UI::kx_ConfirmationWindow> confirmationWindow;
    kx_EventHandler::UEvent OnLogin{"OnLogin"};
    kx_EventHandler::UEvent OnLogOut{"OnLogOut"};
    kx_EventHandler::UEvent onReady{"onReady"};
    engine::Ref<engine::ui::Dropdown> ServersDropdown;
    CustomAuthCredentials customAuthCredentials;
    std::map<std::string, std::string> loginUserData;
    bool isRequesting = false;
    // The login name of the last account these screens created; "" before any.
    std::string registeredUser;
    bool isLogin = false;
    int remaingAttempts = 5;
    std::shared_ptr<LoginUserInfo> LocalUserInfo;
    engine::Ref<Signwell::kx_BanSystem> Ban;
    // The client's IP from the start request; "" until it answered.
    std::string currentIP;
    // The start request's reply as it came ("ip|version|rule|maintenance"); "" until it answered.
    std::string InitReply;
    engine::Ref<kx_SignIn> SignIn;
    // The labels of the stop screens: why there is no connection (and the address tried), and
    // the versions of a refused game.
    engine::Ref<engine::ui::Text> noConnectionText;
    engine::Ref<engine::ui::Text> outdatedText;
    // The game's store page and Discord invite page; "" keeps the link closed.
    std::string PlayStoreUrl;
    std::string DiscordInviteUrl;

    // Raised by the provider buttons.
    static kx_Event<AuthenticationType>& onRequestAuth();

    static kx_Signwell* Instance();
    // The running controller's currentIP, or "".
    static std::string CurrentIp();

    // --- Scene flow.
    void InitProccess();
    void PlayAsGuest();
    void Continue();
    // The scene Continue loads: the download scene when the map bundles are downloaded, else
    // "MainMenu".
    static std::string NextScene();
    void SignOut();
    void OpenOfflineMode();
    void LoadScene(const std::string& scene);
    void LoadAdminPanel();
    void OpenPlayStoreLink();
    void OpenDiscordSupport();
    void QuitGame();
    void ChangePanel(int windowIndex);
    // The status line; it empties 3 s after the last message.
    void SetLogText(const std::string& text);
    // The message of a backend error code on the status line (code 7 also opens window 2).
    void ErrorType(const std::string& reply);
    static std::string ErrorMessage(const std::string& reply);
    void SetPlayAsGuestButtonActive(bool active);
    void SetRegionDropdown();
    void ChangeServerCloud(int entry);
    // True when version a is lower than b, part by part as integers (a missing part is 0).
    // *readable is false (and the result false) when a part is not an integer.
    static bool CompareVersions(const std::string& a, const std::string& b, bool* readable = nullptr);
    // The selector entry of a region code and back (entries 0-3 are asia, eu, us, sa; 4 is za).
    static int RegionEntry(const std::string& regionName);
    static std::string RegionOfEntry(int entry);

    // --- Sign-in (kx_SignwellLogin.cpp).
    void Login(const std::string& user, const std::string& password, int coinBonus);
    void Authenticate(const CustomAuthCredentials& credentials, int coinBonus);
    void OnAuthenticated(const CustomAuthCredentials& credentials, std::shared_ptr<LoginUserInfo> account, int coinBonus);
    void OnWrongCredentials(const CustomAuthCredentials& credentials);
    bool CheckSessionCredentials();
    // Fills loginUserData from a reply whose first line holds "success"; false otherwise, and
    // false (logged, loginUserData empty) for a line without "|" or a key given twice.
    bool ParseLoginData(const std::string& text);
    // The account of loginUserData handed to the account client; null (logged) when the reply is
    // no valid account record.
    std::shared_ptr<LoginUserInfo> BuildUserData();
    // --- Registration (kx_SignwellRegister.cpp).
    // The backend's own account: nothing while a request runs or without the settings asset.
    void SinUp(const std::string& user, const std::string& nick, const std::string& password, const std::string& email,
               const std::string& referral);
    // An outside identity without an account: the registration of that identity.
    void CreateAccountWithCredentials(const CustomAuthCredentials& credentials, const std::string& referral);
    // A refused registration: the provider owning the e-mail in the dialog, or the error code's message.
    void CheckForEmailDuplicate(const std::string& reply);
    // The dialog text for the "auth" of a taken e-mail.
    static std::string EmailOwnerMessage(const std::string& auth);
    // Window 8 asks for the nickname of an identity without an account, then registers it.
    void AskNickName(const CustomAuthCredentials& credentials);
    // The coin bonus of a registration with a referral code.
    static constexpr int kReferralBonus = 30;
    static constexpr const char* kReferralBonusText = "30 KORVANE COIN REFERRAL BONUS ADDED";

    // --- Passwords (kx_SignwellPassword.cpp). Each does nothing while a request runs or without
    // the settings asset.
    // The signed-in account's password change; not signed in: only the status line says so.
    void ChangePassword(const std::string& currentPassword, const std::string& newPassword);
    // A reset key mailed for that login name and e-mail; then window 7.
    void RequestNewPassword(const std::string& user, const std::string& email);
    // The password set with the mailed key; then window 0.
    void ResetPassword(const std::string& user, const std::string& newPassword, const std::string& resetKey);
    static constexpr const char* kNeedLoginForChange = "Need login to request a password change.";
    static constexpr const char* kPasswordChanged = "your password has been changed successfully.";
    static constexpr const char* kResetKeySent = "An email with your reset key has been sent to your email-address";
    static constexpr const char* kPasswordReset = "your password has been reset successfully, you can sign in now.";

    // What the start sequence ended on; "" while it runs or when the sign-in screens are ready.
    const std::string& StopReason() const { return stopReason_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine DoStartSequence();
    engine::Routine CheckConnection(bool showLoading);
    engine::Routine InitRequest();
    engine::Routine RequestKey();
    engine::Routine ClearLogAfter(float seconds);
    engine::Routine LoadSceneSecuence(std::string scene);
    void OnFinishInitialConnection();
    // The start sequence ends on the no-connection screen with this message.
    void ShowNoConnection(const std::string& message);
    void StopAt(engine::GameObject* screen, const std::string& reason);
    void HideLoading();

    engine::Routine LoginProcess(std::string user, std::string password, int coinBonus, bool remembered);
    engine::Routine AuthenticateProcess(CustomAuthCredentials credentials, int coinBonus);
    engine::Routine FetchSpinWheel();
    engine::Routine RegisterProcess(std::string user, std::string nick, std::string password, std::string email,
                                    std::string referral);
    engine::Routine RegisterWithCredentials(CustomAuthCredentials credentials, std::string referral);
    engine::Routine AutoSignIn(std::string user, std::string password, int coinBonus, float delay);
    engine::Routine AuthenticateAfter(CustomAuthCredentials credentials, int coinBonus, float delay);
    engine::Routine Post(std::string url, SignwellForm form, std::shared_ptr<std::optional<SignwellResult>> out);
    enum class PasswordRequestKind { Change, ResetRequest, Reset };
    engine::Routine PasswordRequest(PasswordRequestKind kind, SignwellForm form, std::string user, std::string newPassword);
    bool StartPasswordRequest();
    // The account record of loginUserData, or null (logged).
    std::shared_ptr<LoginUserInfo> ReadAccount();
    void TakeAccount(const std::shared_ptr<LoginUserInfo>& account);
    void SignInFailed(const std::string& status);
    void RememberSession(const CustomAuthCredentials& credentials);
    static bool ReplyClaimsSuccess(const std::string& text);

    bool connectionOk_ = true;
    bool keyArrived_ = false;
    std::string serverKey_;
    void FinishStartSignIn();

    bool registeringIdentity_ = false;  // a provider registration is on its way
    bool rememberedSignIn_ = false;
    bool startSignIn_ = false;  // the sign-in running is the remembered session's, at start
    engine::Coroutine statusRoutine_;
    std::string stopReason_;
    int regionListener_ = -1;
};

}  // namespace Vantor
