/*
 * Checks which pixels, depths and colours the span line functions leave on a recording device. The
 * tests draw on a fixture, and most read the result back through drawn as a set of coordinates,
 * comparing it with hand-worked lists or with expected_pixels, which derives a thin line
 * independently of the functions under test. Since the device keeps what was drawn, a test that
 * draws several lines on one fixture clears it before each line it reads back.
 */
#include "support/draw_fixture.h"
#include "support/random.h"

#include <zorvi/raster/span_line.h>
#include <zorvi/render/attributes.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace {

using support::Pixel_Fixture;
using Pixels = std::set<std::pair<int, int>>; // (x, y)

// Scans just the width and height the device reports, so a write beyond them does not show up in
// the result. Being a set, it also hides how often a pixel was written, which is why the random
// test counts writes separately.
Pixels drawn(Pixel_Fixture const& fixture) {
    Pixels result;
    for (int y = 0; y < fixture.device->height; ++y)
        for (int x = 0; x < fixture.device->width; ++x)
            if (fixture.device->writes(x, y) > 0)
                result.insert({x, y});
    return result;
}

// The pixels of a thin line by a rule of its own, in exact integer arithmetic: steep lines take the nearest column
// of each row, halves to the right; shallow lines change rows where they cross the mid-line between two rows, a
// pixel on the crossing going to the row of greater y.
Pixels expected_pixels(ZK_DCI_Point a, ZK_DCI_Point b) {
    Pixels result;
    std::int64_t const dx = b.x - a.x, dy = b.y - a.y;
    std::int64_t const rows = std::llabs(dy);
    int const y_sign = dy > 0 ? 1 : -1;
    // Horizontal lines must be taken first: rows is 0 here and would become a zero divisor in the
    // steep branch. Equal ends also land here and give one pixel.
    if (dy == 0) {
        for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
            result.insert({x, a.y});
    } else if (std::llabs(dx) <= rows) {
        for (std::int64_t k = 0; k <= rows; ++k) {
            // Over the denominator 2 * rows this is a.x + k * dx / rows + 1/2, so taking the floor
            // rounds to the nearest column. From (0, 0) to (1, 4), row 1 gives 6 / 8 = 0, while
            // row 2 lies exactly halfway and gives 8 / 8 = 1.
            std::int64_t const twice = 2 * a.x * rows + 2 * k * dx + rows;
            std::int64_t const denominator = 2 * rows;
            // Integer division truncates towards zero, so a negative numerator needs its own form
            // to reach the floor: -1 over 8 becomes -((1 + 7) / 8) = -1 instead of 0.
            std::int64_t const x = twice >= 0 ? twice / denominator : -((-twice + denominator - 1) / denominator);
            result.insert({static_cast<int>(x), a.y + static_cast<int>(k) * y_sign});
        }
    } else {
        int const x_sign = dx > 0 ? 1 : -1;
        // The loop stops at its closing test, after b.x has been drawn. It gets there because dx
        // is not 0 in this branch and x_sign points from a towards b.
        for (int x = a.x;; x += x_sign) {
            int passed = 0;
            for (std::int64_t j = 0; j < rows; ++j) {
                // Mid-line j lies (j + 1/2) / rows of the way along dx; scaling by 2 * rows keeps
                // it whole. From (0, 0) to (4, 2) the first crossing is 4, and column 1 is also 1
                // * 2 * 2 = 4, a tie that goes on to row 1.
                std::int64_t const crossing = 2 * a.x * rows + (2 * j + 1) * dx; // times 2 rows
                std::int64_t const here = std::int64_t{x} * 2 * rows;
                bool const tie_goes_on = dy > 0; // the later row is the one of greater y
                // With dy negative the row being left has the greater y, so a tie does not count
                // as passed. From (4, 2) to (0, 0), column 3 meets the first crossing at 12 and
                // stays in row 2, the same pixel as in the other direction.
                if (dx > 0 ? (tie_goes_on ? crossing <= here : crossing < here)
                           : (tie_goes_on ? crossing >= here : crossing > here))
                    ++passed;
            }
            result.insert({x, a.y + passed * y_sign});
            if (x == b.x)
                break;
        }
    }
    return result;
}

struct Span_Line_Test : ::testing::Test {
    Pixel_Fixture fixture{96, 80};
    ZK_RGB32 const red{200, 0, 0};

    void line(ZK_DCI_Point a, ZK_DCI_Point b) {
        ZK_DCI_Point const points[2] = {a, b};
        ZR_Span_DCI_Colorized_Line(fixture.device, &fixture.rendition, points, &red);
    }
};

TEST_F(Span_Line_Test, WorkedLinesCoverTheirRowsInBothDirections) {
    struct Case {
        ZK_DCI_Point a, b;
        Pixels pixels;
    };
    Case const cases[] = {
        {{0, 0, 0},
         {10, 2, 0},
         {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 2}, {9, 2}, {10, 2}}},
        {{0, 0, 0}, {4, 2, 0}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {{0, 2, 0}, {4, 0, 0}, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}}},
        {{0, 0, 100}, {1, 4, 108}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {{5, 3, 0}, {1, 3, 0}, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}},
        {{7, 7, 0}, {7, 7, 0}, {{7, 7}}},
    };
    for (Case const& c : cases) {
        // Both directions must give the same set, which pins down that ties are settled by y and
        // not by the order of the ends.
        for (bool reversed : {false, true}) {
            fixture.device->clear();
            reversed ? line(c.b, c.a) : line(c.a, c.b);
            EXPECT_EQ(drawn(fixture), c.pixels)
                << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y << (reversed ? " reversed" : "");
        }
    }
    fixture.device->clear();
    line({0, 0, 100}, {1, 4, 108});
    // Depth rises by 8 over 4 rows, so 2 per row; the column changes from 0 to 1 at row 2, where
    // the halfway case rounds to the right.
    for (int y = 0; y <= 4; ++y)
        EXPECT_EQ(fixture.device->depth(y < 2 ? 0 : 1, y), 100 + 2 * y);
    EXPECT_EQ(fixture.device->color(0, 0), red);
    // Ends far beyond any window are outside what a span line takes, and draw nothing.
    fixture.device->clear();
    line({0, 0, 0}, {std::numeric_limits<int>::max(), 3, 0});
    EXPECT_TRUE(drawn(fixture).empty());
}

TEST_F(Span_Line_Test, RandomLinesMatchTheRowRuleAndWriteEachPixelOnce) {
    // The fixed seed lets a failing trial be repeated, and the ranges end at the last column and
    // row of the 96 x 80 fixture.
    support::Random random(9106);
    for (int trial = 0; trial < 400; ++trial) {
        ZK_DCI_Point const a{random.integer(0, 95), random.integer(0, 79), 0};
        ZK_DCI_Point const b{random.integer(0, 95), random.integer(0, 79), 0};
        fixture.device->clear();
        line(a, b);
        ASSERT_EQ(drawn(fixture), expected_pixels(a, b))
            << "trial " << trial << ": " << a.x << "," << a.y << " to " << b.x << "," << b.y;
        // Comparing sets cannot reveal a pixel drawn twice, for instance where two rows of a line
        // meet, so the write counts are checked as well.
        for (auto const& [x, y] : drawn(fixture))
            ASSERT_EQ(fixture.device->writes(x, y), 1) << "trial " << trial;
    }
}

TEST_F(Span_Line_Test, RowsGoInBatchesOf64InIncreasingYAndDeepDepthsSurvive) {
    constexpr int deep = 1 << 24;
    for (int rows : {64, 65}) {
        for (bool downwards : {false, true}) {
            fixture.device->clear();
            fixture.device->rows.clear();
            ZK_DCI_Point const low{3, 0, 0}, high{3, rows - 1, deep};
            downwards ? line(high, low) : line(low, high);
            std::vector<int> order;
            for (support::Row_Image const& row : fixture.device->rows)
                order.push_back(row.first.y);
            std::vector<int> expected;
            // Falling lines pass their upper 64 rows first.
            int const first_batch = downwards ? rows - 64 : 0;
            for (int y = first_batch; y < first_batch + 64; ++y)
                expected.push_back(y);
            for (int y = 0; y < rows; ++y)
                if (y < first_batch || y >= first_batch + 64)
                    expected.push_back(y);
            EXPECT_EQ(order, expected) << rows << (downwards ? " downwards" : " upwards");
            for (int y = 0; y < rows; ++y) {
                std::int64_t const exact = std::int64_t{deep} * y / (rows - 1);
                // The exact value is itself truncated by integer division, so a difference of one
                // is allowed.
                EXPECT_NEAR(fixture.device->depth(3, y), exact, 1) << "row " << y;
            }
        }
    }
}

TEST_F(Span_Line_Test, GouraudRowsLagTheirValuesByARow) {
    ZK_DCI_Point const points[2] = {{0, 0, 0}, {10, 2, 0}};
    ZK_RGB32 const colors[2] = {{0, 0, 0, 0}, {200, 0, 0, 0}};
    ZR_Span_DCI_Gouraud_Line(fixture.device, &fixture.rendition, points, colors);
    ASSERT_EQ(drawn(fixture), expected_pixels(points[0], points[1]));
    // The line gains 100 red per row, and a row ramps from the value of the row before it. Row 1
    // has columns 3 to 7 and runs from 0 towards 100 in steps of 20, reaching 80; row 2 has
    // columns 8 to 10 and runs from 100 in steps of about 33, reaching 166.
    EXPECT_EQ(fixture.device->color(0, 0).red, 0);
    EXPECT_EQ(fixture.device->color(2, 0).red, 0);
    EXPECT_EQ(fixture.device->color(3, 1).red, 0);
    EXPECT_NEAR(fixture.device->color(7, 1).red, 80, 1);
    EXPECT_EQ(fixture.device->color(8, 2).red, 100);
    EXPECT_NEAR(fixture.device->color(10, 2).red, 166, 1);
}

TEST_F(Span_Line_Test, ThinnessIsWeightTimesLineThicknessAtMostOne) {
    struct Case {
        int weight;
        float thickness;
        int pattern;
        bool thin;
    };
    // Products of exactly 1 and of 0 count as thin, and so does a NaN thickness, as it would under
    // a test for "not greater than 1". The last case has a product of 1 but is not thin, because
    // its pattern is not solid.
    Case const cases[] = {
        {1, 1.0F, ZK_Line_Pattern_Code::solid, true},
        {2, 0.5F, ZK_Line_Pattern_Code::solid, true},
        {0, 1.0F, ZK_Line_Pattern_Code::solid, true},
        {1, std::numeric_limits<float>::quiet_NaN(), ZK_Line_Pattern_Code::solid, true},
        {2, 1.0F, ZK_Line_Pattern_Code::solid, false},
        {1, 1.0F, ZK_Line_Pattern_Code::first_table, false},
    };
    for (Case const& c : cases) {
        Pixel_Fixture local(32, 32);
        local.device->current_renderer_options.set_line_thickness(c.thickness);
        local.rendition.modify_line().weight = c.weight;
        local.rendition.modify_line().pattern = c.pattern;
        ZK_Point const points[2] = {{2, 2, 0}, {20, 9, 0}};
        ZR_Span_DC_Colorized_Line(local.device, &local.rendition, points, &red);
        // A line that is not thin goes to the expander, which draws no single-pixel run of 19 pixels.
        EXPECT_EQ(drawn(local) == expected_pixels({2, 2, 0}, {20, 9, 0}), c.thin)
            << "weight " << c.weight << " thickness " << c.thickness << " pattern " << c.pattern;
    }
}

} // namespace
