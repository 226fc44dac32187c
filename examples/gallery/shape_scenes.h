#pragma once

// The shape scenes of the gallery: every marker glyph, the fill patterns, hatches, stars and rings, and ellipses,
// sectors and arcs, some of each across the window's edge.

#include "scenes.h"

#include <vector>

namespace gallery {

std::vector<Scene> const& shape_scenes();

} // namespace gallery
