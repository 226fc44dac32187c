#include "support/counting_hooks.h"
#include "support/draw_fixture.h"

#include <zorvi/draw_3d.h>
#include <zorvi/geometry.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using enum ZK_Action_Id;

constexpr int most_local_points = 64;

// `count` points on a circle around the middle of the window, in object space of the default camera (it looks at
// the origin over a field of 2 x 2) or in device space of a 64 x 64 window. The circle leaves the window on the
// right, so the clippers have work to do.
std::vector<ZK_Point> circle(int count, bool device_space) {
    std::vector<ZK_Point> points;
    for (int i = 0; i < count; ++i) {
        float const angle = 2 * std::numbers::pi_v<float> * float(i) / float(count);
        float const x = 0.2F + 0.9F * std::cos(angle), y = 0.7F * std::sin(angle);
        points.push_back(device_space ? ZK_Point{32 + 32 * x, 32 + 32 * y, 0.5F} : ZK_Point{x, y, 0});
    }
    return points;
}

// The same points, in device space, wholly inside the window: the DC actions' contract.
std::vector<ZK_Point> inside_window(int count) {
    std::vector<ZK_Point> points = circle(count, true);
    for (ZK_Point& p : points)
        p = {4 + (p.x - 4) * 0.6F, 4 + (p.y - 4) * 0.6F, p.z};
    return points;
}

std::vector<ZK_Point_D> doubled(std::vector<ZK_Point> const& points) {
    std::vector<ZK_Point_D> out;
    for (ZK_Point const& p : points)
        out.push_back({p.x, p.y, p.z});
    return out;
}

std::vector<ZK_DCI_Point> rounded(std::vector<ZK_Point> const& points) {
    std::vector<ZK_DCI_Point> out;
    for (ZK_Point const& p : points)
        out.push_back({int(p.x), int(p.y), 0});
    return out;
}

// A closed band of `triangles` triangles around the origin, one triangle a face, every face inside the view.
ZK_Shell band(int triangles) {
    int const columns = triangles / 2;
    std::vector<ZK_Point> points;
    for (int i = 0; i < columns; ++i) {
        float const angle = 2 * std::numbers::pi_v<float> * float(i) / float(columns);
        points.push_back({0.8F * std::cos(angle), -0.3F, 0.8F * std::sin(angle)});
        points.push_back({0.8F * std::cos(angle), 0.3F, 0.8F * std::sin(angle)});
    }
    std::vector<int> lengths(std::size_t(2 * columns), 3), indices;
    for (int i = 0; i < columns; ++i) {
        int const here = 2 * i, next = 2 * ((i + 1) % columns);
        indices.insert(indices.end(), {here, next, here + 1, here + 1, next, next + 1});
    }
    ZK_Shell shell(int(points.size()), points.data(), true);
    shell.modify().set_indices(int(lengths.size()), lengths.data(), indices.data(), true);
    return shell;
}

// What the rendition holds beside its defaults: a light, or a cutting plane through the middle of the circle.
enum class Setting { plain, lit, cut };

// The blocks that a second drawing takes: none, but for the two records that a 3D action makes its own to take the
// cutting planes off its local rendition.
int expected_blocks(Setting setting) { return setting == Setting::cut ? 2 : 0; }

void apply(Setting setting, ZK_Rendition& rendition) {
    if (setting == Setting::lit)
        rendition.modify_color().light_set = ZK_Light_Set{ZK_Distant_Light(ZK_Vector{0, 0, -1})};
    if (setting == Setting::cut)
        rendition.modify_misc().cutting_planes = ZK_Cutting_Plane_Set{ZK_Cutting_Plane(ZK_Plane{1, 0, 0, -0.3F})};
}

using Draw = std::function<void(ZK_Device_Data&, ZK_Rendition const&)>;

struct Case {
    char const* name;
    Draw draw;
    Setting setting = Setting::plain;
};

// Markers and polygons are left out: a marker draws its glyph on a plain copy of the rendition, whose records it makes
// its own, and a polygon is triangulated through a contour set and drawn a triangle record at a time.
std::vector<Case> primitives() {
    int const n = most_local_points;
    std::vector<ZK_Point> const object = circle(n, false), device = circle(n, true), dc = inside_window(n);
    std::vector<ZK_Point_D> const device_d = doubled(device);
    std::vector<ZK_DCI_Point> const dci = rounded(dc);
    std::vector<ZK_RGB32> const colors(std::size_t(n), ZK_RGB32(200, 40, 90));
    std::vector<ZK_Vector> const normals(std::size_t(n), ZK_Vector{0, 0, -1});
    ZK_Polyline const polyline(n, object.data(), true);
    ZK_Polytriangle const polytriangle(n, object.data(), true);
    ZK_Tristrip tristrip(n, object.data(), true);
    tristrip.set_natural_connectivity();
    ZK_Linestrip linestrip(n, object.data(), true);
    linestrip.set_natural_connectivity();
    ZK_Tristrip lit_tristrip = tristrip;
    lit_tristrip.modify().set_vertex_normals(normals.data(), true);
    ZK_Linestrip lit_linestrip = linestrip;
    lit_linestrip.modify().set_vertex_normals(normals.data(), true);
    ZK_Shell const shell = band(n);
    std::vector<int> face(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        face[std::size_t(i)] = i;
    ZK_Lattice lattice(n, object.data(), true);
    lattice.modify().set_indices(1, &n, face.data(), true);
    return {
        {"3D lattice", [=](auto& d, auto const& r) { d.template call<draw_3d_lattice>(&r, &lattice); }},
        {"3D shell", [=](auto& d, auto const& r) { d.template call<draw_3d_shell>(&r, &shell); }},
        {"lit 3D shell", [=](auto& d, auto const& r) { d.template call<draw_3d_shell>(&r, &shell); }, Setting::lit},
        {"3D polyline", [=](auto& d, auto const& r) { d.template call<draw_3d_polyline>(&r, &polyline); }},
        {"3D polytriangle", [=](auto& d, auto const& r) { d.template call<draw_3d_polytriangle>(&r, &polytriangle); }},
        {"3D tristrip", [=](auto& d, auto const& r) { d.template call<draw_3d_tristrip>(&r, &tristrip); }},
        {"3D linestrip", [=](auto& d, auto const& r) { d.template call<draw_3d_linestrip>(&r, &linestrip); }},
        {"lit 3D tristrip", [=](auto& d, auto const& r) { d.template call<draw_3d_tristrip>(&r, &lit_tristrip); },
         Setting::lit},
        {"lit 3D linestrip", [=](auto& d, auto const& r) { d.template call<draw_3d_linestrip>(&r, &lit_linestrip); },
         Setting::lit},
        {"cut 3D polyline", [=](auto& d, auto const& r) { d.template call<draw_3d_polyline>(&r, &polyline); },
         Setting::cut},
        {"cut 3D polytriangle",
         [=](auto& d, auto const& r) { d.template call<draw_3d_polytriangle>(&r, &polytriangle); }, Setting::cut},
        {"cut 3D tristrip", [=](auto& d, auto const& r) { d.template call<draw_3d_tristrip>(&r, &tristrip); },
         Setting::cut},
        {"cut 3D shell", [=](auto& d, auto const& r) { d.template call<draw_3d_shell>(&r, &shell); }, Setting::cut},
        {"2D polyline", [=](auto& d, auto const& r) { d.template call<draw_2d_polyline>(&r, n, device.data()); }},
        {"2D polytriangle",
         [=](auto& d, auto const& r) { d.template call<draw_2d_polytriangle>(&r, n, device.data()); }},
        {"2D Gouraud polytriangle",
         [=](auto& d, auto const& r) {
             d.template call<draw_2d_gouraud_polytriangle>(&r, n, device.data(), colors.data());
         }},
        {"2D colorized polytriangle",
         [=](auto& d, auto const& r) {
             d.template call<draw_2d_colorized_polytriangle>(&r, n, device.data(), colors.data(), false);
         }},
        {"2D Phong polytriangle",
         [=](auto& d, auto const& r) {
             d.template call<draw_2d_phong_polytriangle>(&r, n, device.data(), normals.data(), colors.data(),
                                                         object.data(), nullptr);
         },
         Setting::lit},
        {"2D Gouraud polyline",
         [=](auto& d, auto const& r) {
             d.template call<draw_2d_gouraud_polyline>(&r, n, device.data(), colors.data());
         }},
        {"2DI Gouraud polytriangle",
         [=](auto& d, auto const& r) {
             d.template call<draw_2di_gouraud_polytriangle>(&r, n, dci.data(), colors.data());
         }},
        {"DC Gouraud polytriangle",
         [=](auto& d, auto const& r) {
             d.template call<draw_dc_gouraud_polytriangle>(&r, n, dc.data(), colors.data());
         }},
        {"2DD polyline", [=](auto& d, auto const& r) { d.template call<draw_2dd_polyline>(&r, n, device_d.data()); }},
        {"2DD polytriangle",
         [=](auto& d, auto const& r) { d.template call<draw_2dd_polytriangle>(&r, n, device_d.data()); }},
        {"2DI polyline", [=](auto& d, auto const& r) { d.template call<draw_2di_polyline>(&r, n, dci.data()); }},
        {"2DI polytriangle",
         [=](auto& d, auto const& r) { d.template call<draw_2di_polytriangle>(&r, n, dci.data()); }},
        {"DC polyline", [=](auto& d, auto const& r) { d.template call<draw_dc_polyline>(&r, n, dc.data()); }},
        {"DC colorized polyline",
         [=](auto& d, auto const& r) {
             d.template call<draw_dc_colorized_polyline>(&r, n, dc.data(), colors.data(), false);
         }},
        {"DC polytriangle", [=](auto& d, auto const& r) { d.template call<draw_dc_polytriangle>(&r, n, dc.data()); }},
        {"DCI polyline", [=](auto& d, auto const& r) { d.template call<draw_dci_polyline>(&r, n, dci.data()); }},
        {"DCI polytriangle",
         [=](auto& d, auto const& r) { d.template call<draw_dci_polytriangle>(&r, n, dci.data()); }},
    };
}

// The first drawing may make what a primitive keeps (its connectivity, its normals); the second finds it made.
TEST(PrimitiveMemory, UpToSixtyFourPointsTakeNoBlocksForTheirArrays) {
    for (Case const& c : primitives()) {
        support::Pixel_Fixture f;
        apply(c.setting, f.rendition);
        c.draw(*f.device, f.rendition);
        ASSERT_GT(f.device->rows.size(), 0U) << c.name << " draws nothing";
        support::Counting_Hooks hooks;
        c.draw(*f.device, f.rendition);
        EXPECT_EQ(hooks.allocations(), expected_blocks(c.setting)) << c.name;
    }
}

// The same band as one natural triangle strip of `triangles` + 2 points.
ZK_Tristrip band_strip(int triangles) {
    std::vector<ZK_Point> points;
    for (int i = 0; i < triangles + 2; ++i) {
        float const angle = 2 * std::numbers::pi_v<float> * float(i / 2) / float(triangles / 2);
        points.push_back({0.8F * std::cos(angle), i % 2 ? 0.3F : -0.3F, 0.8F * std::sin(angle)});
    }
    ZK_Tristrip strip(int(points.size()), points.data(), true);
    strip.set_natural_connectivity();
    return strip;
}

// What a mesh action derives for a primitive stays in the record of the caller's handle, a record of that handle's own
// when it was shared, and the other handle keeps the record as it was.
TEST(PrimitiveMemory, DerivedArraysStayWithTheCallersHandle) {
    std::vector<ZK_Point> const points = circle(8, false);
    std::vector<ZK_Vector> const normals(points.size(), ZK_Vector{0, 0, -1});
    std::vector<ZK_RGBA> const colors(points.size(), ZK_RGBA{0.8F, 0.2F, 0.4F, 1});
    int const n = int(points.size());

    support::Pixel_Fixture f;
    f.rendition.modify_color().light_set = ZK_Light_Set{ZK_Distant_Light(ZK_Vector{0, 0, -1})};
    f.rendition.modify_misc().cull = true;

    ZK_Linestrip linestrip(n, points.data(), true);
    linestrip.modify().set_vertex_normals(normals.data(), true);
    ZK_Linestrip const shared_linestrip = linestrip;
    f.device->call<draw_3d_linestrip>(&f.rendition, &linestrip);
    EXPECT_TRUE(linestrip->connectivity && linestrip->segment_normals) << "line strip";
    EXPECT_FALSE(shared_linestrip->connectivity || shared_linestrip->segment_normals) << "line strip";

    std::vector<int> const face = {0, 1, 2, 3, 4, 5, 6, 7};
    ZK_Lattice lattice(n, points.data(), true);
    lattice.modify().set_indices(1, &n, face.data(), true);
    lattice.modify().set_vertex_normals(n, normals.data(), true);
    ZK_Lattice const shared_lattice = lattice;
    f.device->call<draw_3d_lattice>(&f.rendition, &lattice);
    EXPECT_TRUE(lattice->segment_normals) << "lattice";
    EXPECT_FALSE(shared_lattice->segment_normals) << "lattice";

    ZK_Markerstrip markerstrip(n, points.data(), true);
    markerstrip.modify().set_vertex_colors(colors.data(), true);
    ZK_Markerstrip const shared_markerstrip = markerstrip;
    f.device->call<draw_3d_markerstrip>(&f.rendition, &markerstrip);
    EXPECT_TRUE(markerstrip->vertex_rgb32) << "marker strip";
    EXPECT_FALSE(shared_markerstrip->vertex_rgb32) << "marker strip";
}

// Past the frame's room (up to 512 parameter sets for a strip's runs) the per-point and per-face arrays each take one
// block, whatever their length.
TEST(PrimitiveMemory, AMeshTakesAsManyBlocksHoweverManyTrianglesItHas) {
    struct Count {
        char const* kind;
        std::vector<int> blocks;
    };
    for (bool lit : {false, true}) {
        Count shell_count{"shell", {}}, strip_count{"tristrip", {}};
        for (int triangles : {1000, 4000, 20000}) {
            support::Pixel_Fixture f;
            apply(lit ? Setting::lit : Setting::plain, f.rendition);
            ZK_Shell const shell = band(triangles);
            ZK_Tristrip const strip = band_strip(triangles);
            f.device->call<draw_3d_shell>(&f.rendition, &shell);
            f.device->call<draw_3d_tristrip>(&f.rendition, &strip);
            ASSERT_GT(f.device->rows.size(), 0U);
            support::Counting_Hooks hooks;
            f.device->call<draw_3d_shell>(&f.rendition, &shell);
            shell_count.blocks.push_back(hooks.allocations());
            f.device->call<draw_3d_tristrip>(&f.rendition, &strip);
            strip_count.blocks.push_back(hooks.allocations() - shell_count.blocks.back());
        }
        for (Count const& c : {shell_count, strip_count}) {
            EXPECT_EQ(c.blocks[0], c.blocks[1]) << c.kind << (lit ? ", lit" : "");
            EXPECT_EQ(c.blocks[0], c.blocks[2]) << c.kind << (lit ? ", lit" : "");
        }
    }
}

} // namespace
