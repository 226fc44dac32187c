#pragma once

#include <zorvi/render/pattern.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>

namespace zorvi::detail {

// A solid line whose weight times "Line Thickness" is at most one pixel. The polyline actions and the span lines ask
// this one question, so neither hands a line to the other that the other hands back; a product that is not a number
// counts as thin for both.
inline bool is_thin_line(ZK_Renderer_Data const* renderer, ZK_Rendition const& rendition) {
    ZK_Line_Data const& line = *rendition.net()->line;
    if (line.pattern != ZK_Line_Pattern_Code::solid)
        return false;
    float const thickness = renderer ? renderer->current_renderer_options.line_thickness() : 1.0F;
    return !(static_cast<float>(line.weight) * thickness > 1.0F);
}

} // namespace zorvi::detail
