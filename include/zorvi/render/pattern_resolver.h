#pragma once

#include <zorvi/render/attributes.h>

// What the line, fill and marker codes of a rendition ask the drawing code to do. Every fill and dash is decided here,
// once: a pattern without its array or bitmap, or a code outside the tables, is solid; a hatch, shape or engine that
// is missing draws nothing.

// A fill bitmap as the span rasterizers read it: row r starts at bits + r * bytes_per_row, and column c is bit
// (c & 7) of byte c / 8. It borrows the bits of a pattern record or of the global fill table.
struct ZK_Fill_Bitmap {
    unsigned char const* bits;
    int width;
    int height;
    int bytes_per_row;
};

struct ZK_Resolved_Fill {
    enum class Kind : int { solid, bitmap, hatch, shape, nothing };

    Kind kind;
    ZK_Fill_Bitmap bitmap;              // with `bitmap`
    ZK_Hatch_Pattern_Data const* hatch; // with `hatch`
    ZK_Shape_Engine_Data const* engine; // with `shape`
};

struct ZK_Resolved_Line {
    enum class Kind : int { solid, dashed, shape, nothing };

    Kind kind;
    short const* dashes;                // with `dashed`: period, count, the dashes and -1, with a positive period
    ZK_Shape_Engine_Data const* engine; // with `shape`
};

struct ZK_Resolved_Marker {
    enum class Kind : int { glyph, shape, nothing };

    Kind kind;
    int glyph;                          // with `glyph`: one of the standard marker glyphs
    ZK_Shape_Engine_Data const* engine; // with `shape`
};

ZORVI_API ZK_Resolved_Fill ZR_Resolve_Fill(ZK_Face_Data const& face);
ZORVI_API ZK_Resolved_Line ZR_Resolve_Line(ZK_Line_Data const& line);
ZORVI_API ZK_Resolved_Marker ZR_Resolve_Marker(ZK_Marker_Data const& marker);
