#pragma once

// The scenes of the gallery. The gallery draws them on a sheet; the picture tests draw them alone and compare.

#include <zorvi/math/color.h>
#include <zorvi/math/pixel_format.h>

#include <cstdint>
#include <string>
#include <vector>

class ZK_Device_Data;

namespace gallery {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<ZK_RGB32> pixels; // row after row from the top

    // FNV-1a over the red, green and blue bytes, row after row.
    std::uint64_t checksum() const;
};

struct Scene {
    char const* name;
    char const* caption;
    // Clears the frame of `device`, whose window is `width` by `height` pixels, and draws the scene.
    void (*draw)(ZK_Device_Data& device, int width, int height);
    ZK_Color_System system = ZK_Color_System::rgb32;
    bool plotter = false; // drawn on the driver's pen-plotter device
};

// In the order of the sheet.
std::vector<Scene> const& scenes();

// Loads the off-screen driver from `driver_folder` and draws scene `index` into a picture of the given size. An empty
// picture, with the reason in `error`, when the driver cannot be loaded.
Picture render_scene(std::size_t index, int width, int height, std::wstring const& driver_folder, std::string& error);

// Pictures side by side, `columns` to a row, on a white sheet with a gap between them.
Picture compose_sheet(std::vector<Picture> const& pictures, int columns);

// Writes an 8-bit RGB PNG; false when the file cannot be written.
bool write_png(Picture const& picture, std::string const& path);

} // namespace gallery
