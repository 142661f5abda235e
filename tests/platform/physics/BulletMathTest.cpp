// A body's pose shifted by its centre of mass is worked out without Bullet's
// product with the identity, and must still give that product's bits: the
// pose is compared with the last one bit for bit, and a flipped sign of zero
// reads as a move.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/physics/detail/BulletMath.h"

using namespace engine::physics_detail;

namespace {

bool SameBits(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof(btTransform)) == 0; }

TEST(BulletMath, AShiftedFrameHasTheBitsOfTheProductWithTheShift) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        btMatrix3x3 basis;
    };
    const Case cases[] = {
        {"turned about three axes", btMatrix3x3(btQuaternion(0.2f, -0.4f, 0.1f, 0.88f))},
        {"a half turn: zeros of both signs", btMatrix3x3(1, 0, 0, 0, -1, -0.0f, 0, 0.0f, -1)},
        {"a negative zero beside positive entries", btMatrix3x3(-0.0f, 0.6f, 0.8f, 1, 0, 0, 0, 0.8f, -0.6f)},
        {"a negative zero beside negative entries", btMatrix3x3(-0.0f, -0.6f, -0.8f, 1, 0, 0, 0, 0.8f, -0.6f)},
        {"a negative zero beside entries of either sign", btMatrix3x3(-0.0f, -0.6f, 0.8f, 1, 0, 0, 0, 0.8f, 0.6f)},
        {"negative zeros only", btMatrix3x3(-0.0f, -0.0f, -0.0f, 1, 0, 0, 0, 1, 0)},
        {"an infinite entry", btMatrix3x3(inf, 0, 0, 0, 1, 0, 0, 0, 1)},
        {"an undefined entry", btMatrix3x3(1, 0, nan, 0, 1, 0, 0, 0, 1)},
    };
    const btVector3 shift(0.13f, -0.07f, 0.21f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const btTransform frame(c.basis, btVector3(3.5f, -1.25f, 40.0f));
        EXPECT_TRUE(SameBits(ShiftedBy(frame, shift), frame * btTransform(btMatrix3x3::getIdentity(), shift)));
    }
}

}  // namespace
