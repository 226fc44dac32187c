#pragma once

#include "shading/phong.h"

#include <zorvi/shading/material.h>

#include <algorithm>

// The shading of many points by one material for one rendition, looked up once. The library's basic material is
// evaluated here with the arithmetic of its own `shade`, and the light of its ambient and distant lights, which is the
// same at every point, is asked for once; every other material, a subclass of the basic one included, and every
// other light get their virtual calls.
namespace zorvi::detail {

class Material_Shading {
public:
    Material_Shading(ZK_Shader_Data const& material, ZK_Rendition const* rendition);

    // What `material.shade(rendition, ...)` gives, bit for bit.
    ZK_RGBA shade(ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base, ZK_Parameter const* parameters,
                  int parameter_width, ZK_Vector const* view) const {
        if (!basic)
            return material.shade(rendition, normal, point, base, parameters, parameter_width, view);
        return shade_basic(normal, point, base, parameters, view);
    }

    // Whether the result depends on the point; when not, a caller may pass any point.
    bool reads_point() const { return !basic || !all_fixed; }

    // Where the shading calls nothing virtual, its result depends only on the normal, the base colour and whether the
    // normal is reversed to face the viewer; then a caller may keep a colour for each of the two ways.
    bool depends_on_way_only() const { return basic && all_fixed; }
    bool reversed(ZK_Vector const& normal, ZK_Vector const* view) const {
        return reversed_to_face(normal, view, camera);
    }

    // The side of the view that faces the viewer: a normal is reversed where its product with this is not above 0.
    ZK_Vector viewer(ZK_Vector const* view) const { return viewer_side(view, camera); }

    // The colour that the basic material starts from: `base`, or the rendition's colour where there is none.
    ZK_RGBA base_or_front(ZK_RGBA const* base) const { return base ? *base : front_color; }

    // Whether `shade_group` applies: the basic material, lit by lights that are the same everywhere.
    bool shades_groups() const { return groups; }

    // What `shade` gives each of the first `count` of N points, bit for bit, for unit normals normal[axis][k],
    // colours base[channel][k], no parameters and `view`, into result[channel][k]. Each step runs over all the points
    // in a loop of its own, which the compiler vectorises; only the highlight's power is taken point by point.
    template <int N>
    void shade_group(float const (&normal)[3][N], float const (&base)[4][N], int count, ZK_Vector const* view,
                     float (&result)[4][N]) const;

private:
    // A light of the set with, when it is the same everywhere, what it gives.
    struct Light {
        ZK_Filter_Data const* light;
        bool fixed;
        ZK_Lighting_Info info;
    };
    static constexpr int light_room = 8;

    ZK_RGBA shade_basic(ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base,
                        ZK_Parameter const* parameters, ZK_Vector const* view) const;
    bool prepare_lights(ZK_Light_Set_Data const& set);
    bool finite_products() const;

    ZK_Shader_Data const& material;
    ZK_Rendition const* rendition;
    ZK_Basic_Material_Data const* basic = nullptr; // set when the fast path applies
    bool lit = false;
    bool all_fixed = true;
    bool groups = false;
    ZK_RGBA front_color;
    ZK_Vector camera;
    int light_count = 0;
    Light lights[light_room];
};

// The basic material's `shade` over the prepared lights.
inline ZK_RGBA Material_Shading::shade_basic(ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base,
                                             ZK_Parameter const* parameters, ZK_Vector const* view) const {
    ZK_RGBA const color = base ? *base : front_color;
    if (!normal || !lit)
        return color;
    ZK_RGB const rgb = {color.red, color.green, color.blue};
    Phong_Terms const terms{{0, 0, 0}, rgb, rgb, basic->specular, basic->power, true};
    ZK_Vector const lit_normal = facing_normal(*normal, view, camera);
    ZK_RGB sum = terms.start;
    for (int i = 0; i < light_count; ++i) {
        Light const& entry = lights[i];
        if (entry.fixed)
            add_light(sum, entry.info, lit_normal, camera, terms);
        else
            add_light(sum, entry.light->illuminate(rendition, &lit_normal, point, parameters), lit_normal, camera,
                      terms);
    }
    ZK_RGB const result = clamped(sum);
    return {result.red, result.green, result.blue, clamp_channel(color.alpha)};
}

template <int N>
void Material_Shading::shade_group(float const (&normal)[3][N], float const (&base)[4][N], int count,
                                   ZK_Vector const* view, float (&result)[4][N]) const {
    // Each loop over the points stays a loop (`unroll 1`), which the compiler vectorises whole; unrolled first, it
    // would be vectorised piecemeal, if at all.
    ZK_Vector const facing = viewer_side(view, camera);
    float turned[3][N];
#pragma GCC unroll 1
    for (int k = 0; k < N; ++k) {
        ZK_Vector const n{normal[0][k], normal[1][k], normal[2][k]};
        bool const front = dot(n, facing) > 0;
        for (int axis = 0; axis < 3; ++axis)
            turned[axis][k] = front ? normal[axis][k] : -normal[axis][k];
    }
    // The arithmetic of `add_light`, each step for every point. Where a light adds nothing, it adds a product with
    // a weight of zero instead, so that no branch stands in the way of the vectoriser: that zero leaves the sum as
    // it is, as the sum is never -0 and the lights' colours are finite (`groups`).
    Phong_Terms const terms{{0, 0, 0}, {}, {}, basic->specular, basic->power, true};
    float const specular[3] = {terms.specular.red, terms.specular.green, terms.specular.blue};
    float sum[3][N] = {};
    for (int i = 0; i < light_count; ++i) {
        ZK_Lighting_Info const& info = lights[i].info;
        float const light[3] = {info.r, info.g, info.b};
        float weight[N];
        float highlight[N];
        bool const ambient = is_ambient(info);
        if (ambient) {
#pragma GCC unroll 1
            for (int k = 0; k < N; ++k)
                weight[k] = 1;
            std::fill_n(highlight, N, 0.0F);
        } else {
#pragma GCC unroll 1
            for (int k = 0; k < N; ++k) {
                ZK_Vector const n{turned[0][k], turned[1][k], turned[2][k]};
                float const d = dot(info.direction, n);
                bool const falls = d > 0;
                weight[k] = falls ? d : 0;
                float const e = highlight_cosine(info.direction, n, d, camera);
                highlight[k] = (falls & (e > least_highlight)) ? e : 0;
            }
        }
        for (int c = 0; c < 3; ++c)
#pragma GCC unroll 1
            for (int k = 0; k < N; ++k)
                sum[c][k] += light[c] * base[c][k] * weight[k];
        if (ambient)
            continue;
        float power[N] = {};
        for (int k = 0; k < count; ++k)
            if (highlight[k] > 0)
                power[k] = raise_highlight(highlight[k], terms);
        for (int c = 0; c < 3; ++c)
#pragma GCC unroll 1
            for (int k = 0; k < N; ++k)
                sum[c][k] += light[c] * specular[c] * power[k];
    }
#pragma GCC unroll 1
    for (int k = 0; k < N; ++k) {
        for (int c = 0; c < 3; ++c)
            result[c][k] = clamp_channel(sum[c][k]);
        result[3][k] = clamp_channel(base[3][k]);
    }
}

} // namespace zorvi::detail
