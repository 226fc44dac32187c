#pragma once

#include <zorvi/raster/span.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>

#include <cstdint>

// The one span rasterizer: it walks a batch, takes a row buffer for every span that covers pixels, lets a pixel
// shader fill it and sends the row as a one-row image. The shaders of the flat, Gouraud, textured and per-pixel
// rasterizers differ only in how they fill a row.
namespace zorvi::detail {

inline constexpr int stack_row_pixels = 4096;

// A fill bitmap laid over the device: bit rule of one pixel. Set bits are the pattern's background.
class Pattern_Bits {
public:
    Pattern_Bits(ZK_Span_Data const& data, ZK_Rendition const& rendition);

    bool present() const { return bits != nullptr; }
    bool is_set(int x, int y) const {
        int const xx = floor_modulo(static_cast<int>(static_cast<std::int64_t>(x) - origin_x), width);
        int const yy = floor_modulo(static_cast<int>(static_cast<std::int64_t>(y) - origin_y), height);
        unsigned const byte = bits[bytes_per_row * yy + xx / 8] ^ invert;
        return (byte & (1U << (xx & 7))) != 0;
    }

private:
    unsigned char const* bits = nullptr;
    int width = 1, height = 1, bytes_per_row = 0;
    int origin_x = 0, origin_y = 0;
    unsigned invert = 0;
};

// A row of up to 4096 pixels on the stack, longer ones in the renderer's raster buffer. Uninitialised.
template <class Pixel> class Row_Buffer {
public:
    Row_Buffer() noexcept {} // NOLINT(modernize-use-equals-default): `{}` must not zero the room
    Pixel* take(ZK_Renderer_Data const& renderer, int pixels) {
        if (pixels <= stack_row_pixels)
            return stack;
        return static_cast<Pixel*>(renderer.procure_raster_buffer(pixels * static_cast<int>(sizeof(Pixel))));
    }

private:
    Pixel stack[stack_row_pixels];
};

// The 17.15 depth of the transparent pattern dots, stepped in 64 bits so that any depth survives.
class Dot_Depth {
public:
    static constexpr int fraction_bits = 15;
    static constexpr std::int64_t half = std::int64_t{1} << (fraction_bits - 1);

    Dot_Depth(int z0, int z1, int pixels) : value((std::int64_t{z0} << fraction_bits) + half) {
        std::int64_t const d = (std::int64_t{z1} - z0) << fraction_bits;
        switch (pixels) {
        case 1: step = d; break;
        case 2: step = d >> 1; break;
        case 4: step = d >> 2; break;
        case 8: step = d >> 3; break;
        default: step = d / pixels; break;
        }
    }
    int current() const { return static_cast<int>(value >> fraction_bits); }
    void advance() { value += step; }

private:
    std::int64_t value;
    std::int64_t step = 0;
};

// Whether the batches of a rasterizer go pixel by pixel to the transparent pattern dots.
inline bool flags_transparent(int flags, bool any_flag_makes_opaque) {
    constexpr int opaque = ZK_Pattern_Flags::opaque;
    return any_flag_makes_opaque ? flags == 0 : (flags & opaque) == 0;
}

// Runs the batch through `shader`: shader.begin(span, pixels, y) prepares a row and shader.fill(row, pixels, x0, y,
// pattern) writes its pixels; shader.send(...) hands the row on.
template <class Shader>
void rasterize_spans(ZK_Renderer_Data const& renderer, ZK_Rendition const& rendition, ZK_Span_Data const& data,
                     ZK_Span const* spans, int count, int first_y, Shader& shader) {
    Row_Buffer<typename Shader::Pixel> buffer;
    Pattern_Bits const pattern(data, rendition);
    // A shader may remember the row's address for this batch; it is made for the one batch and never used after it.
    for (int i = 0; i < count; ++i) { // NOLINT(clang-analyzer-core.StackAddressEscape)
        ZK_Span const& span = spans[i];
        int const x0 = span.start.x.column();
        int const x1 = span.end.x.column();
        if (x1 <= x0)
            continue;
        int const pixels = x1 - x0;
        int const y = static_cast<int>(static_cast<std::int64_t>(first_y) + i);
        auto* row = buffer.take(renderer, pixels);
        if (!row)
            continue;
        shader.fill(span, row, pixels, x0, y, pattern);
        ZK_DCI_Point const first{x0, y, span.start.z.value};
        ZK_DCI_Point const last{x1 - 1, y, span.end.z.value};
        shader.send(renderer, rendition, first, last, row);
    }
}

} // namespace zorvi::detail
