#pragma once

#include <zorvi/math/color.h>
#include <zorvi/math/numeric.h>
#include <zorvi/shading/image.h>

#include <cstring>

namespace zorvi::detail {

inline constexpr ZK_RGBA transparent_black = {0, 0, 0, 0};
inline constexpr ZK_RGBA opaque_white = {1, 1, 1, 1};

// Whether an image holds RGB32 texels to read.
inline bool has_texels(ZK_Image_Data const& image) {
    return image.format == ZK_Image_Format::rgb32 && image.pixels && image.rows && image.width > 0 && image.height > 0;
}

// The texel index nearest to a coordinate in [0, 1] over `size` texels, halves away from zero; never outside.
inline int nearest_texel(float coordinate, int size) {
    int const index = round_to_pixel(static_cast<float>(size - 1) * coordinate);
    return index < 0 ? 0 : index < size ? index : size - 1;
}

// Row counted from the top.
inline ZK_RGB32 texel_at(ZK_Image_Data const& image, int column, int row) {
    ZK_RGB32 texel;
    std::memcpy(&texel, image.rows[row] + static_cast<std::ptrdiff_t>(column) * sizeof texel, sizeof texel);
    return texel;
}

inline void set_texel(ZK_Image_Data const& image, int column, int row, ZK_RGB32 texel) {
    std::memcpy(image.rows[row] + static_cast<std::ptrdiff_t>(column) * sizeof texel, &texel, sizeof texel);
}

inline bool in_unit_range(float c) { return c >= 0 && c <= 1; }

} // namespace zorvi::detail
