/*
 * Stands in for a material in tests: `shade` stores its inputs in `calls` and returns `answer`
 * whatever they were. The inputs are copied by value, so a record stays readable after the
 * caller's pointers expire.
 */
#pragma once

#include <zorvi/render/attributes.h>
#include <zorvi/render/rendition.h>
#include <zorvi/shading/material.h>

#include <vector>

namespace support {

// A material that keeps every `shade` call and answers with a fixed colour.
struct Recording_Material : ZK_Material_Data {
    struct Call {
        // False means a null pointer was passed; the zeros then stored in `normal` could also be a
        // real value.
        bool has_normal;
        ZK_Vector normal;
        bool has_point;
        ZK_Point point;
        ZK_RGBA base;
        std::vector<ZK_Parameter> parameters;
        bool has_view;
        bool lit; // the rendition shaded with has a light set
    };

    // The caller owns the copy, which starts with the calls recorded so far and then keeps its own
    // list.
    Recording_Material* copy() const override { return new Recording_Material(*this); }
    ZK_Texture diffuse_texture() const override { return texture; }
    ZK_RGBA shade(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base,
                  ZK_Parameter const* parameters, int width, ZK_Vector const* view) const override {
        Call call{normal != nullptr,
                  normal ? *normal : ZK_Vector{0, 0, 0},
                  point != nullptr,
                  point ? *point : ZK_Point{0, 0, 0},
                  base ? *base : ZK_RGBA{-1, -1, -1, -1},
                  {},
                  view != nullptr,
                  rendition && bool((*rendition)->color->light_set)};
        if (parameters)
            call.parameters.assign(parameters, parameters + width);
        calls.push_back(call);
        return answer;
    }

    ZK_Texture texture;
    ZK_RGBA answer{0.2F, 0.4F, 0.6F, 0.8F};
    mutable std::vector<Call> calls;
};

} // namespace support
