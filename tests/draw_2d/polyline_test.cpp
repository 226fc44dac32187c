/*
 * Follows polylines from the 2D routines down to the actions that receive the pieces, and then
 * down to the pixels. The first tests capture a lower action and check where a line was cut, which
 * colours went with each piece and what was rounded or left out. The last test draws random lines
 * through the float, double and integer forms and compares the pictures, then repeats the drawing
 * under a smaller clip. The captured pieces live in global logs, so a log has to be emptied before
 * each group of calls that is checked.
 */
#include "draw_2d/crop.h"
#include "draw_2d/strip_capture.h"
#include "support/draw_fixture.h"
#include "support/random.h"

#include <zorvi/render/standard_routines.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

using enum ZK_Action_Id;
using crop_test::drawn;
using crop_test::near_all;
using crop_test::Pixels;
using strip_test::calls;

// A colorized polyline's pieces with the first colour each received.
struct Colorized_Piece {
    // A copy of the points, so the piece can still be examined after the call that delivered it
    // has returned.
    std::vector<ZK_DCI_Point> points;
    ZK_RGB32 first_color;
    bool single;
    bool operator==(Colorized_Piece const&) const = default;
};
std::vector<Colorized_Piece> colorized_pieces;
// Reads colors[0] unconditionally, so it suits only calls that come with at least one colour.
void record_colorized(ZK_Renderer_Data const*, ZK_Rendition const*, int count, ZK_DCI_Point const* points,
                      ZK_RGB32 const* colors, bool single) {
    colorized_pieces.push_back({{points, points + count}, colors[0], single});
}

TEST(Polyline_2D, TheGuardBandCutsAroundAPointFarOutside) {
    support::Pixel_Fixture fixture(100, 100);
    // The float routine passes its pieces on to this integer action, so what is recorded is
    // already cut and converted to integers.
    fixture.device->set_action<draw_2di_colorized_polyline>(record_colorized);
    colorized_pieces.clear();
    // 3.0e9 is above the largest 32-bit int, 2147483647, and could not be converted. Both segments
    // touch that point, so each is cut at the band and the line falls into two pieces.
    ZK_Point const points[3] = {{10, 10, 0}, {3.0e9F, 10, 0}, {20, 20, 0}};
    // One colour a segment, so three points need two.
    ZK_RGB32 const colors[2] = {{255, 0, 0}, {0, 255, 0}};
    ZR_Standard_Draw_2D_Colorized_Polyline(fixture.device, &fixture.rendition, 3, points, colors, false);
    constexpr int band = 1 << 30;
    ASSERT_EQ(colorized_pieces.size(), 2U);
    // The float form measures the band from x0 in single precision, so the cut lies within a float's step of it.
    ASSERT_EQ(colorized_pieces[0].points.size(), 2U);
    EXPECT_EQ(colorized_pieces[0].points[0], (ZK_DCI_Point{10, 10, 0}));
    // Floats just below 2^30 are 64 apart, which is where the tolerance comes from.
    EXPECT_NEAR(colorized_pieces[0].points[1].x, band, 64);
    EXPECT_EQ(colorized_pieces[0].first_color, colors[0]);
    // The second piece starts where the line comes back into the band, and it must carry the
    // colour of the second segment although it is the first segment of its own piece.
    EXPECT_NEAR(colorized_pieces[1].points[0].x, band, 64);
    EXPECT_EQ(colorized_pieces[1].points[1], (ZK_DCI_Point{20, 20, 0}));
    EXPECT_EQ(colorized_pieces[1].first_color, colors[1]);

    // Both ends outside: cut at both when the segment passes through the band, nothing when it passes by a corner.
    colorized_pieces.clear();
    ZK_Point const across[2] = {{-3.0e9F, 5, 0}, {3.0e9F, 5, 0}};
    // This line follows y = x + 4e9. At x = -2^30 it is at about y = 2.93e9, far above the band,
    // so it never enters.
    ZK_Point const by_corner[2] = {{-3.0e9F, 1.0e9F, 0}, {-1.0e9F, 3.0e9F, 0}};
    ZR_Standard_Draw_2D_Colorized_Polyline(fixture.device, &fixture.rendition, 2, across, colors, true);
    ZR_Standard_Draw_2D_Colorized_Polyline(fixture.device, &fixture.rendition, 2, by_corner, colors, true);
    // The single piece belongs to the line across; the one by the corner adds nothing to the log.
    ASSERT_EQ(colorized_pieces.size(), 1U);
    EXPECT_EQ(colorized_pieces[0].points, (std::vector<ZK_DCI_Point>{{-band, 5, 0}, {band, 5, 0}}));
}

TEST(Polyline_2D, GouraudCutsCarryInterpolatedColoursWithTheirAlpha) {
    strip_test::Fixture f({100, 100});
    strip_test::capture<draw_2di_gouraud_polyline>(*f.device);
    ZK_Point const points[2] = {{0, 0, 0}, {4.0e9F, 0, 0}};
    ZK_RGB32 const colors[2] = {{0, 0, 0, 0}, {200, 100, 40, 200}};
    ZR_Standard_Draw_2D_Gouraud_Polyline(f.device, &f.rendition, 2, points, colors);
    ASSERT_EQ(calls().size(), 1U);
    // The second point of the captured piece is the cut, so its colour is a computed one and not
    // colors[1].
    ZK_RGB32 const cut = calls()[0].colors[1];
    // The band lies at 2^30 / 4e9 of the way along.
    double const t = 1073741824.0 / 4.0e9;
    // With t about 0.268 the exact value is about 53.7. A tolerance of 0.51 accepts the nearest
    // whole number and refuses one that is a full step off.
    EXPECT_NEAR(cut.red, 200 * t, 0.51);
    EXPECT_NEAR(cut.alpha, 200 * t, 0.51);
    EXPECT_EQ(calls()[0].colors[0], colors[0]);
}

TEST(Polyline_2DI, TheWindowWalkPassesRunsWholeAndCutsCrossingSegments) {
    strip_test::Fixture f({100, 100});
    strip_test::capture<draw_dci_polyline, draw_dc_polyline>(*f.device);
    // The third point is the only one outside the window, so the segments to and from it cross the
    // edge, while the points before and after form two runs inside.
    ZK_DCI_Point const points[5] = {{10, 10, 0}, {50, 50, 0}, {150, 50, 0}, {60, 60, 0}, {70, 70, 0}};
    ZR_Standard_Draw_2DI_Polyline(f.device, &f.rendition, 5, points);
    std::vector<int> records;
    for (strip_test::Strip_Call const& call : calls())
        records.push_back(call.record);
    // The run (10, 10) to (50, 50) goes whole to the integer action, the two crossing segments go
    // one by one to the float action after being cut, and the run from (60, 60) is whole again.
    // The order is that of the line.
    EXPECT_EQ(records, (std::vector<int>{int(draw_dci_polyline), int(draw_dc_polyline), int(draw_dc_polyline),
                                         int(draw_dci_polyline)}));
    EXPECT_EQ(calls()[0].points.size(), 2U);
    EXPECT_EQ(calls()[3].points[0], (ZK_Point_D{60, 60, 0}));

    calls().clear();
    // A single point makes no segment, so no action is called.
    ZR_Standard_Draw_2DI_Polyline(f.device, &f.rendition, 1, points);
    EXPECT_TRUE(calls().empty());
}

TEST(Polyline_2D, PhongPolylinesAreRoundedWholeAndTheDoubleFormDropsItsWorldPoints) {
    strip_test::Fixture f({100, 100});
    strip_test::capture<draw_2di_phong_polyline>(*f.device);
    // The first point is left of the window, yet it arrives uncut: -500.4 becomes -500, and the
    // half in 2.5 goes up to 3. Depth 7 is kept.
    ZK_Point const points[2] = {{-500.4F, 2.5F, 0}, {30, 40, 7}};
    ZK_Point_D const points_d[2] = {{-500.4, 2.5, 0}, {30, 40, 7}};
    ZK_Vector const normals[2] = {{0, 0, 1}, {0, 1, 0}};
    ZK_Point const world[2] = {{1, 2, 3}, {4, 5, 6}};
    ZK_Point_D const world_d[2] = {{1, 2, 3}, {4, 5, 6}};
    ZR_Standard_Draw_2D_Phong_Polyline(f.device, &f.rendition, 2, points, normals, nullptr, world, nullptr);
    ZR_Standard_Draw_2DD_Phong_Polyline(f.device, &f.rendition, 2, points_d, normals, nullptr, world_d, nullptr);
    ASSERT_EQ(calls().size(), 2U);
    for (strip_test::Strip_Call const& call : calls())
        EXPECT_EQ(call.points, (std::vector<ZK_Point_D>{{-500, 3, 0}, {30, 40, 7}}));
    // The integer action gets the world points from the float form and a null pointer from the
    // double form.
    EXPECT_TRUE(calls()[0].has_positions);
    EXPECT_FALSE(calls()[1].has_positions);
}

// The same polyline through the float, double and integer actions of each colour kind.
void draw_in_every_form(support::Pixel_Fixture& f, int form, int kind, std::vector<ZK_DCI_Point> const& p,
                        std::vector<ZK_RGB32> const& colors) {
    // Colours are indexed by point for the Gouraud kind, so the caller supplies as many colours as
    // points; the colorized kind needs one fewer.
    int const n = static_cast<int>(p.size());
    std::vector<ZK_Point> floats;
    std::vector<ZK_Point_D> doubles;
    for (ZK_DCI_Point const& q : p) {
        floats.push_back({float(q.x), float(q.y), float(q.z)});
        doubles.push_back({double(q.x), double(q.y), double(q.z)});
    }
    ZK_Renderer_Data const* r = f.device;
    ZK_Rendition const* rendition = &f.rendition;
    // Both kind and form run from 0 to 2, which gives each pair its own case: kind 1 with form 2
    // is case 5, the integer colorized line. Form 2 is the one that uses p directly.
    switch (kind * 3 + form) {
    case 0: ZR_Standard_Draw_2D_Polyline(r, rendition, n, floats.data()); break;
    case 1: ZR_Standard_Draw_2DD_Polyline(r, rendition, n, doubles.data()); break;
    case 2: ZR_Standard_Draw_2DI_Polyline(r, rendition, n, p.data()); break;
    case 3: ZR_Standard_Draw_2D_Colorized_Polyline(r, rendition, n, floats.data(), colors.data(), false); break;
    case 4: ZR_Standard_Draw_2DD_Colorized_Polyline(r, rendition, n, doubles.data(), colors.data(), false); break;
    case 5: ZR_Standard_Draw_2DI_Colorized_Polyline(r, rendition, n, p.data(), colors.data(), false); break;
    case 6: ZR_Standard_Draw_2D_Gouraud_Polyline(r, rendition, n, floats.data(), colors.data()); break;
    case 7: ZR_Standard_Draw_2DD_Gouraud_Polyline(r, rendition, n, doubles.data(), colors.data()); break;
    default: ZR_Standard_Draw_2DI_Gouraud_Polyline(r, rendition, n, p.data(), colors.data()); break;
    }
}

TEST(Polyline_2D, FormsAgreeOnWholeNumbersAndASmallWindowShowsTheCropOfALargeOne) {
    support::Random random(8102);
    constexpr ZK_Int_Rectangle small{40, 119, 30, 109};
    for (int trial = 0; trial < 30; ++trial) {
        std::vector<ZK_DCI_Point> points;
        std::vector<ZK_RGB32> colors;
        int const n = random.integer(2, 7);
        for (int i = 0; i < n; ++i) {
            // The range goes 60 beyond the 160 by 140 picture at the low sides and about as far at
            // the high sides, so many segments cross an edge. Whole numbers this small are exact
            // in float and double, which lets the pictures be compared for equality.
            points.push_back({random.integer(-60, 220), random.integer(-60, 200), random.integer(0, 1000)});
            colors.push_back(ZK_RGB32(random.integer(0, 255), random.integer(0, 255), random.integer(0, 255)));
        }
        for (int kind = 0; kind < 3; ++kind) {
            std::vector<std::vector<ZK_RGB32>> pictures;
            Pixels whole;
            for (int form = 0; form < 3; ++form) {
                support::Pixel_Fixture f(160, 140);
                draw_in_every_form(f, form, kind, points, colors);
                pictures.push_back(f.device->colors);
                // The float picture is the one kept, because the clipped drawing below uses the
                // float form too.
                if (form == 0)
                    whole = drawn(f);
            }
            EXPECT_EQ(pictures[0], pictures[1]) << "trial " << trial << " kind " << kind;
            EXPECT_EQ(pictures[0], pictures[2]) << "trial " << trial << " kind " << kind;

            support::Pixel_Fixture cropped(160, 140);
            cropped.rendition.set_hard_clip(small, false);
            draw_in_every_form(cropped, 0, kind, points, colors);
            Pixels const part = drawn(cropped);
            // Two sets are needed because a cut line may differ slightly from the uncut one. The
            // second leaves out the edge pixels, so a line that merely touches the edge need not
            // show up in the clipped picture.
            Pixels whole_inside, whole_well_inside;
            for (auto const& [x, y] : whole) {
                if (x >= small.left && x <= small.right && y >= small.bottom && y <= small.top)
                    whole_inside.insert({x, y});
                if (x > small.left && x < small.right && y > small.bottom && y < small.top)
                    whole_well_inside.insert({x, y});
            }
            // No tolerance here: a pixel outside the clip fails even if it is next to the edge.
            for (auto const& [x, y] : part)
                ASSERT_TRUE(x >= small.left && x <= small.right && y >= small.bottom && y <= small.top);
            EXPECT_TRUE(near_all(part, whole_inside)) << "trial " << trial << " kind " << kind;
            EXPECT_TRUE(near_all(whole_well_inside, part)) << "trial " << trial << " kind " << kind;
        }
    }
}

} // namespace
