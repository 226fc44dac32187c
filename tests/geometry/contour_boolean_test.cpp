#include "geometry/contour_oracle.h"

#include <zorvi/geometry/contour_set.h>

#include <gtest/gtest.h>
#include <support/counting_hooks.h>
#include <support/random.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using oracle::Contours;
using oracle::Xy;

template <class Real> ZK_Contour_Set make_set(Contours const& contours, int mode = 0, Real z = 0) {
    std::vector<int> counts;
    auto points = oracle::flatten<Real>(contours, counts);
    for (auto& p : points)
        p.z = z;
    ZK_Contour_Set set(static_cast<int>(counts.size()), counts.data(), points.data(), true);
    set.modify().mode = mode;
    return set;
}

ZK_Contour_Set process(ZK_Contour_Set const& a, ZK_Contour_Set const& b, int type) {
    return ZK_Contour_Set(a->process(ZK_Contour_Operation{type}, b ? b.get() : nullptr));
}

template <class Real> Contours contours_of(ZK_Contour_Set const& set) {
    Contours out;
    int offset = 0;
    for (int k = 0; k < set->contour_count; offset += set->counts[k], ++k) {
        out.emplace_back();
        for (int i = 0; i < set->counts[k]; ++i) {
            auto const& p = set->points_of<Real>()[offset + i];
            out.back().push_back({p.x, p.y});
        }
    }
    return out;
}

std::vector<int> counts_of(ZK_Contour_Set const& set) {
    return std::vector<int>(set->counts, set->counts + set->contour_count);
}

Contours const square_0_2{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
Contours const square_1_3{{{1, 1}, {3, 1}, {3, 3}, {1, 3}}};

TEST(ContourBoolean, OverlappingSquaresGiveTheExpectedOutlines) {
    struct Case {
        int type;
        std::vector<int> counts;
    };
    for (Case const& c : std::vector<Case>{{0, {4}}, {1, {8}}, {2, {6}}, {3, {6}}}) {
        SCOPED_TRACE(c.type);
        ZK_Contour_Set result = process(make_set<float>(square_0_2), make_set<float>(square_1_3), c.type);
        ASSERT_TRUE(result);
        EXPECT_EQ(counts_of(result), c.counts);
        EXPECT_EQ(result->mode, 0);
    }
    // The L of this set minus the other keeps the points made where the outlines cross.
    ZK_Contour_Set l_shape = process(make_set<float>(square_0_2), make_set<float>(square_1_3), 2);
    Contours const l = contours_of<float>(l_shape);
    auto const has = [&](Xy p) {
        for (Xy q : l[0])
            if (q.x == p.x && q.y == p.y)
                return true;
        return false;
    };
    EXPECT_TRUE(has({1, 2}) && has({2, 1}));
}

TEST(ContourBoolean, SharedSidesAreKeptOnceOrDropped) {
    Contours const left{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    Contours const right{{{1, 0}, {2, 0}, {2, 1}, {1, 1}}};
    EXPECT_EQ(process(make_set<double>(left), make_set<double>(right), 0)->contour_count, 0);
    EXPECT_EQ(counts_of(process(make_set<double>(left), make_set<double>(right), 1)), std::vector<int>{6});
    // A set with itself: each edge meets its twin and is kept once, or not at all.
    ZK_Contour_Set const self = make_set<double>(square_0_2);
    EXPECT_EQ(counts_of(process(self, self, 0)), std::vector<int>{4});
    EXPECT_EQ(counts_of(process(self, self, 1)), std::vector<int>{4});
    EXPECT_EQ(process(self, self, 2)->contour_count, 0);
    EXPECT_EQ(process(self, self, 3)->contour_count, 0);
}

TEST(ContourBoolean, OneSetAloneHasItsWindingResolved) {
    Contours both = square_0_2;
    both.push_back(square_1_3[0]);
    ZK_Contour_Set resolved = process(make_set<float>(both, 1), ZK_Contour_Set(), 1);
    EXPECT_EQ(counts_of(resolved), std::vector<int>{8});
    EXPECT_EQ(resolved->mode, 0);
    // Even-odd needs nothing: the copy comes back as it is.
    EXPECT_EQ(counts_of(process(make_set<float>(both, 0), ZK_Contour_Set(), 1)), (std::vector<int>{4, 4}));
    // A square traversed twice winds twice: it must not vanish as even-odd would make it.
    Contours twice{{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 2}, {0, 2}}};
    ZK_Contour_Set doubled = process(make_set<float>(twice, 1), ZK_Contour_Set(), 1);
    ASSERT_GE(doubled->contour_count, 1);
    EXPECT_TRUE(doubled->point_inside(ZK_Point{1, 1, 0}));
}

TEST(ContourBoolean, PolylinesAreCutAtTheRegion) {
    Contours const unit{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    Contours const line{{{-1, 0.5}, {3, 0.5}}};
    ZK_Contour_Set const region = make_set<float>(unit);
    ZK_Contour_Set inside;
    region.parts_inside(inside, make_set<float>(line, 0, 3.0F));
    ASSERT_EQ(counts_of(inside), std::vector<int>{2});
    Contours const piece = contours_of<float>(inside);
    EXPECT_EQ(piece[0][0].x, 0);
    EXPECT_EQ(piece[0][1].x, 1);
    EXPECT_EQ(inside->points[0].z, 3.0F); // the line's own depth
    EXPECT_EQ(counts_of(process(region, make_set<float>(line), 5)), (std::vector<int>{2, 2}));
    // A polyline of one point inside gives two equal points, outside nothing.
    EXPECT_EQ(counts_of(process(region, make_set<float>({{{0.5, 0.5}}}), 4)), std::vector<int>{2});
    EXPECT_EQ(process(region, make_set<float>({{{5, 5}}}), 4)->contour_count, 0);
}

TEST(ContourBoolean, EntryRules) {
    ZK_Contour_Set const empty = make_set<float>({});
    ZK_Contour_Set const square = make_set<float>(square_0_2, 1);
    ZK_Contour_Set const kept = process(square, empty, 1);
    EXPECT_EQ(kept->mode, 1);
    EXPECT_EQ(kept->contour_count, 1);
    EXPECT_EQ(process(square, empty, 0)->contour_count, 0);
    EXPECT_EQ(process(empty, square, 3)->mode, 1);
    EXPECT_FALSE(square->process(ZK_Contour_Operation{0}, make_set<double>(square_1_3).get()));
    EXPECT_FALSE(square.intersect(make_set<double>(square_1_3)));
}

double length_of(Contours const& lines) {
    double sum = 0;
    for (auto const& c : lines)
        for (std::size_t i = 1; i < c.size(); ++i)
            sum += std::hypot(c[i].x - c[i - 1].x, c[i].y - c[i - 1].y);
    return sum;
}

TEST(ContourBoolean, OperandsAtDifferentDepthsStillMeet) {
    ZK_Contour_Set result = process(make_set<float>(square_0_2, 0, 0.0F), make_set<float>(square_1_3, 0, 5.0F), 0);
    EXPECT_EQ(counts_of(result), std::vector<int>{4});
    // Sides shared in the plane but not in depth, cut where the other's corners stand.
    Contours const low{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
    Contours const high{{{2, 1}, {4, 1}, {4, 3}, {2, 3}}};
    EXPECT_EQ(counts_of(process(make_set<double>(low, 0, 0.0), make_set<double>(high, 0, 5.0), 1)),
              std::vector<int>{8});
    EXPECT_EQ(process(make_set<double>(low, 0, 0.0), make_set<double>(high, 0, 5.0), 0)->contour_count, 0);
    // An open polyline whose ends meet in the plane, at two depths, keeps every segment.
    ZK_Point const line[]{{-1, 0.5F, 0}, {3, 0.5F, 0}, {3, 2, 0}, {-1, 0.5F, 1}};
    ZK_Contour_Set const region = make_set<float>({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    ZK_Contour_Set const polyline(4, line, false);
    double const total = length_of(contours_of<float>(process(region, polyline, 4))) +
                         length_of(contours_of<float>(process(region, polyline, 5)));
    EXPECT_NEAR(total, 4 + 1.5 + std::hypot(4, 1.5), 1e-5);
}

Contours random_polygon(support::Random& random, double cx, double cy, bool crossing) {
    std::vector<Xy> c;
    int const n = random.integer(3, 12);
    for (int i = 0; i < n; ++i) {
        if (crossing) {
            c.push_back({cx + random.integer(-6, 6), cy + random.integer(-6, 6)});
        } else {
            double const angle = 2 * std::numbers::pi * (i + random.real(0.05, 0.95)) / n;
            double const radius = random.real(1, 6);
            c.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
        }
    }
    return {c};
}

bool expected(int type, bool in_a, bool in_b) {
    switch (type) {
    case 0: return in_a && in_b;
    case 1: return in_a || in_b;
    case 2: return in_a && !in_b;
    default: return in_b && !in_a;
    }
}

// Each operator applied to an independent even-odd test of the operands, at random sample points.
TEST(ContourBoolean, AgreesWithTheOperatorOnSamplePoints) {
    int faulty = 0, runs = 0;
    for (bool crossing : {false, true}) {
        for (int seed = 0; seed < 150; ++seed) {
            support::Random random(seed);
            Contours const a = random_polygon(random, 0, 0, crossing);
            Contours const b = random_polygon(random, random.real(-3, 3), random.real(-3, 3), crossing);
            for (int type = 0; type < 4; ++type) {
                ++runs;
                ZK_Contour_Set result = process(make_set<double>(a), make_set<double>(b), type);
                ASSERT_TRUE(result);
                Contours const pieces = contours_of<double>(result);
                int faults = 0;
                for (int i = 0; i < 200; ++i) {
                    Xy const p{random.real(-9, 9), random.real(-9, 9)};
                    bool const want = expected(type, oracle::inside_even_odd(a, p), oracle::inside_even_odd(b, p));
                    faults += want != oracle::inside_even_odd(pieces, p);
                }
                if (faults > 0) {
                    ++faulty;
                    ADD_FAILURE() << "seed " << seed << " type " << type << (crossing ? " crossing" : "");
                }
            }
        }
    }
    EXPECT_EQ(faulty, 0) << runs << " runs";
}

TEST(ContourBoolean, InsideAndOutsideShareOutAPolylinesLength) {
    for (int seed = 0; seed < 100; ++seed) {
        support::Random random(seed);
        Contours const region = random_polygon(random, 0, 0, seed % 2 == 1);
        std::vector<Xy> line;
        for (int i = random.integer(2, 8); i > 0; --i)
            line.push_back({random.real(-8, 8), random.real(-8, 8)});
        ZK_Contour_Set const set = make_set<double>(region);
        double const inside = length_of(contours_of<double>(process(set, make_set<double>({line}), 4)));
        double const outside = length_of(contours_of<double>(process(set, make_set<double>({line}), 5)));
        EXPECT_NEAR(inside + outside, length_of({line}), 1e-9) << "seed " << seed;
    }
}

TEST(ContourBoolean, AnyInputEnds) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    std::vector<Contours> const inputs{
        {{{0, 0}, {0, 0}, {0, 0}}},
        {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{{0, 0}, {nan, 1}, {2, nan}, {3, 0}}},
        {{{0, 0}, {1e30, 1}, {-1e30, 2}, {3, inf}}},
        {{{0, 0}, {4, 0}, {4, 4}, {4, 0}, {0, 4}, {0, 0}, {4, 0}}},
        // A long steep edge that a short one touches at its end, within the collinear tolerance.
        {{{-4, 2147483648.0}, {-3, 0}, {0, 2}, {0, -1.5589370153884144e308}}},
        // Lengths whose squares overflow, which must not read as collinear.
        {{{1e30, 2147483648.0}, {-1e300, -4}, {9.6581944892602831e307, 9.6581944892602831e307}}},
        {{{9.6581944892602831e307, 9.6581012680114579e307},
          {9.6581944892602831e307, 9.6581012680114579e307},
          {-1e300, 1e300},
          {-1e300, 1e300},
          {-1e300, 1e300}},
         {},
         {}},
        // Short edges near the end of far longer ones read as collinear with each piece split off them in turn.
        {{{-2147483648.0, 1e30},
          {4, -3},
          {-4, 0},
          {0, 0.1},
          {-2147483648.0, -2147483648.0},
          {-2147483648.0, -2147483648.0},
          {-4, 2}},
         {{3, 1}, {0, 0}, {0, 0}},
         {}},
        // Two far longer edges side by side from near one place, with short edges between them that read as
        // collinear with both.
        {{{0, 0}, {3, -4}, {-2147483648.0, -2147483648.0}, {-4, 2}}},
        // Near-collinear long edges at the far corners, whose meetings rounding finds again apart from their places.
        {{{-3, 3},
          {3, -3},
          {-2147483648.0, 0.5},
          {1, -1},
          {-2147483648.0, -2147483648.0},
          {-4, -2147483648.0},
          {0, -inf},
          {0, -inf},
          {1e30, -4},
          {3, 0}},
         {{1e30, -4},
          {-4, -2147483648.0},
          {-2147483648.0, -2147483648.0},
          {-4, 2},
          {3, -4},
          {-2147483648.0, 0},
          {-2147483648.0, 0}}},
    };
    // Pieces near the ends of far longer edges that each read as collinear with the others' pieces in turn.
    std::vector<Contours> const cycling{
        {{{1, 2}, {-1e30, 1}, {-1, -1}}, {{3, 0}, {-2147483648.0, 1}, {-1, 1}, {-3.4793136366271698e18, 1}}},
        {{{1, 0}, {1, -1}},
         {{-1, 1}, {-1, -2}},
         {{3, 2}, {-2147483648.0, 1}, {4, -1}, {0, 4}, {1, -2147483648.0}, {2, -2}, {-2147483648.0, -2147483648.0}}},
    };
    // Straight edges meet once unless they overlap, and an edge along another is cut at most at that one's two ends,
    // so E edges make at most E * E pieces, and a result holds at most two points for each (a polyline's first point
    // comes on top of its pieces' ends) and two for each single point. Where pieces cycle, the passes stop there.
    auto const edges_of = [](Contours const& contours) {
        int edges = 0;
        for (auto const& c : contours) {
            int distinct = 0;
            for (std::size_t i = 0; i < c.size(); ++i) {
                Xy const p = c[i], q = c[(i + 1) % c.size()];
                distinct += !(p.x == q.x && p.y == q.y);
            }
            edges += std::max(distinct, 1);
        }
        return edges;
    };
    std::vector<Contours> all = inputs;
    all.insert(all.end(), cycling.begin(), cycling.end());
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = 0; j < all.size(); ++j)
            for (int type = 0; type < 6; ++type)
                for (int mode : {0, 1}) {
                    ZK_Contour_Set const first = make_set<double>(all[i], mode),
                                         second = make_set<double>(all[j], mode);
                    ZK_Contour_Set const result = process(first, second, type);
                    ASSERT_TRUE(result);
                    // Inputs whose edges meet few times keep their results in proportion: pieces split off again
                    // and again show as many short contours.
                    int const edges = edges_of(all[i]) + edges_of(all[j]);
                    int const bound = i < inputs.size() && j < inputs.size()
                                          ? 4 * (first->total_points + second->total_points)
                                          : 2 * edges * edges;
                    EXPECT_LE(result->total_points, bound) << i << " " << j << " " << type;
                }
}

TEST(ContourBoolean, FailingHooksLeakNothing) {
    support::with_each_allocation_failing([] {
        ZK_Contour_Set const a = make_set<float>(square_0_2);
        ZK_Contour_Set const b = make_set<float>(square_1_3);
        ZK_Contour_Set const result = a.intersect(b);
    });
}

} // namespace

// A segment clear of every edge is whole or gone, exactly as the boolean cuts it; near an edge, or when the set
// cannot be judged, the answer is left to the boolean.
using Side = ZK_Contour_Set_Data::Segment_Side;

template <class Real>
void expect_side_as_cut(ZK_Contour_Set const& region, ZK_Point_Of<Real> const (&ends)[2], Side side) {
    ZK_Contour_Set pieces;
    region.parts_inside(pieces, ZK_Contour_Set(2, ends, false));
    ASSERT_TRUE(pieces);
    if (side == Side::outside) {
        EXPECT_EQ(pieces->contour_count, 0);
    } else {
        ASSERT_EQ(counts_of(pieces), std::vector<int>{2});
        EXPECT_EQ(std::memcmp(pieces->points_of<Real>(), ends, sizeof ends), 0);
    }
}

TEST(ContourBoolean, ClearSegmentsNeedNoCut) {
    Contours const ring{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}};
    Contours const twice{{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 2}, {0, 2}}};
    ZK_Contour_Set tilted = make_set<float>(ring);
    tilted.modify().force_projection(ZK_Vector{1, 0, 0});
    float const nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        ZK_Contour_Set region;
        ZK_Point ends[2];
        Side side;
    } const rows[] = {
        {make_set<float>(ring), {{0.5F, 0.5F, 1}, {3.5F, 0.5F, 2}}, Side::inside},
        {make_set<float>(ring), {{1.5F, 1.5F, 0}, {2.5F, 2.5F, 0}}, Side::outside}, // in the hole
        {make_set<float>(ring), {{5, 0}, {5, 4}}, Side::outside},
        {make_set<float>(twice, 1), {{0.5F, 0.5F, 0}, {1.5F, 1, 0}}, Side::inside},   // winding twice
        {make_set<float>(ring), {{0.5F, 0.5F, 0}, {1, 2, 0}}, Side::unsettled},       // ends on an edge
        {make_set<float>(ring), {{0.5F, 0, 0}, {3, 0, 0}}, Side::unsettled},          // along an edge
        {make_set<float>(ring), {{-1, -1, 0}, {5, 5, 0}}, Side::unsettled},           // through vertices
        {make_set<float>(ring), {{0.5F, 0.5F, 0}, {0.9999F, 2, 0}}, Side::unsettled}, // too near to tell
        {make_set<float>(ring), {{0.5F, 0.5F, 0}, {nan, 2, 0}}, Side::unsettled},
        {make_set<float>(ring), {{0.5F, 0.5F, 0}, {0.5F, 0.5F, 3}}, Side::unsettled},
        {make_set<float>(ring), {{0.5F, 0.5F, 3}, {0.5F, 0.5F, 3}}, Side::inside}, // one point
        {make_set<float>(ring), {{0, 2, 3}, {0, 2, 3}}, Side::outside},            // one point on a left side
        {tilted, {{0.5F, 0.5F, 0}, {0.5F, 0.5F, 0}}, Side::inside},
        {make_set<double>(ring), {{0.5F, 0.5F, 0}, {0.5F, 3, 0}}, Side::unsettled}, // the other precision
        {tilted, {{0.5F, 0.5F, 0}, {0.5F, 3, 0}}, Side::unsettled},
    };
    for (Row const& row : rows) {
        EXPECT_EQ(row.region->clear_segment_side(row.ends[0], row.ends[1]), row.side)
            << row.ends[0].x << " " << row.ends[0].y << " " << row.ends[1].x << " " << row.ends[1].y;
        if (row.side != Side::unsettled)
            expect_side_as_cut<float>(row.region, row.ends, row.side);
    }
}

template <class Real> void random_clear_segments(int seed) {
    support::Random random(seed);
    int inside = 0, outside = 0;
    for (int round = 0; round < 60; ++round) {
        // Triangles, concave and self-crossing polygons, holes and several contours, both fill rules.
        Contours contours(static_cast<std::size_t>(random.integer(1, 3)));
        std::vector<Xy> centres;
        for (auto& contour : contours) {
            double const cx = random.real(-50, 50), cy = random.real(-50, 50), r = random.real(5, 40);
            centres.push_back({cx, cy});
            int const n = random.integer(3, 9);
            for (int i = 0; i < n; ++i) {
                double const angle = 2 * std::numbers::pi * (i + random.real(0, 0.9)) / n;
                double const reach = r * random.real(0.2, 1);
                contour.push_back({cx + reach * std::cos(angle), cy + reach * std::sin(angle)});
            }
            if (random.chance(0.2))
                std::swap(contour[0], contour[static_cast<std::size_t>(n / 2)]);
        }
        ZK_Contour_Set const region = make_set<Real>(contours, random.integer(0, 1), Real(0.5));
        for (int s = 0; s < 40; ++s) {
            // Half start near a contour's centre, where most are inside.
            Xy const& centre = centres[static_cast<std::size_t>(s) % centres.size()];
            bool const near = random.chance();
            double const x = near ? centre.x + random.real(-5, 5) : random.real(-90, 90);
            double const y = near ? centre.y + random.real(-5, 5) : random.real(-90, 90);
            double const length = random.chance(0.1) ? 0 : random.real(0.01, 20);
            double const angle = random.real(0, 2 * std::numbers::pi);
            ZK_Point_Of<Real> const ends[2]{{static_cast<Real>(x), static_cast<Real>(y), Real(1)},
                                            {static_cast<Real>(x + length * std::cos(angle)),
                                             static_cast<Real>(y + length * std::sin(angle)), Real(2)}};
            Side const side = region->clear_segment_side(ends[0], ends[1]);
            if (side == Side::unsettled)
                continue;
            ++(side == Side::inside ? inside : outside);
            expect_side_as_cut<Real>(region, ends, side);
        }
    }
    EXPECT_GT(outside, 100);
    EXPECT_GT(inside, 100);
}

TEST(ContourBoolean, RandomClearSegmentsAsCut) {
    random_clear_segments<float>(11);
    random_clear_segments<double>(12);
}
