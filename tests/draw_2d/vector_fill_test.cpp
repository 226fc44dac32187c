/*
 * Checks how wide lines are filled with a narrower pen. The fill functions turn a line into
 * polylines and ellipses, and the fixture logs these as calls whose action, points and weight the
 * tests inspect. The lines run along x at y = 30, so p.y - 30 is an offset from the centre line
 * and p.x a position along it.
 */
#include "draw_dc/piece_log.h"

#include <zorvi/draw_2d/vector_fill.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using pieces::Call;
using pieces::Fixture;
using pieces::Id;

TEST(VectorFill, PiecesAreAnOutlineAndASerpentineOfPenStrokes) {
    struct Case {
        int pen;
        int points;            // of each body's polyline; 0 when the line is drawn thin
        std::vector<float> ys; // the distinct offsets from the centre line, outline first
    };
    // With weight 5 the outline runs at plus and minus (5 - pen) / 2 and takes five points; each
    // inner stroke adds two. Pen 1 gives 2 and -2, then strokes at 1, 0 and -1: 5 + 3 * 2 = 11
    // points. Pen 2 gives 1.5 and -1.5 and one stroke at 0: 7 points. Pen 4 leaves no room for a
    // stroke. Pen 5 covers the whole weight, so the line itself is drawn with weight 0.
    for (Case const& c :
         {Case{1, 11, {2, -2, 1, 0, -1}}, Case{2, 7, {1.5F, -1.5F, 0}}, Case{4, 5, {0.5F, -0.5F}}, Case{5, 0, {}}}) {
        Fixture f;
        f.rendition.modify_line().weight = 5;
        ZK_Point const line[2] = {{10, 30, 0}, {50, 30, 0}};
        ZR_Vector_Fill_2D_Polyline(f.device, &f.rendition, 2, line, c.pen, false);
        SCOPED_TRACE(testing::Message() << "pen " << c.pen);
        ASSERT_EQ(f.calls().size(), 1U);
        Call const& body = f.calls()[0];
        EXPECT_EQ(body.id, Id::draw_2d_polyline);
        if (c.points == 0) {
            EXPECT_EQ(body.points, std::vector<ZK_Point>(line, line + 2));
            EXPECT_EQ(body.weight, 0);
            continue;
        }
        ASSERT_EQ(static_cast<int>(body.points.size()), c.points);
        std::vector<float> ys;
        for (ZK_Point const& p : body.points)
            if (std::find(ys.begin(), ys.end(), p.y - 30) == ys.end())
                ys.push_back(p.y - 30);
        EXPECT_EQ(ys, c.ys);
        // The outline is half a pen inside the ends, the strokes a whole pen.
        float const pen = static_cast<float>(c.pen);
        EXPECT_FLOAT_EQ(body.points[0].x, 10 + pen / 2);
        EXPECT_FLOAT_EQ(body.points[1].x, 50 - pen / 2);
        if (c.points > 5) {
            EXPECT_FLOAT_EQ(body.points[5].x, 10 + pen);
            EXPECT_FLOAT_EQ(body.points[6].x, 50 - pen);
        }
    }
}

TEST(VectorFill, ShortPiecesAreOneStrokeAndPulledInEndsNeverCross) {
    {
        Fixture f;
        f.rendition.modify_line().weight = 5;
        // The length equals the pen, so moving each end in by half a pen brings both to 10.5, and
        // the outline shrinks to one stroke across the line, from 30 + 2 to 30 - 2.
        ZK_Point const line[2] = {{10, 30, 0}, {11, 30, 0}};
        ZR_Vector_Fill_2D_Polyline(f.device, &f.rendition, 2, line, 1, false);
        ASSERT_EQ(f.calls().size(), 1U);
        EXPECT_EQ(f.calls()[0].points, (std::vector<ZK_Point>{{10.5F, 32, 0}, {10.5F, 28, 0}}));
    }
    // A piece of 1.5 pixels with a pen of 2: each end moves in by at most 0.75.
    Fixture f;
    // Half the pen is 1, which would put the ends at 11 and 10.5, past each other. Held to half
    // the length they meet at 10.75.
    ZK_Point const ends[2] = {{10, 30, 0}, {11.5F, 30, 0}};
    ZK_Vector const along{1, 0, 0};
    ZR_Vector_Fill_Piece(f.device, &f.rendition, ends, &along, 2, 7, true, nullptr);
    ASSERT_EQ(f.calls().size(), 1U);
    for (ZK_Point const& p : f.calls()[0].points) {
        EXPECT_GE(p.x, 10);
        EXPECT_LE(p.x, 11.5F);
    }
}

TEST(VectorFill, DashesAndTheirGapsAreFilledAndDiscsHaveNoArc) {
    Fixture f;
    f.rendition.modify_line().weight = 5;
    f.rendition.modify_line().pattern = 2; // zero-length dashes, 10 pixels apart
    f.rendition.modify_line().start_cap = f.rendition.modify_line().dash_start_cap =
        f.rendition.modify_line().dash_end_cap = ZK_Line_Cap_Style::round;
    ZK_Point const line[2] = {{10, 30, 0}, {40, 30, 0}};
    ZR_Vector_Fill_2D_Polyline(f.device, &f.rendition, 2, line, 1, false);
    int discs = 0;
    for (Call const& call : f.calls()) {
        EXPECT_NE(call.id, Id::draw_2d_elliptical_arc);
        if (call.id == Id::draw_2d_ellipse) {
            ++discs;
            EXPECT_EQ(call.points[1].x, 2); // radius (weight - pen) / 2
        }
    }
    EXPECT_EQ(discs, 4); // at 10, 20, 30 and 40
}

} // namespace
