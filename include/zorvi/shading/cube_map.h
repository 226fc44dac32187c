#pragma once

#include <zorvi/math/device_space.h>
#include <zorvi/shading/image.h>
#include <zorvi/shading/texture.h>

#include <cstdint>

enum class ZK_Cube_Map_Face : std::int32_t {
    positive_x = 0,
    negative_x = 1,
    positive_y = 2,
    negative_y = 3,
    positive_z = 4,
    negative_z = 5,
};

// Six square faces of s texels in one RGB32 atlas, 2s wide and 3s high: face f at column (f & 1) s, row (f >> 1) s.
// `value` takes its parameters as a direction and gives the texel it points at, or transparent black where there is
// none. Copies share the atlas, which faces are written into in place.
class ZORVI_API ZK_Cube_Map_Texture_Data : public ZK_Texture_Data {
public:
    enum : int { face_count = 6 };

    ZK_Cube_Map_Texture_Data() = default;
    ZK_Cube_Map_Texture_Data* copy() const override;
    ZK_Texture_Type type() const override { return ZK_Texture_Type::cube_map; }
    ZK_RGBA value(ZK_Parameter const* parameters, int parameter_width, ZK_Point const* point, ZK_Vector const* vector,
                  ZK_Rendition const* rendition) const override;
    ZK_Shared_Image base_image() const override { return source_image; }

    // The atlas.
    ZK_Shared_Image source_image;
    // Which faces hold an image, in face order.
    bool face_valid[face_count] = {};

protected:
    friend class ZK_Cube_Map_Texture;

    void set_valid(bool valid);
    // Whether every face holds an image.
    bool is_valid() const;
};

class ZORVI_API ZK_Cube_Map_Texture : public ZK_Derived_Pointer<ZK_Cube_Map_Texture_Data, ZK_Texture> {
public:
    // No atlas, every face invalid.
    ZK_Cube_Map_Texture();

    // Half the atlas width; 0 without an atlas.
    int face_size() const;
    // The face's top-left texel in the atlas; (0, 0) for a value that is no face.
    void face_offset(ZK_Cube_Map_Face face, ZK_Int_XY& offset) const;

    // Copies a square RGB32 image into a face, directly or through a 3 x 3 box filter. An image of another size than
    // the faces replaces the atlas, losing the faces set before. A face outside the six, or an image that is empty,
    // not square or not RGB32, changes nothing.
    void set_face_image(ZK_Cube_Map_Face face, ZK_Shared_Image const& image);
    void filter_face_image(ZK_Cube_Map_Face face, ZK_Shared_Image const& image);

    // Fills the six faces, 64 texels wide, with red, cyan, green, magenta, blue and yellow.
    void set_default_image();

private:
    // Makes the atlas fit the image and gives the face's offset in it; returns the face size, 0 when the atlas could
    // not be had.
    int face_setup(ZK_Cube_Map_Face face, ZK_Shared_Image const& image, ZK_Int_XY& offset);
    template <class Copy> void write_face(ZK_Cube_Map_Face face, ZK_Shared_Image const& image, Copy copy_texels);
};
