#pragma once

#include "scenes.h"

#include <zorvi/render/renderer.h>

#include <cstddef>
#include <vector>

namespace gallery {

// The surface scenes, in the order of the sheet after the others.
std::vector<Scene> const& surface_scenes();

// Clears the frame and draws surface scene `index`.
void draw_surface_scene(ZK_Device_Data& device, std::size_t index, int width, int height);

} // namespace gallery
