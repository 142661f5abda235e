#pragma once
// A match of several harness clients on the in-process room service: every
// client has a game manager and a kill feed that keeps what it receives, and
// spawns its player by network instantiation of the team's template.

#include <string>
#include <vector>

#include "support/FacadeScenario.h"
#include "content/player/PlayerTemplates.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/update/kx_UpdateManager.h"
#include "match/flow/kx_GameManager.h"
#include "platform/animation/Animator.h"
#include "player/health/DamageData.h"
#include "player/health/kx_HitBox.h"
#include "player/health/kx_HitBoxManager.h"
#include "player/health/kx_PlayerHealthManager.h"
#include "player/kx_PlayerReferences.h"
#include "player/kx_PlayerSettings.h"
#include "player/sync/kx_PlayerNetwork.h"

namespace playertest {

// The scene's kill feed: keeps every message of event 106 it receives.
class RecordingFeed : public Vantor::kx_KillFeedBase {
public:
    void OnMessageReceive(const engine::net::NetHashtable& data) override { received.push_back(data); }
    std::vector<engine::net::NetHashtable> received;
};

struct MatchTuning {
    int spawnProtection = 0;
    bool regeneration = false;
};

class PlayerScenario : public foundationtest::FacadeScenario {
public:
    // This client's object of the player with that nickname, or null.
    static Vantor::kx_PlayerSettings* PlayerOf(const std::string& nick) {
        for (auto* p : Players()) {
            auto* view = p->View();
            if (view && view->owner() && view->owner()->nickName() == nick) return p;
        }
        return nullptr;
    }
    static std::vector<Vantor::kx_PlayerSettings*> Players() {
        return engine::FindObjectsOfType<Vantor::kx_PlayerSettings>();
    }

protected:
    using Team = Vantor::Team;

    // Clients in a room with these properties, each spawning for its team;
    // the last `late` clients are connected but join later (JoinLate).
    void StartMatch(const std::vector<Team>& teams, const engine::net::NetHashtable& room, MatchTuning tuning = {},
                    int late = 0) {
        teams_ = teams;
        Start(static_cast<int>(teams.size()), [tuning](int, engine::Engine&) {
            content::player::RegisterTemplates();
            Vantor::kx_GameData* data = Vantor::kx_GameData::Instance();
            data->SpawnProtectedTime = tuning.spawnProtection;
            data->HealthRegeneration = tuning.regeneration;
        });
        ASSERT_NO_FATAL_FAILURE(ConnectAll());
        ASSERT_NO_FATAL_FAILURE(CreateRoom(room));
        present_ = 1;
        for (int i = 1; i < harness->size() - late; ++i) ASSERT_NO_FATAL_FAILURE(EnterRoom(i));
        std::vector<int> everyone;
        for (int i = 0; i < present_; ++i) everyone.push_back(i);
        ASSERT_NO_FATAL_FAILURE(SpawnAndWait(everyone));
    }

    void EnterRoom(int i) {
        ASSERT_NO_FATAL_FAILURE(JoinRoom(i));
        present_ = std::max(present_, i + 1);
    }
    // These clients make their match objects and spawn; then every client in
    // the room sees every player.
    void SpawnAndWait(const std::vector<int>& clients) {
        for (int i : clients) {
            Do(i, [] { AddMatchObjects(); });
            Spawn(i, teams_[static_cast<std::size_t>(i)]);
        }
        ASSERT_TRUE(harness->StepUntil([&] {
            for (int k = 0; k < present_; ++k)
                if (Get<int>(k, [] { return static_cast<int>(Players().size()); }) != present_) return false;
            return true;
        }));
        Steps(3);
    }
    // Client i joins the running match.
    void JoinLate(int i) {
        ASSERT_NO_FATAL_FAILURE(EnterRoom(i));
        ASSERT_NO_FATAL_FAILURE(SpawnAndWait({i}));
    }

    static void AddMatchObjects() {
        engine::GameObject::Create("UpdateManager")->AddComponent<Vantor::Internal::kx_UpdateManager>();
        engine::GameObject::Create("GameManager")->AddComponent<Vantor::kx_GameManager>();
        engine::GameObject::Create("KillFeed")->AddComponent<RecordingFeed>();
    }
    void Spawn(int i, Team team) {
        Do(i, [team] { ASSERT_TRUE(Vantor::kx_GameManager::Instance()->SpawnPlayer(team)); });
    }

    std::vector<Team> teams_;
    int present_ = 0;

    static Vantor::kx_PlayerHealthManager* HealthOf(const std::string& nick) {
        auto* p = PlayerOf(nick);
        return p ? p->GetComponent<Vantor::kx_PlayerHealthManager>() : nullptr;
    }
    static Vantor::kx_HitBox* HitBoxOf(const std::string& nick, engine::HumanBodyBones bone) {
        auto* p = PlayerOf(nick);
        auto* boxes = p ? p->GetComponent<Vantor::kx_HitBoxManager>() : nullptr;
        if (!boxes) return nullptr;
        for (auto& box : boxes->hitBoxes)
            if (box && box->hitBoxInfo && box->hitBoxInfo->Bone == bone) return dynamic_cast<Vantor::kx_HitBox*>(box.get());
        return nullptr;
    }

    // On the attacker's machine, a shot of the attacker lands on the victim copy's hit box.
    void Hit(int attacker, const std::string& victim, engine::HumanBodyBones bone, int damage, int gunID = 0) {
        Do(attacker, [&] {
            Vantor::kx_HitBox* box = HitBoxOf(victim, bone);
            ASSERT_NE(box, nullptr);
            Vantor::DamageData record;
            record.Damage = damage;
            record.From = Net().NickName();
            record.Cause = Vantor::DamageCause::Player;
            record.GunID = gunID;
            record.Actor = Net().LocalPlayer();
            auto* gm = Vantor::kx_GameManager::Instance();
            record.VantorActor = gm->LocalActor;
            record.ActorViewID = Vantor::kx_Vantor::LocalPlayer::ViewID();
            record.Direction = gm->LocalPlayer ? gm->LocalPlayer.get()->transform()->position() : engine::Vector3{};
            box->ReceiveDamage(record);
        });
    }

    // Health and armour of that player as client i sees them.
    std::pair<int, int> HealthArmour(int i, const std::string& nick) {
        return Get<std::pair<int, int>>(i, [&] {
            auto* h = HealthOf(nick);
            return h ? std::pair<int, int>{h->currentHealth, h->ShieldHealth} : std::pair<int, int>{-1, -1};
        });
    }
    bool Everywhere(const std::string& nick, std::pair<int, int> expected) {
        for (int i = 0; i < present_; ++i)
            if (HealthArmour(i, nick) != expected) return false;
        return true;
    }

    static engine::net::NetHashtable TeamRoom(bool friendlyFire = false) {
        return engine::net::NetHashtable{{"rGm", std::string(Vantor::GameModeName(Vantor::GameMode::TDM))},
                                         {"rFf", friendlyFire}};
    }
};

}  // namespace playertest
