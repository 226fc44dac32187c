/*
 * Converts pixels one at a time by passing what a reader returns to the writer's put overload for
 * that reader's Pixel type. The order of calls matters: usable tells whether the writer can work
 * with the current options, start_row prepares a row, put stores its pixels, finish_row completes
 * it, and send passes the block on. The row steps are empty except in the bitonal writer, which
 * depends on both. Scales are 16.16 fixed point, and the threshold decides which way a fraction of
 * a level is rounded.
 */
#pragma once

#include <zorvi/core/shared_tables.h>
#include <zorvi/math/numeric.h>
#include <zorvi/render/palette.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/renderer_options.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// The readers and writers of the row converter. A reader turns a source pixel into a colour, a grey level or a
// light or dark tone; a writer turns that, with the ordered-dither threshold of the pixel's device position, into a
// pixel of the device's kind, and sends converted blocks to the device's image action. Writers compute their
// scale factors once, when they are made for a block.

namespace zorvi::detail::row_conversion {

using Id = ZK_Action_Id;

// Both limits come to 1280 pixels: 5120 / 4 for four-byte pixels and 1280 / 1 for one-byte ones.
constexpr int four_byte_stack = 5120; // converted blocks kept in the frame, in bytes
constexpr int one_byte_stack = 1280;
constexpr int bit_row_alignment = 4;
constexpr int byte_row_alignment = 4;
constexpr std::int64_t unit = 0x10000; // 1.0 in 16.16
constexpr int fraction_bits = 16;
constexpr int index8_resolution = 256; // palette colours have 8-bit channels
constexpr int byte_max = 255;

// Luminance weights of red, green and blue, in single precision.
constexpr float red_weight = 0.3125F;
constexpr float green_weight = 0.5F;
// The three weights are 5/16, 8/16 and 3/16, which add up to exactly 1, so a grey given as a
// colour keeps its brightness.
constexpr float blue_weight = 0.1875F;

inline ZK_Renderer_Options const& options(ZK_Renderer_Data const* renderer) {
    return renderer->current_renderer_options;
}

inline std::uint8_t to_byte(std::int64_t v) {
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, byte_max));
}

// The mask repeats the square table in both directions, for negative positions too, and needs
// dither_size to be a power of two. With a size of 8, x = -1 reads column 7.
inline unsigned threshold_at(std::int64_t x, std::int64_t y) {
    constexpr int size = Zorvi_Shared::dither_size;
    return SHARED.dither_thresholds[(y & (size - 1)) * size + (x & (size - 1))];
}

// What a reader gives.
struct Color {
    // Wide channels let a channel be multiplied by a 16.16 scale without overflow.
    std::int64_t red, green, blue, alpha;
};
struct Gray {
    std::int64_t level;
};
struct Tone {
    bool light;
};

// ----- readers

class RGB32_Reader {
public:
    using Pixel = Color;
    RGB32_Reader(ZK_RGB32 const* block, ZK_Packing const& block_packing, int block_resolution)
        : pixels(reinterpret_cast<std::uint8_t const*>(block)), packing(block_packing), resolution(block_resolution) {}
    // Row offsets count bytes while i counts pixels; the packing tells where each channel lies
    // within the four bytes.
    Color read(std::int64_t row_offset, int i) const {
        std::uint8_t const* p = pixels + row_offset + std::int64_t{i} * 4;
        return {p[packing.red_byte()], p[packing.green_byte()], p[packing.blue_byte()], p[packing.alpha_byte()]};
    }
    bool transparent(std::int64_t row_offset, int i) const { return read(row_offset, i).alpha == 0; }

    std::uint8_t const* pixels;
    ZK_Packing packing;
    int resolution;
};

// Looks each index up in the palette, which must not be null. Pixels count as opaque even where a
// palette entry has zero alpha.
class Index8_Reader {
public:
    using Pixel = Color;
    Index8_Reader(unsigned char const* block, ZK_Palette const& held) : pixels(block), palette(held) {}
    Color read(std::int64_t row_offset, int i) const {
        ZK_RGB32 const c = palette->entries[pixels[row_offset + i]].color;
        return {c.red, c.green, c.blue, c.alpha};
    }
    bool transparent(std::int64_t, int) const { return false; }

    unsigned char const* pixels;
    ZK_Palette palette; // held for the call
    int resolution = index8_resolution;
};

// The stored byte is already the level, so resolution has to tell how many levels there are. The
// writers divide by resolution - 1, which requires at least 2.
class Gray8_Reader {
public:
    using Pixel = Gray;
    Gray8_Reader(unsigned char const* block, int block_resolution) : pixels(block), resolution(block_resolution) {}
    Gray read(std::int64_t row_offset, int i) const { return {pixels[row_offset + i]}; }
    bool transparent(std::int64_t, int) const { return false; }

    unsigned char const* pixels;
    int resolution;
};

class Bitonal_Reader {
public:
    using Pixel = Tone;
    Bitonal_Reader(unsigned char const* block, ZK_Bitonal_Format block_format) : pixels(block), format(block_format) {}
    Tone read(std::int64_t row_offset, int i) const {
        // Pixel 10 lies in byte 1: at bit 5 when the highest bit comes first, otherwise at bit 2.
        int const bit = format.has(ZK_Bitonal_Format::high_bit_first) ? 7 - i % 8 : i % 8;
        bool const set = (pixels[row_offset + i / 8] >> bit & 1) != 0;
        // A set bit is light unless the format makes set bits dark, in which case a clear bit is
        // light.
        return {set != format.has(ZK_Bitonal_Format::set_is_dark)};
    }
    bool transparent(std::int64_t, int) const { return false; }

    unsigned char const* pixels;
    ZK_Bitonal_Format format;
    int resolution = 2;
};

// ----- writers

// Scale from `resolution` levels to the levels of `device_levels`, in 16.16.
inline std::int64_t scale_to(int device_levels, int resolution) {
    // Maps the top source level to the top device level. 6 device levels and a resolution of 256
    // give 5 * 65536 / 255 = 1285, rounded down; a resolution of 1 would divide by zero.
    return ((std::int64_t{device_levels} << fraction_bits) - unit) / (resolution - 1);
}

struct Weights {
    std::int64_t red, green, blue;
};
inline Weights weights_of(std::int64_t scale) {
    float const s = static_cast<float>(scale);
    return {to_int<std::int64_t>(s * red_weight), to_int<std::int64_t>(s * green_weight),
            to_int<std::int64_t>(s * blue_weight)};
}

class RGB32_Writer {
public:
    static constexpr int stack = four_byte_stack;
    RGB32_Writer(ZK_Renderer_Data const* renderer, int resolution)
        : levels(options(renderer).color_resolution()), packing(options(renderer).packing_order()),
          scale(scale_to(levels, resolution)) {}
    // With a single level the scale is 0, and light and dark would come out the same.
    bool usable() const { return levels >= 2; }
    static std::int64_t row_bytes(int width, int) { return std::int64_t{width} * 4; }
    void start_row(std::uint8_t*, int) const {}
    void finish_row(std::uint8_t*, int) const {}
    void put(std::uint8_t* row, int i, Color c, unsigned t) const {
        std::uint8_t* p = row + std::int64_t{i} * 4;
        p[packing.red_byte()] = level(c.red, t);
        p[packing.green_byte()] = level(c.green, t);
        p[packing.blue_byte()] = level(c.blue, t);
        p[packing.alpha_byte()] = level(c.alpha, t);
    }
    // Greys and tones bring no alpha, so they are stored opaque, with alpha at the top level.
    void put(std::uint8_t* row, int i, Gray g, unsigned t) const {
        std::uint8_t const v = level(g.level, t);
        store(row, i, v, v, v, to_byte(levels - 1));
    }
    void put(std::uint8_t* row, int i, Tone tone, unsigned) const {
        std::uint8_t const top = to_byte(levels - 1);
        std::uint8_t const v = tone.light ? top : 0;
        store(row, i, v, v, v, top);
    }
    void send(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const& a,
              ZK_DCI_Point const& b, int step, std::uint8_t const* data) const {
        renderer->call<Id::draw_dci_rgb32_image>(rendition, &a, &b, step, reinterpret_cast<ZK_RGB32 const*>(data),
                                                 levels, &packing);
    }

private:
    // With 6 device levels and a resolution of 256 the scale is 1285, and channel 128 gives
    // 164480, or 2.51 levels. Thresholds from 32128 up to 65535 make that 3, lower ones 2.
    std::uint8_t level(std::int64_t v, unsigned t) const { return to_byte((t + scale * v) >> fraction_bits); }
    void store(std::uint8_t* row, int i, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) const {
        std::uint8_t* p = row + std::int64_t{i} * 4;
        p[packing.red_byte()] = r;
        p[packing.green_byte()] = g;
        p[packing.blue_byte()] = b;
        p[packing.alpha_byte()] = a;
    }

    int levels;
    ZK_Packing packing;
    std::int64_t scale;
};

// A positive "Color Resolution" takes the black out of cyan, magenta and yellow; a negative one leaves black 0.
class CMYK32_Writer {
public:
    static constexpr int stack = four_byte_stack;
    // The absolute value is taken in 64 bits because that of INT_MIN does not fit an int. The cap
    // of 32767 keeps the argument of scale_to within an int.
    CMYK32_Writer(ZK_Renderer_Data const* renderer, int resolution)
        : levels(options(renderer).color_resolution()), magnitude(std::abs(std::int64_t{levels})),
          scale(scale_to(static_cast<int>(std::min<std::int64_t>(magnitude, INT32_MAX >> fraction_bits)), resolution)) {
    }
    bool usable() const { return magnitude >= 2; }
    static std::int64_t row_bytes(int width, int) { return std::int64_t{width} * 4; }
    void start_row(std::uint8_t*, int) const {}
    void finish_row(std::uint8_t*, int) const {}
    void put(std::uint8_t* row, int i, Color c, unsigned t) const {
        std::uint8_t cyan = ink(c.red, t), magenta = ink(c.green, t), yellow = ink(c.blue, t);
        std::uint8_t black = 0;
        if (levels > 0) {
            // Inks of 200, 120 and 50 become 150, 70 and 0 with black 50. Taking out the smallest
            // keeps the subtractions from going below 0.
            black = std::min({cyan, magenta, yellow});
            cyan = static_cast<std::uint8_t>(cyan - black);
            magenta = static_cast<std::uint8_t>(magenta - black);
            yellow = static_cast<std::uint8_t>(yellow - black);
        }
        store(row, i, {cyan, magenta, yellow, black});
    }
    // Equal channels at one threshold give equal inks, so with a positive level count a grey comes
    // out as black alone.
    void put(std::uint8_t* row, int i, Gray g, unsigned t) const {
        put(row, i, Color{g.level, g.level, g.level, 0}, t);
    }
    void put(std::uint8_t* row, int i, Tone tone, unsigned) const {
        std::uint8_t const full = to_byte(magnitude - 1);
        if (tone.light)
            store(row, i, {0, 0, 0, 0});
        else if (levels > 0)
            store(row, i, {0, 0, 0, full});
        else
            store(row, i, {full, full, full, 0});
    }
    void send(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const& a,
              ZK_DCI_Point const& b, int step, std::uint8_t const* data) const {
        renderer->call<Id::draw_dci_cmyk32_image>(rendition, &a, &b, step, reinterpret_cast<ZK_CMYK32 const*>(data),
                                                  levels);
    }

private:
    // The full level is scaled like the channel, so white gives no ink at every resolution.
    std::uint8_t ink(std::int64_t channel, unsigned t) const {
        // The threshold is subtracted because ink is the complement of light: a higher threshold
        // gives less ink. With 256 levels on both sides, channel 100 at threshold 1000 gives
        // 10222616 >> 16 = 155. Channel 0 at threshold 0 reaches 256, which to_byte limits to 255.
        return to_byte(((magnitude << fraction_bits) - scale * channel - t) >> fraction_bits);
    }
    static void store(std::uint8_t* row, int i, ZK_CMYK32 pixel) {
        std::uint8_t* p = row + std::int64_t{i} * 4;
        p[0] = pixel.cyan;
        p[1] = pixel.magenta;
        p[2] = pixel.yellow;
        p[3] = pixel.black;
    }

    // The sign chooses how black is made; the number of levels is the magnitude.
    int levels;
    std::int64_t magnitude;
    std::int64_t scale;
};

// Rounds up to whole groups of four bytes: widths 5 to 8 all give 8.
inline std::int64_t byte_row(int width, int) {
    return (std::int64_t{width} + byte_row_alignment - 1) & ~std::int64_t{byte_row_alignment - 1};
}

// Has no put for Gray, so it cannot be paired with Gray8_Reader.
class Gray8_Writer {
public:
    static constexpr int stack = one_byte_stack;
    Gray8_Writer(ZK_Renderer_Data const* renderer, int resolution)
        : levels(options(renderer).color_resolution()), weights(weights_of(scale_to(levels, resolution))) {}
    bool usable() const { return levels >= 2; }
    static std::int64_t row_bytes(int width, int height) { return byte_row(width, height); }
    void start_row(std::uint8_t*, int) const {}
    void finish_row(std::uint8_t*, int) const {}
    void put(std::uint8_t* row, int i, Color c, unsigned t) const {
        // The channels are added before the shift, so rounding and dithering happen once. With 256
        // levels in and out, pure red gives 20480 * 255, or 79.69 levels, stored as 79 or 80
        // depending on the threshold.
        row[i] = to_byte((t + weights.red * c.red + weights.green * c.green + weights.blue * c.blue) >> fraction_bits);
    }
    void put(std::uint8_t* row, int i, Tone tone, unsigned) const { row[i] = tone.light ? to_byte(levels - 1) : 0; }
    void send(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const& a,
              ZK_DCI_Point const& b, int step, std::uint8_t const* data) const {
        renderer->call<Id::draw_dci_gray8_image>(rendition, &a, &b, step, data, levels);
    }

private:
    int levels;
    Weights weights;
};

// Colours and greys go to the palette's colour cube; without one nothing is drawn. Tones take the palette's
// nearest matches to white and black.
class Index8_Writer {
public:
    static constexpr int stack = one_byte_stack;
    Index8_Writer(ZK_Renderer_Data const* renderer, int resolution) : palette(options(renderer).palette()) {
        if (palette && palette->cube) {
            ZK_Color_Cube const& cube = *palette->cube;
            first = cube.first;
            stride = {cube.r_stride, cube.g_stride, cube.b_stride};
            // Each channel has its own number of cube levels. Rounding the scale down keeps a
            // dithered level at or below channel_levels - 1 for thresholds under 65536.
            auto channel_scale = [&](int channel_levels) {
                return (std::int64_t{channel_levels - 1} << fraction_bits) / (resolution - 1);
            };
            scale = {channel_scale(cube.r_levels), channel_scale(cube.g_levels), channel_scale(cube.b_levels)};
            has_cube = true;
        }
        if (palette) {
            light = static_cast<std::uint8_t>(
                palette.closest_match(ZK_RGB32(byte_max, byte_max, byte_max, byte_max), false));
            dark = static_cast<std::uint8_t>(palette.closest_match(ZK_RGB32(0, 0, 0, byte_max), false));
        }
    }
    // Tones need no cube, because their two entries were matched against the palette itself;
    // colours and greys do.
    bool usable(bool tones) const { return tones ? static_cast<bool>(palette) : has_cube; }
    static std::int64_t row_bytes(int width, int height) { return byte_row(width, height); }
    void start_row(std::uint8_t*, int) const {}
    void finish_row(std::uint8_t*, int) const {}
    void put(std::uint8_t* row, int i, Color c, unsigned t) const {
        // Each channel is dithered to a cube level, then multiplied by its stride. In a cube that
        // starts at 0 with strides 36, 6 and 1, levels 2, 3 and 1 give entry 91.
        std::int64_t const index = first + stride.red * ((t + scale.red * c.red) >> fraction_bits) +
                                   stride.green * ((t + scale.green * c.green) >> fraction_bits) +
                                   stride.blue * ((t + scale.blue * c.blue) >> fraction_bits);
        row[i] = static_cast<std::uint8_t>(index & byte_max);
    }
    void put(std::uint8_t* row, int i, Gray g, unsigned t) const {
        put(row, i, Color{g.level, g.level, g.level, 0}, t);
    }
    void put(std::uint8_t* row, int i, Tone tone, unsigned) const { row[i] = tone.light ? light : dark; }
    void send(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const& a,
              ZK_DCI_Point const& b, int step, std::uint8_t const* data) const {
        renderer->call<Id::draw_dci_index8_image>(rendition, &a, &b, step, data);
    }

private:
    ZK_Palette palette; // held for the call
    bool has_cube = false;
    std::int64_t first = 0;
    // Strides count palette entries per cube level, while scales are in 16.16.
    Weights stride{}, scale{};
    std::uint8_t light = 0, dark = 0;
};

// Bits are gathered from the lowest up, then each byte is inverted for dark-set formats and reversed for
// formats that start at the highest bit.
class Bitonal_Writer {
public:
    static constexpr int stack = one_byte_stack;
    Bitonal_Writer(ZK_Renderer_Data const* renderer, int resolution)
        : format(options(renderer).bitonal_format()), weights(weights_of(unit / (resolution - 1))),
          gray_scale(unit / (resolution - 1)) {}
    bool usable() const { return true; }
    static std::int64_t row_bytes(int width, int height) {
        std::int64_t const bytes = (std::int64_t{width} + 7) / 8;
        // Only blocks of several rows are padded: 33 pixels take 5 bytes as a single row and 8 per
        // row in a taller block.
        return height > 1 ? (bytes + bit_row_alignment - 1) & ~std::int64_t{bit_row_alignment - 1} : bytes;
    }
    // put sets bits for light pixels and writes nothing for dark ones, so the row must be zero
    // first.
    void start_row(std::uint8_t* row, int width) const { std::fill_n(row, (std::int64_t{width} + 7) / 8, 0); }
    void finish_row(std::uint8_t* row, int width) const {
        // Covers the bytes that hold pixels, not the padding, and has to run after the row's last
        // put. Light pixels 0 and 1 leave 0x03; set_is_dark turns that into 0xFC, and
        // high_bit_first then into 0x3F.
        for (std::int64_t k = 0; k < (std::int64_t{width} + 7) / 8; ++k) {
            std::uint8_t byte = row[k];
            if (format.has(ZK_Bitonal_Format::set_is_dark))
                byte = static_cast<std::uint8_t>(~byte);
            if (format.has(ZK_Bitonal_Format::high_bit_first))
                byte = SHARED.bit_reverse[byte];
            row[k] = byte;
        }
    }
    void put(std::uint8_t* row, int i, Color c, unsigned t) const {
        set(row, i, weights.red * c.red + weights.green * c.green + weights.blue * c.blue + t >= unit);
    }
    // Light where the scaled level and the threshold together reach 1.0. Level 128 of 256 gives
    // 257 * 128 = 32896, so thresholds from 32640 up make the pixel light.
    void put(std::uint8_t* row, int i, Gray g, unsigned t) const { set(row, i, gray_scale * g.level + t >= unit); }
    void send(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const& a,
              ZK_DCI_Point const& b, int step, std::uint8_t const* data) const {
        renderer->call<Id::draw_dci_bitonal_image>(rendition, &a, &b, step, data, &format);
    }

private:
    static void set(std::uint8_t* row, int i, bool light) {
        if (light)
            row[i / 8] = static_cast<std::uint8_t>(row[i / 8] | 1U << (i % 8));
    }

    ZK_Bitonal_Format format;
    Weights weights;
    std::int64_t gray_scale;
};

} // namespace zorvi::detail::row_conversion
