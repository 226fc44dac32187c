#pragma once

// The line scenes of the gallery: every cap and join, every dash pattern, and wide lines shaded along their length.

#include "scenes.h"

#include <zorvi/render/renderer.h>

#include <cstddef>
#include <vector>

namespace gallery {

std::vector<Scene> const& line_scenes();

// Draws line scene `index` on `device`, whose window is `width` by `height` pixels.
void draw_line_scene(ZK_Device_Data& device, std::size_t index, int width, int height);

} // namespace gallery
