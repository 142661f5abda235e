// The room chat and the radio wheel among three players on Depot: Bob and an
// unnamed player in Team1, one player alone in Team2.

#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/chat/kx_RoomChat.h"
#include "match/hud/radio/RadioCommandsManager.h"
#include "match/hud/radio/RadioMobile.h"
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventData.h"
#include "platform/ui/RectTransformUtility.h"
#include "content/hud/RoomFlowDisplays.h"
#include "support/MatchScenario.h"

using namespace Vantor;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {

// Records the codes of the custom events the client receives.
class EventRecorder : public engine::Behaviour, public engine::net::IOnEventCallback {
public:
    std::vector<std::uint8_t>* codes = nullptr;
    void OnEnable() override { engine::net::Network().AddCallbackTarget(this); }
    void OnDisable() override { engine::net::Network().RemoveCallbackTarget(this); }
    void OnEvent(const engine::net::EventData& event) override {
        if (codes && (event.code == EventCodes::Chat || event.code == EventCodes::RadioCommand)) codes->push_back(event.code);
    }
};

class ChatRadioTest : public matchtest::MatchScenario {
protected:
    void SetUp() override {
        Start(3, [](int, kx_GameData& data) {
            data.useCountDownOnStart = false;
            data.lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
        });
        Do(0, [] { Net().SetNickName("Bob"); });
        Do(2, [] { Net().SetNickName(""); });
        ASSERT_NO_FATAL_FAILURE(Host({{"rTr", NetValue(static_cast<std::int32_t>(600))},
                                      {"rGm", NetValue("TDM")},
                                      {"rAt", NetValue(true)},
                                      {"rGpr", NetValue(static_cast<std::int32_t>(RoundStyle::OneMacht))}}));
        Seconds(3.5f);
        ASSERT_NO_FATAL_FAILURE(Join(1));
        Seconds(3.5f);
        ASSERT_NO_FATAL_FAILURE(Join(2));
        Seconds(3.5f);
        const auto team = [this](int i) {
            return Get<int>(i, [] { return static_cast<int>(kx_Extensions::GetPlayerTeam(Net().LocalPlayer())); });
        };
        ASSERT_EQ(team(0), 1);
        ASSERT_EQ(team(1), 2);
        ASSERT_EQ(team(2), 1);
        // Every client records the chat and radio events that reach it.
        received.assign(3, {});
        for (int i = 0; i < 3; ++i)
            Do(i, [this, i] {
                auto* recorder = engine::GameObject::Create("Event Recorder")->AddComponent<EventRecorder>();
                recorder->codes = &received[static_cast<std::size_t>(i)];
            });
    }
    static kx_RoomChat& Chat() { return *dynamic_cast<kx_RoomChat*>(kx_RoomChatBase::Instance()); }
    static RadioCommandsManager& Radio() { return *RadioCommandsManager::Instance(); }
    std::vector<std::string> Lines(int i) {
        return Get<std::vector<std::string>>(i, [] { return Chat().messages; });
    }
    bool Has(int i, const std::string& line) {
        for (const std::string& l : Lines(i))
            if (l == line) return true;
        return false;
    }
    int Received(int i, std::uint8_t code) {
        int n = 0;
        for (std::uint8_t c : received[static_cast<std::size_t>(i)]) n += c == code;
        return n;
    }
    void Say(int i, kx_RoomChat::MessageTarget target, const std::string& text) {
        Do(i, [target, text] {
            Chat().messageTarget = target;
            Chat().SetChat(text);
        });
        Steps(5);
    }
    // Filled on the clients' threads by their recorders; the vectors outlive the clients.
    std::vector<std::vector<std::uint8_t>> received;
};

TEST_F(ChatRadioTest, TeamLinesReachOnlyTeamMatesWithTheSendersName) {
    Say(0, kx_RoomChat::MessageTarget::Team, "hi");
    EXPECT_TRUE(Has(0, "[TEAM] [Bob]:hi"));
    EXPECT_TRUE(Has(2, "[TEAM] [Bob]:hi"));
    EXPECT_EQ(Received(1, EventCodes::Chat), 0) << "a team line never reaches an enemy's client";
    EXPECT_EQ(Lines(1).size(), 1u);  // only the welcome line

    // An empty nickname shows as the actor number; a line to all reaches everyone.
    Say(2, kx_RoomChat::MessageTarget::All, "yo");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Has(i, "[ALL] [Player 3]:yo")) << i;

    // The name is the sender's own, whatever the payload claims; typed markup is neutralised.
    Do(1, [] {
        NetHashtable data{{"sender", NetValue(engine::net::PlayerRef{1})},
                          {"target", NetValue(static_cast<std::int32_t>(0))},
                          {"chat", NetValue("<color=red>x</color>")}};
        kx_RoomNetwork::Instance()->SendDataOverNetwork(EventCodes::Chat, data);
    });
    Steps(5);
    const std::vector<std::string> lines = Lines(0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("[ALL] [p1]:", 0), 0u) << lines.back();
    EXPECT_EQ(lines.back().find("<color=red>"), std::string::npos) << lines.back();

    // A team line sent to everybody (as an older client would) is still dropped by an enemy.
    Do(2, [] {
        kx_RoomNetwork::Instance()->SendDataOverNetwork(EventCodes::Chat, {{"target", NetValue(static_cast<std::int32_t>(1))},
                                                                           {"chat", NetValue("secret")}});
    });
    Steps(5);
    for (const std::string& line : Lines(1)) EXPECT_EQ(line.find("secret"), std::string::npos);
    EXPECT_TRUE(Has(0, "[TEAM] [Player 3]:secret"));
}

TEST_F(ChatRadioTest, TheNinthLineLeavesTheSevenNewestOldestFirst) {
    for (int n = 1; n <= 9; ++n) Say(1, kx_RoomChat::MessageTarget::All, "m" + std::to_string(n));
    std::vector<std::string> expected;
    for (int n = 3; n <= 9; ++n) expected.push_back("[ALL] [p1]:m" + std::to_string(n));
    EXPECT_EQ(Lines(2), expected);
    std::string label;
    for (const std::string& line : expected) label += line + "\n";
    EXPECT_EQ(Get<std::string>(2, [] { return Chat().chatText->text(); }), label);
    // Shown on each line, faded out 10 s after the last.
    EXPECT_GT(Get<float>(2, [] { return Chat().chatText->tintColor().a; }), 0.9f);
    Seconds(12.5f);
    EXPECT_LT(Get<float>(2, [] { return Chat().chatText->tintColor().a; }), 0.1f);
}

TEST_F(ChatRadioTest, ARadioCommandPlaysForTeamMatesAndPostsAYellowTeamLine) {
    Do(0, [] { Radio().SelectCommand(1); });
    Steps(5);
    EXPECT_EQ(Received(2, EventCodes::RadioCommand), 1);
    EXPECT_EQ(Received(1, EventCodes::RadioCommand), 0);
    EXPECT_EQ(Received(0, EventCodes::RadioCommand), 0);
    const auto playing = [this](int i) {
        return Get<std::string>(i, [] {
            const auto& shots = Radio().audioSource->oneShots();
            return shots.empty() ? std::string() : shots.back().clip->name();
        });
    };
    EXPECT_EQ(playing(0), "radio_enemy_spotted");
    EXPECT_EQ(playing(2), "radio_enemy_spotted");
    EXPECT_EQ(playing(1), "");
    EXPECT_TRUE(Has(2, "[TEAM] [Bob]:<color=yellow>Enemy spotted!</color>"));

    // Alone in Team2: no 125 is raised, the voice plays here and the yellow line still posts.
    Do(1, [] { Radio().SelectCommand(2); });
    Steps(5);
    EXPECT_EQ(Received(0, EventCodes::RadioCommand) + Received(2, EventCodes::RadioCommand), 1);
    EXPECT_EQ(playing(1), "radio_follow_me");
    EXPECT_TRUE(Has(1, "[TEAM] [p1]:<color=yellow>Follow me!</color>"));
    EXPECT_FALSE(Has(0, "[TEAM] [p1]:<color=yellow>Follow me!</color>"));

    // A received name that is none of the wheel's own voices plays nothing.
    Seconds(1.5f);
    Do(0, [] {
        engine::net::RaiseEventOptions options;
        options.targetActors = {3};
        Net().RaiseEvent(EventCodes::RadioCommand, NetValue("../radio_need_backup"), options, {});
    });
    Steps(5);
    EXPECT_EQ(playing(2), "");
}

TEST_F(ChatRadioTest, TheTouchAreaSendsTheLastSectorAndNothingDuringTheCoolDown) {
    // The wheel's points in front of a camera, so the pointer can find the sectors on the screen.
    Do(0, [] {
        auto* eye = engine::GameObject::Create("Wheel Camera")->AddComponent<engine::Camera>();
        eye->transform()->SetPosition({0, 100, 0});
        Radio().playerCamera = eye;
        const auto dot = [](engine::Vector3 at) {
            engine::Transform* t = engine::GameObject::Create("Wheel Dot")->transform();
            t->SetPosition(at);
            return t;
        };
        Radio().dots[0] = dot({0, 100, 10});
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * 0.785398f;
            Radio().dots[static_cast<std::size_t>(i + 1)] = dot({3 * std::cos(a), 100 + 3 * std::sin(a), 10});
        }
    });
    const auto screenOf = [this](engine::Vector3 world) {
        return Get<engine::Vector2>(0, [world] {
            const engine::Vector3 s = Radio().playerCamera->WorldToScreenPoint(world);
            return engine::Vector2(s.x, s.y);
        });
    };
    const auto hold = [this](engine::Vector2 at, int frames) {
        Do(0, [at] {
            engine::Input::system().MoveMouseTo(at);
            engine::ui::PointerEventData data;
            engine::FindObjectOfType<RadioMobile>(true)->OnPointerDown(data);
        });
        Steps(frames);
    };
    const auto release = [this] {
        Do(0, [] {
            engine::ui::PointerEventData data;
            engine::FindObjectOfType<RadioMobile>(true)->OnPointerUp(data);
        });
        Steps(5);
    };
    // Never inside a sector: the first release sends sector 0.
    hold(screenOf({0, 130, 10}), 3);
    EXPECT_TRUE(Get<bool>(0, [] { return Radio().m_WheelEnabled; }));
    release();
    EXPECT_FALSE(Get<bool>(0, [] { return Radio().m_WheelEnabled; }));
    EXPECT_TRUE(Has(2, "[TEAM] [Bob]:<color=yellow>Need backup!</color>"));

    // During the cool-down a release closes the wheel and sends nothing.
    const std::size_t before = Lines(2).size();
    hold(screenOf({0, 130, 10}), 3);
    release();
    EXPECT_EQ(Lines(2).size(), before);
    EXPECT_EQ(Received(2, EventCodes::RadioCommand), 1);

    // After it, the pointer picks sector 3 (between rim points 4 and 5), then leaves the wheel: sector 3 is sent.
    Seconds(3.5f);
    hold(screenOf({-2.0f, 100.8f, 10}), 3);
    EXPECT_EQ(Get<int>(0, [] { return Radio().Index; }), 3);
    hold(screenOf({0, 130, 10}), 3);
    release();
    EXPECT_TRUE(Has(2, "[TEAM] [Bob]:<color=yellow>Hold this position!</color>"));
    EXPECT_EQ(Received(2, EventCodes::RadioCommand), 2);
}

// The wheel of Depot's HUD under a real finger: it goes down on the radio button, moves over a
// sector and lifts; the sector comes from the HUD camera's screen positions of the wheel's dots.
TEST_F(ChatRadioTest, AFingerLiftedOverASectorOfTheHudWheelSendsThatCommand) {
    // Where the HUD draws an object (its canvas lays out in screen pixels), found without the wheel's camera.
    const auto drawnAt = [this](const std::string& name) {
        return Get<engine::Vector2>(0, [name] {
            engine::GameObject* object = engine::GameObject::Find(name);
            return object ? engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, object->transform()->position())
                          : engine::Vector2(-1, -1);
        });
    };
    ASSERT_TRUE(Get<bool>(0, [] { return Radio().playerCamera.get() != nullptr; })) << "the HUD gives the wheel its camera";
    const engine::Vector2 button = drawnAt("Radio Button");
    const auto dot = [this](int i) {
        return Get<engine::Vector2>(0, [i] {
            return engine::ui::RectTransformUtility::WorldToScreenPoint(
                nullptr, Radio().dots[static_cast<std::size_t>(i)]->position());
        });
    };
    const auto press = [this](engine::Vector2 at) {
        Do(0, [at] { engine::Input::system().BeginTouch(0, at); });
        Steps(2);
    };
    const auto move = [this](engine::Vector2 to) {
        Do(0, [to] { engine::Input::system().MoveTouch(0, to); });
        Steps(3);
    };
    const auto lift = [this] {
        Do(0, [] { engine::Input::system().EndTouch(0); });
        Steps(5);
    };
    const auto playing = [this](int i) {
        return Get<std::string>(i, [] {
            const auto& shots = Radio().audioSource->oneShots();
            return shots.empty() ? std::string() : shots.back().clip->name();
        });
    };
    press(button);
    EXPECT_TRUE(Get<bool>(0, [] { return Radio().m_WheelEnabled; })) << "the finger holds the radio button";
    // Sector 5 lies between rim points 6 and 7: a point inside its triangle, a third of the way out.
    const engine::Vector2 inside = (dot(0) * 4.0f + dot(6) + dot(7)) / 6.0f;
    move(inside);
    EXPECT_EQ(Get<int>(0, [] { return Radio().Index; }), 5);
    lift();
    EXPECT_FALSE(Get<bool>(0, [] { return Radio().m_WheelEnabled; }));
    EXPECT_EQ(Received(2, EventCodes::RadioCommand), 1);
    EXPECT_EQ(Received(1, EventCodes::RadioCommand), 0);
    EXPECT_EQ(playing(2), content::hud::kRadioCommands[5].clip);
    EXPECT_TRUE(Has(2, "[TEAM] [Bob]:<color=yellow>Negative!</color>"));
    EXPECT_FALSE(Has(1, "[TEAM] [Bob]:<color=yellow>Negative!</color>"));

    // After the cool-down a finger that never leaves the button sends the last sector again.
    Seconds(3.5f);
    press(button);
    move(button + engine::Vector2(0, 4));
    EXPECT_EQ(Get<int>(0, [] { return Radio().Index; }), 5);
    lift();
    EXPECT_EQ(Received(2, EventCodes::RadioCommand), 2);
    EXPECT_EQ(Received(1, EventCodes::RadioCommand), 0);
}

}  // namespace
