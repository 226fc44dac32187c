/*
 * Tiles texture coordinates, picks channels out of colours and renders a texture into an RGB32
 * image. The image comes from calling value() at texel centres and is kept in sampled_image, so
 * that a request for the size kept there needs no new sampling.
 */
#include "shading/texel.h"

#include <zorvi/shading/image.h>
#include <zorvi/shading/texture.h>

#include <cmath>

namespace {

constexpr int default_sample_size = 64;
constexpr int sample_row_alignment = 0;

// A sampled image that a failed allocation left empty counts as none.
ZK_Image_Data const* usable(ZK_Pointer<ZK_Image_Data> const& image) {
    return image && image->pixels ? image.get() : nullptr;
}

} // namespace

float ZK_Texture_Data::tile_value(float x, ZK_Tiling_Mode mode) const {
    switch (mode) {
    case ZK_Tiling_Mode::clamp: return x > 1 ? 1 : x < 0 ? 0 : x;
    case ZK_Tiling_Mode::repeat: {
        // Zero is let through because the last step would turn it into 1. Other whole numbers do
        // become 1, while 1.25 gives 0.25 and -0.25 gives 0.75.
        if (x == 0)
            return x;
        float const f = x - std::trunc(x);
        return f <= 0 ? f + 1 : f;
    }
    case ZK_Tiling_Mode::mirror: {
        float const a = std::abs(x);
        float const n = std::trunc(a);
        float const f = a - n;
        // An odd whole part runs backwards: 1.25 gives 0.75, 2.25 gives 0.25. The sign is already
        // gone, so -0.25 gives 0.25.
        return std::fmod(n, 2.0F) == 1 ? 1 - f : f;
    }
    default: return x;
    }
}

ZK_Parameter ZK_Texture_Data::tile_parameter(ZK_Parameter const& p) const {
    // v is turned over after tiling, so a clamped 0.25 becomes 0.75.
    return {tile_value(p.u, tiling_u), 1 - tile_value(p.v, tiling_v), tile_value(p.w, tiling_w)};
}

float ZK_Texture_Data::map_value(ZK_RGBA const& c, ZK_Channel_Mapping mapping) const {
    switch (mapping) {
    case ZK_Channel_Mapping::zero: return 0;
    case ZK_Channel_Mapping::one: return 1;
    case ZK_Channel_Mapping::red: return c.red;
    case ZK_Channel_Mapping::green: return c.green;
    case ZK_Channel_Mapping::blue: return c.blue;
    case ZK_Channel_Mapping::alpha: return c.alpha;
    // The weights add up to 1, so white maps to 1.
    case ZK_Channel_Mapping::luminance: return 0.5F * c.green + 0.3F * c.red + 0.2F * c.blue;
    default: return 0;
    }
}

// Samples the texture at the centre of every texel of the new image. Each coordinate is computed from its index,
// not accumulated, so that a simple texture sampled at its own size gives back its image exactly.
ZK_Shared_Image ZK_Texture_Data::image(int width, int height) const {
    ZK_Shared_Image const base = base_image();
    ZK_Image_Data const* kept = usable(sampled_image);
    // Zero asks for a default: the kept sample's size before the base image's.
    if (width == 0)
        width = kept ? kept->width : base ? base->width : default_sample_size;
    if (height == 0)
        height = kept ? kept->height : base ? base->height : width;
    // Without a base image nothing is sampled, and whatever is kept, perhaps nothing, is the
    // answer.
    if (!base || (kept && kept->width == width && kept->height == height))
        return ZK_Shared_Image(sampled_image.get());

    ZK_Shared_Image sample(width, height, ZK_Image_Format::rgb32, sample_row_alignment, nullptr, false);
    ZK_Image_Data const& made = *sample;
    for (int i = 0; i < made.height; ++i) {
        // Row 0 is the top and has the largest v: a height of 4 gives 0.875, 0.625, 0.375 and
        // 0.125.
        auto const v = static_cast<float>(1 - (i + 0.5) / made.height);
        for (int j = 0; j < made.width; ++j) {
            ZK_Parameter const at = {static_cast<float>((j + 0.5) / made.width), v, 0};
            zorvi::detail::set_texel(made, j, i, value(&at, 1, nullptr, nullptr, nullptr).rgb32());
        }
    }
    if (!base->base_image_modified())
        sample.modify().set_image_filename(base->filename);
    sampled_image = sample;
    return sample;
}

ZK_Shared_Image ZK_Texture::image() const { return get()->image(0, 0); }

ZK_Shared_Image ZK_Texture::base_image() const { return get()->base_image(); }
