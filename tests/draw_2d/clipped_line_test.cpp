/*
 * Draws single lines with ZR_Draw_Clipped_2D_Line on a 10 x 10 device and checks what reaches the
 * device-level polyline actions: end points, depths and colours, or no call at all. Each test
 * builds a strip_test::Fixture, redirects the actions it expects with strip_test::capture, draws,
 * and then reads the shared calls() log. Points are compared by position, so it matters which end
 * a line is drawn from as well as where it is cut.
 */
#include "draw_2d/strip_capture.h"

#include <zorvi/draw_2d.h>

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace {

using enum ZK_Action_Id;
using strip_test::calls;

struct Line_Case {
    ZK_Point start, end;
    ZK_Point_D drawn_start, drawn_end; // both at depth 0 unless they are the given ends
};

class ClippedLine : public testing::TestWithParam<Line_Case> {};

TEST_P(ClippedLine, CutsToTheWindowFromTheNearEnd) {
    strip_test::Fixture f({10, 10});
    strip_test::capture<draw_dc_polyline>(*f.device);
    Line_Case const& c = GetParam();
    ZR_Draw_Clipped_2D_Line(f.device, &f.rendition, &c.start, &c.end, nullptr, nullptr, false);
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_EQ(calls()[0].points, (std::vector<ZK_Point_D>{c.drawn_start, c.drawn_end}));
}

// The first line enters the window 10 of its 20 units along and keeps its direction; the third
// enters 1000 of 1009 units along and comes out with its ends swapped. An end that is not moved
// keeps its depth, like the 4 of (9, 5, 4), while a cut end gets 0 here even where both given
// depths are 3.
INSTANTIATE_TEST_SUITE_P(Window0To9, ClippedLine,
                         testing::Values(Line_Case{{-10, 5, 3}, {10, 5, 3}, {0, 5, 0}, {9, 5, 0}},
                                         Line_Case{{10, 5, 3}, {-10, 5, 3}, {9, 5, 0}, {0, 5, 0}},
                                         // Entering far along the segment: it is cut from the other end.
                                         Line_Case{{-1000, 5, 0}, {9, 5, 4}, {9, 5, 4}, {0, 5, 0}},
                                         // The x and y entries tie: the left edge stays.
                                         Line_Case{{-5, -5, 0}, {5, 5, 2}, {0, 0, 0}, {5, 5, 2}},
                                         Line_Case{{2, 3, 1}, {4, 5, 2}, {2, 3, 1}, {4, 5, 2}}));

TEST(ClippedLineDepth, ClippedEndsTakeTheSegmentsDepthOnlyWithADepthBuffer) {
    ZK_Point const start{-10, 5, 0};
    ZK_Point const end{10, 5, 20};
    for (int depth_bits : {0, 24}) {
        // The loop does not clear calls() itself, so the size of 1 on the second pass relies on
        // the fixture or the capture starting with an empty log.
        strip_test::Fixture f({10, 10}, depth_bits);
        strip_test::capture<draw_dc_polyline>(*f.device);
        ZR_Draw_Clipped_2D_Line(f.device, &f.rendition, &start, &end, nullptr, nullptr, false);
        ASSERT_EQ(calls().size(), 1U);
        // The cut at x = 0 lies halfway from -10 to 10, so the depth is halfway from 0 to 20.
        EXPECT_EQ(calls()[0].points[0].z, depth_bits ? 10.0 : 0.0);
    }
}

TEST(ClippedLineColors, ColouredEndsAreTruncatedAndGoToTheGouraudLine) {
    strip_test::Fixture f({10, 10});
    strip_test::capture<draw_dc_polyline, draw_dc_gouraud_polyline>(*f.device);
    ZK_Point const start{-10, 5, 0};
    ZK_Point const end{10, 5, 0};
    ZK_RGB32 const c0{0, 255, 0, 255};
    ZK_RGB32 const c1{255, 0, 0, 255};
    ZR_Draw_Clipped_2D_Line(f.device, &f.rendition, &start, &end, &c0, &c1, false);
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_EQ(calls()[0].record, 46);
    // Halfway between 0 and 255 is 127.5, which truncates to 127 in both red and green; rounding
    // would give 128.
    EXPECT_EQ(calls()[0].colors[0], (ZK_RGB32{127, 127, 0, 255}));
    // A colour for one end alone colours both.
    using Ends = std::pair<ZK_RGB32 const*, ZK_RGB32 const*>;
    for (auto const& [first, second] : {Ends{&c0, nullptr}, Ends{nullptr, &c0}}) {
        calls().clear();
        ZR_Draw_Clipped_2D_Line(f.device, &f.rendition, &start, &end, first, second, false);
        ASSERT_EQ(calls().size(), 1U);
        EXPECT_EQ(calls()[0].colors, (std::vector<ZK_RGB32>{c0, c0}));
    }
}

TEST(ClippedLineDrops, MissesAndEndsThatAreNotFinite) {
    strip_test::Fixture f({10, 10});
    strip_test::capture<draw_dc_polyline>(*f.device);
    float const nan = std::numeric_limits<float>::quiet_NaN();
    ZK_Point const cases[][2] = {{{-10, -5, 0}, {20, -5, 0}}, // below the window
                                 {{nan, 5, 0}, {5, 5, 0}},    // not a number
                                 {{5, 5, 0}, {5, nan, 0}},
                                 {{5, 5, nan}, {6, 5, 0}},
                                 {{-std::numeric_limits<float>::infinity(), 5, 0}, {5, 5, 0}}};
    for (auto const& c : cases)
        ZR_Draw_Clipped_2D_Line(f.device, &f.rendition, &c[0], &c[1], nullptr, nullptr, false);
    EXPECT_TRUE(calls().empty());
    ZK_DCI_Point const a{-5, 2, 0}, b{20, 2, 0};
    // The log is still empty here, so the count of 1 belongs to this line alone. It proves that
    // the capture works, without which the empty log above would mean nothing, and it covers the
    // integer point type.
    ZR_Draw_Clipped_2D_Line(f.device, &f.rendition, &a, &b, nullptr, nullptr, false);
    EXPECT_EQ(calls().size(), 1U);
}

} // namespace
