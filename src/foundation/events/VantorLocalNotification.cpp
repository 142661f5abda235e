/*
 * Fills Message before raising, so listeners on the constructing thread read the finished text.
 */
#include "foundation/events/VantorLocalNotification.h"

#include "foundation/events/kx_EventHandler.h"

namespace Vantor {

VantorLocalNotification::VantorLocalNotification(std::string message) : Message(std::move(message)) {
    kx_EventHandler::onLocalNotification.Raise(*this);
}

}  // namespace Vantor
