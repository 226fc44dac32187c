#pragma once

#include <zorvi/core/object.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>
#include <zorvi/render/shape.h>

#include <cstdint>

class ZK_Renderer_Data;
class ZK_Rendition;

// How the colours handed to a shape engine are laid out.
enum class ZK_Shape_Color : std::int32_t {
    plain = -1,      // none
    single = 0,      // one for the whole primitive
    per_item = 1,    // one per segment, triangle or marker
    per_vertex = 2,  // Gouraud
    with_normals = 3 // Phong
};

// The base of a driver's shape engine, which draws the polygons, strips, polylines and markers of the line, fill and
// marker shapes it made. The default bodies ignore the shape and draw the plain primitive through the renderer's
// integer actions; the float forms round the points and call the integer ones. The engine must outlive its shapes.
class ZORVI_API ZK_Shape_Engine_Data : public ZK_Object {
public:
    ZK_Shape_Engine_Data() = default;
    ~ZK_Shape_Engine_Data() override;

    virtual ZK_Line_Shape line_shape(int index) const;
    virtual ZK_Fill_Shape fill_shape(int index) const;
    virtual ZK_Marker_Shape marker_shape(int index) const;

    // A polygon of fewer than three points draws nothing.
    virtual void draw_2d_polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                 ZK_DCI_Point const* points, ZK_RGB32 const* colors) const;
    virtual void draw_2d_polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                 ZK_Point const* points, ZK_RGB32 const* colors) const;
    // The points form a triangle strip.
    virtual void draw_2d_polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                      ZK_DCI_Point const* points, ZK_RGB32 const* colors, ZK_Shape_Color const& mode,
                                      ZK_Parameter const* parameters, int parameter_width, float const* w,
                                      ZK_Vector const* normals) const;
    virtual void draw_2d_polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                      ZK_Point const* points, ZK_RGB32 const* colors, ZK_Shape_Color const& mode,
                                      ZK_Parameter const* parameters, int parameter_width, float const* w,
                                      ZK_Vector const* normals) const;
    virtual void draw_2d_polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                  ZK_DCI_Point const* points, ZK_RGB32 const* colors, ZK_Shape_Color const& mode,
                                  ZK_Parameter const* parameters, int parameter_width, float const* w,
                                  ZK_Vector const* normals) const;
    virtual void draw_2d_polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                  ZK_Point const* points, ZK_RGB32 const* colors, ZK_Shape_Color const& mode,
                                  ZK_Parameter const* parameters, int parameter_width, float const* w,
                                  ZK_Vector const* normals) const;
    virtual void draw_2d_polymarker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                    ZK_DCI_Point const* points, ZK_RGB32 const* colors, ZK_Shape_Color const& mode,
                                    ZK_Parameter const* parameters, int parameter_width,
                                    ZK_Vector const* normals) const;
    virtual void draw_2d_polymarker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                    ZK_Point const* points, ZK_RGB32 const* colors, ZK_Shape_Color const& mode,
                                    ZK_Parameter const* parameters, int parameter_width,
                                    ZK_Vector const* normals) const;
};
