/*
 * Looks up the colour of an image at a texture coordinate, taking the nearest texel without
 * blending. The simple texture tiles the surface parameters and reads the image directly. The
 * complex one first chooses between parameters, point and vector, tiles the values, moves them
 * through the matrix's adjoint and finally remaps the channels. In both, a missing image gives
 * opaque white, while a coordinate outside the unit range gives transparent black.
 */
#include "shading/adjoint.h"
#include "shading/texel.h"

#include <zorvi/shading/image_texture.h>

using zorvi::detail::in_unit_range;
using zorvi::detail::nearest_texel;
using zorvi::detail::opaque_white;
using zorvi::detail::transparent_black;

ZK_Simple_Image_Texture_Data* ZK_Simple_Image_Texture_Data::copy() const {
    return new ZK_Simple_Image_Texture_Data(*this);
}

ZK_RGBA ZK_Simple_Image_Texture_Data::value(ZK_Parameter const* parameters, int, ZK_Point const*, ZK_Vector const*,
                                            ZK_Rendition const*) const {
    // Missing parameters count as (0, 0, 0). Tiling comes before the range test, so only
    // coordinates that tile_parameter leaves outside the range turn transparent. The test covers w
    // as well, though it picks no texel.
    ZK_Parameter const p = tile_parameter(parameters ? *parameters : ZK_Parameter{0, 0, 0});
    if (!source_image)
        return opaque_white;
    if (!in_unit_range(p.u) || !in_unit_range(p.v) || !in_unit_range(p.w))
        return transparent_black;
    ZK_Image_Data const& image = *source_image;
    if (!zorvi::detail::has_texels(image))
        return transparent_black;
    return ZK_RGBA(zorvi::detail::texel_at(image, nearest_texel(p.u, image.width), nearest_texel(p.v, image.height)));
}

ZK_Complex_Image_Texture_Data* ZK_Complex_Image_Texture_Data::copy() const {
    return new ZK_Complex_Image_Texture_Data(*this);
}

ZK_RGBA ZK_Complex_Image_Texture_Data::value(ZK_Parameter const* parameters, int, ZK_Point const* point,
                                             ZK_Vector const* vector, ZK_Rendition const*) const {
    if (!source_image)
        return opaque_white;
    ZK_Parameter const p = parameters ? *parameters : ZK_Parameter{0, 0, 0};
    ZK_Point at = {0, 0, 0};
    // Coordinates that the source does not supply stay 0. Tiling happens here, before the matrix,
    // and is not repeated after it: a coordinate that the matrix moves to 1.2 gives transparent
    // black, not a wrapped texel.
    switch (parameter_source) {
    case ZK_Parameter_Source::u: at = {tile_value(p.u, tiling_u), 0, 0}; break;
    case ZK_Parameter_Source::uv: at = {tile_value(p.u, tiling_u), tile_value(p.v, tiling_v), 0}; break;
    case ZK_Parameter_Source::uvw:
        at = {tile_value(p.u, tiling_u), tile_value(p.v, tiling_v), tile_value(p.w, tiling_w)};
        break;
    case ZK_Parameter_Source::point:
        if (!point)
            return opaque_white;
        at = {tile_value(point->x, tiling_u), tile_value(point->y, tiling_v), tile_value(point->z, tiling_w)};
        break;
    case ZK_Parameter_Source::vector:
        if (!vector)
            return opaque_white;
        at = {tile_value(vector->x, tiling_u), tile_value(vector->y, tiling_v), tile_value(vector->z, tiling_w)};
        break;
    default: return opaque_white;
    }
    // Back through the adjoint; where it cannot be had the coordinates stay as they are.
    if (texture_matrix)
        zorvi::detail::with_adjoint(*texture_matrix,
                                    [&](auto const& adjoint) { adjoint.transform_point_no_w(ZK_Point(at), at, 0); });
    // NaN gives transparent black too.
    if (!in_unit_range(at.x) || !in_unit_range(at.y) || !in_unit_range(at.z))
        return transparent_black;

    // An image without texels still sends transparent black through the channel mappings, whereas
    // the simple texture returns it at once.
    ZK_RGBA texel = transparent_black;
    if (ZK_Image_Data const& image = *source_image; zorvi::detail::has_texels(image))
        texel = ZK_RGBA(
            zorvi::detail::texel_at(image, nearest_texel(at.x, image.width), nearest_texel(at.y, image.height)));
    return {map_value(texel, red_mapping), map_value(texel, green_mapping), map_value(texel, blue_mapping),
            map_value(texel, alpha_mapping)};
}

ZK_Simple_Image_Texture::ZK_Simple_Image_Texture() : ZK_Derived_Pointer(new ZK_Simple_Image_Texture_Data) {}

ZK_Complex_Image_Texture::ZK_Complex_Image_Texture() : ZK_Derived_Pointer(new ZK_Complex_Image_Texture_Data) {}
