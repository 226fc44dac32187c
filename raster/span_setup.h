#pragma once

#include <zorvi/raster/span.h>
#include <zorvi/render/attributes.h>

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

} // namespace zorvi::detail
