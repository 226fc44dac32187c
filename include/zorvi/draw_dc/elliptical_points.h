#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/point.h>

// Points on an ellipse's outline: `count` (at least 2) points from the start to the end parameter angle, evenly
// spaced in that angle, written to `out`. A point sits at (rx cos a, ry sin a) in the ellipse's own axes, which are
// turned by `rotation` from the device's x axis towards its y axis; its offset from the centre is rounded to whole
// units, halves away from zero. A sweep of more than 2 pi - 0.01 becomes a whole turn that closes exactly. Angles are
// in radians; the integer output truncates a float centre.
ZORVI_API void ZR_Generate_Elliptical_Points(ZK_Point const& center, ZK_Point const& radii, float start, float end,
                                             float rotation, int count, ZK_Point* out);
ZORVI_API void ZR_Generate_Elliptical_Points(ZK_Point const& center, ZK_Point const& radii, float start, float end,
                                             float rotation, int count, ZK_DCI_Point* out);
ZORVI_API void ZR_Generate_Elliptical_Points(ZK_DCI_Point const& center, ZK_DCI_Point const& radii, float start,
                                             float end, float rotation, int count, ZK_DCI_Point* out);

// The same; the tessellators call these directly.
ZORVI_API void ZR_Compute_Elliptical_Points(ZK_Point const& center, ZK_Point const& radii, float start, float end,
                                            float rotation, int count, ZK_Point* out);
ZORVI_API void ZR_Compute_Elliptical_Points(ZK_Point const& center, ZK_Point const& radii, float start, float end,
                                            float rotation, int count, ZK_DCI_Point* out);
ZORVI_API void ZR_Compute_Elliptical_Points(ZK_DCI_Point const& center, ZK_DCI_Point const& radii, float start,
                                            float end, float rotation, int count, ZK_DCI_Point* out);
