#include "draw_2d/strip_capture.h"

#include <zorvi/draw_3d.h>
#include <zorvi/geometry.h>
#include <zorvi/shading.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using enum ZK_Action_Id;
using strip_test::calls;
using strip_test::records;
using strip_test::Strip_Call;

// A material that notes the base colour and the parameter width that each shade is given, and answers with a grey.
struct Noting_Material_Data : ZK_Material_Data {
    struct Call {
        bool has_base;
        ZK_RGBA base;
        int parameter_width;
        bool with_orientation;
    };
    std::vector<Call>* notes;

    explicit Noting_Material_Data(std::vector<Call>* to) : notes(to) {}
    Noting_Material_Data* copy() const override { return new Noting_Material_Data(*this); }
    ZK_Texture diffuse_texture() const override { return {}; }
    ZK_RGBA shade(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*, ZK_RGBA const* base, ZK_Parameter const*,
                  int width, ZK_Vector const* orientation) const override {
        notes->push_back({base != nullptr, base ? *base : ZK_RGBA{}, width, orientation != nullptr});
        return {0.5F, 0.5F, 0.5F, 1};
    }
};

// The default camera looks from (0, 0, -5) at the origin; a normal of (0, 0, -1) faces it.
struct Lit_Fixture : strip_test::Fixture {
    Lit_Fixture() {
        strip_test::capture<draw_2d_polyline, draw_dc_polyline, draw_2d_colorized_polyline, draw_dc_colorized_polyline,
                            draw_2d_gouraud_polyline, draw_dc_gouraud_polyline, draw_2d_phong_polyline,
                            draw_dc_phong_polyline, draw_2dd_phong_polyline, draw_2dd_gouraud_polyline>(*device);
        rendition.modify_color().light_set = ZK_Light_Set{ZK_Distant_Light(ZK_Vector{0, 0, -1})};
        rendition.modify_color().front_material = ZK_Material(new Noting_Material_Data(&shades));
    }
    void mode(int shading_mode) { rendition.modify_misc().shading_mode = shading_mode; }
    void cull(bool back, bool front) {
        ZK_Misc_Data& misc = rendition.modify_misc();
        misc.cull = back;
        misc.advanced_options.flags = front ? ZK_Advanced_Options::cull_other_side : 0;
    }
    std::vector<Noting_Material_Data::Call> shades;
};

constexpr int gouraud = 0; // any mode but flat and per-pixel shades by vertex normals

// Three points in front, their segments facing the eye and then away from it.
std::vector<ZK_Point> const points = {{-0.5F, 0, 0}, {0, 0.2F, 0}, {0.5F, 0, 0}};
ZK_Vector const toward_eye{0, 0, -1}, away{0, 0, 1};

ZK_Linestrip lit_strip(std::vector<ZK_Vector> const& segment_normals) {
    ZK_Linestrip strip(int(points.size()), points.data(), true);
    std::vector<ZK_Vector> const normals(points.size(), toward_eye);
    strip.modify().set_vertex_normals(normals.data(), true);
    strip.modify().set_segment_normals(int(segment_normals.size()), segment_normals.data(), true);
    return strip;
}

TEST(LinestripLighting, GouraudDrawsEachSegmentAloneCulledByItsFacing) {
    struct Case {
        bool back, front;
        std::vector<ZK_Point_D> first_ends; // the first point of each segment drawn
    };
    for (Case const& c :
         {Case{false, false, {{}, {}}}, Case{true, false, {{}}}, Case{false, true, {{}}}, Case{true, true, {}}}) {
        Lit_Fixture f;
        f.mode(gouraud);
        f.cull(c.back, c.front);
        ZK_Linestrip const strip = lit_strip({toward_eye, away});
        f.device->call<draw_3d_linestrip>(&f.rendition, &strip);
        SCOPED_TRACE(testing::Message() << "cull " << c.back << c.front);
        ASSERT_EQ(calls().size(), c.first_ends.size());
        for (Strip_Call const& call : calls()) {
            EXPECT_EQ(call.record, int(draw_2d_gouraud_polyline));
            EXPECT_EQ(call.points.size(), 2U);
        }
        // Both ends of every segment drawn are shaded, the middle point once for each of its segments, with the
        // segment normal to turn towards.
        EXPECT_EQ(f.shades.size(), 2 * calls().size());
        for (auto const& shade : f.shades) {
            EXPECT_EQ(shade.parameter_width, 0);
            EXPECT_TRUE(shade.with_orientation);
        }
        if (calls().size() == 1) {
            // Culling the back keeps the segment that faces the eye, the first; the other side keeps the second.
            double const x = calls()[0].points[0].x;
            double const middle = 50;
            EXPECT_EQ(x < middle - 1, c.back) << x;
        }
    }
    // Unlit, the same strip is drawn whole whatever the culling.
    Lit_Fixture f;
    f.rendition.modify_color().light_set = ZK_Light_Set();
    f.cull(true, true);
    ZK_Linestrip const strip = lit_strip({toward_eye, away});
    f.device->call<draw_3d_linestrip>(&f.rendition, &strip);
    EXPECT_EQ(records(), std::vector<int>{int(draw_dc_polyline)});
}

// Segments that share a segment normal share its facing value, the one taken at the end of the last of them in the
// list. Seen from the eye, the normal (1, 0, 0) faces it at the first segment's end and turns away at the second's.
TEST(LinestripLighting, SegmentsThatShareANormalShareItsFacing) {
    std::vector<ZK_Point> const p = {{-0.5F, 0, 0}, {-0.3F, 0.2F, 0}, {0.5F, 0, 0}};
    int const list[5] = {0, 1, 0, ~2, ~0};
    ZK_Vector const sideways{1, 0, 0};
    struct Case {
        bool back, front;
        std::size_t drawn;
    };
    for (Case const& c : {Case{true, false, 0}, Case{false, true, 2}}) {
        Lit_Fixture f;
        f.mode(gouraud);
        f.cull(c.back, c.front);
        ZK_Linestrip strip(3, p.data(), true);
        std::vector<ZK_Vector> const normals(3, toward_eye);
        strip.modify().set_vertex_normals(normals.data(), true);
        strip.modify().set_segment_normals(1, &sideways, true);
        strip.modify().set_connectivity(5, list, false, true);
        f.device->call<draw_3d_linestrip>(&f.rendition, &strip);
        EXPECT_EQ(calls().size(), c.drawn) << "cull " << c.back << c.front;
    }
}

// With one segment colour every lit kind takes it as each segment's base; the flat path computes one colour per
// segment normal, shaded once at the segment's end.
TEST(LinestripLighting, OneSegmentColourIsEverySegmentsBase) {
    ZK_RGBA const base{0.25F, 0.5F, 0.75F, 1};
    struct Case {
        int mode;
        bool vertex_normals;
        int record;
        std::size_t calls, shades;
        int width;
    };
    for (Case const& c : {Case{gouraud, true, int(draw_2d_gouraud_polyline), 2, 4, 0},
                          Case{ZK_Shading_Mode::flat, true, int(draw_dc_colorized_polyline), 1, 2, 1},
                          Case{ZK_Shading_Mode::per_pixel, false, int(draw_dc_colorized_polyline), 1, 2, 1},
                          Case{ZK_Shading_Mode::flat, false, int(draw_dc_colorized_polyline), 1, 1, 1}}) {
        Lit_Fixture f;
        f.mode(c.mode);
        // The last row has one segment normal for two segments: its one computed colour is every segment's.
        bool const one_normal = c.shades == 1;
        ZK_Linestrip strip = one_normal ? lit_strip({toward_eye}) : lit_strip({toward_eye, away});
        if (!c.vertex_normals)
            strip.modify().set_vertex_normals(nullptr, false);
        strip.modify().set_segment_colors(1, &base, true);
        f.device->call<draw_3d_linestrip>(&f.rendition, &strip);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        EXPECT_EQ(records(), std::vector<int>(c.calls, c.record));
        ASSERT_EQ(f.shades.size(), c.shades);
        for (auto const& shade : f.shades) {
            ASSERT_TRUE(shade.has_base);
            EXPECT_EQ(shade.base.blue, base.blue);
            EXPECT_EQ(shade.parameter_width, c.width);
        }
        if (c.record == int(draw_dc_colorized_polyline)) {
            EXPECT_EQ(calls()[0].single_color, one_normal); // as many computed colours as segment normals
            ASSERT_FALSE(calls()[0].colors.empty());
            EXPECT_EQ(calls()[0].colors[0], ZK_RGB32(127, 127, 127, 255));
        }
    }
}

// Phong lines carry normals, world points and w values. A point behind the w limit ends the run at the limit, where
// the w is the limit; cutting planes take the same colours as the actions.
TEST(LinestripLighting, PhongRunsStopAtTheWLimitAndKeepTheirColours) {
    std::vector<ZK_Point> const behind = {{-0.5F, 0, 0}, {0.5F, 0, 0}, {0, 0.2F, -9}};
    ZK_RGB32 const colors[3] = {ZK_RGB32(255, 0, 0), ZK_RGB32(0, 255, 0), ZK_RGB32(0, 0, 255)};
    std::vector<ZK_Vector> const normals(3, toward_eye);
    for (bool at_limit : {false, true}) {
        Lit_Fixture f;
        f.mode(ZK_Shading_Mode::per_pixel);
        std::vector<ZK_Point> const& p = at_limit ? behind : points;
        ZK_Linestrip strip(3, p.data(), true);
        strip.modify().set_vertex_normals(normals.data(), true);
        strip.modify().set_vertex_colors(colors, true);
        f.device->call<draw_3d_linestrip>(&f.rendition, &strip);
        SCOPED_TRACE(at_limit ? "at the limit" : "in front");
        ASSERT_EQ(records(), std::vector<int>{at_limit ? int(draw_2d_phong_polyline) : int(draw_dc_phong_polyline)});
        Strip_Call const& call = calls()[0];
        EXPECT_TRUE(f.shades.empty());
        ASSERT_EQ(call.points.size(), 3U);
        EXPECT_TRUE(call.has_positions);
        ASSERT_EQ(call.normals.size(), 3U);
        ASSERT_EQ(call.w.size(), 3U);
        EXPECT_EQ(call.colors[0], colors[0]);
        EXPECT_EQ(call.colors[1], colors[1]);
        if (at_limit) {
            EXPECT_FLOAT_EQ(call.w[2], float(f.rendition->transform->scaled_w_limit));
            EXPECT_NE(call.colors[2], colors[2]); // interpolated towards the point behind
            for (ZK_Point_D const& q : call.points)
                EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
        } else {
            EXPECT_EQ(call.colors[2], colors[2]);
        }
    }
}

// A lit lattice draws the same segments as the lit strip over the same points, with each face's own material; the
// caller's rendition keeps its material.
TEST(LinestripLighting, LatticeFacesTakeTheirMaterials) {
    std::vector<Noting_Material_Data::Call> first, second;
    ZK_Material const materials[2] = {ZK_Material(new Noting_Material_Data(&first)),
                                      ZK_Material(new Noting_Material_Data(&second))};
    Lit_Fixture f;
    f.mode(gouraud);
    std::vector<ZK_Point> const four = {{-0.5F, 0, 0}, {0, 0.2F, 0}, {0.5F, 0, 0}, {0.5F, 0.5F, 0}};
    ZK_Lattice lattice(4, four.data(), true);
    int const lengths[2] = {2, 3};
    int const indices[5] = {0, 1, 1, 2, 3};
    int const material_of[2] = {1, 0};
    lattice.modify().set_indices(2, lengths, indices, true);
    std::vector<ZK_Vector> const normals(4, toward_eye);
    lattice.modify().set_vertex_normals(4, normals.data(), true);
    lattice.modify().set_materials(2, materials, true);
    lattice.modify().set_material_indices(material_of, true);
    ZK_Material const caller = f.rendition->color->front_material;
    f.device->call<draw_3d_lattice>(&f.rendition, &lattice);
    EXPECT_EQ(records(), std::vector<int>(3, int(draw_2d_gouraud_polyline)));
    EXPECT_EQ(second.size(), 2U) << "the first face, one segment";
    EXPECT_EQ(first.size(), 4U) << "the second face, two segments";
    EXPECT_TRUE(f.shades.empty());
    EXPECT_TRUE(f.rendition->color->front_material == caller);
}

// A natural lattice goes whole to one call when what the call reads follows the points: an index list of an attribute
// that is not drawn, or a material of the face's own, does not stop it.
TEST(LinestripLighting, ANaturalLatticeGoesWholeUnlessAnIndexListReordersWhatIsDrawn) {
    std::vector<ZK_Point> const three = {{-0.5F, 0, 0}, {0, 0.2F, 0}, {0.5F, 0, 0}};
    std::vector<ZK_Vector> const normals(3, toward_eye);
    int const reversed[3] = {2, 1, 0};
    struct Case {
        bool lit, own_material, reordered_normals;
        int record;
    };
    for (Case const& c :
         {Case{false, false, false, int(draw_dc_polyline)}, Case{true, true, false, int(draw_dc_phong_polyline)},
          Case{true, false, true, int(draw_2d_phong_polyline)}}) {
        Lit_Fixture f;
        f.mode(ZK_Shading_Mode::per_pixel);
        ZK_Lattice lattice(3, three.data(), true);
        lattice.modify().set_segment_color_indices(reversed, true); // there are no segment colours
        if (c.lit) {
            lattice.modify().set_vertex_normals(3, normals.data(), true);
        } else {
            f.rendition.modify_color().light_set = ZK_Light_Set();
        }
        if (c.own_material)
            lattice.modify().set_materials(1, &f.rendition->color->front_material, true);
        if (c.reordered_normals)
            lattice.modify().set_vertex_normal_indices(reversed, true);
        f.device->call<draw_3d_lattice>(&f.rendition, &lattice);
        EXPECT_EQ(records(), std::vector<int>{c.record}) << c.lit << c.own_material << c.reordered_normals;
    }
}

// An attribute whose index list, given or defaulted, reaches past its array is absent: the face is drawn without it.
TEST(LinestripLighting, ALatticeDrawsWithoutAnAttributeItsListOverruns) {
    std::vector<ZK_Point> const four = {{-0.5F, 0, 0}, {0, 0.2F, 0}, {0.5F, 0, 0}, {0.5F, 0.5F, 0}};
    ZK_RGB32 const two_colors[2] = {ZK_RGB32(255, 0, 0), ZK_RGB32(0, 255, 0)};
    std::vector<ZK_Vector> const two_normals(2, toward_eye);
    struct Case {
        bool lit; // two vertex normals when lit, else two vertex colours
        int record;
    };
    for (Case const& c : {Case{false, int(draw_dc_polyline)}, Case{true, int(draw_2d_colorized_polyline)}}) {
        Lit_Fixture f;
        f.mode(gouraud);
        ZK_Lattice lattice(4, four.data(), true);
        if (c.lit) {
            lattice.modify().set_vertex_normals(2, two_normals.data(), true);
        } else {
            f.rendition.modify_color().light_set = ZK_Light_Set();
            lattice.modify().set_vertex_colors(2, two_colors, true);
        }
        f.device->call<draw_3d_lattice>(&f.rendition, &lattice);
        SCOPED_TRACE(c.lit ? "short normals" : "short colours");
        ASSERT_EQ(records(), std::vector<int>{c.record});
        EXPECT_EQ(calls()[0].points.size(), 4U);
        // Without vertex normals the lit face is flat, shaded once a segment.
        EXPECT_EQ(f.shades.size(), c.lit ? 3U : 0U);
    }
}

// Lit, a lattice and a line strip over the same points still draw the same pieces: nothing behind the w limit and
// nothing that a cutting plane removes.
TEST(LinestripLighting, LitLatticeAndStripDrawTheSamePieces) {
    std::vector<ZK_Point> const p = {{-0.6F, -0.2F, 0}, {0.5F, 0, 0.3F}, {0, 0.2F, -9}, {0, 0.5F, 0}, {0.4F, 0.6F, 0}};
    std::vector<ZK_Vector> const normals(p.size(), toward_eye);
    for (int mode : {gouraud, int(ZK_Shading_Mode::per_pixel)}) {
        for (bool cut : {false, true}) {
            std::vector<std::vector<Strip_Call>> drawn;
            for (bool lattice : {false, true}) {
                Lit_Fixture f;
                f.mode(mode);
                if (cut) // off goes everything right of x = 0.2
                    f.rendition.modify_misc().cutting_planes =
                        ZK_Cutting_Plane_Set(ZK_Cutting_Plane(ZK_Plane{1, 0, 0, -0.2F}));
                if (lattice) {
                    ZK_Lattice mesh(int(p.size()), p.data(), true);
                    mesh.modify().set_vertex_normals(int(normals.size()), normals.data(), true);
                    f.device->call<draw_3d_lattice>(&f.rendition, &mesh);
                } else {
                    ZK_Linestrip strip(int(p.size()), p.data(), true);
                    strip.modify().set_vertex_normals(normals.data(), true);
                    f.device->call<draw_3d_linestrip>(&f.rendition, &strip);
                }
                drawn.push_back(calls());
            }
            SCOPED_TRACE(testing::Message() << "mode " << mode << (cut ? " cut" : ""));
            ASSERT_FALSE(drawn[0].empty());
            ASSERT_EQ(drawn[1].size(), drawn[0].size());
            for (std::size_t i = 0; i < drawn[0].size(); ++i) {
                EXPECT_EQ(drawn[1][i].record, drawn[0][i].record);
                EXPECT_EQ(drawn[1][i].points, drawn[0][i].points);
                for (ZK_Point_D const& q : drawn[0][i].points) {
                    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
                    // The plane's edge, in pixels of the 100-wide window.
                    EXPECT_TRUE(!cut || q.x <= 70) << q.x;
                }
            }
        }
    }
}

} // namespace
