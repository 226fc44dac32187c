#pragma once

#include <zorvi/draw_2d/clipped_line.h>
#include <zorvi/raster.h>
#include <zorvi/render/standard_routines.h>
