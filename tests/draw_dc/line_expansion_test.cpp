/*
 * Draws lines through the DC and DCI polyline actions and compares the pieces they hand on with
 * results worked out separately here: dash runs walked along the arc length, a distance field
 * around the polyline, and tables written by hand. Building a Fixture empties the shared log and
 * installs the recorders; a test then sets the rendition, draws, and reads calls(). Thin lines
 * show up as DC pieces and wide ones as filled 2D pieces, so the checks pick calls by action id
 * and often by point count.
 */
#include "piece_log.h"
#include "support/random.h"

#include <zorvi/draw_dc/line_caps.h>
#include <zorvi/render/pattern.h>
#include <zorvi/render/standard_routines.h>
#include <zorvi/shading/material.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

// The expanders are reached through the DC and DCI polyline actions, as a host reaches them.

namespace {

using pieces::Call;
using pieces::Fixture;
using pieces::Id;

// Only x and y count. Depth is left out, so lengths are in pixels even on a sloping line.
float distance(ZK_Point const& a, ZK_Point const& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The pattern code has to be switched to user dashes along with storing the entries. Entries at
// even places are drawn and those at odd places skipped.
void use_dashes(ZK_Rendition& rendition, std::vector<short> const& dashes, short period = 0) {
    ZK_Line_Data& line = rendition.modify_line();
    line.pattern = ZK_Line_Pattern_Code::user_dashes;
    line.dash_pattern = ZK_Dash_Pattern(static_cast<int>(dashes.size()), dashes.data(), period);
}

// Runs of one state along the line, as (on, length), with the pieces cut at vertices joined again.
using Runs = std::vector<std::pair<bool, float>>;

// Works only on lines drawn with the opaque flag, where gaps are handed on as pieces too.
// Consecutive pieces of the same state are added up, because a dash that bends round a vertex
// arrives as two pieces.
Runs thin_runs(std::vector<Call> const& calls) {
    Runs runs;
    for (Call const& call : calls) {
        // Every entry is longer than a dot; a dot ends the runs so that the comparison fails.
        if (call.id != Id::draw_dc_polyline && call.id != Id::draw_dc_colorized_polyline)
            return {};
        // The action id alone tells the state: a dash comes as a plain polyline, the gap between
        // dashes as a colorized one.
        bool const on = call.id == Id::draw_dc_polyline;
        float const length = distance(call.points[0], call.points[1]);
        // A dash of 15 pixels cut by a vertex after 10 arrives as 10 and 5 and becomes one run of
        // 15 again. Without this the run counts would depend on where the vertices fall.
        if (!runs.empty() && runs.back().first == on)
            runs.back().second += length;
        else
            runs.push_back({on, length});
    }
    return runs;
}

// The dashes of `entries` (in pixels) laid from the start along `total` pixels.
Runs oracle_runs(std::vector<float> const& entries, float total) {
    // The entries must not be empty and must add up to more than zero, or the loop could not end.
    // With entries {15, 10} and a total of 40 the runs are 15 on, 10 off and 15 on.
    Runs runs;
    double at = 0;
    for (std::size_t i = 0; at < total; ++i) {
        // The last entry is cut at the line's end: with 35 of 40 pixels used, an entry of 10 adds
        // only 5.
        double const length = std::min<double>(entries[i % entries.size()], total - at);
        // The state follows the running index, not the place within the entries. With five entries
        // the second pass starts at index 5, so the first entry is now a gap.
        bool const on = i % 2 == 0;
        if (!runs.empty() && runs.back().first == on)
            runs.back().second += static_cast<float>(length);
        else
            runs.push_back({on, static_cast<float>(length)});
        at += length;
    }
    return runs;
}

// A bent polyline and the same with points inserted on its segments.
std::pair<std::vector<ZK_Point>, std::vector<ZK_Point>> bent_line(support::Random& random, int corners) {
    // Both lists keep the same corners in the same order, so they trace the same path and differ
    // only in how many vertices lie on it.
    std::vector<ZK_Point> plain, dense;
    for (int i = 0; i < corners; ++i) {
        // Braced values are evaluated from left to right, so x takes the first random number and y
        // the second, and a seed gives the same line with any compiler.
        ZK_Point const p{random.single(2.0F, 60.0F), random.single(2.0F, 60.0F), 0};
        // The first corner has no segment before it. After that about six segments in ten get one
        // extra point, kept between a fifth and four fifths of the way along so that it stays
        // clear of the corners.
        if (!plain.empty() && random.single(0.0F, 1.0F) < 0.6F) {
            // The reference is into the vector that grows below, so it must be used up before the
            // push_back that may move the elements.
            ZK_Point const& q = plain.back();
            float const t = random.single(0.2F, 0.8F);
            dense.push_back({q.x + t * (p.x - q.x), q.y + t * (p.y - q.y), 0});
        }
        plain.push_back(p);
        dense.push_back(p);
    }
    return {plain, dense};
}

// The sum is kept in double, so that adding many segments loses little before the result is
// rounded to float. Fewer than two points give 0.
float polyline_length(std::vector<ZK_Point> const& points) {
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += distance(points[i - 1], points[i]);
    return static_cast<float>(total);
}

// Plain and dense lines are held against one expectation, computed from the plain line. An
// inserted point that restarted or shifted the pattern would change the lengths of the runs after
// it.
TEST(LineExpansion, ThinDashesFollowTheArcLengthAndIgnoreCollinearPoints) {
    // Pixels per entry at the default scale: half a unit. Odd counts swap dash and gap on every other pass.
    std::vector<std::vector<short>> const patterns = {{30, 20}, {10, 6, 4}, {7, 5, 9, 4, 11}, {40, 4}};
    for (int seed = 1; seed <= 20; ++seed) {
        support::Random random(seed);
        auto const [plain, dense] = bent_line(random, 12);
        // Seeds 1 to 20 go round the four patterns, so each is used five times; seed 1 takes the
        // second one.
        std::vector<short> const& dashes = patterns[seed % patterns.size()];
        std::vector<float> pixels;
        for (short d : dashes)
            pixels.push_back(d * 0.5F);
        Runs const expected = oracle_runs(pixels, polyline_length(plain));
        for (auto const* line : {&plain, &dense}) {
            Fixture f;
            use_dashes(f.rendition, dashes);
            // Opaque makes the gaps come out as pieces, which thin_runs needs to measure them.
            f.rendition.modify_misc().pattern_flags = ZK_Pattern_Flags::opaque;
            ZR_Standard_Draw_DC_Polyline(f.device, &f.rendition, static_cast<int>(line->size()), line->data());
            Runs const runs = thin_runs(f.calls());
            SCOPED_TRACE(testing::Message() << "seed " << seed << (line == &dense ? " with inserted points" : ""));
            // The loop below indexes both lists, so a different count has to stop the test here.
            ASSERT_EQ(runs.size(), expected.size());
            for (std::size_t i = 0; i < runs.size(); ++i) {
                EXPECT_EQ(runs[i].first, expected[i].first) << "run " << i;
                // Lengths are summed from float coordinates of cut pieces, so they match only to a
                // few thousandths of a pixel.
                EXPECT_NEAR(runs[i].second, expected[i].second, 2e-3F) << "run " << i;
            }
        }
    }
}

TEST(LineExpansion, ThinDashesLaidWholeOrFittedPerSegment) {
    struct Case {
        bool fit;
        std::vector<ZK_Point> points;
        std::vector<std::pair<float, float>> dashes; // from x to x
    };
    Case const cases[] = {
        // Dashes of 15 and gaps of 10 go on across the vertex; the last dash begins exactly at the end.
        {false, {{0, 5, 0}, {35, 5, 0}, {75, 5, 0}}, {{0, 15}, {25, 35}, {35, 40}, {50, 65}, {75, 75}}},
        // Fitted: two periods of 40 pixels, starting and ending in the middle of a dash, and one on 10 pixels.
        {true, {{0, 5, 0}, {40, 5, 0}, {50, 5, 0}}, {{0, 6}, {14, 26}, {34, 40}, {40, 43}, {47, 50}}},
    };
    for (Case const& c : cases) {
        Fixture f;
        f.rendition.modify_line().pattern = 1;
        // Unfitted, the pattern is 15 on and 10 off. Fitted on 40 pixels, that period of 25
        // shrinks to 20, with 12 on and 8 off, so two fill the segment. Half a dash at either end
        // gives 0 to 6, 14 to 26 and 34 to 40. On 10 pixels one period is 6 on and 4 off, hence
        // the halves of 3.
        f.rendition.modify_line().fit_pattern = c.fit;
        ZR_Standard_Draw_DC_Polyline(f.device, &f.rendition, static_cast<int>(c.points.size()), c.points.data());
        std::vector<std::pair<float, float>> drawn;
        for (Call const& call : f.calls()) {
            // Gaps leave no piece here, so the calls match the table's dashes one for one.
            ASSERT_EQ(call.id, Id::draw_dc_polyline);
            // The lines are horizontal, so the x values of the two ends describe a piece
            // completely.
            drawn.push_back({call.points[0].x, call.points[1].x});
        }
        ASSERT_EQ(drawn.size(), c.dashes.size()) << "fit " << c.fit;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_NEAR(drawn[i].first, c.dashes[i].first, 1e-4F) << "fit " << c.fit << " dash " << i;
            EXPECT_NEAR(drawn[i].second, c.dashes[i].second, 1e-4F) << "fit " << c.fit << " dash " << i;
        }
    }
}

// Laying such a pattern step by step would never reach the line's end, or would take a huge number
// of steps. Near x 1000 neighbouring floats are about 0.00006 apart, so adding a step scaled by
// 1e-9 leaves the position where it was. The line is expected whole instead, at both weights.
TEST(LineExpansion, PatternsThatCannotAdvanceDrawTheLineSolid) {
    struct Case {
        char const* name;
        std::vector<short> dashes;
        float scale; // the line record's pattern scale
    };
    // Comparisons with this value are false, so a test such as "length <= 0" does not catch it.
    // That is why it has a case of its own beside the scale of 0.
    float const nan = std::numeric_limits<float>::quiet_NaN();
    for (Case const& c :
         {Case{"zero dashes", {0, 0}, 1}, Case{"a negative gap", {6, -4}, 1}, Case{"a unit of 0", {30, 20}, 0},
          Case{"a unit that is not a number", {30, 20}, nan}, Case{"a step too small to move", {1, 1}, 1e-9F},
          Case{"a pass shorter than a pixel", {1, 1}, 1e-3F}}) {
        for (int weight : {1, 5}) {
            Fixture f;
            use_dashes(f.rendition, c.dashes);
            f.rendition.modify_line().pattern_scale = c.scale;
            f.rendition.modify_line().weight = weight;
            ZK_Point const points[3] = {{1, 1, 0}, {1000, 1, 0}, {1000, 800, 0}};
            ZR_Standard_Draw_DC_Polyline(f.device, &f.rendition, 3, points);
            // Three-point pieces are not counted. A thin line then gives its two segments and a
            // wide one its two bodies and the join; laying dashes would change these counts.
            int bodies = 0;
            for (Call const& call : f.calls())
                bodies +=
                    call.id == (weight > 1 ? Id::draw_2d_polygon : Id::draw_dc_polyline) && call.points.size() != 3;
            SCOPED_TRACE(testing::Message() << c.name << ", weight " << weight);
            // One piece per segment; a wide line also fills its join.
            EXPECT_EQ(bodies, weight > 1 ? 3 : 2);
        }
    }
}

TEST(LineExpansion, ShortDashesWithCapsKeepUpWithTheLine) {
    // Dashes and gaps of half a pixel each, every one a short piece, along 100 pixels: the caps of the last dashes
    // lie near the line's end, not at its start.
    Fixture f;
    use_dashes(f.rendition, {1, 1});
    f.rendition.modify_line().weight = 5;
    f.rendition.modify_line().dash_start_cap = ZK_Line_Cap_Style::square;
    f.rendition.modify_line().dash_end_cap = ZK_Line_Cap_Style::square;
    // The line's own end cap would lie near x 101 and could satisfy the distance check by itself,
    // so it is turned off.
    f.rendition.modify_line().end_cap = ZK_Line_Cap_Style::none;
    ZK_Point const points[2] = {{1, 30, 0}, {101, 30, 0}};
    ZR_Standard_Draw_DC_Polyline(f.device, &f.rendition, 2, points);
    float furthest = 0;
    int caps = 0;
    for (Call const& call : f.calls()) {
        // A square cap is a polygon of five points, which sets it apart from the bodies.
        if (call.id == Id::draw_2d_polygon && call.points.size() == 5) {
            furthest = std::max(furthest, call.points[0].x);
            ++caps;
        }
    }
    // A period is one pixel, so there are about a hundred dashes. More than a hundred caps means
    // that dashes get them at both ends.
    EXPECT_GT(caps, 100);
    EXPECT_GT(furthest, 99.0F);
}

// The distance from `q` to the polyline.
float distance_to(std::vector<ZK_Point> const& line, float x, float y) {
    // The smallest distance over the segments. Neighbouring points must differ, since a segment of
    // no length would divide zero by zero below.
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 1; i < line.size(); ++i) {
        ZK_Point const& a = line[i - 1];
        ZK_Point const& b = line[i];
        float const dx = b.x - a.x, dy = b.y - a.y;
        // The clamp keeps the nearest point on the segment, which makes the distance field round
        // at the ends. From (0, 0) to (10, 0), the point (13, 4) gives 1.3, cut to 1, and so a
        // distance of 5 from the end.
        float const t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0F, 1.0F);
        best = std::min(best, std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)));
    }
    return best;
}

// Even-odd test with a ray towards larger x; the state flips at each edge the ray crosses.
bool inside(std::vector<ZK_Point> const& polygon, float x, float y) {
    bool in = false;
    // j trails i by one and starts at the last corner, so the closing edge is tested as well. An
    // empty polygon never enters the loop.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        ZK_Point const& a = polygon[i];
        ZK_Point const& b = polygon[j];
        // The ends must lie on different sides of y. This skips horizontal edges, so the division
        // is never by zero, and it counts a corner lying exactly on the ray for one side only.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Round caps and joins together must cover exactly the points within half the line width of the
// polyline, so the distance alone predicts whether a sample is filled.
TEST(LineExpansion, RoundCapsAndJoinsCoverWhatLiesWithinTheHalfWidth) {
    for (int seed = 1; seed <= 10; ++seed) {
        support::Random random(seed);
        std::vector<ZK_Point> line;
        for (int i = 0; i < 5; ++i)
            line.push_back({random.single(10.0F, 90.0F), random.single(10.0F, 90.0F), 0});
        Fixture f;
        ZK_Line_Data& style = f.rendition.modify_line();
        style.weight = 9; // half width 4
        style.start_cap = style.end_cap = ZK_Line_Cap_Style::round;
        style.join = ZK_Line_Join_Style::round;
        ZR_Standard_Draw_DC_Polyline(f.device, &f.rendition, static_cast<int>(line.size()), line.data());
        std::vector<std::vector<ZK_Point>> fills;
        for (Call const& call : f.calls())
            if (call.id == Id::draw_2d_polygon)
                fills.push_back(call.points);
        float const h = 4, chord = 0.35F; // the round pieces' chords fall short of the circle by this much
        // Corners lie between 10 and 90 and the half width is 4, so the whole stroke falls within
        // the sampled square with room to spare around it.
        for (float y = 0.25F; y < 100; y += 0.5F) {
            for (float x = 0.25F; x < 100; x += 0.5F) {
                float const d = distance_to(line, x, y);
                // Samples between 3.65 and 4.01 from the line are skipped. Nearer ones must be
                // covered and farther ones must not, so a gap at a join fails as surely as a
                // spike.
                if (d > h - chord && d < h + 0.01F)
                    continue;
                // Pieces overlap near the corners, so one hit is enough. Counting crossings over
                // all pieces together would let two overlapping fills cancel out.
                bool covered = false;
                for (auto const& fill : fills)
                    covered = covered || inside(fill, x, y);
                ASSERT_EQ(covered, d < h) << "seed " << seed << " at " << x << ", " << y << ", distance " << d;
            }
        }
    }
}

TEST(LineExpansion, GouraudDashesTakeTheColourAtEachChangeOfState) {
    Fixture f;
    use_dashes(f.rendition, {50, 50}); // 25 pixels on, 25 off
    f.rendition.modify_line().weight = 3;
    ZK_Point const points[2] = {{0, 10, 0}, {100, 10, 0}};
    ZK_RGB32 const colors[2] = {ZK_RGB32(0, 0, 255), ZK_RGB32(255, 0, 0)};
    // Dashes lie from 0 to 25 and from 50 to 75 on a line of 100, so the state changes at 0, 25,
    // 50 and 75, and the colours are wanted at those quarters.
    ZR_Standard_Draw_DC_Gouraud_Polyline(f.device, &f.rendition, 2, points, colors);
    std::vector<std::vector<ZK_RGB32>> bodies;
    for (Call const& call : f.calls())
        if (call.id == Id::draw_2d_gouraud_polytriangle)
            bodies.push_back(call.colors);
    ASSERT_EQ(bodies.size(), 2U);
    // Blends are cut to whole numbers, not rounded: a quarter of the way red is 63.75 and becomes
    // 63, and blue is 191.25 and becomes 191.
    ZK_RGB32 const blue = colors[0], quarter(63, 0, 191), half(127, 0, 127), three_quarters(191, 0, 63);
    // A body is a strip of six points, three across the dash's start and three across its end, so
    // each colour appears three times.
    EXPECT_EQ(bodies[0], (std::vector<ZK_RGB32>{blue, blue, blue, quarter, quarter, quarter}));
    EXPECT_EQ(bodies[1], (std::vector<ZK_RGB32>{half, half, half, three_quarters, three_quarters, three_quarters}));
}

// The colour of each filled piece, in order, as (points, colour or none).
std::vector<std::pair<std::size_t, std::vector<ZK_RGB32>>> fills_of(std::vector<Call> const& calls) {
    // The number of points stands for the kind of piece: in the colorized test 5 is a square cap,
    // 6 a body and 3 a bevel join. An empty colour list means that the action received a null
    // colour.
    std::vector<std::pair<std::size_t, std::vector<ZK_RGB32>>> fills;
    for (Call const& call : calls)
        if (call.id == Id::draw_2d_polygon)
            fills.push_back({call.points.size(), call.colors});
    return fills;
}

TEST(LineExpansion, ColorizedPiecesTakeTheirSegmentsColour) {
    ZK_RGB32 const c0(255, 0, 0), c1(0, 255, 0);
    ZK_RGB32 const colors[2] = {c0, c1};
    ZK_Point const points[3] = {{5, 5, 0}, {40, 5, 0}, {40, 40, 0}};
    for (bool single : {false, true}) {
        Fixture f;
        ZK_Line_Data& style = f.rendition.modify_line();
        style.weight = 5;
        style.start_cap = style.end_cap = ZK_Line_Cap_Style::square;
        style.join = ZK_Line_Join_Style::bevel;
        ZR_Standard_Draw_DC_Colorized_Polyline(f.device, &f.rendition, 3, points, colors, single);
        // With the single flag only the first colour applies, so the second body and the end cap
        // stay in it.
        ZK_RGB32 const last = single ? c0 : c1;
        using Fill = std::pair<std::size_t, std::vector<ZK_RGB32>>;
        // Start cap, first body, the join in the arriving colour, second body, end cap.
        std::vector<Fill> const expected = {{5, {c0}}, {6, {c0}}, {3, {c0}}, {6, {last}}, {5, {last}}};
        EXPECT_EQ(fills_of(f.calls()), expected) << "single colour " << single;
    }
    // With one point, or all points equal, there is no segment and so no colour: the caps take the rendition's.
    for (int count : {1, 3}) {
        Fixture f;
        f.rendition.modify_line().weight = 5;
        f.rendition.modify_line().start_cap = ZK_Line_Cap_Style::round;
        f.rendition.modify_line().end_cap = ZK_Line_Cap_Style::round;
        // For one point this array has no elements: the pointer is not null, yet nothing may be
        // read through it. Three equal points pass null instead. Either way the colours must stay
        // untouched when no segment has a length.
        std::unique_ptr<ZK_RGB32[]> const none(new ZK_RGB32[count - 1]);
        ZK_Point const same[3] = {{9, 9, 0}, {9, 9, 0}, {9, 9, 0}};
        ZR_Standard_Draw_DC_Colorized_Polyline(f.device, &f.rendition, count, same, count > 1 ? nullptr : none.get(),
                                               false);
        auto const fills = fills_of(f.calls());
        // The start cap and the end cap still give one fill each, although there is no direction
        // to turn them by.
        ASSERT_EQ(fills.size(), 2U) << count << " points";
        EXPECT_TRUE(fills[0].second.empty());
        EXPECT_TRUE(fills[1].second.empty());
    }
}

// Points and colours are compared exactly and in order. The recorded line weights are not
// compared.
bool same_calls(std::vector<Call> const& a, std::vector<Call> const& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].points != b[i].points || a[i].colors != b[i].colors)
            return false;
    return true;
}

TEST(LineExpansion, IntegerPointsDrawWhatTheirFloatsDraw) {
    // The repeated second point makes a segment of no length, and the last point equals the first,
    // with the same colour, so the line also closes. Both forms must treat these alike.
    ZK_DCI_Point const integers[5] = {{3, 4, 1}, {30, 4, 2}, {30, 4, 2}, {45, 37, 9}, {3, 4, 1}};
    ZK_Point floats[5];
    for (int i = 0; i < 5; ++i)
        floats[i] = {static_cast<float>(integers[i].x), static_cast<float>(integers[i].y),
                     static_cast<float>(integers[i].z)};
    ZK_RGB32 const colors[5] = {ZK_RGB32(9, 9, 9), ZK_RGB32(200, 0, 0), ZK_RGB32(0, 200, 0), ZK_RGB32(0, 0, 200),
                                ZK_RGB32(9, 9, 9)};
    for (int weight : {1, 4}) {
        Fixture f;
        f.rendition.modify_line().pattern = 3;
        f.rendition.modify_line().weight = weight;
        f.rendition.modify_line().dash_start_cap = ZK_Line_Cap_Style::round;
        f.rendition.modify_line().join = ZK_Line_Join_Style::round;
        ZR_Standard_Draw_DC_Gouraud_Polyline(f.device, &f.rendition, 5, floats, colors);
        // This has to be a copy: calls() refers to the shared log, which is cleared and filled
        // again below.
        std::vector<Call> const from_floats = f.calls();
        pieces::log().clear();
        ZR_Standard_Draw_DCI_Gouraud_Polyline(f.device, &f.rendition, 5, integers, colors);
        // Two empty logs would compare equal, so the first drawing must have produced something.
        EXPECT_FALSE(from_floats.empty());
        EXPECT_TRUE(same_calls(from_floats, f.calls())) << "weight " << weight;
    }
}

} // namespace

namespace {

// Shades every colour to its inverse, so that shaded and unshaded pieces tell apart.
class Inverting_Material : public ZK_Material_Data {
public:
    ZK_Texture diffuse_texture() const override { return {}; }
    // Only the base colour is used, so the result does not depend on normals or position. The base
    // is read without a check and must not be null.
    ZK_RGBA shade(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*, ZK_RGBA const* base, ZK_Parameter const*, int,
                  ZK_Vector const*) const override {
        return {1 - base->red, 1 - base->green, 1 - base->blue, 1};
    }
    // The new object belongs to the caller. There is no state to carry over.
    Inverting_Material* copy() const override { return new Inverting_Material; }
};

TEST(LineExpansion, PhongDotsAreShadedWhenThinAndNotWhenWide) {
    ZK_Point const points[2] = {{0, 10, 0}, {60, 10, 0}};
    ZK_Vector const normals[2] = {{0, 0, 1}, {0, 0, 1}};
    ZK_RGB32 const colors[2] = {ZK_RGB32(200, 0, 0), ZK_RGB32(200, 0, 0)};
    // The inverse of (200, 0, 0): 255 - 200 = 55 for red, and 255 for the other two.
    ZK_RGB32 const shaded(55, 255, 255);
    for (int weight : {1, 5}) {
        Fixture f;
        f.rendition.set_material(ZK_Material(new Inverting_Material));
        use_dashes(f.rendition, {2, 40}); // one-pixel dots, 20 pixels apart
        f.rendition.modify_line().weight = weight;
        f.rendition.modify_line().end_cap = ZK_Line_Cap_Style::square;
        // Both ends have the same colour and normal, so interpolation changes nothing and one
        // expected colour fits a dot anywhere on the line.
        ZR_Standard_Draw_DC_Phong_Polyline(f.device, &f.rendition, 2, points, normals, colors, nullptr, nullptr);
        int dots = 0;
        for (Call const& call : f.calls()) {
            // Dots of either action are accepted; the weight alone decides which colour is
            // expected.
            if (call.id == Id::draw_dc_dot || call.id == Id::draw_2d_dot) {
                ++dots;
                EXPECT_EQ(call.colors, std::vector<ZK_RGB32>{weight > 1 ? colors[0] : shaded}) << "weight " << weight;
            }
            // Caps are shaded.
            if (call.id == Id::draw_2d_polygon) {
                EXPECT_EQ(call.colors, std::vector<ZK_RGB32>{shaded});
            }
        }
        // The line is 60 long, and no dot is expected at its end.
        EXPECT_EQ(dots, 3) << "weight " << weight; // at 0, 20 and 40
    }
}

} // namespace
