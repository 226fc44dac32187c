/*
 * Draws triangle strips through the standard polytriangle routines into an in-memory pixel device
 * and checks which pixels were written, with what depth, and what the material was asked to shade.
 * A fixture supplies the device and the rendition; a recording material logs its shading calls,
 * which the tests match against the device's rows, write counts and colours. The perspective tests
 * share one floor, given both in world and in device space. Hatch drawing is observed by replacing
 * device actions with logging stubs that share one static log, so that log has to be cleared
 * before a case draws.
 */
#include "support/counting_hooks.h"
#include "support/draw_fixture.h"
#include "support/random.h"
#include "support/recording_material.h"

#include <zorvi/draw_dc/surface_strips.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/render/attributes.h>
#include <zorvi/render/standard_routines.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace {

using support::Pixel_Fixture;
using support::Recording_Material;

// A camera at the origin looking down +z: device x = 32 + 40 X / Z, y = 32 + 40 Y / Z, depth 200 - 100 / Z, w = Z.
ZK_Matrix perspective() {
    // Points multiply from the left as rows: (X, Y, Z, 1) gives (40 X + 32 Z, 40 Y + 32 Z, 200 Z -
    // 100, Z), and dividing by the last component yields the formulas above. The translation
    // therefore sits in the third row, where Z scales it.
    float const m[4][4] = {{40, 0, 0, 0}, {0, 40, 0, 0}, {32, 32, 200, 1}, {0, 0, -100, 0}};
    ZK_Matrix matrix;
    matrix.set_as_4x4(m);
    return matrix;
}

// A floor that recedes from Z = 1 to Z = 4, seen as the square (8, 8) to (56, 56).
ZK_Point const world[4] = {{-0.6F, -0.6F, 1}, {0.6F, -0.6F, 1}, {-2.4F, 2.4F, 4}, {2.4F, 2.4F, 4}};
// The world corners after projection, in the same order; the two arrays have to change together.
// For (-2.4, 2.4, 4): x = 32 - 96 / 4 = 8, y = 32 + 96 / 4 = 56, depth = 200 - 100 / 4 = 175.
ZK_Point const device[4] = {{8, 8, 100}, {56, 8, 100}, {8, 56, 175}, {56, 56, 175}};
// The w of a corner is its world Z under this camera.
float const w_values[4] = {1, 1, 4, 4};

struct Perspective_Fixture : Pixel_Fixture {
    Perspective_Fixture() {
        // The member initializer below has run before this body, so the material already exists
        // here.
        rendition.set_material(ZK_Material(material));
        rendition.modify_transform().world_to_device = perspective();
        rendition.modify_misc().perspective_flags = ZK_Perspective_Flags::parameters | ZK_Perspective_Flags::positions;
    }
    // A plain pointer kept beside the handle so that tests can read the recorded calls; the
    // fixture itself does not delete it.
    Recording_Material* material = new Recording_Material;
};

// Plain linear interpolation over the screen would fail here. Halfway down, at y = 32, it would
// give Z = 2.5 and Y = 0.9, which is still on the plane but projects to 32 + 40 * 0.9 / 2.5 =
// 46.4. The ray through that row really meets the floor at Z = 1.6, Y = 0, so both the plane and
// the ray have to be tested.
TEST(SurfaceStrip, PixelsAreShadedWhereTheirRayMeetsTheSurface) {
    struct Case {
        bool textured, w_given, world_given;
    };
    // Texturing is not paired with world points because the textured routine is given no such
    // argument.
    Case const cases[] = {{true, true, false},  {true, false, false}, {false, true, true},
                          {false, false, true}, {false, true, false}, {false, false, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.textured << c.w_given << c.world_given);
        Perspective_Fixture f;
        // Without w and without world points, the device points and the rendition's matrix are all
        // that is left to find the ray's depth from.
        float const* w = c.w_given ? w_values : nullptr;
        if (c.textured) {
            ZK_Parameter parameters[4];
            for (int i = 0; i < 4; ++i)
                parameters[i] = {world[i].x, world[i].y, 0};
            // The parameters are the corners' own world x and y, so a correctly interpolated (u,
            // v) must equal the X and Y of the shaded point.
            ZR_Standard_Draw_DC_Textured_Polytriangle(f.device, &f.rendition, 4, device, nullptr, parameters, 1, w,
                                                      nullptr);
        } else {
            // Perpendicular to the floor's plane Y - Z = -1.6 and equal at the four corners; the
            // length is not 1.
            ZK_Vector const normals[4] = {{0, -1, 1}, {0, -1, 1}, {0, -1, 1}, {0, -1, 1}};
            ZR_Standard_Draw_DC_Phong_Polytriangle(f.device, &f.rendition, 4, device, normals, nullptr,
                                                   c.world_given ? world : nullptr, w);
        }
        // The calls of each row come before its image.
        std::size_t call = 0;
        int checked = 0;
        // Both ends of a row are inclusive. The call index is not reset between rows, so it walks
        // the material's log in drawing order, one call to a pixel.
        for (support::Row_Image const& row : f.device->rows)
            for (int x = row.first.x; x <= row.second.x; ++x, ++call) {
                // Stops the test before the log is indexed past its end if too few pixels were
                // shaded.
                ASSERT_LT(call, f.material->calls.size());
                Recording_Material::Call const& shaded = f.material->calls[call];
                double const X = shaded.point.x, Y = shaded.point.y, Z = shaded.point.z;
                // On the floor's plane, Y = Z - 1.6 ...
                ASSERT_NEAR(Y, Z - 1.6, 1e-3) << x << " " << row.first.y;
                // ... and on the ray through the pixel: a span's ends lie within half a pixel of its columns.
                ASSERT_NEAR(32 + 40 * Y / Z, row.first.y, 0.02) << x;
                // Half a pixel for the placement of the span's ends, plus 0.05 for rounding.
                ASSERT_NEAR(32 + 40 * X / Z, x, 0.55) << row.first.y;
                if (c.textured) {
                    ASSERT_NEAR(shaded.parameters.at(0).u, X, 1e-3);
                    ASSERT_NEAR(shaded.parameters.at(0).v, Y, 1e-3);
                }
                ++checked;
            }
        // Catches shading calls that belong to no pixel of a row.
        EXPECT_EQ(call, f.material->calls.size());
        // The square runs from 8 to 56, and its far edges are not drawn: 48 columns by 48 rows.
        EXPECT_EQ(checked, 48 * 48);
    }
}

// Lit per vertex, the texture is shaded without lights and the lighting laid over it, held over a triangle whose
// normals are equal; lit per pixel, the texture is shaded once with the lights and the normal.
TEST(SurfaceStrip, TexturesLitPerVertexAreShadedWithoutLights) {
    ZK_DCI_Point const triangle[3] = {{4, 4, 0}, {28, 4, 0}, {4, 28, 0}};
    ZK_Parameter const parameters[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    ZK_Vector const equal[3] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    // Three directions that meet the light at different angles, so lighting per vertex must give
    // varying colours.
    ZK_Vector const different[3] = {{0, 0, -1}, {1, 0, 0}, {0, 1, -1}};
    for (bool per_pixel : {false, true})
        for (ZK_Vector const* normals :
             {static_cast<ZK_Vector const*>(equal), static_cast<ZK_Vector const*>(different)}) {
            SCOPED_TRACE(testing::Message() << per_pixel << (normals == equal ? " equal" : " different"));
            Pixel_Fixture f(32, 32);
            auto* material = new Recording_Material;
            f.rendition.set_material(ZK_Material(material));
            f.rendition.modify_color().light_set = ZK_Light_Set{ZK_Distant_Light(ZK_Vector{0, 0, -1})};
            // Otherwise the fixture's own mode stays in force, which the checks below expect to
            // light per vertex.
            if (per_pixel)
                f.rendition.modify_misc().shading_mode = ZK_Shading_Mode::per_pixel;
            ZR_Standard_Draw_DCI_Textured_Polytriangle(f.device, &f.rendition, 3, triangle, nullptr, parameters, 1,
                                                       nullptr, normals);
            // Legs of 24 pixels give 24 + 23 + ... + 1 = 300. A second shading pass over the
            // triangle would double the count.
            ASSERT_EQ(material->calls.size(), 300U); // one a pixel
            for (Recording_Material::Call const& call : material->calls) {
                ASSERT_EQ(call.has_normal, per_pixel);
                ASSERT_EQ(call.lit, per_pixel);
            }
            // Distinct colours among written pixels only; counting the background would add a
            // colour that has nothing to do with lighting.
            std::set<std::uint32_t> colors;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (f.device->writes(x, y) > 0) {
                        ZK_RGB32 const c = f.device->color(x, y);
                        // Packs the channels as 0xRRGGBB so that a set can order them; different
                        // colours cannot collide.
                        colors.insert(std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue);
                    }
            // The material answers one colour; only lighting laid over it can vary across the triangle.
            EXPECT_EQ(colors.size() == 1, per_pixel || normals == equal);
        }
}

// Write counts are compared rather than mere coverage, because a random strip may fold over itself
// and the kinds must then agree on how often a pixel is hit. Points stay within 0 to 47, so they
// lie inside the 48 by 48 image.
TEST(SurfaceStrip, EveryKindCoversTheSamePixels) {
    support::Random random(41);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<ZK_DCI_Point> points;
        std::vector<ZK_RGB32> colors;
        std::vector<ZK_Vector> normals;
        std::vector<ZK_Parameter> parameters;
        int const count = random.integer(3, 7);
        for (int i = 0; i < count; ++i) {
            points.push_back({random.integer(0, 47), random.integer(0, 47), random.integer(0, 1000)});
            colors.emplace_back(random.integer(0, 255), random.integer(0, 255), random.integer(0, 255));
            normals.push_back({0, 0, 1});
            parameters.push_back({0.1F * i, 0.2F, 0});
        }
        std::vector<int> reference;
        for (int kind = 0; kind < 5; ++kind) {
            // A new fixture for each kind, so that counts do not add up from one kind to the next.
            Pixel_Fixture f(48, 48);
            ZK_DCI_Point const* p = points.data();
            switch (kind) {
            case 0: ZR_Standard_Draw_DCI_Polytriangle(f.device, &f.rendition, count, p); break;
            case 1:
                ZR_Standard_Draw_DCI_Colorized_Polytriangle(f.device, &f.rendition, count, p, colors.data(), false);
                break;
            case 2: ZR_Standard_Draw_DCI_Gouraud_Polytriangle(f.device, &f.rendition, count, p, colors.data()); break;
            case 3:
                ZR_Standard_Draw_DCI_Phong_Polytriangle(f.device, &f.rendition, count, p, normals.data(), colors.data(),
                                                        nullptr, nullptr);
                break;
            default:
                ZR_Standard_Draw_DCI_Textured_Polytriangle(f.device, &f.rendition, count, p, colors.data(),
                                                           parameters.data(), 1, nullptr, nullptr);
            }
            // The plain strip has to come first, as the later kinds are compared with its counts.
            if (kind == 0)
                reference = f.device->counts;
            else
                EXPECT_EQ(f.device->counts, reference) << kind;
        }
    }
}

// Columns are read as unsigned 16-bit numbers, so a triangle past column 32767 covers what its copy further left
// covers.
TEST(SurfaceStrip, TrianglesPastColumn32767CoverWhatTheirCopiesFurtherLeftCover) {
    // Moves columns 40 to 90 to 32740 to 32790, so the triangle straddles 32767. Read as a signed
    // 16-bit number, 32790 would become -32746.
    int const shift = 32700;
    ZK_DCI_Point const near_left[3] = {{60, 0, 0}, {90, 10, 0}, {40, 20, 0}};
    ZK_DCI_Point far_right[3];
    for (int i = 0; i < 3; ++i)
        far_right[i] = {near_left[i].x + shift, near_left[i].y, 0};
    ZK_Vector const normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    ZK_Parameter const parameters[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        // Wide enough for 100 columns from the shift onward, and 21 rows for y from 0 to 20. Both
        // copies go into this one image, far enough apart not to touch.
        Pixel_Fixture f(shift + 100, 21);
        for (ZK_DCI_Point const* p :
             {static_cast<ZK_DCI_Point const*>(near_left), static_cast<ZK_DCI_Point const*>(far_right)}) {
            if (kind == 0)
                ZR_Standard_Draw_DCI_Polytriangle(f.device, &f.rendition, 3, p);
            else if (kind == 1)
                ZR_Standard_Draw_DCI_Phong_Polytriangle(f.device, &f.rendition, 3, p, normals, nullptr, nullptr,
                                                        nullptr);
            else
                ZR_Standard_Draw_DCI_Textured_Polytriangle(f.device, &f.rendition, 3, p, nullptr, parameters, 1,
                                                           nullptr, nullptr);
        }
        int covered = 0;
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 100; ++x) {
                ASSERT_EQ(f.device->writes(x + shift, y), f.device->writes(x, y)) << x << " " << y;
                covered += f.device->writes(x, y);
            }
        // Equal copies alone would also pass if nothing were drawn. The edge vectors (30, 10) and
        // (-20, 20) give (30 * 20 + 10 * 20) / 2 = 400.
        EXPECT_EQ(covered, 400); // the triangle's area
    }
}

// Clipping cuts the triangles into pieces. Their depth and parameters must still come from the
// whole triangle, so an unclipped drawing of the same strip serves as the reference.
TEST(SurfaceStrip, PiecesUnderAComplexClipKeepTheTrianglesDepthAndAttributes) {
    // A U-shaped region over the floor's square.
    ZK_Point const outline[] = {{4, 4, 0},   {60, 4, 0},  {60, 60, 0}, {40, 60, 0},
                                {40, 24, 0}, {24, 24, 0}, {24, 60, 0}, {4, 60, 0}};
    // The same outline in double precision, for the wide case.
    ZK_Point_D outline_d[8];
    for (int i = 0; i < 8; ++i)
        outline_d[i] = {outline[i].x, outline[i].y, outline[i].z};
    ZK_DCI_Point const points[4] = {{8, 8, 100}, {56, 8, 100}, {8, 56, 175}, {56, 56, 175}};
    ZK_Parameter const parameters[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    ZK_RGB32 const colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // The region in either precision.
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        ZK_Contour_Set const region = wide ? ZK_Contour_Set(8, outline_d, true) : ZK_Contour_Set(8, outline, true);
        Perspective_Fixture plain, clipped;
        clipped.rendition.set_complex_clip(region, false);
        for (Perspective_Fixture* f : {&plain, &clipped})
            ZR_Standard_Draw_DCI_Textured_Polytriangle(f->device, &f->rendition, 4, points, colors, parameters, 1,
                                                       nullptr, nullptr);
        int inside = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Membership is tested at the pixel's centre.
                bool const in_region = region->point_inside(ZK_Point{x + 0.5F, y + 0.5F, 0});
                int const writes = clipped.device->writes(x, y);
                // Neighbouring pieces share edges, and a pixel on such an edge must not be drawn
                // by both.
                ASSERT_LE(writes, 1) << x << " " << y;
                // The points tried below are the centres of the diagonal neighbours (x - 1, y - 1)
                // and (x + 1, y + 1); one of them has to be in the region.
                if (!in_region && writes > 0) {
                    // Only pixels along the region's edges may be touched by rounding.
                    ASSERT_TRUE(region->point_inside(ZK_Point{x - 0.5F, y - 0.5F, 0}) ||
                                region->point_inside(ZK_Point{x + 1.5F, y + 1.5F, 0}))
                        << x << " " << y;
                }
                if (writes > 0 && plain.device->writes(x, y) > 0) {
                    // Depth rises by 75 over 48 rows, about 1.56 a row, so the tolerance allows
                    // little more than one row of displacement.
                    ASSERT_NEAR(clipped.device->depth(x, y), plain.device->depth(x, y), 2) << x << " " << y;
                    ++inside;
                }
            }
        // Guards against a comparison that passes because few pixels were drawn. The square has
        // 2304 pixels and the notch takes 16 * 32 = 512 of them, which leaves about 1792.
        EXPECT_GT(inside, 1200);
        // Each piece corner has its parameters from its place in the whole triangle.
        for (Recording_Material::Call const& call : clipped.material->calls) {
            // The strip's corners have u of 0 or 1, so a value well outside that range would mean
            // a piece was given wrong weights.
            ASSERT_GE(call.parameters.at(0).u, -0.05F);
            ASSERT_LE(call.parameters.at(0).u, 1.05F);
        }
    }
}

TEST(SurfaceStrip, PlaneDepthAndWeightsOfPieceCorners) {
    ZK_Point const triangle[3] = {{0, 0, 10}, {10, 0, 20}, {0, 10, 40}};
    ZK_Point corners[3] = {{5, 5, 0}, {0, 0, 0}, {2, 3, 0}};
    // The plane rises by 1 per unit of x and by 3 per unit of y from 10 at the origin. Only z of
    // the corners is filled in; x and y are the input.
    ZR_Set_Triangle_Plane_Z(triangle, 3, corners);
    EXPECT_FLOAT_EQ(corners[0].z, 10 + 5 + 15);
    EXPECT_FLOAT_EQ(corners[1].z, 10);
    EXPECT_FLOAT_EQ(corners[2].z, 10 + 2 + 9);

    // Three points at one place define no plane, and the slope would need a division by zero. The
    // expected 6 is the mean of 3, 6 and 9, and differs from the 21 that the call before left in
    // this corner.
    ZK_Point const flat[3] = {{1, 1, 3}, {1, 1, 6}, {1, 1, 9}};
    ZR_Set_Triangle_Plane_Z(flat, 3, corners);
    EXPECT_FLOAT_EQ(corners[2].z, 6);

    struct Case {
        float u, t;
        ZK_RGB32 expected;
    };
    // A result is c0 + u (c1 - c0) + t (c2 - c0) for each channel. At (0.5, 0.5) green is 50 +
    // 127.5 = 177.5, cut to 177. At (2, 1) red is 200 + 100 + 50 = 350, held at 255, and blue is
    // 10 - 20 - 10 = -20, held at 0.
    ZK_RGB32 const colors[3] = {{200, 0, 10}, {250, 100, 0}, {250, 255, 0}};
    Case const cases[] = {
        {0, 0, colors[0]},
        {1, 0, colors[1]},
        {0.5F, 0.5F, ZK_RGB32(250, 177, 0)},
        {2, 1, ZK_RGB32(255, 255, 0)}, // far outside a sliver: clamped, not wrapped
        {-1, -1, ZK_RGB32(100, 0, 30)},
    };
    for (Case const& c : cases) {
        ZK_RGB32 result;
        ZR_Barycentric_RGB32(colors, result, c.u, c.t);
        EXPECT_EQ(result, c.expected) << c.u << " " << c.t;
    }
    // Two parameters per corner, so with a stride of 2 the corners are entries 0, 2 and 4. The
    // nines lie between them and would show up in the result if the stride were ignored.
    ZK_Parameter const sets[6] = {{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {9, 9, 9}, {0, 1, 0}, {9, 9, 9}};
    ZK_Parameter result;
    ZR_Barycentric_Parameter(sets, 2, result, 0.25F, 0.5F);
    EXPECT_EQ(result, (ZK_Parameter{0.25F, 0.5F, 0}));
}

// What reached the DCI surface actions and the DC polygon action, in order.
struct Hatch_Call {
    char kind; // 's' a solid surface pass, 'p' a polygon
    int face_pattern;
    int pattern_flags;
    // Kept as an address, not a value, so a test can tell which element of the caller's array was
    // passed.
    ZK_RGB32 const* color;
};
// The stub actions are lambdas without captures, so they cannot reach a test's local variables and
// need a log with static lifetime.
std::vector<Hatch_Call>& hatch_calls() {
    static std::vector<Hatch_Call> log;
    return log;
}

// Copies the pattern and the flags while the action runs, so later changes to the rendition do not
// alter the entry.
void log_call(char kind, ZK_Rendition const* r, ZK_RGB32 const* color) {
    hatch_calls().push_back({kind, r->net()->face->pattern, r->net()->misc->pattern_flags, color});
}

TEST(SurfaceStrip, HatchesDrawASolidPassOnlyWhenOpaqueAndThenEveryTriangleAsAPolygon) {
    struct Case {
        int flags;
        bool solid;
        bool colored; // polygon i takes colour i
        int polygon_flags;
    };
    // Flags 1 alone call for the solid pass, and the polygons after it carry 0. With 2 or 3 there
    // is no solid pass, the flags reach the polygons unchanged and colours are handed on.
    Case const cases[] = {{1, true, false, 0}, {0, false, false, 0}, {2, false, true, 2}, {3, false, true, 3}};
    ZK_Point const points[4] = {{1, 1, 0}, {9, 1, 0}, {1, 9, 0}, {9, 9, 0}};
    ZK_RGB32 const colors[4] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    ZK_Parameter const parameters[4] = {};
    ZK_Vector const normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    for (bool textured : {true, false})
        for (Case const& c : cases) {
            Pixel_Fixture f(16, 16);
            // Either surface action may receive the solid pass, depending on the routine under
            // test, so both are replaced by stubs that log and draw nothing.
            f.device->set_action<ZK_Action_Id::draw_dci_textured_polytriangle>(
                [](ZK_Renderer_Data const*, ZK_Rendition const* r, int, ZK_DCI_Point const*, ZK_RGB32 const*,
                   ZK_Parameter const*, int, float const*, ZK_Vector const*) { log_call('s', r, nullptr); });
            f.device->set_action<ZK_Action_Id::draw_dci_phong_polytriangle>(
                [](ZK_Renderer_Data const*, ZK_Rendition const* r, int, ZK_DCI_Point const*, ZK_Vector const*,
                   ZK_RGB32 const*, ZK_Point const*, float const*) { log_call('s', r, nullptr); });
            f.device->set_action<ZK_Action_Id::draw_dc_polygon>([](ZK_Renderer_Data const*, ZK_Rendition const* r, int,
                                                                   ZK_Point const*,
                                                                   ZK_RGB32 const* color) { log_call('p', r, color); });
            f.rendition.set_face_pattern(ZK_Face_Pattern_Code::hatch);
            f.rendition.modify_misc().pattern_flags = c.flags;
            hatch_calls().clear();
            if (textured)
                ZR_Standard_Draw_DC_Textured_Polytriangle(f.device, &f.rendition, 4, points, colors, parameters, 1,
                                                          nullptr, nullptr);
            else
                ZR_Standard_Draw_DC_Phong_Polytriangle(f.device, &f.rendition, 4, points, normals, colors, nullptr,
                                                       nullptr);
            SCOPED_TRACE(testing::Message() << textured << " " << c.flags);
            // The number of solid passes, which is also the index of the first polygon in the log.
            std::size_t const polygons = c.solid ? 1 : 0;
            // Four strip points make two triangles, hence two polygons.
            ASSERT_EQ(hatch_calls().size(), polygons + 2);
            if (c.solid) {
                EXPECT_EQ(hatch_calls()[0].face_pattern, ZK_Face_Pattern_Code::solid);
            }
            for (std::size_t i = polygons; i < hatch_calls().size(); ++i) {
                Hatch_Call const& call = hatch_calls()[i];
                EXPECT_EQ(call.kind, 'p');
                EXPECT_EQ(call.face_pattern, ZK_Face_Pattern_Code::hatch);
                EXPECT_EQ(call.pattern_flags, c.polygon_flags);
                // Subtracting the solid passes turns the log index into the triangle's number: the
                // first triangle takes colors + 0, the second colors + 1.
                EXPECT_EQ(call.color, c.colored ? colors + (i - polygons) : nullptr);
            }
            EXPECT_EQ(f.rendition.net()->misc->pattern_flags, c.flags) << "the caller's rendition is left alone";
        }
}

TEST(SurfaceStrip, NothingLeaksWhenAnAllocationFails) {
    // 70 points take every buffer from the memory hooks; normals light the texture per vertex.
    std::vector<ZK_Point> points;
    std::vector<ZK_Parameter> parameters;
    std::vector<ZK_Vector> normals;
    // A zigzag between x = 2 and x = 60 that moves down 0.8 a step and ends at y = 56.2, inside
    // the 64 by 64 image. The normals cycle through three directions, so they are not equal over a
    // triangle.
    for (int i = 0; i < 70; ++i) {
        points.push_back({float(i % 2 ? 60 : 2), 1 + 0.8F * float(i), 10});
        parameters.push_back({0.1F * float(i), 0.5F, 0});
        normals.push_back({0, float(i % 3), 1});
    }
    ZK_Point const outline[] = {{4, 0, 0}, {40, 0, 0}, {40, 40, 0}, {4, 40, 0}};
    // The body may run many times, so it builds its fixture anew and only reads the arrays made
    // outside. It asserts nothing itself.
    support::with_each_allocation_failing([&] {
        for (bool clipped : {false, true}) {
            // Under the clip a strip of four points is cut; the long one is scanned.
            int const count = clipped ? 4 : 70;
            Pixel_Fixture f(64, 64);
            f.rendition.modify_transform().world_to_device = perspective();
            f.rendition.modify_misc().perspective_flags = ZK_Perspective_Flags::parameters;
            if (clipped)
                f.rendition.set_complex_clip(ZK_Contour_Set(4, outline, true), false);
            ZR_Standard_Draw_DC_Textured_Polytriangle(f.device, &f.rendition, count, points.data(), nullptr,
                                                      parameters.data(), 1, nullptr, normals.data());
            ZR_Standard_Draw_DC_Phong_Polytriangle(f.device, &f.rendition, count, points.data(), normals.data(),
                                                   nullptr, nullptr, nullptr);
        }
    });
}

} // namespace
