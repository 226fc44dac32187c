#pragma once

#include <zorvi/math/color.h>
#include <zorvi/math/point.h>
#include <zorvi/shading/light.h>

// What materials read of the rendition they shade for. A null rendition has no lights, the default front colour
// (opaque black), the default camera's view vector (0, 0, -1) and an identity viewing matrix.
namespace zorvi::detail {

// Null when the rendition has no light set.
ZK_Light_Set_Data const* light_set_of(ZK_Rendition const* rendition) noexcept;

ZK_RGBA front_color_of(ZK_Rendition const* rendition) noexcept;

// The unit vector from the camera's target towards its position.
ZK_Vector view_vector_of(ZK_Rendition const* rendition);

// A normal taken into view space: by the adjoint of the world-to-camera matrix, each component the dot product of
// one of its rows with the normal. Not normalised.
ZK_Vector view_space_normal(ZK_Rendition const* rendition, ZK_Vector const& normal);

// Whether the rendition mirrors x on the way to the device.
bool mirrors_x(ZK_Rendition const* rendition) noexcept;

} // namespace zorvi::detail
