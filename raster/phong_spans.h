#pragma once

#include <zorvi/raster/span.h>

// The per-pixel rasterizer that shades each pixel of a span through the front material.
ZORVI_API ZK_Span_Rasterizer ZR_Rasterize_DC_Spans_C24_R;
