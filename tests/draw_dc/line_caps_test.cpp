#include "piece_log.h"

#include <zorvi/draw_dc/line_caps.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using pieces::Fixture;
using pieces::Id;

constexpr float degree = std::numbers::pi_v<float> / 180;

float distance(ZK_Point const& a, ZK_Point const& b) { return std::hypot(a.x - b.x, a.y - b.y); }

ZK_Vector heading(float degrees) { return {std::cos(degrees * degree), std::sin(degrees * degree), 0}; }

TEST(LineCaps, EachStyleBuildsItsFanAndRoundCapsLieOnTheCircle) {
    struct Case {
        int style;
        float half_width;
        int points; // in the filled piece; 0 draws nothing
    };
    for (Case const c : {Case{0, 3, 0}, Case{1, 3, 5}, Case{3, 3, 4}, Case{7, 3, 4}, Case{-1, 3, 4}, Case{2, 0.5F, 4},
                         Case{2, 2.0F, 5}, Case{2, 400, 38}, Case{2, -400, 38}}) {
        Fixture f;
        ZK_Point const p{20, 30, 7};
        ZK_Vector const d = heading(30);
        ZR_Draw_Line_Cap(f.device, &f.rendition, static_cast<ZK_Line_Cap_Style>(c.style), p, d, c.half_width, nullptr);
        SCOPED_TRACE(testing::Message() << "style " << c.style << " h " << c.half_width);
        if (c.points == 0) {
            EXPECT_TRUE(f.calls().empty());
            continue;
        }
        ASSERT_EQ(f.calls().size(), 2U);
        auto const& fill = f.calls()[0];
        EXPECT_EQ(fill.id, Id::draw_2d_polygon);
        ASSERT_EQ(static_cast<int>(fill.points.size()), c.points);
        EXPECT_EQ(fill.points[0], p);
        // The cap lies behind P for a positive half width and beyond it for a negative one.
        float const h = c.half_width;
        for (std::size_t i = 1; i < fill.points.size(); ++i) {
            ZK_Point const& q = fill.points[i];
            EXPECT_EQ(q.z, p.z);
            EXPECT_LE(((q.x - p.x) * d.x + (q.y - p.y) * d.y) * h, 1e-3F * std::fabs(h));
            if (c.style == 2) {
                EXPECT_NEAR(distance(q, p), std::fabs(h), 1e-3F * std::fabs(h));
            }
        }
        auto const& outline = f.calls()[1];
        EXPECT_EQ(outline.id, Id::draw_2d_polyline);
        EXPECT_EQ(outline.points, std::vector<ZK_Point>(fill.points.begin() + 1, fill.points.end()));
    }
}

// Each arc point of a round cap lies at its own angle, stepped by pi / m in float from the first edge point: the
// points are exactly those of the cap's formula, for the fewest steps, the most and some between.
TEST(LineCaps, RoundCapsStepTheirAnglesInFloat) {
    struct Case {
        float half_width;
        int steps;
    };
    for (Case const c : {Case{0.5F, 2}, Case{2.0F, 3}, Case{3.5F, 4}, Case{100, 20}, Case{400, 36}}) {
        Fixture f;
        ZK_Point const p{20, 30, 7};
        ZK_Vector const d = heading(30);
        float const h = c.half_width;
        ZR_Draw_Line_Cap(f.device, &f.rendition, ZK_Line_Cap_Style::round, p, d, h, nullptr);
        SCOPED_TRACE(testing::Message() << "h " << h);
        ASSERT_FALSE(f.calls().empty());
        std::vector<ZK_Point> const& points = f.calls()[0].points;
        ASSERT_EQ(static_cast<int>(points.size()), c.steps + 2);
        float const step = 3.1415927F / static_cast<float>(c.steps);
        float a = 0;
        for (int i = 1; i < c.steps; ++i) {
            a += step;
            float const cosine = std::cos(a), sine = std::sin(a);
            ZK_Point const expected{p.x + h * (cosine * d.y - sine * d.x), p.y + h * (-cosine * d.x - sine * d.y), p.z};
            EXPECT_EQ(points[static_cast<std::size_t>(i) + 1], expected) << "arc point " << i;
        }
    }
}

TEST(LineCaps, TheOutlineTakesTheColourOrIsLeftOut) {
    ZK_RGB32 const red{255, 0, 0};
    for (bool no_outline : {false, true}) {
        Fixture f;
        f.rendition.modify_line().no_outline = no_outline;
        ZR_Draw_Line_Join(f.device, &f.rendition, ZK_Line_Join_Style::bevel, {5, 5, 0}, heading(0), 1.0F, heading(60),
                          2, &red);
        ASSERT_EQ(f.calls().size(), no_outline ? 1U : 2U);
        EXPECT_EQ(f.calls()[0].colors, std::vector<ZK_RGB32>{red});
        if (!no_outline) {
            EXPECT_EQ(f.calls()[1].id, Id::draw_2d_colorized_polyline);
            EXPECT_EQ(f.calls()[1].colors, std::vector<ZK_RGB32>{red});
            EXPECT_EQ(f.calls()[1].points.size(), 2U);
        }
    }
}

// The join fans of a vertex at the origin, from heading 0 to heading `turn`, with half width 1.
struct Join_Case {
    int style;
    float turn;         // degrees, signed
    float length_limit; // of the mitre, in line widths
    float angle_limit;  // of the mitre, radians
    int points;         // in the filled piece; 0 draws nothing
    float reach;        // the farthest point from the vertex; 0 not checked
};

TEST(LineJoins, EachStyleAndItsLimits) {
    float const h = 1;
    float const default_angle = 0.17453294F;
    for (Join_Case const c : {
             Join_Case{4, 90, 6, default_angle, 0, 0},
             Join_Case{1, 90, 6, default_angle, 3, 1},
             Join_Case{9, 90, 6, default_angle, 3, 1},
             // Round joins of half width 1 step by a quarter turn.
             Join_Case{2, 50, 6, default_angle, 3, 1},
             Join_Case{2, 100, 6, default_angle, 4, 1},
             Join_Case{2, -100, 6, default_angle, 4, 1},
             // A mitre's tip at a right angle lies sqrt 2 from the vertex; near a reversal it is a bevel.
             Join_Case{0, 90, 6, default_angle, 4, std::numbers::sqrt2_v<float>},
             Join_Case{0, -90, 6, default_angle, 4, std::numbers::sqrt2_v<float>},
             Join_Case{0, 175, 6, default_angle, 3, 1},
             // Over the length limit the mitre is cut off by two points.
             Join_Case{0, 160, 2, default_angle, 5, 0},
             Join_Case{0, 160, 6, default_angle, 4, 0},
             // Without an angle limit a full reversal must not throw a spike.
             Join_Case{0, 180, 0, 0, 0, 0},
             Join_Case{3, 180, 6, default_angle, 4, 1},
         }) {
        Fixture f;
        f.rendition.modify_line().miter_length_limit = c.length_limit;
        f.rendition.modify_line().miter_angle_limit = c.angle_limit;
        ZK_Vector const a = heading(0), b = heading(c.turn);
        float const angle = c.turn * degree;
        ZK_Point const v{0, 0, 4};
        ZR_Draw_Line_Join(f.device, &f.rendition, static_cast<ZK_Line_Join_Style>(c.style), v, a, angle, b, h, nullptr);
        SCOPED_TRACE(testing::Message() << "style " << c.style << " turn " << c.turn);
        if (c.style == 4) {
            EXPECT_TRUE(f.calls().empty());
            continue;
        }
        ASSERT_FALSE(f.calls().empty());
        std::vector<ZK_Point> const& fan = f.calls()[0].points;
        float reach = 0;
        for (ZK_Point const& q : fan)
            reach = std::max(reach, distance(q, v));
        EXPECT_LT(reach, 2 * c.length_limit * h + 2 * h);
        if (c.points) {
            EXPECT_EQ(static_cast<int>(fan.size()), c.points);
        }
        if (c.reach) {
            EXPECT_NEAR(reach, c.reach, 1e-4F);
        }
        // The join lies on the outer side of the turn: the side of n(A) for a positive turn.
        ZK_Point const& first_edge = fan[1];
        float const side = first_edge.x * a.y - first_edge.y * a.x;
        EXPECT_GT(side * angle, 0);
    }
}

TEST(LineJoins, ClippedMitrePointsLieAheadAndBehindTheEdges) {
    Fixture f;
    f.rendition.modify_line().miter_length_limit = 2.0F;
    float const h = 1;
    ZK_Vector const a = heading(0), b = heading(160);
    ZR_Draw_Line_Join(f.device, &f.rendition, ZK_Line_Join_Style::miter, {0, 0, 0}, a, 160 * degree, b, h, nullptr);
    std::vector<ZK_Point> const& fan = f.calls().at(0).points;
    ASSERT_EQ(fan.size(), 5U);
    float const u = 2 * h * 2.0F / std::sin(80 * degree); // 4.062 h
    EXPECT_NEAR(fan[2].x - fan[1].x, u * a.x, 1e-4F);
    EXPECT_NEAR(fan[2].y - fan[1].y, u * a.y, 1e-4F);
    EXPECT_NEAR(fan[3].x - fan[4].x, -u * b.x, 1e-4F);
    EXPECT_NEAR(fan[3].y - fan[4].y, -u * b.y, 1e-4F);
}

} // namespace
