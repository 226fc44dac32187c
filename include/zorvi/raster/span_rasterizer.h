#pragma once

#include <zorvi/raster/span.h>

// The flat span rasterizers. They send every span as a one-row image to the renderer's image action, with the depths
// of its two ends, and test no depth themselves. Rows longer than 4096 pixels are built in the renderer's raster
// buffer; a row is dropped when no buffer can be had.

// One colour, as RGB32 rows; an opaque fill pattern paints its set bits in the contrast colour.
ZORVI_API ZK_Span_Rasterizer ZR_Rasterize_DC_Spans_C24_C;
// One colour, as rows of palette indices.
ZORVI_API ZK_Span_Rasterizer ZR_Rasterize_DC_Spans_C08_U;
// The four channels of the span ends interpolated along each row, as RGB32 rows.
ZORVI_API ZK_Span_Rasterizer ZR_Rasterize_DC_Spans_C24_G;
// A transparent fill pattern: every clear bit becomes a dot in the primitive's colour, every set bit is left alone.
ZORVI_API ZK_Span_Rasterizer ZR_Transparent_Pattern_Spans;

// Fills columns left up to right - 1 and rows bottom to top of the hard clip with the front colour and the face
// pattern, at the far depth, through the RGB32 rasterizer. For drivers.
ZORVI_API void ZR_Span_DC_Rectangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int left,
                                    int right, int bottom, int top);
