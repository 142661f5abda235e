#pragma once
// The client's side of a connection to the room server: encoded messages out,
// encoded messages in. The in-process transport and a network transport both
// implement it; the client API sees nothing else of them.

#include <vector>

#include "platform/net/Packet.h"

namespace engine::net {

class ClientTransport {
public:
    virtual ~ClientTransport() = default;
    // Hands one encoded message to the server side (never delivers anything
    // back inside the call).
    virtual void Send(const Packet& message, bool reliable) = 0;
    // Appends the messages that have arrived by the client's clock `now`
    // (seconds), in the order the server sent them.
    virtual void Receive(double now, std::vector<Packet>& out) = 0;
    // False once the connection is gone (closed by either side); messages
    // that arrived before stay receivable.
    virtual bool connected() const = 0;
    // Ends the connection from the client's side.
    virtual void Close() = 0;
};

}  // namespace engine::net
