// Two clients chat through a real vantor-roomd: a channel, a private message,
// and the server's refusals of a long text and a long channel name.

#include "../net/ChatProbe.h"
#include "NetworkScenario.h"

using namespace nettest;

namespace {

// Adds chat to the room scenario: each client carries a probe that records chat events as text
// lines, and the tests wait for those lines.
class RoomdChat : public NetworkScenario {
protected:
    // Extends the base arguments instead of replacing them, so the short peer timeout and summary
    // interval stay in force.
    std::vector<std::string> ServerArgs() override {
        auto args = NetworkScenario::ServerArgs();
        args.insert(args.end(), {"--chat-app-id", "vantor"});
        return args;
    }
    void ChatDo(int i, const std::function<void(ChatClient&)>& fn) {
        harness->Run(i, [&](Engine&) { fn(*probes_[i]->client); });
    }
    // The lines are read inside the harness call, where the client's objects live. The result is
    // used right after Run, so Run must have finished the function by then.
    bool HasChat(int i, const std::string& line) {
        bool found = false;
        harness->Run(i, [&](Engine&) {
            auto& l = probes_[i]->lines;
            found = std::find(l.begin(), l.end(), line) != l.end();
        });
        return found;
    }
    // Indexed by client number, so probes must be added in client order.
    std::vector<Ref<ChatProbe>> probes_;
};

}  // namespace

TEST_F(RoomdChat, TwoClientsShareAChannelAndAPrivateMessageWithinTheLimits) {
    Start(2);
    for (int i = 0; i < 2; ++i)
        Do(i, [&, i](NetworkService& n) {
            // The user id has to be set before ConnectAll. The chat connects below pass an empty
            // name and still come up as A and B.
            n.authValues.userId = i == 0 ? "A" : "B";
            probes_.push_back(GameObject::Create("chat")->AddComponent<ChatProbe>());
        });
    ConnectAll();
    // Connect returns true even for an app id the server does not serve; the refusal shows up
    // later as a disconnect.
    ChatDo(0, [](ChatClient& c) { EXPECT_TRUE(c.Connect("other-app", "1.0", "A")); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(0, "disconnected"); }));
    for (int i = 0; i < 2; ++i) ChatDo(i, [](ChatClient& c) { EXPECT_TRUE(c.Connect("vantor", "1.0", "")); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(0, "connected A") && HasChat(1, "connected B"); }));

    for (int i = 0; i < 2; ++i) ChatDo(i, [](ChatClient& c) { c.Subscribe({"global"}, 20); });
    // Both subscriptions are awaited before anything is published, so B is in the channel when
    // "hello" goes out.
    ASSERT_TRUE(StepUntil([&] { return HasChat(0, "subscribed global") && HasChat(1, "subscribed global"); }));
    ChatDo(0, [](ChatClient& c) { c.PublishMessage("global", "hello"); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "global A: hello"); }));
    ChatDo(1, [](ChatClient& c) { c.SendPrivateMessage("A", "psst"); });
    // A private message reaches its sender too. Each side files it under its own name first: "A:B"
    // for A and "B:A" for B.
    ASSERT_TRUE(StepUntil([&] { return HasChat(0, "private A:B B: psst") && HasChat(1, "private B:A B: psst"); }));

    ChatDo(0, [](ChatClient& c) {
        // 600 characters exceed the 500 allowed for a text, and 80 exceed the 64 for a channel
        // name. The error quotes only the first 40 characters of the name.
        c.PublishMessage("global", std::string(600, 'x'));
        c.Subscribe({std::string(80, 'c')});
    });
    ASSERT_TRUE(StepUntil([&] {
        return HasChat(0, "error Chat: a text of 600 characters, more than the 500 allowed") &&
               HasChat(0, "error Chat: channel name '" + std::string(40, 'c') + "...': 1 to 64 printable characters");
    }));
    EXPECT_TRUE(roomd->WaitForLine("chat: refused a request of connection"));
    // Nothing of it reached the other client; the session goes on.
    ChatDo(0, [](ChatClient& c) { c.PublishMessage("global", "after"); });
    ASSERT_TRUE(StepUntil([&] { return HasChat(1, "global A: after"); }));
    ChatDo(1, [](ChatClient& c) {
        ChatChannel* global = c.TryGetChannel("global");
        ASSERT_NE(global, nullptr);
        // The whole history is compared, so a stored copy of the refused text would show here.
        EXPECT_EQ(global->ToStringMessages(), "A: hello\nA: after\n");
    });
}
