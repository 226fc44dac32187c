#include "draw_2d/strip_capture.h"
#include "support/counting_hooks.h"
#include "support/pixel_device.h"
#include "support/random.h"

#include <zorvi/draw_2d.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using enum ZK_Action_Id;
using strip_test::calls;
using strip_test::Fixture;
using strip_test::records;

ZK_Point_D as_double(ZK_Point const& p) { return {p.x, p.y, p.z}; }

// A zigzag strip along x: point i at (x0 + 10 i, 20 or 40).
std::vector<ZK_Point> zigzag(int n, float x0 = 5) {
    std::vector<ZK_Point> points;
    for (int i = 0; i < n; ++i)
        points.push_back({x0 + 10.0F * float(i), i % 2 ? 40.0F : 20.0F, 1.0F});
    return points;
}

TEST(Strip2D, GuardBandPassesWholeStripsAndPreclipsOnlyWhatCrossesIt) {
    Fixture f;
    strip_test::capture<draw_2di_polytriangle>(*f.device);

    // Inside the guard band but partly beyond the window: one integer call, unclipped and rounded.
    std::vector<ZK_Point> strip = {{-50.4F, 10, 0}, {20, -30.5F, 0}, {200, 40, 7.5F}, {30, 60, 0}};
    ZR_Standard_Draw_2D_Polytriangle(f.device, &f.rendition, 4, strip.data());
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_EQ(calls()[0].points, (std::vector<ZK_Point_D>{{-50, 10, 0}, {20, -30, 0}, {200, 40, 8}, {30, 60, 0}}));

    // The last point beyond the guard band: the clean triangles go as one run, the one that uses it alone.
    calls().clear();
    strip = zigzag(5);
    strip[4].x = 3e9F;
    ZR_Standard_Draw_2D_Polytriangle(f.device, &f.rendition, 5, strip.data());
    ASSERT_EQ(calls().size(), 2U);
    EXPECT_EQ(calls()[0].points.size(), 4U);
    EXPECT_EQ(calls()[0].points[3], as_double(strip[3]));
    EXPECT_GE(calls()[1].points.size(), 3U);
    for (auto const& p : calls()[1].points)
        EXPECT_LE(p.x, 1 << 30);

    // Wholly beyond one side: nothing at all.
    calls().clear();
    for (auto& p : strip)
        p.x = -2e9F;
    ZR_Standard_Draw_2D_Polytriangle(f.device, &f.rendition, 5, strip.data());
    EXPECT_TRUE(calls().empty());
}

TEST(Strip2D, PointsThatAreNotFiniteDropTheTrianglesThatUseThem) {
    Fixture f;
    strip_test::capture<draw_2di_polytriangle, draw_2di_gouraud_polytriangle>(*f.device);
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        calls().clear();
        std::vector<ZK_Point> strip = zigzag(6);
        strip[0].y = bad;
        ZR_Standard_Draw_2D_Polytriangle(f.device, &f.rendition, 6, strip.data());
        ASSERT_EQ(calls().size(), 1U);
        EXPECT_EQ(calls()[0].points.size(), 5U);
        EXPECT_EQ(calls()[0].points[0], as_double(strip[1]));

        // In the middle of a double strip, no triangle survives the bad point but those before and after it.
        calls().clear();
        std::vector<ZK_Point_D> strip_d;
        for (auto const& p : zigzag(7))
            strip_d.push_back(as_double(p));
        strip_d[3].z = bad;
        ZK_RGB32 const colors[7] = {};
        ZR_Standard_Draw_2DD_Gouraud_Polytriangle(f.device, &f.rendition, 7, strip_d.data(), colors);
        ASSERT_EQ(calls().size(), 2U) << "triangles 1 to 3 use point 3";
        EXPECT_EQ(calls()[0].points.size(), 3U);
        EXPECT_EQ(calls()[1].points[0], (ZK_Point_D{45, 20, 1}));
    }
}

TEST(Strip2DI, RunsAndClippedTrianglesKeepTheOrderOfTheStrip) {
    Fixture f;
    strip_test::capture<draw_dci_polytriangle, draw_dc_polytriangle>(*f.device);
    // Point 3 lies right of the window 0..99: triangles 1, 2 and 3 use it.
    std::vector<ZK_DCI_Point> strip = {{10, 20, 0}, {20, 40, 0}, {30, 20, 0}, {150, 40, 0},
                                       {50, 20, 0}, {60, 40, 0}, {70, 20, 0}};
    ZR_Standard_Draw_2DI_Polytriangle(f.device, &f.rendition, 7, strip.data());
    EXPECT_EQ(records(), (std::vector<int>{13, 11, 11, 11, 13}));
    EXPECT_EQ(calls().front().points.size(), 3U);
    EXPECT_EQ(calls().back().points.front(), (ZK_Point_D{50, 20, 0}));
    for (auto const& call : calls())
        for (auto const& p : call.points)
            EXPECT_LE(p.x, 100.0) << "a clipped piece may reach right + 1, no further";

    // Two points inside are handed on; one point, or two with one outside, are not.
    calls().clear();
    ZR_Standard_Draw_2DI_Polytriangle(f.device, &f.rendition, 2, strip.data());
    ZR_Standard_Draw_2DI_Polytriangle(f.device, &f.rendition, 1, strip.data());
    ZR_Standard_Draw_2DI_Polytriangle(f.device, &f.rendition, 2, strip.data() + 2);
    EXPECT_EQ(records(), (std::vector<int>{13}));
}

TEST(Strip2DI, ColorizedTrianglesKeepTheirOwnColourAcrossSkipsAndClips) {
    Fixture f;
    strip_test::capture<draw_dci_colorized_polytriangle, draw_dc_colorized_polytriangle>(*f.device);
    // Triangle 0 lies left of the window and is skipped; 1 and 2 cross the edge and are clipped alone.
    std::vector<ZK_DCI_Point> strip = {{-30, 20, 0}, {-20, 40, 0}, {-10, 20, 0}, {30, 40, 0}, {40, 20, 0}};
    ZK_RGB32 const colors[3] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    ZR_Standard_Draw_2DI_Colorized_Polytriangle(f.device, &f.rendition, 5, strip.data(), colors, false);
    ASSERT_EQ(records(), (std::vector<int>{16, 16}));
    EXPECT_EQ(calls()[0].colors.at(0), colors[1]);
    EXPECT_EQ(calls()[1].colors.at(0), colors[2]);

    // With one colour for all, every piece takes it.
    calls().clear();
    ZR_Standard_Draw_2DI_Colorized_Polytriangle(f.device, &f.rendition, 5, strip.data(), colors, true);
    ASSERT_EQ(calls().size(), 2U);
    for (auto const& call : calls())
        EXPECT_EQ(call.colors.at(0), colors[0]);
}

TEST(Strip2D, ClippedPiecesCarryTheirKindsAttributes) {
    Fixture f;
    strip_test::capture<draw_2di_gouraud_polytriangle, draw_2di_phong_polytriangle>(*f.device);
    std::vector<ZK_Point> strip = {{10, 10, 0}, {-3e9F, 50, 0}, {60, 90, 0}};
    ZK_RGB32 const colors[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ZK_Vector const normals[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    ZK_Point const positions[3] = {};
    float const w[3] = {1, 2, 3};
    ZR_Standard_Draw_2D_Gouraud_Polytriangle(f.device, &f.rendition, 3, strip.data(), colors);
    ZR_Standard_Draw_2D_Phong_Polytriangle(f.device, &f.rendition, 3, strip.data(), normals, nullptr, positions, w);
    ZR_Standard_Draw_2D_Phong_Polytriangle(f.device, &f.rendition, 3, strip.data(), normals, colors, positions, w);
    ASSERT_EQ(records(), (std::vector<int>{22, 27, 27}));
    // The corner that was not cut keeps its own attributes.
    auto const corner = [](strip_test::Strip_Call const& call) {
        auto const at = std::find(call.points.begin(), call.points.end(), ZK_Point_D{10, 10, 0});
        EXPECT_NE(at, call.points.end());
        return at - call.points.begin();
    };
    EXPECT_EQ(calls()[0].colors.size(), calls()[0].points.size());
    EXPECT_EQ(calls()[0].colors.at(corner(calls()[0])), colors[0]);
    EXPECT_TRUE(calls()[1].colors.empty()) << "a piece without colours gets none";
    EXPECT_EQ(calls()[1].normals.at(corner(calls()[1])), normals[0]);
    EXPECT_FALSE(calls()[1].has_positions);
    EXPECT_TRUE(calls()[1].w.empty());
    EXPECT_EQ(calls()[2].colors.size(), calls()[2].points.size());
}

TEST(Strip2DD, PhongStripsLeaveTheirDoublePositionsBehind) {
    Fixture f;
    strip_test::capture<draw_2di_phong_polytriangle>(*f.device);
    ZK_Point_D const strip[3] = {{10, 10, 0}, {20, 50, 0}, {60, 90, 0}};
    ZK_Vector const normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    float const w[3] = {1, 2, 3};
    ZR_Standard_Draw_2DD_Phong_Polytriangle(f.device, &f.rendition, 3, strip, normals, nullptr, strip, w);
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_FALSE(calls()[0].has_positions);
    EXPECT_EQ(calls()[0].w, (std::vector<float>{1, 2, 3}));
}

TEST(Strip2D, LongStripsGiveBackTheirBlocks) {
    Fixture f;
    strip_test::capture<draw_2di_polytriangle>(*f.device);
    std::vector<ZK_Point> strip = zigzag(65, -20);
    strip[40].x = 3e9F;
    support::with_each_allocation_failing(
        [&] { ZR_Standard_Draw_2D_Polytriangle(f.device, &f.rendition, 65, strip.data()); });
    support::Counting_Hooks hooks;
    calls().clear();
    ZR_Standard_Draw_2D_Polytriangle(f.device, &f.rendition, 65, strip.data());
    EXPECT_GT(hooks.allocations(), 0);
    EXPECT_EQ(hooks.live_blocks(), 0);
    EXPECT_EQ(records(), (std::vector<int>{12, 12, 12, 12, 12}));
}

// A strip of up to 64 points, unclipped or cut to the window, reaches the pixels of the device without a block.
TEST(StripPixels, ColorizedStripsOfUpTo64PointsAllocateNothing) {
    support::Pixel_Device* device = new support::Pixel_Device(700, 60);
    ZK_Renderer const holder(device);
    ZK_Rendition const rendition(device);
    std::vector<ZK_RGB32> colors;
    for (int i = 0; i < 62; ++i)
        colors.push_back(ZK_RGB32(40 + 3 * i, 200 - 3 * i, 90));
    for (float const x0 : {5.0F, -30.0F}) {
        SCOPED_TRACE(x0);
        std::vector<ZK_Point> const strip = zigzag(64, x0);
        device->clear();
        support::Counting_Hooks hooks;
        device->call<draw_2d_colorized_polytriangle>(&rendition, 64, strip.data(), colors.data(), false);
        EXPECT_EQ(hooks.allocations(), 0);
        EXPECT_EQ(device->writes(300, 30), 1);
    }
}

// A shape engine that only counts what it is asked to draw.
class Counting_Engine final : public ZK_Shape_Engine_Data {
public:
    void draw_2d_polytriangle(ZK_Renderer_Data const*, ZK_Rendition const*, int count, ZK_DCI_Point const*,
                              ZK_RGB32 const*, ZK_Shape_Color const& mode, ZK_Parameter const*, int, float const*,
                              ZK_Vector const*) const override {
        seen.push_back({count, mode});
    }
    void draw_2d_polytriangle(ZK_Renderer_Data const*, ZK_Rendition const*, int count, ZK_Point const*, ZK_RGB32 const*,
                              ZK_Shape_Color const& mode, ZK_Parameter const*, int, float const*,
                              ZK_Vector const*) const override {
        seen.push_back({-count, mode});
    }
    mutable std::vector<std::pair<int, ZK_Shape_Color>> seen;
};

TEST(Strip2D, FillShapesTakeTheWholeStripUnclipped) {
    Fixture f;
    strip_test::capture_strips(*f.device);
    Counting_Engine engine;
    f.rendition.set_face_pattern(ZK_Face_Pattern_Code::shape);
    f.rendition.modify_face().fill_shape = ZK_Fill_Shape(&engine, 0);
    std::vector<ZK_Point> strip = zigzag(5);
    strip[2].x = -1e10F;
    std::vector<ZK_DCI_Point> rounded(5);
    ZR_Round_Points_To_DCI(strip.data(), 5, rounded.data());
    ZK_RGB32 const colors[5] = {};
    ZR_Standard_Draw_2D_Polytriangle(f.device, &f.rendition, 5, strip.data());
    ZR_Standard_Draw_2DI_Colorized_Polytriangle(f.device, &f.rendition, 1, rounded.data(), colors, true);
    ZR_Standard_Draw_2D_Gouraud_Polytriangle(f.device, &f.rendition, 5, strip.data(), colors);
    using enum ZK_Shape_Color;
    EXPECT_EQ(engine.seen, (std::vector<std::pair<int, ZK_Shape_Color>>{{-5, plain}, {1, single}, {-5, per_vertex}}));
    EXPECT_TRUE(calls().empty());
}

} // namespace

namespace {

// Random strips drawn under a small hard clip paint the pixels that the same strips paint on the whole window inside
// that clip, away from the edges of the triangles (where a clipped piece rounds its own corners), and nothing outside
// it but the column right + 1 and the row top + 1 that clipped pieces may reach.
// Whether the pixel and its eight neighbours are all painted or all left alone.
bool away_from_edges(support::Pixel_Device const& device, int x, int y) {
    bool const painted = device.writes(x, y) > 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (device.inside(x + dx, y + dy) && (device.writes(x + dx, y + dy) > 0) != painted)
                return false;
    return true;
}

TEST(StripPixels, ASmallClipShowsTheCropOfTheWholeWindow) {
    support::Random random(11);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        int const n = random.integer(3, 12);
        std::vector<ZK_Point> strip;
        // A zigzag across the clip, each point shaken a little: no triangle is a sliver.
        float const slope = random.single(-0.5, 0.5);
        for (int i = 0; i < n; ++i)
            strip.push_back({-20 + 18.0F * float(i) + random.single(-4, 4),
                             (i % 2 ? 140.0F : -20.0F) + slope * float(i) * 10 + random.single(-8, 8),
                             random.single(0, 1000)});
        ZK_Int_Rectangle const clip{40, 79, 30, 89};

        support::Pixel_Device* whole = new support::Pixel_Device(120, 120);
        ZK_Renderer const whole_holder(whole);
        ZK_Rendition const whole_rendition(whole);
        support::Pixel_Device* part = new support::Pixel_Device(120, 120);
        ZK_Renderer const part_holder(part);
        ZK_Rendition part_rendition(part);
        part_rendition.set_hard_clip(clip, false);
        ZR_Standard_Draw_2D_Polytriangle(whole, &whole_rendition, n, strip.data());
        ZR_Standard_Draw_2D_Polytriangle(part, &part_rendition, n, strip.data());
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                bool const inside = x >= clip.left && x <= clip.right && y >= clip.bottom && y <= clip.top;
                bool const reach = (x == clip.right + 1 && y >= clip.bottom && y <= clip.top + 1) ||
                                   (y == clip.top + 1 && x >= clip.left && x <= clip.right + 1);
                if (inside && away_from_edges(*whole, x, y)) {
                    ASSERT_EQ(part->writes(x, y) > 0, whole->writes(x, y) > 0) << x << " " << y;
                } else if (!inside && !reach) {
                    ASSERT_EQ(part->writes(x, y), 0) << x << " " << y;
                }
            }
        EXPECT_EQ(part->outside, 0);
    }
}

} // namespace
