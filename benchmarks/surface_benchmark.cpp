// Surface workloads: a torus lit per pixel and a torus with a perspective-correct texture, each into a frame of the
// example off-screen driver.

#include "frame.h"

#include <zorvi/geometry.h>
#include <zorvi/render.h>
#include <zorvi/shading.h>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

// The benchmark camera on a black background, back faces culled.
void set_view(ZK_Rendition& rendition) {
    rendition.set_background_color(ZK_RGB32(0, 0, 0), false);
    ZK_Camera_Single camera;
    camera.allocate();
    camera.modify().set_position({0, 0, -scenes::eye_distance}, {0, 0, 0}, {0, 1, 0});
    camera.modify().set_field({scenes::field_width, scenes::field_height});
    rendition.set_camera(camera, false);
    rendition.modify_misc().cull = true;
}

ZK_Shell torus(scenes::Mesh const& mesh, bool textured) {
    ZK_Shell shell(int(mesh.points.size()), reinterpret_cast<ZK_Point const*>(mesh.points.data()), true);
    ZK_Complex_Segment_Set_Data& set = shell.modify();
    int const faces = int(mesh.indices.size()) / mesh.strip_length;
    std::vector<int> const lengths(std::size_t(faces), mesh.strip_length);
    set.set_indices(faces, lengths.data(), mesh.indices.data(), true);
    // Unlit, the textured torus needs no normals: the depth buffer hides its back.
    if (!textured)
        set.set_vertex_normals(int(mesh.normals.size()), reinterpret_cast<ZK_Vector const*>(mesh.normals.data()), true);
    if (textured) {
        std::vector<ZK_Parameter> parameters;
        for (scenes::Uv const& uv : mesh.parameters)
            parameters.push_back({uv.u, uv.v, 0});
        set.set_vertex_parameters(int(parameters.size()), parameters.data(), 1, true);
    }
    return shell;
}

void draw_torus(benchmark::State& state, bench::Frame const& frame, ZK_Rendition const& rendition,
                ZK_Shell const& shell) {
    for (auto _ : state) {
        frame.clear(rendition, true);
        frame.device->call<ZK_Action_Id::draw_3d_shell>(&rendition, &shell);
    }
    state.counters["work"] = frame.lit_pixels();
}

void mesh_phong(benchmark::State& state) {
    bench::Frame const frame(true);
    if (!frame.device) {
        state.SkipWithError("the off-screen driver did not load");
        return;
    }
    ZK_Rendition rendition(frame.device);
    set_view(rendition);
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
    rendition.modify_misc().shading_mode = ZK_Shading_Mode::per_pixel;
    rendition.modify_misc().perspective_flags = ZK_Perspective_Flags::positions;
    draw_torus(state, frame, rendition, torus(scenes::torus(128, 64), false));
}

void mesh_textured(benchmark::State& state) {
    bench::Frame const frame(true);
    if (!frame.device) {
        state.SkipWithError("the off-screen driver did not load");
        return;
    }
    ZK_Rendition rendition(frame.device);
    set_view(rendition);
    std::vector<std::uint32_t> const texels = scenes::texture();
    ZK_Shared_Image const image(scenes::texture_size, scenes::texture_size, ZK_Image_Format::rgb32, 4, nullptr, false);
    for (int y = 0; y < scenes::texture_size; ++y)
        std::memcpy(image->rows[y], &texels[std::size_t(y) * scenes::texture_size], 4 * scenes::texture_size);
    ZK_Simple_Image_Texture texture;
    texture.modify().source_image = image;
    ZK_Basic_Textured_Material material;
    material.modify().texture = texture;
    rendition.set_material(material);
    rendition.modify_misc().perspective_flags = ZK_Perspective_Flags::parameters;
    draw_torus(state, frame, rendition, torus(scenes::torus(128, 64), true));
}

} // namespace

BENCHMARK(mesh_phong)->Unit(benchmark::kMillisecond);
BENCHMARK(mesh_textured)->Unit(benchmark::kMillisecond);
