// Drawing workloads: small and large triangles in device space, and a lit shell, each into a frame of the example
// off-screen driver.

#include "../examples/offscreen_driver/offscreen_driver.h"
#include "scenes.h"

#include <zorvi/core/loader.h>
#include <zorvi/geometry.h>
#include <zorvi/render.h>
#include <zorvi/shading.h>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// A frame of the benchmark size from the example driver, held for one benchmark.
struct Frame {
    explicit Frame(bool depth) {
#if defined(_WIN32)
        std::wstring const module = std::wstring(offscreen_module_name) + L".dll";
#else
        std::wstring const module = std::wstring(offscreen_module_name) + L".so";
#endif
        std::wstring const folder = std::filesystem::path(ZORVI_DRIVER_FOLDER).wstring();
        auto const create = reinterpret_cast<Offscreen_Create>(
            ZR_Load_Dynamic_Routine(module.c_str(), offscreen_create_routine, folder.c_str(), nullptr));
        pixels = reinterpret_cast<Offscreen_Pixels>(
            ZR_Load_Dynamic_Routine(module.c_str(), offscreen_pixels_routine, folder.c_str(), nullptr));
        if (create && pixels) {
            device = create(scenes::frame_width, scenes::frame_height, depth);
            holder = device;
        }
    }

    // The pixels of the frame that are not black.
    double lit_pixels() const {
        ZK_RGB32 const* frame = pixels(device);
        double count = 0;
        for (std::size_t i = 0; i < std::size_t(scenes::frame_width) * scenes::frame_height; ++i)
            count += frame[i].red || frame[i].green || frame[i].blue ? 1 : 0;
        return count;
    }

    void clear(ZK_Rendition const& rendition, bool depth) const {
        device->call<ZK_Action_Id::clear_drawing_buffer>(&rendition);
        if (depth)
            device->call<ZK_Action_Id::clear_z_buffer>(&rendition);
    }

    ZK_Device_Data* device = nullptr;
    ZK_Renderer holder;
    Offscreen_Pixels pixels = nullptr;
};

ZK_RGB32 rgb32(std::uint32_t argb) {
    return ZK_RGB32(int(argb >> 16 & 0xff), int(argb >> 8 & 0xff), int(argb & 0xff), int(argb >> 24));
}

void draw_figures(benchmark::State& state, int count, int box) {
    Frame const frame(false);
    if (!frame.device) {
        state.SkipWithError("the off-screen driver did not load");
        return;
    }
    std::vector<scenes::Xyz> const corners = scenes::figures(count, 3, box);
    std::vector<ZK_RGB32> colors;
    for (int i = 0; i < count; ++i)
        colors.push_back(rgb32(scenes::figure_color(i)));
    ZK_Rendition rendition(frame.device);
    rendition.set_background_color(ZK_RGB32(0, 0, 0), false);
    auto const* points = reinterpret_cast<ZK_Point const*>(corners.data());
    for (auto _ : state) {
        frame.clear(rendition, false);
        for (int i = 0; i < count; ++i)
            frame.device->call<ZK_Action_Id::draw_2d_colorized_polytriangle>(&rendition, 3, points + 3 * i,
                                                                             &colors[std::size_t(i)], true);
    }
    state.counters["work"] = frame.lit_pixels();
}

void triangles_small(benchmark::State& state) { draw_figures(state, 50000, 16); }
void triangles_large(benchmark::State& state) { draw_figures(state, 200, 512); }

// The torus as one shell whose faces are its strips.
ZK_Shell torus_shell(scenes::Mesh const& mesh) {
    ZK_Shell shell(int(mesh.points.size()), reinterpret_cast<ZK_Point const*>(mesh.points.data()), true);
    ZK_Complex_Segment_Set_Data& set = shell.modify();
    int const faces = int(mesh.indices.size()) / mesh.strip_length;
    std::vector<int> const lengths(std::size_t(faces), mesh.strip_length);
    set.set_indices(faces, lengths.data(), mesh.indices.data(), true);
    set.set_vertex_normals(int(mesh.normals.size()), reinterpret_cast<ZK_Vector const*>(mesh.normals.data()), true);
    return shell;
}

void mesh_gouraud(benchmark::State& state) {
    Frame const frame(true);
    if (!frame.device) {
        state.SkipWithError("the off-screen driver did not load");
        return;
    }
    ZK_Rendition rendition(frame.device);
    rendition.set_background_color(ZK_RGB32(0, 0, 0), false);
    ZK_Camera_Single camera;
    camera.allocate();
    camera.modify().set_position({0, 0, -scenes::eye_distance}, {0, 0, 0}, {0, 1, 0});
    camera.modify().set_field({scenes::field_width, scenes::field_height});
    rendition.set_camera(camera, false);
    ZK_Light_Set lights{
        ZK_Distant_Light(ZK_Vector{scenes::towards_light.x, scenes::towards_light.y, scenes::towards_light.z})};
    ZK_Ambient_Light ambient;
    ambient.modify().color = {0.2F, 0.2F, 0.2F};
    const_cast<ZK_Light_Set_Data&>(*lights).add(ambient);
    rendition.modify_color().light_set = lights;
    ZK_Basic_Material material;
    material.modify().specular = {scenes::specular_level, scenes::specular_level, scenes::specular_level};
    material.modify().power = scenes::gloss;
    rendition.set_material(material);
    rendition.set_color(ZK_RGB32(int(scenes::diffuse_color.x * 255), int(scenes::diffuse_color.y * 255),
                                 int(scenes::diffuse_color.z * 255)),
                        false);
    rendition.modify_misc().cull = true;
    ZK_Shell const shell = torus_shell(scenes::torus(512, 256));
    for (auto _ : state) {
        frame.clear(rendition, true);
        frame.device->call<ZK_Action_Id::draw_3d_shell>(&rendition, &shell);
    }
    state.counters["work"] = frame.lit_pixels();
}

} // namespace

BENCHMARK(triangles_small)->Unit(benchmark::kMillisecond);
BENCHMARK(triangles_large)->Unit(benchmark::kMillisecond);
BENCHMARK(mesh_gouraud)->Unit(benchmark::kMillisecond);
