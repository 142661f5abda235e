// The lobby chat of "MainMenu" with three clients A, B and C on the in-process
// room service: connect on joining the lobby, channels, history, private
// messages, the backslash commands, status, markup, and the switches that
// turn it off.

#include <fstream>

#include "accounts/lobby/kx_Lobby.h"
#include "LobbyClients.h"
#include "accounts/lobby/chat/kx_LobbyChat.h"

using namespace engine;
using Vantor::kx_LobbyChat;

namespace {

// The cases drive up to three clients by index. The helpers run a callback inside one client's
// engine, where the chat singleton is looked up, and copy texts or flags out to the test. Lines
// are entered through the input field and the send handler, so plain text and commands take the
// path a player's typing takes. Delivery takes frames: a case polls with Until for what should
// arrive, and steps a fixed number of frames before checking that something did not. Log lines
// serve as the sign that a connect, disconnect or unsubscribe has gone through.
class LobbyChatTest : public lobbytest::LobbyClients {
protected:
    // A missing chat fails the assertion, but that only leaves the inner lambda: fn is skipped and
    // the test goes on. Callers that copy a value out then see the value they started with.
    void Chat(int i, const std::function<void(kx_LobbyChat&)>& fn) {
        harness->Run(i, [&](Engine&) {
            kx_LobbyChat* chat = kx_LobbyChat::Instance();
            ASSERT_NE(chat, nullptr);
            fn(*chat);
        });
    }
    // Sends nothing by itself beyond what OnClickSend makes of the text, so the result depends on
    // the channel shown at that moment.
    void Say(int i, const std::string& line) {
        Chat(i, [&](kx_LobbyChat& c) {
            c.InputFieldChat.get()->SetText(line);
            c.OnClickSend();
        });
    }
    std::string Label(int i, Ref<ui::Text> kx_LobbyChat::*field) {
        std::string text;
        Chat(i, [&](kx_LobbyChat& c) { text = (c.*field) ? (c.*field).get()->text() : "<none>"; });
        return text;
    }
    std::string Shown(int i) { return Label(i, &kx_LobbyChat::CurrentChannelText); }
    bool Connected(int i) {
        bool on = false;
        Chat(i, [&](kx_LobbyChat& c) { on = c.isConnected(); });
        return on;
    }

};

TEST_F(LobbyChatTest, ThreePlayersTalkInChannelsAndPrivately) {
    Start();
    // C stays out of the lobby until it joins below (its lobby would connect by itself).
    harness->Run(2, [](Engine& e) {
        if (Vantor::kx_Lobby* lobby = Vantor::kx_Lobby::Instance()) {
            lobby->quittingApp = true;
            // Stopped while it may still be pending, so that it cannot resume on a later frame and
            // bring C online before the 25 lines are sent.
            lobby->StopCoroutine("InitialLoad");
        }
        e.GetService<net::NetworkService>().Disconnect();
    });
    harness->StepFrames(5);
    for (int i : {0, 1}) JoinLobby(i);
    ASSERT_TRUE(Until([&] { return Logged(0, "Lobby Chat connected") && Logged(1, "Lobby Chat connected"); }));
    EXPECT_EQ(Label(0, &kx_LobbyChat::UserIdText), "Connected as A");
    // No Say comes before this: the greeting is published by the chat itself once it has
    // connected.
    ASSERT_TRUE(Until([&] { return Shown(1).find("A: says 'hi'.\n") != std::string::npos; }));
    EXPECT_EQ(Label(1, &kx_LobbyChat::ChannelText), "GLOBAL");
    Chat(0, [](kx_LobbyChat& c) { EXPECT_TRUE(c.ChatPanel.get()->activeSelf()); });

    // 25 lines from A, spread over time (five a second); C joins later and gets the last 20.
    for (int m = 1; m <= 25; ++m) {
        Say(0, "line " + std::to_string(m));
        harness->StepFrames(15);
    }
    // Once B has the last line, the server has handled A's whole series, so the history handed to
    // C is settled before C joins.
    ASSERT_TRUE(Until([&] { return Shown(1).find("A: line 25\n") != std::string::npos; }));
    JoinLobby(2);
    // The connect log alone could come before the channel text is filled, so C's own greeting is
    // awaited too before the text is copied.
    ASSERT_TRUE(Until([&] { return Logged(2, "Lobby Chat connected") && Shown(2).find("C: says 'hi'.") != std::string::npos; }));
    const std::string c = Shown(2);
    // The channel held both greetings and 25 lines: the last 20 are lines 6 to 25.
    EXPECT_EQ(c.rfind("A: line 6\nA: line 7\n", 0), 0u) << c;
    EXPECT_EQ(c.find("A: line 5\n"), std::string::npos) << c;
    EXPECT_NE(Shown(0).find("C: says 'hi'."), std::string::npos);

    Say(0, "hello");
    ASSERT_TRUE(Until([&] {
        return Shown(1).find("A: hello\n") != std::string::npos && Shown(2).find("A: hello\n") != std::string::npos;
    }));

    // A private line reaches B only, in B's channel "B:A".
    Say(0, "\\msg B psst");
    harness->StepFrames(10);
    harness->Run(1, [](Engine&) {
        kx_LobbyChat* chat = kx_LobbyChat::Instance();
        // A private channel is named from the reader's side, own name first: the same talk is
        // "B:A" for B and "A:B" for A.
        net::ChatChannel* channel = chat->chatClient()->TryGetChannel("B:A");
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->ToStringMessages(), "A: psst\n");
        // Makes the private channel current. The mini text below and B's later answer both depend
        // on it.
        chat->ShowChannel("B:A");
    });
    // The mini text holds just the newest message, without the line break that ends it in the full
    // text.
    EXPECT_EQ(Label(1, &kx_LobbyChat::CurrentChannelTextMini), "A: psst");
    EXPECT_EQ(Shown(2).find("psst"), std::string::npos);
    // The shown text covers only the current channel, so C's private channels are checked as well:
    // the line was not merely hidden.
    Chat(2, [](kx_LobbyChat& c) { EXPECT_TRUE(c.chatClient()->PrivateChannels().empty()); });
    // "\msg B" alone sends nothing.
    Say(0, "\\msg B");
    // Nothing is expected to arrive, so there is no condition to poll for and a fixed wait gives a
    // stray message time to show up.
    harness->StepFrames(10);
    // The one message is the earlier "psst"; a second would mean the incomplete command was sent.
    Chat(1, [](kx_LobbyChat& c) { EXPECT_EQ(c.chatClient()->TryGetChannel("B:A")->MessageCount(), 1u); });
    // B answers in the private channel: the partner is the part after ':'.
    Say(1, "back");
    ASSERT_TRUE(Until([&] {
        bool got = false;
        Chat(0, [&](kx_LobbyChat& c) {
            net::ChatChannel* ch = c.chatClient()->TryGetChannel("A:B");
            // A's side also holds the line A sent itself, so the sender gets a copy of a private
            // message. The null check lets the poll go on while the channel does not exist.
            got = ch && ch->ToStringMessages() == "A: psst\nB: back\n";
        });
        return got;
    }));

    // "test": 2048 bytes to oneself and the word published.
    Say(2, "test");
    ASSERT_TRUE(Until([&] { return Logged(2, "Message with byte[].Length: 2048") && Shown(0).find("C: test\n") != std::string::npos; }));

    // Markup in a message shows as text.
    Say(2, "<color=red>x</color>");
    // The three bytes are the UTF-8 form of U+FF1C, the fullwidth less-than sign, which replaces
    // "<" so that no tag is formed; ">" stays. The literal is split because a hex escape takes in
    // as many hex digits as follow, and the "c" of "color" is one.
    ASSERT_TRUE(Until([&] { return Shown(0).find("C: \xEF\xBC\x9C" "color=red>x\xEF\xBC\x9C/color>\n") != std::string::npos; }));
    EXPECT_EQ(Shown(0).find("<color"), std::string::npos);
    EXPECT_EQ(Label(0, &kx_LobbyChat::CurrentChannelTextMini), "C: \xEF\xBC\x9C" "color=red>x\xEF\xBC\x9C/color>");
}

TEST_F(LobbyChatTest, CommandsStatusHelpAndUnsubscribe) {
    Start();
    for (int i : {0, 1, 2}) JoinLobby(i);
    ASSERT_TRUE(Until([&] { return Connected(0) && Connected(1) && Connected(2); }));
    harness->StepFrames(10);
    // Only B adds A as a friend, and C does not. This is what makes the status reach B and not C
    // below.
    Chat(1, [](kx_LobbyChat& c) { c.chatClient()->AddFriends({"A"}); });
    harness->StepFrames(5);

    Say(0, "\\state 3 brb");
    ASSERT_TRUE(Until([&] { return Logged(1, "status: A is 3. Msg:brb"); }));
    // Checked after B has received the status, so C's silence is not just a matter of asking too
    // early.
    EXPECT_FALSE(Logged(2, "status: A is 3"));

    // Commands that lack what they need post the help and send nothing.
    for (const char* line : {"\\state", "\\state 9 x", "\\state two", "\\s", "\\u", "\\join", "\\msg"}) {
        Chat(0, [](kx_LobbyChat& c) { c.ShowChannel("global"); });
        harness->StepFrames(2);
        // Read afresh in each pass, after the channel is shown again, so help posted for an
        // earlier line cannot upset the comparison.
        const std::string before = Shown(0);
        Say(0, line);
        harness->StepFrames(10);
        // Exact equality also shows that the typed line itself was not published to the channel.
        EXPECT_EQ(Shown(0), before + kx_LobbyChat::HelpText) << line;
        // B is the client to ask, since as a friend it did log the valid state 3.
        EXPECT_FALSE(Logged(1, "status: A is 9")) << line;
    }

    Say(0, "\\foo");
    // No wait is needed: an unknown command is answered locally, within the send call.
    EXPECT_TRUE(Logged(0, "The command '\\foo' is invalid."));
    Chat(0, [](kx_LobbyChat& c) { c.ShowChannel("global"); });
    const std::string before = Shown(0);
    Say(0, "\\help");
    EXPECT_EQ(Shown(0), before + kx_LobbyChat::HelpText);
    // "\help" has no handling of its own. It goes the way of an unknown command, which logs the
    // notice and posts the help.
    EXPECT_TRUE(Logged(0, "The command '\\help' is invalid."));

    // "\join" of a channel without a tab subscribes it; "\u" removes the tab.
    Say(0, "\\j news");
    ASSERT_TRUE(Until([&] { return Label(0, &kx_LobbyChat::ChannelText) == "NEWS"; }));
    Say(0, "\\u global");
    ASSERT_TRUE(Until([&] { return Logged(0, "Unsubscribed from channel 'global'."); }));
    Chat(0, [](kx_LobbyChat& c) {
        // Empty even though "news" was joined before "global" was left: a channel joined by
        // command gets no toggle here.
        EXPECT_TRUE(c.channelToggles.empty());
        EXPECT_EQ(c.chatClient()->TryGetChannel("global"), nullptr);
    });
    Say(0, "\\u news");
    ASSERT_TRUE(Until([&] { return Logged(0, "Can't unsubscribe from channel 'news' because you are currently not subscribed to it."); }));
}

TEST_F(LobbyChatTest, MovingToARoomDisconnectsAndTheLobbyConnectsAgain) {
    Start(1);
    JoinLobby(0);
    ASSERT_TRUE(Until([&] { return Connected(0); }));
    harness->Run(0, [](Engine& e) { e.GetService<net::NetworkService>().CreateRoom("arena"); });
    ASSERT_TRUE(Until([&] { return Logged(0, "Lobby chat disconnected"); }));
    EXPECT_FALSE(Connected(0));
    EXPECT_EQ(Label(0, &kx_LobbyChat::UserIdText), "Chat Disconnected! <color=yellow>Tap to Reconnect</color>");
    // Asks the server as well, so the session is really closed and not just marked as off on the
    // client.
    EXPECT_EQ(server->WithCore([](net::ServerCore& core) { return core.chat().SessionCount(); }), 0u);

    // Back in "MainMenu" after the match.
    harness->Run(0, [](Engine& e) {
        e.GetService<net::NetworkService>().LeaveRoom(false);
        testsupport::AddAccountClient();
        SceneManager::LoadScene("MainMenu");
    });
    // Leaving a room takes a while to complete; the lobby is joined only when the client is ready
    // again and outside any room.
    ASSERT_TRUE(Until([&] { return Net<bool>(0, [](net::NetworkService& n) { return n.IsConnectedAndReady() && !n.InRoom(); }); }));
    harness->Run(0, [](Engine& e) { e.GetService<net::NetworkService>().JoinLobby(); });
    // The first connect has already logged this line, so only a count of 2 proves a second
    // connect.
    ASSERT_TRUE(Until([&] { return LogCount(0, "Lobby Chat connected") == 2; }));
}

// The waiting room is in "MainMenu": leaving it for the lobby connects the same chat again.
TEST_F(LobbyChatTest, LeavingTheWaitingRoomForTheLobbyConnectsTheChatAgain) {
    Start(1);
    JoinLobby(0);
    ASSERT_TRUE(Until([&] { return Connected(0); }));
    harness->Run(0, [](Engine& e) { e.GetService<net::NetworkService>().CreateRoom("arena"); });
    ASSERT_TRUE(Until([&] { return Logged(0, "Lobby chat disconnected"); }));
    harness->Run(0, [](Engine& e) { e.GetService<net::NetworkService>().LeaveRoom(false); });
    ASSERT_TRUE(Until([&] { return Net<bool>(0, [](net::NetworkService& n) { return n.IsConnectedAndReady() && !n.InRoom(); }); }));
    harness->Run(0, [](Engine& e) { e.GetService<net::NetworkService>().JoinLobby(); });
    // No scene is loaded in this case, unlike the one above, so the reconnect cannot come from a
    // freshly created chat.
    ASSERT_TRUE(Until([&] { return LogCount(0, "Lobby Chat connected") == 2; }));
    EXPECT_TRUE(Connected(0));
}

TEST_F(LobbyChatTest, WithoutTheSwitchOrAnApplicationIdTheChatStaysHiddenAndOff) {
    // The process id keeps the folders of test runs in parallel apart.
    const auto data = std::filesystem::temp_directory_path() / ("vantor-lobbychat-data-" + std::to_string(::getpid()));
    struct Case {
        std::string file, json;
    };
    for (const Case& k : {Case{"ServerSettings.json", R"({"chatAppId": ""})"},
                          Case{"GameData.json", R"({"UseLobbyChat": false})"}}) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        std::filesystem::copy(VANTOR_SOURCE_DIR "/data", data, std::filesystem::copy_options::recursive);
        // Replaces the whole copied file with the single key. The temporary stream closes at the
        // end of the statement, so the text is on disk before the clients start.
        std::ofstream(data / k.file) << k.json;
        // A new server for each case, so the session count below speaks for this case alone.
        server = net::InProcessServer::Create();
        Start(1, data.string());
        JoinLobby(0);
        harness->StepFrames(30);
        Chat(0, [&](kx_LobbyChat& c) {
            EXPECT_FALSE(c.ChatRoot.get()->activeSelf()) << k.file;
            EXPECT_FALSE(c.isConnected()) << k.file;
            // Null rather than just unconnected: no chat client was created at all.
            EXPECT_EQ(c.chatClient(), nullptr) << k.file;
        });
        EXPECT_EQ(server->WithCore([](net::ServerCore& core) { return core.chat().SessionCount(); }), 0u);
        // Ends the clients before their data folder is deleted, by the next pass or after the
        // loop.
        harness.reset();
    }
    std::filesystem::remove_all(data);
}

}  // namespace
