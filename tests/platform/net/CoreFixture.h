#pragma once
// Drives the server core directly: each peer sends encoded operations and
// reads back the decoded messages the core sent it.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <set>

#include "platform/net/MessageCodec.h"
#include "platform/net/ServerCore.h"

namespace nettest {

using namespace engine::net;

class RecordingOutput : public IServerOutput {
public:
    void Send(ConnectionId to, const Packet& packet, bool) override { inbox[to].push_back(packet); }
    void Close(ConnectionId c) override { closed.insert(c); }
    std::map<ConnectionId, std::deque<Packet>> inbox;
    std::set<ConnectionId> closed;
};

class CoreFixture;

class TestPeer {
public:
    TestPeer(CoreFixture& f, ConnectionId id) : f_(f), id_(id) {}
    ConnectionId id() const { return id_; }

    template <class Op>
    void Send(const Op& op);

    // The next message of kind M, skipping others before it; nothing when none.
    template <class M>
    std::optional<M> Next();
    // Kinds of all waiting messages, in order (does not consume).
    std::vector<MessageKind> Kinds() const;
    std::size_t Pending() const;
    void Clear();

private:
    CoreFixture& f_;
    ConnectionId id_;
};

class CoreFixture : public ::testing::Test {
public:
    CoreFixture() : CoreFixture(ServerOptions{}) {}
    // A core with these options (its log goes to `logs`).
    explicit CoreFixture(ServerOptions options)
        : core(output, [&] {
              options.log = [this](std::string_view l) { logs.emplace_back(l); };
              return options;
          }()) {}

    TestPeer Connect(const std::string& nick, const std::string& userId = {}, const std::string& version = "1.0") {
        TestPeer p(*this, core.Open());
        p.Send(AuthenticateOp{version, "eu", nick, userId.empty() ? nick : userId, {}});
        EXPECT_TRUE(p.Next<AuthResultMsg>().value_or(AuthResultMsg{}).ok);
        return p;
    }
    // Connects and creates (first) or joins a room by name.
    TestPeer InRoom(const std::string& nick, const std::string& room, WireRoomOptions options = {}) {
        TestPeer p = Connect(nick);
        JoinRoomOp op;
        op.name = room;
        op.createIfMissing = true;
        op.options = options;
        p.Send(op);
        EXPECT_TRUE(p.Next<JoinedRoomMsg>().has_value()) << nick << " did not get into " << room;
        return p;
    }

    RecordingOutput output;
    ServerCore core;
    std::vector<std::string> logs;
};

template <class Op>
void TestPeer::Send(const Op& op) {
    auto bytes = EncodeBytes(op);
    f_.core.Receive(id_, bytes);
    f_.core.Advance(f_.core.Now());  // a transport's service tick after each message
}

template <class M>
std::optional<M> TestPeer::Next() {
    auto& q = f_.output.inbox[id_];
    while (!q.empty()) {
        Packet p = q.front();
        q.pop_front();
        WireReader r(*p);
        MessageKind kind;
        std::string error;
        if (!ReadHeader(r, kind, error)) {
            ADD_FAILURE() << "server sent a bad header: " << error;
            continue;
        }
        if (kind != M::kKind) continue;
        M m;
        if (!DecodeBody(r, m, error)) {
            ADD_FAILURE() << "server sent a bad message: " << error;
            return std::nullopt;
        }
        return m;
    }
    return std::nullopt;
}

inline std::vector<MessageKind> TestPeer::Kinds() const {
    std::vector<MessageKind> kinds;
    for (auto& p : f_.output.inbox[id_]) kinds.push_back(static_cast<MessageKind>((*p)[2]));
    return kinds;
}
inline std::size_t TestPeer::Pending() const { return f_.output.inbox[id_].size(); }
inline void TestPeer::Clear() { f_.output.inbox[id_].clear(); }

}  // namespace nettest
