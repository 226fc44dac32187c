// The frame that every drawing benchmark draws into: one of the benchmark size from the example off-screen driver.
#pragma once

#include "../examples/offscreen_driver/offscreen_driver.h"
#include "scenes.h"

#include <zorvi/core/loader.h>
#include <zorvi/render.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace bench {

// Loads the driver and makes its device, with a depth buffer when asked; `device` stays null when the driver is
// missing.
struct Frame {
    explicit Frame(bool depth) {
        std::wstring const folder = std::filesystem::path(ZORVI_DRIVER_FOLDER).wstring();
        auto const create = reinterpret_cast<Offscreen_Create>(
            ZR_Load_Dynamic_Routine(offscreen_module_file, offscreen_create_routine, folder.c_str(), nullptr));
        pixels = reinterpret_cast<Offscreen_Pixels>(
            ZR_Load_Dynamic_Routine(offscreen_module_file, offscreen_pixels_routine, folder.c_str(), nullptr));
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

// The colour of figure i of the scenes.
inline ZK_RGB32 figure_rgb32(int i) {
    std::uint32_t const argb = scenes::figure_color(i);
    return ZK_RGB32(int(argb >> 16 & 0xff), int(argb >> 8 & 0xff), int(argb & 0xff), int(argb >> 24));
}

} // namespace bench
