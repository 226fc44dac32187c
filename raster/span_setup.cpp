/*
 * Picks the fill pattern for a face's spans: solid gives none, hatch and shape read the global
 * table directly, and other codes go through ZR_Resolve_Fill; a separate helper matches colours to
 * the renderer's palette.
 */
#include "raster/span_setup.h"

#include <zorvi/core/global.h>
#include <zorvi/render/pattern_resolver.h>

namespace zorvi::detail {

namespace {

constexpr int small_bitmap_size = 8;

// Refers to the bitmap's bits without copying, so they must outlive the pattern.
ZK_Fill_Pattern borrowed(ZK_Fill_Bitmap const& bitmap) {
    return ZK_Fill_Pattern(bitmap.width, bitmap.height, bitmap.bits, false);
}

} // namespace

ZK_Fill_Pattern span_fill_pattern(ZK_Face_Data const& face) {
    using Code = ZK_Face_Pattern_Code;
    if (face.pattern == Code::solid) // the usual face, which needs no resolving
        return {};
    if (face.pattern == Code::hatch || face.pattern == Code::shape) {
        unsigned char const* bits = ZORVI.fill_patterns[face.pattern];
        // A null table entry gives the same empty pattern as solid.
        return bits ? ZK_Fill_Pattern(small_bitmap_size, small_bitmap_size, bits, false) : ZK_Fill_Pattern();
    }
    ZK_Resolved_Fill const fill = ZR_Resolve_Fill(face);
    if (fill.kind != ZK_Resolved_Fill::Kind::bitmap)
        return {};
    // Tested after resolving, so a user pattern that does not resolve to a bitmap comes out empty
    // too.
    if (face.pattern == Code::user_bitmap)
        return face.fill_pattern;
    return borrowed(fill.bitmap);
}

ZK_Driver_Color resolved_color(ZK_RGB32 color, ZK_Renderer_Data const* renderer) {
    ZK_Driver_Color resolved;
    resolved.set_rgb(color, renderer);
    return resolved;
}

} // namespace zorvi::detail
