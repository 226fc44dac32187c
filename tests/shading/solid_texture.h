/*
 * Provides a texture with a fixed colour for tests of code that uses textures, so that they need
 * no image and no coordinates.
 */
#pragma once

#include <zorvi/shading/image.h>
#include <zorvi/shading/texture.h>

namespace shading_test {

// A texture that answers one texel wherever it is asked.
struct Solid_Texture_Data : ZK_Texture_Data {
    explicit Solid_Texture_Data(ZK_RGBA c) : color(c) {}
    Solid_Texture_Data* copy() const override { return new Solid_Texture_Data(*this); }
    ZK_RGBA value(ZK_Parameter const*, int, ZK_Point const*, ZK_Vector const*, ZK_Rendition const*) const override {
        return color;
    }
    ZK_Shared_Image base_image() const override { return {}; }

    ZK_RGBA color;
};

inline ZK_Texture solid_texture(ZK_RGBA color, bool blend, bool modulate) {
    // The flags are set on the raw record before the handle takes it, so callers receive a
    // finished texture.
    auto* record = new Solid_Texture_Data(color);
    record->blend_by_alpha = blend;
    record->modulate = modulate;
    return ZK_Texture(record);
}

} // namespace shading_test
