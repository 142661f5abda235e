/*
 * Confirms that including Math.h alone is enough for quaternion and vector arithmetic.
 */
#include <gtest/gtest.h>

#include "platform/math/Math.h"

namespace engine {
namespace {

TEST(MathSmoke, YawTurnsForwardToRight) {
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
}

}  // namespace
}  // namespace engine
