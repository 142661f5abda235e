/*
 * Defines the matchmaking flag, a separate copy per thread, starting false.
 */
#include "progression/ranks/CompetitiveStaticData.h"

namespace Vantor {
thread_local bool CompetitiveStaticData::IsCompetitiveMatchmaking = false;
}
