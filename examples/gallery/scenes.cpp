/*
 * Assembles the list of scenes, renders any one of them off screen and lays finished pictures out
 * on a sheet. render_scene looks a scene up by its index, loads the driver's routines, creates a
 * device, calls the scene's draw function and copies the frame out. The order at the end matters:
 * the pixels are copied while the device is held, and the holder goes before the module is
 * unloaded. Most scenes defined here draw one sphere and differ in the rendition or in the
 * device's colour system.
 */
#include "scenes.h"

#include "../offscreen_driver/offscreen_driver.h"
#include "device_scenes.h"
#include "line_scenes.h"
#include "shape_scenes.h"
#include "surface_scenes.h"

#include <zorvi/core/loader.h>
#include <zorvi/geometry.h>
#include <zorvi/render.h>
#include <zorvi/shading.h>

#include <cmath>
#include <numbers>

namespace gallery {
namespace {

// A sphere of radius 1 as bands from pole to pole, each band one face strip that zigzags between two rings.
struct Sphere {
    static constexpr int rings = 18;
    static constexpr int slices = 28;

    // Makes 19 rings of 29 points, with point j of ring i at index i * 29 + j. The last point of
    // each ring repeats the first position, so the strips close without wrapping an index.
    Sphere() {
        for (int i = 0; i <= rings; ++i) {
            float const theta = std::numbers::pi_v<float> * float(i) / rings;
            for (int j = 0; j <= slices; ++j) {
                float const phi = 2 * std::numbers::pi_v<float> * float(j) / slices;
                ZK_Vector const n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
                points.push_back({n.x, n.y, n.z});
                normals.push_back(n);
                // A hue that turns around the sphere, lighter towards the top.
                auto const channel = [&](float shift) {
                    // The result stays between 0 and 254. At the poles sin(theta) is about 0, so
                    // all three channels come to 127 whatever phi is; the shifts of 2.1 and 4.2
                    // are about a third and two thirds of a turn.
                    return int(127.5F + 127.0F * std::cos(phi + shift) * std::sin(theta));
                };
                colors.push_back(ZK_RGB32(channel(0), channel(2.1F), channel(4.2F)));
            }
        }
        for (int i = 0; i < rings; ++i) {
            for (int j = 0; j <= slices; ++j) {
                // Each pair joins ring i to ring i + 1: band 0 starts 0, 29, 1, 30. A strip has 2
                // * 29 = 58 indices, and the 18 strips have 1044.
                indices.push_back(i * (slices + 1) + j);
                indices.push_back((i + 1) * (slices + 1) + j);
            }
            lengths.push_back(2 * (slices + 1));
        }
    }

    // The strips turn one way on one band and the other way on the next; the normals say which side is out.
    ZK_Shell shell(bool with_colors) const {
        ZK_Shell shell(int(points.size()), points.data(), true);
        ZK_Complex_Segment_Set_Data& set = shell.modify();
        set.set_indices(int(lengths.size()), lengths.data(), indices.data(), true);
        set.set_vertex_normals(int(normals.size()), normals.data(), true);
        if (with_colors)
            set.set_vertex_colors(int(colors.size()), colors.data(), true);
        return shell;
    }

    // Points, normals and colours run in parallel, one entry of each for a vertex. The indices
    // hold the strips end to end, and the lengths say where each one stops.
    std::vector<ZK_Point> points;
    std::vector<ZK_Vector> normals;
    std::vector<ZK_RGB32> colors;
    std::vector<int> indices;
    std::vector<int> lengths;
};

// Used as a template argument, so that each look becomes a separate function that fits
// Scene::draw.
enum class Look { flat, smooth, colored, cut, hither, clipped };

// Looks at the origin with y up. The field of 2.6 leaves a margin around a sphere of diameter 2,
// and a w_limit of 0 or less leaves the camera's own limit in place.
ZK_Camera camera_at(ZK_Point const& eye, float w_limit) {
    ZK_Camera_Single camera;
    camera.allocate();
    camera.modify().set_position(eye, {0, 0, 0}, {0, 1, 0});
    camera.modify().set_field({2.6F, 2.6F});
    if (w_limit > 0)
        camera.modify().set_wlimit(w_limit);
    return camera;
}

void add_lights(ZK_Rendition& rendition) {
    ZK_Light_Set lights{ZK_Distant_Light(ZK_Vector{-0.4F, 0.6F, -1.0F})};
    rendition.modify_color().light_set = lights;
}

// A square ring in the middle of the picture.
ZK_Contour_Set ring(int width, int height) {
    float const w = float(width), h = float(height);
    // The first four points are the outer square and the last four the inner one, listed in the
    // opposite direction so that their windings cancel in the hole. At 240 by 240 the outer square
    // runs from 24 to 216 and the hole from 84 to 156.
    ZK_Point const points[8] = {{0.1F * w, 0.1F * h, 0},   {0.9F * w, 0.1F * h, 0},   {0.9F * w, 0.9F * h, 0},
                                {0.1F * w, 0.9F * h, 0},   {0.35F * w, 0.35F * h, 0}, {0.35F * w, 0.65F * h, 0},
                                {0.65F * w, 0.65F * h, 0}, {0.65F * w, 0.35F * h, 0}};
    int const counts[2] = {4, 4};
    return ZK_Contour_Set(2, counts, points, true);
}

// The sphere in one of its looks.
template <Look look> void sphere_scene(ZK_Device_Data& device, int width, int height) {
    // Built on the first call and kept; being static in a template, there is one for each look.
    static Sphere const sphere;
    ZK_Rendition rendition(&device);
    rendition.set_background_color(ZK_RGB32(255, 255, 255), false);
    rendition.set_color(ZK_RGB32(200, 200, 200), false);
    bool const inside_view = look == Look::hither;
    // The hither look moves the eye to about 1.72 from the centre, against 3.33 for the others,
    // and sets a limit of 0.55 so that the near part of the sphere is cut away.
    rendition.set_camera(
        camera_at(inside_view ? ZK_Point{0.4F, 0.5F, -1.6F} : ZK_Point{0.8F, 1.2F, -3.0F}, inside_view ? 0.55F : 0),
        false);
    if (look != Look::colored)
        add_lights(rendition);
    if (look == Look::flat)
        rendition.modify_misc().shading_mode = ZK_Shading_Mode::flat;
    if (look == Look::cut) {
        // Off go the top right and a slice on the left; the inside shows through.
        ZK_Cutting_Plane_Set planes{ZK_Cutting_Plane(ZK_Plane{0.6F, 0.8F, 0, -0.35F})};
        const_cast<ZK_Cutting_Plane_Set_Data&>(*planes).add(ZK_Cutting_Plane(ZK_Plane{-1, 0, 0.2F, -0.6F}));
        rendition.modify_misc().cutting_planes = planes;
    }
    if (look == Look::clipped)
        rendition.set_complex_clip(ring(width, height), false);
    // Culling must stay off for the cut look, since the inside seen through the openings consists
    // of faces turned away from the camera.
    if (look != Look::cut)
        rendition.modify_misc().cull = true;
    device.call<ZK_Action_Id::clear_drawing_buffer>(&rendition);
    device.call<ZK_Action_Id::clear_z_buffer>(&rendition);
    ZK_Shell const shell = sphere.shell(true);
    device.call<ZK_Action_Id::draw_3d_shell>(&rendition, &shell);
}

// The sphere and the pen shapes; the other kinds of scene follow.
std::vector<Scene> const& device_scenes() {
    // The entries that name a colour system reuse the smooth look unchanged; render_scene sets the
    // system on the device before drawing. The last entry also sets the plotter flag, which
    // selects another create routine.
    static std::vector<Scene> const list = {
        {"flat", "lit flat, a colour per triangle", sphere_scene<Look::flat>},
        {"smooth", "lit per vertex", sphere_scene<Look::smooth>},
        {"colored", "vertex colours, unlit", sphere_scene<Look::colored>},
        {"cut", "cut by two planes", sphere_scene<Look::cut>},
        {"hither", "through the hither plane", sphere_scene<Look::hither>},
        {"clipped", "under a clip region with a hole", sphere_scene<Look::clipped>},
        {"mapped", "lit per vertex, through a colour cube", sphere_scene<Look::smooth>, ZK_Color_System::mapped},
        {"gray8", "lit per vertex, in grey", sphere_scene<Look::smooth>, ZK_Color_System::gray8},
        {"bitonal", "lit per vertex, in black and white", sphere_scene<Look::smooth>, ZK_Color_System::bitonal},
        {"cmyk32", "lit per vertex, in four inks of 16 levels", sphere_scene<Look::smooth>, ZK_Color_System::cmyk32},
        {"pen", "filled by pen", draw_pen_shapes, ZK_Color_System::rgb32, true},
    };
    return list;
}

} // namespace

std::uint64_t Picture::checksum() const {
    // The product wraps modulo 2^64, as the hash intends. The size is not hashed, so pictures of 2
    // by 3 and 3 by 2 with the same pixel sequence give the same value.
    std::uint64_t hash = 1469598103934665603ULL;
    for (ZK_RGB32 const& c : pixels)
        for (std::uint8_t byte : {c.red, c.green, c.blue}) {
            hash ^= byte;
            hash *= 1099511628211ULL;
        }
    return hash;
}

std::vector<Scene> const& scenes() {
    static std::vector<Scene> const list = [] {
        // The order here fixes the index that render_scene takes: the 11 device scenes come first,
        // so the shape scenes start at 11. Adding a scene before others shifts their indices.
        std::vector<Scene> out = device_scenes();
        out.insert(out.end(), shape_scenes().begin(), shape_scenes().end());
        out.insert(out.end(), surface_scenes().begin(), surface_scenes().end());
        out.insert(out.end(), line_scenes().begin(), line_scenes().end());
        return out;
    }();
    return list;
}

Picture render_scene(std::size_t index, int width, int height, std::wstring const& driver_folder, std::string& error) {
    wchar_t const* const module = offscreen_module_file;
    // An index past the end throws std::out_of_range here, before anything is loaded.
    Scene const& scene = scenes().at(index);
    ZK_Dynamic_Load_Status status;
    wchar_t const* const create_routine = scene.plotter ? offscreen_create_plotter_routine : offscreen_create_routine;
    auto const create = reinterpret_cast<Offscreen_Create>(
        ZR_Load_Dynamic_Routine(module, create_routine, driver_folder.c_str(), &status));
    auto const pixels = reinterpret_cast<Offscreen_Pixels>(
        ZR_Load_Dynamic_Routine(module, offscreen_pixels_routine, driver_folder.c_str(), &status));
    if (!create || !pixels) {
        error = "the off-screen driver did not load (status " + std::to_string(status.value) + ")";
        return {};
    }
    Picture picture;
    {
        ZK_Device_Data* device = create(width, height, true);
        // Holds the device until the closing brace, so that it is released while the module's code
        // is still loaded.
        ZK_Renderer const holder(device);
        // This has to come before the first drawing call, because the device takes its colour
        // system when it establishes its configuration.
        if (scene.system != ZK_Color_System::rgb32)
            use_color_system(*device, scene.system);
        scene.draw(*device, width, height);
        ZK_RGB32 const* frame = pixels(device);
        // Copies the frame into the picture, which is declared outside the block and so outlives
        // the device.
        picture = {width, height, std::vector<ZK_RGB32>(frame, frame + std::size_t(width) * std::size_t(height))};
    }
    ZR_Unload_Dynamic_Routine(module, create_routine, driver_folder.c_str());
    ZR_Unload_Dynamic_Routine(module, offscreen_pixels_routine, driver_folder.c_str());
    return picture;
}

Picture compose_sheet(std::vector<Picture> const& pictures, int columns) {
    constexpr int gap = 8;
    int cell_w = 0, cell_h = 0;
    for (Picture const& p : pictures) {
        cell_w = std::max(cell_w, p.width);
        cell_h = std::max(cell_h, p.height);
    }
    // Rounds up so that a part-filled row counts, and needs columns above 0. Five pictures of 240
    // by 240 in 3 columns take 2 rows, on a sheet of 752 by 504.
    int const rows = (int(pictures.size()) + columns - 1) / columns;
    Picture sheet;
    sheet.width = gap + columns * (cell_w + gap);
    sheet.height = gap + rows * (cell_h + gap);
    sheet.pixels.assign(std::size_t(sheet.width) * std::size_t(sheet.height), ZK_RGB32(255, 255, 255));
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        Picture const& p = pictures[k];
        // Pictures fill the rows from left to right. In that example picture 4 falls in column 1
        // of row 1, with its corner at (256, 256); a picture smaller than the cell keeps to the
        // cell's top left.
        int const left = gap + int(k % std::size_t(columns)) * (cell_w + gap);
        int const top = gap + int(k / std::size_t(columns)) * (cell_h + gap);
        for (int y = 0; y < p.height; ++y)
            std::copy_n(&p.pixels[std::size_t(y) * std::size_t(p.width)], p.width,
                        &sheet.pixels[std::size_t(top + y) * std::size_t(sheet.width) + std::size_t(left)]);
    }
    return sheet;
}

} // namespace gallery
