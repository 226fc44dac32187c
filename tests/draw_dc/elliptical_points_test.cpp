/*
 * Checks the generator that spreads a given number of points evenly over an elliptical arc, both
 * end points included. Float output keeps the fraction of the centre and rounds the offset from
 * it, while integer output first truncates a float centre.
 */
#include <zorvi/draw_dc/elliptical_points.h>

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

constexpr float pi = std::numbers::pi_v<float>;

TEST(EllipticalPoints, FloatPointsKeepTheCentreFractionAndRoundTheOffsets) {
    struct Case {
        ZK_Point center, radii;
        float start, end, rotation;
        std::vector<ZK_Point> expected;
    };
    // In the fifth case four points over a quarter turn step by 30 degrees: 100 * cos(30) = 86.6
    // rounds to 87. In the last the offset 3 is added to 10.25 and the fraction survives as 13.25.
    Case const cases[] = {
        // A whole turn closes on a copy of its first point; 6.28 counts as a whole turn.
        {{100, 100, 0},
         {10, 10, 0},
         0,
         2 * pi,
         0,
         {{110, 100, 0}, {100, 110, 0}, {90, 100, 0}, {100, 90, 0}, {110, 100, 0}}},
        {{100, 100, 0},
         {10, 10, 0},
         0,
         6.28F,
         0,
         {{110, 100, 0}, {100, 110, 0}, {90, 100, 0}, {100, 90, 0}, {110, 100, 0}}},
        {{0, 0, 0}, {10, 5, 0}, 0, pi, 0, {{10, 0, 0}, {0, 5, 0}, {-10, 0, 0}}},
        {{0, 0, 0}, {10, 5, 0}, 0, pi / 2, pi / 2, {{0, 10, 0}, {-5, 0, 0}}},
        {{0, 0, 0}, {100, 100, 0}, 0, pi / 2, 0, {{100, 0, 0}, {87, 50, 0}, {50, 87, 0}, {0, 100, 0}}},
        {{10.25F, 0, 4}, {3, 3, 0}, 0, pi / 2, 0, {{13.25F, 0, 4}, {10.25F, 3, 4}}},
    };
    for (Case const& c : cases) {
        // The caller provides the storage, and the expected list sets the point count and with it
        // the angle step.
        std::vector<ZK_Point> out(c.expected.size());
        ZR_Generate_Elliptical_Points(c.center, c.radii, c.start, c.end, c.rotation, static_cast<int>(out.size()),
                                      out.data());
        EXPECT_EQ(out, c.expected) << "radii " << c.radii.x << ", " << c.radii.y << " end " << c.end;
    }
}

TEST(EllipticalPoints, IntegerPointsTruncateAFloatCentre) {
    ZK_DCI_Point out[2];
    // Truncation goes towards zero, so -2.5 becomes -2 and z = 7.9 becomes 7. Then x = 10 + 3 =
    // 13.
    ZR_Generate_Elliptical_Points(ZK_Point{10.75F, -2.5F, 7.9F}, ZK_Point{3, 3, 0}, 0, pi / 2, 0, 2, out);
    EXPECT_EQ(out[0], (ZK_DCI_Point{13, -2, 7}));
    EXPECT_EQ(out[1], (ZK_DCI_Point{10, 1, 7}));

    ZK_DCI_Point whole[5];
    ZR_Generate_Elliptical_Points(ZK_DCI_Point{50, 60, 9}, ZK_DCI_Point{20, 10, 0}, 0, 2 * pi, 0, 5, whole);
    EXPECT_EQ(whole[1], (ZK_DCI_Point{50, 70, 9}));
    EXPECT_EQ(whole[2], (ZK_DCI_Point{30, 60, 9}));
    EXPECT_EQ(whole[4], whole[0]);
}

} // namespace
