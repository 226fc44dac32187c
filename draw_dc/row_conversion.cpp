/*
 * Converts rectangular blocks of RGB, palette-index, gray and bitonal pixels to a device's pixel
 * kind and sends them to the renderer. The ZR_Convert entry points at the end only pick a reader,
 * a writer and the cut-out flag; from_rgb32 and from_source then check the arguments, work out the
 * Block and ask the writer whether it is usable before a buffer is made. From there convert fills
 * one buffer and sends it once, while convert_cutout may send several pieces from a buffer that it
 * reuses. A block that fails a check is dropped without a report.
 */
#include "draw_dc/pixel_codecs.h"

#include <zorvi/core/scratch_array.h>
#include <zorvi/draw_dc/image.h>

#include <algorithm>
#include <cstdint>
#include <type_traits>

// One row converter serves every pair of pixel kinds: it reads each source pixel, writes it in the device's kind with
// the ordered-dither threshold of its device position, and sends the block on. Every requantisation adds the
// threshold before a ">> 16", so that the mean over an 8 x 8 tile is the true level.

namespace {

using namespace zorvi::detail::row_conversion;
using zorvi::detail::to_int;

// ----- the converter

struct Block {
    // Both corners are inclusive: first has the smallest x and the largest y, second the largest x
    // and the smallest y, so y falls as the row index grows.
    ZK_DCI_Point first, second;
    int width, height;
    // Distance between two source rows, in the unit of the offset handed to the reader; the
    // converted rows have a step of their own in Converted.
    int row_step;
};

// Fills the block from its inclusive corners, or returns false and leaves it unset when a side is
// empty or does not fit an int. Corners (10, 20) and (13, 18) give width 13 - 10 + 1 = 4 and
// height 20 - 18 + 1 = 3. The sums are made in 64 bits because the difference of two ints can
// overflow an int. Both pointers are dereferenced and must not be null.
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
    // This also keeps a width of 1 away from the division by width - 1 below; its single column
    // then takes z0.
    if (z0 == z1 || block.width <= 1)
        return x == block.first.x ? z0 : z1;
    // With depths 100 and 200 and a width of 5, the second column has t = 1 / 4 and gets depth
    // 125.
    float const t = static_cast<float>(std::int64_t{x} - block.first.x) / static_cast<float>(block.width - 1);
    return to_int(static_cast<float>(z0) + t * (static_cast<float>(z1) - static_cast<float>(z0)));
}

// Owns the converted rows of one block, packed one after another at the writer's row size. The
// rows live as long as this object, so whatever is sent from them must be sent before it goes out
// of scope.
template <class Writer> class Converted {
public:
    // A size past what can be counted asks for the most, which the memory hooks refuse.
    explicit Converted(Block const& block)
        : step(Writer::row_bytes(block.width, block.height)),
          room(block.height > PTRDIFF_MAX / step ? PTRDIFF_MAX : step * block.height) {}
    std::uint8_t* row(int k) { return room.data() + step * k; }
    int row_step() const { return static_cast<int>(step); }

private:
    // Must stay declared before room: members are initialised in declaration order, and the size
    // of room is computed from step.
    std::int64_t step;
    ZK_Scratch_Array<std::uint8_t, Writer::stack> room;
};

// Converts the whole block into one buffer and sends it in a single call, with the block's own
// corners. Each row is bracketed by start_row and finish_row, so a writer can prepare the row
// before the first put and complete it after the last one.
template <class Reader, class Writer>
void convert(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, Block const& block, Reader const& reader,
             Writer const& writer) {
    Converted<Writer> out(block);
    for (int k = 0; k < block.height; ++k) {
        // Widened before the multiplication, since a row index times the step can exceed an int in
        // a large block.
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
    // Room for the full height, as in the worst case no row is cut and all of them wait here until
    // the end.
    Converted<Writer> out(block);
    // Count of uncut rows waiting in buffer rows 0 to pending - 1. At the start of each source
    // row, top - pending is that row's device y; the steps below keep this true.
    int pending = 0;
    // Device y of the first waiting row, or of the current row when none waits.
    int top = block.first.y;
    auto send_pending = [&] {
        if (pending == 0)
            return;
        ZK_DCI_Point const a{block.first.x, top, block.first.z};
        // With top 20 and 3 rows waiting, the piece covers y 20 down to 18, and top then moves on
        // to 17, the row being converted.
        ZK_DCI_Point const b{block.second.x, static_cast<int>(std::int64_t{top} - pending + 1), block.second.z};
        writer.send(renderer, rendition, a, b, out.row_step(), out.row(0));
        top = static_cast<int>(std::int64_t{top} - pending);
        pending = 0;
    };
    // Sends `count` pixels of the current row, starting at column `from`. It places them at top,
    // so the waiting rows must have been sent first. Empty runs, from neighbouring transparent
    // pixels or ones at the row's ends, are skipped here.
    auto send_run = [&](std::uint8_t const* pixels, int from, int count) {
        if (count == 0)
            return;
        int const xa = static_cast<int>(std::int64_t{block.first.x} + from);
        int const xb = static_cast<int>(std::int64_t{xa} + count - 1);
        // A run may begin and end inside the block, so its end depths are interpolated; whole rows
        // can use the corner depths as they are.
        ZK_DCI_Point const a{xa, top, row_depth(block, xa)};
        ZK_DCI_Point const b{xb, top, row_depth(block, xb)};
        writer.send(renderer, rendition, a, b, out.row_step(), pixels);
    };
    for (int k = 0; k < block.height; ++k) {
        std::int64_t const offset = std::int64_t{k} * block.row_step;
        int const y = static_cast<int>(std::int64_t{block.first.y} - k);
        // The row is written behind the waiting ones, because it is not yet known whether it will
        // join them.
        std::uint8_t* run = out.row(pending);
        int run_start = 0;
        bool cut = false;
        for (int i = 0; i < block.width; ++i) {
            if (reader.transparent(offset, i)) {
                if (!cut) {
                    cut = true;
                    // Done once, at the first transparent pixel of the row. It moves top to this
                    // row and frees buffer row 0 for later runs; the pixels already converted for
                    // this row lie beyond the sent rows and stay intact.
                    send_pending();
                }
                // In a row of 6 with pixel 2 transparent, this sends columns 0 and 1, run_start
                // becomes 3, and the send after the loop covers the 3 columns from 3 to 5.
                send_run(run, run_start, i - run_start);
                // Later runs overwrite buffer row 0, which relies on the writer being done with
                // the pixels when send returns.
                run = out.row(0);
                run_start = i + 1;
                continue;
            }
            // The pixel is stored relative to its run, so that each run starts at the front of its
            // buffer row, but the threshold uses the column in the block; otherwise the dither
            // pattern would shift after each gap.
            writer.put(run, i - run_start, reader.read(offset, i), threshold_at(std::int64_t{block.first.x} + i, y));
        }
        if (!cut) {
            ++pending;
            continue;
        }
        send_run(run, run_start, block.width - run_start);
        // A cut row never counts as pending, so top steps past it here.
        top = static_cast<int>(std::int64_t{top} - 1);
    }
    // Uncut rows at the end of the block have no cut row after them to send them.
    send_pending();
}

// Common path of the RGB sources, and the only one that can take the cut-out route, as
// convert_cutout needs a reader that can tell transparent pixels.
template <class Writer>
void from_rgb32(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* first,
                ZK_DCI_Point const* second, int row_step, ZK_RGB32 const* pixels, int resolution,
                ZK_Packing const* packing, bool cutout) {
    Block block;
    // The packing is tested before the reader below dereferences it, and block_of comes last so
    // that the block is filled only when the rest is valid.
    if (!pixels || !packing || resolution < 2 || !block_of(first, second, row_step, block))
        return;
    Writer const writer(renderer, resolution);
    bool usable;
    // Index8_Writer::usable takes an argument and the other writers' does not, so the choice has
    // to be made at compile time for both forms to build.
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

// Common path of the index, gray and bitonal sources. Pixels and resolution are taken from the
// reader, which its callers build before the null test here, so a reader's constructor must accept
// a null pixel pointer.
template <class Writer, class Reader>
void from_source(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* first,
                 ZK_DCI_Point const* second, int row_step, Reader const& reader) {
    Block block;
    if (!reader.pixels || reader.resolution < 2 || !block_of(first, second, row_step, block))
        return;
    Writer const writer(renderer, reader.resolution);
    bool usable;
    // The flag tells the index writer whether the source is bitonal; it is settled by the reader's
    // type, not by the pixels.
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
    // The colours come from the renderer's options and not from the caller; without a palette
    // nothing is drawn.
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
    // Only the format is tested here, because it is dereferenced at once; null pixels are caught
    // in from_source.
    if (!format)
        return;
    from_source<Writer>(renderer, rendition, first, second, row_step, Bitonal_Reader(pixels, *format));
}

} // namespace

// The entry points below differ in their template argument and cut-out flag alone, so a change in
// behaviour belongs in the shared functions above.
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

// Index sources pass no resolution: from_source reads it from the Index8_Reader.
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

// Bitonal sources pass a format in place of a resolution, which again comes from the reader.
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
