#pragma once
// The admin panel's server setup diagnostic: asks the backend's setup script for its status
// record and lists each check as a row with a coloured value, then advice for each problem.

#include <string>
#include <vector>

#include "accounts/backend/SignwellResult.h"
#include "accounts/backend/kx_SignwellBase.h"
#include "foundation/ui/UIListHandler.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"

namespace engine::ui {
class Text;
}

namespace Vantor {

class kx_DataBaseCreator : public kx_SignwellBase {
public:
    struct ServerResponse {
        bool db_reacheable = false;
        bool db_info_changed = false;
        bool db_table = false;
        std::string phpversion = "Undefined";
        std::string game_version = "0";
        bool p2p = false;
        bool seclib_exist = false;
        bool mailer_exist = false;
        bool mail_script = false;
        bool shop_ready = false;
        bool clan_ready = false;
    };
    struct ResultLine {
        std::string title, value;
        int positive = -1;
    };

    Internal::UIListHandler listHandler;  // rows of two labels: title, value
    engine::Color positiveColor = engine::Color(0.2f, 0.8f, 0.3f, 1);
    engine::Color negativeColor = engine::Color(0.9f, 0.2f, 0.2f, 1);
    engine::Ref<engine::ui::Text> LogText;
    std::optional<ServerResponse> response;
    // The rows of the last check, in order.
    std::vector<ResultLine> lines;
    // The advice of the last check, one entry per line.
    std::vector<std::string> advice;
    // The last check has ended.
    bool finished = false;

    void RunDiagnostic();
    // positive: 1 good, 0 bad, -1 uncoloured.
    void AppendResultLine(const std::string& title, const std::string& value, int positive);
    void AppendDiagnosticLine(const std::string& text);
    // The reply as it arrived (public for the checks of each outcome).
    void OnReply(const SignwellResult& result);
    // The status record of a 202 body; nothing when the body holds no JSON object.
    static std::optional<ServerResponse> ParseResponse(const std::string& body);
    void ShowResults();
    // No rows, no advice, no record.
    void ClearResults();

    void Start() override;
};

}  // namespace Vantor
