/*
 * Builds six ready-to-draw scenes and hands them out as one list. Each entry of the list is an
 * instance of `surface_scene`, which clears the frame with a fresh rendition and then calls the
 * scene's own function. That function sets lights, material, shading and perspective flags on the
 * rendition first and draws last, since drawing reads the rendition as it then stands. The four
 * sphere scenes share one mesh, built on first use, and differ in those settings and in the
 * parameters they attach to its points.
 */
#include "surface_scenes.h"

#include <zorvi/geometry.h>
#include <zorvi/render.h>
#include <zorvi/shading.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

// The gallery's surfaces: a sphere shaded per pixel, in the cool and warm tones of technical illustration, textured
// and lit per vertex, and mirroring a cube map; a checkered floor that recedes; a concave polygon in space.
namespace gallery {
namespace {

// A sphere of radius 1 as one tristrip of several strips, one band between two rings each.
struct Sphere {
    // Each ring holds slices + 1 points, as the first and last share a place but not a texture
    // parameter: 0 against 4 across the seam. That makes 17 * 25 = 425 points.
    static constexpr int rings = 16;
    static constexpr int slices = 24;

    Sphere() {
        for (int i = 0; i <= rings; ++i) {
            float const theta = std::numbers::pi_v<float> * float(i) / rings;
            for (int j = 0; j <= slices; ++j) {
                float const phi = 2 * std::numbers::pi_v<float> * float(j) / slices;
                ZK_Vector const n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
                points.push_back({n.x, n.y, n.z});
                normals.push_back(n);
                // The factors hold each channel within 0 to 1: n = (1, 0, 0) gives (1, 0.4, 0.4)
                // and n = (-1, 0, 0) gives (0, 0.4, 1).
                colors.push_back(ZK_RGBA(0.5F + 0.5F * n.x, 0.4F + 0.4F * n.y, 0.7F - 0.3F * n.x, 1));
                texture_parameters.push_back({4.0F * float(j) / slices, 2.0F * float(i) / rings, 0});
                direction_parameters.push_back({n.x, n.y, n.z});
            }
        }
        int segment = 0;
        // This must match the order of the loops above, slices within rings.
        auto vertex = [](int ring, int slice) { return ring * (slices + 1) + slice; };
        for (int i = 0; i < rings; ++i) {
            // A band opens with two bare points; from the third on, each point is followed by the
            // number of the triangle it completes. A band thus takes 2 + 48 * 2 = 98 entries.
            list.push_back(vertex(i, 0));
            list.push_back(vertex(i + 1, 0));
            int const points_in_band = 2 * (slices + 1);
            for (int k = 2; k < points_in_band; ++k) {
                // Even k takes the upper ring and odd k the lower: in band 0, k = 2 is point 1 and
                // k = 3 is point 26.
                int const v = vertex(k % 2 ? i + 1 : i, k / 2);
                bool const last = k + 1 == points_in_band;
                // A complemented point ends its strip: band 0 closes with ~49. The triangle
                // numbers run on through all bands, so only the very last, 767, is complemented.
                list.push_back(last ? ~v : v);
                list.push_back(last && i + 1 == rings ? ~segment : segment);
                ++segment;
            }
        }
    }

    // `parameters` may be null; otherwise it needs an entry for each point, in the order of
    // `points`.
    ZK_Tristrip tristrip(std::vector<ZK_Parameter> const* parameters) const {
        ZK_Tristrip strip(int(points.size()), points.data(), true);
        ZK_Segment_Set_Data& set = strip.modify();
        set.set_connectivity(int(list.size()), list.data(), false, true);
        set.set_vertex_normals(normals.data(), true);
        set.set_vertex_colors(colors.data(), true);
        if (parameters)
            set.set_vertex_parameters(parameters->data(), 1, true);
        return strip;
    }

    std::vector<ZK_Point> points;
    std::vector<ZK_Vector> normals;
    std::vector<ZK_RGBA> colors;
    // Filled in step with `points`, so that one index serves them all.
    std::vector<ZK_Parameter> texture_parameters, direction_parameters;
    std::vector<int> list;
};

// Squares of `cell` texels in two colours.
ZK_Shared_Image checkers(int size, int cell, ZK_RGB32 a, ZK_RGB32 b) {
    ZK_Shared_Image image(size, size, ZK_Image_Format::rgb32, 4, nullptr, false);
    // Without memory for its pixels the image is empty, of no rows.
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            // Texel (0, 0) falls in an even square and takes b; (8, 0) with cells of 8 falls in an
            // odd one and takes a.
            ZK_RGB32 const t = (x / cell + y / cell) % 2 ? a : b;
            std::memcpy(image->rows[y] + 4 * std::ptrdiff_t{x}, &t, sizeof t);
        }
    return image;
}

ZK_Texture checker_texture() {
    ZK_Simple_Image_Texture texture;
    // Eight squares a side, an even number, so that the pattern continues unbroken where copies of
    // the image meet.
    texture.modify().source_image = checkers(64, 8, ZK_RGB32(230, 90, 40), ZK_RGB32(250, 240, 210));
    return texture;
}

// Each face of the cube a colour of its own, with a grid.
ZK_Texture cube_map() {
    constexpr int size = 32;
    ZK_RGB32 const faces[6] = {{220, 60, 60},  {60, 200, 80},  {70, 90, 230},
                               {230, 200, 60}, {200, 80, 210}, {60, 200, 210}};
    ZK_Cube_Map_Texture cube;
    for (int f = 0; f < 6; ++f)
        cube.set_face_image(static_cast<ZK_Cube_Map_Face>(f), checkers(size, 8, faces[f], ZK_RGB32(250, 250, 250)));
    return cube;
}

// The up vector is the y axis, so `eye` must not lie straight above or below `look_at`.
ZK_Camera camera_at(ZK_Point const& eye, ZK_Point const& look_at, float field) {
    ZK_Camera_Single camera;
    camera.allocate();
    camera.modify().set_position(eye, look_at, {0, 1, 0});
    camera.modify().set_field({field, field});
    return camera;
}

void add_light(ZK_Rendition& rendition) {
    ZK_Light_Set lights{ZK_Distant_Light(ZK_Vector{-0.5F, 0.6F, -1.0F})};
    ZK_Ambient_Light ambient;
    ambient.modify().color = {0.15F, 0.15F, 0.15F};
    const_cast<ZK_Light_Set_Data&>(*lights).add(ambient);
    rendition.modify_color().light_set = lights;
}

ZK_Material textured_material(ZK_Texture const& texture) {
    ZK_Basic_Textured_Material material;
    material.modify().texture = texture;
    return material;
}

// Declared ahead because `draw_sphere` uses it before its definition.
Sphere const& sphere();

void draw_sphere(ZK_Device_Data& device, ZK_Rendition& rendition, std::vector<ZK_Parameter> const* parameters) {
    rendition.set_camera(camera_at({0.6F, 1.0F, -3.2F}, {0, 0, 0}, 2.6F), false);
    ZK_Tristrip const strip = sphere().tristrip(parameters);
    device.call<ZK_Action_Id::draw_3d_tristrip>(&rendition, &strip);
}

void draw_floor(ZK_Device_Data& device, ZK_Rendition& rendition) {
    rendition.set_camera(camera_at({0, 1.2F, -4}, {0, 0, 2}, 2.4F), false);
    rendition.set_material(textured_material(checker_texture()));
    rendition.modify_misc().perspective_flags = ZK_Perspective_Flags::parameters;
    // The corners zigzag, near pair then far pair, as a strip without a connectivity list needs;
    // in order around the edge the two triangles would overlap.
    ZK_Point const corners[4] = {{-3, 0, -2}, {3, 0, -2}, {-3, 0, 14}, {3, 0, 14}};
    // One unit of parameter spans two units of floor both ways, 6 / 3 and 16 / 8, which keeps the
    // squares square.
    ZK_Parameter const parameters[4] = {{0, 0, 0}, {3, 0, 0}, {0, 8, 0}, {3, 8, 0}};
    ZK_Tristrip strip(4, corners, true);
    strip.modify().set_vertex_parameters(parameters, 1, true);
    device.call<ZK_Action_Id::draw_3d_tristrip>(&rendition, &strip);
}

// A five-pointed star, tilted away from the viewer.
void draw_star(ZK_Device_Data& device, ZK_Rendition& rendition) {
    rendition.set_camera(camera_at({0, 0, -4}, {0, 0, 0}, 2.6F), false);
    rendition.set_color(ZK_RGB32(60, 110, 200), false);
    std::vector<ZK_Point> outline;
    for (int k = 0; k < 10; ++k) {
        float const angle = std::numbers::pi_v<float> * (0.5F + 0.2F * float(k));
        // The inner radius lies well below 1.05 * cos(36°), about 0.85, where the sides would be
        // straight, so every second corner is a notch.
        float const radius = k % 2 ? 0.42F : 1.05F;
        float const x = radius * std::cos(angle), y = radius * std::sin(angle);
        // Since 0.8² + 0.6² = 1, this is a pure rotation about the x axis: the star stays flat and
        // keeps its size. The top point (0, 1.05) lands at (0, 0.84, 0.63).
        outline.push_back({x, y * 0.8F, y * 0.6F});
    }
    ZK_Polygon const star(int(outline.size()), outline.data(), true);
    device.call<ZK_Action_Id::draw_3d_polygon>(&rendition, &star);
}

// Clears the frame and draws with a white background and a light grey colour, as `Scene` chooses.
template <void (*Scene)(ZK_Device_Data&, ZK_Rendition&)> void surface_scene(ZK_Device_Data& device, int, int) {
    ZK_Rendition rendition(&device);
    // The background colour has to be set before the clear that paints with it.
    rendition.set_background_color(ZK_RGB32(255, 255, 255), false);
    rendition.set_color(ZK_RGB32(200, 200, 200), false);
    device.call<ZK_Action_Id::clear_drawing_buffer>(&rendition);
    device.call<ZK_Action_Id::clear_z_buffer>(&rendition);
    Scene(device, rendition);
}

Sphere const& sphere() {
    static Sphere const shape;
    return shape;
}

void per_pixel(ZK_Device_Data& device, ZK_Rendition& rendition) {
    add_light(rendition);
    rendition.modify_misc().shading_mode = ZK_Shading_Mode::per_pixel;
    rendition.modify_misc().perspective_flags = ZK_Perspective_Flags::positions;
    draw_sphere(device, rendition, nullptr);
}

void gooch(ZK_Device_Data& device, ZK_Rendition& rendition) {
    add_light(rendition);
    rendition.set_material(ZK_Gooch_Material());
    rendition.modify_misc().shading_mode = ZK_Shading_Mode::per_pixel;
    draw_sphere(device, rendition, nullptr);
}

void textured(ZK_Device_Data& device, ZK_Rendition& rendition) {
    add_light(rendition);
    rendition.set_material(textured_material(checker_texture()));
    rendition.modify_misc().perspective_flags = ZK_Perspective_Flags::parameters;
    draw_sphere(device, rendition, &sphere().texture_parameters);
}

// The unit normals serve as the three-part parameters, so the colour at a point depends on its
// place on the sphere and not on the eye.
void cube_mapped(ZK_Device_Data& device, ZK_Rendition& rendition) {
    add_light(rendition);
    rendition.set_material(textured_material(cube_map()));
    rendition.modify_misc().shading_mode = ZK_Shading_Mode::per_pixel;
    draw_sphere(device, rendition, &sphere().direction_parameters);
}

} // namespace

std::vector<Scene> const& surface_scenes() {
    // Built on the first call and kept, so the reference stays valid afterwards.
    static std::vector<Scene> const list = {
        {"per_pixel", "lit per pixel", surface_scene<per_pixel>},
        {"gooch", "warm and cool tones", surface_scene<gooch>},
        {"textured", "textured, lit per vertex", surface_scene<textured>},
        {"cube_mapped", "a cube map by the normal", surface_scene<cube_mapped>},
        {"floor", "a checkered floor in perspective", surface_scene<draw_floor>},
        {"polygon", "a concave polygon", surface_scene<draw_star>},
    };
    return list;
}

} // namespace gallery
