/*
 * Runs one websocket connection on its own I/O thread with websocketpp, over plain TCP or TLS.
 * Open checks the URL, builds the matching transport and starts it; from then on, Send, Close and
 * the destructor post their work to that thread, and the library's callbacks come back as events
 * through the sink. Failures found before the thread starts are returned through the error string,
 * later ones arrive as Error events.
 */
#include "platform/web/detail/WebSocketTransport.h"

#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_client.hpp>
#include <websocketpp/config/asio_no_tls_client.hpp>
#include <websocketpp/uri.hpp>

#include <openssl/ssl.h>

#include <thread>

namespace engine {
namespace {

// 16 * 1024 * 1024 = 16777216 bytes, the largest message accepted from the server.
constexpr std::size_t kMaxMessageBytes = 16u * 1024u * 1024u;
constexpr long kHandshakeTimeoutMs = 10000;

// Config selects the plain or TLS flavour of the library's client; the connection logic is the
// same for both.
template <class Config>
class AsioTransport final : public WebSocketTransport {
public:
    using Client = websocketpp::client<Config>;

    explicit AsioTransport(Sink sink) : sink_(std::move(sink)) {
        // Silences the library's own logging; connection failures reach the owner as events.
        client_.clear_access_channels(websocketpp::log::alevel::all);
        client_.clear_error_channels(websocketpp::log::elevel::all);
        // The I/O service must exist before a connection is created or work is posted.
        client_.init_asio();
        client_.set_open_handshake_timeout(kHandshakeTimeoutMs);
        client_.set_close_handshake_timeout(2000);
        client_.set_max_message_size(kMaxMessageBytes);
        client_.set_open_handler([this](websocketpp::connection_hdl) { Emit(WebSocketEvent::Kind::Open, {}, 0); });
        client_.set_message_handler([this](websocketpp::connection_hdl, typename Client::message_ptr message) {
            // Binary messages are dropped, since the events carry text only.
            if (message->get_opcode() == websocketpp::frame::opcode::text) {
                Emit(WebSocketEvent::Kind::Message, message->get_payload(), 0);
            }
        });
        client_.set_fail_handler([this](websocketpp::connection_hdl hdl) {
            std::error_code ec;
            auto connection = client_.get_con_from_hdl(hdl, ec);
            std::string why = ec ? ec.message() : connection->get_ec().message();
            Emit(WebSocketEvent::Kind::Error, "WebSocket connection failed: " + why, 0);
        });
        client_.set_close_handler([this](websocketpp::connection_hdl hdl) {
            std::error_code ec;
            auto connection = client_.get_con_from_hdl(hdl, ec);
            if (ec) {
                // 1006 is the code the websocket standard reserves for a connection that ended
                // without a close frame; it stands in when the connection can no longer be looked
                // up.
                Emit(WebSocketEvent::Kind::Closed, {}, 1006);
                return;
            }
            Emit(WebSocketEvent::Kind::Closed, connection->get_remote_close_reason(),
                 static_cast<int>(connection->get_remote_close_code()));
        });
    }

    ~AsioTransport() override {
        // The close is posted so that it runs on the I/O thread. stop() then makes run() return
        // without waiting for the peer's closing handshake, which lets the join finish. The
        // transport must not be destroyed from inside its sink, because the I/O thread would be
        // joining itself.
        client_.get_io_service().post([this] {
            std::error_code ec;
            client_.close(handle_, websocketpp::close::status::going_away, "", ec);
            client_.stop();
        });
        // After a failed Start there is no thread: the posted work never runs and there is nothing
        // to join.
        if (thread_.joinable()) thread_.join();
    }

    Client& client() { return client_; }

    bool Start(const std::string& url, const Headers& headers, std::string* error) {
        std::error_code ec;
        auto connection = client_.get_connection(url, ec);
        if (ec) {
            if (error) *error = "WebSocket connection failed: " + ec.message();
            return false;
        }
        for (const auto& [name, value] : headers) connection->append_header(name, value);
        // handle_ is set before the thread starts, so posted work can read it without a lock.
        handle_ = connection->get_handle();
        // The connect has to be queued before run(), which returns at once when it finds no work.
        client_.connect(connection);
        thread_ = std::thread([this] {
            // An exception leaving a thread function would terminate the program, so it becomes an
            // Error event.
            try {
                client_.run();
            } catch (const std::exception& e) {
                Emit(WebSocketEvent::Kind::Error, std::string("WebSocket I/O failed: ") + e.what(), 0);
            }
        });
        return true;
    }

    void Send(std::string text) override {
        // The text moves into the posted task and outlives this call. A failed send is therefore
        // known only later, as an Error event.
        client_.get_io_service().post([this, text = std::move(text)] {
            std::error_code ec;
            client_.send(handle_, text, websocketpp::frame::opcode::text, ec);
            if (ec) Emit(WebSocketEvent::Kind::Error, "WebSocket send failed: " + ec.message(), 0);
        });
    }

    void Close(int code, std::string reason) override {
        client_.get_io_service().post([this, code, reason = std::move(reason)] {
            std::error_code ec;
            client_.close(handle_, static_cast<websocketpp::close::status::value>(code), reason, ec);
        });
    }

private:
    // Called on the I/O thread in every case, so the sink has to do its own locking.
    void Emit(WebSocketEvent::Kind kind, std::string text, int code) {
        WebSocketEvent event;
        event.kind = kind;
        event.text = std::move(text);
        event.code = code;
        sink_(std::move(event));
    }

    Sink sink_;
    Client client_;
    websocketpp::connection_hdl handle_;
    std::thread thread_;
};

using PlainTransport = AsioTransport<websocketpp::config::asio_client>;
using TlsTransport = AsioTransport<websocketpp::config::asio_tls_client>;

}  // namespace

std::unique_ptr<WebSocketTransport> WebSocketTransport::Open(const std::string& url, const Headers& headers,
                                                             Sink sink, std::string* error) {
    websocketpp::uri uri(url);
    if (!uri.get_valid() || (uri.get_scheme() != "ws" && uri.get_scheme() != "wss")) {
        if (error) *error = "Malformed websocket URL";
        return nullptr;
    }
    if (uri.get_secure()) {
        auto transport = std::make_unique<TlsTransport>(std::move(sink));
        const std::string host = uri.get_host();
        // Both TLS handlers must be installed before Start, because creating the connection
        // already asks for the context. They hold the host by value, as they outlive the local
        // uri.
        transport->client().set_tls_init_handler([host](websocketpp::connection_hdl) {
            auto context = std::make_shared<asio::ssl::context>(asio::ssl::context::tls_client);
            // With these versions switched off, TLS 1.2 is the oldest that can be negotiated.
            context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                                 asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                                 asio::ssl::context::no_tlsv1_1);
            // Trust comes from the system's default certificate store. verify_peer makes an
            // unverifiable chain fail the handshake, and the callback below also requires the
            // certificate to match the host.
            context->set_default_verify_paths();
            context->set_verify_mode(asio::ssl::verify_peer);
            context->set_verify_callback(asio::ssl::host_name_verification(host));
            return context;
        });
        transport->client().set_socket_init_handler(
            [host](websocketpp::connection_hdl, asio::ssl::stream<asio::ip::tcp::socket>& stream) {
                // Sends the host name in the TLS handshake, so a server that hosts several names
                // on one address can choose the right certificate.
                SSL_set_tlsext_host_name(stream.native_handle(), host.c_str());
            });
        if (!transport->Start(url, headers, error)) return nullptr;
        return transport;
    }
    auto transport = std::make_unique<PlainTransport>(std::move(sink));
    if (!transport->Start(url, headers, error)) return nullptr;
    return transport;
}

}  // namespace engine
