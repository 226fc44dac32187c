#pragma once

#include <zorvi/draw_dc/complex_clip.h>
#include <zorvi/draw_dc/image.h>
#include <zorvi/raster.h>
#include <zorvi/render/standard_routines.h>
