#pragma once

#include <zorvi/raster/span.h>
#include <zorvi/render/attributes.h>
#include <zorvi/shading/image.h>
#include <zorvi/shading/texture.h>

#include <cstring>

// What span producers share in setting up their span data.
namespace zorvi::detail {

// The face record's fill as the rasterizers read it: empty for solid, the record's own bitmap for a user pattern
// (shared), else a bitmap of the global fill table, referred to without copying. Hatch and shape codes, which the
// strips route elsewhere, give the table's placeholder bitmap.
ZK_Fill_Pattern span_fill_pattern(ZK_Face_Data const& face);

// The colour as requested and as the renderer's palette shows it.
ZK_Driver_Color resolved_color(ZK_RGB32 color, ZK_Renderer_Data const* renderer);

// The colour as requested, with no palette index: all that the RGB32 rasterizers read, found without searching a
// palette. The colour is copied as one word: copied as a record, its four bytes were put together one by one.
inline ZK_Driver_Color unmatched_color(ZK_RGB32 const& color) {
    ZK_Driver_Color unmatched;
    std::memcpy(&unmatched.rgb, &color, sizeof color);
    unmatched.index = ZK_Driver_Color::no_index;
    std::memcpy(&unmatched.mapped_rgb, &color, sizeof color);
    return unmatched;
}

// Whether the per-pixel rasterizer, ZR_Rasterize_DC_Spans_C24_R, reads the positions of its spans for this rendition
// and a fill that is patterned or not. When it does not, it reads no w either, and a producer may leave both linear.
bool per_pixel_spans_read_positions(ZK_Rendition const& rendition, bool patterned);

// The unlit textured rasterizer, ZR_Rasterize_DC_Spans_C24_T, with what it finds in the rendition found once: a
// strip draws many triangles with the same rendition and span data, and the texture, its image and the device stay
// as they are while it does.
class Textured_Spans {
public:
    Textured_Spans(ZK_Renderer_Data const& renderer, ZK_Rendition const& rendition, ZK_Span_Data const& data);
    void draw(ZK_Span const* spans, int count, int first_y) const;
    // Whether it reads no more of its spans than the parameters and w: when it reads texels straight from the image
    // without modulating them, or draws flat dots.
    bool reads_parameters_only() const { return choice == Choice::dots || choice == Choice::texels; }

private:
    enum class Choice { dots, colors, shaded, texels, modulated_texels };
    ZK_Renderer_Data const* renderer;
    ZK_Rendition const* rendition;
    ZK_Span_Data const* data;
    bool plotter;
    Choice choice = Choice::shaded;
    ZK_Shader_Data const* material = nullptr;
    ZK_Texture texture;
    ZK_Shared_Image held;
    ZK_Image_Data const* image = nullptr;
};

} // namespace zorvi::detail
