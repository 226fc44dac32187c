#pragma once

#include "draw_2d/strip_walk.h"

#include <zorvi/core/scratch_array.h>
#include <zorvi/math/matrix.h>
#include <zorvi/raster/clip_code.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>

// The work that every mesh action does around the walk over its elements: a rendition of its own, the points in
// device space with their w and clip codes, the cutting planes moved to the screen, the facing test, and the shading
// of a vertex.
namespace zorvi::detail {

// A face whose facing value is not below this is a back face; one not above its negative is a front face.
inline constexpr float facing_margin = 1e-6F;

inline constexpr float channel_scale = 255.99F;

inline ZK_RGB32 to_rgb32(ZK_RGBA const& c) {
    constexpr float scale = channel_scale;
    return {to_int(c.red * scale), to_int(c.green * scale), to_int(c.blue * scale), to_int(c.alpha * scale)};
}

// What `to_rgb32` gives for channels in [0, 1], where its saturation cannot act.
inline ZK_RGB32 unit_to_rgb32(float red, float green, float blue, float alpha) {
    auto const byte = [](float channel) { return static_cast<int>(channel * channel_scale); };
    return {byte(red), byte(green), byte(blue), byte(alpha)};
}

template <class Real> class Mesh_Frame {
public:
    using Point = ZK_Point_Of<Real>;

    Mesh_Frame(ZK_Renderer_Data const& renderer_data, ZK_Rendition const& caller)
        : renderer(renderer_data), local(caller) {
        ZK_Misc_Data const& misc = *local->misc;
        cull_back = misc.cull;
        cull_front = misc.advanced_options.has(ZK_Advanced_Options::cull_other_side);
        ignore_vertex_colors = misc.advanced_options.has(ZK_Advanced_Options::ignore_vertex_colors);
        ignore_face_colors = misc.advanced_options.has(ZK_Advanced_Options::ignore_face_colors);
        shading_mode = misc.shading_mode;
        culling_requested = culling();
    }

    // Transforms and codes the points; false when nothing of them can be seen. A point that does not come out finite
    // is marked so that every element that uses it is dropped.
    bool transform(int n, Point const* points) {
        codes.reserve(n);
        w.reserve(n);
        device.reserve(n);
        ZK_Clip_Code all = 0;
        int const inside = ZR_Transform_And_Clip(&local, n, points, device.data(), w.data(), codes.data(), &all);
        if (inside == 0)
            return false;
        bool finite = true;
        for (int i = 0; i < n; ++i)
            if (!is_finite(device[i]) || !std::isfinite(w[i])) {
                codes[i] = not_finite;
                finite = false;
            }
        all_inside = inside == n && finite;
        behind_eye = (all & ZK_Clip::behind_eye) != 0;
        return true;
    }

    // Keeps the rendition's cutting planes for the clippers, in screen space, and takes them off the rendition that
    // the actions below receive.
    void take_cutting_planes() {
        ZK_Cutting_Plane_Set const& set = local->misc->cutting_planes;
        if (!set || set->plane_count == 0)
            return;
        planes = set;
        planes.validate_screen_planes(local->transform->world_to_device);
        local.clear_cutting_planes();
    }

    ZK_Cutting_Plane_Set const* plane_set() const { return planes ? &planes : nullptr; }
    bool culling() const { return cull_back || cull_front; }

    // Whether an element with this facing value is kept.
    bool kept(float facing) const {
        if (cull_back && !(facing < -facing_margin))
            return false;
        return !(cull_front && !(facing > facing_margin));
    }

    static bool rejected(ZK_Clip_Code a, ZK_Clip_Code b, ZK_Clip_Code c) {
        return (a & b & c) != 0 || ((a | b | c) & not_finite) != 0;
    }

    ZK_Renderer_Data const& renderer;
    ZK_Rendition local; // every action and shading call receives this one; the caller's stays as it was
    ZK_Cutting_Plane_Set planes;
    bool cull_back = false;
    bool cull_front = false;
    bool culling_requested = false; // as asked, before a primitive without normals turns culling off
    bool ignore_vertex_colors = false;
    bool ignore_face_colors = false;
    int shading_mode = 0;

    ZK_Scratch_Array<ZK_Clip_Code> codes;
    ZK_Scratch_Array<float> w;
    ZK_Scratch_Array<Point> device;
    bool all_inside = false; // every point inside the window and in front of the w limit
    bool behind_eye = false; // some point at or behind the w limit
};

} // namespace zorvi::detail
