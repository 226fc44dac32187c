/*
 * Draws polytriangles and polygons through the 3D actions and checks which lower strip actions
 * receive them and with how many points. Mesh_Fixture puts capturing strip actions on the device,
 * so a test draws first and then reads the list behind calls(), or its action numbers through
 * records(). That list keeps growing over the draws of one fixture, so a test that compares
 * several draws clears it in between. The polygon test works one level higher: it replaces the
 * polytriangle action itself and notes the size of every strip handed to it.
 */
#include "draw_2d/strip_capture.h"
#include "support/random.h"

#include <zorvi/draw_3d.h>
#include <zorvi/draw_3d/polygon.h>
#include <zorvi/geometry.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using enum ZK_Action_Id;
using strip_test::calls;
using strip_test::records;

// The default camera looks from (0, 0, -5) at the origin over a field of 2 x 2; the strip actions are captured.
struct Mesh_Fixture : strip_test::Fixture {
    Mesh_Fixture() { strip_test::capture_strips(*device); }
    template <class Point> void draw_strip(std::vector<Point> const& points) {
        ZK_Polytriangle const strip(int(points.size()), points.data(), false);
        device->call<draw_3d_polytriangle>(&rendition, &strip);
    }
};

std::vector<ZK_Point> const square = {{-0.5F, -0.5F, 0}, {0.5F, -0.5F, 0}, {-0.5F, 0.5F, 0}, {0.5F, 0.5F, 0}};

std::vector<ZK_Point_D> doubled(std::vector<ZK_Point> const& points) {
    std::vector<ZK_Point_D> out;
    for (auto const& p : points)
        out.push_back({p.x, p.y, p.z});
    return out;
}

TEST(Polytriangle, CleanStripsGoInOneCallAndTheRestInRuns) {
    struct Case {
        char const* name;
        std::vector<ZK_Point> points;
        std::vector<int> records;
        std::vector<std::size_t> sizes;
    };
    // Shifted by 3, the square spans x from -3.5 to -2.5, wholly left of the view's edge at -1, so
    // no call is expected.
    std::vector<ZK_Point> left = square;
    for (auto& p : left)
        p.x -= 3;
    // Only the last corner leaves the view, at x = 3. The strip still goes down whole, four points
    // in one call, but to action 10 instead of 11.
    std::vector<ZK_Point> partly = square;
    partly[3].x = 3;
    Case const cases[] = {
        {"inside", square, {11}, {4}},
        {"two points", {square[0], square[1]}, {}, {}},
        {"beyond the left edge", left, {}, {}},
        {"partly outside", partly, {10}, {4}},
    };
    for (Case const& c : cases) {
        Mesh_Fixture f;
        f.draw_strip(c.points);
        EXPECT_EQ(records(), c.records) << c.name;
        // A wrong number of calls has already failed the check above without ending the test, so
        // the second bound keeps calls()[i] in range.
        for (std::size_t i = 0; i < c.sizes.size() && i < calls().size(); ++i)
            EXPECT_EQ(calls()[i].points.size(), c.sizes[i]) << c.name;
    }
    Mesh_Fixture f;
    f.draw_strip(doubled(square));
    EXPECT_EQ(records(), (std::vector<int>{14}));
}

TEST(Polytriangle, TrianglesAtTheWLimitGoAloneAndTheOthersInRuns) {
    // Six points in a zigzag; the one at `behind` lies behind the eye.
    struct Case {
        // Triangle k uses points k, k + 1 and k + 2. With point 2 behind, triangles 0 to 2 touch
        // it and only triangle 3 is left, a run of 3 points; with point 0 behind, triangles 1 to 3
        // form a run over points 1 to 5.
        int behind;
        std::size_t run; // points of the last call, a run
    };
    for (Case const c : {Case{2, 3}, Case{0, 5}}) {
        Mesh_Fixture f;
        std::vector<ZK_Point> points;
        for (int i = 0; i < 6; ++i)
            points.push_back({-0.8F + 0.3F * i, i % 2 ? 0.5F : -0.5F, i == c.behind ? -8.0F : 0.0F});
        f.draw_strip(points);
        ASSERT_FALSE(calls().empty()) << c.behind;
        for (auto const& call : calls())
            EXPECT_EQ(call.record, 10);
        EXPECT_EQ(calls().back().points.size(), c.run) << c.behind;
    }
}

TEST(Polytriangle, CuttingPlanesSendEveryTriangleAloneAndTheCallerKeepsThem) {
    Mesh_Fixture f;
    ZK_Cutting_Plane_Set planes{ZK_Cutting_Plane(ZK_Plane{1, 0, 0, -10})}; // keeps everything in view
    f.rendition.modify_misc().cutting_planes = planes;
    ZK_Net_Data const* net = f.rendition.net();
    f.draw_strip(square);
    // Without planes this square goes down as a single four-point call to action 11; with them,
    // its two triangles arrive separately although nothing is cut away.
    EXPECT_EQ(records(), (std::vector<int>{10, 10}));
    for (auto const& call : calls())
        EXPECT_FALSE(call.rendition_has_planes);
    // Comparing the record's address, not just its contents, also catches a draw that gives the
    // caller's handle a different record.
    EXPECT_EQ(f.rendition.net(), net);
    EXPECT_TRUE(f.rendition->misc->cutting_planes == planes);
}

// The triangles that reached the 2D and DC actions, each as its sorted corners, rounded to a thousandth.
std::vector<std::array<std::array<long, 2>, 3>> triangles() {
    std::vector<std::array<std::array<long, 2>, 3>> out;
    for (auto const& call : calls())
        for (std::size_t k = 0; k + 2 < call.points.size(); ++k) {
            std::array<std::array<long, 2>, 3> t;
            for (int i = 0; i < 3; ++i)
                t[i] = {std::lround(call.points[k + i].x * 1000), std::lround(call.points[k + i].y * 1000)};
            // Sorting the corners, and later the whole list, drops winding and drawing order, so
            // strips split into different runs still compare equal. Repeated triangles stay in the
            // list and count.
            std::sort(t.begin(), t.end());
            out.push_back(t);
        }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Polytriangle, DrawsTheTrianglesOfTheNaturalShellAndTristripOverItsPoints) {
    support::Random random(5);
    for (int trial = 0; trial < 8; ++trial) {
        std::vector<ZK_Point> points;
        // The ranges pass the view's edges at -1 and 1 and the eye at z = -5, so the strips can
        // need clipping at the sides and near the eye.
        for (int i = 0; i < 7; ++i)
            points.push_back({float(random.real(-1.5, 1.5)), float(random.real(-1.5, 1.5)), float(random.real(-6, 2))});
        for (bool in_double : {false, true}) {
            Mesh_Fixture f;
            std::vector<ZK_Point_D> const points_d = doubled(points);
            ZK_Shell const shell = in_double ? ZK_Shell(7, points_d.data(), true) : ZK_Shell(7, points.data(), true);
            f.device->call<draw_3d_shell>(&f.rendition, &shell);
            auto const from_shell = triangles();
            calls().clear();
            if (in_double)
                f.draw_strip(doubled(points));
            else
                f.draw_strip(points);
            EXPECT_EQ(triangles(), from_shell) << trial << " " << in_double;
            calls().clear();
            ZK_Tristrip const tristrip =
                in_double ? ZK_Tristrip(7, points_d.data(), true) : ZK_Tristrip(7, points.data(), true);
            f.device->call<draw_3d_tristrip>(&f.rendition, &tristrip);
            EXPECT_EQ(triangles(), from_shell) << trial << " " << in_double;
        }
    }
}

TEST(Polygon, DrawsEachTriangleThroughThePolytriangleAction) {
    strip_test::Fixture f;
    // Static, so that the lambda below can reach it without a capture. It also outlives the test
    // body, hence the clearing before use.
    static std::vector<std::size_t> sizes;
    sizes.clear();
    f.device->set_action<draw_3d_polytriangle>(
        [](ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Polytriangle const* p) {
            sizes.push_back(std::size_t((*p)->count));
        });
    // A concave outline of six points: four triangles.
    std::vector<ZK_Point> const outline = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 1, 0}, {0, 2, 0}, {-1, 1, 0}};
    for (int n : {2, 3, 6}) {
        sizes.clear();
        ZK_Polygon const polygon(n, outline.data(), false);
        f.device->call<draw_3d_polygon>(&f.rendition, &polygon);
        // n - 2 entries of 3 points each: none for n = 2, one for 3, four for 6.
        EXPECT_EQ(sizes, std::vector<std::size_t>(std::max(n - 2, 0), 3)) << n;
    }
}

} // namespace
