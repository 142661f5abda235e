#pragma once

namespace engine {

// Something the web client drives once per Poll on the client's thread
// (websockets, outside-service stand-ins). Attach through a weak_ptr.
class Pollable {
public:
    virtual ~Pollable() = default;
    virtual void Poll() = 0;
};

}  // namespace engine
