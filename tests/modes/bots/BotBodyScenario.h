#pragma once
// Bots on Depot: harness clients in one room on the in-process room service,
// each with the map loaded; the master creates bot bodies as room objects of a
// small test body (brain, health, weapon hand with one rifle, a hit box, a
// navigation agent) and every client names them from the instantiation data
// [name, team], as a bot body does on creation.

#include <string>
#include <vector>

#include "support/MatchScenario.h"
#include "content/maps/MapFile.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/VantorPlayer.h"
#include "match/flow/kx_GameManager.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "modes/bots/kx_AIAnimationBase.h"
#include "modes/bots/kx_AIShooterAgent.h"
#include "modes/bots/kx_AIShooterAttack.h"
#include "modes/bots/kx_AIShooterHealth.h"
#include "modes/bots/kx_AIShooterReferences.h"
#include "modes/bots/kx_AIWeapon.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Templates.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "player/health/kx_HitBox.h"
#include "player/health/kx_HitBoxManager.h"

namespace bottest {

constexpr const char* kBotTemplate = "Test Bot";

// The body's animation: keeps the hit reactions and the ragdoll calls it gets.
class RecordingAnimation : public Vantor::kx_AIAnimationBase {
    KX_BEHAVIOUR(RecordingAnimation)
public:
    struct Ragdoll {
        engine::Vector3 from;
        bool explosion = false;
    };
    void Ragdolled(const engine::Vector3& from, bool isExplosion) override { ragdolls.push_back({from, isExplosion}); }
    void OnGetHit() override { ++hits; }
    std::vector<Ragdoll> ragdolls;
    int hits = 0;
};

// The scene's kill feed: keeps every kill and team message of event 106 it receives (plain
// messages, such as a player joining the match, are left out).
class RecordingFeed : public Vantor::kx_KillFeedBase {
    KX_BEHAVIOUR(RecordingFeed)
public:
    void OnMessageReceive(const engine::net::NetHashtable& data) override {
        if (data.ValueOr<std::int32_t>("mt", -1) != 2) received.push_back(data);
    }
    std::vector<engine::net::NetHashtable> received;
};

inline engine::GameObject* Child(engine::GameObject& parent, const char* name, const engine::Vector3& at) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent.transform());
    child->transform()->SetLocalPosition(at);
    return child;
}

inline void BuildTestBot(engine::GameObject& root) {
    using namespace Vantor;
    root.AddComponent<engine::net::NetworkView>();
    auto* agent = root.AddComponent<engine::NavMeshAgent>();
    agent->SetRadius(0.4f);
    agent->SetHeight(1.8f);
    auto* hub = root.AddComponent<kx_AIShooterReferences>();
    engine::GameObject* aim = Child(root, "Aim", {0, 1.4f, 0});
    engine::GameObject* weaponModel = Child(root, "Rifle", {0, 1.4f, 0.3f});
    auto* weapon = weaponModel->AddComponent<kx_AIWeapon>();
    weapon->GunID = 0;
    weapon->FirePoint = Child(*weaponModel, "Fire Point", {0, 0, 0.6f})->transform();
    weapon->reloadSounds = {engine::AudioClip::Create("reload 1", 4410, 1, 44100),
                            engine::AudioClip::Create("reload 2", 4410, 1, 44100)};
    engine::GameObject* chest = Child(root, "Chest", {0, 1.1f, 0});
    chest->SetTag("AI");
    chest->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 1.6f, 0.4f});
    auto* box = chest->AddComponent<kx_HitBox>();
    auto* brain = root.AddComponent<kx_AIShooterAgent>();
    brain->ObstaclesLayer = 1 << content::maps::kEnvironmentLayer;
    brain->DebugStates = true;
    auto* health = root.AddComponent<kx_AIShooterHealth>();
    auto* attack = root.AddComponent<kx_AIShooterAttack>();
    attack->aiWeapons = {weapon};
    attack->FireSource = root.AddComponent<engine::AudioSource>();
    attack->FireSource->playOnAwake = false;
    auto* boxes = root.AddComponent<kx_HitBoxManager>();
    boxes->healthManager = health;
    box->hitBoxManager = boxes;
    box->hitBoxInfo = std::make_shared<HitBoxInfo>();
    box->hitBoxInfo->Bone = engine::HumanBodyBones::Spine;
    boxes->hitBoxes.emplace_back(box);
    hub->aiShooter = brain;
    hub->shooterHealth = health;
    hub->shooterWeapon = attack;
    hub->hitBoxManager = boxes;
    hub->Agent = agent;
    hub->botAimTarget = aim->transform();
    hub->aiAnimation = root.AddComponent<RecordingAnimation>();
}

class BotScenario : public matchtest::MatchScenario {
protected:
    using Team = Vantor::Team;

    // Clients in a room of that mode on Depot (client 0 hosts and is the master).
    void StartRoom(int clients, const std::string& mode = "TDM",
                   std::function<void(int, Vantor::kx_GameData&)> tune = {},
                   engine::net::NetHashtable extra = {}) {
        Start(clients, [tune](int i, Vantor::kx_GameData& data) {
            data.useCountDownOnStart = false;
            engine::Templates::Register(kBotTemplate, BuildTestBot);
            if (tune) tune(i, data);
        });
        // No automatic team: a test spawns its players itself.
        engine::net::NetHashtable room{{"rGm", mode}, {"rTr", std::int32_t{600}}, {"rAt", false}};
        for (const auto& [key, value] : extra) room.Set(key, value);
        Host(room);
        for (int i = 1; i < clients; ++i) Join(i);
        for (int i = 0; i < clients; ++i)
            Do(i, [] {
                // The recording feed takes the place of the HUD's.
                for (auto* feed : engine::FindObjectsOfType<Vantor::kx_KillFeedBase>(true)) engine::DestroyImmediate(feed);
                engine::GameObject::Create("Kill Feed")->AddComponent<RecordingFeed>();
            });
        Seconds(1);
    }

    // The master creates a bot body; every client names it and registers its record.
    void AddBot(const std::string& name, Team team, const engine::Vector3& at) {
        Do(0, [&] {
            Net().InstantiateRoomObject(kBotTemplate, at, engine::Quaternion::identity(), 0,
                                        engine::net::NetArray{name, static_cast<std::int32_t>(team)});
        });
        ASSERT_TRUE(harness->StepUntil([&] {
            for (int i = 0; i < harness->size(); ++i)
                if (!Get<bool>(i, [&] { return FindRaw(name) != nullptr; })) return false;
            return true;
        }));
        for (int i = 0; i < harness->size(); ++i) Do(i, [&] { Adopt(); });
    }

    // Names every unnamed body from its instantiation data and starts its brain.
    static void Adopt() {
        for (auto* brain : engine::FindObjectsOfType<Vantor::kx_AIShooterAgent>()) {
            if (!brain->AIName().empty()) continue;
            auto* view = brain->GetComponent<engine::net::NetworkView>();
            const auto& data = view->instantiationData();
            brain->SetAIName(data.At(0) ? data.At(0)->ValueOr<std::string>("") : std::string());
            brain->AITeam = static_cast<Team>(data.At(1) ? data.At(1)->ValueOr<std::int32_t>(0) : 0);
            auto record = std::make_shared<Vantor::VantorPlayer>(view, false, true);
            record->Name = brain->AIName();
            record->Team = brain->AITeam;
            record->Actor = brain->transform();
            record->AimPosition = brain->AimTarget() ? brain->AimTarget() : brain->transform();
            if (auto* gm = Vantor::kx_GameManager::Instance()) gm->RegisterVantorPlayer(record, true);
            brain->Init();
        }
    }

    // The body of that bot, dead ones too (their brain is disabled).
    static Vantor::kx_AIShooterAgent* FindRaw(const std::string& name) {
        for (auto* brain : engine::FindObjectsOfType<Vantor::kx_AIShooterAgent>(true)) {
            auto* view = brain->GetComponent<engine::net::NetworkView>();
            const auto* first = view ? view->instantiationData().At(0) : nullptr;
            if (first && first->ValueOr<std::string>("") == name) return brain;
        }
        return nullptr;
    }
    static Vantor::kx_AIShooterAgent* Bot(const std::string& name) { return FindRaw(name); }
    static Vantor::kx_AIShooterHealth* HealthOf(const std::string& name) {
        auto* bot = Bot(name);
        return bot ? bot->GetComponent<Vantor::kx_AIShooterHealth>() : nullptr;
    }
    static Vantor::kx_AIShooterAttack* WeaponOf(const std::string& name) {
        auto* bot = Bot(name);
        return bot ? bot->GetComponent<Vantor::kx_AIShooterAttack>() : nullptr;
    }
    int HealthOn(int i, const std::string& name) {
        return Get<int>(i, [&] {
            auto* h = HealthOf(name);
            return h ? h->Health : -1000;
        });
    }
    static RecordingAnimation* AnimationOf(const std::string& name) {
        auto* bot = Bot(name);
        return bot ? bot->GetComponent<RecordingAnimation>() : nullptr;
    }
    static RecordingFeed* Feed() { return engine::FindObjectOfType<RecordingFeed>(); }
    // A plain marker object the bots can aim at.
    static engine::Transform* Marker(const std::string& name, const engine::Vector3& at) {
        engine::GameObject* marker = engine::GameObject::Create(name);
        marker->transform()->SetPosition(at);
        return marker->transform();
    }
};

}  // namespace bottest
