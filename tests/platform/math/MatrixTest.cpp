/*
 * Checks Matrix4x4 by reaching the same result along separate routes: values worked out by hand,
 * quaternion and vector arithmetic, and products of simpler matrices. Matrices act on column
 * vectors, so the rightmost factor of a product applies first. Objects face +Z, whereas the
 * projections expect a view space that looks down -Z.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "platform/math/Matrix4x4.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

TEST(Matrix4x4, ColumnMajorLayout) {
    const Matrix4x4 t = Matrix4x4::Translate(Vector3{1, 2, 3});
    // The flat index is column * 4 + row, so the x translation in row 0, column 3 sits at 12. The
    // two-argument operator takes the row first.
    EXPECT_EQ(t[12], 1.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.m13, 2.0f);
    EXPECT_EQ(t.GetColumn(3), (Vector4{1, 2, 3, 1}));
    EXPECT_EQ(t.GetRow(2), (Vector4{0, 0, 1, 3}));
    EXPECT_EQ(t.transpose().GetRow(3), (Vector4{1, 2, 3, 1}));
    EXPECT_TRUE(Matrix4x4::identity().isIdentity());
}

TEST(Matrix4x4, TrsAppliesScaleThenRotationThenTranslation) {
    const Vector3 pos{5, -1, 2};
    const Quaternion rot = Quaternion::Euler(30, 60, 10);
    const Vector3 scale{2, 3, 0.5f};
    const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}};
    for (const Vector3& p : points) {
        const Vector3 expected = pos + rot * Vector3::Scale(scale, p);
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected));
        // MultiplyPoint agrees with MultiplyPoint3x4 here because the bottom row of a TRS matrix
        // leaves w at 1.
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected));
        // Directions ignore the translation, so pos is absent from the expected value.
        EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(scale, p)));
    }
    const Matrix4x4 composed = Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed[i], m[i], 1e-5f) << i;
    EXPECT_TRUE(Near(m.GetPosition(), pos));
    EXPECT_TRUE(SameRotation(m.rotation(), rot));
    EXPECT_TRUE(Near(m.lossyScale(), scale));
}

TEST(Matrix4x4, InverseRoundTrip) {
    const Matrix4x4 m = Matrix4x4::TRS(Vector3{3, 4, -5}, Quaternion::Euler(-40, 120, 75), Vector3{1.5f, 0.25f, 4});
    const Matrix4x4 inv = m.inverse();
    const Matrix4x4 product = m * inv;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], Matrix4x4::identity()[i], 1e-5f) << i;
    const Vector3 p{7, -2, 0.5f};
    EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    // Rotation and translation leave volume unchanged, so the determinant is the product of the
    // scales, 1.5.
    EXPECT_NEAR(m.determinant(), 1.5f * 0.25f * 4, 1e-4f);
    EXPECT_EQ(Matrix4x4::Scale(Vector3{1, 0, 1}).inverse(), Matrix4x4::zero());  // singular
}

TEST(Matrix4x4, PerspectiveProjectsToOpenGlClipSpace) {
    const float nearZ = 0.3f, farZ = 1000.0f, aspect = 16.0f / 9.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(60, aspect, nearZ, farZ);
    // View space looks down -Z.
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3{0, 0, -nearZ}), Vector3{0, 0, -1}));
    EXPECT_TRUE(Near(p.MultiplyPoint(Vector3{0, 0, -farZ}), Vector3{0, 0, 1}, 1e-3f));
    // The 60 degrees are the full vertical field of view, so half of it gives a half height of
    // about 5.77 at depth 10. Multiplying by the aspect ratio gives the half width, and that
    // corner must land on (1, 1).
    const float halfHeight = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    const Vector3 corner = p.MultiplyPoint(Vector3{halfHeight * aspect, halfHeight, -10});
    EXPECT_NEAR(corner.x, 1, 1e-5f);
    EXPECT_NEAR(corner.y, 1, 1e-5f);
    EXPECT_GT(corner.z, -1);
    EXPECT_LT(corner.z, 1);
    const Vector4 clip = p * Vector4{0, 0, -10, 1};
    // Clip w is the view depth, -z, which is the divisor MultiplyPoint applies.
    EXPECT_NEAR(clip.w, 10, 1e-5f);

    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 0.1f, 100);
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3{4, -2, -0.1f}), Vector3{1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3{0, 0, -100}), Vector3{0, 0, 1}));
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingTheTarget) {
    const Vector3 from{1, 2, 3};
    const Matrix4x4 m = Matrix4x4::LookAt(from, Vector3{1, 2, 10}, Vector3::up());
    // LookAt builds an object-to-world matrix, not a view matrix: the local origin maps to the
    // position passed in.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::zero()), from));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), Vector3::forward()));
    const Matrix4x4 side = Matrix4x4::LookAt(Vector3::zero(), Vector3{5, 0, 0}, Vector3::up());
    EXPECT_TRUE(Near(side.MultiplyVector(Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(Near(side.MultiplyVector(Vector3::up()), Vector3::up()));
}

}  // namespace
}  // namespace engine
