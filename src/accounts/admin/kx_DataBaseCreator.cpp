/*
 * Checks the server setup and turns the outcome into rows and advice. RunDiagnostic clears the
 * earlier results, raises the loading overlay and posts the request; OnReply drops the overlay,
 * logs failures, and passes a 202 body through ParseResponse into response, from which ShowResults
 * builds its output. Rows and advice go both to a vector and to the widgets, so the outcome can be
 * read without the UI. Some checks need only the server's record, while others compare it with the
 * client's own settings.
 */
#include "accounts/admin/kx_DataBaseCreator.h"

#include "accounts/admin/kx_AdminWindowManager.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "foundation/config/kx_GameData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace {
constexpr const char* kDefaultSecret = "804317";

// True only when the key exists, converts to a bool and holds true, so a missing or unconvertible
// field counts as a failed check.
bool Bool(const engine::Json& data, const char* key) {
    bool value = false;
    const auto it = data.find(key);
    return it != data.end() && engine::JsonToBool(*it, value) && value;
}
// The fallback covers a missing key and a failed conversion; an empty string that converts is
// returned as it is.
std::string Text(const engine::Json& data, const char* key, const std::string& fallback) {
    std::string value;
    const auto it = data.find(key);
    return it != data.end() && engine::JsonToString(*it, value) ? value : fallback;
}
}  // namespace

void kx_DataBaseCreator::Start() {
    // The list's own flag keeps a repeated Start from posting a second diagnostic. The list has to
    // be ready first, because RunDiagnostic begins by clearing it.
    if (!listHandler.IsInitialize()) {
        listHandler.Initialize();
        RunDiagnostic();
    }
}

void kx_DataBaseCreator::ClearResults() {
    listHandler.Clear();
    lines.clear();
    advice.clear();
    // Without this reset, the record of an earlier run would stay readable after a request that
    // fails.
    response.reset();
    finished = false;
    if (LogText) LogText->SetText("");
}

void kx_DataBaseCreator::RunDiagnostic() {
    ClearResults();
    SignwellForm form;
    form.AddField("type", 6);
    kx_AdminWindowManager::SetLoading(true);
    // The callback holds a Ref and tests it, because the reply may come after this panel is gone.
    engine::Ref<kx_DataBaseCreator> self(this);
    WebRequest().POST(GetURL(kx_SignwellDataBase::URLType::Creator), std::move(form), [self](const SignwellResult& result) {
        if (self) self->OnReply(result);
    });
}

void kx_DataBaseCreator::AppendResultLine(const std::string& title, const std::string& value, int positive) {
    // Recorded before any widget is touched, so the entry is kept even when the list gives no row
    // or the row has too few labels.
    lines.push_back({title, value, positive});
    engine::GameObject* row = listHandler.Instantiate();
    if (!row) return;
    // The labels are told apart by position alone: the first one found takes the title, the second
    // the value. Reordering them in the row would swap the texts.
    std::vector<engine::ui::Text*> labels = row->GetComponentsInChildren<engine::ui::Text>(true);
    if (labels.size() < 2) return;
    labels[0]->SetText(title);
    labels[1]->SetText(value);
    // With -1 the label keeps the colour it already has; 0 picks negativeColor and 1 picks
    // positiveColor.
    if (positive >= 0) labels[1]->SetColor(positive ? positiveColor : negativeColor);
}

void kx_DataBaseCreator::AppendDiagnosticLine(const std::string& text) {
    advice.push_back(text);
    // Adds to the text already shown, so the entries pile up until ClearResults empties the label.
    if (LogText) LogText->SetText(LogText->text() + "[*] " + text + "\n");
}

// The fields are read from the nested data object. A JSON object without one still gives a record
// of defaults: the flags false, phpversion "Undefined" and game_version "0". For example,
// {"data":{"p2p":true}} sets p2p and leaves the other fields at their defaults.
std::optional<kx_DataBaseCreator::ServerResponse> kx_DataBaseCreator::ParseResponse(const std::string& body) {
    engine::JsonParseResult parsed = engine::JsonParse(body);
    if (!parsed || !parsed.value.is_object()) return std::nullopt;
    const auto it = parsed.value.find("data");
    const engine::Json data = it != parsed.value.end() && it->is_object() ? *it : engine::Json::object();
    ServerResponse r;
    r.db_reacheable = Bool(data, "db_reacheable");
    r.db_info_changed = Bool(data, "db_info_changed");
    r.db_table = Bool(data, "db_table");
    // The member's own default is passed as the fallback, so the default texts are written only in
    // the struct.
    r.phpversion = Text(data, "phpversion", r.phpversion);
    r.game_version = Text(data, "game_version", r.game_version);
    r.p2p = Bool(data, "p2p");
    r.seclib_exist = Bool(data, "seclib_exist");
    r.mailer_exist = Bool(data, "mailer_exist");
    r.mail_script = Bool(data, "mail_script");
    r.shop_ready = Bool(data, "shop_ready");
    r.clan_ready = Bool(data, "clan_ready");
    return r;
}

void kx_DataBaseCreator::OnReply(const SignwellResult& result) {
    // The overlay is dropped and finished is set before any branch, since the failure paths below
    // return early and must end the check too.
    kx_AdminWindowManager::SetLoading(false);
    finished = true;
    const kx_SignwellDataBase* settings = SignwellSettings();
    const std::string host = settings ? settings->PhpHostPath : std::string();
    if (result.isError()) {
        kx_AdminWindowManager::Log("Error: " + result.ErrorText());
        switch (result.HTTPCode()) {
            case 404:
                AppendDiagnosticLine("The URL set in SignwellDataBase -> PhpHostPath is not reachable, make sure that it is right.");
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test; lowercasing first lets "HTTPS" match as well.
                if (engine::ToLower(host).rfind("https", 0) == 0)
                    AppendDiagnosticLine("You defined a HTTPS URL, make sure you have a valid SSL Certificated in your server, "
                                         "otherwise use HTTP.");
                break;
            case 401:
                AppendDiagnosticLine("The directory of URL set in SignwellDataBase -> PhpHostPath doesn't have execute "
                                     "permissions and required authentication.");
                break;
            case 403:
                AppendDiagnosticLine("The directory of URL set in SignwellDataBase -> PhpHostPath doesn't have execute permission.");
                break;
            // Other codes add no advice; their error text is found only in the log.
            default:
                break;
        }
        return;
    }
    // 202 is the one code taken as a completed diagnostic. A plain 200 is logged as a wrong
    // response and adds no rows.
    if (result.HTTPCode() != 202) {
        kx_AdminWindowManager::Log(engine::Format("Wrong Response ({0}): {1}", result.HTTPCode(), result.RawTextReadable()));
        return;
    }
    response = ParseResponse(result.RawTextReadable());
    ShowResults();
}

void kx_DataBaseCreator::ShowResults() {
    // Empty here when ParseResponse rejected the body.
    if (!response) {
        AppendDiagnosticLine("Diagnostic error.");
        return;
    }
    const ServerResponse& r = *response;
    const kx_SignwellDataBase* settings = SignwellSettings();
    const std::string host = settings ? settings->PhpHostPath : std::string();
    const std::string example = settings ? settings->ExampleHostPath : std::string();
    // Keeps the row and the advice of a yes or no check in step: the row is added either way, the
    // help text only when the check fails.
    const auto check = [this](const char* title, bool ok, const char* yes, const char* no, const char* help) {
        AppendResultLine(title, ok ? yes : no, ok ? 1 : 0);
        if (!ok) AppendDiagnosticLine(help);
    };
    // Without settings both strings are empty and therefore equal, so the URL is reported as the
    // example one.
    const bool assigned = host != example;
    AppendResultLine("URL", assigned ? "Assigned" : "Example Url", assigned ? 1 : 0);
    if (!assigned)
        AppendDiagnosticLine("Still using the example URL, make sure to assign your own URL in SignwellDataBase -> PhpHostPath");
    AppendResultLine("Using HTTPS", engine::ToLower(host).rfind("https", 0) == 0 ? "Yes" : "No", -1);
    check("DataBase Connection", r.db_reacheable, "Reachable", "Unreachable",
          "Can't establish connection with the DataBase, make sure your setup your DB information in the kx_Common.php "
          "script in your server.");
    check("DataBase Credentials", r.db_info_changed, "Defined", "Undefined",
          "You haven't set up your database credentials in kx_Common.php");
    check("DataBase Tables", r.db_table, "Created", "Not Found",
          "One or more tables were not found in the database, make sure you did run the table creation from the Signwell "
          "Pro setup documentation.");
    AppendResultLine("PHP Version", r.phpversion, -1);
    // Compared as exact text, so "1.2" and "1.2.0" do not match. A reply without the field holds
    // "0" and is shown as "0 No Match", unless the client's version is "0" too.
    const bool sameVersion = r.game_version == kx_GameData::GameVersion();
    AppendResultLine("Game Version", sameVersion ? r.game_version : r.game_version + " No Match", sameVersion ? 1 : 0);
    if (!sameVersion)
        AppendDiagnosticLine("Server-side defined game version and client game version doesn't match, make sure to match "
                             "them (kx_Common.php -> GAME_VERSION and GameData -> GameVersion)");
    const bool clientP2p = settings && settings->PeerToPeerEncryption;
    // The text gives the server's state, while the colour tells whether both sides agree: off on
    // both is "Disabled" in the positive colour, on at the server alone is "Enabled" in the
    // negative one.
    AppendResultLine("Peer To Peer Encryption", r.p2p ? "Enabled" : "Disabled", r.p2p == clientP2p ? 1 : 0);
    if (r.p2p != clientP2p)
        AppendDiagnosticLine("Peer To Peer enable status from server and client side doesn't match,  make sure to match them "
                             "(kx_Common.php -> PER_TO_PER_ENCRYPTION and SignwellDataBase -> Peer To Peer Encryption)");
    check("Security Library", r.seclib_exist, "Present", "Not Found",
          "The phpseclib is not present in your server directory, make sure to upload it.");
    // This check gives advice only and has no row of its own.
    if (!r.mail_script)
        AppendDiagnosticLine("The Mailer script was not found, if you upgrade from an older version, make sure to update "
                             "your PHP scripts.");
    check("Mailer Library", r.mailer_exist, "Present", "Not Found",
          "The phpmailer is not present in your server directory, make sure to upload it.");
    check("Shop Addon", r.shop_ready, "Present", "Not Found", "Shop addon is enabled but the server script has not been uploaded yet.");
    check("Clan Addon", r.clan_ready, "Present", "Not Found",
          "Clan System addon is enabled but the server script has not been uploaded yet.");
    const std::string secret = settings ? settings->SecretKey : std::string();
    // Compared before the length is tested, because the default has six characters and the second
    // test catches only five or fewer.
    if (secret == kDefaultSecret)
        AppendDiagnosticLine("You are still using the default secret key (804317) which is too vulnerable, change it for an "
                             "stronger one (make sure to change in kx_Common.php too)");
    else if (secret.size() <= 5)
        AppendDiagnosticLine("You are using a weak secret key, change it for an stronger one (make sure to change in "
                             "kx_Common.php too)");
}

}  // namespace Vantor
