#pragma once

#include <zorvi/core/cached_data.h>
#include <zorvi/core/pointer.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>

#include <cstdint>

class ZK_Rendition;
class ZK_Image_Data;
class ZK_Shared_Image;

enum class ZK_Texture_Type : std::int32_t {
    base = 0,
    simple_image = 1,
    complex_image = 2,
    procedural = 3,
    cube_map = 4
};

// How a coordinate outside [0, 1] comes back into it. Any other value leaves it as it is.
enum class ZK_Tiling_Mode : std::int32_t { clamp = 1, repeat = 2, mirror = 3 };

// Where one output channel of a texel comes from. Any other value gives 0.
enum class ZK_Channel_Mapping : std::int32_t {
    zero = 0,
    one = 1,
    red = 2,
    green = 3,
    blue = 4,
    alpha = 5,
    luminance = 6,
};

// A colour looked up by texture parameters. Owners change the fields through copy-on-write of the record.
class ZORVI_API ZK_Texture_Data : public ZK_Counted {
public:
    ZK_Texture_Data() = default;

    virtual ZK_Texture_Type type() const { return ZK_Texture_Type::base; }

    // The colour at `parameter_width` parameter sets, a point or a vector, any of which may be null. Called for
    // every pixel of a textured span: it allocates nothing.
    virtual ZK_RGBA value(ZK_Parameter const* parameters, int parameter_width, ZK_Point const* point,
                          ZK_Vector const* vector, ZK_Rendition const* rendition) const = 0;

    // The image the texture is made from, or an empty handle.
    virtual ZK_Shared_Image base_image() const = 0;

    // The texture sampled into an RGB32 image of this size, kept for the next call of the same size. 0 takes the
    // size of the image kept, else of the base image, else 64 wide and square. Changes the record in place, so
    // callers on one texture take turns. Without a base image it builds nothing.
    virtual ZK_Shared_Image image(int width, int height) const;

    virtual bool is_simple_image() const { return false; }
    virtual bool is_dynamic() const { return false; }

    float tile_value(float x, ZK_Tiling_Mode mode) const;

    // Tiles each coordinate by its mode and then flips v.
    ZK_Parameter tile_parameter(ZK_Parameter const& p) const;

    float map_value(ZK_RGBA const& color, ZK_Channel_Mapping mapping) const;

    // Leaves any former cache to the driver that set it.
    void set_cached_data(ZK_Cached_Data const* data) const { cached_data.store(data); }
    void invalidate_cached_data() const { cached_data.invalidate(); }

    ZK_Tiling_Mode tiling_u = ZK_Tiling_Mode::repeat;
    ZK_Tiling_Mode tiling_v = ZK_Tiling_Mode::repeat;
    ZK_Tiling_Mode tiling_w = ZK_Tiling_Mode::repeat;
    // Read by the textured materials: lay the texel over the colour by its alpha, and multiply it by the colour.
    bool blend_by_alpha = false;
    bool modulate = false;
    // The image that `image` built last.
    mutable ZK_Pointer<ZK_Image_Data> sampled_image;
    ZK_Cache_Slot cached_data;
};

class ZORVI_API ZK_Texture : public ZK_Pointer<ZK_Texture_Data> {
public:
    using ZK_Pointer::ZK_Pointer;

    // The handle must not be empty.
    ZK_Shared_Image image() const;
    ZK_Shared_Image base_image() const;
};
