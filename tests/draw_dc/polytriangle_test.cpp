/*
 * Fills triangle strips with the standard routines and checks coverage, depth, colour and the
 * hand-over of hatches to the polygon action. The coverage tests rest on one rule: a shape owns
 * its low edges but not its high ones, so neighbours meet with no gap and no double write. Results
 * come from the fixture's device, which keeps write counts and colours per pixel and a list of the
 * rows sent; clear() empties them between draws. Hatched triangles go to Polygon_Log instead,
 * whose static vectors must be cleared before each case.
 */
#include "support/draw_fixture.h"
#include "support/random.h"

#include <zorvi/draw_dc.h>
#include <zorvi/render/attributes.h>
#include <zorvi/render/renderer_options.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using support::Pixel_Fixture;

// Sums writes, so a pixel painted twice counts twice. A total equal to the area doesn't rule out a
// gap offset by an overlap; pair it with checks on single pixels.
int pixels_written(support::Pixel_Device const& device) {
    int total = 0;
    for (int count : device.counts)
        total += count;
    return total;
}

// A jittered grid over [0, width] x [0, height], each cell cut by a random diagonal, every triangle handed as
// a strip of its own or rows of cells as one strip.
struct Triangulation {
    std::vector<ZK_DCI_Point> vertices; // (columns + 1) x (rows + 1)
    int columns, rows;

    // Width and height must be multiples of cell: a width of 85 with cell 10 would give 8 columns
    // and leave the last 5 pixels uncovered.
    Triangulation(support::Random& random, int width, int height, int cell)
        : columns(width / cell), rows(height / cell) {
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i) {
                int x = i * cell, y = j * cell;
                // Border vertices may slide along their border but not off it, so the mesh still
                // fills the whole rectangle. With cell 10 the jitter is -3 to 3, which keeps
                // neighbours in a row at least 10 - 3 - 3 = 4 apart in x.
                if (i > 0 && i < columns)
                    x += random.integer(-cell / 3, cell / 3);
                if (j > 0 && j < rows)
                    y += random.integer(-cell / 3, cell / 3);
                vertices.push_back({x, y, random.integer(0, 1000)});
            }
    }
    // Each row holds columns + 1 vertices, in the order the constructor pushed them; i may go up
    // to columns and j up to rows, both included.
    ZK_DCI_Point const& at(int i, int j) const { return vertices[static_cast<std::size_t>(j) * (columns + 1) + i]; }
};

TEST(Polytriangle, RandomTriangulationsOfARectanglePaintEveryPixelOnce) {
    support::Random random(17);
    for (int trial = 0; trial < 12; ++trial) {
        Pixel_Fixture fixture(80, 60);
        Triangulation const mesh(random, 80, 60, 10);
        // Twelve trials give each route four meshes: plain for remainder 0, Gouraud for 1, float
        // points for 2.
        bool const gouraud = trial % 3 == 1;
        bool const through_dc = trial % 3 == 2;
        for (int j = 0; j < mesh.rows; ++j) {
            for (int i = 0; i < mesh.columns; ++i) {
                ZK_DCI_Point const a = mesh.at(i, j), b = mesh.at(i + 1, j), c = mesh.at(i, j + 1),
                                   d = mesh.at(i + 1, j + 1);
                // The first order makes triangles abc and bcd, cut along b-c; the second makes bda
                // and dac, cut along a-d.
                std::vector<ZK_DCI_Point> const strip =
                    random.chance() ? std::vector<ZK_DCI_Point>{a, b, c, d} : std::vector<ZK_DCI_Point>{b, d, a, c};
                std::vector<ZK_RGB32> colors;
                for (int k = 0; k < 4; ++k)
                    colors.emplace_back(random.integer(0, 255), random.integer(0, 255), 0);
                if (gouraud) {
                    ZR_Standard_Draw_DCI_Gouraud_Polytriangle(fixture.device, &fixture.rendition, 4, strip.data(),
                                                              colors.data());
                } else if (through_dc) {
                    // Both offsets are below one half, so rounding to nearest gives back the
                    // integer vertex. Truncation would take y = 60 - 0.3 to 59 and leave row 59
                    // unpainted.
                    std::vector<ZK_Point> floats;
                    for (ZK_DCI_Point const& p : strip)
                        floats.push_back(
                            {static_cast<float>(p.x) + 0.25F, static_cast<float>(p.y) - 0.3F, static_cast<float>(p.z)});
                    ZR_Standard_Draw_DC_Polytriangle(fixture.device, &fixture.rendition, 4, floats.data());
                } else {
                    ZR_Standard_Draw_DCI_Polytriangle(fixture.device, &fixture.rendition, 4, strip.data());
                }
            }
        }
        // A 0 would be a gap between triangles, a 2 an edge claimed from both sides.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                ASSERT_EQ(fixture.device->writes(x, y), 1) << "trial " << trial << " at " << x << ", " << y;
        EXPECT_EQ(fixture.device->outside, 0);
    }
}

// Triangles taller than a batch of spans: later batches start on the row after the last one sent.
TEST(Polytriangle, TallTrianglesCoverTheirRowsAcrossBatches) {
    // The two triangles share the slanted edge from (0, 130) to (9, 0), so a batch that restarts a
    // row early or late shows up as a 2 or a 0.
    ZK_DCI_Point const strip[4] = {{0, 0, 0}, {0, 130, 0}, {9, 0, 0}, {9, 130, 0}};
    ZK_RGB32 const colors[4] = {{0, 0, 0}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
    ZK_Vector const normals[4] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
    ZK_Parameter const parameters[4] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    // Flat, Gouraud, Phong, textured, and textured lit per vertex.
    for (int kind = 0; kind < 5; ++kind) {
        // One row more than the 130 that the strip covers: row 130 holds its last vertices and
        // must stay unwritten.
        Pixel_Fixture fixture(9, 131);
        ZK_Rendition const* r = &fixture.rendition;
        switch (kind) {
        case 0: ZR_Standard_Draw_DCI_Polytriangle(fixture.device, r, 4, strip); break;
        case 1: ZR_Standard_Draw_DCI_Gouraud_Polytriangle(fixture.device, r, 4, strip, colors); break;
        case 2:
            ZR_Standard_Draw_DCI_Phong_Polytriangle(fixture.device, r, 4, strip, normals, colors, nullptr, nullptr);
            break;
        default:
            ZR_Standard_Draw_DCI_Textured_Polytriangle(fixture.device, r, 4, strip, colors, parameters, 1, nullptr,
                                                       kind == 4 ? normals : nullptr);
        }
        for (int y = 0; y < 131; ++y)
            for (int x = 0; x < 9; ++x)
                ASSERT_EQ(fixture.device->writes(x, y), y < 130 ? 1 : 0) << kind << " at " << x << ", " << y;
        EXPECT_EQ(fixture.device->outside, 0);
    }
}

TEST(Polytriangle, WorkedCoverage) {
    Pixel_Fixture fixture(16, 16);
    ZK_DCI_Point const square[4] = {{0, 0, 0}, {0, 4, 0}, {4, 0, 0}, {4, 4, 0}};
    ZR_Standard_Draw_DCI_Polytriangle(fixture.device, &fixture.rendition, 4, square);
    // Rows 0 to 3 by columns 0 to 3; the edges at 4 are left to a neighbour.
    EXPECT_EQ(pixels_written(*fixture.device), 16);
    EXPECT_EQ(fixture.device->writes(3, 3), 1);
    EXPECT_EQ(fixture.device->writes(4, 3), 0);
    EXPECT_EQ(fixture.device->writes(3, 4), 0);

    fixture.device->clear();
    ZK_DCI_Point const corner[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    ZR_Standard_Draw_DCI_Polytriangle(fixture.device, &fixture.rendition, 3, corner);
    ASSERT_EQ(fixture.device->rows.size(), 4U);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(fixture.device->rows[y].second.x, 3 - y) << y; // columns [0, 4 - y)

    // Flat rows and fewer than three points draw nothing.
    fixture.device->clear();
    ZK_DCI_Point const flat[3] = {{0, 2, 0}, {9, 2, 0}, {4, 2, 0}};
    ZR_Standard_Draw_DCI_Polytriangle(fixture.device, &fixture.rendition, 3, flat);
    ZR_Standard_Draw_DCI_Polytriangle(fixture.device, &fixture.rendition, 2, square);
    EXPECT_TRUE(fixture.device->rows.empty());
}

TEST(Polytriangle, DepthRunsExactlyAlongTheEdgesAndTakesTheFaceOffset) {
    Pixel_Fixture fixture(16, 16);
    fixture.rendition.modify_face().depth_offset = 7;
    ZK_DCI_Point const triangle[3] = {{0, 0, 0}, {8, 0, 100}, {0, 10, 1000}};
    ZR_Standard_Draw_DCI_Polytriangle(fixture.device, &fixture.rendition, 3, triangle);
    ASSERT_EQ(fixture.device->rows.size(), 10U);
    // The left edge climbs 1000 over 10 rows, and the 5 is half the divisor, for rounding. Row 3
    // gives (3000 + 5) / 10 = 300, plus the offset 7 makes 307.
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(fixture.device->rows[y].first.z, 7 + (1000 * y + 5) / 10) << y;
    // The end of the row takes the depth of the edge itself, 100 at the vertex plus 7, although
    // the pixel at x = 8 is not drawn.
    EXPECT_EQ(fixture.device->rows[0].second.z, 107);
}

TEST(Polytriangle, ExtremeDepthsAndOffsetsStayWithinTheIntegers) {
    Pixel_Fixture fixture(16, 16);
    fixture.rendition.modify_face().depth_offset = INT32_MAX;
    ZK_DCI_Point const triangle[3] = {{0, 0, INT32_MIN}, {9, 0, INT32_MAX}, {0, 7, INT32_MAX}};
    ZK_RGB32 const colors[3] = {{0, 0, 0}, {255, 255, 255}, {9, 9, 9}};
    ZR_Standard_Draw_DCI_Gouraud_Polytriangle(fixture.device, &fixture.rendition, 3, triangle, colors);
    ZR_Standard_Draw_DCI_Polytriangle(fixture.device, &fixture.rendition, 3, triangle);
    // Seven rows from each draw; the checks below read those of the Gouraud draw, which came
    // first.
    ASSERT_EQ(fixture.device->rows.size(), 14U);
    EXPECT_EQ(fixture.device->rows[0].first.z, -1);         // INT32_MIN plus the offset
    // The offset goes on the vertices before interpolation and is held at INT32_MAX, so the ends
    // are -1 and 2^31 - 1, which lie 2^31 apart. Added to the interpolated row instead, it would
    // pass INT32_MAX here.
    EXPECT_EQ(fixture.device->rows[6].first.z, 1840700269); // -1 + 2^31 x 6 / 7, rounded
}

TEST(Polytriangle, PlainStripsUsePaletteIndicesOffRGB32AndColorizedStripsNever) {
    for (ZK_Color_System const system : {ZK_Color_System::mapped, ZK_Color_System::bitonal, ZK_Color_System::gray8,
                                         ZK_Color_System::cmyk32, ZK_Color_System::rgb32}) {
        Pixel_Fixture fixture(8, 8, system);
        ZK_DCI_Point const triangle[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
        ZR_Standard_Draw_DCI_Polytriangle(fixture.device, &fixture.rendition, 3, triangle);
        bool const indices = system != ZK_Color_System::rgb32;
        ASSERT_EQ(fixture.device->rows.size(), 4U);
        // A resolution of 0 marks a row sent as palette indices, 256 one sent as RGB channels.
        EXPECT_EQ(fixture.device->rows[0].resolution, indices ? 0 : 256) << static_cast<int>(system);
        fixture.device->clear();
        ZK_RGB32 const color(1, 2, 3);
        // The last argument makes one colour serve the whole strip, so a pointer to a single value
        // is enough.
        ZR_Standard_Draw_DCI_Colorized_Polytriangle(fixture.device, &fixture.rendition, 3, triangle, &color, true);
        ASSERT_FALSE(fixture.device->rows.empty());
        EXPECT_EQ(fixture.device->rows[0].resolution, 256);
    }
}

TEST(Polytriangle, ColorizedStripsColourEachTriangle) {
    Pixel_Fixture fixture(32, 8);
    ZK_DCI_Point const strip[5] = {{0, 0, 0}, {0, 6, 0}, {8, 0, 0}, {8, 6, 0}, {16, 0, 0}};
    ZK_RGB32 const colors[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ZR_Standard_Draw_DCI_Colorized_Polytriangle(fixture.device, &fixture.rendition, 5, strip, colors, false);
    // Triangle n takes points n to n + 2, so five points make three triangles, and each probe lies
    // inside just one of them.
    EXPECT_EQ(fixture.device->color(1, 1), colors[0]);
    EXPECT_EQ(fixture.device->color(6, 4), colors[1]);
    EXPECT_EQ(fixture.device->color(9, 1), colors[2]);
    ZR_Standard_Draw_DCI_Colorized_Polytriangle(fixture.device, &fixture.rendition, 5, strip, colors, true);
    EXPECT_EQ(fixture.device->color(9, 1), colors[0]);
}

TEST(Gouraud_Polytriangle, NearlyEqualColoursAreDrawnFlat) {
    struct Case {
        ZK_RGB32 second;
        bool flat;
    };
    ZK_RGB32 const first(64, 48, 32, 16), third(61, 45, 29, 13);
    // Each vertex is compared with the first one, not with the others: 3 apart is still flat, 4 is
    // not. In the first case red spans 61 to 67, yet both ends are within 3 of 64. The last case
    // goes past the limit in alpha alone, 21 - 16 = 5.
    for (Case const& c : {Case{{67, 51, 35, 19}, true}, Case{{68, 51, 35, 19}, false}, Case{{64, 48, 32, 21}, false}}) {
        Pixel_Fixture fixture(16, 16);
        ZK_DCI_Point const triangle[3] = {{0, 0, 0}, {12, 0, 0}, {0, 12, 0}};
        ZK_RGB32 const colors[3] = {first, c.second, third};
        ZR_Standard_Draw_DCI_Gouraud_Polytriangle(fixture.device, &fixture.rendition, 3, triangle, colors);
        bool all_first = true;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x + y < 12; ++x)
                all_first = all_first && fixture.device->color(x, y) == first;
        EXPECT_EQ(all_first, c.flat) << int{c.second.red} << " " << int{c.second.alpha};
    }
}

TEST(Gouraud_Polytriangle, StepsTheChannelsAlongTheRow) {
    Pixel_Fixture fixture(16, 16);
    ZK_DCI_Point const triangle[3] = {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}};
    ZK_RGB32 const colors[3] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 0}};
    ZR_Standard_Draw_DCI_Gouraud_Polytriangle(fixture.device, &fixture.rendition, 3, triangle, colors);
    // 255 x / 8 rounded to nearest: 31.875 gives 32, 127.5 gives 128 and 159.375 gives 159.
    int const reds[] = {0, 32, 64, 96, 128, 159, 191, 223};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(fixture.device->color(x, 0).red, reds[x]) << x;
    EXPECT_EQ(fixture.device->writes(8, 0), 0);
}

TEST(Gouraud_Polytriangle, ATransparentPatternPaintsItsClearBitsInTheFrontColour) {
    Pixel_Fixture fixture(16, 16);
    fixture.rendition.set_color(ZK_RGB32(7, 70, 170), false);
    fixture.rendition.set_face_pattern(32); // a halftone: half of the bits set
    ZK_DCI_Point const triangle[3] = {{0, 0, 0}, {12, 0, 0}, {0, 12, 0}};
    ZK_RGB32 const colors[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ZR_Standard_Draw_DCI_Gouraud_Polytriangle(fixture.device, &fixture.rendition, 3, triangle, colors);
    int painted = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x + y < 12; ++x)
            if (fixture.device->writes(x, y) > 0) {
                ++painted;
                EXPECT_EQ(fixture.device->color(x, y), ZK_RGB32(7, 70, 170));
            }
    // The triangle covers 12 + 11 + ... + 1 = 78 pixels and half of that is 39; the bounds leave
    // room for how the pattern meets the slanted edge.
    EXPECT_GT(painted, 20);
    EXPECT_LT(painted, 60);
}

TEST(Clear_Drawing_Buffer, CoversTheHardClipOnceInTheBackgroundAtDepthZero) {
    Pixel_Fixture fixture(40, 30);
    fixture.rendition.set_background_color(ZK_RGB32(9, 8, 7), false);
    fixture.rendition.set_hard_clip({5, 20, 3, 25}, false);
    ZR_Standard_Clear_Drawing_Buffer(fixture.device, &fixture.rendition);
    // The clip lists left, right, low row and high row, ends included: 20 - 5 + 1 = 16 columns by
    // 25 - 3 + 1 = 23 rows. With one write on each pixel inside, this total leaves none for pixels
    // outside.
    EXPECT_EQ(pixels_written(*fixture.device), 16 * 23);
    for (int y = 3; y <= 25; ++y)
        for (int x = 5; x <= 20; ++x) {
            ASSERT_EQ(fixture.device->writes(x, y), 1) << x << ", " << y;
            ASSERT_EQ(fixture.device->color(x, y), ZK_RGB32(9, 8, 7));
            ASSERT_EQ(fixture.device->depth(x, y), 0);
        }
}

// Hatched strips: the polygon action receives the triangles, after a solid pass only for flags exactly 1.
struct Polygon_Log {
    static inline std::vector<int> flags;
    static inline std::vector<bool> colored;
    static void record(ZK_Renderer_Data const*, ZK_Rendition const* rendition, int count, ZK_Point const*,
                       ZK_RGB32 const* color) {
        EXPECT_EQ(count, 3);
        // Read during the call, because the rendition handed in can carry other flags than the
        // caller's.
        flags.push_back(rendition->net()->misc->pattern_flags);
        colored.push_back(color != nullptr);
    }
};

TEST(Polytriangle, HatchesGoToThePolygonAction) {
    struct Case {
        int flags;
        bool gouraud;
        bool solid_pass;
        int polygon_flags;
        bool colored;
    };
    // The action sees the flags without bit 0: 3 becomes 2 and 1 becomes 0. Flags of 1 also bring
    // a solid pass first, and that pass takes the Gouraud colours, so the last case hatches
    // without them.
    for (Case const& c :
         {Case{1, false, true, 0, false}, Case{3, false, false, 2, false}, Case{0, false, false, 0, false},
          Case{2, true, false, 2, true}, Case{1, true, true, 0, false}}) {
        Pixel_Fixture fixture(16, 16);
        fixture.device->set_action<ZK_Action_Id::draw_dc_polygon>(Polygon_Log::record);
        Polygon_Log::flags.clear();
        Polygon_Log::colored.clear();
        fixture.rendition.set_face_pattern(ZK_Face_Pattern_Code::hatch);
        fixture.rendition.modify_misc().pattern_flags = c.flags;
        ZK_Point const strip[4] = {{0, 0, 0}, {0, 8, 0}, {8, 0, 0}, {8, 8, 0}};
        ZK_RGB32 const colors[4] = {{9, 0, 0}, {0, 200, 0}, {0, 0, 200}, {100, 100, 100}};
        if (c.gouraud)
            ZR_Standard_Draw_DC_Gouraud_Polytriangle(fixture.device, &fixture.rendition, 4, strip, colors);
        else
            ZR_Standard_Draw_DC_Polytriangle(fixture.device, &fixture.rendition, 4, strip);
        EXPECT_EQ(!fixture.device->rows.empty(), c.solid_pass) << c.flags;
        EXPECT_EQ(Polygon_Log::flags, std::vector<int>(2, c.polygon_flags)) << c.flags;
        EXPECT_EQ(Polygon_Log::colored, std::vector<bool>(2, c.colored)) << c.flags;
        EXPECT_EQ(fixture.rendition.net()->misc->pattern_flags, c.flags); // the caller's rendition is untouched
    }
}

} // namespace
