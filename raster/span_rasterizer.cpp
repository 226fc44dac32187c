#include "raster/fixed_step.h"
#include "raster/span_setup.h"
#include "raster/span_shader.h"

#include <zorvi/raster/span_rasterizer.h>
#include <zorvi/render/renderer_options.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zorvi::detail {

Pattern_Bits::Pattern_Bits(ZK_Span_Data const& data, ZK_Rendition const& rendition) {
    ZK_Fill_Pattern_Data const* record = data.pattern.get();
    if (!record || !record->bits || record->width <= 0 || record->height <= 0)
        return;
    ZK_Misc_Data const& misc = *rendition.net()->misc;
    bits = record->bits;
    width = record->width;
    height = record->height;
    bytes_per_row = record->bytes_per_row;
    origin_x = misc.pattern_origin_x;
    origin_y = misc.pattern_origin_y;
    invert = (misc.pattern_flags & ZK_Pattern_Flags::inverted) != 0 ? 0xFFU : 0U;
}

} // namespace zorvi::detail

namespace {

using namespace zorvi::detail;

constexpr int full_resolution = 256;
constexpr ZK_Packing rgb32_packing{};

int pattern_flags(ZK_Rendition const& rendition) { return rendition.net()->misc->pattern_flags; }

struct RGB32_Sender {
    using Pixel = ZK_RGB32;

    static void send(ZK_Renderer_Data const& renderer, ZK_Rendition const& rendition, ZK_DCI_Point const& first,
                     ZK_DCI_Point const& last, ZK_RGB32 const* row) {
        renderer.call<ZK_Action_Id::draw_dci_rgb32_image>(&rendition, &first, &last, 0, row, full_resolution,
                                                          &rgb32_packing);
    }
};

// A run of one colour. The RGB32 run is stored as words because the compiler vectorises that loop and not a copy
// of the four-byte record.
void fill_run(unsigned char* row, int pixels, unsigned char color) { std::fill_n(row, pixels, color); }
void fill_run(ZK_RGB32* row, int pixels, ZK_RGB32 color) {
    std::uint32_t word = 0;
    std::memcpy(&word, &color, sizeof word);
    for (int k = 0; k < pixels; ++k)
        std::memcpy(row + k, &word, sizeof word);
}

struct Index8_Sender {
    using Pixel = unsigned char;

    static void send(ZK_Renderer_Data const& renderer, ZK_Rendition const& rendition, ZK_DCI_Point const& first,
                     ZK_DCI_Point const& last, unsigned char const* row) {
        renderer.call<ZK_Action_Id::draw_dci_index8_image>(&rendition, &first, &last, 0, row);
    }
};

// One colour, with the contrast colour on the set bits of an opaque pattern when the batch has one. The solid and
// the patterned rows are told apart once a batch, so that the loop of solid rows carries nothing of the pattern.
template <class Sender, bool Patterned> struct Flat_Shader : Sender {
    using Pixel = typename Sender::Pixel;

    Pixel color;
    Pixel contrast;

    // A solid row on the stack keeps what the rows before it left there, so only the pixels past the longest of those
    // take the colour. Longer rows live in the renderer's raster buffer, which the row's receiver may use as well.
    void fill(ZK_Span const&, Pixel* row, int pixels, int x0, int y, Pattern_Bits const& pattern) {
        if constexpr (Patterned) {
            for (int k = 0; k < pixels; ++k)
                row[k] = pattern.is_set(x0 + k, y) ? contrast : color;
        } else if (pixels > stack_row_pixels) {
            fill_run(row, pixels, color);
        } else if (pixels > filled_pixels) {
            fill_run(row + filled_pixels, pixels - filled_pixels, color);
            filled_pixels = pixels;
        }
    }

private:
    // Of the stack row of the one batch this shader serves; `Row_Buffer` gives rows up to its size there.
    int filled_pixels = 0;
};

template <class Sender>
void rasterize_flat(ZK_Renderer_Data const& renderer, ZK_Rendition const& rendition, ZK_Span_Data const& data,
                    ZK_Span const* spans, int count, int first_y, typename Sender::Pixel const& color,
                    typename Sender::Pixel const& contrast) {
    if (Pattern_Bits(data, rendition).present()) {
        Flat_Shader<Sender, true> shader;
        shader.color = color;
        shader.contrast = contrast;
        rasterize_spans(renderer, rendition, data, spans, count, first_y, shader);
    } else {
        Flat_Shader<Sender, false> shader;
        shader.color = color;
        shader.contrast = contrast;
        rasterize_spans(renderer, rendition, data, spans, count, first_y, shader);
    }
}

// The four channels stepped from the start colour to the end colour along the row: a channel of pixel k is what k
// steps of its 16.16 stepper give, in wrapping 32-bit arithmetic. Rows are mostly a few pixels long, so each pixel
// is put together as one word, each channel's integer part masked into its byte.
struct Gouraud_Shader : RGB32_Sender {
    ZK_RGB32 contrast;

    void fill(ZK_Span const& span, ZK_RGB32* row, int pixels, int x0, int y, Pattern_Bits const& pattern) const {
        static_assert(std::endian::native == std::endian::little && offsetof(ZK_RGB32, blue) == 0 &&
                      offsetof(ZK_RGB32, green) == 1 && offsetof(ZK_RGB32, red) == 2 && offsetof(ZK_RGB32, alpha) == 3);
        // A row has a pixel at least.
        double const count = pixels;
        ZK_Fixed_Step const red = fixed_step_positive(span.start.red.integer(), span.end.red.integer(), count);
        ZK_Fixed_Step const green = fixed_step_positive(span.start.green.integer(), span.end.green.integer(), count);
        ZK_Fixed_Step const blue = fixed_step_positive(span.start.blue.integer(), span.end.blue.integer(), count);
        ZK_Fixed_Step const alpha = fixed_step_positive(span.start.alpha.integer(), span.end.alpha.integer(), count);
        auto r = static_cast<std::uint32_t>(red.value), g = static_cast<std::uint32_t>(green.value);
        auto b = static_cast<std::uint32_t>(blue.value), a = static_cast<std::uint32_t>(alpha.value);
        for (int k = 0; k < pixels; ++k) {
            std::uint32_t const word =
                (b >> 16 & 0xFFU) | (g >> 8 & 0xFF00U) | (r & 0xFF0000U) | (a << 8 & 0xFF000000U);
            std::memcpy(row + k, &word, sizeof word);
            r += static_cast<std::uint32_t>(red.step);
            g += static_cast<std::uint32_t>(green.step);
            b += static_cast<std::uint32_t>(blue.step);
            a += static_cast<std::uint32_t>(alpha.step);
        }
        if (!pattern.present())
            return;
        for (int k = 0; k < pixels; ++k)
            if (pattern.is_set(x0 + k, y))
                row[k] = contrast;
    }
};

// Every clear bit of the pattern as a pixel of its own; `dot` draws one.
template <class Dot>
void pattern_dots(ZK_Rendition const& rendition, ZK_Span_Data const& data, ZK_Span const* spans, int count, int first_y,
                  Dot dot) {
    Pattern_Bits const pattern(data, rendition);
    for (int i = 0; i < count; ++i) {
        ZK_Span const& span = spans[i];
        int const x0 = span.start.x.column();
        int const pixels = span.end.x.column() - x0;
        if (pixels <= 0)
            continue;
        int const y = static_cast<int>(static_cast<std::int64_t>(first_y) + i);
        Dot_Depth depth(span.start.z.value, span.end.z.value, pixels);
        for (int k = 0; k < pixels; ++k, depth.advance())
            if (!pattern.present() || !pattern.is_set(x0 + k, y))
                dot(ZK_DCI_Point{x0 + k, y, depth.current()});
    }
}

bool transparent_pattern(ZK_Span_Data const& data, ZK_Rendition const& rendition, bool any_flag_makes_opaque) {
    return data.pattern && flags_transparent(pattern_flags(rendition), any_flag_makes_opaque);
}

std::uint8_t index_byte(ZK_Driver_Color const& color) { return static_cast<std::uint8_t>(color.index); }

std::int32_t far_depth(int buffer_depth) {
    constexpr int full = 32;
    if (buffer_depth <= 0)
        return 0;
    std::uint64_t const range = buffer_depth >= full ? 0xFFFFFFFFULL : (std::uint64_t{1} << buffer_depth) - 1;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(range));
}

} // namespace

// Takes the span loop inline, so that the shader and its stack row stay in this frame: most batches are a few rows of
// one small triangle or line, and a further call for each costs about as much as those rows.
[[gnu::flatten]] void ZR_Rasterize_DC_Spans_C24_C(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                  ZK_Span_Data const* data, ZK_Span const* spans, int count,
                                                  int first_y) {
    if (transparent_pattern(*data, *rendition, false)) {
        ZR_Transparent_Pattern_Spans(renderer, rendition, data, spans, count, first_y);
        return;
    }
    rasterize_flat<RGB32_Sender>(*renderer, *rendition, *data, spans, count, first_y, data->color.rgb,
                                 data->contrast_color.rgb);
}

void ZR_Rasterize_DC_Spans_C08_U(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                 ZK_Span_Data const* data, ZK_Span const* spans, int count, int first_y) {
    std::uint8_t const color = index_byte(data->color);
    if (transparent_pattern(*data, *rendition, false)) {
        // Each dot keeps the depth of its column.
        pattern_dots(*rendition, *data, spans, count, first_y, [&](ZK_DCI_Point const& point) {
            renderer->call<ZK_Action_Id::draw_dci_index8_image>(rendition, &point, &point, 0, &color);
        });
        return;
    }
    rasterize_flat<Index8_Sender>(*renderer, *rendition, *data, spans, count, first_y, color,
                                  index_byte(data->contrast_color));
}

void ZR_Rasterize_DC_Spans_C24_G(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                 ZK_Span_Data const* data, ZK_Span const* spans, int count, int first_y) {
    if (transparent_pattern(*data, *rendition, true)) {
        ZR_Transparent_Pattern_Spans(renderer, rendition, data, spans, count, first_y);
        return;
    }
    Gouraud_Shader shader;
    shader.contrast = data->contrast_color.rgb;
    rasterize_spans(*renderer, *rendition, *data, spans, count, first_y, shader);
}

void ZR_Transparent_Pattern_Spans(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                  ZK_Span_Data const* data, ZK_Span const* spans, int count, int first_y) {
    ZK_RGB32 const color = data->color.rgb;
    pattern_dots(*rendition, *data, spans, count, first_y, [&](ZK_DCI_Point const& point) {
        renderer->call<ZK_Action_Id::draw_dci_dot>(rendition, &point, &color);
    });
}

void ZR_Span_DC_Rectangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int left, int right,
                          int bottom, int top) {
    ZK_Int_Rectangle const& clip = rendition->net()->transform->hard_clip;
    int const x0 = std::max(left, clip.left);
    int const x1 = std::min(right, clip.right);
    int const y0 = std::max(bottom, clip.bottom);
    int const y1 = std::min(top, clip.top);
    if (x1 <= x0 || y1 < y0)
        return;
    ZK_Net_Data const& net = *rendition->net();
    ZK_Span_Data data;
    data.color = resolved_color(net.color->front_color.rgb, renderer);
    data.contrast_color = resolved_color(net.color->contrast_color.rgb, renderer);
    data.pattern = span_fill_pattern(*net.face);
    data.far_depth = far_depth(renderer->current_renderer_options.buffer_depth());

    ZK_Span_Batch batch;
    int written = 0;
    int batch_y = y0;
    for (std::int64_t y = y0; y <= y1; ++y) {
        ZK_Span& span = batch.spans[written++];
        ZR_Setup_Fixed_Step(span.start.x, x0, x0, 1);
        ZR_Setup_Fixed_Step(span.end.x, x1, x1, 1);
        span.start.z.value = data.far_depth;
        span.end.z.value = data.far_depth;
        if (written == ZK_Span_Batch_Size) {
            ZR_Rasterize_DC_Spans_C24_C(renderer, rendition, &data, batch.spans, written, batch_y);
            written = 0;
            batch_y = static_cast<int>(y + 1);
        }
    }
    if (written > 0)
        ZR_Rasterize_DC_Spans_C24_C(renderer, rendition, &data, batch.spans, written, batch_y);
}
