#include <zorvi/raster/segment_preclip.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr ZK_Int_Rectangle window{0, 99, 0, 49};

template <class Real> class Preclip : public testing::Test {};
using Precisions = testing::Types<float, double>;
TYPED_TEST_SUITE(Preclip, Precisions);

TYPED_TEST(Preclip, HeadAndTailCutWhereTheSegmentCrossesTheLaterBound) {
    using P = ZK_Point_Of<TypeParam>;
    ZK_DCI_Point out{};
    // From beyond the bottom-left corner: the x crossing is at t = 0.1, the y crossing at t = 0.2, which wins.
    P const corner[2] = {{-10, -20, 0}, {90, 80, 100}};
    ZR_Preclip_Head(ZK_Clip::left | ZK_Clip::bottom, window, corner, &out, nullptr, nullptr);
    EXPECT_EQ(out, (ZK_DCI_Point{10, 0, 20}));
    // Equal crossings keep the x one.
    P const diagonal[2] = {{-10, -10, 0}, {10, 10, 0}};
    ZR_Preclip_Head(ZK_Clip::left | ZK_Clip::bottom, window, diagonal, &out, nullptr, nullptr);
    EXPECT_EQ(out, (ZK_DCI_Point{0, 0, 0}));
    // Leaving at the top-right: x crossing at 0.9, y crossing at 0.5.
    P const leaving[2] = {{0, 0, 0}, {110, 98, 0}};
    ZR_Preclip_Tail(ZK_Clip::right | ZK_Clip::top, window, leaving, &out, nullptr, nullptr);
    EXPECT_EQ(out, (ZK_DCI_Point{55, 49, 0}));
    // Code 0 keeps the end itself.
    P const inside[2] = {{2.5, -2.5, 0}, {7, TypeParam(-2.6), 0}};
    ZR_Preclip_Head(0, window, inside, &out, nullptr, nullptr);
    EXPECT_EQ(out, (ZK_DCI_Point{3, -2, 0}));
    ZR_Preclip_Tail(0, window, inside, &out, nullptr, nullptr);
    EXPECT_EQ(out, (ZK_DCI_Point{7, -3, 0}));
}

TYPED_TEST(Preclip, EndsWritesAVisiblePieceOrNothing) {
    using P = ZK_Point_Of<TypeParam>;
    ZK_DCI_Point const untouched{-7, -7, -7};
    struct Case {
        P points[2];
        ZK_Clip_Code codes[2];
        bool visible;
        ZK_DCI_Point first, second;
    };
    Case const cases[] = {
        {{{-50, 10, 0}, {150, 30, 0}}, {ZK_Clip::left, ZK_Clip::right}, true, {0, 15, 0}, {99, 25, 0}},
        {{{5, 5, 0}, {6, 6, 0}}, {0, 0}, true, {5, 5, 0}, {6, 6, 0}},
        // Passes outside the bottom-left corner.
        {{{-20, 10, 0}, {10, -20, 0}}, {ZK_Clip::left, ZK_Clip::bottom}, false, untouched, untouched},
        // Touches the window only at its end: the entry parameter is exactly 1.
        {{{-10, 10, 0}, {0, 60, 0}}, {ZK_Clip::left, ZK_Clip::top}, false, untouched, untouched},
        // Not a number: no piece.
        {{{std::numeric_limits<TypeParam>::quiet_NaN(), 10, 0}, {150, 10, 0}},
         {ZK_Clip::left, ZK_Clip::right},
         false,
         untouched,
         untouched},
    };
    for (Case const& c : cases) {
        ZK_DCI_Point out[2] = {untouched, untouched};
        EXPECT_EQ(ZR_Preclip_Ends(c.codes, window, c.points, out, nullptr, nullptr), c.visible);
        EXPECT_EQ(out[0], c.first);
        EXPECT_EQ(out[1], c.second);
    }
}

TYPED_TEST(Preclip, ColoursAreInterpolatedAndRoundedInEveryChannel) {
    using P = ZK_Point_Of<TypeParam>;
    P const points[2] = {{-25, 0, 0}, {75, 0, 0}}; // enters at t = 0.25
    ZK_RGB32 const colors[2] = {{10, 20, 30, 40}, {20, 40, 60, 80}};
    ZK_RGB32 color{0, 0, 0, 0};
    ZK_DCI_Point out{};
    ZR_Preclip_Head(ZK_Clip::left, window, points, &out, colors, &color);
    EXPECT_EQ(out, (ZK_DCI_Point{0, 0, 0}));
    EXPECT_EQ(color, (ZK_RGB32{13, 25, 38, 50}));

    P const both[2] = {{-25, 0, 0}, {175, 0, 0}}; // enters at 0.125, leaves at 0.62
    ZK_RGB32 const ramp[2] = {{0, 0, 0, 0}, {200, 200, 200, 200}};
    ZK_RGB32 cut[2];
    ZK_Clip_Code const codes[2] = {ZK_Clip::left, ZK_Clip::right};
    ZK_DCI_Point ends[2];
    ASSERT_TRUE(ZR_Preclip_Ends(codes, window, both, ends, ramp, cut));
    EXPECT_EQ(cut[0], (ZK_RGB32{25, 25, 25, 25}));
    EXPECT_EQ(cut[1], (ZK_RGB32{124, 124, 124, 124}));
}

} // namespace
