#include "draw_2d/strip_capture.h"
#include "shading/solid_texture.h"
#include "support/counting_hooks.h"
#include "support/draw_fixture.h"

#include <zorvi/draw_3d.h>
#include <zorvi/geometry.h>
#include <zorvi/shading.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using enum ZK_Action_Id;
using strip_test::calls;
using strip_test::records;

// The default camera looks from (0, 0, -5) at the origin over a field of 2 x 2: the square from -1 to 1 fills the
// window. The strip actions below the shell are captured.
struct Shell_Fixture : strip_test::Fixture {
    Shell_Fixture() { strip_test::capture_strips(*device); }

    void draw(ZK_Shell const& shell) { device->call<draw_3d_shell>(&rendition, &shell); }

    void add_light(ZK_Vector const& towards_light = {0, 0, -1}) {
        ZK_Light_Set lights{ZK_Distant_Light(towards_light)};
        rendition.modify_color().light_set = lights;
    }
};

// A natural shell: one face, a strip over the points in order.
ZK_Shell strip_shell(std::vector<ZK_Point> const& points) { return ZK_Shell(int(points.size()), points.data(), true); }

std::vector<ZK_Point> const square = {{-0.5F, -0.5F, 0}, {0.5F, -0.5F, 0}, {-0.5F, 0.5F, 0}, {0.5F, 0.5F, 0}};

TEST(Shell, ANaturalFaceInsideGoesInOneCallAndAWalkedOneInRuns) {
    Shell_Fixture f;
    ZK_Shell shell = strip_shell(square);
    f.draw(shell);
    ASSERT_EQ(records(), (std::vector<int>{11}));
    EXPECT_EQ(calls()[0].points.size(), 4U);
    EXPECT_TRUE(shell->connectivity) << "the natural list stays in the shell";

    // Culling asked for, but without normals nothing can be culled: the walk draws one run.
    calls().clear();
    f.rendition.modify_misc().cull = true;
    f.draw(shell);
    EXPECT_EQ(records(), (std::vector<int>{10}));

    // Double points never go to the device-coordinate actions.
    calls().clear();
    f.rendition.modify_misc().cull = false;
    std::vector<ZK_Point_D> square_d;
    for (auto const& p : square)
        square_d.push_back({p.x, p.y, p.z});
    f.draw(ZK_Shell(4, square_d.data(), true));
    EXPECT_EQ(records(), (std::vector<int>{14}));

    // Two points draw nothing; so do points all beyond one side.
    calls().clear();
    f.draw(ZK_Shell(2, square.data(), true));
    std::vector<ZK_Point> left = square;
    for (auto& p : left)
        p.x -= 3;
    f.draw(strip_shell(left));
    EXPECT_TRUE(calls().empty());
}

TEST(Shell, TrianglesThroughTheHitherPlaneAreClippedAlone) {
    Shell_Fixture f;
    // Point 1 lies behind the eye: triangles 0 and 1 use it, triangles 2 and 3 do not.
    std::vector<ZK_Point> points = {{-0.5F, -0.5F, 0}, {0.5F, -0.5F, -8}, {-0.5F, 0.5F, 0},
                                    {0.5F, 0.5F, 0},   {0.9F, 0, 0},      {0.9F, 0.8F, 0}};
    f.draw(strip_shell(points));
    ASSERT_FALSE(calls().empty());
    for (auto const& call : calls()) {
        EXPECT_EQ(call.record, 10);
        for (auto const& p : call.points)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    EXPECT_EQ(calls().back().points.size(), 4U) << "the last two triangles are one run";
}

TEST(Shell, CuttingPlanesSendEveryTriangleAloneAndStayOffTheActionsBelow) {
    Shell_Fixture f;
    ZK_Cutting_Plane_Set planes{ZK_Cutting_Plane(ZK_Plane{1, 0, 0, -10})}; // keeps everything in view
    f.rendition.modify_misc().cutting_planes = planes;
    ZK_Net_Data const* net = f.rendition.net();
    ZK_Misc_Data const* misc = f.rendition->misc.get();
    f.draw(strip_shell(square));
    EXPECT_EQ(records(), (std::vector<int>{10, 10}));
    for (auto const& call : calls()) {
        EXPECT_FALSE(call.rendition_has_planes);
        EXPECT_EQ(call.points.size(), 3U);
    }
    EXPECT_EQ(f.rendition.net(), net) << "the caller's rendition is left as it was";
    EXPECT_EQ(f.rendition->misc.get(), misc);
    EXPECT_TRUE(f.rendition->misc->cutting_planes == planes);
}

// An octahedron: eight faces of one triangle each, with outward face normals and a colour that names the face.
struct Octahedron {
    Octahedron() {
        ZK_Point const v[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        int const faces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4},
                                 {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
        points.assign(v, v + 6);
        for (int f = 0; f < 8; ++f) {
            ZK_Vector n{0, 0, 0};
            for (int k : faces[f])
                n = n + ZK_Vector{v[k].x, v[k].y, v[k].z};
            normals.push_back(n.normalized());
            colors.push_back(ZK_RGB32(f, 0, 0));
            for (int k = 0; k < 3; ++k) {
                indices.push_back(faces[f][k]);
                per_position.push_back(k == 2 ? f : 0);
            }
            lengths.push_back(3);
        }
    }

    ZK_Shell shell() const {
        ZK_Shell s(6, points.data(), true);
        ZK_Complex_Segment_Set_Data& set = s.modify();
        set.set_indices(8, lengths.data(), indices.data(), true);
        set.set_segment_normals(8, normals.data(), true);
        set.set_segment_normal_indices(per_position.data(), true);
        set.set_segment_colors(8, colors.data(), true);
        set.set_segment_color_indices(per_position.data(), true);
        return s;
    }

    std::vector<ZK_Point> points;
    std::vector<ZK_Vector> normals;
    std::vector<ZK_RGB32> colors;
    std::vector<int> indices, per_position, lengths;
};

TEST(Shell, CullingFollowsTheSideOfTheEyeUnderAnyModelling) {
    Octahedron const octahedron;
    struct Case {
        float sx, sy, sz;
        float turn;
    };
    Case const cases[] = {
        {1, 1, 1, 0}, {-1, 1, 1, 0}, {2, 0.5F, 1.5F, 0.4F}, {-1.5F, 1, 0.7F, 0.9F}, {1, -2, -1, 2.1F}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << " " << c.sy << " " << c.sz << " turn " << c.turn);
        for (bool front_only : {true, false}) {
            Shell_Fixture f;
            ZK_Matrix modelling;
            modelling.scale(c.sx, c.sy, c.sz);
            modelling.rotate_y(c.turn, false);
            f.rendition.set_modelling_matrix(modelling, false);
            ZK_Misc_Data& misc = f.rendition.modify_misc();
            misc.cull = front_only;
            misc.advanced_options.flags = front_only ? 0 : ZK_Advanced_Options::cull_other_side;
            f.draw(octahedron.shell());
            std::set<int> drawn;
            for (auto const& call : calls()) {
                EXPECT_EQ(call.record, 15);
                for (ZK_RGB32 const& color : call.colors)
                    drawn.insert(color.red);
            }
            // The eye in object space: the world eye through the inverse of the modelling matrix.
            float const ex = 0, ey = 0, ez = -5;
            float const cos_t = std::cos(c.turn), sin_t = std::sin(c.turn);
            // Undo the turn about y (applied after the scale), then the scale.
            float const rx = cos_t * ex - sin_t * ez, rz = sin_t * ex + cos_t * ez;
            ZK_Point const eye{rx / c.sx, ey / c.sy, rz / c.sz};
            std::set<int> expected;
            for (int face = 0; face < 8; ++face) {
                ZK_Point const& p = octahedron.points[octahedron.indices[3 * face + 2]];
                bool const toward_eye = dot(octahedron.normals[face], eye - p) > 0;
                if (toward_eye == front_only)
                    expected.insert(face);
            }
            EXPECT_EQ(drawn, expected) << (front_only ? "front faces" : "back faces");
        }
    }
}

TEST(Shell, LitFacesAreShadedPerVertexInRunsAndFlatAlone) {
    Shell_Fixture f;
    f.add_light();
    ZK_Shell shell = strip_shell(square);
    std::vector<ZK_Vector> const normals(4, ZK_Vector{0, 0, -1});
    shell.modify().set_vertex_normals(4, normals.data(), true);
    f.draw(shell);
    ASSERT_EQ(records(), (std::vector<int>{20}));
    EXPECT_EQ(calls()[0].points.size(), 4U);
    EXPECT_NE(calls()[0].colors[0], ZK_RGB32(0, 0, 0, 0));

    calls().clear();
    f.rendition.modify_misc().shading_mode = ZK_Shading_Mode::flat;
    f.draw(shell);
    ASSERT_EQ(records(), (std::vector<int>{15, 15}));
    for (auto const& call : calls()) {
        EXPECT_EQ(call.points.size(), 3U);
        EXPECT_TRUE(call.single_color);
    }
}

TEST(Shell, APerVertexRunSplitsWhereTheFacingSideTurns) {
    Shell_Fixture f;
    f.add_light();
    std::vector<ZK_Point> const points = {{-0.8F, -0.3F, 0}, {-0.5F, 0.3F, 0}, {-0.2F, -0.3F, 0},
                                          {0.1F, 0.3F, 0},   {0.4F, -0.3F, 0}, {0.7F, 0.3F, 0}};
    // The last two points say the surface faces away, so do the triangles that end there.
    std::vector<ZK_Vector> normals(6, ZK_Vector{0, 0, -1});
    normals[4] = normals[5] = {0, 0, 1};
    ZK_Shell shell = strip_shell(points);
    shell.modify().set_vertex_normals(6, normals.data(), true);
    f.draw(shell);
    ASSERT_EQ(records(), (std::vector<int>{20, 20}));
    EXPECT_EQ(calls()[0].points.size(), 4U);
    ASSERT_EQ(calls()[1].points.size(), 4U);
    EXPECT_EQ(calls()[1].points[0], calls()[0].points[2]) << "the new run goes on from the last two points";
    EXPECT_EQ(calls()[1].points[1], calls()[0].points[3]);
}

TEST(Shell, MaterialsChooseTheKindOfEachFace) {
    Shell_Fixture f;
    f.add_light();
    // Two faces; the first names an empty material entry, which takes the caller's material.
    std::vector<ZK_Point> points = square;
    ZK_Shell shell(4, points.data(), true);
    ZK_Complex_Segment_Set_Data& set = shell.modify();
    int const lengths[2] = {3, 3};
    int const indices[6] = {0, 1, 2, 1, 3, 2};
    set.set_indices(2, lengths, indices, true);
    std::vector<ZK_Vector> const normals(4, ZK_Vector{0, 0, -1});
    set.set_vertex_normals(4, normals.data(), true);
    ZK_Material const materials[2] = {ZK_Material(), ZK_Basic_Material()};
    set.set_materials(2, materials, true);
    int const material_indices[2] = {0, 1};
    set.set_material_indices(material_indices, true);
    ZK_Material const caller_material = f.rendition->color->front_material;
    f.draw(shell);
    EXPECT_EQ(records(), (std::vector<int>{20, 20}));

    EXPECT_TRUE(f.rendition->color->front_material == caller_material) << "the caller's material stays";

    // With no material at all, a face is drawn unlit.
    calls().clear();
    f.rendition.set_material(ZK_Material());
    f.draw(shell);
    EXPECT_EQ(records(), (std::vector<int>{10, 20}));
}

TEST(Shell, FacesTooShortForATriangleAreSkipped) {
    Shell_Fixture f;
    ZK_Shell shell = strip_shell(square);
    int const lengths[3] = {2, 3, 1};
    int const indices[6] = {0, 1, 1, 3, 2, 0};
    shell.modify().set_indices(3, lengths, indices, true);
    f.draw(shell);
    ASSERT_EQ(records(), (std::vector<int>{10}));
    EXPECT_EQ(calls()[0].points.size(), 3U);
}

TEST(Shell, AnIndexListThatReachesBeyondItsArrayLeavesTheAttributeOut) {
    Shell_Fixture f;
    ZK_Shell shell = strip_shell(square);
    ZK_RGB32 const colors[2] = {{255, 0, 0}, {0, 255, 0}};
    shell.modify().set_vertex_colors(2, colors, true);
    f.draw(shell);
    EXPECT_EQ(records(), (std::vector<int>{11}));

    calls().clear();
    ZK_RGB32 const enough[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    shell.modify().set_vertex_colors(4, enough, true);
    f.draw(shell);
    ASSERT_EQ(records(), (std::vector<int>{21}));
    EXPECT_EQ(calls()[0].colors, std::vector<ZK_RGB32>(enough, enough + 4));
}

// The square with two parameter sets and a normal per point, and a material with a diffuse texture.
ZK_Shell textured_square(ZK_Rendition& rendition) {
    ZK_Shell shell = strip_shell(square);
    ZK_Parameter const sets[8] = {{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {9, 9, 9},
                                  {0, 1, 0}, {9, 9, 9}, {1, 1, 0}, {9, 9, 9}};
    std::vector<ZK_Vector> const normals(4, ZK_Vector{0, 0, -1});
    shell.modify().set_vertex_parameters(4, sets, 2, true);
    shell.modify().set_vertex_normals(4, normals.data(), true);
    ZK_Basic_Textured_Material material;
    material.modify().texture = shading_test::solid_texture({1, 0, 0, 1}, false, false);
    rendition.set_material(material);
    return shell;
}

TEST(Shell, TexturedFacesCarryParametersAndTurnedNormalsWithoutLights) {
    Shell_Fixture f;
    ZK_Matrix turn;
    turn.rotate_z(1.5707964F, false);
    turn.rotate_x(0.3F, false);
    f.rendition.set_modelling_matrix(turn, false);
    ZK_Shell shell = textured_square(f.rendition);
    f.draw(shell);
    ASSERT_EQ(records(), (std::vector<int>{31}));
    auto const& call = calls()[0];
    EXPECT_EQ(call.width, 2);
    EXPECT_EQ(call.parameters.size(), 8U);
    EXPECT_EQ(call.parameters[2].u, 1.0F);
    ASSERT_EQ(call.normals.size(), 4U);
    // The normal turned as the modelling matrix turns a normal: (0, 0, -1) about x, the z turn leaving it alone.
    EXPECT_NEAR(std::abs(call.normals[0].y), std::sin(0.3F), 1e-5);
    EXPECT_NEAR(std::abs(call.normals[0].z), std::cos(0.3F), 1e-5);

    // A face colour puts every triangle in a call of its own, the colour at its three corners.
    calls().clear();
    ZK_RGB32 const face_colors[4] = {{10, 20, 30}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    shell.modify().set_segment_colors(4, face_colors, true);
    f.draw(shell);
    ASSERT_EQ(records(), (std::vector<int>{30, 30}));
    EXPECT_EQ(calls()[0].colors, std::vector<ZK_RGB32>(3, face_colors[2]));
    EXPECT_EQ(calls()[1].colors, std::vector<ZK_RGB32>(3, face_colors[3]));
    EXPECT_EQ(calls()[1].parameters.size(), 6U);
}

TEST(Shell, PerPixelFacesSendNormalsPositionsAndW) {
    Shell_Fixture f;
    f.add_light();
    f.rendition.modify_misc().shading_mode = ZK_Shading_Mode::per_pixel;
    ZK_Shell shell = strip_shell(square);
    std::vector<ZK_Vector> const normals(4, ZK_Vector{0, 0, -1});
    shell.modify().set_vertex_normals(4, normals.data(), true);
    f.draw(shell);
    ASSERT_EQ(records(), (std::vector<int>{25}));
    EXPECT_EQ(calls()[0].normals.size(), 4U);
    EXPECT_TRUE(calls()[0].has_positions);
    EXPECT_EQ(calls()[0].w.size(), 4U);
    EXPECT_TRUE(calls()[0].colors.empty());
}

TEST(Shell, IgnoringVertexColoursShadesWithFaceColoursHeldInTheOtherForm) {
    Shell_Fixture f;
    f.add_light({0.7F, 0, -0.7F});
    f.rendition.modify_misc().advanced_options.flags = ZK_Advanced_Options::ignore_vertex_colors;
    ZK_Shell shell = strip_shell(square);
    std::vector<ZK_Vector> const normals(4, ZK_Vector{0, 0, -1});
    ZK_RGB32 const vertex_colors[4] = {{0, 255, 0}, {0, 255, 0}, {0, 255, 0}, {0, 255, 0}};
    ZK_RGB32 const face_colors[4] = {{0, 0, 0}, {0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
    ZK_Complex_Segment_Set_Data& set = shell.modify();
    set.set_vertex_normals(4, normals.data(), true);
    set.set_vertex_colors(4, vertex_colors, true);
    set.set_segment_colors(4, face_colors, true);
    f.draw(shell);
    ASSERT_EQ(records(), (std::vector<int>{20, 20}));
    // Red and blue faces, where green vertex colours would have given green.
    EXPECT_GT(calls()[0].colors[0].red, calls()[0].colors[0].green);
    EXPECT_GT(calls()[0].colors[0].red, calls()[0].colors[0].blue);
    EXPECT_GT(calls()[1].colors[0].blue, calls()[1].colors[0].green);
    EXPECT_GT(calls()[1].colors[0].blue, calls()[1].colors[0].red);
}

TEST(Shell, LongShellsGiveBackWhatTheyTookWhateverFails) {
    Shell_Fixture f;
    f.add_light();
    std::vector<ZK_Point> points;
    std::vector<ZK_Vector> normals;
    for (int i = 0; i < 65; ++i) {
        points.push_back({-0.9F + 0.027F * float(i), i % 2 ? 0.3F : -0.3F, i == 30 ? -9.0F : 0});
        normals.push_back({0, 0, -1});
    }
    ZK_Shell shell = strip_shell(points);
    shell.modify().set_vertex_normals(65, normals.data(), true);
    ZK_Cutting_Plane_Set planes{ZK_Cutting_Plane(ZK_Plane{1, 0, 0, -0.5F})};
    f.rendition.modify_misc().cutting_planes = planes;
    f.draw(shell); // the natural list and the face normals, made once
    support::with_each_allocation_failing([&] {
        calls().clear();
        f.draw(shell);
    });
}

// A ring of `faces` strips of `columns` quads each, bent into a tube around the x axis so that half of it faces away.
ZK_Shell tube(int faces, int columns) {
    std::vector<ZK_Point> points;
    std::vector<ZK_Vector> normals;
    for (int ring = 0; ring <= faces; ++ring) {
        float const angle = 6.2831853F * float(ring) / float(faces);
        for (int column = 0; column <= columns; ++column) {
            points.push_back(
                {-0.9F + 1.8F * float(column) / float(columns), 0.8F * std::cos(angle), 0.8F * std::sin(angle)});
            normals.push_back({0, std::cos(angle), std::sin(angle)});
        }
    }
    std::vector<int> indices;
    for (int face = 0; face < faces; ++face)
        for (int column = 0; column <= columns; ++column) {
            indices.push_back(face * (columns + 1) + column);
            indices.push_back((face + 1) * (columns + 1) + column);
        }
    std::vector<int> const lengths(std::size_t(faces), 2 * (columns + 1));
    ZK_Shell shell(int(points.size()), points.data(), true);
    shell.modify().set_indices(faces, lengths.data(), indices.data(), true);
    shell.modify().set_vertex_normals(int(normals.size()), normals.data(), true);
    return shell;
}

// Past the room that a small mesh finds in the frame, the arrays of its points are blocks of their own, and nothing
// else is: a mesh whose faces each fit a strip of 64 points takes as many blocks whatever the count of its faces.
TEST(Shell, AMeshAllocatesAsManyBlocksHoweverManyTrianglesItHas) {
    for (bool per_pixel : {false, true}) {
        int counted[2] = {};
        int const faces[2] = {40, 150};
        int const columns[2] = {4, 30};
        for (int i = 0; i < 2; ++i) {
            support::Pixel_Fixture f(96, 96);
            f.rendition.modify_color().light_set = ZK_Light_Set{ZK_Distant_Light(ZK_Vector{0.2F, 0.3F, -1})};
            f.rendition.set_material(ZK_Basic_Material());
            f.rendition.modify_misc().cull = true;
            if (per_pixel)
                f.rendition.modify_misc().shading_mode = ZK_Shading_Mode::per_pixel;
            ZK_Shell const shell = tube(faces[i], columns[i]);
            f.device->call<draw_3d_shell>(&f.rendition, &shell); // what the shell keeps is made here
            support::Counting_Hooks hooks;
            f.device->call<draw_3d_shell>(&f.rendition, &shell);
            counted[i] = hooks.allocations();
            EXPECT_EQ(hooks.live_blocks(), 0);
        }
        EXPECT_EQ(counted[0], counted[1]) << per_pixel;
    }
}

// A material that notes how it is asked to shade, and answers with one grey that is never taken for "not shaded".
struct Noting_Material_Data : ZK_Material_Data {
    struct Call {
        int parameter_width;
        bool with_view;
    };
    std::vector<Call>* calls;

    explicit Noting_Material_Data(std::vector<Call>* notes) : calls(notes) {}
    Noting_Material_Data* copy() const override { return new Noting_Material_Data(*this); }
    ZK_Texture diffuse_texture() const override { return {}; }
    ZK_RGBA shade(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*, ZK_RGBA const*, ZK_Parameter const*,
                  int parameter_width, ZK_Vector const* view) const override {
        calls->push_back({parameter_width, view != nullptr});
        return {0.5F, 0.5F, 0.5F, 1};
    }
};

TEST(Shell, TrianglesSentAloneShareShadedCornersAndFlatOnesShadeOnce) {
    Shell_Fixture f;
    f.add_light();
    std::vector<Noting_Material_Data::Call> shades;
    f.rendition.modify_color().front_material = ZK_Material(new Noting_Material_Data(&shades));
    ZK_Shell shell = strip_shell(square);
    std::vector<ZK_Vector> const normals(4, ZK_Vector{0, 0, -1});
    shell.modify().set_vertex_normals(4, normals.data(), true);

    // With cutting planes both triangles go to the clippers one by one; the second shades only its new corner.
    f.rendition.modify_misc().cutting_planes = ZK_Cutting_Plane_Set{ZK_Cutting_Plane(ZK_Plane{1, 0, 0, -10})};
    f.draw(shell);
    EXPECT_EQ(records(), (std::vector<int>{20, 20}));
    EXPECT_EQ(shades.size(), 4U);
    for (auto const& call : shades)
        EXPECT_EQ(call.parameter_width, 0);

    // Flat without colours: one shade a triangle, told of one parameter set and of no side to face.
    calls().clear();
    shades.clear();
    f.rendition.modify_misc().cutting_planes = ZK_Cutting_Plane_Set();
    f.rendition.modify_misc().shading_mode = ZK_Shading_Mode::flat;
    f.draw(shell);
    EXPECT_EQ(records(), (std::vector<int>{15, 15}));
    ASSERT_EQ(shades.size(), 2U);
    for (auto const& call : shades) {
        EXPECT_EQ(call.parameter_width, 1);
        EXPECT_FALSE(call.with_view);
    }
}

// The basic material, asked through its own `shade` at every corner because it is a subclass.
struct Forwarding_Material : ZK_Basic_Material_Data {
    Forwarding_Material* copy() const override { return new Forwarding_Material(*this); }
    ZK_RGBA shade(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base,
                  ZK_Parameter const* parameters, int width, ZK_Vector const* view) const override {
        return ZK_Basic_Material_Data::shade(rendition, normal, point, base, parameters, width, view);
    }
};

// A vertex that the basic material has shaded once is not shaded again, but the colours stay those of its `shade`:
// on the tube's inside, which only an unculled drawing shows, the normals are turned the other way.
TEST(Shell, PerVertexBasicMaterialGivesTheBitsOfItsShade) {
    ZK_Shell shell = tube(12, 6);
    std::vector<ZK_RGBA> colors;
    for (int i = 0; i < shell->count; ++i)
        colors.push_back({0.2F + 0.05F * float(i % 13), 0.9F - 0.04F * float(i % 7), 0.5F, 1});
    shell.modify().set_vertex_colors(int(colors.size()), colors.data(), true);
    ZK_Light_Set lights{ZK_Distant_Light(ZK_Vector{0.2F, 0.3F, -1})};
    ZK_Ambient_Light ambient;
    ambient.modify().color = {0.2F, 0.1F, 0.3F};
    lights.modify().add(ambient);
    for (bool cull : {true, false}) {
        auto const draw = [&](ZK_Material const& material) {
            support::Pixel_Fixture f(96, 96);
            f.rendition.modify_color().light_set = lights;
            f.rendition.set_material(material);
            f.rendition.modify_misc().cull = cull;
            f.device->call<draw_3d_shell>(&f.rendition, &shell);
            std::vector<ZK_RGB32> pixels;
            for (int y = 0; y < 96; ++y)
                for (int x = 0; x < 96; ++x)
                    pixels.push_back(f.device->color(x, y));
            return pixels;
        };
        ZK_Basic_Material basic;
        basic.modify().specular = {0.6F, 0.5F, 0.4F};
        basic.modify().power = 12;
        auto* forwarding = new Forwarding_Material;
        forwarding->specular = basic->specular;
        forwarding->power = basic->power;
        std::vector<ZK_RGB32> const expected = draw(ZK_Material(forwarding));
        std::vector<ZK_RGB32> const drawn = draw(basic);
        int differing = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            differing += drawn[i] == expected[i] ? 0 : 1;
        EXPECT_EQ(differing, 0) << (cull ? "culled" : "unculled");
        std::set<std::uint32_t> shades;
        for (ZK_RGB32 const& c : expected)
            shades.insert(std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue);
        EXPECT_GT(shades.size(), 50U) << "the tube is drawn in many shades";
    }
}

TEST(Shell, ParametersThatCannotBeReadLeaveATexturedMaterialsFaceLit) {
    // Three parameter sets for four points: the face cannot be textured and is lit like a face without any.
    std::vector<ZK_Vector> const normals(4, ZK_Vector{0, 0, -1});
    ZK_RGB32 const colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    ZK_Parameter const sets[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<std::vector<strip_test::Strip_Call>> drawn;
    for (bool with_parameters : {false, true}) {
        Shell_Fixture f;
        f.add_light();
        textured_square(f.rendition); // for its material, which has a diffuse texture
        ZK_Shell lit = strip_shell(square);
        ZK_Complex_Segment_Set_Data& set = lit.modify();
        set.set_vertex_normals(4, normals.data(), true);
        set.set_vertex_colors(4, colors, true);
        if (with_parameters)
            set.set_vertex_parameters(3, sets, 1, true);
        f.draw(lit);
        drawn.push_back(calls());
    }
    ASSERT_EQ(drawn[0].size(), 1U);
    EXPECT_EQ(drawn[0][0].record, 20);
    ASSERT_EQ(drawn[1].size(), 1U);
    EXPECT_EQ(drawn[1][0].record, 20);
    EXPECT_EQ(drawn[1][0].points, drawn[0][0].points);
    EXPECT_EQ(drawn[1][0].colors, drawn[0][0].colors);
}

} // namespace
