/*
 * Checks a table-based arc cosine and the normalization of vectors and planes, above all at their
 * edges. ZR_ACos is held to exact values on table entries and outside the domain, and between
 * entries to the arc cosines on either side. The normalize tests cover a zero length, which leaves
 * the value as it is, and magnitudes whose squares would overflow.
 */
#include <zorvi/math/point.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

TEST(ArcCosine, ReadsTheTableAndClampsOutsideTheDomain) {
    struct Case {
        float cosine, expected;
    };
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const infinity = std::numeric_limits<float>::infinity();
    // Entries are 1 / 250 apart, so 0.5 falls on entry 250 - 125 = 125. Slightly below -1 the
    // result is still pi; from -1.0001 down, above 1 and for NaN it is 0.
    Case const cases[] = {
        {1, 0},          {0, 1.5707964F},         {-1, 3.1415927F}, {0.5F, 1.0471976F}, // an entry, no interpolation
        {1.0000001F, 0}, {-1.00005F, 3.1415927F}, {-1.0001F, 0},                        // the bound itself
        {-2, 0},         {infinity, 0},           {-infinity, 0},   {nan, 0},
    };
    for (Case const& c : cases)
        EXPECT_EQ(ZR_ACos(c.cosine), c.expected) << "cosine " << c.cosine;
}

// Between two entries the result lies between their arc cosines, and it never falls as the cosine does.
TEST(ArcCosine, InterpolatesBetweenNeighbouringEntries) {
    float previous = 0;
    // The stride is smaller than the entry spacing of 0.004, so no gap between entries is skipped.
    for (float cosine = 1; cosine >= -1; cosine -= 0.0037F) {
        float const result = ZR_ACos(cosine);
        double const step = std::floor(250 - 250.0 * cosine);
        float const low = static_cast<float>(std::acos(1 - step / 250));
        // The clamp keeps acos in its domain: a step of 500 would ask for 1 - 501 / 250 = -1.004,
        // which gives NaN.
        float const high = static_cast<float>(std::acos(std::max(-1.0, 1 - (step + 1) / 250)));
        EXPECT_GE(result, low) << "cosine " << cosine;
        EXPECT_LE(result, high) << "cosine " << cosine;
        EXPECT_GE(result, previous) << "cosine " << cosine;
        previous = result;
    }
}

TEST(Normalize, ScalesVectorsAndKeepsZero) {
    struct Case {
        ZK_Vector in, expected;
    };
    Case const cases[] = {
        {{3, 4, 0}, {0.6F, 0.8F, 0}},         {{0, 0, 0}, {0, 0, 0}},
        {{3e10F, 4e10F, 0}, {0.6F, 0.8F, 0}}, // pre-scaled, so the squares stay finite
        {{1e10F, 0, 0}, {1, 0, 0}},           {{0, -3e38F, 3e38F}, {0, -0.70710677F, 0.70710677F}},
    };
    for (Case const& c : cases) {
        ZK_Vector v = c.in;
        v.normalize();
        EXPECT_NEAR(v.x, c.expected.x, 1e-7);
        EXPECT_NEAR(v.y, c.expected.y, 1e-7);
        EXPECT_NEAR(v.z, c.expected.z, 1e-7);
    }
    // These squares exceed the range of double, too. The length is 5e300, so the results are 3 / 5
    // and -4 / 5.
    ZK_Vector_D huge{0, 3e300, -4e300};
    huge.normalize();
    EXPECT_NEAR(huge.y, 0.6, 1e-15);
    EXPECT_NEAR(huge.z, -0.8, 1e-15);
}

TEST(Normalize, ScalesPlanesByTheirNormal) {
    // d is divided by the length of the normal as well, 6 / 2 = 3, so the plane stays where it is.
    ZK_Plane plane{0, 0, 2, 6};
    plane.normalize();
    EXPECT_EQ(plane, (ZK_Plane{0, 0, 1, 3}));

    // With no normal there is no length to divide by, and d has to stay 5.
    ZK_Plane flat{0, 0, 0, 5};
    flat.normalize();
    EXPECT_EQ(flat, (ZK_Plane{0, 0, 0, 5}));

    // A large d alone scales all four first; the result differs only by rounding.
    ZK_Plane_D far{0, 3, 4, 5e10};
    far.normalize();
    EXPECT_NEAR(far.b, 0.6, 1e-15);
    EXPECT_NEAR(far.c, 0.8, 1e-15);
    EXPECT_NEAR(far.d, 1e10, 1e-4);
}

} // namespace
