#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/point.h>

// Receives one triangle of a face as three indices into the caller's point array. `flag` is 1 for the triangles of
// a convex face cut into a strip and 0 for all others.
using ZK_Face_Triangle_Callback = void (*)(void* user_data, long flag, long i1, long i2, long i3);

// Splits a planar face into triangles of its own vertices, each in the winding of the outer loop. The face list holds
// loops, each a count followed by that many indices into `points`: the outer loop first, then holes with their counts
// negated; it ends just before `face_list_end`. `normal` may be null. A face that is not simple gives triangles that
// are not fixed, but nothing outside the inputs is read.
ZORVI_API void ZR_Triangulate_Face(ZK_Point const* points, ZK_Vector const* normal, int const* face_list,
                                   int const* face_list_end, ZK_Face_Triangle_Callback callback, void* user_data);
