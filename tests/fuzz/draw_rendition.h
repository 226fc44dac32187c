#pragma once

#include "draw_input.h"

#include <zorvi/render/rendition.h>

namespace fuzz {

// Sets from the input every attribute that drawing reads: colours, line, fill, hatch and marker patterns, widths,
// caps and joins, shading, materials and textures, lights, cutting planes, the matrix chain and the clips. Widths are
// scaled by the renderer's line thickness.
void choose_rendition(Draw_Input& in, ZK_Rendition& rendition, ZK_Int_Rectangle const& window, float line_thickness);

} // namespace fuzz
