#pragma once

// Points, vectors, planes, colours and device values; matrices and cameras.
#include <zorvi/math/camera.h>
#include <zorvi/math/color.h>
#include <zorvi/math/device_space.h>
#include <zorvi/math/matrix.h>
#include <zorvi/math/numeric.h>
#include <zorvi/math/pixel_format.h>
#include <zorvi/math/point.h>
