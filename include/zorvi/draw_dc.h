#pragma once

#include <zorvi/draw_dc/complex_clip.h>
#include <zorvi/draw_dc/elliptical_points.h>
#include <zorvi/draw_dc/image.h>
#include <zorvi/draw_dc/line_caps.h>
#include <zorvi/draw_dc/polygon.h>
#include <zorvi/draw_dc/surface_strips.h>
#include <zorvi/raster.h>
#include <zorvi/render/standard_routines.h>
