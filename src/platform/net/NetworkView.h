#pragma once
// The network identity of an object: view id, owner, creator, instantiation
// data, the components whose state it streams, and its remote calls by name.
// View ids: owner's actor number * 1000 + n for a player's objects, 1..999 for
// room and scene objects.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/net/Callbacks.h"
#include "platform/net/NetStream.h"

namespace engine::net {

// A component that writes its state into the stream of its object's view.
class INetSerializable {
public:
    virtual ~INetSerializable() = default;
    virtual void OnSerializeView(NetStream& stream, const MessageInfo& info) = 0;
};

// A component told when its object was created over the network (on every client).
class INetInstantiated {
public:
    virtual ~INetInstantiated() = default;
    virtual void OnNetworkInstantiate(const MessageInfo& info) = 0;
};

using RpcHandler = std::function<void(const NetArray& args, const MessageInfo& info)>;

class NetworkView : public Behaviour {
public:
    // Created while a network instantiation builds its object, the view takes
    // the next view id of that instantiation.
    NetworkView();

    std::int32_t viewId() const { return viewId_; }
    // Gives a scene view its id (the same on every client); 0 takes it away.
    void SetViewId(std::int32_t id);
    std::int32_t ownerActorNr() const { return owner_; }
    std::int32_t creatorActorNr() const { return creator_; }
    // Created over the network (as opposed to placed in the scene).
    bool isInstantiated() const { return instantiated_; }
    bool isRoomObject() const { return owner_ == 0; }
    // The actor that controls it: its owner while in the room, else the master client.
    std::int32_t controllerActorNr() const;
    bool isMine() const;
    PlayerPtr owner() const;
    const NetArray& instantiationData() const { return data_; }
    std::uint8_t group() const { return group_; }

    OwnershipOption ownershipTransfer = OwnershipOption::Fixed;
    void RequestOwnership();
    void TransferOwnership(std::int32_t actorNumber);
    void TransferOwnership(const PlayerPtr& player) { TransferOwnership(player ? player->actorNumber() : 0); }

    // Streamed components, in order; each reads exactly what it wrote.
    void AddObserved(Component* component);
    bool IsObserved(const Component* component) const;
    std::vector<Ref<Component>>& observed() { return observed_; }

    // Remote calls ---------------------------------------------------------------
    // Registers owner's handler for calls named `method` on this view; the
    // handler is dropped with its owner.
    void RegisterRpc(Component* owner, std::string method, RpcHandler handler);
    void UnregisterRpcs(const Component* owner);
    bool HasRpc(std::string_view method) const;

    template <class... A>
    void RPC(std::string_view method, RpcTarget target, A&&... args) {
        SendRpc(method, target, 0, NetArray{NetValue(std::forward<A>(args))...});
    }
    template <class... A>
    void RPC(std::string_view method, const PlayerPtr& target, A&&... args) {
        SendRpc(method, RpcTarget::Player, target ? target->actorNumber() : 0,
                NetArray{NetValue(std::forward<A>(args))...});
    }
    void SendRpc(std::string_view method, RpcTarget target, std::int32_t targetActor, NetArray args);
    // Runs the handlers of `method`; how many ran.
    int InvokeRpc(std::string_view method, const NetArray& args, const MessageInfo& info);

    void OnDestroy() override;

private:
    friend class NetworkService;
    struct Method {
        std::string name;
        Ref<Component> owner;
        RpcHandler handler;
    };
    std::int32_t viewId_ = 0;
    std::int32_t owner_ = 0;
    std::int32_t creator_ = 0;
    bool instantiated_ = false;
    std::uint8_t group_ = 0;
    NetArray data_;
    std::string templateName_;
    std::vector<Ref<Component>> observed_;
    std::vector<Method> methods_;
};

}  // namespace engine::net
