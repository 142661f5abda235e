#pragma once
// Several clients on their harness threads sharing one in-process room
// server. Each client has a Recorder that writes every room-service callback
// as a line of text, and a "NetCube" template with a network view, remote
// calls and a stream.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/InProcessServer.h"
#include "platform/net/MessageCodec.h"
#include "platform/net/NetworkService.h"
#include "platform/testing/ClientHarness.h"

namespace nettest {

using namespace engine;
using namespace engine::net;

class Recorder : public Behaviour,
                 public IConnectionCallbacks,
                 public IMatchmakingCallbacks,
                 public IInRoomCallbacks,
                 public ILobbyCallbacks,
                 public IOnEventCallback,
                 public IOwnershipCallbacks,
                 public IErrorInfoCallback {
public:
    std::vector<std::string> lines;
    std::vector<RoomInfo> lastRoomList;
    std::vector<FriendInfo> friends;
    void Add(std::string s) { lines.push_back(std::move(s)); }

    void OnConnectedToMaster() override { Add("connected to master"); }
    void OnDisconnected(DisconnectCause c) override { Add(std::string("disconnected ") + DisconnectCauseName(c)); }
    void OnCustomAuthenticationFailed(const std::string& m) override { Add("auth failed " + m); }
    void OnCustomAuthenticationResponse(const NetHashtable& d) override { Add("auth data " + d.ToString()); }
    void OnFriendListUpdate(const std::vector<FriendInfo>& f) override {
        friends = f;
        Add("friends");
    }
    void OnCreatedRoom() override { Add("created"); }
    void OnCreateRoomFailed(int code, const std::string&) override { Add("create failed " + std::to_string(code)); }
    void OnJoinedRoom() override { Add("joined " + Network().CurrentRoom()->name()); }
    void OnJoinRoomFailed(int code, const std::string&) override { Add("join failed " + std::to_string(code)); }
    void OnJoinRandomFailed(int code, const std::string&) override { Add("random failed " + std::to_string(code)); }
    void OnLeftRoom() override { Add("left room"); }
    void OnPlayerEnteredRoom(const PlayerPtr& p) override { Add("entered " + std::to_string(p->actorNumber())); }
    void OnPlayerLeftRoom(const PlayerPtr& p) override { Add("player left " + std::to_string(p->actorNumber())); }
    void OnRoomPropertiesUpdate(const NetHashtable& c) override { Add("room props " + c.ToString()); }
    void OnPlayerPropertiesUpdate(const PlayerPtr& p, const NetHashtable& c) override {
        Add("player props " + std::to_string(p->actorNumber()) + " " + c.ToString());
    }
    void OnMasterClientSwitched(const PlayerPtr& p) override {
        Add("master " + std::to_string(p ? p->actorNumber() : 0));
    }
    void OnJoinedLobby() override { Add("lobby"); }
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override {
        lastRoomList = rooms;
        Add("room list " + std::to_string(rooms.size()));
    }
    void OnEvent(const EventData& e) override {
        Add("event " + std::to_string(e.code) + " from " + std::to_string(e.sender) + " " + e.payload.ToString());
    }
    void OnOwnershipRequest(NetworkView& v, const PlayerPtr& r) override {
        Add("ownership request " + std::to_string(v.viewId()) + " by " + std::to_string(r ? r->actorNumber() : 0));
        if (grantRequests) v.TransferOwnership(r);
    }
    void OnOwnershipTransfered(NetworkView& v, const PlayerPtr& prev) override {
        Add("ownership " + std::to_string(v.viewId()) + " " + std::to_string(prev ? prev->actorNumber() : 0) + "->" +
            std::to_string(v.ownerActorNr()));
    }
    void OnErrorInfo(int code, const std::string& message) override {
        Add("error " + std::to_string(code));
        errors.push_back(message);
    }
    std::vector<std::string> errors;
    bool grantRequests = true;
};

// A networked test object: remote calls "Hit" and "Mark", a stream of a
// counter and a position, and the instantiation data it was made with.
class Cube : public Behaviour, public INetSerializable, public INetInstantiated {
public:
    void Awake() override {
        view = GetComponent<NetworkView>();
        if (!view) return;
        view->AddObserved(this);
        view->RegisterRpc(this, "Hit", [this](const NetArray& args, const MessageInfo& info) {
            calls.push_back("Hit " + NetValue(args).ToString() + " from " + std::to_string(info.senderActor));
            lastTimestamp = info.timestamp;
        });
        view->RegisterRpc(this, "Mark", [this](const NetArray& args, const MessageInfo&) {
            calls.push_back("Mark " + NetValue(args).ToString());
        });
        viewIdAtAwake = view->viewId();
    }
    void OnNetworkInstantiate(const MessageInfo& info) override { creatorSeen = info.senderActor; }
    void OnSerializeView(NetStream& stream, const MessageInfo& info) override {
        if (stream.IsWriting()) {
            ++counter;
            stream.SendNext(counter);
            stream.SendNext(Vector3{float(counter), 2, 3});
            stream.SendNext(std::uint8_t(counter % 256));
        } else {
            std::int32_t c = 0;
            Vector3 p;
            std::uint8_t b = 0;
            bool ok = stream.Serialize(c) && stream.Serialize(p) && stream.Serialize(b);
            if (!ok) ++badReads;
            received.push_back(c);
            lastStreamTime = info.timestamp;
        }
    }
    Ref<NetworkView> view;
    std::vector<std::string> calls;
    std::vector<std::int32_t> received;
    std::int32_t counter = 0, badReads = 0, creatorSeen = -1, viewIdAtAwake = -1;
    double lastTimestamp = 0, lastStreamTime = 0;
};

inline void RegisterNetTemplates() {
    Templates::Register("NetCube", [](GameObject& root) {
        root.AddComponent<NetworkView>();
        root.AddComponent<Cube>();
    });
}

// The set-up every room scenario shares, whatever carries the messages (the
// in-process server here, a real vantor-roomd in the network tests): clients
// with nicknames, user ids and a Recorder each, and the steps to a room. A
// fixture says how a client reaches the server and how a wait steps frames.
class RoomScenario : public ::testing::Test {
protected:
    // Steps the clients until pred holds; false when it never did.
    virtual bool WaitFor(const std::function<bool()>& pred) = 0;

    // Builds the clients; link(i, net) points client i at the server.
    void StartClients(int clients, std::function<void(int, NetworkService&)> link) {
        recorders_.assign(clients, Ref<Recorder>());
        HarnessOptions options;
        options.setup = [this, link](int i, Engine& e) {
            RegisterNetTemplates();
            auto& net = e.GetService<NetworkService>();
            link(i, net);
            net.SetNickName("p" + std::to_string(i));
            net.authValues.userId = "user" + std::to_string(i);
            GameObject* probe = GameObject::Create("probe");
            DontDestroyOnLoad(probe);
            recorders_[i] = probe->AddComponent<Recorder>();
            net.AddCallbackTarget(recorders_[i].get());
        };
        harness = std::make_unique<ClientHarness>(clients, options);
    }

    // Runs fn on client i with its room service.
    void Do(int i, const std::function<void(NetworkService&)>& fn) {
        harness->Run(i, [&](Engine& e) { fn(e.GetService<NetworkService>()); });
    }
    template <class R>
    R Get(int i, const std::function<R(NetworkService&)>& fn) {
        R r{};
        Do(i, [&](NetworkService& n) { r = fn(n); });
        return r;
    }
    std::vector<std::string> Lines(int i) {
        std::vector<std::string> out;
        harness->Run(i, [&](Engine&) { out = recorders_[i]->lines; });
        return out;
    }
    void ClearLines(int i) {
        harness->Run(i, [&](Engine&) { recorders_[i]->lines.clear(); });
    }
    Recorder& Rec(int i) { return *recorders_[i]; }  // only inside Do / Run of client i
    bool Has(int i, const std::string& line) {
        auto l = Lines(i);
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    int Count(int i, const std::string& prefix) {
        auto l = Lines(i);
        return static_cast<int>(std::count_if(l.begin(), l.end(), [&](auto& s) { return s.rfind(prefix, 0) == 0; }));
    }
    std::int32_t ActorOf(int i) {
        return Get<std::int32_t>(i, [](NetworkService& n) { return n.LocalPlayer()->actorNumber(); });
    }

    void Connect(int i) {
        Do(i, [](NetworkService& n) { n.Connect(); });
    }
    void ConnectAll() {
        for (int i = 0; i < harness->size(); ++i) Connect(i);
        ASSERT_TRUE(WaitFor([&] {
            for (int i = 0; i < harness->size(); ++i)
                if (!Has(i, "connected to master")) return false;
            return true;
        }));
    }
    // Client `first` creates the room, then clients first+1 .. last join it one by one.
    void InRoom(const std::string& name, int first, int last, RoomOptions options = {}) {
        Do(first, [&](NetworkService& n) { n.CreateRoom(name, options); });
        ASSERT_TRUE(WaitFor([&] { return Has(first, "joined " + name); }));
        for (int i = first + 1; i <= last; ++i) {
            Do(i, [&](NetworkService& n) { n.JoinRoom(name); });
            ASSERT_TRUE(WaitFor([&] { return Has(i, "joined " + name); }));
        }
        harness->Step();
    }
    // Every client connected and in one room that client 0 created.
    void AllInRoom(const std::string& name, RoomOptions options = {}) {
        ConnectAll();
        InRoom(name, 0, harness->size() - 1, std::move(options));
    }

    std::unique_ptr<ClientHarness> harness;
    std::vector<Ref<Recorder>> recorders_;
};

// Room scenarios on the in-process server; a wait is a bounded number of frames.
class NetScenario : public RoomScenario {
protected:
    void Start(int clients, std::vector<int> latencyMs = {}) {
        StartClients(clients, [this, latencyMs](int i, NetworkService& net) {
            net.UseServer(server, i < static_cast<int>(latencyMs.size()) ? latencyMs[i] : 0);
        });
    }
    bool StepUntil(const std::function<bool()>& pred, int frames = 300) { return harness->StepUntil(pred, frames); }
    bool WaitFor(const std::function<bool()>& pred) override { return StepUntil(pred); }

    std::shared_ptr<InProcessServer> server = InProcessServer::Create();
};

// The cube of a view on one client, and the remote calls it received.
inline Cube* CubeOf(NetworkService& n, std::int32_t viewId) {
    NetworkView* v = n.GetView(viewId);
    return v ? v->GetComponent<Cube>() : nullptr;
}

inline std::vector<std::string> CallsOn(NetworkService& n, std::int32_t viewId) {
    Cube* c = CubeOf(n, viewId);
    return c ? c->calls : std::vector<std::string>{"<no object>"};
}

}  // namespace nettest
