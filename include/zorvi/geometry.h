#pragma once

// The records behind the primitives: point, vertex, segment and complex segment sets, polygons, text, ellipses and
// render buffers.
#include <zorvi/geometry/complex_segment_set.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/geometry/ellipse.h>
#include <zorvi/geometry/face_triangulation.h>
#include <zorvi/geometry/point_set.h>
#include <zorvi/geometry/polygon_rank.h>
#include <zorvi/geometry/render_buffer.h>
#include <zorvi/geometry/segment_set.h>
#include <zorvi/geometry/text.h>
#include <zorvi/geometry/vertex_set.h>
