#include <zorvi/core/scratch_array.h>
#include <zorvi/core/shared_tables.h>
#include <zorvi/draw_dc/image.h>
#include <zorvi/math/numeric.h>
#include <zorvi/render/palette.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/renderer_options.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// One row converter serves every pair of pixel kinds. A reader turns a source pixel into a colour, a grey level or a
// light or dark tone; a writer turns that, with the ordered-dither threshold of the pixel's device position, into a
// pixel of the device's kind and sends the converted block to the device's image action. Every requantisation
// adds the threshold before a ">> 16", so that the mean over an 8 x 8 tile is the true level.

namespace {

using Id = ZK_Action_Id;
using zorvi::detail::to_int;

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
constexpr float blue_weight = 0.1875F;

ZK_Renderer_Options const& options(ZK_Renderer_Data const* renderer) { return renderer->current_renderer_options; }

std::uint8_t to_byte(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, byte_max)); }

unsigned threshold_at(std::int64_t x, std::int64_t y) {
    constexpr int size = Zorvi_Shared::dither_size;
    return SHARED.dither_thresholds[(y & (size - 1)) * size + (x & (size - 1))];
}

// What a reader gives.
struct Color {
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
    Color read(std::int64_t row_offset, int i) const {
        std::uint8_t const* p = pixels + row_offset + std::int64_t{i} * 4;
        return {p[packing.red_byte()], p[packing.green_byte()], p[packing.blue_byte()], p[packing.alpha_byte()]};
    }
    bool transparent(std::int64_t row_offset, int i) const { return read(row_offset, i).alpha == 0; }

    std::uint8_t const* pixels;
    ZK_Packing packing;
    int resolution;
};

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
        int const bit = format.has(ZK_Bitonal_Format::high_bit_first) ? 7 - i % 8 : i % 8;
        bool const set = (pixels[row_offset + i / 8] >> bit & 1) != 0;
        return {set != format.has(ZK_Bitonal_Format::set_is_dark)};
    }
    bool transparent(std::int64_t, int) const { return false; }

    unsigned char const* pixels;
    ZK_Bitonal_Format format;
    int resolution = 2;
};

// ----- writers

// Scale from `resolution` levels to the levels of `device_levels`, in 16.16.
std::int64_t scale_to(int device_levels, int resolution) {
    return ((std::int64_t{device_levels} << fraction_bits) - unit) / (resolution - 1);
}

struct Weights {
    std::int64_t red, green, blue;
};
Weights weights_of(std::int64_t scale) {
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
            black = std::min({cyan, magenta, yellow});
            cyan = static_cast<std::uint8_t>(cyan - black);
            magenta = static_cast<std::uint8_t>(magenta - black);
            yellow = static_cast<std::uint8_t>(yellow - black);
        }
        store(row, i, {cyan, magenta, yellow, black});
    }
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
        return to_byte(((magnitude << fraction_bits) - scale * channel - t) >> fraction_bits);
    }
    static void store(std::uint8_t* row, int i, ZK_CMYK32 pixel) {
        std::uint8_t* p = row + std::int64_t{i} * 4;
        p[0] = pixel.cyan;
        p[1] = pixel.magenta;
        p[2] = pixel.yellow;
        p[3] = pixel.black;
    }

    int levels;
    std::int64_t magnitude;
    std::int64_t scale;
};

std::int64_t byte_row(int width, int) {
    return (std::int64_t{width} + byte_row_alignment - 1) & ~std::int64_t{byte_row_alignment - 1};
}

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
    bool usable(bool tones) const { return tones ? static_cast<bool>(palette) : has_cube; }
    static std::int64_t row_bytes(int width, int height) { return byte_row(width, height); }
    void start_row(std::uint8_t*, int) const {}
    void finish_row(std::uint8_t*, int) const {}
    void put(std::uint8_t* row, int i, Color c, unsigned t) const {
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
        return height > 1 ? (bytes + bit_row_alignment - 1) & ~std::int64_t{bit_row_alignment - 1} : bytes;
    }
    void start_row(std::uint8_t* row, int width) const { std::fill_n(row, (std::int64_t{width} + 7) / 8, 0); }
    void finish_row(std::uint8_t* row, int width) const {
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

// ----- the converter

struct Block {
    ZK_DCI_Point first, second;
    int width, height;
    int row_step;
};

bool block_of(ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step, Block& block) {
    std::int64_t const w = std::int64_t{second->x} - first->x + 1;
    std::int64_t const h = std::int64_t{first->y} - second->y + 1;
    if (w < 1 || h < 1 || w > INT32_MAX || h > INT32_MAX)
        return false;
    block = {*first, *second, static_cast<int>(w), static_cast<int>(h), row_step};
    return true;
}

// The depth at column x of a row whose ends carry the block's two depths.
int row_depth(Block const& block, int x) {
    int const z0 = block.first.z, z1 = block.second.z;
    if (z0 == z1 || block.width <= 1)
        return x == block.first.x ? z0 : z1;
    float const t = static_cast<float>(std::int64_t{x} - block.first.x) / static_cast<float>(block.width - 1);
    return to_int(static_cast<float>(z0) + t * (static_cast<float>(z1) - static_cast<float>(z0)));
}

template <class Writer> class Converted {
public:
    // A size past what can be counted asks for the most, which the memory hooks refuse.
    explicit Converted(Block const& block)
        : step(Writer::row_bytes(block.width, block.height)),
          room(block.height > PTRDIFF_MAX / step ? PTRDIFF_MAX : step * block.height) {}
    std::uint8_t* row(int k) { return room.data() + step * k; }
    int row_step() const { return static_cast<int>(step); }

private:
    std::int64_t step;
    ZK_Scratch_Array<std::uint8_t, Writer::stack> room;
};

template <class Reader, class Writer>
void convert(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, Block const& block, Reader const& reader,
             Writer const& writer) {
    Converted<Writer> out(block);
    for (int k = 0; k < block.height; ++k) {
        std::int64_t const offset = std::int64_t{k} * block.row_step;
        int const y = static_cast<int>(std::int64_t{block.first.y} - k);
        std::uint8_t* row = out.row(k);
        writer.start_row(row, block.width);
        for (int i = 0; i < block.width; ++i)
            writer.put(row, i, reader.read(offset, i), threshold_at(std::int64_t{block.first.x} + i, y));
        writer.finish_row(row, block.width);
    }
    writer.send(renderer, rendition, block.first, block.second, out.row_step(), out.row(0));
}

// Pixels of alpha 0 are left out. Whole rows without them go out together; a row with them goes out as the runs
// between them. The dither still follows every pixel's own position.
template <class Writer>
void convert_cutout(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, Block const& block,
                    RGB32_Reader const& reader, Writer const& writer) {
    Converted<Writer> out(block);
    int pending = 0;
    int top = block.first.y;
    auto send_pending = [&] {
        if (pending == 0)
            return;
        ZK_DCI_Point const a{block.first.x, top, block.first.z};
        ZK_DCI_Point const b{block.second.x, static_cast<int>(std::int64_t{top} - pending + 1), block.second.z};
        writer.send(renderer, rendition, a, b, out.row_step(), out.row(0));
        top = static_cast<int>(std::int64_t{top} - pending);
        pending = 0;
    };
    auto send_run = [&](std::uint8_t const* pixels, int from, int count) {
        if (count == 0)
            return;
        int const xa = static_cast<int>(std::int64_t{block.first.x} + from);
        int const xb = static_cast<int>(std::int64_t{xa} + count - 1);
        ZK_DCI_Point const a{xa, top, row_depth(block, xa)};
        ZK_DCI_Point const b{xb, top, row_depth(block, xb)};
        writer.send(renderer, rendition, a, b, out.row_step(), pixels);
    };
    for (int k = 0; k < block.height; ++k) {
        std::int64_t const offset = std::int64_t{k} * block.row_step;
        int const y = static_cast<int>(std::int64_t{block.first.y} - k);
        std::uint8_t* run = out.row(pending);
        int run_start = 0;
        bool cut = false;
        for (int i = 0; i < block.width; ++i) {
            if (reader.transparent(offset, i)) {
                if (!cut) {
                    cut = true;
                    send_pending();
                }
                send_run(run, run_start, i - run_start);
                run = out.row(0);
                run_start = i + 1;
                continue;
            }
            writer.put(run, i - run_start, reader.read(offset, i), threshold_at(std::int64_t{block.first.x} + i, y));
        }
        if (!cut) {
            ++pending;
            continue;
        }
        send_run(run, run_start, block.width - run_start);
        top = static_cast<int>(std::int64_t{top} - 1);
    }
    send_pending();
}

template <class Writer>
void from_rgb32(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* first,
                ZK_DCI_Point const* second, int row_step, ZK_RGB32 const* pixels, int resolution,
                ZK_Packing const* packing, bool cutout) {
    Block block;
    if (!pixels || !packing || resolution < 2 || !block_of(first, second, row_step, block))
        return;
    Writer const writer(renderer, resolution);
    bool usable;
    if constexpr (std::is_same_v<Writer, Index8_Writer>)
        usable = writer.usable(false);
    else
        usable = writer.usable();
    if (!usable)
        return;
    RGB32_Reader const reader(pixels, *packing, resolution);
    if (cutout)
        convert_cutout(renderer, rendition, block, reader, writer);
    else
        convert(renderer, rendition, block, reader, writer);
}

template <class Writer, class Reader>
void from_source(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* first,
                 ZK_DCI_Point const* second, int row_step, Reader const& reader) {
    Block block;
    if (!reader.pixels || reader.resolution < 2 || !block_of(first, second, row_step, block))
        return;
    Writer const writer(renderer, reader.resolution);
    bool usable;
    if constexpr (std::is_same_v<Writer, Index8_Writer>)
        usable = writer.usable(std::is_same_v<Reader, Bitonal_Reader>);
    else
        usable = writer.usable();
    if (usable)
        convert(renderer, rendition, block, reader, writer);
}

template <class Writer>
void from_index8(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* first,
                 ZK_DCI_Point const* second, int row_step, unsigned char const* pixels) {
    ZK_Palette const& palette = options(renderer).palette();
    if (!palette)
        return;
    from_source<Writer>(renderer, rendition, first, second, row_step, Index8_Reader(pixels, palette));
}

template <class Writer>
void from_gray8(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* first,
                ZK_DCI_Point const* second, int row_step, unsigned char const* pixels, int resolution) {
    from_source<Writer>(renderer, rendition, first, second, row_step, Gray8_Reader(pixels, resolution));
}

template <class Writer>
void from_bitonal(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* first,
                  ZK_DCI_Point const* second, int row_step, unsigned char const* pixels,
                  ZK_Bitonal_Format const* format) {
    if (!format)
        return;
    from_source<Writer>(renderer, rendition, first, second, row_step, Bitonal_Reader(pixels, *format));
}

} // namespace

void ZR_Convert_RGB32_To_Index8(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                ZK_DCI_Point const* b, int step, ZK_RGB32 const* p, int res, ZK_Packing const* pack) {
    from_rgb32<Index8_Writer>(r, n, a, b, step, p, res, pack, false);
}
void ZR_Convert_RGB32_To_Index8_Cutout(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                       ZK_DCI_Point const* b, int step, ZK_RGB32 const* p, int res,
                                       ZK_Packing const* pack) {
    from_rgb32<Index8_Writer>(r, n, a, b, step, p, res, pack, true);
}
void ZR_Convert_RGB32_To_Gray8(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                               ZK_DCI_Point const* b, int step, ZK_RGB32 const* p, int res, ZK_Packing const* pack) {
    from_rgb32<Gray8_Writer>(r, n, a, b, step, p, res, pack, false);
}
void ZR_Convert_RGB32_To_Gray8_Cutout(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                      ZK_DCI_Point const* b, int step, ZK_RGB32 const* p, int res,
                                      ZK_Packing const* pack) {
    from_rgb32<Gray8_Writer>(r, n, a, b, step, p, res, pack, true);
}
void ZR_Convert_RGB32_To_CMYK32(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                ZK_DCI_Point const* b, int step, ZK_RGB32 const* p, int res, ZK_Packing const* pack) {
    from_rgb32<CMYK32_Writer>(r, n, a, b, step, p, res, pack, false);
}
void ZR_Convert_RGB32_To_CMYK32_Cutout(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                       ZK_DCI_Point const* b, int step, ZK_RGB32 const* p, int res,
                                       ZK_Packing const* pack) {
    from_rgb32<CMYK32_Writer>(r, n, a, b, step, p, res, pack, true);
}
// One-bit devices have no cut-out: "Alpha Blending" does not reach this conversion.
void ZR_Convert_RGB32_To_Bitonal(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                 ZK_DCI_Point const* b, int step, ZK_RGB32 const* p, int res, ZK_Packing const* pack) {
    from_rgb32<Bitonal_Writer>(r, n, a, b, step, p, res, pack, false);
}

void ZR_Convert_Index8_To_RGB32(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                ZK_DCI_Point const* b, int step, unsigned char const* p) {
    from_index8<RGB32_Writer>(r, n, a, b, step, p);
}
void ZR_Convert_Index8_To_Gray8(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                ZK_DCI_Point const* b, int step, unsigned char const* p) {
    from_index8<Gray8_Writer>(r, n, a, b, step, p);
}
void ZR_Convert_Index8_To_Bitonal(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                  ZK_DCI_Point const* b, int step, unsigned char const* p) {
    from_index8<Bitonal_Writer>(r, n, a, b, step, p);
}
void ZR_Convert_Index8_To_CMYK32(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                 ZK_DCI_Point const* b, int step, unsigned char const* p) {
    from_index8<CMYK32_Writer>(r, n, a, b, step, p);
}

void ZR_Convert_Gray8_To_Index8(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                ZK_DCI_Point const* b, int step, unsigned char const* p, int res) {
    from_gray8<Index8_Writer>(r, n, a, b, step, p, res);
}
void ZR_Convert_Gray8_To_RGB32(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                               ZK_DCI_Point const* b, int step, unsigned char const* p, int res) {
    from_gray8<RGB32_Writer>(r, n, a, b, step, p, res);
}
void ZR_Convert_Gray8_To_Bitonal(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                 ZK_DCI_Point const* b, int step, unsigned char const* p, int res) {
    from_gray8<Bitonal_Writer>(r, n, a, b, step, p, res);
}
void ZR_Convert_Gray8_To_CMYK32(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                ZK_DCI_Point const* b, int step, unsigned char const* p, int res) {
    from_gray8<CMYK32_Writer>(r, n, a, b, step, p, res);
}

void ZR_Convert_Bitonal_To_Index8(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                  ZK_DCI_Point const* b, int step, unsigned char const* p, ZK_Bitonal_Format const* f) {
    from_bitonal<Index8_Writer>(r, n, a, b, step, p, f);
}
void ZR_Convert_Bitonal_To_RGB32(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                 ZK_DCI_Point const* b, int step, unsigned char const* p, ZK_Bitonal_Format const* f) {
    from_bitonal<RGB32_Writer>(r, n, a, b, step, p, f);
}
void ZR_Convert_Bitonal_To_Gray8(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                 ZK_DCI_Point const* b, int step, unsigned char const* p, ZK_Bitonal_Format const* f) {
    from_bitonal<Gray8_Writer>(r, n, a, b, step, p, f);
}
void ZR_Convert_Bitonal_To_CMYK32(ZK_Renderer_Data const* r, ZK_Rendition const* n, ZK_DCI_Point const* a,
                                  ZK_DCI_Point const* b, int step, unsigned char const* p, ZK_Bitonal_Format const* f) {
    from_bitonal<CMYK32_Writer>(r, n, a, b, step, p, f);
}
