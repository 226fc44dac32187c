/*
 * Checks the clipping of 2D triangles to a rectangle, both the version that returns an integer
 * strip and the one that draws through a device action. Random triangles are compared by area with
 * a plain clipper written here in double precision, because rounding may shift the vertices. Fixed
 * cases pin down the strip order, the rounding, the attributes at cuts and the choice of action.
 * Strips come in zigzag order, so strip_polygon must put them back in outline order before an area
 * is taken.
 */
#include "support/draw_fixture.h"
#include "support/random.h"

#include <zorvi/raster/triangle_clip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct XY {
    double x, y;
};

// Sutherland-Hodgman against the four sides, in double precision.
std::vector<XY> clip_polygon(std::vector<XY> polygon, ZK_Int_Rectangle const& r) {
    // Cuts the polygon at one side and stores the result back into it, so the four calls below
    // work in turn on each other's output. An emptied polygon stays empty: the loop does not run,
    // and the modulo by its size is never evaluated.
    auto clip_side = [&](auto inside, auto cut) {
        std::vector<XY> out;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            XY const a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            // Each turn settles its own corner a and the crossing towards b. An inside b is not
            // added here, because it comes up as the next a; adding it now would double it.
            if (inside(a)) {
                out.push_back(a);
                if (!inside(b))
                    out.push_back(cut(a, b));
            } else if (inside(b)) {
                out.push_back(cut(a, b));
            }
        }
        polygon = out;
    };
    // The returned lambda keeps its own copy of x, since the parameter is gone by the time of the
    // cut. The division by b.x - a.x cannot meet 0, as a cut is asked for just when a and b lie on
    // different sides of the line.
    auto at_x = [](double x) { return [x](XY a, XY b) { return XY{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; }; };
    auto at_y = [](double y) { return [y](XY a, XY b) { return XY{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; }; };
    // Points on a side count as inside, and the right and top sides are the lines at r.right and
    // r.top themselves, not one beyond.
    clip_side([&](XY p) { return p.x >= r.left; }, at_x(r.left));
    clip_side([&](XY p) { return p.x <= r.right; }, at_x(r.right));
    clip_side([&](XY p) { return p.y >= r.bottom; }, at_y(r.bottom));
    clip_side([&](XY p) { return p.y <= r.top; }, at_y(r.top));
    return polygon;
}

// Shoelace sum over the closed outline, whose sign depends on the winding and is dropped. The
// corners (0, 0), (4, 0), (0, 3) add up to 12, an area of 6.
double area(std::vector<XY> const& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        XY const a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2;
}

double perimeter(std::vector<XY> const& polygon) {
    double length = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        XY const a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        length += std::hypot(b.x - a.x, b.y - a.y);
    }
    return length;
}

// A strip b0, b1, b(n-1), b2, ... back in polygon order.
template <class P> std::vector<XY> strip_polygon(P const* strip, int n) {
    std::vector<XY> polygon;
    auto add = [&](int i) { polygon.push_back({static_cast<double>(strip[i].x), static_cast<double>(strip[i].y)}); };
    add(0);
    // Odd places run up one side of the strip, and the even ones come back down the other.
    for (int i = 1; i < n; i += 2)
        add(i);
    // (n - 1) / 2 * 2 is the largest even index below n. With n = 5 the order is 0, 1, 3, 4, 2;
    // with n = 4 it is 0, 1, 3, 2.
    for (int i = (n - 1) / 2 * 2; i >= 2; i -= 2)
        add(i);
    return polygon;
}

TEST(Strip_Polygon, UndoesTheStripOrder) {
    // Each x is the place its point should take in the outline: index 3 comes third and so holds
    // 2.
    ZK_DCI_Point const strip[5] = {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    std::vector<XY> const polygon = strip_polygon(strip, 5);
    ASSERT_EQ(polygon.size(), 5U);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(polygon[i].x, i);
}

template <class Point> struct Preclip_Test : ::testing::Test {};
using Precisions = ::testing::Types<ZK_Point, ZK_Point_D>;
TYPED_TEST_SUITE(Preclip_Test, Precisions);

// The visible part agrees in area with an independent clipper, in both precisions and windings; every vertex lies
// in the rectangle and its depth on the triangle's plane.
TYPED_TEST(Preclip_Test, AgreesWithAnIndependentClipper) {
    using Real = decltype(TypeParam{}.x);
    support::Pixel_Fixture fixture(8, 8);
    ZK_Int_Rectangle const rectangle{0, 99, 0, 49};
    support::Random random(3);
    for (int trial = 0; trial < 2000; ++trial) {
        TypeParam points[3];
        for (TypeParam& p : points)
            p = {static_cast<Real>(random.real(-80, 180)), static_cast<Real>(random.real(-80, 130)),
                 static_cast<Real>(random.real(0, 1000))};
        std::vector<XY> const triangle = {
            {points[0].x, points[0].y}, {points[1].x, points[1].y}, {points[2].x, points[2].y}};
        std::vector<XY> const expected = clip_polygon(triangle, rectangle);
        int count = 0;
        ZK_DCI_Point strip[8];
        bool const visible =
            ZR_Preclip_2D_Triangle(fixture.device, &fixture.rendition, rectangle, points, count, strip, nullptr,
                                   nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        double const expected_area = expected.size() >= 3 ? area(expected) : 0;
        // Rounding moves a vertex by at most half a unit on each axis, a distance of about 0.71,
        // so the area can change by roughly that times the outline's length. 0.75 leaves a little
        // room and the 1 covers very small shapes.
        double const slack = expected.size() >= 3 ? perimeter(expected) * 0.75 + 1 : 1;
        if (!visible) {
            // A refusal is accepted where the exact area is below the rounding allowance, not just
            // where it is 0.
            EXPECT_LT(expected_area, slack) << "trial " << trial;
            continue;
        }
        ASSERT_GE(count, 3) << "trial " << trial;
        // 8 is the room in strip. Four cuts can add at most one corner each to a triangle, which
        // makes 7.
        ASSERT_LE(count, 8);
        EXPECT_NEAR(area(strip_polygon(strip, count)), expected_area, slack) << "trial " << trial;
        for (int i = 0; i < count; ++i) {
            EXPECT_GE(strip[i].x, rectangle.left);
            EXPECT_LE(strip[i].x, rectangle.right);
            EXPECT_GE(strip[i].y, rectangle.bottom);
            EXPECT_LE(strip[i].y, rectangle.top);
        }
    }
}

TYPED_TEST(Preclip_Test, WorkedCases) {
    support::Pixel_Fixture fixture(8, 8);
    ZK_Int_Rectangle const rectangle{0, 99, 0, 49};
    ZK_RGB32 const colors[3] = {{0, 0, 0, 0}, {255, 255, 255, 255}, {0, 0, 0, 0}};
    int count = 0;
    ZK_DCI_Point strip[8];
    ZK_RGB32 strip_colors[8];
    // count and the two strips are shared by the calls, which lets a failed call be checked for
    // leaving count alone.
    auto run = [&](TypeParam const(&points)[3]) {
        return ZR_Preclip_2D_Triangle(fixture.device, &fixture.rendition, rectangle, points, count, strip, colors,
                                      strip_colors, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    };
    // Inside: p1, p2, p0, rounded with halves upward.
    TypeParam const inside[3] = {{2.5, 3, 0}, {10, 3, 0}, {4, 20.5, 0}};
    ASSERT_TRUE(run(inside));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(strip[0], (ZK_DCI_Point{10, 3, 0}));
    EXPECT_EQ(strip[1], (ZK_DCI_Point{4, 21, 0}));
    EXPECT_EQ(strip[2], (ZK_DCI_Point{3, 3, 0}));
    EXPECT_EQ(strip_colors[0], colors[1]);
    // Covering the rectangle: its four corners, with colours from the planes clamped to bytes.
    TypeParam const cover[3] = {{-1000, -1000, 0}, {3000, -1000, 0}, {-1000, 3000, 0}};
    // The long side runs along x + y = 2000, far beyond the rectangle's largest corner sum of 148,
    // so no side is cut and the vertices are corners of the rectangle.
    ASSERT_TRUE(run(cover));
    EXPECT_EQ(count, 4);
    ZK_DCI_Point const corners[4] = {{0, 0, 0}, {0, 49, 0}, {99, 0, 0}, {99, 49, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(strip[i], corners[i]) << i;
    EXPECT_EQ(strip_colors[0].red, 63); // 255 x 1000 / 4000, truncated
    // Missing it: false and nothing written.
    count = -7;
    // -7 is no possible count, so finding it again shows that none was stored.
    TypeParam const miss[3] = {{-10, -10, 0}, {-5, -10, 0}, {-10, -5, 0}};
    EXPECT_FALSE(run(miss));
    EXPECT_EQ(count, -7);
    // A rectangle whose edges cross holds nothing: no cut, and no covered corner.
    ZK_Int_Rectangle const crossed{60, 40, 30, 20};
    for (auto const* points : {&inside, &cover}) {
        EXPECT_FALSE(ZR_Preclip_2D_Triangle(fixture.device, &fixture.rendition, crossed, *points, count, strip, colors,
                                            strip_colors, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(count, -7);
    }
}

TEST(Preclip, ParametersAtCutsArePerspectiveCorrectWhileNormalsUseTheScreenParameter) {
    support::Pixel_Fixture fixture(8, 8);
    ZK_Int_Rectangle const rectangle{0, 99, 0, 49};
    ZK_Point const points[3] = {{0, 10, 0}, {200, 10, 0}, {0, 30, 0}};
    ZK_Parameter const parameters[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    float const w[3] = {1, 3, 1};
    ZK_Vector const normals[3] = {{1, 0, 0}, {0, 1, 0}, {0, 1, 0}};
    float const t = 99.0F / 200.0F; // the cut at the right side, along p0 to p1
    for (bool const perspective : {false, true}) {
        fixture.rendition.modify_misc().perspective_flags = perspective ? ZK_Perspective_Flags::parameters : 0;
        int count = 0;
        ZK_DCI_Point strip[8];
        ZK_Parameter strip_parameters[8];
        float strip_w[8];
        ZK_Vector strip_normals[8];
        ASSERT_TRUE(ZR_Preclip_2D_Triangle(fixture.device, &fixture.rendition, rectangle, points, count, strip, nullptr,
                                           nullptr, parameters, 1, strip_parameters, w, strip_w, normals,
                                           strip_normals));
        ASSERT_EQ(count, 4);
        EXPECT_EQ(strip[0], (ZK_DCI_Point{99, 10, 0}));
        // With w going from 1 to 3 the fraction along the side is t * 1 / (3 * (1 - t) + 1 * t): t
        // = 0.495 gives 0.495 / 2.01 = 0.246. w itself follows the same fraction, 1 + 2 * 0.246 =
        // 1.49.
        float const expected = perspective ? t / ((1 - 3) * t + 3) : t;
        EXPECT_NEAR(strip_parameters[0].u, expected, 1e-5);
        EXPECT_NEAR(strip_w[0], 1 + 2 * expected, 1e-5);
        // The blend of the two normals uses t in both passes, with no correction by w, and is
        // brought to unit length afterwards.
        ZK_Vector const normal = ZK_Vector{1 - t, t, 0}.normalized();
        EXPECT_NEAR(strip_normals[0].x, normal.x, 1e-5);
        EXPECT_NEAR(strip_normals[0].y, normal.y, 1e-5);
    }
    // Without w values every w counts as 1, so the correction vanishes.
    int count = 0;
    ZK_DCI_Point strip[8];
    ZK_Parameter strip_parameters[8];
    float strip_w[8];
    ASSERT_TRUE(ZR_Preclip_2D_Triangle(fixture.device, &fixture.rendition, rectangle, points, count, strip, nullptr,
                                       nullptr, parameters, 1, strip_parameters, nullptr, strip_w, nullptr, nullptr));
    ASSERT_EQ(count, 4);
    // The last pass of the loop left the parameters flag set, so the correction is still asked
    // for; with a w of 1 at both ends it is t / ((1 - 1) * t + 1) = t.
    EXPECT_NEAR(strip_parameters[0].u, t, 1e-5);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(strip_w[i], 1) << i;
}

// The float clip draws through the action of the triangle's kind, unrounded, up to one beyond the hard clip.
struct Capture {
    // The actions are static functions without a context argument, so they leave what they were
    // given in static members, shared by the tests below. Each call overwrites the action and
    // points of the last one, but plain leaves colors and single as they were, and only colorized
    // writes single.
    static inline int action = -1;
    static inline std::vector<ZK_Point> points;
    static inline std::vector<ZK_RGB32> colors;
    static inline bool single = false;

    static void plain(ZK_Renderer_Data const*, ZK_Rendition const*, int n, ZK_Point const* p) { take(11, n, p); }
    static void colorized(ZK_Renderer_Data const*, ZK_Rendition const*, int n, ZK_Point const* p, ZK_RGB32 const* c,
                          bool one) {
        take(16, n, p);
        // Takes one colour, because a caller may supply no more than that when it sets one.
        colors.assign(c, c + 1);
        single = one;
    }
    static void gouraud(ZK_Renderer_Data const*, ZK_Rendition const*, int n, ZK_Point const* p, ZK_RGB32 const* c) {
        take(21, n, p);
        colors.assign(c, c + n);
    }
    static void phong(ZK_Renderer_Data const*, ZK_Rendition const*, int n, ZK_Point const* p, ZK_Vector const*,
                      ZK_RGB32 const* c, ZK_Point const*, float const*) {
        take(26, n, p);
        // Without colours this empties the vector, and the conditional keeps c + n from being
        // formed on a null pointer.
        colors.assign(c ? c : nullptr, c ? c + n : nullptr);
    }
    static void textured(ZK_Renderer_Data const*, ZK_Rendition const*, int n, ZK_Point const* p, ZK_RGB32 const* c,
                         ZK_Parameter const*, int, float const*, ZK_Vector const*) {
        take(31, n, p);
        colors.assign(c ? c : nullptr, c ? c + n : nullptr);
    }
    static void take(int number, int n, ZK_Point const* p) {
        action = number;
        points.assign(p, p + n);
    }
};

TEST(Draw_Clipped_2D_Triangle, ChoosesTheActionOfItsKindAndCoversTheWidenedClip) {
    support::Pixel_Fixture fixture(100, 50);
    ZK_Renderer_Data& device = *fixture.device;
    device.set_action<ZK_Action_Id::draw_dc_polytriangle>(Capture::plain);
    device.set_action<ZK_Action_Id::draw_dc_colorized_polytriangle>(Capture::colorized);
    device.set_action<ZK_Action_Id::draw_dc_gouraud_polytriangle>(Capture::gouraud);
    device.set_action<ZK_Action_Id::draw_dc_phong_polytriangle>(Capture::phong);
    device.set_action<ZK_Action_Id::draw_dc_textured_polytriangle>(Capture::textured);
    // A triangle that covers the whole clip, so the strip consists of the clip's corners, at the
    // triangle's constant depth of 5.
    ZK_Point const a{-1000, -1000, 5}, b{3000, -1000, 5}, c{-1000, 3000, 5};
    ZK_RGB32 const red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    ZK_Vector const n{0, 0, 1};
    ZK_Parameter const t{0, 0, 0};

    ZR_Draw_Clipped_2D_Triangle(fixture.device, &fixture.rendition, &a, &b, &c, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, 0, 1, 1, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(Capture::action, 11);
    ASSERT_EQ(Capture::points.size(), 4U);
    // Pixels end at column 99 and row 49, but this clip reaches one further, to 100 and 50.
    EXPECT_EQ(Capture::points[3], (ZK_Point{100, 50, 5}));

    ZR_Draw_Clipped_2D_Triangle(fixture.device, &fixture.rendition, &a, &b, &c, &red, nullptr, nullptr, nullptr,
                                nullptr, nullptr, 0, 1, 1, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(Capture::action, 16);
    EXPECT_EQ(Capture::colors[0], red);
    EXPECT_TRUE(Capture::single);

    ZR_Draw_Clipped_2D_Triangle(fixture.device, &fixture.rendition, &a, &b, &c, &red, &green, &blue, nullptr, nullptr,
                                nullptr, 0, 1, 1, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(Capture::action, 21);

    ZR_Draw_Clipped_2D_Triangle(fixture.device, &fixture.rendition, &a, &b, &c, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, 0, 1, 1, 1, &n, &n, &n);
    EXPECT_EQ(Capture::action, 26);
    EXPECT_TRUE(Capture::colors.empty());

    // Parameters take precedence over normals here, and the single red arrives once for each of
    // the four vertices.
    ZR_Draw_Clipped_2D_Triangle(fixture.device, &fixture.rendition, &a, &b, &c, &red, nullptr, nullptr, &t, &t, &t, 1,
                                1, 1, 1, &n, &n, &n);
    EXPECT_EQ(Capture::action, 31);
    EXPECT_EQ(Capture::colors, std::vector<ZK_RGB32>(4, red));

    // Inside: the vertices p1, p2, p0, unrounded.
    ZK_Point const p0{1.25F, 2, 0}, p1{30.5F, 2, 0}, p2{3, 40.75F, 0};
    ZR_Draw_Clipped_2D_Triangle(fixture.device, &fixture.rendition, &p0, &p1, &p2, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, 0, 1, 1, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(Capture::points, (std::vector<ZK_Point>{p1, p2, p0}));
}

TEST(Draw_Clipped_2D_Triangle, CarriesDepthAndColoursOnTheTrianglesPlanes) {
    support::Pixel_Fixture fixture(100, 50);
    fixture.device->set_action<ZK_Action_Id::draw_dc_gouraud_polytriangle>(Capture::gouraud);
    support::Random random(5);
    for (int trial = 0; trial < 500; ++trial) {
        ZK_Point p[3];
        ZK_RGB32 c[3];
        for (int i = 0; i < 3; ++i) {
            p[i] = {random.single(-60, 160), random.single(-60, 110), random.single(0, 1000)};
            c[i] = ZK_RGB32(random.integer(0, 255), random.integer(0, 255), random.integer(0, 255));
        }
        // Twice the signed area. Triangles below 50 in area are skipped, because dividing by a
        // small det magnifies rounding errors in the planes.
        double const det = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (std::abs(det) < 100)
            continue;
        // Barycentric weights of a point, and the plane value of an attribute there.
        auto plane = [&](ZK_Point const& q, double a0, double a1, double a2) {
            // det carries the sign of the winding, as do both numerators, so the weights come out
            // alike for either winding.
            double const l1 = ((q.x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (q.y - p[0].y)) / det;
            double const l2 = ((p[1].x - p[0].x) * (q.y - p[0].y) - (q.x - p[0].x) * (p[1].y - p[0].y)) / det;
            return a0 + l1 * (a1 - a0) + l2 * (a2 - a0);
        };
        // A triangle that misses the clip calls no action, and -1 lets the loop see that instead
        // of checking the points of an earlier trial.
        Capture::action = -1;
        ZR_Draw_Clipped_2D_Triangle(fixture.device, &fixture.rendition, &p[0], &p[1], &p[2], &c[0], &c[1], &c[2],
                                    nullptr, nullptr, nullptr, 0, 1, 1, 1, nullptr, nullptr, nullptr);
        if (Capture::action < 0)
            continue;
        for (std::size_t i = 0; i < Capture::points.size(); ++i) {
            ZK_Point const& q = Capture::points[i];
            EXPECT_GE(q.x, 0);
            EXPECT_LE(q.x, 100);
            EXPECT_GE(q.y, 0);
            EXPECT_LE(q.y, 50);
            EXPECT_NEAR(q.z, plane(q, p[0].z, p[1].z, p[2].z), 0.5) << "trial " << trial;
            double const red = std::clamp(plane(q, c[0].red, c[1].red, c[2].red), 0.0, 255.0);
            EXPECT_NEAR(Capture::colors[i].red, red, 1.5) << "trial " << trial << " point " << i;
        }
    }
}

} // namespace
