#pragma once

// The shape scenes of the gallery: every marker glyph, the fill patterns, hatches, stars and rings, and ellipses,
// sectors and arcs, some of each across the window's edge.

#include "scenes.h"

#include <zorvi/render/renderer.h>

#include <cstddef>
#include <vector>

namespace gallery {

std::vector<Scene> const& shape_scenes();

// Draws shape scene `index` on `device`, whose window is `width` by `height` pixels.
void draw_shape_scene(ZK_Device_Data& device, std::size_t index, int width, int height);

} // namespace gallery
