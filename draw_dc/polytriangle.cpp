#include "draw_dc/strip.h"
#include "raster/span_setup.h"
#include "raster/triangle_scanner.h"

#include <zorvi/raster/span_rasterizer.h>
#include <zorvi/render/renderer_options.h>
#include <zorvi/render/standard_routines.h>

#include <cstdlib>

namespace {

using namespace zorvi;
using namespace zorvi::detail;
using Code = ZK_Face_Pattern_Code;

// Two colours whose every byte differs by at most this are drawn as one.
constexpr int near_equal_difference = 3;

int face_pattern(ZK_Rendition const& rendition) { return rendition.net()->face->pattern; }
int pattern_flags(ZK_Rendition const& rendition) { return rendition.net()->misc->pattern_flags; }

ZK_DCI_Point with_offset(ZK_DCI_Point point, int offset) {
    if (offset != 0) // faces mostly have none
        point.z = saturating_add(point.z, offset);
    return point;
}

// The span data every flat strip starts from. Only the 8-bit rasterizer paints palette indices, so only its colours
// are matched against the palette; the RGB32 rasterizers read the requested colours.
void setup_span_data(ZK_Span_Data& data, ZK_Renderer_Data const* renderer, ZK_Rendition const& rendition,
                     bool indexed) {
    ZK_Net_Data const& net = *rendition.net();
    ZK_RGB32 const front = net.color->front_color.rgb;
    ZK_RGB32 const contrast = net.color->contrast_color.rgb;
    data.color = indexed ? resolved_color(front, renderer) : unmatched_color(front);
    data.contrast_color = indexed ? resolved_color(contrast, renderer) : unmatched_color(contrast);
    data.pattern = span_fill_pattern(*net.face);
}

struct Batch_Flush {
    ZK_Renderer_Data const* renderer;
    ZK_Rendition const* rendition;
    ZK_Span_Data const* data;
    ZK_Span_Rasterizer* rasterizer;

    void operator()(ZK_Span const* spans, int count, int first_y) const {
        rasterizer(renderer, rendition, data, spans, count, first_y);
    }
};

// Scan-converts every triangle of the strip; `color_of(k)` gives triangle k's colour, or null to keep the data's.
// Colours of their own go to the RGB32 rasterizer only, which reads no palette index.
template <class Attributes, class Vertex_Attributes, class Color_Of>
void scan_strip(ZK_Renderer_Data const* renderer, ZK_Rendition const& rendition, int count, ZK_DCI_Point const* points,
                ZK_Span_Data& data, ZK_Span_Rasterizer* rasterizer, Vertex_Attributes attributes_of,
                Color_Of color_of) {
    int const offset = rendition.net()->face->depth_offset;
    ZK_Span_Batch batch;
    Batch_Flush flush{renderer, &rendition, &data, rasterizer};
    for (int k = 0; k + 2 < count; ++k) {
        Scan_Vertex<Attributes> const v0{with_offset(points[k], offset), attributes_of(k)};
        Scan_Vertex<Attributes> const v1{with_offset(points[k + 1], offset), attributes_of(k + 1)};
        Scan_Vertex<Attributes> const v2{with_offset(points[k + 2], offset), attributes_of(k + 2)};
        if (ZK_RGB32 const* color = color_of(k); color && !(v0.point.y == v1.point.y && v1.point.y == v2.point.y))
            data.color = unmatched_color(*color);
        scan_triangle<Attributes>(v0, v1, v2, batch, flush);
    }
}

auto no_vertex_attributes = [](int) { return No_Attributes::Vertex{}; };

// Hatches and complex clips go back through the DC action, on float points.
template <class View>
void draw_through_dc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                     ZK_DCI_Point const* points, View const& view, ZK_RGB32 const* clip_colors, bool single_color,
                     Piece_Redraw prepare, ZK_Contour_Set_Data::Plain_Triangle_Callback callback) {
    ZK_Local_Point_Buffer<ZK_Point> buffer(count);
    to_float_points(count, points, buffer.data());
    if (!has_complex_clip(*rendition))
        view.template draw<Space::dc>(*renderer, rendition, count, buffer.data());
    else
        redraw_strip_in_clip(renderer, *rendition, count, buffer.data(), clip_colors, single_color, prepare, callback);
}

void prepare_flat_piece(ZK_Redraw_Context& context, int, ZK_Point const* corners) {
    ZR_Setup_Depth_Plane(corners, corners + 1, corners + 2, context);
}

void prepare_gouraud_piece(ZK_Redraw_Context& context, int, ZK_Point const* corners) {
    ZR_Setup_Depth_Plane(corners, corners + 1, corners + 2, context);
    ZR_Setup_Color_Planes(corners, corners + 1, corners + 2, context.color, context.color + 1, context.color + 2,
                          context.planes, context.scales);
}

bool routed_through_dc(ZK_Rendition const& rendition) {
    return has_complex_clip(rendition) || face_pattern(rendition) == Code::hatch;
}

bool near_equal(ZK_RGB32 const& a, ZK_RGB32 const& b) {
    auto close = [](int x, int y) { return std::abs(x - y) <= near_equal_difference; };
    return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue) && close(a.alpha, b.alpha);
}

// The DC strip: rounded to integer points for the DCI action, except for a hatch, whose triangles go to the polygon
// action. An opaque, uninverted hatch (flags exactly 1) is drawn solid first.
template <class View, class Hatch>
void draw_dc_strip(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, ZK_Point const* points,
                   View const& view, Hatch hatch) {
    if (count < 3)
        return;
    int const pattern = face_pattern(*rendition);
    if (pattern == Code::shape) {
        if (ZK_Shape_Engine_Data const* engine = fill_shape_engine(*rendition))
            view.draw_shape(*engine, renderer, rendition, count, points);
        return;
    }
    auto const draw_rounded = [&](ZK_Rendition const* with) {
        ZK_Local_Point_Buffer<ZK_DCI_Point> rounded(count);
        ZR_Round_Points_To_DCI(points, count, rounded.data());
        view.template draw<Space::dci>(*renderer, with, count, rounded.data());
    };
    // Only a hatch needs a rendition of its own; every other strip goes on with the caller's, uncopied.
    if (pattern != Code::hatch) {
        draw_rounded(rendition);
        return;
    }
    int const flags = pattern_flags(*rendition);
    if (flags == ZK_Pattern_Flags::opaque) {
        ZK_Rendition solid = *rendition;
        solid.set_face_pattern(Code::solid);
        draw_rounded(&solid);
    }
    hatch(flags);
}

// The triangles of a hatched strip as polygons, on a rendition whose pattern flags are `flags`.
void hatch_triangles(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, ZK_Point const* points,
                     int flags, ZK_RGB32 const* colors, bool single_color) {
    ZK_Rendition hatch = *rendition;
    if (pattern_flags(hatch) != flags)
        hatch.modify_misc().pattern_flags = flags;
    for (int k = 0; k + 2 < count; ++k) {
        ZK_RGB32 const* color = colors ? (single_color ? colors : colors + k) : nullptr;
        renderer->call<ZK_Action_Id::draw_dc_polygon>(&hatch, 3, points + k, color);
    }
}

// What happens before scan conversion: a fill shape goes to its engine, a hatch or a complex clip back through the
// DC action. True when the strip was handled so.
template <class View>
bool routed_elsewhere(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                      ZK_DCI_Point const* points, View const& view, ZK_RGB32 const* colors, bool single_color,
                      Piece_Redraw prepare, ZK_Contour_Set_Data::Plain_Triangle_Callback callback) {
    if (face_pattern(*rendition) == Code::shape) {
        if (ZK_Shape_Engine_Data const* engine = fill_shape_engine(*rendition))
            view.draw_shape(*engine, renderer, rendition, count, points);
        return true;
    }
    if (!routed_through_dc(*rendition))
        return false;
    draw_through_dc(renderer, rendition, count, points, view, colors, single_color, prepare, callback);
    return true;
}

} // namespace

void ZR_Standard_Draw_DCI_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                       ZK_DCI_Point const* points) {
    if (count < 3)
        return;
    if (routed_elsewhere(renderer, rendition, count, points, Plain{}, nullptr, false, prepare_flat_piece,
                         ZR_Redraw_Clipped_Triangle))
        return;
    bool const rgb32 = renderer->current_renderer_options.color_system() == ZK_Color_System::rgb32;
    ZK_Span_Data data;
    setup_span_data(data, renderer, *rendition, !rgb32);
    scan_strip<No_Attributes>(renderer, *rendition, count, points, data,
                              rgb32 ? ZR_Rasterize_DC_Spans_C24_C : ZR_Rasterize_DC_Spans_C08_U, no_vertex_attributes,
                              [](int) -> ZK_RGB32 const* { return nullptr; });
}

void ZR_Standard_Draw_DCI_Colorized_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                 int count, ZK_DCI_Point const* points, ZK_RGB32 const* colors,
                                                 bool single_color) {
    if (count < 3)
        return;
    Colorized const view{colors, single_color};
    if (routed_elsewhere(renderer, rendition, count, points, view, colors, single_color, prepare_flat_piece,
                         ZR_Redraw_Clipped_Triangle))
        return;
    ZK_Span_Data data;
    setup_span_data(data, renderer, *rendition, false);
    scan_strip<No_Attributes>(renderer, *rendition, count, points, data, ZR_Rasterize_DC_Spans_C24_C,
                              no_vertex_attributes, [&](int k) { return &view.color(k); });
}

void ZR_Standard_Draw_DCI_Gouraud_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                               int count, ZK_DCI_Point const* points, ZK_RGB32 const* colors) {
    if (count < 3)
        return;
    Gouraud const view{colors};
    if (routed_elsewhere(renderer, rendition, count, points, view, colors, false, prepare_gouraud_piece,
                         ZR_Redraw_Clipped_Gouraud_Triangle))
        return;
    // The clear bits of a transparent pattern are painted in the front colour.
    ZK_Span_Data data;
    setup_span_data(data, renderer, *rendition, false);
    int const offset = rendition->net()->face->depth_offset;
    ZK_Span_Batch batch;
    Batch_Flush flush{renderer, rendition, &data, ZR_Rasterize_DC_Spans_C24_G};
    // A triangle whose corners are nearly one colour is drawn flat, in its first corner's colour, as a colorized
    // triangle of its own would be; the strip sets up the flat span data once, for the first such triangle.
    ZK_Span_Data flat_data;
    bool flat_ready = false;
    Batch_Flush flat_flush{renderer, rendition, &flat_data, ZR_Rasterize_DC_Spans_C24_C};
    for (int k = 0; k + 2 < count; ++k) {
        if (near_equal(colors[k], colors[k + 1]) && near_equal(colors[k], colors[k + 2])) {
            if (!flat_ready) {
                setup_span_data(flat_data, renderer, *rendition, false);
                flat_ready = true;
            }
            flat_data.color = unmatched_color(colors[k]);
            scan_triangle<No_Attributes>({with_offset(points[k], offset), {}}, {with_offset(points[k + 1], offset), {}},
                                         {with_offset(points[k + 2], offset), {}}, batch, flat_flush);
            continue;
        }
        scan_triangle<Color_Attributes>({with_offset(points[k], offset), colors[k]},
                                        {with_offset(points[k + 1], offset), colors[k + 1]},
                                        {with_offset(points[k + 2], offset), colors[k + 2]}, batch, flush);
    }
}

void ZR_Standard_Draw_DC_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                      ZK_Point const* points) {
    draw_dc_strip(renderer, rendition, count, points, Plain{}, [&](int flags) {
        hatch_triangles(renderer, rendition, count, points, flags & ZK_Pattern_Flags::inverted, nullptr, false);
    });
}

void ZR_Standard_Draw_DC_Colorized_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                int count, ZK_Point const* points, ZK_RGB32 const* colors,
                                                bool single_color) {
    Colorized const view{colors, single_color};
    draw_dc_strip(renderer, rendition, count, points, view, [&](int flags) {
        hatch_triangles(renderer, rendition, count, points, flags & ZK_Pattern_Flags::inverted, colors, single_color);
    });
}

// An inverted hatch swaps its colours, so each triangle brings its own; otherwise the hatch runs uninverted in the
// face colour.
void ZR_Standard_Draw_DC_Gouraud_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                              int count, ZK_Point const* points, ZK_RGB32 const* colors) {
    draw_dc_strip(renderer, rendition, count, points, Gouraud{colors}, [&](int flags) {
        if ((flags & ZK_Pattern_Flags::inverted) != 0)
            hatch_triangles(renderer, rendition, count, points, flags, colors, false);
        else
            hatch_triangles(renderer, rendition, count, points, 0, nullptr, false);
    });
}

void ZR_Standard_Clear_Drawing_Buffer(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition) {
    ZK_Net_Data const& net = *rendition->net();
    ZK_Int_Rectangle const& clip = net.transform->hard_clip;
    int const right = saturating_add(clip.right, 1);
    int const top = saturating_add(clip.top, 1);
    ZK_DCI_Point const corners[4] = {
        {clip.left, clip.bottom, 0}, {clip.left, top, 0}, {right, clip.bottom, 0}, {right, top, 0}};
    ZK_RGB32 const background = net.color->background_color.rgb;
    renderer->call<ZK_Action_Id::draw_dci_colorized_polytriangle>(rendition, 4, corners, &background, true);
}
