// The chat channel service with three clients A, B and C on the in-process
// server: channels, history, private messages, status, limits and refusals.

#include "ChatProbe.h"
#include "NetScenario.h"
#include "platform/net/ChatProtocol.h"

using namespace nettest;

namespace {

// Runs three clients with one ChatProbe each. Helpers act inside a client's engine through the
// harness, then step frames until the expected line shows up in that client's probe.
class ChatScenario : public NetScenario {
protected:
    // Brings up server, clients and chat sessions in that order. Chat frames travel over the
    // room-service connection, so ConnectAll comes before the chat Connect calls. On return all
    // three sessions are up and each probe already holds one "connected" line, which later counts
    // have to include.
    void StartChat(InProcessOptions options = {}) {
        server = InProcessServer::Create(std::move(options));
        Start(3);
        for (int i = 0; i < 3; ++i)
            Do(i, [&, i](NetworkService& n) {
                // Clients 0, 1 and 2 become users A, B and C, the names that the expected lines
                // use.
                n.authValues.userId = std::string(1, char('A' + i));
                // Probes are added in client order, because the other helpers use the client
                // number as the index into probes_.
                probes_.push_back(GameObject::Create("chat")->AddComponent<ChatProbe>());
                DontDestroyOnLoad(probes_.back()->gameObject());
            });
        ConnectAll();
        for (int i = 0; i < 3; ++i) ChatDo(i, [](ChatClient& c) { EXPECT_TRUE(c.Connect("vantor", "1.0", "")); });
        ASSERT_TRUE(StepUntil([&] { return HasChat(0, "connected A") && HasChat(1, "connected B") && HasChat(2, "connected C"); }));
    }
    void ChatDo(int i, const std::function<void(ChatClient&)>& fn) {
        harness->Run(i, [&](Engine&) { fn(*probes_[i]->client); });
    }
    // Returns a copy, so the test can inspect it after the run in the client's engine has ended.
    std::vector<std::string> ChatLines(int i) {
        std::vector<std::string> out;
        harness->Run(i, [&](Engine&) { out = probes_[i]->lines; });
        return out;
    }
    // Matches a whole line, so "global A: m1" is not found in "global A: m105".
    bool HasChat(int i, const std::string& line) {
        auto l = ChatLines(i);
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // rfind with position 0 matches only at the start of a line, so "connected A" does not count
    // "disconnected". Longer lines with the same start do count.
    int CountChat(int i, const std::string& prefix) {
        auto l = ChatLines(i);
        return static_cast<int>(std::count_if(l.begin(), l.end(), [&](auto& s) { return s.rfind(prefix, 0) == 0; }));
    }
    // Lines are kept from earlier steps, so this waits properly only for a channel the client has
    // not subscribed to before. For a second subscription, count the lines instead, as the history
    // test does with CountChat.
    void SubscribeAll(const std::string& channel, std::initializer_list<int> who) {
        for (int i : who) ChatDo(i, [&](ChatClient& c) { c.Subscribe({channel}); });
        ASSERT_TRUE(StepUntil([&] {
            for (int i : who)
                if (!HasChat(i, "subscribed " + channel)) return false;
            return true;
        }));
    }
    std::string ChannelText(int i, const std::string& name) {
        std::string out = "<none>";
        ChatDo(i, [&](ChatClient& c) {
            if (ChatChannel* ch = c.TryGetChannel(name)) out = ch->ToStringMessages();
        });
        return out;
    }
    // A raw chat request on client i's connection.
    template <class M>
    void SendRaw(int i, const M& message) {
        // Goes past ChatClient and hands the frame to the connection. True says only that it was
        // sent; a refusal by the server arrives later as a chat error.
        Do(i, [&](NetworkService& n) { EXPECT_TRUE(n.SendChat(Encode(message))); });
    }

    std::vector<Ref<ChatProbe>> probes_;
};

// The in-process link with chat frames of the test's own put in front of what the server sends.
class InjectingTransport : public ClientTransport {
public:
    // The list is shared with the test, which can go on adding frames after the link has been
    // made.
    InjectingTransport(std::unique_ptr<ClientTransport> inner, std::shared_ptr<std::vector<Packet>> extra)
        : inner_(std::move(inner)), extra_(std::move(extra)) {}
    void Send(const Packet& message, bool reliable) override { inner_->Send(message, reliable); }
    void Receive(double now, std::vector<Packet>& out) override {
        // Added frames go in first and the list is then emptied, so each is delivered once and
        // ahead of the server's packets from the same call.
        out.insert(out.end(), extra_->begin(), extra_->end());
        extra_->clear();
        inner_->Receive(now, out);
    }
    bool connected() const override { return inner_->connected(); }
    void Close() override { inner_->Close(); }

private:
    std::unique_ptr<ClientTransport> inner_;
    std::shared_ptr<std::vector<Packet>> extra_;
};

// Lifts the message rate out of the way for tests that send many messages in one go; with the
// defaults the eleventh in a burst is refused.
InProcessOptions FastChat() {
    InProcessOptions o;
    o.server.chat.messagesPerSecond = 1e6;
    o.server.chat.messageBurst = 1e6;
    return o;
}

}  // namespace

TEST_F(ChatScenario, ChannelHistoryAndPrivateMessagesReachOnlyTheirReceivers) {
    StartChat(FastChat());
    SubscribeAll("global", {0, 1});
    ChatDo(0, [](ChatClient& c) { c.PublishMessage("global", "hello"); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "global A: hello"); }));
    EXPECT_TRUE(HasChat(0, "global A: hello"));
    EXPECT_EQ(CountChat(2, "global"), 0);

    // 105 more: the channel keeps the last 100; a subscribe gets at most what it asks for.
    ChatDo(0, [](ChatClient& c) {
        for (int m = 1; m <= 105; ++m) c.PublishMessage("global", "m" + std::to_string(m));
    });
    // B has the last message before C subscribes, so the history that C gets is complete.
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "global A: m105"); }));
    ChatDo(2, [](ChatClient& c) { c.Subscribe({"global"}, 20); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(2, "subscribed global"); }));
    ChatDo(2, [](ChatClient& c) {
        ChatChannel* ch = c.TryGetChannel("global");
        ASSERT_NE(ch, nullptr);
        ASSERT_EQ(ch->MessageCount(), 20u);
        // "hello" and m1 to m105 make 106 messages; the newest 20 are m86 to m105.
        EXPECT_EQ(ch->Messages.front().text, "m86");
        EXPECT_EQ(ch->Senders.back(), "A");
    });
    ChatDo(1, [](ChatClient& c) { c.Unsubscribe({"global"}); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "unsubscribed global"); }));
    ChatDo(1, [](ChatClient& c) { c.Subscribe({"global"}, 1000); });
    // The line from B's first subscription is still in the probe, so the new one is the second.
    ASSERT_TRUE(StepUntil([&] { return CountChat(1, "subscribed global") == 2; }));
    ChatDo(1, [](ChatClient& c) {
        ChatChannel* ch = c.TryGetChannel("global");
        ASSERT_NE(ch, nullptr);
        ASSERT_EQ(ch->MessageCount(), 100u);
        // Asking for 1000 yields the 100 kept: of 106 messages, "hello" and m1 to m5 have dropped
        // out, which leaves m6 in front.
        EXPECT_EQ(ch->Messages.front().text, "m6");
    });

    // Private: B only, in "B:A"; the sender keeps its copy in "A:B"; C sees nothing.
    ChatDo(0, [](ChatClient& c) { c.SendPrivateMessage("B", "psst"); });
    // A private channel is named from its holder's side, own name first, so the same message lies
    // in "B:A" for B and in "A:B" for A.
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "private B:A A: psst"); }));
    EXPECT_TRUE(HasChat(0, "private A:B A: psst"));
    EXPECT_EQ(CountChat(2, "private"), 0);
    EXPECT_EQ(ChannelText(1, "B:A"), "A: psst\n");
    ChatDo(2, [](ChatClient& c) { EXPECT_TRUE(c.PrivateChannels().empty()); });
    // Bytes to oneself.
    ChatDo(0, [](ChatClient& c) { c.SendPrivateMessage("A", std::vector<std::uint8_t>(2048)); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(0, "private A:A A: 2048 bytes"); }));
    ChatDo(0, [](ChatClient& c) { c.SendPrivateMessage("nobody", "hi"); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(0, "error Chat: user not connected: 'nobody'"); }));

    // A sender name written by the client is replaced by the connection's user id, and
    // a session asked for under another user id speaks as its own.
    SendRaw(0, ChatPublishOp{"global", WireChatMessage{"B", false, "forged", {}}});
    ASSERT_TRUE(StepUntil([&] { return HasChat(2, "global A: forged"); }));
    // Checked only after the same message has arrived under A's name, so its absence under B's is
    // meaningful.
    EXPECT_FALSE(HasChat(2, "global B: forged"));
    ChatDo(2, [](ChatClient& c) {
        c.Disconnect();
    });
    ASSERT_TRUE(StepUntil([&] { return HasChat(2, "disconnected"); }));
    ChatDo(2, [](ChatClient& c) { c.Connect("vantor", "1.0", "A"); });
    // The session asks for user A and still comes up as C. This is the second such line, as
    // StartChat left the first.
    ASSERT_TRUE(StepUntil([&] { return CountChat(2, "connected C") == 2; }));
}

TEST_F(ChatScenario, StatusReachesFollowersOnly) {
    StartChat();
    ChatDo(1, [](ChatClient& c) { c.AddFriends({"A"}); });
    // No answer to AddFriends is expected while A has set no status, so a few frames give the
    // request time to arrive.
    harness->StepFrames(3);
    ChatDo(0, [](ChatClient& c) { c.SetOnlineStatus(ChatUserStatus::Away, {"i am state 0", "brb"}); });
    // Away is status 3, and the two texts follow in the order they were set.
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "status A 3 [i am state 0] [brb]"); }));
    EXPECT_EQ(CountChat(2, "status"), 0);
    EXPECT_EQ(CountChat(0, "status"), 0);
    // A friend added later hears the status as it stands; a leaving user goes offline for its followers.
    ChatDo(2, [](ChatClient& c) { c.AddFriends({"A"}); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(2, "status A 3 [i am state 0] [brb]"); }));
    ChatDo(0, [](ChatClient& c) { c.Disconnect(); });
    // Leaving sends status 0 without texts, both to the early follower and to the late one.
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "status A 0") && HasChat(2, "status A 0"); }));
    EXPECT_TRUE(HasChat(0, "disconnected"));
}

TEST_F(ChatScenario, RequestsPastALimitAreRefusedAndTheConnectionStays) {
    InProcessOptions o = FastChat();
    o.server.chat.channelsPerServer = 25;
    std::vector<std::string> serverLog;
    o.server.log = [&serverLog](std::string_view line) { serverLog.emplace_back(line); };
    // The limits and the log callback must be in the options before this call, since StartChat
    // creates the server from them.
    StartChat(o);
    SubscribeAll("global", {0, 1});
    struct Case {
        std::string what;
        std::function<void(ChatClient&)> send;
        std::string refusal;  // empty: accepted
    };
    // This passes with 501 bytes while 501 single-byte characters are refused, which shows that
    // the limit counts characters.
    const std::string text500 = std::string(499, 'x') + "\xC3\xA9";  // 500 characters, 501 bytes
    // Limits are tried at the last accepted value and the first refused one. The cases share one
    // session and leave their effects behind: the 64-character channel stays subscribed and counts
    // towards the totals further down. Error texts cut a long name to 40 characters and show a
    // control character as a question mark.
    std::vector<Case> cases = {
        {"text of 500", [&](ChatClient& c) { c.PublishMessage("global", text500); }, ""},
        {"text of 501", [](ChatClient& c) { c.PublishMessage("global", std::string(501, 'y')); },
         "error Chat: a text of 501 characters, more than the 500 allowed"},
        {"bytes 4096", [](ChatClient& c) { c.SendPrivateMessage("B", std::vector<std::uint8_t>(4096)); }, ""},
        {"bytes 4097", [](ChatClient& c) { c.SendPrivateMessage("B", std::vector<std::uint8_t>(4097)); },
         "error Chat: a message of 4097 bytes, more than the 4096 allowed"},
        {"channel of 64", [](ChatClient& c) { c.Subscribe({std::string(64, 'c')}); }, ""},
        {"channel of 65", [](ChatClient& c) { c.Subscribe({std::string(65, 'c')}); },
         "error Chat: channel name '" + std::string(40, 'c') + "...': 1 to 64 printable characters"},
        {"empty channel", [](ChatClient& c) { c.Subscribe({""}); },
         "error Chat: channel name '': 1 to 64 printable characters"},
        {"control character", [](ChatClient& c) { c.Subscribe({"a\nb"}); },
         "error Chat: channel name 'a?b': 1 to 64 printable characters"},
        {"unsubscribed channel", [](ChatClient& c) { c.PublishMessage("elsewhere", "x"); },
         "error Chat: not subscribed to channel 'elsewhere'"},
        {"status 7", [](ChatClient& c) { c.SetOnlineStatus(7); }, "error Chat: status 7 is not 0 to 6"},
        {"five status texts", [](ChatClient& c) { c.SetOnlineStatus(2, {"a", "b", "c", "d", "e"}); },
         "error Chat: a status of 5 texts, more than the 4 allowed"},
    };
    for (const Case& k : cases) {
        // Clearing A's lines keeps an error from an earlier case out of this one's count. B's
        // lines are left alone, so the private messages can be checked after the loop.
        harness->Run(0, [&](Engine&) { probes_[0]->lines.clear(); });
        ChatDo(0, k.send);
        // An accepted request yields no error to wait for, so each case gets the same fixed number
        // of frames.
        harness->StepFrames(4);
        auto lines = ChatLines(0);
        int errors = static_cast<int>(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("error", 0) == 0; }));
        if (k.refusal.empty()) {
            EXPECT_EQ(errors, 0) << k.what;
        } else {
            // Exactly one error: a refused request is reported once.
            EXPECT_EQ(errors, 1) << k.what;
            EXPECT_TRUE(HasChat(0, k.refusal)) << k.what << ": " << (lines.empty() ? "" : lines.back());
        }
    }
    EXPECT_TRUE(HasChat(1, "private B:A A: 4096 bytes"));
    EXPECT_FALSE(HasChat(1, "private B:A A: 4097 bytes"));

    // 20 subscriptions a user (global and the 64-character one are two), 25 channels a server.
    ChatDo(0, [](ChatClient& c) {
        std::vector<std::string> names;
        // With two channels already held, a0 to a17 bring A to 20 and a18 is the one too many. The
        // others in the same request are still accepted.
        for (int k = 0; k < 19; ++k) names.push_back("a" + std::to_string(k));
        c.Subscribe(names);
    });
    ASSERT_TRUE(StepUntil([&] { return HasChat(0, "subscribed a17"); }));
    EXPECT_FALSE(HasChat(0, "subscribed a18"));
    EXPECT_TRUE(HasChat(0, "error Chat: channel 'a18': a user is in 20 channels at most"));
    // The server now holds A's 20 channels, so b0 to b4 make 25 and b5 is refused. B itself is in
    // only six, far from its own limit of 20.
    ChatDo(1, [](ChatClient& c) { c.Subscribe({"b0", "b1", "b2", "b3", "b4", "b5"}); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "subscribed b4"); }));
    EXPECT_TRUE(HasChat(1, "error Chat: channel 'b5': the server holds 25 channels at most"));
    // Refusals are logged, a line a second at most.
    EXPECT_FALSE(serverLog.empty());
    EXPECT_LT(serverLog.size(), cases.size() + 2);

    // A channel's history keeps 64 KiB at most: 20 messages of 4000 bytes leave the newest 16.
    for (int m = 0; m < 20; ++m)
        SendRaw(0, ChatPublishOp{"a0", WireChatMessage{{}, true, {}, std::vector<std::uint8_t>(4000, std::uint8_t(m))}});
    // The messages have to be in the channel's history before B subscribes, because B gets them
    // from there.
    harness->StepFrames(3);
    ChatDo(1, [](ChatClient& c) { c.Subscribe({"a0"}, 100); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "subscribed a0"); }));
    ChatDo(1, [](ChatClient& c) {
        ChatChannel* ch = c.TryGetChannel("a0");
        ASSERT_NE(ch, nullptr);
        // 64 KiB is 65536 bytes: 16 messages take 64000, and a seventeenth would make 68000.
        // Messages 0 to 3 are dropped, and as each is filled with its own number, the first one
        // left begins with 4.
        ASSERT_EQ(ch->MessageCount(), 16u);
        EXPECT_EQ(ch->Messages.front().bytes.front(), 4);
    });

    // The session and the connection stay: a message still goes through.
    ChatDo(0, [](ChatClient& c) { c.PublishMessage("global", "still here"); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "global A: still here"); }));
    EXPECT_TRUE(Get<bool>(0, [](NetworkService& n) { return n.IsConnectedAndReady(); }));
}

TEST_F(ChatScenario, TheEleventhMessageInASecondIsRefused) {
    StartChat();
    SubscribeAll("global", {0, 1});
    // Thirty frames are half a second, so 120 are two seconds; at 5 messages a second that
    // restores the full burst of 10.
    harness->StepFrames(120);  // the bucket is full again
    ChatDo(0, [](ChatClient& c) {
        // All eleven go out in one callback with no frame in between, so the allowance cannot
        // refill part way: n1 to n10 pass and n11 does not.
        for (int m = 1; m <= 11; ++m) c.PublishMessage("global", "n" + std::to_string(m));
    });
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "global A: n10"); }));
    // Extra frames give n11 the chance to arrive, so that its absence is not just a matter of
    // timing.
    harness->StepFrames(5);
    EXPECT_FALSE(HasChat(1, "global A: n11"));
    // The error names the steady rate of 5, not the burst of 10.
    EXPECT_TRUE(HasChat(0, "error Chat: ChatPublish: more than 5 messages a second"));
    harness->StepFrames(30);  // half a second: two more tokens
    ChatDo(0, [](ChatClient& c) { c.PublishMessage("global", "later"); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "global A: later"); }));
}

TEST_F(ChatScenario, SessionsNeedTheServersApplicationIdAndWellFormedFrames) {
    InProcessOptions o;
    // StartChat connects with this same id, so the three sessions come up as usual and only the
    // later attempt with another id fails.
    o.server.chatAppId = "vantor";
    StartChat(o);
    ChatDo(0, [](ChatClient& c) { c.Disconnect(); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(0, "disconnected"); }));
    // Connect returns true because the request goes out; the refusal comes afterwards, through
    // OnDisconnected.
    ChatDo(0, [](ChatClient& c) { EXPECT_TRUE(c.Connect("another", "1.0", "A")); });
    // The first line is from A's own Disconnect, the second from the refused attempt.
    ASSERT_TRUE(StepUntil([&] { return CountChat(0, "disconnected") == 2; }));
    ChatDo(0, [](ChatClient& c) { EXPECT_EQ(c.State(), ChatState::Disconnected); });

    // Without a session: refused; a frame that does not decode: an error reply; the room service goes on.
    SendRaw(0, ChatSubscribeOp{{"global"}, 0});
    // The header is well formed, so the frame is taken for a chat publish and fails only when its
    // body is decoded.
    std::vector<std::uint8_t> junk{kProtocolMagic, kProtocolVersion, static_cast<std::uint8_t>(MessageKind::ChatPublish),
                                   0xff, 0xff};
    Do(1, [&](NetworkService& n) { n.SendChat(std::make_shared<const std::vector<std::uint8_t>>(junk)); });
    ASSERT_TRUE(StepUntil([&] { return CountChat(1, "error Chat: malformed chat frame") == 1; }));
    // B's session has outlived its malformed frame, so an ordinary subscribe still works.
    ChatDo(1, [](ChatClient& c) { c.Subscribe({"global"}); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "subscribed global"); }));
    // Client 0 has no chat session at this point, yet it can still create a room on the same
    // connection.
    Do(0, [](NetworkService& n) { n.CreateRoom("still-works"); });
    ASSERT_TRUE(StepUntil([&] { return Has(0, "joined still-works"); }));

    // A lost room-service connection ends the chat session.
    Do(1, [](NetworkService& n) { n.Disconnect(); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "disconnected"); }));
}

TEST_F(ChatScenario, AClientSkipsMalformedAndForeignChatFrames) {
    StartChat();
    SubscribeAll("global", {0});
    // Shared by the test and the link made later, so frames pushed here turn up in that link's
    // next Receive.
    auto extra = std::make_shared<std::vector<Packet>>();
    // Client 0's link from now on carries what the test adds.
    Do(0, [&](NetworkService& n) {
        // A member cannot be captured by value directly, so the factory keeps a local copy of the
        // server handle.
        auto shared = server;
        n.UseTransportFactory([shared, extra] { return std::make_unique<InjectingTransport>(shared->Connect(), extra); });
        // The link in use stays as it was made; the factory takes effect on the next Connect,
        // which is why the client leaves and comes back.
        n.Disconnect();
    });
    harness->StepFrames(5);
    Do(0, [](NetworkService& n) { n.Connect(); });
    ASSERT_TRUE(StepUntil([&] { return Get<bool>(0, [](NetworkService& n) { return n.IsConnectedAndReady(); }); }));
    ChatDo(0, [](ChatClient& c) { EXPECT_TRUE(c.Connect("vantor", "1.0", "")); });
    // StartChat left the first "connected A", so the new session is the second.
    ASSERT_TRUE(StepUntil([&] { return CountChat(0, "connected A") == 2; }));
    // A channel not used before, so SubscribeAll waits for the new session's line and not for an
    // old one.
    SubscribeAll("lobby", {0});

    std::vector<std::string> warnings;
    harness->Run(0, [&](Engine&) {
        // A truncated message, a private message between two others, a message for a channel it is not in.
        extra->push_back(std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{
            kProtocolMagic, kProtocolVersion, static_cast<std::uint8_t>(MessageKind::ChatMessages), 0x05, 'x'}));
        // Sent by C to B, so neither end is user A, whose client receives it.
        extra->push_back(Encode(ChatPrivateMessageMsg{"B", WireChatMessage{"C", false, "not yours", {}}}));
        extra->push_back(Encode(ChatMessagesMsg{WireChatChannel{"secret", {WireChatMessage{"B", false, "x", {}}}}}));
        extra->push_back(Encode(ChatMessagesMsg{WireChatChannel{"lobby", {WireChatMessage{"B", false, "fine", {}}}}}));
    });
    // The good message was queued last, so once its line is there the three bad frames before it
    // have been dealt with.
    ASSERT_TRUE(StepUntil([&] { return HasChat(0, "lobby B: fine"); }));
    ChatDo(0, [](ChatClient& c) {
        // The skipped frames must leave no trace: no private channel, no "secret" channel, and a
        // session that can still chat.
        EXPECT_TRUE(c.PrivateChannels().empty());
        EXPECT_EQ(c.TryGetChannel("secret"), nullptr);
        EXPECT_TRUE(c.CanChat());
    });
    auto lines = ChatLines(0);
    // One warning for the one bad frame shows that it was skipped once and not tried again.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "warning Skipped a malformed chat message: ChatMessages: truncated"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "warning Skipped a private message that is not this user's."), 1);
}
