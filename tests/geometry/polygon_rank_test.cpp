/*
 * Ranks outlines as convex, concave or complex and expects the same answer from three calls:
 * double points, float points and an index list.
 */
#include <zorvi/geometry/polygon_rank.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Rank_Case {
    char const* name;
    std::vector<ZK_Point_D> points;
    ZK_Polygon_Rank::Value rank;
};

TEST(PolygonRank, RanksInBothPrecisionsAndByIndex) {
    // The table fixes where the ranks part. The bow-tie crosses itself but turns both ways, two
    // corners each, and counts as concave; the pentagram and the doubled square turn one way only
    // but go round twice, and count as complex. In the folded outline edge (-1, -6) is followed by
    // (3, 18), straight back, so their cross product is -18 + 18 = 0 and the fold does not show as
    // a turn of the other sign.
    std::vector<Rank_Case> const cases{
        {"collinear three", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, ZK_Polygon_Rank::convex},
        {"unit square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, ZK_Polygon_Rank::convex},
        {"square twice",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
         ZK_Polygon_Rank::complex},
        {"L shape", {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, ZK_Polygon_Rank::concave},
        {"bow-tie", {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}, ZK_Polygon_Rank::concave},
        {"pentagram", {{0, 3, 0}, {2, -3, 0}, {-3, 1, 0}, {3, 1, 0}, {-2, -3, 0}}, ZK_Polygon_Rank::complex},
        {"one point five times", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, ZK_Polygon_Rank::convex},
        {"dart", {{0, 0, 0}, {2, 1, 0}, {0, 2, 0}, {1, 1, 0}}, ZK_Polygon_Rank::concave},
        {"dart, last repeated", {{0, 0, 0}, {2, 1, 0}, {0, 2, 0}, {1, 1, 0}, {1, 1, 0}}, ZK_Polygon_Rank::concave},
        {"square closed by its first",
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}},
         ZK_Polygon_Rank::convex},
        {"folded back over an edge",
         {{10, 6, 0}, {9, 0, 0}, {12, 18, 0}, {0, 0, 0}, {10, 0, 0}},
         ZK_Polygon_Rank::concave},
        {"tilted square", {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 0}}, ZK_Polygon_Rank::convex},
    };
    for (Rank_Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const n = static_cast<int>(c.points.size());
        std::vector<ZK_Point> singles;
        std::vector<int> list{n};
        for (ZK_Point_D const& p : c.points) {
            // The size before the push is the point's own index, so the list reads n, 0, 1, up to
            // n - 1.
            list.push_back(static_cast<int>(singles.size()));
            singles.push_back(precision_cast<float>(p));
        }
        EXPECT_EQ(ZR_Rank_Polygon(n, c.points.data()), c.rank);
        EXPECT_EQ(ZR_Rank_Polygon(n, singles.data()), c.rank);
        EXPECT_EQ(ZR_Rank_Polygon(singles.data(), list.data(), list.data() + list.size()), c.rank);
    }
}

} // namespace
