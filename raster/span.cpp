/*
 * Releases a span record's pattern on destruction and sets up steppers by whole assignment, so
 * earlier stepping state is replaced.
 */
#include "raster/fixed_step.h"

#include <zorvi/raster/span.h>

ZK_Span_Data::~ZK_Span_Data() { pattern.release(); }

void ZR_Setup_Fixed_Step(ZK_Fixed_Step& stepper, int start, int end, int count) {
    stepper = zorvi::detail::fixed_step(start, end, count);
}

void ZR_Setup_Bresenham_Step(ZK_Bresenham_Step& stepper, int start, int end, int count) {
    stepper = zorvi::detail::bresenham_step(start, end, count);
}
