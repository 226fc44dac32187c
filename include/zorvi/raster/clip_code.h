#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/device_space.h>
#include <zorvi/math/point.h>

#include <cstdint>

class ZK_Rendition;

// Where a point lies against a rectangle: a set of these bits, 0 inside (the bounds are inside).
using ZK_Clip_Code = std::int16_t;

struct ZK_Clip {
    static constexpr ZK_Clip_Code left = 1;            // x < left
    static constexpr ZK_Clip_Code top = 2;             // y > top
    static constexpr ZK_Clip_Code right = 4;           // x > right
    static constexpr ZK_Clip_Code bottom = 8;          // y < bottom
    static constexpr ZK_Clip_Code behind_eye = 16;     // w is not above the w limit; set alone
    static constexpr ZK_Clip_Code end_marker = 0x1000; // stored after the last code of an array, never a code
    static constexpr ZK_Clip_Code all = -1;
};

// Writes one code per point and returns the number of points inside when there are any; otherwise 0 when all codes
// share a bit (the points lie beyond one side), else -1. A count of 0 or less returns 0 and writes nothing.
// A coordinate that is not a number gets no bit for its axis.
ZORVI_API int ZR_Clip(ZK_Int_Rectangle const& rectangle, int count, ZK_Point const* points, ZK_Clip_Code* codes);
ZORVI_API int ZR_Clip(ZK_Int_Rectangle const& rectangle, int count, ZK_Point_D const* points, ZK_Clip_Code* codes);
ZORVI_API int ZR_Clip(ZK_Int_Rectangle const& rectangle, int count, ZK_DCI_Point const* points, ZK_Clip_Code* codes);

// Transforms object points to device points with the rendition's object-to-device matrix, writes their w, divides by
// w where it is above the w limit, and codes the points against the hard clip; points at or behind the limit get
// `behind_eye` alone. With codes null it only transforms and returns -1; otherwise it returns as ZR_Clip does, and
// stores the union of all codes in all_codes when that is given. w may be null.
ZORVI_API int ZR_Transform_And_Clip(ZK_Rendition const* rendition, int count, ZK_Point const* points, ZK_Point* device,
                                    float* w, ZK_Clip_Code* codes, ZK_Clip_Code* all_codes);
ZORVI_API int ZR_Transform_And_Clip(ZK_Rendition const* rendition, int count, ZK_Point_D const* points,
                                    ZK_Point* device, float* w, ZK_Clip_Code* codes, ZK_Clip_Code* all_codes);
ZORVI_API int ZR_Transform_And_Clip(ZK_Rendition const* rendition, int count, ZK_Point_D const* points,
                                    ZK_Point_D* device, float* w, ZK_Clip_Code* codes, ZK_Clip_Code* all_codes);
