/*
 * Finds the controller among the object's components on first call and remembers the answer, even
 * null.
 */
#include "player/controller/kx_FirstPersonControllerBase.h"

namespace Vantor {

kx_FirstPersonControllerBase* kx_FirstPersonControllerBase::VantorController() {
    if (!m_controllerLooked) {
        m_controllerLooked = true;
        m_controller = GetComponent<kx_FirstPersonControllerBase>();
    }
    return m_controller.get();
}

}  // namespace Vantor
