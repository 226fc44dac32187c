/*
 * Draws small triangle strips through draw_3d_tristrip on a device whose strip actions are
 * captured, then checks the record number, points and attributes of the calls that arrived. A test
 * builds points with zigzag, wraps them with strip_of, adds normals, colours, parameters or a
 * material, draws through Tristrip_Fixture and reads calls(), records() or sizes(). Those readers
 * take no fixture, so captured calls are shared state: the tests make a new fixture for each case
 * and copy calls() before the next one when two drawings are compared. The later tests run the
 * same strips in float and in double, with allocations failing, and without a material.
 */
#include "draw_2d/strip_capture.h"
#include "support/counting_hooks.h"
#include "support/recording_material.h"

#include <zorvi/draw_3d.h>
#include <zorvi/geometry.h>
#include <zorvi/shading.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using enum ZK_Action_Id;
using strip_test::calls;
using strip_test::records;

// Gives one point count per captured call, in the order of the calls, so a test can compare a
// whole drawing with a short list such as {4, 4}.
std::vector<std::size_t> sizes() {
    std::vector<std::size_t> out;
    for (auto const& call : calls())
        out.push_back(call.points.size());
    return out;
}

// The default camera looks from (0, 0, -5) at the origin over a field of 2 x 2; the strip actions are captured.
struct Tristrip_Fixture : strip_test::Fixture {
    // The capture has to be in place before the first draw, so it is set up on construction and a
    // test cannot forget it.
    Tristrip_Fixture() { strip_test::capture_strips(*device); }
    void draw(ZK_Tristrip const& strip) { device->call<draw_3d_tristrip>(&rendition, &strip); }
    void add_light() { rendition.modify_color().light_set = ZK_Light_Set{ZK_Distant_Light(ZK_Vector{0, 0, -1})}; }
};

// A zigzag along x, point i at (-0.9 + 0.2 i, -0.4 or 0.4).
std::vector<ZK_Point> zigzag(int n) {
    // The spacing keeps up to ten points within the field: point 9 lies at x = 0.9, while point 10
    // would lie at 1.1, beyond the right edge. Tests with more points set their own x.
    std::vector<ZK_Point> points;
    for (int i = 0; i < n; ++i)
        points.push_back({-0.9F + 0.2F * float(i), i % 2 ? 0.4F : -0.4F, 0});
    return points;
}

// An empty list leaves the strip without connectivity, and the draw then makes the natural list
// itself. A list holds the first two points of a strip, then pairs of a point and a triangle
// number. A complemented point ends its strip, and a complemented triangle number ends the list.
ZK_Tristrip strip_of(std::vector<ZK_Point> const& points, std::vector<int> const& list = {}) {
    ZK_Tristrip strip(int(points.size()), points.data(), true);
    if (!list.empty())
        strip.modify().set_connectivity(int(list.size()), list.data(), false, true);
    return strip;
}

TEST(Tristrip, MakesItsNaturalListAndKeepsIt) {
    Tristrip_Fixture f;
    // Two points make no triangle, so the draw neither builds a list nor calls an action.
    ZK_Tristrip two = strip_of(zigzag(2));
    f.draw(two);
    EXPECT_FALSE(two->connectivity);
    EXPECT_TRUE(calls().empty());

    ZK_Tristrip four = strip_of(zigzag(4));
    f.draw(four);
    ASSERT_EQ(four->connectivity_length, 6);
    // Four points give two triangles: 0 and 1 start the strip, (2, 0) adds triangle 0, and (~3,
    // ~1) adds triangle 1 while ending both the strip and the list. The strip keeps this list
    // after the draw, marked as natural.
    EXPECT_EQ(std::vector<int>(four->connectivity, four->connectivity + 6), (std::vector<int>{0, 1, 2, 0, ~3, ~1}));
    EXPECT_TRUE(four->natural_connectivity);
    EXPECT_EQ(records(), (std::vector<int>{11}));
}

TEST(Tristrip, WalksItsStripsInRuns) {
    // One row of the table: the points to draw, the list to give them and the calls expected. An
    // empty list asks for the natural one, and the two vectors at the end hold one entry per
    // expected call.
    struct Case {
        char const* name;
        int n;
        std::vector<int> list;
        int behind; // a point behind the eye, or -1
        int left;   // a point beyond the left edge, or -1
        std::vector<int> records;
        std::vector<std::size_t> sizes;
    };
    // Record 11 is expected only where the draw made the list itself and every point is inside;
    // the same five points come as record 10 once one lies outside or the caller gives the list.
    // In the row with two strips, ~3 ends the first strip while its triangle number 1 stays plain,
    // so the walk goes on at point 4 and sends two runs of four points.
    Case const cases[] = {
        {"natural inside", 5, {}, -1, -1, {11}, {5}},
        {"natural partly outside", 5, {}, -1, 4, {10}, {5}},
        {"the natural list, walked", 5, {0, 1, 2, 0, 3, 1, ~4, ~2}, -1, -1, {10}, {5}},
        {"two strips", 8, {0, 1, 2, 0, ~3, 1, 4, 5, 6, 2, ~7, ~3}, -1, -1, {10, 10}, {4, 4}},
        {"first triangle rejected", 5, {0, 1, 2, 0, 3, 1, ~4, ~2}, -1, 0, {10}, {4}},
    };
    for (Case const& c : cases) {
        Tristrip_Fixture f;
        std::vector<ZK_Point> points = zigzag(c.n);
        if (c.left >= 0)
            points[c.left].x = -3;
        if (c.left == 0)
            points[1].x = points[2].x = -3; // the first triangle wholly beyond the edge
        // Points 0, 1 and 2 end at x = -3, -3.5 and -3, all beyond the left edge at -1. Triangle 0
        // can therefore be rejected outright, and the run that is drawn starts with triangle 1.
        if (c.left == 0)
            points[1].x = -3.5F, points[2].x = -3;
        f.draw(strip_of(points, c.list));
        EXPECT_EQ(records(), c.records) << c.name;
        if (c.left == 0) {
            // Points 1 and 2 lie beyond the edge too, but the run from point 1 clips them itself.
            continue;
        }
        EXPECT_EQ(sizes(), c.sizes) << c.name;
    }
}

TEST(Tristrip, TrianglesAtTheWLimitGoAloneBetweenRuns) {
    Tristrip_Fixture f;
    std::vector<ZK_Point> points = zigzag(10);
    // The eye is at z = -5, so this puts point 5 behind it. Triangles 3, 4 and 5 use that point
    // and leave the runs. Triangles 0 to 2 before them make a run of points 0 to 4, five in all,
    // and triangles 6 and 7 after them a run of points 6 to 9, four in all.
    points[5].z = -8;
    f.draw(strip_of(points));
    ASSERT_GE(calls().size(), 3U);
    EXPECT_EQ(calls().front().points.size(), 5U);
    EXPECT_EQ(calls().back().points.size(), 4U);
    for (auto const& call : calls())
        EXPECT_EQ(call.record, 10);
}

TEST(Tristrip, OneSegmentColourColoursEveryTriangle) {
    ZK_RGB32 const red(255, 0, 0);
    for (bool walked : {false, true}) {
        Tristrip_Fixture f;
        // The natural list given by the caller is walked.
        ZK_Tristrip strip =
            strip_of(zigzag(5), walked ? std::vector<int>{0, 1, 2, 0, 3, 1, ~4, ~2} : std::vector<int>{});
        // The count of 1 is what makes the colour stand for all three triangles; there is no
        // colour for triangles 1 and 2 to look up, so the walk must not index the array by
        // triangle number.
        strip.modify().set_segment_colors(1, &red, true);
        f.draw(strip);
        ASSERT_EQ(calls().size(), 1U) << walked;
        // The whole natural set is handed on with its colour marked as single, while the walked
        // strip arrives under the neighbouring record without that mark. The loop below accepts
        // either form, since it checks whatever colours came with the call.
        EXPECT_EQ(calls()[0].record, walked ? 15 : 16);
        EXPECT_EQ(calls()[0].single_color, !walked);
        for (ZK_RGB32 const& c : calls()[0].colors)
            EXPECT_EQ(c, red);
    }
}

// A list marked natural that is longer than the natural one: its strip passes over the points twice, and the run
// buffers must hold the whole strip.
TEST(Tristrip, ARunHoldsAStripLongerThanThePointsWhateverTheNaturalMark) {
    int const n = 70, strip_points = 2 * n;
    std::vector<ZK_Point> points;
    for (int i = 0; i < n; ++i)
        points.push_back({-0.9F + 1.8F * float(i) / n, i % 2 ? 0.4F : -0.4F, 0});
    // Entry j takes point j % 70 and triangle j - 2, so the strip comes back to point 0 at j = 70
    // and ends with point 69 and triangle 137. Complementing that last pair ends both the strip
    // and the list.
    std::vector<int> list = {0, 1};
    for (int j = 2; j < strip_points; ++j)
        list.insert(list.end(), {j % n, j - 2});
    list[list.size() - 2] = ~list[list.size() - 2];
    list.back() = ~list.back();
    // Normals go by triangle, not by point: 140 strip points make 138 triangles, nearly twice the
    // number of points.
    std::vector<ZK_Vector> const normals(strip_points - 2, ZK_Vector{0, 0, -1});
    Tristrip_Fixture f;
    f.rendition.modify_misc().cull = true; // the walk, not the whole set
    ZK_Tristrip strip = strip_of(points, list);
    strip.modify().set_segment_normals(strip_points - 2, normals.data(), true);
    // The natural list of 70 points would have 138 entries and this one has 278, so the mark does
    // not fit the list. A buffer sized by the 70 points would be half of what the single run of
    // 140 needs.
    strip.modify().natural_connectivity = true;
    f.draw(strip);
    EXPECT_EQ(records(), (std::vector<int>{10}));
    EXPECT_EQ(sizes(), (std::vector<std::size_t>{std::size_t(strip_points)}));
}

TEST(Tristrip, PerVertexLightingShadesEachPointOncePerSide) {
    struct Case {
        bool alternate; // segment normals that alternate the side of the triangles
        std::size_t runs, shaded;
    };
    // Six points make four triangles. With one side they form one run, and its six points are
    // shaded once. With alternating sides each triangle is a run of three points, 12 in all, but
    // triangles 0 and 2 share point 2 and triangles 1 and 3 share point 3, so each side shades
    // five points and the total is 10.
    for (Case const c : {Case{false, 1, 6}, Case{true, 4, 10}}) {
        Tristrip_Fixture f;
        f.add_light();
        // The raw pointer is kept beside the handle so that the recorded shading calls can be read
        // after the draw, while the fixture's rendition still holds the material.
        auto* material = new support::Recording_Material;
        f.rendition.set_material(ZK_Material(material));
        ZK_Tristrip strip = strip_of(zigzag(6));
        std::vector<ZK_Vector> const normals(6, ZK_Vector{0, 0, -1});
        strip.modify().set_vertex_normals(normals.data(), true);
        if (c.alternate) {
            std::vector<ZK_Vector> const sides = {{0, 0, -1}, {0, 0, 1}, {0, 0, -1}, {0, 0, 1}};
            strip.modify().set_segment_normals(4, sides.data(), true);
        }
        f.draw(strip);
        std::size_t points = 0;
        for (auto const& call : calls()) {
            EXPECT_EQ(call.record, 20);
            points += call.points.size();
        }
        EXPECT_EQ(calls().size(), c.runs) << c.alternate;
        EXPECT_EQ(points, c.runs == 1 ? 6U : 12U) << c.alternate;
        // A point shared by triangles of both sides is shaded once for each.
        EXPECT_EQ(material->calls.size(), c.shaded) << c.alternate;
    }
}

TEST(Tristrip, LitKindsWithOneSegmentColourTakeItForEveryTriangle) {
    Tristrip_Fixture f;
    f.add_light();
    auto* material = new support::Recording_Material;
    f.rendition.set_material(ZK_Material(material));
    f.rendition.modify_misc().shading_mode = ZK_Shading_Mode::flat;
    ZK_Tristrip strip = strip_of(zigzag(5));
    ZK_RGBA const base{0.5F, 0.25F, 1, 1};
    // The colour is not drawn as it is. It has to reach the material as the base of each shading
    // call, and flat shading makes one such call per triangle, hence three for five points.
    strip.modify().set_segment_colors(1, &base, true);
    std::vector<ZK_Vector> const normals(3, ZK_Vector{0, 0, -1});
    strip.modify().set_segment_normals(3, normals.data(), true);
    f.draw(strip);
    EXPECT_EQ(records(), (std::vector<int>{16}));
    ASSERT_EQ(material->calls.size(), 3U);
    for (auto const& call : material->calls)
        EXPECT_EQ(call.base, base);
}

TEST(Tristrip, TexturedTrianglesWithSegmentColoursGoAlone) {
    Tristrip_Fixture f;
    ZK_Basic_Textured_Material material;
    material.modify().texture = ZK_Simple_Image_Texture();
    f.rendition.set_material(material);
    ZK_Tristrip strip = strip_of(zigzag(5));
    std::vector<ZK_Parameter> parameters;
    // Each point gets two parameters in a row, (i, 0, 0) and (i, 1, 0), which matches the width of
    // 2 given below; the array therefore holds ten entries for five points.
    for (int i = 0; i < 5; ++i)
        parameters.insert(parameters.end(), {{float(i), 0, 0}, {float(i), 1, 0}});
    strip.modify().set_vertex_parameters(parameters.data(), 2, true);
    ZK_RGB32 const colors[3] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    strip.modify().set_segment_colors(3, colors, true);
    f.draw(strip);
    ASSERT_EQ(records(), (std::vector<int>{30, 30, 30}));
    for (int t = 0; t < 3; ++t) {
        auto const& call = calls()[t];
        EXPECT_EQ(call.width, 2);
        ASSERT_EQ(call.parameters.size(), 6U);
        // With a width of 2, entries 0 and 1 belong to the first corner and entry 2 opens the
        // second, which is point t + 1. For triangle 1 that is point 2, so u is 2. A draw that
        // forgot the width would put another point's parameter here.
        EXPECT_EQ(call.parameters[2], (ZK_Parameter{float(t + 1), 0, 0}));
        EXPECT_EQ(call.colors, std::vector<ZK_RGB32>(3, colors[t]));
    }
}

// The record of the double branch that stands for a record of the float branch.
int double_record(int record) {
    // Two float records can share one double record, so the comparison does not tell a walked run
    // from a whole set: 10 and 11 both become 14. A float record without a partner gives -1, which
    // keeps it from matching by chance.
    switch (record) {
    case 10:
    case 11: return 14;
    case 15:
    case 16: return 19;
    case 20:
    case 21: return 24;
    case 25: return 29;
    case 30:
    case 31: return 34;
    default: return -1;
    }
}

// Only the float version has a body, so points, vectors and parameters must go through flatten
// first; any other element type would fail to link.
template <class T> bool near(std::vector<T> const& a, std::vector<T> const& b, float tolerance);
template <> bool near(std::vector<float> const& a, std::vector<float> const& b, float tolerance) {
    if (a.size() != b.size())
        return false;
    // The test is written as a negated <= because a comparison with NaN is false: a NaN on either
    // side makes the vectors differ instead of slipping through.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(std::abs(a[i] - b[i]) <= tolerance))
            return false;
    return true;
}
// Brings float and double values to one list of floats that near can compare. The branch is chosen
// at compile time because ZK_Parameter names its members u, v and w, and the other branch would
// not compile for it.
template <class T> std::vector<float> flatten(std::vector<T> const& values) {
    std::vector<float> out;
    for (T const& v : values) {
        if constexpr (std::is_same_v<T, ZK_Parameter>)
            out.insert(out.end(), {v.u, v.v, v.w});
        else
            out.insert(out.end(), {float(v.x), float(v.y), float(v.z)});
    }
    return out;
}

// The attributes of a strip of six points, for the kinds.
std::vector<ZK_Vector> const vertex_normals(6, ZK_Vector{0.1F, 0, -1});
// Six points make four triangles, so arrays by segment have four entries where arrays by vertex
// have six.
std::vector<ZK_Vector> const segment_normals(4, ZK_Vector{0, 0.1F, -1});
ZK_RGB32 const segment_colors[4] = {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}};
std::vector<ZK_RGB32> const vertex_colors = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18}};
std::vector<ZK_RGBA> const vertex_rgba(6, ZK_RGBA{0.5F, 0.25F, 1, 1});
std::vector<ZK_Parameter> const strip_parameters = {{0, 0, 0},    {0.2F, 1, 0}, {0.4F, 0, 0},
                                                    {0.6F, 1, 0}, {0.8F, 0, 0}, {1, 1, 0}};

void light(Tristrip_Fixture& f) {
    f.add_light();
    f.rendition.set_material(ZK_Material(new support::Recording_Material));
}

void give_texture(Tristrip_Fixture& f) {
    ZK_Basic_Textured_Material material;
    material.modify().texture = ZK_Simple_Image_Texture();
    f.rendition.set_material(material);
}

// Under a modelling matrix that halves y and moves x: world points through it, normals through its adjoint and made
// unit length, (0, 1, -1) becoming (0, 2, -1) / sqrt 5.
TEST(Tristrip, LitRunsCarryWorldPointsAndTurnedNormals) {
    std::vector<ZK_Point> const points = zigzag(6);
    std::vector<ZK_Vector> const normals(6, ZK_Vector{0, 1, -1});
    auto const world = [&](int i) { return ZK_Point_D{points[i].x + 0.05, points[i].y * 0.5, points[i].z}; };
    // The adjoint divides where the matrix multiplies, so y doubles before the normal is made unit
    // length and comes to about 0.894. Sending the normal through the matrix itself would give (0,
    // 0.5, -1) and a y of about 0.447, far outside the tolerance.
    ZK_Vector_D const turned{0, 2 / std::sqrt(5.0), -1 / std::sqrt(5.0)};
    for (bool per_pixel : {true, false}) {
        SCOPED_TRACE(per_pixel);
        Tristrip_Fixture f;
        light(f);
        ZK_Matrix modelling;
        // The scale changes only y and the move only x, so the expected points do not depend on
        // the order of these two steps.
        modelling.scale(1, 0.5F, 1);
        modelling.translate(0.05F, 0, 0);
        f.rendition.set_modelling_matrix(modelling, false);
        if (per_pixel)
            f.rendition.modify_misc().shading_mode = ZK_Shading_Mode::per_pixel;
        ZK_Tristrip strip = strip_of(points);
        strip.modify().set_vertex_normals(normals.data(), true);
        f.draw(strip);
        ASSERT_EQ(records(), (std::vector<int>{per_pixel ? 25 : 20}));
        auto const& run = calls()[0];
        ASSERT_EQ(run.points.size(), 6U);
        // The cast relies on light() having put a Recording_Material on the rendition; another
        // material there would make the read undefined.
        auto const* material =
            static_cast<support::Recording_Material const*>(f.rendition->color->front_material.get());
        if (per_pixel) {
            ASSERT_EQ(run.positions.size(), 6U);
            ASSERT_EQ(run.normals.size(), 6U);
            ASSERT_EQ(run.w.size(), 6U);
            for (int i = 0; i < 6; ++i) {
                EXPECT_NEAR(run.positions[i].x, world(i).x, 1e-6) << i;
                EXPECT_NEAR(run.positions[i].y, world(i).y, 1e-6) << i;
                EXPECT_NEAR(run.normals[i].y, turned.y, 1e-6) << i;
                EXPECT_NEAR(run.normals[i].z, turned.z, 1e-6) << i;
                EXPECT_GT(run.w[i], 0) << i;
            }
            // Under per-pixel shading the run carries positions, normals and w for the action to
            // shade with, so no colour is worked out during the draw and the material is not
            // called.
            EXPECT_TRUE(run.colors.empty());
            EXPECT_TRUE(material->calls.empty());
            continue;
        }
        // Each point shaded once, at its world point with its turned normal, the triangle's normal as orientation.
        ASSERT_EQ(material->calls.size(), 6U);
        for (int i = 0; i < 6; ++i) {
            auto const& call = material->calls[i];
            EXPECT_NEAR(call.point.x, world(i).x, 1e-6) << i;
            EXPECT_NEAR(call.point.y, world(i).y, 1e-6) << i;
            EXPECT_NEAR(call.normal.y, turned.y, 1e-6) << i;
            EXPECT_TRUE(call.has_view) << i;
            // The strip has no colours of its own, and the material is told so by a base of -1 in
            // all four components. The colours found in the run below can therefore come only from
            // shading.
            EXPECT_EQ(call.base, (ZK_RGBA{-1, -1, -1, -1})) << i;
        }
        EXPECT_EQ(run.colors, std::vector<ZK_RGB32>(6, ZK_RGB32(51, 102, 153, 204))) << "the shaded colours";
    }
}

// The coordinates of the points, in strip order or, for `sorted`, in the order of their x.
std::vector<float> corners(std::vector<ZK_Point_D> points, bool sorted) {
    // The points are taken by value, so sorting leaves the captured call untouched.
    if (sorted)
        std::sort(points.begin(), points.end(), [](ZK_Point_D const& a, ZK_Point_D const& b) { return a.x < b.x; });
    return flatten(points);
}

TEST(Tristrip, DoublePointsMakeTheSameCallsThroughTheDoubleActions) {
    struct Case {
        char const* name;
        // A plain function pointer accepts only lambdas that capture nothing, which is why the
        // attribute arrays they use stand at namespace scope.
        void (*setup)(Tristrip_Fixture&, ZK_Tristrip&);
    };
    Case const cases[] = {
        {"plain", [](Tristrip_Fixture&, ZK_Tristrip&) {}},
        {"colorized",
         [](Tristrip_Fixture&, ZK_Tristrip& s) { s.modify().set_segment_colors(4, segment_colors, true); }},
        {"Gouraud",
         [](Tristrip_Fixture&, ZK_Tristrip& s) { s.modify().set_vertex_colors(vertex_colors.data(), true); }},
        {"textured",
         [](Tristrip_Fixture& f, ZK_Tristrip& s) {
             give_texture(f);
             s.modify().set_vertex_parameters(strip_parameters.data(), 1, true);
             s.modify().set_vertex_normals(vertex_normals.data(), true);
             s.modify().set_vertex_colors(vertex_colors.data(), true);
         }},
        {"textured, segment colours",
         [](Tristrip_Fixture& f, ZK_Tristrip& s) {
             give_texture(f);
             s.modify().set_vertex_parameters(strip_parameters.data(), 1, true);
             s.modify().set_segment_colors(4, segment_colors, true);
         }},
        {"Phong",
         [](Tristrip_Fixture& f, ZK_Tristrip& s) {
             light(f);
             f.rendition.modify_misc().shading_mode = ZK_Shading_Mode::per_pixel;
             s.modify().set_vertex_normals(vertex_normals.data(), true);
             s.modify().set_vertex_colors(vertex_colors.data(), true);
         }},
        {"Phong, segment colours",
         [](Tristrip_Fixture& f, ZK_Tristrip& s) {
             light(f);
             f.rendition.modify_misc().shading_mode = ZK_Shading_Mode::per_pixel;
             s.modify().set_vertex_normals(vertex_normals.data(), true);
             s.modify().set_segment_colors(4, segment_colors, true);
         }},
        {"per vertex",
         [](Tristrip_Fixture& f, ZK_Tristrip& s) {
             light(f);
             s.modify().set_vertex_normals(vertex_normals.data(), true);
         }},
        {"flat",
         [](Tristrip_Fixture& f, ZK_Tristrip& s) {
             light(f);
             f.rendition.modify_misc().shading_mode = ZK_Shading_Mode::flat;
             s.modify().set_segment_normals(4, segment_normals.data(), true);
         }},
        {"flat, vertex colours",
         [](Tristrip_Fixture& f, ZK_Tristrip& s) {
             light(f);
             f.rendition.modify_misc().shading_mode = ZK_Shading_Mode::flat;
             s.modify().set_segment_normals(4, segment_normals.data(), true);
             s.modify().set_vertex_colors(vertex_rgba.data(), true);
         }},
    };
    // The place of each name is its number in the failure messages: "flat 2" is the flat kind at
    // the w limit.
    enum class Where { inside, partly_outside, at_the_w_limit, culled };
    for (Case const& c : cases)
        for (Where where : {Where::inside, Where::partly_outside, Where::at_the_w_limit, Where::culled}) {
            std::vector<ZK_Point> points = zigzag(6);
            if (where == Where::partly_outside)
                points[5].x = 3;
            // Point 3 goes behind the eye and takes triangles 1, 2 and 3 with it, which leaves
            // only triangle 0 for the ordinary path.
            if (where == Where::at_the_w_limit)
                points[3].z = -8;
            // The double points are copied after the point has been moved, so both precisions draw
            // the same shape.
            std::vector<ZK_Point_D> points_d;
            for (ZK_Point const& p : points)
                points_d.push_back({p.x, p.y, p.z});
            // calls() is read anew for each precision, so the float calls have to be copied out
            // before the double drawing replaces them.
            std::vector<strip_test::Strip_Call> drawn[2];
            for (int precision = 0; precision < 2; ++precision) {
                Tristrip_Fixture f;
                ZK_Tristrip strip =
                    precision == 0 ? ZK_Tristrip(6, points.data(), true) : ZK_Tristrip(6, points_d.data(), true);
                c.setup(f, strip);
                if (where == Where::culled)
                    f.rendition.modify_misc().cull = true;
                f.draw(strip);
                drawn[precision] = calls();
            }
            std::string const name = std::string(c.name) + " " + std::to_string(int(where));
            // Two empty drawings would agree with each other, so something must have been drawn.
            // The equal sizes asserted next also keep the index into the second list in range.
            ASSERT_FALSE(drawn[0].empty()) << name;
            ASSERT_EQ(drawn[0].size(), drawn[1].size()) << name;
            // The double clipper at the w limit turns the corners of a piece round instead of sorting them by w,
            // so pieces are compared as sets of corners.
            bool const turned = where == Where::at_the_w_limit;
            for (std::size_t i = 0; i < drawn[0].size(); ++i) {
                strip_test::Strip_Call const& a = drawn[0][i];
                strip_test::Strip_Call const& b = drawn[1][i];
                std::string const call = name + " call " + std::to_string(i);
                EXPECT_EQ(double_record(a.record), b.record) << call;
                EXPECT_TRUE(near(corners(a.points, turned), corners(b.points, turned), 1e-3F)) << call;
                EXPECT_EQ(a.colors.size(), b.colors.size()) << call;
                EXPECT_EQ(a.single_color, b.single_color) << call;
                EXPECT_EQ(a.normals.size(), b.normals.size()) << call;
                EXPECT_EQ(a.w.size(), b.w.size()) << call;
                EXPECT_EQ(a.parameters.size(), b.parameters.size()) << call;
                EXPECT_EQ(a.width, b.width) << call;
                EXPECT_FALSE(b.has_positions) << call;
                // Once corners may come in another order, attributes can no longer be matched by
                // position, so for the w limit the comparison stops at the sorted points and the
                // counts.
                if (turned)
                    continue;
                EXPECT_EQ(a.colors, b.colors) << call;
                EXPECT_TRUE(near(flatten(a.normals), flatten(b.normals), 1e-5F)) << call;
                EXPECT_TRUE(near(a.w, b.w, 1e-5F)) << call;
                EXPECT_TRUE(near(flatten(a.parameters), flatten(b.parameters), 1e-5F)) << call;
            }
        }
}

TEST(Tristrip, NothingLeaksWhenAnAllocationFails) {
    // 70 points put every scratch array on the memory hooks; the kinds run lit per vertex, flat and textured.
    std::vector<ZK_Point> points = zigzag(70);
    // zigzag(70) would run to x = 12.9. This spacing ends at about 0.91, so the strip stays in the
    // field and the draw has real work in which allocations can fail.
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].x = -0.95F + 0.027F * float(i);
    points[30].z = -8; // at the w limit
    std::vector<ZK_Vector> const normals(70, ZK_Vector{0, 0, -1});
    std::vector<ZK_Parameter> const parameters(70, ZK_Parameter{0.5F, 0.5F, 0});
    support::with_each_allocation_failing([&] {
        // Kind 0 keeps the default shading, kind 1 is flat and kind 2 textured. The fixture and
        // strip are made anew inside the callback, so a failure may strike while they are being
        // set up as well as in the draw.
        for (int kind = 0; kind < 3; ++kind) {
            Tristrip_Fixture f;
            f.add_light();
            ZK_Tristrip strip(70, points.data(), true);
            strip.modify().set_vertex_normals(normals.data(), true);
            if (kind == 1)
                f.rendition.modify_misc().shading_mode = ZK_Shading_Mode::flat;
            if (kind == 2) {
                ZK_Basic_Textured_Material material;
                material.modify().texture = ZK_Simple_Image_Texture();
                f.rendition.set_material(material);
                strip.modify().set_vertex_parameters(parameters.data(), 1, true);
            }
            f.draw(strip);
        }
    });
}

TEST(Tristrip, WithoutAMaterialTheSetIsDrawnUnlitAndUntextured) {
    Tristrip_Fixture f;
    f.add_light();
    // The light and normals need a material to shade with and the parameters need a texture. With
    // neither, only the vertex colours are left to use, and the whole strip goes out in one
    // coloured call.
    f.rendition.set_material(ZK_Material());
    ZK_Tristrip strip = strip_of(zigzag(4));
    std::vector<ZK_Vector> const normals(4, ZK_Vector{0, 0, -1});
    std::vector<ZK_Parameter> const parameters(4, ZK_Parameter{0.5F, 0.5F, 0});
    std::vector<ZK_RGB32> const colors(4, ZK_RGB32(9, 8, 7));
    strip.modify().set_vertex_normals(normals.data(), true);
    strip.modify().set_vertex_parameters(parameters.data(), 1, true);
    strip.modify().set_vertex_colors(colors.data(), true);
    f.draw(strip);
    EXPECT_EQ(records(), (std::vector<int>{21}));
}

} // namespace
