/*
 * Runs a websocketpp server whose handlers all execute on one I/O thread, while callers script it
 * and inspect it from their own. The handlers keep the set of open connections and log requested
 * paths and received messages, all under one mutex. Work that starts with the caller, such as
 * broadcasting or closing, is posted to the I/O thread, so those calls return before anything has
 * been sent. The destructor uses the same route to shut the server down and then joins the thread.
 */
#include "platform/web/testing/FixtureWebSocketServer.h"

#include <websocketpp/config/asio_no_tls.hpp>
#include <websocketpp/server.hpp>

#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace engine {
namespace testing {

using Server = websocketpp::server<websocketpp::config::asio>;

struct FixtureWebSocketServer::State {
    Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    Responder responder;
    bool refuse = false;
    std::vector<std::string> received;
    std::vector<std::string> paths;
    // Handles are weak pointers and have no ordering of their own; owner_less orders them by
    // control block, which stays stable even after a connection has expired.
    std::set<websocketpp::connection_hdl, std::owner_less<websocketpp::connection_hdl>> open;
};

FixtureWebSocketServer::FixtureWebSocketServer() : state_(new State) {
    State* state = state_.get();
    Server& server = state->server;
    server.clear_access_channels(websocketpp::log::alevel::all);
    server.clear_error_channels(websocketpp::log::elevel::all);
    server.init_asio();
    server.set_reuse_addr(true);
    // Runs before the handshake is answered. The path is logged even when the connection is then
    // refused, so requestedPaths() can be longer than the number of connections that ever opened.
    server.set_validate_handler([state](websocketpp::connection_hdl hdl) {
        std::error_code ec;
        auto connection = state->server.get_con_from_hdl(hdl, ec);
        std::lock_guard<std::mutex> lock(state->mutex);
        if (!ec) state->paths.push_back(connection->get_resource());
        if (state->refuse && !ec) connection->set_status(websocketpp::http::status_code::forbidden);
        return !state->refuse;
    });
    server.set_open_handler([state](websocketpp::connection_hdl hdl) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->open.insert(hdl);
    });
    server.set_close_handler([state](websocketpp::connection_hdl hdl) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->open.erase(hdl);
    });
    // A refused or broken handshake ends here without having opened, in which case the erase finds
    // nothing and does no harm.
    server.set_fail_handler([state](websocketpp::connection_hdl hdl) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->open.erase(hdl);
    });
    server.set_message_handler([state](websocketpp::connection_hdl hdl, Server::message_ptr message) {
        const std::string text = message->get_payload();
        Responder responder;
        {
            // The message is logged before any reply goes out, so a client that has its reply will
            // find the message in received(). The responder is copied and called outside the lock,
            // which lets it call received() or SetResponder itself.
            std::lock_guard<std::mutex> lock(state->mutex);
            state->received.push_back(text);
            responder = state->responder;
        }
        // Without a responder the text is echoed; a responder that returns an empty list sends
        // nothing back.
        const std::vector<std::string> replies = responder ? responder(text) : std::vector<std::string>{text};
        for (const auto& reply : replies) {
            std::error_code ec;
            state->server.send(hdl, reply, websocketpp::frame::opcode::text, ec);
        }
    });
    std::error_code ec;
    // Port 0 asks the system for a free port, which is read back from the bound endpoint just
    // below.
    server.listen(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0), ec);
    if (ec) throw std::runtime_error("fixture websocket server cannot listen: " + ec.message());
    state->port = server.get_local_endpoint(ec).port();
    server.start_accept(ec);
    if (ec) throw std::runtime_error("fixture websocket server cannot accept: " + ec.message());
    // The accept started above gives run() work to wait for; with nothing pending it would return
    // at once.
    state->thread = std::thread([state] { state->server.run(); });
}

// Must not run on the I/O thread, for instance from a responder, since a thread cannot join
// itself. The posted task may use the raw state pointer because the join finishes before State is
// destroyed.
FixtureWebSocketServer::~FixtureWebSocketServer() {
    State* state = state_.get();
    state->server.get_io_service().post([state] {
        std::error_code ec;
        state->server.stop_listening(ec);
        std::set<websocketpp::connection_hdl, std::owner_less<websocketpp::connection_hdl>> open;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            // The set is copied so that the mutex is not held while closing: the close and fail
            // handlers take the same mutex and change the same set.
            open = state->open;
        }
        for (const auto& hdl : open) state->server.close(hdl, websocketpp::close::status::going_away, "", ec);
        // Makes run() return, which is what lets the join below finish.
        state->server.stop();
    });
    if (state->thread.joinable()) state->thread.join();
}

int FixtureWebSocketServer::port() const { return state_->port; }

std::string FixtureWebSocketServer::Url(const std::string& path) const {
    return "ws://127.0.0.1:" + std::to_string(state_->port) + path;
}

void FixtureWebSocketServer::SetResponder(Responder responder) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Takes effect from the next message handled; an empty responder brings the echo back.
    state_->responder = std::move(responder);
}

void FixtureWebSocketServer::RefuseHandshakes(bool refuse) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->refuse = refuse;
}

void FixtureWebSocketServer::Broadcast(const std::string& text) {
    State* state = state_.get();
    // The recipients are the connections open when this task runs, not those open when Broadcast
    // was called.
    state->server.get_io_service().post([state, text] {
        std::lock_guard<std::mutex> lock(state->mutex);
        for (const auto& hdl : state->open) {
            std::error_code ec;
            state->server.send(hdl, text, websocketpp::frame::opcode::text, ec);
        }
    });
}

void FixtureWebSocketServer::CloseAll(int code, const std::string& reason) {
    State* state = state_.get();
    state->server.get_io_service().post([state, code, reason] {
        std::set<websocketpp::connection_hdl, std::owner_less<websocketpp::connection_hdl>> open;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            open = state->open;
        }
        for (const auto& hdl : open) {
            std::error_code ec;
            // A connection leaves the open set only when its close or fail handler runs, so
            // openConnections() may still count it for a while after CloseAll.
            state->server.close(hdl, static_cast<websocketpp::close::status::value>(code), reason, ec);
        }
    });
}

std::vector<std::string> FixtureWebSocketServer::received() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->received;
}

std::vector<std::string> FixtureWebSocketServer::requestedPaths() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->paths;
}

std::size_t FixtureWebSocketServer::openConnections() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->open.size();
}

}  // namespace testing
}  // namespace engine
