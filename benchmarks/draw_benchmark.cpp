// Drawing workloads: small and large triangles in device space, and a lit shell, each into a frame of the example
// off-screen driver.

#include "frame.h"

#include <zorvi/geometry.h>
#include <zorvi/render.h>
#include <zorvi/shading.h>

#include <benchmark/benchmark.h>

namespace {

void draw_figures(benchmark::State& state, int count, int box) {
    bench::Frame const frame(false);
    if (!frame.device) {
        state.SkipWithError("the off-screen driver did not load");
        return;
    }
    std::vector<scenes::Xyz> const corners = scenes::figures(count, 3, box);
    std::vector<ZK_RGB32> colors;
    for (int i = 0; i < count; ++i)
        colors.push_back(bench::figure_rgb32(i));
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
    bench::Frame const frame(true);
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
