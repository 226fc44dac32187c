/*
 * Reads the lights, front colour, camera and transform that shading needs from a rendition's net.
 * Without a rendition or a net, each function falls back to a fixed answer, so callers need no
 * check of their own.
 */
#include "shading/rendition_access.h"

#include "shading/adjoint.h"

#include <zorvi/render/rendition.h>

namespace zorvi::detail {

namespace {

// Folds both missing cases into one null. A net that is present must have its `color` and
// `transform` set, as they are followed unchecked.
ZK_Net_Data const* net_of(ZK_Rendition const* rendition) noexcept { return rendition ? rendition->net() : nullptr; }

} // namespace

ZK_Light_Set_Data const* light_set_of(ZK_Rendition const* rendition) noexcept {
    ZK_Net_Data const* net = net_of(rendition);
    return net ? net->color->light_set.get() : nullptr;
}

ZK_RGBA front_color_of(ZK_Rendition const* rendition) noexcept {
    ZK_Net_Data const* net = net_of(rendition);
    return ZK_RGBA(net ? net->color->front_color.rgb : ZK_RGB32(0, 0, 0, 255));
}

ZK_Vector view_vector_of(ZK_Rendition const* rendition) {
    ZK_Net_Data const* net = net_of(rendition);
    return net ? net->transform->camera.view_vector() : ZK_Vector{0, 0, -1};
}

ZK_Vector view_space_normal(ZK_Rendition const* rendition, ZK_Vector const& normal) {
    ZK_Net_Data const* net = net_of(rendition);
    // Starts as the input, which is what comes back when there is no viewing matrix.
    ZK_Vector turned = normal;
    if (net && net->transform->viewing)
        with_adjoint(*net->transform->viewing,
                     [&](auto const& adjoint) { adjoint.transform_vector(&normal, &turned); });
    return turned;
}

bool mirrors_x(ZK_Rendition const* rendition) noexcept {
    ZK_Net_Data const* net = net_of(rendition);
    return net && net->transform->handedness.is_mirrored();
}

} // namespace zorvi::detail
