#include "raster/phong_spans.h"

// The per-pixel rasterizer has yet to be written: until it lands, the spans handed to it draw nothing.
void ZR_Rasterize_DC_Spans_C24_R(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_Span_Data const*, ZK_Span const*, int,
                                 int) {}
