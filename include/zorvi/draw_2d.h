#pragma once

#include <zorvi/draw_2d/clipped_line.h>
#include <zorvi/draw_2d/ellipse.h>
#include <zorvi/draw_2d/image.h>
#include <zorvi/draw_2d/vector_fill.h>
#include <zorvi/raster.h>
#include <zorvi/render/standard_routines.h>
