#pragma once
// Clients of one room playing Depot for the mode tests, with a round-finish
// screen that keeps what it was asked to show.

#include <string>
#include <vector>

#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_PropertyRules.h"
#include "match/flow/MatchScreens.h"
#include "match/flow/kx_GameManager.h"
#include "platform/net/NetValue.h"
#include "player/health/DamageData.h"
#include "player/health/kx_HitBox.h"
#include "player/health/kx_HitBoxManager.h"
#include "player/kx_PlayerSettings.h"
#include "support/MatchScenario.h"

namespace modetest {

class ShownRoundFinish : public Vantor::kx_RoundFinishScreenBase {
public:
    std::vector<std::string> shown;
    void Show(const std::string& winner, bool overrideText) override {
        shown.push_back(winner + (overrideText ? " (override)" : ""));
    }
    void Hide() override {}
    void SetCountdown(int) override {}
};

class ModeScenario : public matchtest::MatchScenario {
protected:
    static engine::net::NetHashtable Room(const char* mode, int seconds, int goal) {
        return {{"rTr", engine::net::NetValue(static_cast<std::int32_t>(seconds))},
                {"rGm", engine::net::NetValue(mode)},
                {"rG", engine::net::NetValue(static_cast<std::int32_t>(goal))},
                {"rAt", engine::net::NetValue(false)},  // the tests choose the teams
                {"rGpr", engine::net::NetValue(static_cast<std::int32_t>(Vantor::RoundStyle::OneMacht))}};
    }
    // Every client gets the recording screen (the scene's own, if any, is removed first).
    void RecordRoundFinish() {
        for (int i = 0; i < harness->size(); ++i)
            Do(i, [] {
                for (auto* screen : engine::FindObjectsOfType<Vantor::kx_RoundFinishScreenBase>(true))
                    engine::DestroyImmediate(screen);
                engine::GameObject::Create("Round Finish")->AddComponent<ShownRoundFinish>();
            });
    }
    std::vector<std::string> Shown(int i) {
        return Get<std::vector<std::string>>(i, [] {
            auto* screen = dynamic_cast<ShownRoundFinish*>(Vantor::kx_RoundFinishScreenBase::Instance());
            return screen ? screen->shown : std::vector<std::string>{"<no recording screen>"};
        });
    }
    int RoomScore(int i, Vantor::Team team) {
        return Get<int>(i, [team] { return Vantor::kx_Extensions::GetRoomScore(Net().CurrentRoom(), team); });
    }
    // Spawns client i's player in the team and steps until the other clients know its actor.
    void Spawn(int i, Vantor::Team team) {
        Do(i, [team] { Vantor::kx_GameManager::Instance()->SpawnPlayer(team); });
        harness->StepFrames(30);
    }
    // One kill to client i's credit on every client (what the team-score rule asks of a player's point).
    void CreditKill(int i) {
        const int actor = Get<int>(i, [] { return Net().LocalPlayer()->actorNumber(); });
        for (int k = 0; k < harness->size(); ++k) Do(k, [actor] { Vantor::kx_PropertyRules::SawKill(actor); });
    }
    // Client `attacker` lands one sniper head shot on `victim`'s body (enough to kill).
    void HeadShot(int attacker, const std::string& victim) {
        using namespace Vantor;
        Do(attacker, [victim] {
            kx_HitBox* head = nullptr;
            for (auto* body : engine::FindObjectsOfType<kx_PlayerSettings>()) {
                auto* view = body->View();
                if (!view || !view->owner() || view->owner()->nickName() != victim) continue;
                for (auto& box : body->GetComponent<kx_HitBoxManager>()->hitBoxes)
                    if (box && box->hitBoxInfo && box->hitBoxInfo->Bone == engine::HumanBodyBones::Head)
                        head = dynamic_cast<kx_HitBox*>(box.get());
            }
            ASSERT_NE(head, nullptr) << victim;
            DamageData record;
            record.Damage = 90;
            record.GunID = 5;  // the sniper rifle
            record.From = Net().NickName();
            record.Cause = DamageCause::Player;
            record.Actor = Net().LocalPlayer();
            record.VantorActor = kx_GameManager::Instance()->LocalActor;
            record.ActorViewID = kx_Vantor::LocalPlayer::ViewID();
            head->ReceiveDamage(record);
        });
    }
    void SetTeam(int i, Vantor::Team team) {
        Do(i, [team] { Vantor::kx_Extensions::SetPlayerTeam(Net().LocalPlayer(), team); });
    }
};

}  // namespace modetest
