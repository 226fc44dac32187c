/*
 * Calls ZR_Triangulate_Face on indexed faces and checks the triangles that its callback reports. A
 * face list holds a count and that many point indices per loop, with a negative count for a hole;
 * list_of() writes such lists and points_of() the matching points. expect_covers() then compares
 * winding, total area and random samples with the loops and the even-odd oracle. Other tests fix
 * the exact output for small faces, the choice of projection and plain termination on malformed
 * lists.
 */
#include "geometry/contour_oracle.h"

#include <zorvi/geometry/face_triangulation.h>

#include <gtest/gtest.h>
#include <support/counting_hooks.h>
#include <support/random.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using oracle::Xy;

struct Triangles {
    std::vector<std::array<long, 4>> calls; // flag, then the three indices
};

void collect(void* data, long flag, long i1, long i2, long i3) {
    static_cast<Triangles*>(data)->calls.push_back({flag, i1, i2, i3});
}

Triangles triangulate(std::vector<ZK_Point> const& points, std::vector<int> const& list,
                      ZK_Vector const* normal = nullptr) {
    Triangles out;
    ZR_Triangulate_Face(points.data(), normal, list.data(), list.data() + list.size(), collect, &out);
    return out;
}

std::vector<ZK_Point> flat(std::vector<Xy> const& xy) {
    std::vector<ZK_Point> points;
    for (Xy p : xy)
        points.push_back({static_cast<float>(p.x), static_cast<float>(p.y), 0});
    return points;
}

// Area seen along z, positive for counterclockwise corners; only x and y count, so it suits faces
// from flat(). t[0] is the flag, hence the corners at 1 to 3.
double signed_area(std::vector<ZK_Point> const& p, std::array<long, 4> const& t) {
    ZK_Point const &a = p[t[1]], &b = p[t[2]], &c = p[t[3]];
    return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
}

TEST(FaceTriangulation, SmallFacesTakeTheirRoads) {
    std::vector<ZK_Point> const square = flat({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // A count below 3 draws nothing, even though three indices follow it. A count of exactly 3
    // passes the corners on in list order with flag 0, while the larger faces here report flag 1.
    for (int n : {0, 1, 2})
        EXPECT_TRUE(triangulate(square, {n, 0, 1, 2}).calls.empty());
    EXPECT_EQ(triangulate(square, {3, 2, 0, 1}).calls, (std::vector<std::array<long, 4>>{{0, 2, 0, 1}}));
    EXPECT_EQ(triangulate(square, {4, 0, 1, 2, 3}).calls,
              (std::vector<std::array<long, 4>>{{1, 0, 1, 3}, {1, 1, 2, 3}}));
    std::vector<ZK_Point> const pentagon = flat({{0, 0}, {2, 0}, {3, 1}, {1, 3}, {-1, 1}});
    EXPECT_EQ(triangulate(pentagon, {5, 0, 1, 2, 3, 4}).calls,
              (std::vector<std::array<long, 4>>{{1, 0, 1, 4}, {1, 1, 2, 4}, {1, 4, 2, 3}}));
}

// The sweep's triangles keep the outer loop's winding, sum to the face's area and cover each sample once.
void expect_covers(std::vector<ZK_Point> const& points, std::vector<int> const& list,
                   std::vector<std::vector<Xy>> const& loops, ZK_Vector const* normal, char const* name) {
    SCOPED_TRACE(name);
    Triangles const out = triangulate(points, list, normal);
    double area = 0, outer = 0;
    for (std::size_t i = 0, j = loops[0].size() - 1; i < loops[0].size(); j = i++)
        outer += (loops[0][j].x * loops[0][i].y - loops[0][i].x * loops[0][j].y) / 2;
    for (auto const& t : out.calls) {
        // A product of 0 passes, so a sliver without area is allowed, but a triangle turned
        // against the outer loop is not.
        double const a = signed_area(points, t);
        EXPECT_GE(a * outer, 0) << "winding";
        area += std::abs(a);
    }
    double expected = 0;
    for (auto const& loop : loops) {
        double s = 0;
        for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
            s += (loop[j].x * loop[i].y - loop[i].x * loop[j].y) / 2;
        // The first loop counts as the outline and each later one is taken off, which is right
        // only for holes that lie inside it and apart from each other: 36 - 4 = 32 for the square
        // with a hole.
        expected += &loop == &loops[0] ? std::abs(s) : -std::abs(s);
    }
    EXPECT_NEAR(area, expected, 1e-4 * (1 + expected));
    // The fixed seed gives every face the same sequence of 300 samples. The box from -10 to 10
    // must hold the whole face, or a part outside would go unsampled; the random faces reach a
    // radius of 9.
    support::Random random(3);
    for (int i = 0; i < 300; ++i) {
        Xy const p{random.real(-10, 10), random.real(-10, 10)};
        int cover = 0;
        for (auto const& t : out.calls) {
            Xy const corners[3]{
                {points[t[1]].x, points[t[1]].y}, {points[t[2]].x, points[t[2]].y}, {points[t[3]].x, points[t[3]].y}};
            cover += oracle::in_triangle(corners, p);
        }
        EXPECT_EQ(cover, oracle::inside_even_odd(loops, p) ? 1 : 0) << p.x << " " << p.y;
    }
}

// Two loops of four give 4 0 1 2 3 -4 4 5 6 7. The indices run on across loops, which fits only
// points laid end to end as points_of() does.
std::vector<int> list_of(std::vector<std::vector<Xy>> const& loops) {
    std::vector<int> list;
    int index = 0;
    for (auto const& loop : loops) {
        list.push_back(list.empty() ? static_cast<int>(loop.size()) : -static_cast<int>(loop.size()));
        for (std::size_t i = 0; i < loop.size(); ++i)
            list.push_back(index++);
    }
    return list;
}

std::vector<ZK_Point> points_of(std::vector<std::vector<Xy>> const& loops) {
    std::vector<Xy> all;
    for (auto const& loop : loops)
        all.insert(all.end(), loop.begin(), loop.end());
    return flat(all);
}

TEST(FaceTriangulation, ConcaveFacesAndHolesAreCoveredOnce) {
    struct Case {
        char const* name;
        std::vector<std::vector<Xy>> loops;
    };
    std::vector<Case> const cases{
        {"L shape", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}},
        {"L shape backwards", {{{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}}},
        {"square with a hole", {{{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}}},
        {"hole the other way", {{{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{2, 2}, {2, 4}, {4, 4}, {4, 2}}}},
        {"star", {{{0, 5}, {1, 1}, {5, 0}, {1, -1}, {0, -5}, {-1, -1}, {-5, 0}, {-1, 1}}}},
        {"comb", {{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}},
        {"run across the seam", {{{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}}}},
    };
    for (Case const& c : cases)
        expect_covers(points_of(c.loops), list_of(c.loops), c.loops, nullptr, c.name);
}

TEST(FaceTriangulation, RandomSimpleFaces) {
    for (int seed = 0; seed < 100; ++seed) {
        support::Random random(seed);
        std::vector<Xy> loop;
        int const n = random.integer(4, 30);
        for (int i = 0; i < n; ++i) {
            double const angle = 2 * std::numbers::pi * (i + random.real(0.05, 0.95)) / n;
            double const radius = random.real(1, 9);
            loop.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        }
        // The length of 5 shows that the normal need not be a unit vector.
        ZK_Vector const up{0, 0, 5};
        expect_covers(flat(loop), list_of({loop}), {loop}, &up, ("seed " + std::to_string(seed)).c_str());
    }
}

TEST(FaceTriangulation, ProjectionFollowsTheNormal) {
    // The L shape in the plane x = 2, then on a low wall in the plane x = y, which the smallest extent would
    // flatten to a line.
    std::vector<Xy> const l{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // A normal that ties x and y drops y, so a face in a plane of constant y keeps its shape.
    std::vector<ZK_Point> side, wall, level;
    // Each L keeps its shape only if the right axis is dropped. On the wall x and y span 6 and z
    // only 0.2, yet without z each point becomes a pair (a, a). For level, dropping x would leave
    // pairs (7, z). Six corners that stay a polygon give 6 - 2 = 4 triangles.
    for (Xy p : l) {
        side.push_back({2, static_cast<float>(p.x), static_cast<float>(p.y)});
        wall.push_back({static_cast<float>(p.x * 3), static_cast<float>(p.x * 3), static_cast<float>(p.y * 0.1)});
        level.push_back({static_cast<float>(p.x), 7, static_cast<float>(p.y)});
    }
    std::vector<int> const list = list_of({l});
    EXPECT_EQ(triangulate(side, list).calls.size(), 4U);
    EXPECT_EQ(triangulate(wall, list).calls.size(), 4U);
    ZK_Vector const tie{3, -3, 1};
    EXPECT_EQ(triangulate(level, list, &tie).calls.size(), 4U);
}

TEST(FaceTriangulation, ReversedLoopsReverseEveryTriangle) {
    std::vector<std::vector<Xy>> const loops{{{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}};
    std::vector<ZK_Point> const points = points_of(loops);
    std::vector<int> const list = list_of(loops);
    std::vector<int> reversed{4, 3, 2, 1, 0, -4, 7, 6, 5, 4};
    Triangles const a = triangulate(points, list), b = triangulate(points, reversed);
    // Eight corners with one hole need 8 + 2 - 2 = 8 triangles. Asserting both sizes first also
    // keeps the index into b in range below.
    ASSERT_EQ(a.calls.size(), 8U);
    ASSERT_EQ(b.calls.size(), 8U);
    for (std::size_t i = 0; i < a.calls.size(); ++i) {
        EXPECT_GT(signed_area(points, a.calls[i]), 0);
        EXPECT_LT(signed_area(points, b.calls[i]), 0);
    }
}

TEST(FaceTriangulation, OddFacesEnd) {
    std::vector<ZK_Point> const points = flat({{0, 0}, {4, 4}, {4, 0}, {0, 4}, {2, 2}, {2, 2}, {0, 0}});
    // The lists hold, in turn, edges that cross, repeated points, one index four times, a count of
    // 4 with three indices left, and a hole count of -9 with one index left. The last two must
    // stop at the end pointer.
    for (std::vector<int> const& list : std::vector<std::vector<int>>{
             {4, 0, 1, 2, 3}, {7, 0, 1, 2, 3, 4, 5, 6}, {4, 0, 0, 0, 0}, {4, 0, 1, 2}, {4, 0, 2, 1, 3, -9, 4}}) {
        Triangles out;
        ZR_Triangulate_Face(points.data(), nullptr, list.data(), list.data() + list.size(), collect, &out);
    }
    support::with_each_allocation_failing([&] {
        std::vector<int> const list{6, 0, 2, 1, 3, 4, 6};
        Triangles out;
        ZR_Triangulate_Face(points.data(), nullptr, list.data(), list.data() + list.size(), collect, &out);
    });
}

} // namespace
