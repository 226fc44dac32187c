#pragma once

// The line scenes of the gallery: every cap and join, every dash pattern, and wide lines shaded along their length.

#include "scenes.h"

#include <vector>

namespace gallery {

std::vector<Scene> const& line_scenes();

} // namespace gallery
