// The game's handlers of what other players send: two clients on one
// in-process room server play a team deathmatch on Depot, each with its
// player spawned. Each input makes client 1 raise an event of any code with
// any payload, or call any registered remote call of any network view with
// any arguments; then both clients step frames. A handler may refuse what it
// reads (with a log line), never crash.
//
// Input: [what byte][code or view byte][method byte][payload: one encoded value].

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "match/flow/kx_GameManager.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/net/InProcessServer.h"
#include "platform/net/NetworkService.h"
#include "platform/net/NetworkView.h"
#include "platform/net/ValueCodec.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/ClientHarness.h"

using namespace engine;
using namespace engine::net;
using Vantor::Team;

namespace {

// The remote calls the game registers on its network views.
constexpr const char* kRemoteCalls[] = {
    "FireGrenadeRpc", "FireGrenadeRPC", "FireSync", "ItemRpc", "OnPickUpJetpackNetwork", "PickUpHealth",
    "PickUpShield", "ProtectionTimeCountDown", "RPCFireCustom", "RPCMatchState", "RPCSetWBlocked", "RPCShooterBot",
    "RPCSyncGame", "RemoveJetpack", "RpcAIFire", "RpcDoDamage", "RpcReload", "RpcStartTime", "RpcSyncHealth",
    "SpawnJetpack", "SyncAIWeapon", "SyncAllBotsStats", "SyncBotStat", "SyncCustomizer", "SyncDamage",
    "SyncOffAmmoGrenade"};

// Holds the server, the two clients and their folders for the whole run. Client 0 creates the room
// and receives; client 1 joins it and sends the fuzzed messages. Start builds the match and Send
// plays one input into it.
struct Match {
    std::shared_ptr<InProcessServer> server = InProcessServer::Create();
    // The process id keeps fuzzers running side by side out of each other's profile folders.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("vantor-peer-fuzz-" + std::to_string(::getpid()));
    std::unique_ptr<ClientHarness> harness;

    NetworkService& Net() { return Network(); }
    // Runs fn as client i, so that calls such as Network() inside it reach that client's services.
    // It has finished when Do returns, which is why callers can read results through captured
    // references.
    template <class F>
    void Do(int i, F&& fn) {
        harness->Run(i, [&](Engine&) { fn(); });
    }
    bool InRoom(int i) {
        bool in = false;
        Do(i, [&] { in = Net().InRoom(); });
        return in;
    }

    // Brings both clients from nothing to spawned players: connect, create the room, load the map,
    // join, choose teams, spawn. Each stage waits for the one before it, and false means a wait
    // ended without its condition being met.
    bool Start() {
        HarnessOptions options;
        // Runs per client. Preferences and profile go to a folder of their own, so the two clients
        // do not share saved state. The lambda keeps `this`, so the Match must stay at its address
        // while the harness may use it.
        options.setup = [this](int i, Engine& e) {
            const auto dir = root / std::to_string(i);
            std::filesystem::create_directories(dir);
            PlayerPrefs::SetDirectory(dir.string());
            Application::SetProfileDirectory(dir.string());
            e.log().SetConsoleEnabled(false);
            auto& net = e.GetService<NetworkService>();
            // The in-process server has to be chosen before Connect is called further down.
            net.UseServer(server);
            net.SetNickName("p" + std::to_string(i));
            Vantor::kx_GameData::RuntimeInitialize();
            if (Vantor::kx_GameData* data = Vantor::kx_GameData::Instance()) data->useCountDownOnStart = false;
            content::RegisterScenes();
        };
        harness = std::make_unique<ClientHarness>(2, options);
        for (int i = 0; i < 2; ++i) Do(i, [&] { Net().Connect(); });
        // Both clients must be ready in the same check; one that is ready early does not let the
        // wait end.
        if (!harness->StepUntil([&] {
                bool ready = true;
                for (int i = 0; i < 2; ++i) Do(i, [&] { ready = ready && Net().IsConnectedAndReady(); });
                return ready;
            }))
            return false;
        RoomOptions room;
        room.customRoomProperties = {{"rTr", NetValue(std::int32_t{600})},
                                     {"rGm", NetValue("TDM")},
                                     {"rG", NetValue(std::int32_t{1000})},
                                     {"rAt", NetValue(false)}};
        Do(0, [&] { Net().CreateRoom("arena", room); });
        if (!harness->StepUntil([&] { return InRoom(0); })) return false;
        // The room's creator loads the map and gets two frames before the second client is told to
        // join.
        Do(0, [] { SceneManager::LoadScene("Depot"); });
        harness->StepFrames(2);
        Do(1, [&] {
            // Add returns the id only after the lambda has been made, so the lambda reaches it
            // through a shared pointer filled in afterwards. It needs the id to remove itself and
            // so run for one join only.
            auto id = std::make_shared<Vantor::kx_ListenerId>(0);
            *id = Vantor::kx_RoomCallbacks::JoinRoom.Add(nullptr, [id] {
                Vantor::kx_RoomCallbacks::JoinRoom.Remove(*id);
                // The queue stops before the load, so that room messages are not handled while the
                // scene is being replaced.
                Network().SetMessageQueueRunning(false);
                SceneManager::LoadScene("Depot");
            });
            Net().JoinRoom("arena");
        });
        if (!harness->StepUntil([&] { return InRoom(1); })) return false;
        harness->StepFrames(10);
        for (int i = 0; i < 2; ++i) {
            const Team team = i == 0 ? Team::Team1 : Team::Team2;
            Do(i, [&] {
                // The team is set both as a property of the network player and in the client's own
                // local state, before the spawn that uses it.
                Vantor::kx_Extensions::SetPlayerTeam(Net().LocalPlayer(), team);
                Vantor::kx_Vantor::LocalPlayer::Team = team;
            });
            // Two frames let the team reach the other client before the spawn; the 30 after it
            // give the new player time to appear on both sides.
            harness->StepFrames(2);
            Do(i, [&] {
                if (auto* manager = Vantor::kx_GameManager::Instance()) manager->SpawnPlayer(team);
            });
            harness->StepFrames(30);
        }
        return true;
    }

    // Needs at least three bytes, which the entry point checks. Bit 0 of `what` chooses a remote
    // call over an event and bit 1 chooses all receivers over the others: 0 is an event to the
    // others, 3 a remote call to all.
    void Send(std::span<const std::uint8_t> in) {
        const std::uint8_t what = in[0], pick = in[1], method = in[2];
        WireReader r(in.subspan(3));
        NetValue payload;
        // Bytes that do not decode as a value are sent as a plain byte array, so the input still
        // reaches a handler. With a three-byte input the array is empty.
        if (!ReadValue(r, payload)) payload = NetValue(ByteArray(in.begin() + 3, in.end()));
        Do(1, [&] {
            // An earlier input may have taken the sender out of the room.
            if (!Net().InRoom()) return;
            if ((what & 1) == 0) {
                RaiseEventOptions options;
                options.receivers = (what & 2) ? ReceiverGroup::All : ReceiverGroup::Others;
                Net().RaiseEvent(pick, payload, options);
                return;
            }
            auto views = FindObjectsOfType<NetworkView>();
            if (views.empty()) return;
            // The remainder maps any byte to an existing view: with 3 views, a pick of 7 means
            // index 1.
            NetworkView* view = views[pick % views.size()];
            // Only calls this view has registered are kept, so `method` indexes the filtered list
            // and the same byte can mean different calls on different views.
            std::vector<const char*> names;
            for (const char* name : kRemoteCalls)
                if (view->HasRpc(name)) names.push_back(name);
            if (names.empty()) return;
            NetArray args;
            // A payload that is itself an array becomes the whole argument list; any other value
            // becomes the single argument.
            if (const NetArray* a = payload.Get<NetArray>())
                args = *a;
            else
                args.Push(payload);
            view->SendRpc(names[method % names.size()], (what & 2) ? RpcTarget::All : RpcTarget::Others, 0,
                          std::move(args));
        });
        // The message is delivered and handled during these frames, so a crash shows up within the
        // input that sent it.
        harness->StepFrames(3);
    }
};

// Built on the first input and kept until the process ends, since starting a match is far too slow
// to repeat per input. A failed start aborts, because no input could be tested without it.
Match* TheMatch() {
    static Match* match = [] {
        auto* m = new Match;
        if (!m->Start()) {
            std::fprintf(stderr, "peer-message fuzzing: the match did not start\n");
            std::abort();
        }
        return m;
    }();
    return match;
}

}  // namespace

// Plays one input into the shared match. Inputs under three bytes lack the header and those over
// 4096 are skipped. The match keeps its state between inputs, so a failure can depend on the ones
// played before.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3 || size > 4096) return 0;
    Match* match = TheMatch();
    // A match that an input ended (a client left the room) starts again.
    if (!match->InRoom(0) || !match->InRoom(1)) {
        // The old clients go before their server is replaced. The Match object itself stays,
        // because TheMatch keeps returning the same pointer.
        match->harness.reset();
        match->server = InProcessServer::Create();
        if (!match->Start()) std::abort();
    }
    match->Send(std::span<const std::uint8_t>(data, size));
    return 0;
}
