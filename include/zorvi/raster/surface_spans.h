#pragma once

#include <zorvi/raster/span.h>

// The span rasterizers that ask the rendition's front material for the colour of every pixel. Like the flat ones,
// they send each span as a one-row image with the depths of its two ends and test no depth. A transparent fill
// pattern draws flat dots in the primitive's colour instead; an opaque one puts the contrast colour on its set bits.
// Under the misc record's perspective flags the parameters and positions between the ends are divided by w.

// Per-pixel lighting: the base colour, the normal (made unit length) and the position interpolated, shaded with the
// span data's face normal as the side the surface faces.
ZORVI_API ZK_Span_Rasterizer ZR_Rasterize_DC_Spans_C24_R;

// Textured without normals: texels of a repeating power-of-two RGB32 texture read directly, any other texture shaded
// unlit. On a plotter every pixel becomes a dot.
ZORVI_API ZK_Span_Rasterizer ZR_Rasterize_DC_Spans_C24_T;
// Textured and lit per pixel, as the per-pixel rasterizer with texture parameters.
ZORVI_API ZK_Span_Rasterizer ZR_Rasterize_DC_Spans_C24_TR;
// Textured and lit per vertex: the unlit texture colour times the interpolated lighting factors plus the lighting
// terms, clamped to [0, 1].
ZORVI_API ZK_Span_Rasterizer ZR_Rasterize_DC_Spans_C24_TG;
// As TG, with the lighting of each span's start for the whole span.
ZORVI_API ZK_Span_Rasterizer ZR_Rasterize_DC_Spans_C24_TF;
