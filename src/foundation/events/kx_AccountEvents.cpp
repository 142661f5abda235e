/*
 * Gives each thread its own tutorial request list, empty until something subscribes.
 */
#include "foundation/events/kx_AccountEvents.h"

namespace Vantor {

thread_local kx_AccountEvents::TutorialCompletion kx_AccountEvents::askMarkTutorialCompleted{"askMarkTutorialCompleted"};

}  // namespace Vantor
