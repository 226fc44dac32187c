#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/device_space.h>
#include <zorvi/math/point.h>
#include <zorvi/raster/clip_code.h>

// Cuts one segment, p0 = points[0] to p1 = points[1], at the bounds of an integer rectangle and writes the cut ends as
// rounded device points, with their colours interpolated when `colors` (the two ends' colours) is given; the colour
// outputs must then be given too. The code names the bounds that the outside end lies beyond; an x bound on a segment
// that crosses it cannot have dx = 0, nor a y bound dy = 0, so the callers code both ends first.

// Where a segment whose start lies outside (code of p0) enters the rectangle.
ZORVI_API void ZR_Preclip_Head(ZK_Clip_Code code, ZK_Int_Rectangle const& rectangle, ZK_Point const* points,
                               ZK_DCI_Point* out, ZK_RGB32 const* colors, ZK_RGB32* color_out);
ZORVI_API void ZR_Preclip_Head(ZK_Clip_Code code, ZK_Int_Rectangle const& rectangle, ZK_Point_D const* points,
                               ZK_DCI_Point* out, ZK_RGB32 const* colors, ZK_RGB32* color_out);

// Where a segment whose end lies outside (code of p1) leaves the rectangle.
ZORVI_API void ZR_Preclip_Tail(ZK_Clip_Code code, ZK_Int_Rectangle const& rectangle, ZK_Point const* points,
                               ZK_DCI_Point* out, ZK_RGB32 const* colors, ZK_RGB32* color_out);
ZORVI_API void ZR_Preclip_Tail(ZK_Clip_Code code, ZK_Int_Rectangle const& rectangle, ZK_Point_D const* points,
                               ZK_DCI_Point* out, ZK_RGB32 const* colors, ZK_RGB32* color_out);

// Both ends of a segment whose two ends lie outside, with codes sharing no bit: writes two points (and colours) and
// returns true when a piece is visible; otherwise returns false and writes nothing.
ZORVI_API bool ZR_Preclip_Ends(ZK_Clip_Code const* codes, ZK_Int_Rectangle const& rectangle, ZK_Point const* points,
                               ZK_DCI_Point* out, ZK_RGB32 const* colors, ZK_RGB32* color_out);
ZORVI_API bool ZR_Preclip_Ends(ZK_Clip_Code const* codes, ZK_Int_Rectangle const& rectangle, ZK_Point_D const* points,
                               ZK_DCI_Point* out, ZK_RGB32 const* colors, ZK_RGB32* color_out);
