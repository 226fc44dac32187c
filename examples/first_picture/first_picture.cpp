// A lit cube through the off-screen driver, written as a PPM file:  first_picture DRIVER_FOLDER cube.ppm
#include "../offscreen_driver/offscreen_driver.h"

#include <zorvi/core/loader.h>
#include <zorvi/geometry.h>
#include <zorvi/render.h>
#include <zorvi/shading.h>

#include <cstddef>
#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) try {
    std::wstring const folder = std::filesystem::path(argc > 1 ? argv[1] : "drivers").wstring();
    auto const create = reinterpret_cast<Offscreen_Create>(
        ZR_Load_Dynamic_Routine(offscreen_module_file, offscreen_create_routine, folder.c_str(), nullptr));
    auto const pixels = reinterpret_cast<Offscreen_Pixels>(
        ZR_Load_Dynamic_Routine(offscreen_module_file, offscreen_pixels_routine, folder.c_str(), nullptr));
    std::FILE* const out = std::fopen(argc > 2 ? argv[2] : "cube.ppm", "wb");
    if (!create || !pixels || !out)
        return 1;
    ZK_Device_Data* const device = create(320, 240, true); // a frame of 320 x 240 with a depth buffer
    ZK_Renderer const holder(device);                      // which lives as long as this holds it
    ZK_Rendition rendition(device);
    rendition.set_background_color(ZK_RGB32(255, 255, 255), false);
    rendition.set_color(ZK_RGB32(90, 160, 230), false);
    ZK_Camera_Single camera;
    camera.allocate();
    camera.modify().set_position({2.2F, 1.8F, -3.4F}, {0, 0, 0}, {0, 1, 0});
    camera.modify().set_field({4.8F, 3.6F});
    rendition.set_camera(camera, false);
    rendition.modify_color().light_set = ZK_Light_Set{ZK_Distant_Light(ZK_Vector{-0.5F, 0.8F, -1.0F})};

    // Eight corners with their outward normals, and each face a strip of four that zigzags across it.
    ZK_Point const corners[8] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                 {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
    ZK_Vector normals[8];
    for (int k = 0; k < 8; ++k)
        normals[k] = ZK_Vector{corners[k].x, corners[k].y, corners[k].z} * 0.57735F;
    int const faces[24] = {0, 1, 2, 3, 5, 4, 7, 6, 4, 0, 6, 2, 1, 5, 3, 7, 2, 3, 6, 7, 4, 5, 0, 1};
    int const lengths[6] = {4, 4, 4, 4, 4, 4};
    ZK_Shell cube(8, corners, true);
    cube.modify().set_indices(6, lengths, faces, true);
    cube.modify().set_vertex_normals(8, normals, true);

    device->call<ZK_Action_Id::clear_drawing_buffer>(&rendition);
    device->call<ZK_Action_Id::clear_z_buffer>(&rendition);
    device->call<ZK_Action_Id::draw_3d_shell>(&rendition, &cube);

    std::fprintf(out, "P6 320 240 255\n");
    ZK_RGB32 const* const frame = pixels(device);
    for (ZK_RGB32 const* p = frame; p != frame + std::ptrdiff_t{320} * 240; ++p)
        std::fputc(p->red, out), std::fputc(p->green, out), std::fputc(p->blue, out);
    return std::fclose(out) == 0 ? 0 : 1;
} catch (std::exception const& error) { // no memory, or a folder name that does not convert
    std::fprintf(stderr, "first_picture: %s\n", error.what());
    return 1;
}
