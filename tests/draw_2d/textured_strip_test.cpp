#include "draw_2d/strip_capture.h"

#include <zorvi/draw_2d.h>
#include <zorvi/render/standard_routines.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using enum ZK_Action_Id;
using strip_test::calls;
using strip_test::Fixture;

// Depth 200 - 100 / Z and w = Z: a point's w follows from its depth alone.
ZK_Matrix perspective() {
    float const m[4][4] = {{40, 0, 0, 0}, {0, 40, 0, 0}, {32, 32, 200, 1}, {0, 0, -100, 0}};
    ZK_Matrix matrix;
    matrix.set_as_4x4(m);
    return matrix;
}

struct Textured_Fixture : Fixture {
    Textured_Fixture() {
        strip_test::capture<draw_dci_textured_polytriangle, draw_dc_textured_polytriangle,
                            draw_2di_textured_polytriangle>(*device);
        rendition.modify_transform().hard_clip = {0, 99, 0, 99};
        rendition.modify_transform().world_to_device = perspective();
    }
};

// Four points inside the window and a fifth beyond its right edge: a run of two triangles and one cut.
ZK_DCI_Point const strip[5] = {{10, 10, 100}, {60, 10, 150}, {10, 60, 175}, {60, 60, 100}, {150, 60, 150}};
ZK_Parameter const parameters[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};

TEST(TexturedStrip, RecoversWOnlyForAStripThatMustBeCutUnderPerspective) {
    struct Case {
        int flags;
        bool given;
        int count;
        std::vector<float> run_w; // of the run's four points; empty for none
    };
    float const given[5] = {9, 8, 7, 6, 5};
    Case const cases[] = {
        {0, false, 5, {}},
        {ZK_Perspective_Flags::parameters, false, 5, {1, 2, 4, 1}},
        {ZK_Perspective_Flags::positions, false, 5, {1, 2, 4, 1}},
        {ZK_Perspective_Flags::parameters, true, 5, {9, 8, 7, 6}},
        {0, true, 5, {9, 8, 7, 6}},
        {ZK_Perspective_Flags::parameters, false, 4, {}}, // wholly inside: nothing to cut, nothing computed
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << c.given << " " << c.count);
        Textured_Fixture f;
        f.rendition.modify_misc().perspective_flags = c.flags;
        ZR_Standard_Draw_2DI_Textured_Polytriangle(f.device, &f.rendition, c.count, strip, nullptr, parameters, 1,
                                                   c.given ? given : nullptr, nullptr);
        ASSERT_GE(calls().size(), 1U);
        auto const& run = calls()[0];
        EXPECT_EQ(run.record, int(draw_dci_textured_polytriangle));
        ASSERT_EQ(run.points.size(), 4U);
        ASSERT_EQ(run.w.size(), c.run_w.size());
        for (std::size_t i = 0; i < c.run_w.size(); ++i)
            EXPECT_NEAR(run.w[i], c.run_w[i], 1e-5) << i;
        if (c.count == 5) {
            // The cut triangle goes on alone, its corners' w within those of the triangle.
            ASSERT_EQ(calls().size(), 2U);
            auto const& piece = calls()[1];
            EXPECT_EQ(piece.record, int(draw_dc_textured_polytriangle));
            // Without w values and without the flags the corners are cut with w = 0.
            if (c.flags == 0 && !c.given) {
                for (float w : piece.w)
                    EXPECT_EQ(w, 0);
            }
            if (!c.run_w.empty() && !c.given)
                for (float w : piece.w) {
                    EXPECT_GE(w, 1 - 1e-5F);
                    EXPECT_LE(w, 4 + 1e-5F);
                }
        }
    }
}

TEST(TexturedStrip, FloatStripsCutBeyondTheGuardBandRecoverWToo) {
    Textured_Fixture f;
    f.rendition.modify_misc().perspective_flags = ZK_Perspective_Flags::parameters;
    ZK_Point const points[4] = {{10, 10, 100}, {60, 10, 150}, {10, 60, 175}, {3e9F, 60, 150}};
    ZR_Standard_Draw_2D_Textured_Polytriangle(f.device, &f.rendition, 4, points, nullptr, parameters, 1, nullptr,
                                              nullptr);
    ASSERT_GE(calls().size(), 2U);
    EXPECT_EQ(calls()[0].record, int(draw_2di_textured_polytriangle));
    ASSERT_EQ(calls()[0].w.size(), 3U);
    EXPECT_NEAR(calls()[0].w[1], 2, 1e-5);
    EXPECT_NEAR(calls()[0].w[2], 4, 1e-5);
}

// Depth 50 + 300 / Z falls as Z grows, and w = Z again. The adjoint of such a matrix is its inverse times a negative
// scale, so a point in front of the eye comes back from it with a negative homogeneous w.
TEST(TexturedStrip, RecoversWUnderAMatrixThatTurnsSpaceInsideOut) {
    float const m[4][4] = {{40, 0, 0, 0}, {0, 40, 0, 0}, {32, 32, 50, 1}, {0, 0, 300, 0}};
    ZK_Matrix turned;
    turned.set_as_4x4(m);
    auto const w_of_depth = [](double z) { return 300 / (z - 50); };
    for (bool through_dc : {false, true}) {
        SCOPED_TRACE(through_dc ? "DC" : "2DI");
        Textured_Fixture f;
        f.rendition.modify_transform().world_to_device = turned;
        f.rendition.modify_misc().perspective_flags = ZK_Perspective_Flags::parameters;
        if (through_dc) {
            ZK_Point floats[5];
            for (int i = 0; i < 5; ++i)
                floats[i] = {float(strip[i].x), float(strip[i].y), float(strip[i].z)};
            ZR_Standard_Draw_DC_Textured_Polytriangle(f.device, &f.rendition, 4, floats, nullptr, parameters, 1,
                                                      nullptr, nullptr);
        } else {
            ZR_Standard_Draw_2DI_Textured_Polytriangle(f.device, &f.rendition, 5, strip, nullptr, parameters, 1,
                                                       nullptr, nullptr);
        }
        ASSERT_GE(calls().size(), 1U);
        auto const& run = calls()[0];
        EXPECT_EQ(run.record, int(draw_dci_textured_polytriangle));
        ASSERT_EQ(run.w.size(), 4U);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(run.w[i], w_of_depth(strip[i].z), 1e-5) << i;
    }
}

TEST(TexturedStrip, WideParameterSetsFollowTheirPointsPastSkippedTriangles) {
    Textured_Fixture f;
    // The first triangle lies wholly above the window and is skipped; the rest is one run from point 1.
    ZK_DCI_Point const points[5] = {{10, 200, 100}, {60, 150, 100}, {10, 10, 100}, {60, 10, 100}, {10, 60, 100}};
    std::vector<ZK_Parameter> sets;
    for (int k = 0; k < 5; ++k) {
        sets.push_back({float(k), 0, 0});
        sets.push_back({float(k), 1, 0});
    }
    ZR_Standard_Draw_2DI_Textured_Polytriangle(f.device, &f.rendition, 5, points, nullptr, sets.data(), 2, nullptr,
                                               nullptr);
    for (auto const& call : calls()) {
        EXPECT_EQ(call.width, 2);
        ASSERT_EQ(call.parameters.size(), call.points.size() * 2);
    }
    auto const& last = calls().back();
    EXPECT_EQ(last.record, int(draw_dci_textured_polytriangle));
    ASSERT_EQ(last.points.size(), 3U);
    EXPECT_EQ(last.parameters[0], (ZK_Parameter{2, 0, 0}));
    EXPECT_EQ(last.parameters[5], (ZK_Parameter{4, 1, 0}));
}

// Short strips follow the frame of the other kinds: passed on whole when inside, the integer one from two points.
TEST(TexturedStrip, ShortStripsInsideArePassedOn) {
    ZK_Point const floats[2] = {{10, 10, 100}, {60, 10, 150}};
    struct Case {
        bool integer;
        int count;
        int record; // the action reached, or -1
    };
    Case const cases[] = {{false, 2, int(draw_2di_textured_polytriangle)},
                          {false, 1, int(draw_2di_textured_polytriangle)},
                          {true, 2, int(draw_dci_textured_polytriangle)},
                          {true, 1, -1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.integer << " " << c.count);
        Textured_Fixture f;
        if (c.integer)
            ZR_Standard_Draw_2DI_Textured_Polytriangle(f.device, &f.rendition, c.count, strip, nullptr, parameters, 1,
                                                       nullptr, nullptr);
        else
            ZR_Standard_Draw_2D_Textured_Polytriangle(f.device, &f.rendition, c.count, floats, nullptr, parameters, 1,
                                                      nullptr, nullptr);
        if (c.record < 0) {
            EXPECT_TRUE(calls().empty());
            continue;
        }
        ASSERT_EQ(calls().size(), 1U);
        EXPECT_EQ(calls()[0].record, c.record);
        EXPECT_EQ(calls()[0].points.size(), std::size_t(c.count));
    }
}

} // namespace
