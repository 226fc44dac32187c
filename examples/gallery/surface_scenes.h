#pragma once

#include "scenes.h"

#include <vector>

namespace gallery {

// The surface scenes, in the order of the sheet after the others.
std::vector<Scene> const& surface_scenes();

} // namespace gallery
