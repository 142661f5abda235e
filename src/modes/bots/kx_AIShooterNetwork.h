#pragma once
// A bot body's identity and movement on every machine. Its name and team come
// from the network instantiation data [name, team]; it keeps the bot's
// statistics record and registers the body as an actor. The master streams
// four values each send (local position, local rotation, the agent's
// velocity, the brain's look point); every other machine places the body at
// once for the first five packets and then glides toward the last one.

#include <string>

#include "foundation/update/kx_Behaviour.h"
#include "foundation/types/VantorBotProperties.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetworkView.h"

namespace engine {
class NavMeshAgent;
}

namespace Vantor {

class VantorPlayer;
class kx_AIShooter;
class kx_AIShooterReferences;

class kx_AIShooterNetwork : public kx_Behaviour,
                            public engine::net::INetSerializable,
                            public engine::net::INetInstantiated {
    KX_BEHAVIOUR(kx_AIShooterNetwork)
public:
    // The number of values of one stream update.
    static constexpr std::size_t kStreamValueCount = 4;
    // Packets placed at once before the body starts to glide.
    static constexpr int kSnapPackages = 5;

    engine::Ref<engine::NavMeshAgent> Agent;
    engine::Vector3 Velocity;
    engine::Ref<engine::Transform> AimTarget;
    engine::Ref<engine::Transform> m_Transform;
    int receivePackages = 0;
    engine::Vector3 correctPlayerPos;
    engine::Quaternion correctPlayerRot = engine::Quaternion::identity();
    engine::Vector3 networkLookAtPosition;
    VantorBotProperties BotStat;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    // Keeps the name plate right as the local player spawns, dies or changes team.
    void OnSlowUpdate() override { CheckNamePlate(); }

    std::string AIName() const;
    void SetAIName(const std::string& name);
    Team AITeam() const;
    void SetAITeam(Team team);

    // Sets the plate's name and shows it as the local player's view of this bot asks.
    void CheckNamePlate();
    std::shared_ptr<VantorPlayer> BuildPlayer(bool isAlive);
    // Raises the actor change for this body (alive).
    void RegisterPlayerSpawn();

    void ApplyMasterInfo(const std::vector<VantorBotProperties>& records);
    void OnBotStatUpdate(const VantorBotProperties& record);

    void OnSerializeView(engine::net::NetStream& stream, const engine::net::MessageInfo& info) override;
    void OnNetworkInstantiate(const engine::net::MessageInfo& info) override;

    kx_AIShooterReferences* References();

private:
    kx_AIShooter* Brain();
    void ReadInstantiationData();
    void Subscribe();
    void Unsubscribe();

    engine::Ref<kx_AIShooterReferences> _References;
    bool m_subscribed = false;
    bool m_identified = false;
};

}  // namespace Vantor
