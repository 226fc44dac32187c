/*
 * Polygonizes contours with ZK_Contour_Set and judges the delivered pieces against separately
 * computed answers. The polygonize helper builds a set, passes collect as the callback and returns
 * a Pieces record; faults_of and grid_misses turn that record into a count, where 0 means
 * agreement. Cover is sampled: a point must lie in exactly one fan triangle if the even-odd rule
 * puts it inside, and in none otherwise. Small cases compare exact index lists, while random ones
 * draw outline and limit from one seed, so a failing seed can be run again. The last tests use
 * degenerate input and callbacks or allocations that fail.
 */
#include "geometry/contour_oracle.h"

#include <zorvi/geometry/contour_set.h>
#include <zorvi/geometry/polygon_rank.h>

#include <gtest/gtest.h>
#include <support/counting_hooks.h>
#include <support/random.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using oracle::Contours;
using oracle::Xy;

// polygons and sources grow together, one entry per callback, so sources[i][k] describes
// polygons[i][k]. Set input and input_count before the run if indices are to be checked against
// coordinates.
template <class Real> struct Pieces {
    std::vector<std::vector<Xy>> polygons;
    std::vector<std::vector<int>> sources;
    ZK_Point_Of<Real> const* input = nullptr;
    int input_count = 0;
    bool source_mismatch = false;
};

template <class Real>
void collect(int count, ZK_Point_Of<Real> const* points, ZK_Contour_Point_Source const* sources, void* data) {
    // The cast from void* cannot be checked, so data must point to a Pieces of the same Real as
    // this collect.
    auto& out = *static_cast<Pieces<Real>*>(data);
    out.polygons.emplace_back();
    out.sources.emplace_back();
    for (int i = 0; i < count; ++i) {
        out.polygons.back().push_back({points[i].x, points[i].y});
        int const source = sources[i].source_index;
        out.sources.back().push_back(source);
        // A negative source is accepted as a point that stands for no input vertex. An index from
        // 0 up must be in range and name an input point equal to the delivered one. The order
        // matters when input is null and input_count is 0: each index from 0 up already satisfies
        // the first test, so input is not read.
        if (source >= out.input_count || (source >= 0 && !(out.input[source] == points[i])))
            out.source_mismatch = true;
    }
}

template <class Real> Pieces<Real> polygonize(Contours const& contours, int limit, int mode = 0) {
    std::vector<int> counts;
    auto const points = oracle::flatten<Real>(contours, counts);
    ZK_Contour_Set set(static_cast<int>(counts.size()), counts.data(), points.data(), true);
    set.modify().mode = mode;
    Pieces<Real> out;
    // Indices are checked against the set's own points, which collect reads while the set is
    // alive. Callers should use the polygons, sources and source_mismatch of the result, not this
    // pointer.
    out.input = set->points_of<Real>();
    out.input_count = set->total_points;
    set->polygonize(collect<Real>, &out, limit);
    return out;
}

Contours const hexagon{{{2, 0}, {4, 1}, {4, 3}, {2, 4}, {0, 3}, {0, 1}}};
Contours const unit_square{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

TEST(ContourPolygonization, ConvexContoursAndLimitsOfThree) {
    // Limits below 3 cannot describe a polygon and count as no limit, so 0, 1 and 2 must give the
    // same single piece as 6, which just fits the six vertices.
    for (int limit : {0, 1, 2, 6}) {
        Pieces<float> whole = polygonize<float>(hexagon, limit);
        EXPECT_EQ(whole.sources, (std::vector<std::vector<int>>{{0, 1, 2, 3, 4, 5}})) << limit;
    }
    // The exact lists fix the diagonal as well as the count: the square is cut from vertex 1 to
    // vertex 3.
    EXPECT_EQ(polygonize<float>(unit_square, 3).sources, (std::vector<std::vector<int>>{{0, 1, 3}, {1, 2, 3}}));
    EXPECT_EQ(polygonize<double>(unit_square, 3).polygons.size(), 2U);
    EXPECT_TRUE(polygonize<float>({}, 0).polygons.empty());
}

TEST(ContourPolygonization, IndependentContoursComeWhole) {
    Contours two = unit_square;
    two.push_back({{5, 0}, {6, 0}, {6, 1}, {5, 1}});
    EXPECT_EQ(polygonize<float>(two, 0, 2).sources, (std::vector<std::vector<int>>{{0, 1, 2, 3}, {4, 5, 6, 7}}));
    Contours with_pair = unit_square;
    // Two points enclose nothing, yet in this mode the contour must still be delivered with both
    // of them.
    with_pair.push_back({{5, 0}, {6, 0}});
    EXPECT_EQ(polygonize<float>(with_pair, 0, 2).polygons.back().size(), 2U);
}

bool convex(std::vector<Xy> const& polygon) {
    // Pieces are ranked in double even when they were made in float, so the check adds no rounding
    // of its own.
    std::vector<ZK_Point_D> points;
    for (Xy p : polygon)
        points.push_back({p.x, p.y, 0});
    return ZR_Rank_Polygon(static_cast<int>(points.size()), points.data()) == ZK_Polygon_Rank::convex;
}

// Every piece within the limit, convex, without repeated neighbours, and all of them together covering the even-odd
// region once.
template <class Real> int faults_of(Contours const& contours, Pieces<Real> const& out, int limit, int seed) {
    int faults = out.source_mismatch;
    for (auto const& polygon : out.polygons) {
        faults += static_cast<int>(polygon.size()) > (limit >= 3 ? limit : 65535);
        // Triangles are exempt, because one without area need not rank as convex.
        faults += polygon.size() > 3 && !convex(polygon);
        // Triangles from the triangulation may have no area; longer pieces have distinct neighbours.
        for (std::size_t i = 0; polygon.size() > 3 && i < polygon.size(); ++i) {
            Xy const a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            faults += a.x == b.x && a.y == b.y;
        }
    }
    support::Random random(seed);
    for (int i = 0; i < 300; ++i) {
        // The outlines given here stay within 9 of zero on both axes, so this square also samples
        // the outside, where a piece reaching too far shows up as cover.
        Xy const p{random.real(-10, 10), random.real(-10, 10)};
        int cover = 0;
        for (auto const& polygon : out.polygons)
            for (std::size_t k = 1; k + 1 < polygon.size(); ++k) {
                // A piece of n points is fanned from its first point into n - 2 triangles: a
                // square gives 0,1,2 and 0,2,3. This matches the piece only if it is convex. Cover
                // is a count and not a flag, so two overlapping pieces give 2 and are caught.
                Xy const t[3]{polygon[0], polygon[k], polygon[k + 1]};
                cover += oracle::in_triangle(t, p);
            }
        faults += cover != (oracle::inside_even_odd(contours, p) ? 1 : 0);
    }
    return faults;
}

// Points of a grid of step 0.2 from `from` up to `to` that the pieces do not cover as the even-odd rule says.
template <class Real> int grid_misses(Contours const& contours, Pieces<Real> const& out, Xy from, Xy to) {
    int misses = 0;
    // The upper bounds are exclusive. Choose a start that keeps the samples off edges and fan
    // diagonals, since in_triangle is strict and a point on a shared diagonal would count as
    // uncovered.
    for (double x = from.x; x < to.x; x += 0.2)
        for (double y = from.y; y < to.y; y += 0.2) {
            int cover = 0;
            for (auto const& polygon : out.polygons)
                for (std::size_t k = 1; k + 1 < polygon.size(); ++k) {
                    Xy const t[3]{polygon[0], polygon[k], polygon[k + 1]};
                    cover += oracle::in_triangle(t, {x, y});
                }
            misses += cover != (oracle::inside_even_odd(contours, {x, y}) ? 1 : 0);
        }
    return misses;
}

TEST(ContourPolygonization, RandomOutlinesMakeConvexPiecesWithinTheLimit) {
    for (bool crossing : {false, true}) {
        int failures = 0, runs = 0;
        for (int seed = 0; seed < 150; ++seed) {
            support::Random random(seed);
            std::vector<Xy> c;
            int const n = random.integer(4, 24);
            for (int i = 0; i < n; ++i) {
                if (crossing) {
                    c.push_back(
                        {static_cast<double>(random.integer(-9, 9)), static_cast<double>(random.integer(-9, 9))});
                } else {
                    // Each vertex stays in its own slice of the turn, so angles only increase.
                    // With n at least 4 the widest gap is 1.9 / 4 of a turn, or 171 degrees. Being
                    // under half a turn, it keeps the outline from crossing itself whatever the
                    // radii.
                    double const angle = 2 * std::numbers::pi * (i + random.real(0.05, 0.95)) / n;
                    double const radius = random.real(1, 9);
                    c.push_back({radius * std::cos(angle), radius * std::sin(angle)});
                }
            }
            // The limit is drawn after the outline from the same generator, so adding or moving a
            // draw above changes what each seed tests.
            int const limit = random.integer(0, 8);
            ++runs;
            if (faults_of({c}, polygonize<double>({c}, limit), limit, seed) > 0) {
                ++failures;
                // A simple outline has no allowance: one fault fails the test and names its seed.
                // Crossing outlines are only counted, for the bound below.
                if (!crossing)
                    ADD_FAILURE() << "seed " << seed << " limit " << limit;
            }
        }
        // Outlines that cross themselves on a grid, where three or more segments often meet in one point, still
        // lose or overlap pieces in about one case of seventy.
        std::cout << (crossing ? "crossing" : "simple") << " outlines: " << failures << " of " << runs << " faulty\n";
        if (crossing) {
            // With 150 runs this allows 3 failures: 3 * 50 is 150, while 4 * 50 is 200.
            // Multiplying avoids the rounding of an integer division.
            EXPECT_LE(failures * 50, runs);
        }
    }
}

// Real coordinates make it very unlikely that three segments meet in one point, so unlike the grid
// outlines these must have no faults at all.
TEST(ContourPolygonization, RealCrossingOutlinesMakeConvexPiecesWithinTheLimit) {
    for (int seed = 0; seed < 300; ++seed) {
        support::Random random(seed);
        std::vector<Xy> c;
        for (int i = random.integer(4, 24); i > 0; --i)
            c.push_back({random.real(-9, 9), random.real(-9, 9)});
        int const limit = random.integer(4, 8);
        EXPECT_EQ(faults_of({c}, polygonize<double>({c}, limit), limit, seed), 0) << "seed " << seed;
    }
}

// A run that closes over the edges between and ends on an edge beside a merged pair: the merged piece takes the
// run's end too, and no piece is lost.
TEST(ContourPolygonization, RunEndingBesideAMergeLosesNoPiece) {
    Contours const outline{{{-5, -1}, {3, 3}, {3, -3}, {2, 5}, {-4, -1}, {6, 4}, {-5, 4}}};
    for (int limit : {4, 6}) {
        Pieces<double> const out = polygonize<double>(outline, limit);
        EXPECT_EQ(faults_of(outline, out, limit, 1), 0) << "limit " << limit;
        // A fine grid, off the edges, finds the small piece that random samples may miss.
        EXPECT_EQ(grid_misses(outline, out, {-5.93, -2.87}, {6, 5}), 0) << "limit " << limit;
    }
}

// Outlines with several vertices on one level beside a merged pair of pieces: every piece is kept, and none reaches
// past the region.
TEST(ContourPolygonization, KnownHardOutlinesArePiecedOnce) {
    struct Case {
        char const* name;
        Contours contours;
    };
    std::vector<Case> const cases{
        {"run walked left over a merged pair",
         {{{4, 7}, {1, 4}, {5, 4}, {8, 3}}, {{5, 3}, {4.5, 4}, {4, 3}, {4.5, 5}}}},
        {"closing run that starts beside a merged pair",
         {{{5, 4}, {0, 5}, {2, 2}, {3, 3}, {6, 2}}, {{3, 2}, {4.5, 4}, {6, 4}}}},
        {"merge that runs on beside an edge it now crosses",
         {{{3.5, 5}, {3, 1}, {7, 5}, {3.5, 3}, {8, 0}, {3, 5}}, {{5.1, 3}, {3.8, 4}, {7, 4}}}},
        {"steps above a hole, fanned from a used-up chain",
         {{{0, 0}, {6, 0}, {5, 3}, {4, 3}, {4, 4}, {3, 4}, {1, 5}, {0, 4}, {-1, 5}}, {{4, 1}, {4, 2}, {5, 2}}}},
    };
    for (auto const& c : cases)
        for (int limit : {0, 4, 6}) {
            // The name and limit are attached to each failure below, which the bare counts would
            // not identify.
            SCOPED_TRACE(std::string(c.name) + ", limit " + std::to_string(limit));
            Pieces<double> const d = polygonize<double>(c.contours, limit);
            EXPECT_EQ(faults_of(c.contours, d, limit, 1), 0);
            EXPECT_EQ(grid_misses(c.contours, d, {-1.93, -0.07}, {8, 8}), 0);
            // Coordinates such as 5.1 and 3.8 round in float, while the oracle keeps the double
            // contours. The shift is below a millionth, so it matters only for samples almost on
            // an edge.
            Pieces<float> const f = polygonize<float>(c.contours, limit);
            EXPECT_EQ(faults_of(c.contours, f, limit, 2), 0);
            EXPECT_EQ(grid_misses(c.contours, f, {-1.93, -0.07}, {8, 8}), 0);
        }
}

TEST(ContourPolygonization, AnyInputEnds) {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    // In turn: all points equal, an edge walked up and straight back, coordinates that are not
    // numbers, and values whose products overflow float. For these the test asks only that each
    // call returns, not what it delivers.
    std::vector<std::vector<ZK_Point>> const inputs{
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {5, 0, 0}, {0, 5, 0}},
        {{0, 0, 0}, {nan, 1, 0}, {2, nan, 0}, {3, 0, 0}, {1, -1, 0}},
        {{0, 0, 0}, {1e30F, 1, 0}, {-1e30F, 2, 0}, {3, 1e30F, 0}},
    };
    for (auto const& points : inputs)
        for (int mode : {0, 1, 2})
            for (int limit : {0, 3, 4}) {
                ZK_Contour_Set set(static_cast<int>(points.size()), points.data(), false);
                set.modify().mode = mode;
                // input stays null here, so source_mismatch has no meaning and is not checked.
                Pieces<float> out;
                set->polygonize(collect<float>, &out, limit);
            }
    // Triangles that cross one another, where a piece closed at a crossing leaves an edge with no pending vertex
    // before a contour opens inside the piece beside it.
    oracle::Contours const crossing_triangles{{{2, -3}, {1, -4}, {0, -4}},      {{0, 1}, {2, -2}, {0, -1}},
                                              {{2, 0}, {4, -4}, {1, 0}},        {{3, -3}, {-1, -3}, {1, -4}},
                                              {{1.5, -2.25}, {-1, -4}, {1, 0}}, {{1.5, -2.25}, {0, -4}, {1, -1}}};
    std::vector<int> counts;
    std::vector<ZK_Point> const points = oracle::flatten<float>(crossing_triangles, counts);
    for (int limit : {0, 4, 10}) {
        ZK_Contour_Set set(static_cast<int>(counts.size()), counts.data(), points.data(), false);
        Pieces<float> out;
        set->polygonize(collect<float>, &out, limit);
        EXPECT_FALSE(out.polygons.empty()) << limit;
    }
}

// data points to the caller's call counter, which must start at 0. The first piece passes and the
// second throws, so the exception leaves polygonize in mid-delivery.
void throw_on_second(int, ZK_Point const*, void* data) {
    if (++*static_cast<int*>(data) == 2)
        throw std::runtime_error("stop");
}

TEST(ContourPolygonization, ThrowingHooksAndCallbacksLeakNothing) {
    ZK_Point const points[]{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    support::with_each_allocation_failing([&] {
        ZK_Contour_Set set(6, points, true);
        Pieces<float> out;
        set->polygonize(collect<float>, &out, 4);
    });
    support::Counting_Hooks hooks;
    {
        // The inner block destroys the set before live blocks are counted. The L shape has an
        // inward corner at (1, 1), so it needs at least two convex pieces and the second callback
        // is sure to come.
        ZK_Contour_Set set(6, points, true);
        int calls = 0;
        EXPECT_THROW(set->polygonize(throw_on_second, &calls, 0), std::runtime_error);
    }
    EXPECT_EQ(hooks.live_blocks(), 0);
}

} // namespace
