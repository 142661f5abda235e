/*
 * Defines the ranked match flag, which starts false on every thread.
 */
#include "foundation/config/CompetitiveStaticData.h"

namespace Vantor {
thread_local bool CompetitiveStaticData::IsCompetitiveMatchmaking = false;
}
