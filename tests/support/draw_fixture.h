#pragma once

#include "support/pixel_device.h"

#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>

namespace support {

// A pixel device of the given size, held for the test, and a rendition for it.
struct Pixel_Fixture {
    explicit Pixel_Fixture(int width = 64, int height = 64, ZK_Color_System system = ZK_Color_System::rgb32)
        : device(new Pixel_Device(width, height, system)), handle(device), rendition(device) {}

    Pixel_Device* device;
    ZK_Renderer handle;
    ZK_Rendition rendition;
};

} // namespace support
