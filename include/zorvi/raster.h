#pragma once

#include <zorvi/math/device_space.h>
#include <zorvi/raster/attribute_view.h>
#include <zorvi/raster/clip_code.h>
#include <zorvi/raster/frame_buffer_mask.h>
#include <zorvi/raster/marker_glyph.h>
#include <zorvi/raster/pen_fill.h>
#include <zorvi/raster/pen_hatch.h>
#include <zorvi/raster/segment_preclip.h>
#include <zorvi/raster/span.h>
#include <zorvi/raster/span_line.h>
#include <zorvi/raster/span_rasterizer.h>
#include <zorvi/raster/surface_spans.h>
#include <zorvi/raster/triangle_clip.h>
