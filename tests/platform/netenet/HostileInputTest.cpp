// Hostile input on both ends: noise datagrams, malformed, oversized and
// flooding peers at the server, which keeps serving the well-behaved; and a
// server talking garbage to a client, which logs, drops and carries on.

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

#include "NetworkScenario.h"

using namespace nettest;

namespace {

// Services a raw link until it closes; false on time-out. `tick` keeps the
// well-behaved clients running meanwhile.
bool WaitClosed(EnetClientTransport& link, const std::function<void()>& tick, double seconds = 3) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<Packet> sink;
    while (link.connected() && std::chrono::steady_clock::now() < deadline) {
        // The link makes progress only while it is serviced, so servicing, draining and the tick
        // all share this loop on one thread.
        link.Service(1);
        link.Receive(0, sink);
        tick();
    }
    // The state is read again here, so a link that closes during the last pass still counts as
    // closed.
    return !link.connected();
}

bool WaitEstablished(EnetClientTransport& link, const std::function<void()>& tick, double seconds = 3) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // A new link must already count as connected while it is being set up, or the loop would end
    // before its first pass. A link that closes early ends the wait at once instead of using up
    // the time-out.
    while (!link.established() && link.connected() && std::chrono::steady_clock::now() < deadline) {
        link.Service(1);
        tick();
    }
    return link.established();
}

// Wraps the bytes as they are, without Encode, so a test can send what the encoder would not
// produce.
Packet Bytes(std::vector<std::uint8_t> b) { return std::make_shared<const std::vector<std::uint8_t>>(std::move(b)); }

// Uses a plain UDP socket, so the bytes reach the server's port without ENet framing or a
// connection. The function has to return void because of the ASSERT inside it, and a failure there
// leaves only this function, not the calling test.
void SendDatagrams(std::uint16_t port, std::mt19937& rng) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto send = [&](const std::vector<std::uint8_t>& d) {
        sendto(fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    };
    std::uniform_int_distribution<int> byte(0, 255);
    auto random = [&](std::size_t n) {
        std::vector<std::uint8_t> d(n);
        for (auto& b : d) b = static_cast<std::uint8_t>(byte(rng));
        return d;
    };
    send({});                              // empty
    send({0x80});                          // truncated header
    send({0xff, 0xff, 0x00, 0x00, 0x82});  // a command cut short
    // 60000 bytes is still under the 65507 that one IPv4 UDP datagram can carry, so it can go out
    // as a single datagram.
    send(random(60000));                   // oversized
    std::uniform_int_distribution<std::size_t> length(2, 1400);
    for (int i = 0; i < 300; ++i) send(random(length(rng)));
    // A plausible header (no peer, a connect command) followed by garbage.
    for (int i = 0; i < 50; ++i) {
        auto d = random(length(rng));
        d[0] = 0x0f, d[1] = 0xff, d[2] = 0x82;
        send(d);
    }
    close(fd);
}

}  // namespace

TEST_F(NetworkScenario, NoiseAndAbusivePeersLeaveTheWellBehavedClientsServed) {
    Start(2);
    ConnectAll();
    Do(0, [](NetworkService& n) { n.CreateRoom("calm"); });
    // The room has to exist before the second client asks to join it by name, hence the wait
    // between the two calls.
    ASSERT_TRUE(StepUntil([&] { return Has(0, "joined calm"); }));
    Do(1, [](NetworkService& n) { n.JoinRoom("calm"); });
    ASSERT_TRUE(StepUntil([&] { return Has(1, "joined calm") && Has(0, "entered 2"); }));

    // The fixed seed makes the noise the same on each run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 rng(5);
    SendDatagrams(roomd->endpoint().port, rng);

    EnetClientOptions options;
    options.server = roomd->endpoint();
    options.log = [](const std::string&) {};
    // Steps the two regular clients while a raw link is being waited on. Without it they would
    // stand still during each wait below.
    auto tick = [&] { harness->Step(); };
    // A malformed room message closes that connection only.
    {
        EnetClientTransport link(options);
        ASSERT_TRUE(WaitEstablished(link, tick));
        // The magic and version are right, so the message passes the header check and has to fail
        // on what follows.
        link.Send(Bytes({kProtocolMagic, kProtocolVersion, 1, 0xff, 0xff, 0xff}), true);
        ASSERT_TRUE(WaitClosed(link, tick));
        EXPECT_EQ(link.closeReason(), CloseReason::Malformed);
    }
    // A truncated valid message likewise.
    {
        EnetClientTransport link(options);
        ASSERT_TRUE(WaitEstablished(link, tick));
        auto whole = EncodeBytes(AuthenticateOp{"1.0", "eu", "x", "y", {}});
        link.Send(Bytes(std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 2)), true);
        ASSERT_TRUE(WaitClosed(link, tick));
        EXPECT_EQ(link.closeReason(), CloseReason::Malformed);
    }
    // A message above the size limit.
    {
        EnetClientTransport link(options);
        ASSERT_TRUE(WaitEstablished(link, tick));
        // 100 * 1024 is 102400 bytes against a limit of 65536. The log line expected further down
        // quotes both numbers, so changing either means changing that text too.
        link.Send(Bytes(std::vector<std::uint8_t>(100 * 1024, 7)), true);
        ASSERT_TRUE(WaitClosed(link, tick));
        EXPECT_EQ(link.closeReason(), CloseReason::MessageTooLarge);
    }
    // A flood above the rate limit.
    {
        EnetClientTransport link(options);
        ASSERT_TRUE(WaitEstablished(link, tick));
        link.Send(Encode(AuthenticateOp{"1.0", "eu", "flood", "flood", {}}), true);
        // Each ping is valid on its own, so only their number can close the link. Even spread
        // evenly over four seconds, 1000 pings would make 250 per second, above the limit of 200.
        for (int i = 0; i < 1000; ++i) link.Send(Encode(PingOp{double(i)}), true);
        ASSERT_TRUE(WaitClosed(link, tick));
        EXPECT_EQ(link.closeReason(), CloseReason::RateLimited);
    }
    EXPECT_TRUE(ServerSays("closed: malformed message"));
    EXPECT_TRUE(ServerSays("closed: message too large: a message of 102400 bytes is above the limit of 65536"));
    EXPECT_TRUE(ServerSays("closed: rate limit exceeded: more than 200 messages per second"));

    // The room is untouched: events still flow both ways, in order.
    for (int k = 0; k < 20; ++k) {
        // k is captured by value, so each call carries its own number, which the receiver's line
        // then ends with.
        Do(0, [k](NetworkService& n) { n.RaiseEvent(1, NetValue(k), {ReceiverGroup::Others}); });
        Do(1, [k](NetworkService& n) { n.RaiseEvent(2, NetValue(k), {ReceiverGroup::Others}); });
        harness->Step();
    }
    // Waits for all 20 events in both directions, so the checks on the first and last line below
    // look at a complete list.
    ASSERT_TRUE(StepUntil([&] { return Count(1, "event 1 from 1") == 20 && Count(0, "event 2 from 2") == 20; }));
    auto lines = Lines(1);
    std::vector<std::string> events;
    for (auto& l : lines)
        if (l.rfind("event 1 from 1", 0) == 0) events.push_back(l);
    EXPECT_EQ(events.front(), "event 1 from 1 0");
    EXPECT_EQ(events.back(), "event 1 from 1 19");
    EXPECT_EQ(Count(0, "disconnected"), 0);
    EXPECT_EQ(Count(1, "disconnected"), 0);
    // One line for each of the four raw links: malformed, truncated, too large and flooding. The
    // noise datagrams must not add a fifth.
    EXPECT_EQ(roomd->CountLines("closed: "), 4) << "only the abusive connections are closed";
}

TEST_F(NetworkScenario, AClientClosedForAnOversizedMessageLearnsWhy) {
    // The client learns why it was closed: the server's words arrive before the goodbye.
    Start(1);
    ConnectAll();
    std::vector<std::string> warnings;
    harness->Run(0, [&](Engine& e) {
        e.log().AddSink([&](const LogEntry& l) {
            if (l.type == LogType::Warning) warnings.push_back(l.message);
        });
    });
    Do(0, [](NetworkService& n) { n.CreateRoom("big"); });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "joined big"); }));
    // The payload alone is 70 * 1024 = 71680 bytes, already above the limit of 65536 before the
    // encoding adds its own.
    Do(0, [](NetworkService& n) { n.RaiseEvent(3, NetValue(ByteArray(70 * 1024, 1)), {ReceiverGroup::All}); });
    ASSERT_TRUE(StepUntil([&] { return Count(0, "disconnected") == 1; }));
    EXPECT_TRUE(Has(0, "disconnected DisconnectByServerLogic"));
    // The text is matched by its beginning and its end. The exact size between them is left out,
    // since it is the payload plus whatever the encoding adds.
    EXPECT_NE(std::find_if(warnings.begin(), warnings.end(),
                           [](const std::string& w) {
                               return w.rfind("Disconnected by the room server: message too large: a message of ", 0) == 0 &&
                                      w.find("bytes is above the limit of 65536") != std::string::npos;
                           }),
              warnings.end());
}

// A fake room server that answers a real client with garbage, then one
// valid message among more garbage.
TEST(EnetClient, MalformedServerMessagesAreDroppedAndTheClientCarriesOn) {
    // The fake server calls ENet directly, and the library has to be initialised before a host can
    // be created.
    ASSERT_EQ(enet_initialize(), 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    // Port 0 lets the system pick a free port. The one chosen is read back from the socket into
    // bound, and the client is pointed at it below.
    address.port = 0;
    ENetHost* fake = enet_host_create(&address, 4, kChannelCount, 0, 0);
    ASSERT_NE(fake, nullptr);
    ENetAddress bound{};
    enet_socket_get_address(fake->socket, &bound);

    // The log sink writes here through a reference. Locals are destroyed in reverse order, so
    // declaring this before the harness keeps it alive for as long as the client can log.
    std::vector<std::string> warnings;
    HarnessOptions options;
    Ref<Recorder> recorder;
    options.setup = [&](int, Engine& e) {
        auto& net = e.GetService<NetworkService>();
        EnetClientOptions link;
        link.server = Endpoint{"127.0.0.1", bound.port};
        // The factory has to be in place before Connect is called below, so that the client dials
        // the fake server.
        net.UseTransportFactory(EnetTransportFactory(link));
        GameObject* probe = GameObject::Create("probe");
        recorder = probe->AddComponent<Recorder>();
        net.AddCallbackTarget(recorder.get());
        e.log().AddSink([&](const LogEntry& l) {
            if (l.type == LogType::Warning) warnings.push_back(l.message);
        });
    };
    ClientHarness harness(1, options);
    harness.Run(0, [](Engine& e) { e.GetService<NetworkService>().Connect(); });

    std::mt19937 rng(11);
    std::uniform_int_distribution<int> byte(0, 255);
    auto send = [&](ENetPeer* peer, std::vector<std::uint8_t> bytes) {
        // ENet copies the bytes into the packet, so the vector may go away when the lambda
        // returns. The reliable flag and the single channel keep the messages in the order sent.
        ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        enet_peer_send(peer, kReliableChannel, p);
    };
    auto garbage = [&](ENetPeer* peer) {
        for (int i = 0; i < 20; ++i) {
            std::vector<std::uint8_t> b(1 + static_cast<std::size_t>(byte(rng)));
            for (auto& x : b) x = static_cast<std::uint8_t>(byte(rng));
            if (i % 2) b[0] = kProtocolMagic, b[1] = kProtocolVersion;  // a valid header, nonsense fields
            send(peer, b);
        }
        auto valid = EncodeBytes(AuthResultMsg{true, ErrorCode::Ok, {}, "u1", {}, 1.0});
        // This is a successful login answer without its last three bytes. Accepting it would log
        // the client in on incomplete data.
        send(peer, std::vector<std::uint8_t>(valid.begin(), valid.end() - 3));  // truncated
    };
    ENetPeer* client = nullptr;
    bool sentAuth = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool connected = false;
    while (std::chrono::steady_clock::now() < deadline && !connected) {
        ENetEvent ev;
        // Server and client share this thread, so the host waits at most 1 ms for an event before
        // the client gets its next step.
        while (enet_host_service(fake, &ev, 1) > 0) {
            if (ev.type == ENET_EVENT_TYPE_CONNECT) client = ev.peer;
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                // A received packet belongs to the receiver, which has to destroy it. Its content
                // does not matter here; its arrival is the cue to answer, once.
                enet_packet_destroy(ev.packet);
                if (client && !sentAuth) {
                    garbage(client);
                    send(client, EncodeBytes(AuthResultMsg{true, ErrorCode::Ok, {}, "u1", {}, 1.0}));
                    garbage(client);
                    sentAuth = true;
                }
            }
        }
        harness.Step();
        harness.Run(0, [&](Engine&) {
            connected = std::find(recorder->lines.begin(), recorder->lines.end(), "connected to master") !=
                        recorder->lines.end();
        });
    }
    EXPECT_TRUE(connected);
    // The client may report being connected before the second batch of garbage has been handled.
    // These further passes give it time to arrive before the counts are checked.
    for (int i = 0; i < 20; ++i) {
        ENetEvent ev;
        while (enet_host_service(fake, &ev, 1) > 0)
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
        harness.Step();
    }
    harness.Run(0, [&](Engine& e) {
        auto& net = e.GetService<NetworkService>();
        EXPECT_TRUE(net.IsConnectedAndReady());
        // Each garbage call sends 20 random messages and one truncated one, so two calls make 42.
        // The bound of 40 leaves room for two.
        EXPECT_GE(net.traffic().dropped, 40u);
        EXPECT_EQ(net.UserId(), "u1");
    });
    EXPECT_GE(warnings.size(), 40u);
    enet_host_destroy(fake);
    enet_deinitialize();
}
