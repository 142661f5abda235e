#pragma once
// Capture the flag: two flags, one per team base, whose changes travel as
// custom event 117 and are applied by every machine to its own copy; a capture
// is one team point ("rTs1"/"rTs2") and the capturer's score bonus; the first
// team at the room goal ("rG"), or the better team at time-up, wins.
// Who may send what: returns (cmd 2), the newcomer sync (cmd 3) and a flag
// sent home (cmd 0 InHome) come from the master client; a pickup names its own
// sender; a capture and a drop come from the carrier's player. Anything else is
// logged and ignored.

#include <cstdint>

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "modes/IGameMode.h"
#include "modes/ctf/FlagMessages.h"

namespace Vantor {

class kx_FlagPoint;

class kx_CaptureOfFlag : public kx_NetworkHelper, public IGameMode {
public:
    // The scene's mode (searched once and cached), or null.
    static kx_CaptureOfFlag* Instance();

    int scorePerCapture = 500;
    int scorePerRecover = 100;
    float captureAreaRange = 3;
    bool moveFlagWithCarrierMotion = true;
    kx_EventHandler::UEvent onPickUp, onCapture, onRecover;
    engine::Ref<engine::GameObject> Content;
    engine::Ref<kx_FlagPoint> Team1Flag, Team2Flag;
    bool isActive = false;
    int CapturesToWin = 3;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    // Both flags' pending carriers; at the end of every frame, both flags' capture checks (a
    // carried flag hangs under its carrier, which may be hidden on the carrier's own machine).
    void Update() override;

    Team GetWinnerTeam() const;
    kx_FlagPoint* GetFlag(Team team) const;
    static Team GetOppositeTeam(Team team);

    // A received message of event 117 from the actor `sender`.
    void OnFlagEvent(const engine::net::NetHashtable& data, std::int32_t sender);

    void OnFinishTime(bool gameOver) override;
    void OnLocalPoint(int points, Team team) override;
    void OnLocalPlayerKill() override {}
    void OnLocalPlayerDeath() override {}
    void OnOtherPlayerEnter(const engine::net::PlayerPtr& player) override;
    void OnOtherPlayerLeave(const engine::net::PlayerPtr& player) override;
    void OnRoomPropertiesUpdate(const engine::net::NetHashtable& changed) override;
    bool isLocalPlayerWinner() const override;

private:
    void Apply(const FlagMessages::Message& m, std::int32_t sender);
    void ApplyStateChange(const FlagMessages::Message& m, std::int32_t sender);
    void ApplySync(const FlagMessages::Message& m);
    void CheckScores(int team1, int team2);
    engine::Routine CaptureChecks();
    kx_ListenerId eventCallback_ = 0;
};

}  // namespace Vantor
