#pragma once
// The staff panel of the backend's figures: players, players of the last day, banned players
// and the total play time, asked once when the panel starts.

#include <memory>

#include "accounts/backend/SignwellResult.h"
#include "accounts/backend/kx_SignwellWebRequest.h"
#include "platform/core/Engine.h"

namespace engine::ui {
class Text;
}

namespace Vantor {

class kx_DataBaseStatictics : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> PlayersCountText;
    engine::Ref<engine::ui::Text> BanPlayersCountText;
    engine::Ref<engine::ui::Text> LastPlayersCountText;
    engine::Ref<engine::ui::Text> GamePlayTimeText;

    void GetDataBaseStats();
    void OnStatsReply(const SignwellResult& result);
    // A reply has been shown (or refused).
    bool answered = false;

    void Start() override;

private:
    kx_SignwellWebRequest& Runner();
    std::unique_ptr<kx_SignwellWebRequest> runner_;
};

}  // namespace Vantor
