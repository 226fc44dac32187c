#pragma once

#include <zorvi/math/device_space.h>
#include <zorvi/raster/attribute_view.h>
#include <zorvi/raster/clip_code.h>
#include <zorvi/raster/span.h>
#include <zorvi/raster/span_rasterizer.h>
#include <zorvi/raster/triangle_clip.h>
