/*
 * Turns the pattern settings of a face, line or marker into a short description of what to draw,
 * such as solid, nothing, a bitmap, dashes or a shape. A pattern code picks from the global tables
 * or from the user's own pattern. The results hold plain pointers into those tables or into the
 * pattern data, so they must not outlive the attributes they were resolved from.
 */
#include <zorvi/core/global.h>
#include <zorvi/render/pattern_resolver.h>

namespace {

constexpr int small_size = 8;
constexpr int large_size = 32;

using Fill_Code = ZK_Face_Pattern_Code;
using Line_Code = ZK_Line_Pattern_Code;

ZK_Resolved_Fill solid_fill() { return {ZK_Resolved_Fill::Kind::solid, {}, nullptr, nullptr}; }
ZK_Resolved_Fill no_fill() { return {ZK_Resolved_Fill::Kind::nothing, {}, nullptr, nullptr}; }

ZK_Resolved_Fill table_bitmap(unsigned char const* bits, int size) {
    if (!bits)
        return solid_fill();
    // A row takes one bit per pixel, so the small tables have 1 byte per row and the large ones 4.
    return {ZK_Resolved_Fill::Kind::bitmap, {bits, size, size, size / 8}, nullptr, nullptr};
}

ZK_Resolved_Fill user_bitmap(ZK_Fill_Pattern const& pattern) {
    // A missing or empty user bitmap is filled solid, whereas a missing hatch pattern or shape
    // engine draws nothing.
    if (!pattern || !pattern->bits || pattern->width <= 0 || pattern->height <= 0)
        return solid_fill();
    return {ZK_Resolved_Fill::Kind::bitmap,
            {pattern->bits, pattern->width, pattern->height, pattern->bytes_per_row},
            nullptr,
            nullptr};
}

template <class Shape> ZK_Shape_Engine_Data const* engine_of(Shape const& shape) {
    return shape ? shape->engine : nullptr;
}

bool in(int code, int first, int last) { return code >= first && code <= last; }

} // namespace

ZK_Resolved_Fill ZR_Resolve_Fill(ZK_Face_Data const& face) {
    int const code = face.pattern;
    switch (code) {
    case Fill_Code::solid: return solid_fill();
    case Fill_Code::user_bitmap: return user_bitmap(face.fill_pattern);
    case Fill_Code::hatch:
        return face.hatch_pattern
                   ? ZK_Resolved_Fill{ZK_Resolved_Fill::Kind::hatch, {}, face.hatch_pattern.get(), nullptr}
                   : no_fill();
    case Fill_Code::shape: {
        ZK_Shape_Engine_Data const* engine = engine_of(face.fill_shape);
        return engine ? ZK_Resolved_Fill{ZK_Resolved_Fill::Kind::shape, {}, nullptr, engine} : no_fill();
    }
    default: break;
    }
    if (in(code, Fill_Code::first_halftone, Fill_Code::last_small))
        return table_bitmap(ZORVI.fill_patterns[code], small_size);
    if (in(code, Fill_Code::first_large, Fill_Code::last_large))
        return table_bitmap(ZORVI.fill_patterns[code], large_size);
    // These bitmaps depend on the face's density as well as on the code, so a call supplies them
    // instead of a plain table lookup.
    if (in(code, Fill_Code::first_variable, Fill_Code::last_variable))
        return table_bitmap(ZORVI.variable_fill_pattern(code, face.density), large_size);
    // Codes outside the ranges above are filled solid.
    return solid_fill();
}

ZK_Resolved_Line ZR_Resolve_Line(ZK_Line_Data const& line) {
    ZK_Resolved_Line const solid{ZK_Resolved_Line::Kind::solid, nullptr, nullptr};
    int const code = line.pattern;
    // Stays null when user dashes are asked for without a pattern, and the line then resolves to
    // solid.
    short const* dashes = nullptr;
    // Table entries must have the layout that ZK_Dash_Pattern_Data builds, period first and count
    // second, since both sources are tested and returned alike below.
    if (in(code, Line_Code::first_table, Line_Code::last_table))
        dashes = ZORVI.dash_patterns[code];
    else if (code == Line_Code::user_dashes && line.dash_pattern)
        dashes = line.dash_pattern->array();
    else if (code == Line_Code::shape) {
        ZK_Shape_Engine_Data const* engine = engine_of(line.line_shape);
        return {engine ? ZK_Resolved_Line::Kind::shape : ZK_Resolved_Line::Kind::nothing, nullptr, engine};
    }
    // A pattern without dashes or with no length would never advance along the line.
    if (!dashes || dashes[0] <= 0 || dashes[1] <= 0)
        return solid;
    return {ZK_Resolved_Line::Kind::dashed, dashes, nullptr};
}

ZK_Resolved_Marker ZR_Resolve_Marker(ZK_Marker_Data const& marker) {
    if (marker.symbol == ZK_Marker_Data::shape_symbol) {
        ZK_Shape_Engine_Data const* engine = engine_of(marker.marker_shape);
        return {engine ? ZK_Resolved_Marker::Kind::shape : ZK_Resolved_Marker::Kind::nothing, 0, engine};
    }
    if (in(marker.symbol, ZK_Marker_Data::first_glyph, ZK_Marker_Data::last_glyph))
        return {ZK_Resolved_Marker::Kind::glyph, marker.symbol, nullptr};
    // A symbol that is neither a shape nor in the glyph range draws nothing.
    return {ZK_Resolved_Marker::Kind::nothing, 0, nullptr};
}
