#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>
#include <zorvi/render/rendition.h>

class ZK_Renderer_Data;

// True when any component differs; a comparison with NaN counts as a difference.
ZORVI_API bool ZR_Vectors_Differ(ZK_Vector const& a, ZK_Vector const& b);

// The pieces of a textured strip triangle cut by a complex clip region are drawn again through the DC textured
// action. Each piece corner takes its depth from the plane of the whole triangle and its colour, first parameter set,
// w and normal from the triangle's corners by their weights in device x and y (not divided by w).

// What the pieces of the current triangle are drawn with. The pointers are at the triangle's first point; the
// optional ones are null when the strip has none.
struct ZK_Textured_Clip_Context {
    ZK_Renderer_Data const* renderer;
    ZK_Rendition rendition; // without complex clip
    ZK_Point const* points;
    ZK_RGB32 const* colors;
    ZK_Parameter const* parameters;
    int parameter_width; // sets between one point's parameters and the next one's
    float const* w;
    ZK_Vector const* normals;
};

// Sets the z of `count` points to the plane through the three points of `triangle`, or to their mean depth when
// the triangle has no extent in x and y.
ZORVI_API void ZR_Set_Triangle_Plane_Z(ZK_Point const* triangle, int count, ZK_Point* points);

// Draws one piece triangle; `context` is a ZK_Textured_Clip_Context.
ZORVI_API void ZR_Textured_Clip_Triangle_Callback(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c,
                                                  void* context);

// (1 - u - t) of the first, u of the second and t of the third first parameter set, the sets `parameter_width`
// apart.
ZORVI_API void ZR_Barycentric_Parameter(ZK_Parameter const* parameters, int parameter_width, ZK_Parameter& result,
                                        float u, float t);
// The same for each byte of three colours, clamped to 0..255 and truncated.
ZORVI_API void ZR_Barycentric_RGB32(ZK_RGB32 const* colors, ZK_RGB32& result, float u, float t);
