// Competitive settings read by the match, in an offline room.

#include <gtest/gtest.h>

#include "platform/net/NetworkService.h"
#include "progression/battlepass/BattlePassData.h"
#include "progression/ranks/CompetitiveData.h"

using namespace Vantor;

// Follows the competitive flag through a room's life: false outside a room, true while its "rGm"
// property is ELIM, false once the same room switches to FFA.
TEST(Competitive, ModesOfTheCurrentRoom) {
    engine::Engine client{engine::EngineOptions{1, "", false}};
    const CompetitiveData* data = CompetitiveData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->IsCompetitiveMode());  // outside a room
    EXPECT_GT(BattlePassData::Instance()->BaseXP, 0);

    auto& net = engine::net::Network();
    net.SetOfflineMode(true);
    engine::net::RoomOptions options;
    options.customRoomProperties.Set("rGm", engine::net::NetValue("ELIM"));
    ASSERT_TRUE(net.CreateRoom("offline", options));
    // The asserts wait for three ticks, so the test does not rely on the room existing at once.
    for (int i = 0; i < 3; ++i) client.Tick(0.02f);
    ASSERT_TRUE(net.InRoom());
    EXPECT_TRUE(data->IsCompetitiveMode());
    // The same data pointer serves throughout, so the mode must be read afresh at each call.
    net.CurrentRoom()->SetCustomProperties({{"rGm", engine::net::NetValue("FFA")}});
    for (int i = 0; i < 3; ++i) client.Tick(0.02f);
    EXPECT_FALSE(data->IsCompetitiveMode());
}
