/*
 * Keeps the faces of a cube map in one atlas image, two columns by three rows of square tiles, and
 * looks colours up in it by direction. Writing goes through write_face, which checks its input,
 * has face_setup provide a fitting atlas, stores the texels and marks the face valid. Reading
 * turns the direction into a face and a point on it, then into a texel of that face's tile. Both
 * sides take the tile's place from offset_of, so the layout must change only there.
 */
#include "shading/texel.h"

#include <zorvi/shading/cube_map.h>

#include <algorithm>
#include <cmath>

using zorvi::detail::set_texel;
using zorvi::detail::texel_at;
using zorvi::detail::transparent_black;

namespace {

constexpr int atlas_row_alignment = 4;
constexpr int default_face_size = 64;
constexpr int box_size = 9;

// An enum can hold a number that names no face, so this check comes before the value is used to
// index face_valid.
bool is_face(ZK_Cube_Map_Face face) {
    auto const f = static_cast<std::int32_t>(face);
    return f >= 0 && f < ZK_Cube_Map_Texture_Data::face_count;
}

// Whether the atlas holds six faces of `size` texels.
bool holds_faces(ZK_Image_Data const& atlas, int size) {
    return size > 0 && zorvi::detail::has_texels(atlas) && atlas.width >= 2 * size && atlas.height / 3 >= size;
}

struct Face_Point {
    ZK_Cube_Map_Face face;
    float column; // across the face, 0 to 1
    float row;    // down the face, 0 to 1
};

// The face a unit direction points at, by its largest component: ties go to z, and between x and y to y.
Face_Point project_to_face(ZK_Vector const& d) {
    float const ax = std::abs(d.x);
    float const ay = std::abs(d.y);
    float const az = std::abs(d.z);
    // Maps a component from [-m, m] to [0, 1]. For the direction (0.8, 0.6, 0) x is largest, so
    // the column is (1 + 0) / 2 = 0.5 and the row (1 - 0.6 / 0.8) / 2 = 0.125. The divisor is
    // above 0 because value() turns zero directions away first.
    auto half = [](float along, float m) { return (1 + along / m) / 2; };
    if (ax > ay && ax > az) {
        if (d.x > 0)
            return {ZK_Cube_Map_Face::positive_x, half(-d.z, ax), half(-d.y, ax)};
        return {ZK_Cube_Map_Face::negative_x, half(d.z, ax), half(-d.y, ax)};
    }
    if (!(ax > ay) && ay > az) {
        if (d.y > 0)
            return {ZK_Cube_Map_Face::positive_y, half(d.x, ay), half(d.z, ay)};
        return {ZK_Cube_Map_Face::negative_y, half(d.x, ay), half(-d.z, ay)};
    }
    if (d.z > 0)
        return {ZK_Cube_Map_Face::positive_z, half(d.x, az), half(-d.y, az)};
    return {ZK_Cube_Map_Face::negative_z, half(-d.x, az), half(-d.y, az)};
}

ZK_Int_XY offset_of(ZK_Cube_Map_Face face, int size) {
    if (!is_face(face))
        return {0, 0};
    auto const f = static_cast<std::int32_t>(face);
    // Bit 0 of the face number picks the column and the higher bits the row: with size 64, face 5
    // gives (64, 128).
    return {(f & 1) * size, (f >> 1) * size};
}

// The texel index of a face coordinate in [0, 1], truncated.
int face_texel(float coordinate, int size) {
    // With size 64, coordinate 0.5 gives 63 * 0.5 = 31.5, hence texel 31, and coordinate 1 gives
    // the last texel, 63.
    int const index = zorvi::detail::to_int(static_cast<float>(size - 1) * coordinate);
    return std::clamp(index, 0, size - 1);
}

// Whether an image can be a face.
bool is_face_image(ZK_Shared_Image const& image) {
    return image && zorvi::detail::has_texels(*image) && image->width == image->height;
}

// Averages each channel over the 3 by 3 texels around a position. Neighbours past an edge are
// clamped onto it, so in a corner the corner texel counts four times. Rows are clamped to the
// width's limit too, so the image must be square, which is_face_image ensures.
ZK_RGB32 box_average(ZK_Image_Data const& image, int column, int row) {
    int sums[4] = {};
    int const last = image.width - 1;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            ZK_RGB32 const t = texel_at(image, std::clamp(column + dx, 0, last), std::clamp(row + dy, 0, last));
            sums[0] += t.red;
            sums[1] += t.green;
            sums[2] += t.blue;
            sums[3] += t.alpha;
        }
    }
    return {sums[0] / box_size, sums[1] / box_size, sums[2] / box_size, sums[3] / box_size};
}

} // namespace

ZK_Cube_Map_Texture_Data* ZK_Cube_Map_Texture_Data::copy() const { return new ZK_Cube_Map_Texture_Data(*this); }

ZK_RGBA ZK_Cube_Map_Texture_Data::value(ZK_Parameter const* parameters, int, ZK_Point const*, ZK_Vector const*,
                                        ZK_Rendition const*) const {
    if (!source_image || !parameters)
        return transparent_black;
    ZK_Image_Data const& atlas = *source_image;
    int const size = atlas.width / 2;
    ZK_Vector const d = ZK_Vector{parameters->u, parameters->v, parameters->w}.normalized();
    // A zero or non-finite direction points at no face.
    if (!holds_faces(atlas, size) || !std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z) ||
        (d.x == 0 && d.y == 0 && d.z == 0))
        return transparent_black;
    Face_Point const at = project_to_face(d);
    ZK_Int_XY const offset = offset_of(at.face, size);
    return ZK_RGBA(texel_at(atlas, offset.x + face_texel(at.column, size), offset.y + face_texel(at.row, size)));
}

void ZK_Cube_Map_Texture_Data::set_valid(bool valid) { std::fill_n(face_valid, face_count, valid); }

bool ZK_Cube_Map_Texture_Data::is_valid() const {
    return std::all_of(face_valid, face_valid + face_count, [](bool valid) { return valid; });
}

ZK_Cube_Map_Texture::ZK_Cube_Map_Texture() : ZK_Derived_Pointer(new ZK_Cube_Map_Texture_Data) {}

int ZK_Cube_Map_Texture::face_size() const { return get()->source_image ? get()->source_image->width / 2 : 0; }

void ZK_Cube_Map_Texture::face_offset(ZK_Cube_Map_Face face, ZK_Int_XY& offset) const {
    offset = offset_of(face, face_size());
}

// The image must not be null. A change of face size replaces the atlas and marks every face
// invalid, since earlier faces are not carried over. Returns 0 when the atlas cannot hold the
// faces: one of 128 by 128 texels has a face size of 64 but only 42 rows for each tile.
int ZK_Cube_Map_Texture::face_setup(ZK_Cube_Map_Face face, ZK_Shared_Image const& image, ZK_Int_XY& offset) {
    int const size = std::max(image->width, image->height);
    if (face_size() != size) {
        ZK_Shared_Image const atlas(2 * size, 3 * size, ZK_Image_Format::rgb32, atlas_row_alignment, nullptr, false);
        ZK_Cube_Map_Texture_Data& record = modify();
        record.source_image = atlas;
        record.sampled_image = atlas;
        record.set_valid(false);
    }
    offset = offset_of(face, size);
    return holds_faces(*get()->source_image, size) ? size : 0;
}

// Faces are written into the atlas in place, so every copy that shares it sees them.
template <class Copy>
void ZK_Cube_Map_Texture::write_face(ZK_Cube_Map_Face face, ZK_Shared_Image const& image, Copy copy_texels) {
    // These checks come before face_setup, which may discard the current atlas, so a rejected call
    // leaves the texture as it was.
    if (!is_face(face) || !is_face_image(image))
        return;
    ZK_Int_XY offset;
    int const size = face_setup(face, image, offset);
    if (size == 0)
        return;
    ZK_Image_Data const& atlas = *get()->source_image;
    for (int j = 0; j < size; ++j)
        for (int k = 0; k < size; ++k)
            set_texel(atlas, offset.x + k, offset.y + j, copy_texels(*image, k, j));
    ZK_Cube_Map_Texture_Data& record = modify();
    record.face_valid[static_cast<int>(face)] = true;
    record.invalidate_cached_data();
}

void ZK_Cube_Map_Texture::set_face_image(ZK_Cube_Map_Face face, ZK_Shared_Image const& image) {
    write_face(face, image, texel_at);
}

void ZK_Cube_Map_Texture::filter_face_image(ZK_Cube_Map_Face face, ZK_Shared_Image const& image) {
    write_face(face, image, box_average);
}

void ZK_Cube_Map_Texture::set_default_image() {
    static constexpr ZK_RGB32 colors[ZK_Cube_Map_Texture_Data::face_count] = {
        {255, 0, 0, 255},   {0, 255, 255, 255}, {0, 255, 0, 255},
        {255, 0, 255, 255}, {0, 0, 255, 255},   {255, 255, 0, 255},
    };
    constexpr int texels = default_face_size * default_face_size;
    // The six face images borrow this one buffer, refilled in each round. That works because
    // set_face_image copies the texels into the atlas before the next fill. A row of 64 texels
    // takes 256 bytes, a multiple of the alignment, so no room for padding is needed.
    auto const buffer = zorvi::detail::make_block<ZK_RGB32>(texels);
    for (int f = 0; f < ZK_Cube_Map_Texture_Data::face_count; ++f) {
        std::fill_n(buffer.get(), texels, colors[f]);
        ZK_Shared_Image const face(default_face_size, default_face_size, ZK_Image_Format::rgb32, atlas_row_alignment,
                                   buffer.get(), true);
        set_face_image(static_cast<ZK_Cube_Map_Face>(f), face);
    }
}
