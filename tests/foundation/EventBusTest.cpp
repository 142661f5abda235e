// The event bus: owner-tied listeners, isolation of failing listeners,
// subscription counting, the one raise with a result.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "foundation/events/kx_EventHandler.h"

using namespace Vantor;

namespace {
// Checks the rules of the event bus: which listeners a raise calls, in which order, and how a
// subscription ends with its owner. Each test makes owner objects, subscribes callbacks that
// record their calls, and reads the record right after the dispatch, which runs them before it
// returns. The events belong to kx_EventHandler and not to the fixture, and the callbacks hold
// references to the test's local variables. So every test ends by removing its listeners or
// destroying their owners, or a later raise could write to variables that are gone.
class Bus : public ::testing::Test {
protected:
    engine::GameObject* Owner(const char* name) { return engine::GameObject::Create(name); }
    engine::Engine engine{engine::EngineOptions{1, "", false}};
};
}  // namespace

TEST_F(Bus, DestroyedListenerIsNeverCalledAndIsPurged) {
    std::vector<std::string> heard;
    auto* alive = Owner("alive");
    auto* doomed = Owner("doomed");
    kx_EventHandler::onLocalKill.Add(doomed, [&](const KillInfo& k) { heard.push_back("doomed " + k.Killed); });
    kx_EventHandler::onLocalKill.Add(alive, [&](const KillInfo& k) { heard.push_back("alive " + k.Killed); });
    // The owner goes without unsubscribing; its listener has to be dropped on account of the
    // destroyed owner alone.
    engine::DestroyImmediate(doomed);

    KillInfo kill;
    kill.Killed = "bob";
    kx_EventHandler::DispatchLocalKillEvent(kill);
    EXPECT_EQ(heard, (std::vector<std::string>{"alive bob"}));
    // Counted after the raise: the dead entry must be gone from the list, not just passed over.
    EXPECT_EQ(kx_EventHandler::onLocalKill.Count(), 1u);
    kx_EventHandler::RemoveAll(alive);
    EXPECT_FALSE(kx_EventHandler::onLocalKill.HasListeners());
}

TEST_F(Bus, ThrowingListenerIsLoggedAndTheOthersStillRun) {
    engine::LogCapture log;
    auto* owner = Owner("o");
    int later = 0;
    // The throwing listener subscribes first, so a raise that stopped at the exception would leave
    // the second one uncalled and the sum at 0.
    kx_EventHandler::onLocalPlayerFire.Add(owner, [](int) { throw std::runtime_error("boom"); });
    kx_EventHandler::onLocalPlayerFire.Add(owner, [&](int id) { later += id; });
    kx_EventHandler::DispatchLocalPlayerFire(7);
    EXPECT_EQ(later, 7);
    EXPECT_EQ(log.Count("boom", static_cast<int>(engine::LogType::Error)), 1);
    kx_EventHandler::RemoveAll(owner);
}

TEST_F(Bus, TwiceSubscribedIsCalledTwiceAndOneRemovalRemovesOne) {
    auto* owner = Owner("o");
    int calls = 0;
    // Both subscriptions have the same owner and the same body, so only the id returned here can
    // tell them apart.
    auto first = kx_EventHandler::onRoundEnd.Add(owner, [&] { ++calls; });
    kx_EventHandler::onRoundEnd.Add(owner, [&] { ++calls; });
    kx_EventHandler::DispatchRoundEndEvent();
    EXPECT_EQ(calls, 2);
    kx_EventHandler::onRoundEnd.Remove(first);
    kx_EventHandler::DispatchRoundEndEvent();
    // 2 + 1 = 3. Had the removal taken both, the count would have stayed at 2.
    EXPECT_EQ(calls, 3);
    kx_EventHandler::RemoveAll(owner);
}

TEST_F(Bus, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    auto* owner = Owner("o");
    std::vector<int> order;
    kx_ListenerId second = 0;
    kx_EventHandler::onGamePause.Add(owner, [&](bool) {
        order.push_back(1);
        // Adds one more listener each time it runs, in the middle of the raise that called it.
        kx_EventHandler::onGamePause.Add(owner, [&](bool) { order.push_back(3); });
    });
    second = kx_EventHandler::onGamePause.Add(owner, [&](bool) { order.push_back(2); });
    kx_EventHandler::DispatchGamePauseEvent(true);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    kx_EventHandler::onGamePause.Remove(second);
    order.clear();
    kx_EventHandler::DispatchGamePauseEvent(false);
    // The first raise added one listener that records 3, and it runs now. This raise adds another,
    // which waits for the next one, so the result is {1, 3} and not {1, 3, 3}.
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    kx_EventHandler::RemoveAll(owner);
}

TEST_F(Bus, ListenerRemovedDuringARaiseIsStillCalledInItUnlessItsOwnerIsDestroyed) {
    auto* owner = Owner("o");
    auto* doomed = Owner("doomed");
    std::vector<int> order;
    // Captured by reference, because the id exists only once the second listener is added, after
    // the callback that uses it.
    kx_ListenerId second = 0;
    kx_EventHandler::onLocalPlayerFire.Add(owner, [&](int) {
        order.push_back(1);
        // The second raise gets here again with an id that is already removed; that must change
        // nothing.
        kx_EventHandler::onLocalPlayerFire.Remove(second);
        if (!doomed) return;  // gone after the first raise
        // Listener 3 is removed just as listener 2 is, but its owner is then destroyed as well.
        // That difference decides the result: 2 still runs in this raise and 3 does not.
        kx_EventHandler::onLocalPlayerFire.RemoveAll(doomed);
        engine::DestroyImmediate(doomed);
        // Cleared so that the check above stops the second raise from using a destroyed object.
        doomed = nullptr;
    });
    second = kx_EventHandler::onLocalPlayerFire.Add(owner, [&](int) { order.push_back(2); });
    kx_EventHandler::onLocalPlayerFire.Add(doomed, [&](int) { order.push_back(3); });
    kx_EventHandler::DispatchLocalPlayerFire(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    order.clear();
    kx_EventHandler::DispatchLocalPlayerFire(1);
    EXPECT_EQ(order, (std::vector<int>{1}));
    kx_EventHandler::RemoveAll(owner);
}

// A raise started from a listener works on the list as it stands then; the outer raise keeps its
// own list to the end, and the next raise sees every change once.
TEST_F(Bus, ARaiseInsideAListenerAndChangesInEachKeepTheirOwnLists) {
    auto* owner = Owner("o");
    std::vector<int> order;
    kx_ListenerId second = 0;
    int depth = 0;
    kx_EventHandler::onLocalPlayerFire.Add(owner, [&](int) {
        // Two-digit numbers mark calls made by the inner raise: 11 and 12 there stand against 1
        // and 2 in the outer one.
        order.push_back(depth == 0 ? 1 : 11);
        // Without this return the inner raise would start another one, and so on without end.
        if (depth > 0) return;
        kx_EventHandler::onLocalPlayerFire.Add(owner, [&](int) { order.push_back(4); });
        ++depth;
        kx_EventHandler::DispatchLocalPlayerFire(1);  // sees 1, 2, 3 and the one just added
        --depth;
        kx_EventHandler::onLocalPlayerFire.Remove(second);
        kx_EventHandler::onLocalPlayerFire.Add(owner, [&](int) { order.push_back(5); });
    });
    second = kx_EventHandler::onLocalPlayerFire.Add(owner, [&](int) { order.push_back(depth == 1 ? 12 : 2); });
    kx_EventHandler::onLocalPlayerFire.Add(owner, [&](int) { order.push_back(3); });
    kx_EventHandler::DispatchLocalPlayerFire(1);
    // Traced: the outer raise calls 1, which starts the inner raise with 11, 12, 3 and 4; then the
    // outer one goes on with 2 and 3. Listener 2 is removed by then and 4 and 5 are added, but the
    // outer list does not change.
    EXPECT_EQ(order, (std::vector<int>{1, 11, 12, 3, 4, 2, 3})) << "the outer raise still calls 2 and not 4";
    order.clear();
    // Any depth above 0 makes the first listener record 11 and return, so this raise shows the
    // list without changing it again.
    depth = 5;
    kx_EventHandler::DispatchLocalPlayerFire(1);
    EXPECT_EQ(order, (std::vector<int>{11, 3, 4, 5}));
    // Left are the first listener, 3, 4 and 5; only the second was removed.
    EXPECT_EQ(kx_EventHandler::onLocalPlayerFire.Count(), 4u);
    kx_EventHandler::RemoveAll(owner);
}

TEST_F(Bus, OnAmmoAnswersWithTheLastListenerAndFalseWithoutOne) {
    EXPECT_FALSE(kx_EventHandler::OnAmmo(30, 0, 1));
    auto* owner = Owner("o");
    std::vector<int> seen;
    kx_EventHandler::onAmmoPickUp.Add(owner, [&](int b, int p, int g) {
        seen = {b, p, g};
        return false;
    });
    // Subscribed last and answers true where the first answers false, so the result shows whose
    // answer counts. The values in seen show that the first listener ran all the same.
    kx_EventHandler::onAmmoPickUp.Add(owner, [](int, int, int) { return true; });
    EXPECT_TRUE(kx_EventHandler::OnAmmo(30, 2, 5));
    EXPECT_EQ(seen, (std::vector<int>{30, 2, 5}));
    kx_EventHandler::RemoveAll(owner);
}

TEST_F(Bus, PayloadsPassInTheirOrder) {
    auto* owner = Owner("o");
    std::vector<PlayerState> states;
    int classChanges = 0;
    kx_EventHandler::onLocalPlayerStateChanged.Add(owner, [&](PlayerState from, PlayerState to) { states = {from, to}; });
    kx_EventHandler::onPlayerClassChanged.Add(owner, [&] { ++classChanges; });
    kx_EventHandler::DispatchLocalPlayerStateChange(PlayerState::Running, PlayerState::Sliding);
    // The dispatch takes the new class, but the listener takes no argument: it learns only that a
    // change happened.
    kx_EventHandler::DispatchPlayerClassChange(PlayerClass::Recon);
    EXPECT_EQ(states, (std::vector<PlayerState>{PlayerState::Running, PlayerState::Sliding}));
    EXPECT_EQ(classChanges, 1);
    kx_EventHandler::RemoveAll(owner);
}

// Listeners run by their order key, whatever the order they subscribed in; equal keys keep
// subscription order, and unkeyed listeners come after every keyed one.
TEST_F(Bus, ListenersRunByTheirOrderKeyThenBySubscription) {
    using O = kx_ListenerOrder;
    struct Row {
        // A subscription with no order value goes through the Add overload without a key.
        std::vector<std::pair<const char*, std::optional<O>>> subscriptions;
        std::vector<std::string> called;
    };
    const std::vector<Row> table = {
        {{{"game", O::GameManager}, {"cam", O::KillCam}, {"feed", O::KillFeed}}, {"feed", "cam", "game"}},
        {{{"plain", std::nullopt}, {"hub", O::HudHub}, {"records", O::Records}}, {"records", "hub", "plain"}},
        {{{"hud 1", O::Hud}, {"bots", O::Bots}, {"hud 2", O::Hud}, {"streak", O::KillStreak}},
         {"hud 1", "hud 2", "streak", "bots"}},
    };
    for (const auto& row : table) {
        std::vector<std::string> called;
        std::vector<engine::GameObject*> owners;
        for (const auto& [name, order] : row.subscriptions) {
            owners.push_back(Owner(name));
            // A named copy for the callback to capture by value, as a lambda could not capture a
            // structured binding before C++20.
            const std::string label = name;
            auto callback = [&called, label](const PlayerDied&) { called.push_back(label); };
            if (order)
                kx_EventHandler::onPlayerDied.Add(owners.back(), *order, callback);
            else
                kx_EventHandler::onPlayerDied.Add(owners.back(), callback);
        }
        std::vector<std::string> listed;
        // CallOrder gives the owners as plain objects; the cast holds because every owner here is
        // a GameObject.
        for (const engine::Object* o : kx_EventHandler::onPlayerDied.CallOrder())
            listed.push_back(static_cast<const engine::GameObject*>(o)->name());
        kx_EventHandler::onPlayerDied.Raise(PlayerDied{});
        EXPECT_EQ(called, row.called);
        EXPECT_EQ(listed, row.called);
        for (auto* o : owners) engine::DestroyImmediate(o);
        // No raise comes between the destroys and this check, so listeners of destroyed owners
        // must not count even before a raise drops them. The next row relies on starting with
        // none.
        EXPECT_FALSE(kx_EventHandler::onPlayerDied.HasListeners());
    }
}
