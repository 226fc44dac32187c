#pragma once

#include "raster/triangle_scanner.h"

#include <zorvi/math/matrix.h>
#include <zorvi/render/attributes.h>

// What the per-pixel and textured strips carry along the edges of a triangle beyond x and depth: colour, the first
// texture parameter set, the position in world space, the normal, the lighting of a vertex and w. Under the misc
// record's perspective flags w is carried as well, and parameters and positions are divided by it:
//
//     A(t) = A0 + t (A1 - A0) / ((1 - t) w1 / w0 + t)
//
// kept as an accumulator of the linear difference divided by a ratio that starts at w1 / w0 and reaches 1. A divided
// quantity no longer steps linearly, so its idle step holds its value at the edge's first vertex.
namespace zorvi::detail {

struct Surface_Vertex {
    ZK_RGB32 color;
    ZK_Parameter parameter;
    ZK_Point position;
    ZK_Vector normal;
    float lighting[6]; // factors red, green, blue, then terms red, green, blue
    float w;
};

// What a strip's rasterizer does not read, so that the edges leave it be and the spans leave it unwritten. The
// normals, lighting and parameters so named are zero at every vertex too; a divided parameter is always stepped
// and written, as 0 / 0 is not 0. Colours and positions are named only when the rasterizer reads neither. A third
// parameter so named is neither stepped nor written, divided or not, for a rasterizer that reads u and v alone.
struct Unread_Attributes {
    static constexpr unsigned none = 0, normals = 1, lighting = 2, parameters = 4, colors = 8, positions = 16;
    static constexpr unsigned third_parameter = 32;
};

template <bool Carry_W, bool Divide_Parameters, bool Divide_Positions, unsigned Unread = Unread_Attributes::none>
struct Surface_Attributes {
    static_assert(Carry_W || (!Divide_Parameters && !Divide_Positions));
    using Vertex = Surface_Vertex;
    static constexpr bool step_colors = (Unread & Unread_Attributes::colors) == 0;
    static constexpr bool step_normals = (Unread & Unread_Attributes::normals) == 0;
    static constexpr bool step_lighting = (Unread & Unread_Attributes::lighting) == 0;
    static constexpr bool step_parameters = Divide_Parameters || (Unread & Unread_Attributes::parameters) == 0;
    static constexpr bool step_positions = (Unread & Unread_Attributes::positions) == 0;
    static_assert(step_positions || !Divide_Positions);
    static constexpr int parameter_count = (Unread & Unread_Attributes::third_parameter) != 0 ? 2 : 3;
    static constexpr bool steps_held = true; // stepped in registers from row to row: mostly floats, which fit

    static void setup(ZK_Span_Edge& edge, Vertex const& from, Vertex const& to, int rows) {
        if constexpr (step_colors)
            Color_Attributes::setup(edge, from.color, to.color, rows);
        auto const count = static_cast<float>(rows);
        float const a_parameter[3] = {from.parameter.u, from.parameter.v, from.parameter.w};
        float const b_parameter[3] = {to.parameter.u, to.parameter.v, to.parameter.w};
        float const a_position[3] = {from.position.x, from.position.y, from.position.z};
        float const b_position[3] = {to.position.x, to.position.y, to.position.z};
        float const a_normal[3] = {from.normal.x, from.normal.y, from.normal.z};
        float const b_normal[3] = {to.normal.x, to.normal.y, to.normal.z};
        if constexpr (step_parameters)
            for (int i = 0; i < parameter_count; ++i)
                start(edge.parameter[i], edge.parameter_accumulator[i], a_parameter[i], b_parameter[i], count,
                      Divide_Parameters);
        for (int i = 0; i < 3; ++i) {
            if constexpr (step_positions)
                start(edge.position[i], edge.position_accumulator[i], a_position[i], b_position[i], count,
                      Divide_Positions);
            if constexpr (step_normals)
                edge.normal[i] = {a_normal[i], (b_normal[i] - a_normal[i]) / count};
        }
        if constexpr (step_lighting)
            for (int i = 0; i < 6; ++i)
                edge.lighting[i] = {from.lighting[i], (to.lighting[i] - from.lighting[i]) / count};
        if constexpr (Carry_W) {
            start(edge.w, edge.w_accumulator, from.w, to.w, count, true);
            float const ratio = to.w / from.w;
            edge.w_ratio = {ratio, (1.0F - ratio) / count};
        }
    }

    static void advance(ZK_Span_Edge& edge) {
        if constexpr (step_colors)
            Color_Attributes::advance(edge);
        if constexpr (step_normals)
            for (ZK_Float_Step& n : edge.normal)
                n.advance();
        if constexpr (step_lighting)
            for (ZK_Float_Step& l : edge.lighting)
                l.advance();
        if constexpr (Carry_W) {
            edge.w_ratio.advance();
            divide(edge.w, edge.w_accumulator, edge.w_ratio.value);
        }
        for (int i = 0; i < parameter_count; ++i) {
            if constexpr (Divide_Parameters)
                divide(edge.parameter[i], edge.parameter_accumulator[i], edge.w_ratio.value);
            else if constexpr (step_parameters)
                edge.parameter[i].advance();
        }
        for (int i = 0; i < 3; ++i) {
            if constexpr (Divide_Positions)
                divide(edge.position[i], edge.position_accumulator[i], edge.w_ratio.value);
            else if constexpr (step_positions)
                edge.position[i].advance();
        }
    }

    static void copy(ZK_Span_Edge& out, ZK_Span_Edge const& edge) {
        if constexpr (step_colors)
            Color_Attributes::copy(out, edge);
        if constexpr (step_parameters)
            for (int i = 0; i < parameter_count; ++i)
                out.parameter[i].value = edge.parameter[i].value;
        for (int i = 0; i < 3; ++i) {
            if constexpr (step_positions)
                out.position[i].value = edge.position[i].value;
            if constexpr (step_normals)
                out.normal[i].value = edge.normal[i].value;
        }
        if constexpr (step_lighting)
            for (int i = 0; i < 6; ++i)
                out.lighting[i].value = edge.lighting[i].value;
        if constexpr (Carry_W)
            out.w.value = edge.w.value;
    }

private:
    static void start(ZK_Float_Step& value, ZK_Float_Step& accumulator, float a, float b, float rows, bool divided) {
        if (!divided) {
            value = {a, (b - a) / rows};
            return;
        }
        value = {a, a};
        accumulator = {0, (b - a) / rows};
    }
    static void divide(ZK_Float_Step& value, ZK_Float_Step& accumulator, float ratio) {
        accumulator.advance();
        value.value = value.step + accumulator.value / ratio;
    }
};

// Calls scan(Attributes{}) with the attributes that the perspective flags ask for, for a strip whose rasterizer
// reads nothing of what `Unread` names.
template <unsigned Unread = Unread_Attributes::none, class Scan>
void with_surface_attributes(int perspective_flags, Scan&& scan) {
    // Positions that are not read are not divided either.
    constexpr bool read_positions = (Unread & Unread_Attributes::positions) == 0;
    int const flags = read_positions ? perspective_flags : perspective_flags & ~ZK_Perspective_Flags::positions;
    bool const parameters = (flags & ZK_Perspective_Flags::parameters) != 0;
    bool const positions = (flags & ZK_Perspective_Flags::positions) != 0;
    if (flags == 0)
        scan(Surface_Attributes<false, false, false, Unread>{});
    else if (parameters && !positions)
        scan(Surface_Attributes<true, true, false, Unread>{});
    else if (!positions)
        scan(Surface_Attributes<true, false, false, Unread>{});
    else if constexpr (read_positions) {
        if (parameters)
            scan(Surface_Attributes<true, true, true, Unread>{});
        else
            scan(Surface_Attributes<true, false, true, Unread>{});
    }
}

// The three vertices of a strip triangle ordered by row as the scanner orders them: top, middle, bottom.
void order_by_row(ZK_DCI_Point const* points, int (&order)[3]);

// (P(middle) - P(top)) x (P(bottom) - P(middle)) of the world points, in the scanner's order.
ZK_Vector triangle_normal(ZK_DCI_Point const* points, ZK_Point const* world);

// The adjoint of the world-to-device matrix, turned when needed so that a point in front of the eye comes back with
// a positive w. The adjoint is the inverse up to a scale, and that scale is negative under a perspective whose depth
// falls with distance: without the turn such points would keep their homogeneous coordinates undivided.
ZK_Matrix back_projection(ZK_Matrix const& to_device);

// The device points taken back to world space through the back-projection of the world-to-device matrix.
void back_project(ZK_Rendition const& rendition, int count, ZK_Point const* device, ZK_Point* world);

// The homogeneous w of each world point after the world-to-device matrix; the identity when there is none.
void w_of_points(ZK_Rendition const& rendition, int count, ZK_Point const* world, float* w);

// The hatch of face pattern 75 over every triangle of a strip, as polygons: an inverted hatch gives each polygon
// its first point's colour, any other one draws them uncoloured with the pattern flags cleared.
void hatch_strip(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, ZK_Point const* points,
                 ZK_RGB32 const* colors);

// Whether a DC strip of the surface kinds first draws its triangles solid: always, except under a hatch that is
// not exactly opaque.
bool draws_solid_pass(ZK_Rendition const& rendition);

} // namespace zorvi::detail

namespace zorvi::detail {

// A textured DCI strip under a complex clip or a hatch: as floats through the DC action, cut into pieces first when
// there is a clip.
void draw_textured_through_dc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                              ZK_DCI_Point const* points, ZK_RGB32 const* colors, ZK_Parameter const* parameters,
                              int parameter_width, float const* w, ZK_Vector const* normals);

} // namespace zorvi::detail
