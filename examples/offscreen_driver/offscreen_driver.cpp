// A driver that keeps its frame in memory: the least a device must do to show what the library draws. It takes over
// the row image action of its colour system ("Color System": RGB32, mapped, Gray8, bitonal or CMYK32), which writes
// rows of pixels into the frame, and the two clears. Every other action keeps its standard routine, which ends in
// those. The frame holds what the device's pixels look like, so that every colour system can be shown the same way.

#include "offscreen_driver.h"

#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/numeric.h>
#include <zorvi/raster/pen_fill.h>
#include <zorvi/render/palette.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/standard_routines.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OFFSCREEN_WIDE_ROWS 1
#endif

#if defined(_WIN32)
#define OFFSCREEN_EXPORT extern "C" __declspec(dllexport)
#else
#define OFFSCREEN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

constexpr int depth_bits = 24;
constexpr std::uint32_t farthest = std::numeric_limits<std::uint32_t>::max();
constexpr int channel_max = 255;
constexpr ZK_Int_RGB cube_levels{6, 6, 6}; // the colour cube given to a mapped device without one
constexpr int bits_per_byte = 8;
constexpr int top_bit = 7;
constexpr int pen_width = 3;   // of the plotter's pen, in pixels
constexpr int pen_spacing = 2; // pen widths between the lines of a hatch

// A level out of `levels` as a byte.
std::uint8_t byte_of(std::int64_t level, std::int64_t levels) {
    if (levels < 2)
        return 0;
    std::int64_t const top = levels - 1;
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(level, 0, top) * channel_max / top);
}

// The pixels of a row as the rasterizers send them, whose depth test may take eight columns at a time.
struct Row_Pixels {
    ZK_RGB32 const* pixels;
    ZK_RGB32 operator()(std::int64_t i) const { return pixels[i]; }
};

// The depths along a row in 32.32 fixed point, from `at`, one `step` a column: column j of a row of n columns from z0
// towards z1 lies floor(j |z1 - z0| / n) from z0. Along rows of up to 2^16 columns that quotient is the whole part of
// j ceil(|z1 - z0| 2^32 / n) / 2^32, since what the rounding up adds stays below 1 / n and never carries the quotient
// to the next integer. A falling row starts just below z0 + 1, so that its whole part falls as the quotient rises.
// The sums wrap in unsigned arithmetic, but every depth they stand for is an int.
struct Fixed_Depths {
    static constexpr std::int64_t most_columns = std::int64_t{1} << 16;
    static constexpr int fraction_bits = 32;
    std::uint64_t at, step;

    // From column `first` of a row of `columns` that starts at x0. Kept out of line, so that the scalar test of short
    // rows, in the same function as the call, does not make room for it.
    [[gnu::noinline]] Fixed_Depths(std::int64_t x0, std::int64_t columns, int z0, int z1, std::int64_t first) {
        std::int64_t const span = std::int64_t{z1} - z0;
        bool const falling = span < 0;
        std::uint64_t const scaled = static_cast<std::uint64_t>(falling ? -span : span) << fraction_bits;
        auto const n = static_cast<std::uint64_t>(columns);
        std::uint64_t const rise = scaled / n + static_cast<std::uint64_t>(scaled % n != 0);
        step = falling ? 0 - rise : rise;
        std::uint64_t const below_next = falling ? (std::uint64_t{1} << fraction_bits) - 1 : 0;
        at = (static_cast<std::uint64_t>(z0) << fraction_bits) + below_next +
             step * static_cast<std::uint64_t>(first - x0);
    }
};

constexpr int wide_lanes = 8; // columns of a row tested at once where the processor can

#if OFFSCREEN_WIDE_ROWS
bool has_wide_rows() { return __builtin_cpu_supports("avx2"); }

// The depth test of `count` columns, compiled for the instructions that take eight at a time and chosen where the
// processor has them: each column below 0 is held at 0, and is kept, with its pixel from `given`, where it is not
// farther than `held`. A plain loop, which the compiler runs eight columns a step.
[[gnu::target("avx2")]] void test_depths_wide(std::uint32_t* held, ZK_RGB32* out, ZK_RGB32 const* given,
                                              std::int64_t count, Fixed_Depths const& depths) {
    std::uint64_t const at = depths.at, step = depths.step;
    for (std::int64_t i = 0; i < count; ++i) {
        auto const z =
            static_cast<std::int32_t>((at + step * static_cast<std::uint64_t>(i)) >> Fixed_Depths::fraction_bits);
        auto const d = static_cast<std::uint32_t>(std::max(z, 0));
        std::uint32_t const kept = held[i];
        std::uint32_t shown = 0, put = 0;
        std::memcpy(&shown, out + i, sizeof shown);
        std::memcpy(&put, given + i, sizeof put);
        bool const nearer = d <= kept;
        held[i] = nearer ? d : kept;
        std::uint32_t const word = nearer ? put : shown;
        std::memcpy(out + i, &word, sizeof word);
    }
}
#else
bool has_wide_rows() { return false; }
void test_depths_wide(std::uint32_t*, ZK_RGB32*, ZK_RGB32 const*, std::int64_t, Fixed_Depths const&) {}
#endif

// The rows that primitives send land a frame row apart, each in a page of its own when pages are small: a frame on
// large pages keeps the processor's page lookups few. Where the system has none, the hint changes nothing. Small
// frames, which would round up to a whole large page, take the plain allocator.
template <class T> struct Frame_Allocator {
    using value_type = T;
    static constexpr std::size_t large_page = std::size_t{1} << 21;

    Frame_Allocator() = default;
    template <class U> Frame_Allocator(Frame_Allocator<U> const&) noexcept {}

    static bool large(std::size_t n) { return n >= large_page / sizeof(T); }

    T* allocate(std::size_t n) {
        if (!large(n))
            return std::allocator<T>{}.allocate(n);
        if (n > (std::numeric_limits<std::size_t>::max() - large_page) / sizeof(T))
            throw std::bad_alloc();
        std::size_t const bytes = (n * sizeof(T) + large_page - 1) / large_page * large_page;
        void* const room = ::operator new (bytes, std::align_val_t{large_page});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(room, bytes, MADV_HUGEPAGE);
#endif
        return static_cast<T*>(room);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (!large(n))
            std::allocator<T>{}.deallocate(p, n);
        else
            ::operator delete (p, std::align_val_t{large_page});
    }
    template <class U> bool operator==(Frame_Allocator<U> const&) const noexcept { return true; }
};

template <class T> using Frame_Vector = std::vector<T, Frame_Allocator<T>>;

class Offscreen_Device final : public ZK_Device_Data {
public:
    // A plotter draws lines with a square pen and covers polygons and triangle strips with its strokes.
    Offscreen_Device(int frame_width, int frame_height, bool with_depth, bool plotter)
        : width(frame_width), height(frame_height),
          pixels(std::size_t(frame_width) * std::size_t(frame_height), ZK_RGB32(255, 255, 255)),
          bottom_row(pixels.data() + std::size_t(frame_height - 1) * std::size_t(frame_width)) {
        // The frame's options go into the defaults too, which establishing this device, or a renderer layered on it,
        // starts from again.
        for (ZK_Renderer_Options* options : {&default_renderer_options, &current_renderer_options}) {
            options->set_window_origin({0, 0});
            options->set_window_size({frame_width, frame_height});
            options->set_color_system(ZK_Color_System::rgb32);
            if (with_depth)
                options->set_buffer_depth(depth_bits);
        }
        if (with_depth)
            depth.assign(pixels.size(), farthest);
        remember_pixel_form();
        set_action<ZK_Action_Id::draw_dci_rgb32_image>(with_depth ? draw_depth_rows : draw_rows);
        set_action<ZK_Action_Id::draw_dci_index8_image>(draw_index8_rows);
        set_action<ZK_Action_Id::draw_dci_gray8_image>(draw_gray8_rows);
        set_action<ZK_Action_Id::draw_dci_bitonal_image>(draw_bitonal_rows);
        set_action<ZK_Action_Id::draw_dci_cmyk32_image>(draw_cmyk32_rows);
        set_action<ZK_Action_Id::clear_drawing_buffer>(clear_frame);
        set_action<ZK_Action_Id::clear_z_buffer>(clear_depth);
        if (plotter) {
            set_action<ZK_Action_Id::draw_2di_polyline>(pen_polyline);
            set_action<ZK_Action_Id::draw_2di_polygon>(pen_polygon);
            set_action<ZK_Action_Id::draw_2di_polytriangle>(pen_polytriangle);
        }
    }

    // The form of this frame's pixels, read again whenever the options may have changed.
    int establish_configuration() override {
        remember_pixel_form();
        return 0;
    }
    void begin_picture(ZK_Document_Info*) override {}
    void end_picture() override {}
    void update(ZK_Int_Rectangle const&) override {}
    void realize_palette() override {}

    int const width;
    int const height;
    Frame_Vector<ZK_RGB32> pixels; // row 0 is the top row of the window
    ZK_RGB32* const bottom_row;    // where row y of the window is bottom_row - y * width
    Frame_Vector<std::uint32_t> depth;
    ZK_Packing packing_order;
    int color_resolution = 0;
    ZK_Color_System color_system = ZK_Color_System::rgb32;
    ZK_Bitonal_Format bitonal_format;
    bool copies_rows = false; // RGB32 rows without depth: copied as they stand when their form is the frame's
    // Rows of more pixels than this are tested a group of eight columns at a time; along shorter ones the scalar test
    // costs less than setting up the wide one. Without the instructions for it, no row is.
    std::int64_t const wide_row = has_wide_rows() ? wide_lanes : std::numeric_limits<std::int64_t>::max();

private:
    static Offscreen_Device& of(ZK_Renderer_Data const* renderer) {
        return const_cast<Offscreen_Device&>(static_cast<Offscreen_Device const&>(*renderer));
    }

    // A mapped device without a colour cube gets one, which the library's conversions need.
    void remember_pixel_form() {
        packing_order = current_renderer_options.packing_order();
        color_resolution = current_renderer_options.color_resolution();
        color_system = current_renderer_options.color_system();
        bitonal_format = current_renderer_options.bitonal_format();
        copies_rows = color_system == ZK_Color_System::rgb32 && depth.empty();
        if (color_system == ZK_Color_System::mapped && !current_renderer_options.palette()->cube) {
            ZK_Palette cubed;
            if (cubed.install(ZK_Color_Cube(cube_levels)))
                current_renderer_options.set_palette(cubed);
        }
    }

    static bool clipped(ZK_Rendition const* rendition) {
        return static_cast<bool>((*rendition)->transform->complex_clip);
    }

    bool native(ZK_Rendition const* rendition, int resolution, ZK_Packing const& packing) const {
        return color_system == ZK_Color_System::rgb32 && packing == packing_order && resolution == color_resolution &&
               !clipped(rendition);
    }

    // How a pixel of this device looks.
    ZK_RGB32 shown_gray(std::int64_t level, std::int64_t levels) const {
        std::uint8_t const v = byte_of(level, levels);
        return ZK_RGB32(v, v, v);
    }
    ZK_RGB32 shown_tone(bool set) const {
        bool const dark = set == bitonal_format.has(ZK_Bitonal_Format::set_is_dark);
        return dark ? ZK_RGB32(0, 0, 0) : ZK_RGB32(channel_max, channel_max, channel_max);
    }
    static ZK_RGB32 shown_ink(ZK_CMYK32 const& ink, int levels) {
        std::int64_t const magnitude = std::abs(std::int64_t{levels});
        auto const light = [&](std::uint8_t channel) {
            return byte_of(magnitude - 1 - std::int64_t{channel} - ink.black, magnitude);
        };
        return ZK_RGB32(light(ink.cyan), light(ink.magenta), light(ink.yellow));
    }

    // How a colour given to a clear looks on this device: its nearest palette entry, its grey level (by the weights
    // 5/16, 8/16 and 3/16) or its tone, or each channel at the device's levels.
    ZK_RGB32 shown(ZK_RGB32 const& color) const {
        std::int64_t const gray =
            (5 * std::int64_t{color.red} + 8 * std::int64_t{color.green} + 3 * std::int64_t{color.blue}) / 16;
        std::int64_t const levels = std::abs(std::int64_t{color_resolution});
        auto const quantized = [&](std::uint8_t channel) {
            return levels < 2 ? channel : byte_of((channel * (levels - 1) + channel_max / 2) / channel_max, levels);
        };
        switch (color_system) {
        case ZK_Color_System::mapped: {
            ZK_Palette const held = current_renderer_options.palette();
            ZK_RGB32 const c = held->entries[std::clamp(held.closest_match(color, false), 0, channel_max)].color;
            return ZK_RGB32(c.red, c.green, c.blue);
        }
        case ZK_Color_System::gray8:
            return ZK_RGB32(quantized(std::uint8_t(gray)), quantized(std::uint8_t(gray)),
                            quantized(std::uint8_t(gray)));
        case ZK_Color_System::bitonal:
            return gray > channel_max / 2 ? ZK_RGB32(channel_max, channel_max, channel_max) : ZK_RGB32(0, 0, 0);
        case ZK_Color_System::rgb32: return color;
        case ZK_Color_System::cmyk32: break;
        }
        return ZK_RGB32(quantized(color.red), quantized(color.green), quantized(color.blue));
    }

    // Rows of any kind: `look(row, i)` tells how column i of a row looks. Under a clip region only the pieces of
    // each row inside it are drawn.
    template <class Pixel, class Look>
    void put_block(ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step, Pixel const* block,
                   Look const& look, ZK_Contour_Set const& region = ZK_Contour_Set()) {
        std::int64_t const columns = std::int64_t{second->x} - first->x + 1;
        if (columns < 1)
            return;
        for (int y = first->y, k = 0; y >= second->y; --y, ++k) {
            auto const* row = reinterpret_cast<Pixel const*>(reinterpret_cast<unsigned char const*>(block) +
                                                             std::int64_t{k} * row_step);
            auto const put = [&](std::int64_t from, std::int64_t to) {
                put_row(
                    first->x, y, columns, [&](std::int64_t i) { return look(row, i); }, first->z, second->z, from, to);
            };
            if (!region) {
                put(first->x, second->x);
                continue;
            }
            ZK_Contour_Set pieces;
            ZK_Point const ends[2] = {{float(first->x), float(y), 0}, {float(second->x), float(y), 0}};
            region.parts_inside(pieces, ZK_Contour_Set(2, ends, false));
            if (!pieces)
                continue;
            // The pieces come in the precision of the region.
            auto const column = [&](int i) {
                return pieces->points_d ? pieces->points_d[i].x : pieces->points ? double(pieces->points[i].x) : 0.0;
            };
            for (int c = 0, start = 0; c < pieces->contour_count; start += pieces->counts[c], ++c) {
                if (pieces->counts[c] < 1)
                    continue;
                double const a = column(start);
                double const b = column(start + pieces->counts[c] - 1);
                put(zorvi::detail::round_to_pixel(std::min(a, b)), zorvi::detail::round_to_pixel(std::max(a, b)));
            }
        }
    }

    // A block from `first` (top left) to `second` (bottom right), `row_step` bytes a row. The depth runs along each
    // row from first.z to second.z, the depth of the column after the last; a pixel is kept where it is not farther
    // than what the frame holds.
    static void draw_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* first,
                          ZK_DCI_Point const* second, int row_step, ZK_RGB32 const* block, int resolution,
                          ZK_Packing const* packing) {
        Offscreen_Device& device = of(renderer);
        // Lines and triangles send one short row a call: that case is kept apart from the others, so that it costs
        // little more than the copy itself.
        if (first->y == second->y && device.copies_rows && resolution == device.color_resolution &&
            *packing == device.packing_order && !clipped(rendition)) [[likely]] {
            device.copy_row(first->x, second->x, first->y, block);
            return;
        }
        draw_other_rows(renderer, rendition, first, second, row_step, block, resolution, packing);
    }

    // The same for a frame with depth, whose one-row case is the depth test.
    static void draw_depth_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                                ZK_RGB32 const* block, int resolution, ZK_Packing const* packing) {
        Offscreen_Device& device = of(renderer);
        if (first->y == second->y && device.native(rendition, resolution, *packing)) [[likely]] {
            // Small triangles send rows of one pixel most of all, which need no stepping of depth.
            if (first->x == second->x) {
                device.put_pixel(first->x, first->y, first->z, block[0]);
                return;
            }
            std::int64_t const columns = std::int64_t{second->x} - first->x + 1;
            if (columns >= 1)
                device.put_row(first->x, first->y, columns, Row_Pixels{block}, first->z, second->z, first->x,
                               second->x);
            return;
        }
        draw_other_rows(renderer, rendition, first, second, row_step, block, resolution, packing);
    }

    [[gnu::noinline]] static void draw_other_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                                  ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                                                  ZK_RGB32 const* block, int resolution, ZK_Packing const* packing) {
        Offscreen_Device& device = of(renderer);
        if (!device.native(rendition, resolution, *packing)) {
            // The standard routine brings the block into this device's form and sends it back here.
            ZR_Standard_Draw_DCI_RGB32_Image(renderer, rendition, first, second, row_step, block, resolution, packing);
            return;
        }
        if (!device.depth.empty()) {
            device.put_block(first, second, row_step, block,
                             [](ZK_RGB32 const* row, std::int64_t i) { return row[i]; });
            return;
        }
        for (int y = first->y, k = 0; y >= second->y; --y, ++k)
            device.copy_row(first->x, second->x, y,
                            reinterpret_cast<ZK_RGB32 const*>(reinterpret_cast<unsigned char const*>(block) +
                                                              std::int64_t{k} * row_step));
    }

    // A row in the frame's own form and without depth, from column x0 to x1 of row y, is copied as it stands.
    static constexpr std::int64_t short_row = 4;
    static constexpr int rows_ahead = 4;
    std::uintptr_t const ahead_bytes = std::uintptr_t(rows_ahead) * std::uintptr_t(width) * sizeof(ZK_RGB32);
    void copy_row(std::int64_t x0, std::int64_t x1, int y, ZK_RGB32 const* row) {
        // One unsigned comparison keeps y within 0 to height - 1.
        if (static_cast<unsigned>(y) >= static_cast<unsigned>(height))
            return;
        std::int64_t const left = std::max<std::int64_t>(x0, 0);
        std::int64_t const right = std::min<std::int64_t>(x1 + 1, width);
        if (left >= right)
            return;
        ZK_RGB32 const* from = row + (left - x0);
        ZK_RGB32* to = bottom_row - std::ptrdiff_t{y} * width + left;
        // The rows of a primitive come in increasing y, mostly near the same columns: asking for the frame's memory
        // a few rows ahead lets it arrive while those rows are being made. A prefetch never faults, so near the top
        // of the frame it may ask for an address before it, which costs less than testing for those rows.
        __builtin_prefetch(reinterpret_cast<void const*>(reinterpret_cast<std::uintptr_t>(to) - ahead_bytes), 1);
        // Lines send rows of a pixel or two, for which a call to the block copy costs more than the copy.
        if (right - left <= short_row)
            for (std::int64_t i = 0; i < right - left; ++i)
                to[i] = from[i];
        else
            std::copy_n(from, right - left, to);
    }

    static void draw_index8_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                 ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                                 unsigned char const* block) {
        Offscreen_Device& device = of(renderer);
        if (device.color_system != ZK_Color_System::mapped || clipped(rendition)) {
            ZR_Standard_Draw_DCI_Index8_Image(renderer, rendition, first, second, row_step, block);
            return;
        }
        ZK_Palette const held = device.current_renderer_options.palette();
        device.put_block(first, second, row_step, block, [&](unsigned char const* row, std::int64_t i) {
            ZK_RGB32 const c = held->entries[row[i]].color;
            return ZK_RGB32(c.red, c.green, c.blue);
        });
    }

    static void draw_gray8_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                                unsigned char const* block, int resolution) {
        Offscreen_Device& device = of(renderer);
        if (device.color_system != ZK_Color_System::gray8 || resolution != device.color_resolution ||
            clipped(rendition)) {
            ZR_Standard_Draw_DCI_Gray8_Image(renderer, rendition, first, second, row_step, block, resolution);
            return;
        }
        device.put_block(first, second, row_step, block, [&](unsigned char const* row, std::int64_t i) {
            return device.shown_gray(row[i], resolution);
        });
    }

    static void draw_bitonal_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                  ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                                  unsigned char const* block, ZK_Bitonal_Format const* format) {
        Offscreen_Device& device = of(renderer);
        if (device.color_system != ZK_Color_System::bitonal || !(*format == device.bitonal_format) ||
            clipped(rendition)) {
            ZR_Standard_Draw_DCI_Bitonal_Image(renderer, rendition, first, second, row_step, block, format);
            return;
        }
        bool const high_first = format->has(ZK_Bitonal_Format::high_bit_first);
        device.put_block(first, second, row_step, block, [&](unsigned char const* row, std::int64_t i) {
            int const bit = int(i % bits_per_byte);
            return device.shown_tone((row[i / bits_per_byte] >> (high_first ? top_bit - bit : bit) & 1) != 0);
        });
    }

    // CMYK32 rows have no standard routine to bring them into another form or clip them, so this device clips them
    // itself.
    static void draw_cmyk32_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                 ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step,
                                 ZK_CMYK32 const* block, int resolution) {
        Offscreen_Device& device = of(renderer);
        if (device.color_system != ZK_Color_System::cmyk32)
            return;
        device.put_block(
            first, second, row_step, block,
            [&](ZK_CMYK32 const* row, std::int64_t i) { return shown_ink(row[i], resolution); },
            (*rendition)->transform->complex_clip);
    }

    // Column i of the row takes the depth z0 + (z1 - z0) i / columns, truncated, stepped without a division.
    // Only the columns from `from` to `to` are drawn.
    template <class Look>
    void put_row(std::int64_t x0, int y, std::int64_t columns, Look const& row, int z0, int z1, std::int64_t from,
                 std::int64_t to) {
        if (y < 0 || y >= height)
            return;
        std::int64_t const first = std::max(std::max(x0, from), std::int64_t{0});
        std::int64_t const last = std::min(std::min(x0 + columns, to + 1), std::int64_t{width});
        if (first >= last)
            return;
        std::size_t const top_row = std::size_t(height - 1 - y) * std::size_t(width);
        ZK_RGB32* const out = pixels.data() + top_row;
        if (depth.empty()) {
            for (std::int64_t x = first; x < last; ++x)
                out[x] = row(x - x0);
            return;
        }
        std::uint32_t* const held = depth.data() + top_row;
        ask_ahead(held + first, out + first, y);
        if constexpr (std::is_same_v<Look, Row_Pixels>) {
            if (last - first > wide_row && columns <= Fixed_Depths::most_columns) {
                test_depths_wide(held + first, out + first, row.pixels + (first - x0), last - first,
                                 Fixed_Depths(x0, columns, z0, z1, first));
                return;
            }
        }
        std::int64_t const span = std::int64_t{z1} - z0;
        std::int64_t const magnitude = span < 0 ? -span : span;
        std::int64_t const sign = span < 0 ? -1 : 1;
        // A division costs more than the rest of a short row, so rows skip those they do not need: a row of one
        // pixel is never stepped, rows of two and four shift, and a row that the frame does not cut on the left
        // starts at z0.
        std::int64_t step = 0;
        std::int64_t carry = 0;
        switch (columns) {
        case 1: break;
        case 2:
            step = magnitude >> 1;
            carry = magnitude & 1;
            break;
        case 4:
            step = magnitude >> 2;
            carry = magnitude & 3;
            break;
        default:
            step = magnitude / columns;
            carry = magnitude % columns;
            break;
        }
        // The depths lie from z0 towards z1, never past it: only those below 0 are held in.
        std::int64_t z = z0 + (first > x0 ? sign * (magnitude * (first - x0) / columns) : 0);
        std::int64_t remainder = first > x0 ? magnitude * (first - x0) % columns : 0;
        std::int64_t const signed_step = sign * step;
        for (std::int64_t x = first; x < last; ++x) {
            keep_nearer(held[x], out[x], z, row(x - x0));
            // The carry is taken by a mask: along short rows a branch for it is mispredicted too often.
            z += signed_step;
            remainder += carry;
            std::int64_t const over = -static_cast<std::int64_t>(remainder >= columns);
            z += sign & over;
            remainder -= columns & over;
        }
    }

    // As for a copied row, the depths and pixels a few rows ahead are asked for while this one is tested. Inlined
    // by force: left a function of its own, it has no effect that the compiler sees, and its calls are dropped.
    [[gnu::always_inline]] void ask_ahead(std::uint32_t const* held, ZK_RGB32 const* out, int y) const {
        if (y + rows_ahead < height) {
            __builtin_prefetch(held - rows_ahead * std::int64_t{width}, 1);
            __builtin_prefetch(out - rows_ahead * std::int64_t{width}, 1);
        }
    }

    // A pixel at depth z, below 0 taken as 0, is kept where it is not farther than what the frame holds. Both are
    // written back either way, so that the test is a choice of values and not a branch: along rows of a few pixels
    // the branch cost more than the stores.
    static void keep_nearer(std::uint32_t& held, ZK_RGB32& out, std::int64_t z, ZK_RGB32 const& color) {
        auto const d = static_cast<std::uint32_t>(std::max<std::int64_t>(z, 0));
        std::uint32_t const kept = held;
        ZK_RGB32 const shown = out;
        bool const nearer = d <= kept;
        held = nearer ? d : kept;
        out = nearer ? color : shown;
    }

    // A row of one pixel in a frame with depth, at depth z.
    void put_pixel(int x, int y, int z, ZK_RGB32 const& color) {
        if (x < 0 || x >= width || y < 0 || y >= height)
            return;
        std::size_t const at = std::size_t(height - 1 - y) * std::size_t(width) + std::size_t(x);
        ask_ahead(depth.data() + at, pixels.data() + at, y);
        keep_nearer(depth[at], pixels[at], z, color);
    }

    // Each segment is stepped along its longer axis; the pen, a square of pen_width pixels about each step, leaves the
    // rendition's colour in the frame without a depth test.
    static void pen_polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                             ZK_DCI_Point const* points) {
        Offscreen_Device& device = of(renderer);
        ZK_RGB32 const ink = device.shown((*rendition)->color->front_color.rgb);
        for (int i = 0; i + 1 < count; ++i)
            device.pen_segment(points[i], points[i + 1], ink);
        if (count == 1)
            device.pen_segment(points[0], points[0], ink);
    }

    void pen_segment(ZK_DCI_Point const& a, ZK_DCI_Point const& b, ZK_RGB32 const& ink) {
        std::int64_t const dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
        std::int64_t const steps = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
        std::int64_t const limit = std::int64_t{width} + height;
        if (steps > limit * limit)
            return; // a segment that long lies mostly outside; the frame is not worth stepping through
        // The nearest pixel to each step, halves rounded up.
        auto const nearest = [&](std::int64_t from, std::int64_t delta, std::int64_t k) {
            return steps == 0 ? from : from + zorvi::detail::floor_divide(2 * delta * k + steps, 2 * steps);
        };
        for (std::int64_t k = 0; k <= steps; ++k) {
            std::int64_t const x = nearest(a.x, dx, k);
            std::int64_t const y = nearest(a.y, dy, k);
            pen_dot(x, y, ink);
        }
    }

    void pen_dot(std::int64_t x, std::int64_t y, ZK_RGB32 const& ink) {
        std::int64_t const x0 = std::max<std::int64_t>(x - (pen_width - 1) / 2, 0);
        std::int64_t const x1 = std::min<std::int64_t>(x + pen_width / 2, width - 1);
        std::int64_t const y0 = std::max<std::int64_t>(y - (pen_width - 1) / 2, 0);
        std::int64_t const y1 = std::min<std::int64_t>(y + pen_width / 2, height - 1);
        for (std::int64_t row = y0; row <= y1; ++row)
            for (std::int64_t column = x0; column <= x1; ++column)
                pixels[std::size_t(height - 1 - row) * std::size_t(width) + std::size_t(column)] = ink;
    }

    // The area is drawn in `color` when one is given; the pen keeps half its width inside the outline.
    static void pen_polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                            ZK_DCI_Point const* points, ZK_RGB32 const* color) {
        ZK_Rendition colored = *rendition;
        if (color)
            colored.set_color(*color, false);
        ZR_Fill_2DI_Polygon(renderer, &colored, count, points, pen_width, pen_spacing, true, true);
    }

    static void pen_polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                 ZK_DCI_Point const* points) {
        ZR_Fill_2DI_Polytriangle(renderer, rendition, count, points, pen_width, pen_spacing, true);
    }

    static void clear_frame(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition) {
        Offscreen_Device& device = of(renderer);
        std::fill(device.pixels.begin(), device.pixels.end(), device.shown((*rendition)->color->background_color.rgb));
    }

    static void clear_depth(ZK_Renderer_Data const* renderer, ZK_Rendition const*) {
        Offscreen_Device& device = of(renderer);
        std::fill(device.depth.begin(), device.depth.end(), farthest);
    }
};

} // namespace

OFFSCREEN_EXPORT ZK_Device_Data* zorvi_offscreen_create(int width, int height, bool depth) {
    if (width <= 0 || height <= 0)
        return nullptr;
    return new Offscreen_Device(width, height, depth, false);
}

OFFSCREEN_EXPORT ZK_Device_Data* zorvi_offscreen_create_plotter(int width, int height, bool depth) {
    if (width <= 0 || height <= 0)
        return nullptr;
    return new Offscreen_Device(width, height, depth, true);
}

OFFSCREEN_EXPORT ZK_RGB32 const* zorvi_offscreen_pixels(ZK_Device_Data const* device) {
    return static_cast<Offscreen_Device const*>(device)->pixels.data();
}
