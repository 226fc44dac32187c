/*
 * Draws textured triangle strips, from integer or float device points, by scan conversion into
 * spans. The DCI entry point passes shape patterns to an engine and sends hatched or complexly
 * clipped strips through the DC route; the rest go to Textured_Strip, which picks a span
 * rasterizer for each triangle. The DC entry point computes w if needed, rounds the points and
 * calls the DCI action for the solid pass, then adds hatch lines. Because the two routes call each
 * other, the DC side changes a hatch pattern to solid before it calls back. Lighting per vertex is
 * worked out before scanning, so those spans are filled with an unlit rendition.
 */
#include "draw_dc/strip.h"
#include "draw_dc/surface_edges.h"
#include "raster/span_setup.h"

#include <zorvi/draw_dc/surface_strips.h>
#include <zorvi/math/numeric.h>
#include <zorvi/raster/surface_spans.h>
#include <zorvi/render/standard_routines.h>
#include <zorvi/shading/material.h>

#include <cstddef>
#include <optional>

namespace {

using namespace zorvi;
using namespace zorvi::detail;
using Code = ZK_Face_Pattern_Code;

// The renditions that light a vertex of a texture lit per vertex, made on first use: a white base under a material
// without highlights gives the diffuse factors, a black base under one with highlights the specular terms, and the
// texture itself is then shaded without lights.
class Vertex_Lighting {
public:
    explicit Vertex_Lighting(ZK_Rendition const& rendition)
        : unlit_rendition(rendition), diffuse(rendition), specular(rendition) {}

    // Goes through make() so that the lights are already gone, even if no vertex has been lit yet.
    ZK_Rendition const& unlit() {
        make();
        return unlit_rendition;
    }

    // Fills the six values in a fixed order: diffuse factors in 0 to 2, specular terms in 3 to 5.
    // Alpha is dropped.
    void light(ZK_Vector const& normal, float (&lighting)[6]) {
        make();
        ZK_RGBA const factor = shade(diffuse, normal);
        ZK_RGBA const term = shade(specular, normal);
        float const values[6] = {factor.red, factor.green, factor.blue, term.red, term.green, term.blue};
        std::copy_n(values, 6, lighting);
    }

private:
    static ZK_RGBA shade(ZK_Rendition const& rendition, ZK_Vector const& normal) {
        ZK_Material const& material = rendition.net()->color->front_material;
        return material->shade(&rendition, &normal, nullptr, nullptr, nullptr, 1, nullptr);
    }

    // Changes the three copies once per strip, and only if some triangle is lit per vertex. A
    // fresh ZK_Basic_Material takes the place of the material the diffuse and specular copies had.
    void make() {
        if (made)
            return;
        unlit_rendition.remove_light_set();
        diffuse.set_color(ZK_RGB32(255, 255, 255, 255), false, false);
        specular.set_color(ZK_RGB32(0, 0, 0, 255), false, false);
        ZK_Basic_Material material;
        // The order matters: specular gets the material before its highlights are set to zero,
        // diffuse after.
        specular.set_material(material);
        material.set_specular(0, 0, 0);
        diffuse.set_material(material);
        made = true;
    }

    ZK_Rendition unlit_rendition, diffuse, specular;
    bool made = false;
};

// The addition saturates so that a depth near the end of the integer range does not wrap to the
// other end.
ZK_DCI_Point with_offset(ZK_DCI_Point point, int offset) {
    point.z = saturating_add(point.z, offset);
    return point;
}

// The scan conversion of a textured strip, every triangle with the rasterizer its normals ask for.
class Textured_Strip {
public:
    // Keeps the pointers without copying the arrays, so the caller's data must outlive the strip.
    // The span data is filled in the body, and unlit is an optional so that it can be built last,
    // from finished data.
    Textured_Strip(ZK_Renderer_Data const* r, ZK_Rendition const* rend, ZK_RGB32 const* c, ZK_Parameter const* p,
                   int width, ZK_Vector const* n)
        : renderer(r), rendition(rend), colors(c), parameters(p), parameter_width(width), normals(n), lighting(*rend) {
        ZK_Net_Data const& net = *rendition->net();
        data.color = resolved_color(net.color->front_color.rgb, renderer);
        data.contrast_color = resolved_color(net.color->contrast_color.rgb, renderer);
        data.pattern = span_fill_pattern(*net.face);
        data.parameter_width = width;
        front = net.color->front_color.rgb;
        offset = net.face->depth_offset;
        // Without normals this stays false whatever the shading mode says.
        per_pixel = normals && net.misc->shading_mode == ZK_Shading_Mode::per_pixel;
        unlit.emplace(*renderer, *rendition, data);
    }

    bool reads_parameters_only() const { return unlit->reads_parameters_only(); }

    // Scans the triangles one by one. Attributes tells the scan conversion which vertex values it
    // has to carry, so it must cover all that the chosen rasterizers read.
    template <class Attributes>
    void draw(int count, ZK_DCI_Point const* points, ZK_Point const* world, float const* w) {
        for (int k = 0; k + 2 < count; ++k) {
            ZK_DCI_Point const* p = points + k;
            // Three corners on the same row enclose no area and fill no spans.
            if (p[0].y == p[1].y && p[1].y == p[2].y)
                continue;
            Scan_Vertex<Attributes> v[3];
            for (int i = 0; i < 3; ++i) {
                std::ptrdiff_t const point = k + i;
                Surface_Vertex& a = v[i].attributes;
                // The offset goes only into the scanned vertex; choose() and triangle_normal() get
                // the points as they came.
                v[i].point = with_offset(p[i], offset);
                a.color = colors ? colors[point] : front;
                a.parameter = parameters[point * parameter_width];
                a.position = world[point];
                a.normal = normals ? normals[point] : ZK_Vector{0, 0, 0};
                // A w of 1 at every corner makes a division by w change nothing.
                a.w = w ? w[point] : 1.0F;
                std::fill_n(a.lighting, 6, 0.0F);
            }
            // Has to run before the scan, because for triangles lit per vertex it also writes the
            // lighting into v.
            ZK_Span_Rasterizer* rasterizer = choose(v, p);
            // Only the rasterizer lit per pixel reads the face normal.
            if (rasterizer == ZR_Rasterize_DC_Spans_C24_TR)
                data.face_normal = triangle_normal(p, world + k);
            // The T and TR rasterizers get the caller's rendition. For the other two the light is
            // already in the vertices, so lights in the rendition would count twice.
            ZK_Rendition const* target =
                rasterizer == ZR_Rasterize_DC_Spans_C24_T || rasterizer == ZR_Rasterize_DC_Spans_C24_TR
                    ? rendition
                    : &lighting.unlit();
            // Spans of the T kind go to the object prepared in the constructor, which saves
            // repeating its setup for each batch.
            auto flush = [&](ZK_Span const* spans, int n, int first_y) {
                if (rasterizer == ZR_Rasterize_DC_Spans_C24_T)
                    unlit->draw(spans, n, first_y);
                else
                    rasterizer(renderer, target, &data, spans, n, first_y);
            };
            scan_triangle<Attributes>(v[0], v[1], v[2], batch, flush);
        }
    }

private:
    // The rasterizer of one triangle, with the lighting of its vertices when it is lit per vertex.
    template <class Vertex> ZK_Span_Rasterizer* choose(Vertex (&v)[3], ZK_DCI_Point const* p) {
        if (!normals)
            return ZR_Rasterize_DC_Spans_C24_T;
        if (per_pixel)
            return ZR_Rasterize_DC_Spans_C24_TR;
        int order[3];
        order_by_row(p, order);
        Surface_Vertex& top = v[order[0]].attributes;
        Surface_Vertex& middle = v[order[1]].attributes;
        Surface_Vertex& bottom = v[order[2]].attributes;
        // Two comparisons are enough, since equality of top with middle and middle with bottom
        // covers all three. The light is then computed once and copied, which takes two shade
        // calls instead of six.
        if (!ZR_Vectors_Differ(top.normal, middle.normal) && !ZR_Vectors_Differ(middle.normal, bottom.normal)) {
            lighting.light(top.normal, top.lighting);
            std::copy_n(top.lighting, 6, middle.lighting);
            std::copy_n(top.lighting, 6, bottom.lighting);
            return ZR_Rasterize_DC_Spans_C24_TF;
        }
        for (Vertex& vertex : v)
            lighting.light(vertex.attributes.normal, vertex.attributes.lighting);
        return ZR_Rasterize_DC_Spans_C24_TG;
    }

    ZK_Renderer_Data const* renderer;
    ZK_Rendition const* rendition;
    ZK_RGB32 const* colors;
    ZK_Parameter const* parameters;
    int parameter_width;
    ZK_Vector const* normals;
    Vertex_Lighting lighting;
    // Shared by all triangles of the strip; face_normal is rewritten for each one lit per pixel.
    ZK_Span_Data data;
    std::optional<Textured_Spans> unlit; // as ZR_Rasterize_DC_Spans_C24_T draws, prepared once
    ZK_Span_Batch batch;
    ZK_RGB32 front;
    int offset = 0;
    bool per_pixel = false;
};

ZK_Shape_Color textured_shape_mode(ZK_Rendition const& rendition) {
    return rendition.net()->misc->shading_mode == ZK_Shading_Mode::per_pixel ? ZK_Shape_Color::with_normals
                                                                             : ZK_Shape_Color::per_vertex;
}

} // namespace

// Compares exactly, without a tolerance: 0 and -0 count as equal, and a NaN differs from
// everything, itself included. A triangle with a NaN normal is therefore lit at each vertex.
bool ZR_Vectors_Differ(ZK_Vector const& a, ZK_Vector const& b) {
    return !(a.x == b.x) || !(a.y == b.y) || !(a.z == b.z);
}

void ZR_Standard_Draw_DCI_Textured_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                int count, ZK_DCI_Point const* points, ZK_RGB32 const* colors,
                                                ZK_Parameter const* parameters, int parameter_width, float const* w,
                                                ZK_Vector const* normals) {
    if (count < 3 || !parameters || parameter_width < 1)
        return;
    ZK_Net_Data const& net = *rendition->net();
    // Tested before the clip, so a shape pattern reaches its engine with the clip still in the
    // rendition. If there is no engine, nothing is drawn.
    if (net.face->pattern == Code::shape) {
        if (ZK_Shape_Engine_Data const* engine = fill_shape_engine(*rendition))
            engine->draw_2d_polytriangle(renderer, rendition, count, points, colors, textured_shape_mode(*rendition),
                                         parameters, parameter_width, w, normals);
        return;
    }
    // Hatching and complex clips are handled on float points. The DC route comes back here with a
    // solid pattern or with the cut triangles, and then passes this test.
    if (has_complex_clip(*rendition) || net.face->pattern == Code::hatch) {
        draw_textured_through_dc(renderer, rendition, count, points, colors, parameters, parameter_width, w, normals);
        return;
    }
    ZK_Local_Point_Buffer<ZK_Point> device(count);
    ZK_Local_Point_Buffer<ZK_Point> world(count);
    to_float_points(count, points, device.data());
    back_project(*rendition, count, device.data(), world.data());
    int const flags = net.misc->perspective_flags;
    // Declared outside the if because w may point into it until the strip is drawn.
    ZK_Scratch_Array<float> computed;
    if (!w && flags != 0) {
        w_of_points(*rendition, count, world.data(), computed.reserve(count));
        w = computed.data();
    }
    Textured_Strip strip(renderer, rendition, colors, parameters, parameter_width, normals);
    // The attribute set arrives as a value whose type alone matters; decltype turns it into the
    // template argument of draw.
    auto const draw = [&](auto attributes) { strip.draw<decltype(attributes)>(count, points, world.data(), w); };
    // Without normals there is no lighting either, and texels read directly need neither colours, positions nor the
    // third parameter.
    constexpr unsigned unlit = Unread_Attributes::normals | Unread_Attributes::lighting;
    constexpr unsigned texels_only =
        unlit | Unread_Attributes::colors | Unread_Attributes::positions | Unread_Attributes::third_parameter;
    // Lit strips carry every attribute that the flags call for. Without normals, the narrower set
    // is allowed only if the prepared spans read nothing but parameters.
    if (normals)
        with_surface_attributes(flags, draw);
    else if (strip.reads_parameters_only())
        with_surface_attributes<texels_only>(flags, draw);
    else
        with_surface_attributes<unlit>(flags, draw);
}

void ZR_Standard_Draw_DC_Textured_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                               int count, ZK_Point const* points, ZK_RGB32 const* colors,
                                               ZK_Parameter const* parameters, int parameter_width, float const* w,
                                               ZK_Vector const* normals) {
    if (count < 0)
        return;
    ZK_Net_Data const& net = *rendition->net();
    if (net.face->pattern == Code::shape) {
        if (ZK_Shape_Engine_Data const* engine = fill_shape_engine(*rendition))
            engine->draw_2d_polytriangle(renderer, rendition, count, points, colors, ZK_Shape_Color::per_vertex,
                                         parameters, parameter_width, w, normals);
        return;
    }
    ZK_Scratch_Array<float> computed;
    // Taken from the unrounded points and passed on, so the DCI routine finds a w and does not
    // derive a coarser one from rounded coordinates.
    if (!w && net.misc->perspective_flags != 0) {
        ZK_Local_Point_Buffer<ZK_Point> world(count);
        back_project(*rendition, count, points, world.data());
        w_of_points(*rendition, count, world.data(), computed.reserve(count));
        w = computed.data();
    }
    bool const hatched = net.face->pattern == Code::hatch;
    if (draws_solid_pass(*rendition)) {
        ZK_Local_Point_Buffer<ZK_DCI_Point> rounded(count);
        ZR_Round_Points_To_DCI(points, count, rounded.data());
        ZK_Rendition solid = *rendition;
        // Essential: a DCI routine that saw the hatch pattern would send the strip back here,
        // without end. The change is made on a copy, so the caller's rendition keeps its pattern.
        if (hatched)
            solid.set_face_pattern(Code::solid);
        renderer->call<ZK_Action_Id::draw_dci_textured_polytriangle>(&solid, count, rounded.data(), colors, parameters,
                                                                     parameter_width, w, normals);
    }
    // Comes after the solid pass so that the lines lie on top of it. The lines take the strip's
    // colors but not its texture parameters.
    if (hatched)
        hatch_strip(renderer, rendition, count, points, colors);
}
