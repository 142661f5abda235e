#pragma once
// A local HUD notice: making one raises the event bus's local notification
// with it at once; nothing else is kept.

#include <string>

namespace Vantor {

class VantorLocalNotification {
public:
    std::string Message;
    explicit VantorLocalNotification(std::string message);
};

}  // namespace Vantor
