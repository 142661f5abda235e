#pragma once
// The command line of vantor-roomd.

#include <string>
#include <vector>

#include "platform/netenet/EnetRoomServer.h"

namespace roomd {

struct RoomdOptions {
    engine::net::RoomServerOptions server;
    std::string authUrl;
    bool help = false;
    bool version = false;
    std::string error;  // set when the command line is unusable
};

RoomdOptions ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace roomd
