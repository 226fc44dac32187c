#pragma once

// The scenes that show kinds of device: the same picture in every colour system, and shapes drawn by a pen plotter.

#include <zorvi/math/pixel_format.h>

class ZK_Device_Data;

namespace gallery {

// Gives the device its colour system, CMYK32 with 16 levels of each ink; the device takes it when it establishes
// its configuration.
void use_color_system(ZK_Device_Data& device, ZK_Color_System system);

// Polygons in the pen's face patterns, and a bent triangle strip, on a device that fills by pen.
void draw_pen_shapes(ZK_Device_Data& device, int width, int height);

} // namespace gallery
