#pragma once

#include <zorvi/math/color.h>
#include <zorvi/math/point.h>
#include <zorvi/render/line_styles.h>

class ZK_Renderer_Data;
class ZK_Rendition;

// One cap at the end point `at` of a wide line whose unit direction there is `direction`. With `half_width` positive
// the cap lies behind the point (a start cap, the direction pointing into the line), with it negative beyond it (an
// end cap). The piece is filled through the 2D polygon action and, unless the line record says otherwise, outlined
// by a one-pixel polyline. A null colour draws in the rendition's own colour.
ZORVI_API void ZR_Draw_Line_Cap(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                ZK_Line_Cap_Style const& style, ZK_Point const& at, ZK_Vector const& direction,
                                float half_width, ZK_RGB32 const* color);

// The join at `vertex` between the incoming unit direction `in` and the outgoing one `out`, on the outer side of the
// turn `angle` (radians, signed, not 0). Drawn as a cap is.
ZORVI_API void ZR_Draw_Line_Join(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                 ZK_Line_Join_Style const& style, ZK_Point const& vertex, ZK_Vector const& in,
                                 float angle, ZK_Vector const& out, float half_width, ZK_RGB32 const* color);
