#pragma once

#include <zorvi/draw_2d.h>
#include <zorvi/draw_3d/mesh_calls.h>
#include <zorvi/draw_3d/polygon.h>
#include <zorvi/draw_3d/polyline_clip.h>
#include <zorvi/draw_3d/triangle_clip.h>
