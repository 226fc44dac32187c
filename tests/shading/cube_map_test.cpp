/*
 * Checks how a ZK_Cube_Map_Texture builds its atlas from six faces and how a direction finds its
 * texel there. The atlas is two faces wide and three high, with the faces numbered +x, -x, +y, -y,
 * +z, -z. Tests put faces in through set_default_image, set_face_image or filter_face_image and
 * read them back through look, or from the atlas rows where single bytes matter. A face of a new
 * size starts a new atlas, so the order of such calls counts.
 */
#include "support/counting_hooks.h"

#include <zorvi/shading/cube_map.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr ZK_RGBA transparent_black = {0, 0, 0, 0};

ZK_RGBA look(ZK_Texture const& texture, ZK_Parameter const& direction) {
    return texture->value(&direction, 1, nullptr, nullptr, nullptr);
}

// A cube map whose atlas of 64-texel faces holds at each texel its own column and row, in red and green plus 128
// times the low bit, and its face in blue.
ZK_Cube_Map_Texture numbered_cube_map() {
    constexpr int s = 64;
    ZK_Cube_Map_Texture cube;
    for (int f = 0; f < 6; ++f) {
        ZK_Shared_Image face(s, s, ZK_Image_Format::rgb32, 4, nullptr, false);
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                // Columns and rows below 64 fit into a byte, so the colour read back names the
                // texel: red 31, green 31, blue 0 is the middle of face 0.
                ZK_RGB32 const t(x, y, f, 255);
                std::memcpy(face->rows[y] + 4 * x, &t, sizeof t);
            }
        cube.set_face_image(static_cast<ZK_Cube_Map_Face>(f), face);
    }
    return cube;
}

TEST(CubeMap, ReturnsTheTexelADirectionPointsAt) {
    struct Case {
        ZK_Parameter direction;
        int face, column, row;
    };
    // The other two components are divided by the largest, moved from -1..1 to 0..1, multiplied by
    // 63 and cut to an integer. A centre gives 0.5 * 63 = 31.5, so 31. For {-3, 0.3, -0.6} on face
    // 1 the column is (-0.2 + 1) / 2 * 63 = 25.2, so 25, and the row (-0.1 + 1) / 2 * 63 = 28.35,
    // so 28.
    Case const cases[] = {
        {{1, 0, 0}, 0, 31, 31},     {{0, 0, -1}, 5, 31, 31},
        {{1, 1, 0}, 2, 63, 31},     // a tie of x and y goes to y
        {{1, 1, 1}, 4, 63, 0},      // a tie with z goes to z
        {{-0.5F, 0, 1}, 4, 15, 31}, // sc = 0.25
        {{0, -2, 0.5F}, 3, 31, 23}, {{-3, 0.3F, -0.6F}, 1, 25, 28},
    };
    ZK_Cube_Map_Texture const cube = numbered_cube_map();
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction.u << " " << c.direction.v << " " << c.direction.w);
        EXPECT_EQ(look(cube, c.direction), ZK_RGBA(ZK_RGB32(c.column, c.row, c.face, 255)));
    }
}

TEST(CubeMap, DirectionsThatPointAtNoFaceGiveTransparentBlack) {
    ZK_Cube_Map_Texture const cube = numbered_cube_map();
    float const inf = std::numeric_limits<float>::infinity();
    float const nan = std::numeric_limits<float>::quiet_NaN();
    for (ZK_Parameter const d : {ZK_Parameter{0, 0, 0}, ZK_Parameter{inf, 0, 0}, ZK_Parameter{nan, 1, 0}})
        EXPECT_EQ(look(cube, d), transparent_black) << d.u;
    EXPECT_EQ(cube->value(nullptr, 0, nullptr, nullptr, nullptr), transparent_black);
    EXPECT_EQ(look(ZK_Cube_Map_Texture(), {1, 0, 0}), transparent_black);

    // Images set through modify() do not pass through set_face_image. A width of 1 has no room for
    // two faces side by side. A width of 8 means faces of 4, whose three rows need a height of 12,
    // and face 5 lies in the last.
    ZK_Cube_Map_Texture small;
    small.modify().source_image = ZK_Shared_Image(1, 1, ZK_Image_Format::rgb32, 4, nullptr, false);
    EXPECT_EQ(look(small, {1, 0, 0}), transparent_black);
    ZK_Cube_Map_Texture short_atlas;
    short_atlas.modify().source_image = ZK_Shared_Image(8, 4, ZK_Image_Format::rgb32, 4, nullptr, false);
    EXPECT_EQ(look(short_atlas, {0, 0, -1}), transparent_black);
}

TEST(CubeMap, DefaultImageColoursEachFace) {
    ZK_Cube_Map_Texture cube;
    cube.set_default_image();
    EXPECT_EQ(cube.face_size(), 64);
    EXPECT_EQ(cube->source_image->width, 128);
    EXPECT_EQ(cube->source_image->height, 192);
    for (bool valid : cube->face_valid)
        EXPECT_TRUE(valid);
    struct Case {
        ZK_Parameter direction;
        ZK_RGBA color;
    };
    // Opposite faces have colours that add up to white, such as red and cyan, so a swapped pair
    // would show.
    Case const cases[] = {
        {{1, 0, 0}, {1, 0, 0, 1}},  {{-1, 0, 0}, {0, 1, 1, 1}}, {{0, 1, 0}, {0, 1, 0, 1}},
        {{0, -1, 0}, {1, 0, 1, 1}}, {{0, 0, 1}, {0, 0, 1, 1}},  {{0, 0, -1}, {1, 1, 0, 1}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(look(cube, c.direction), c.color);
}

TEST(CubeMap, AFaceOfAnotherSizeReplacesTheAtlas) {
    ZK_Cube_Map_Texture cube;
    cube.set_default_image();
    ZK_Shared_Image const face(32, 32, ZK_Image_Format::rgb32, 4, nullptr, false);
    std::memset(face->pixels, 0x40, 32 * 128);
    // The size 32 does not match the default 64, so the atlas becomes 2 * 32 by 3 * 32 and the
    // other five faces lose their validity.
    cube.set_face_image(ZK_Cube_Map_Face::negative_y, face);
    EXPECT_EQ(cube->source_image->width, 64);
    EXPECT_EQ(cube->source_image->height, 96);
    EXPECT_EQ(cube->sampled_image.get(), cube->source_image.get());
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(cube->face_valid[f], f == 3) << f;
    ZK_Int_XY offset;
    cube.face_offset(ZK_Cube_Map_Face::negative_y, offset);
    EXPECT_EQ(offset, (ZK_Int_XY{32, 32}));
    // The offset still holds (32, 32) from face 3, so the zeros show that it is written for a face
    // out of range too.
    cube.face_offset(static_cast<ZK_Cube_Map_Face>(6), offset);
    EXPECT_EQ(offset, (ZK_Int_XY{0, 0}));
}

TEST(CubeMap, UnusableFacesChangeNothing) {
    ZK_Cube_Map_Texture cube;
    cube.set_default_image();
    ZK_Image_Data const* atlas = cube->source_image.get();
    int const serial = cube->change_serial;
    ZK_Shared_Image const unusable[] = {
        ZK_Shared_Image(),
        ZK_Shared_Image(-1, 1, ZK_Image_Format::rgb32, 4, nullptr, false),
        ZK_Shared_Image(16, 8, ZK_Image_Format::rgb32, 4, nullptr, false),
        ZK_Shared_Image(16, 16, ZK_Image_Format::gray8, 4, nullptr, false),
    };
    for (ZK_Shared_Image const& image : unusable) {
        cube.set_face_image(ZK_Cube_Map_Face::positive_x, image);
        cube.filter_face_image(ZK_Cube_Map_Face::positive_x, image);
    }
    // The image is usable here, so the face number alone has to turn it away.
    cube.set_face_image(static_cast<ZK_Cube_Map_Face>(-1),
                        ZK_Shared_Image(64, 64, ZK_Image_Format::rgb32, 4, nullptr, false));
    EXPECT_EQ(cube->source_image.get(), atlas);
    EXPECT_EQ(cube->change_serial, serial);
}

TEST(CubeMap, FilterAveragesTheClampedNeighbourhood) {
    ZK_Shared_Image const face(3, 3, ZK_Image_Format::rgb32, 4, nullptr, false);
    std::memset(face->pixels, 0, 36);
    face->rows[0][2] = 90; // red of the top-left texel
    face->rows[1][4 + 1] = 200;
    ZK_Cube_Map_Texture cube;
    cube.filter_face_image(ZK_Cube_Map_Face::positive_x, face);
    ZK_Image_Data const& atlas = *cube->source_image;
    // The top-left texel counts four times in its own clamped neighbourhood.
    EXPECT_EQ(atlas.rows[0][2], 40);
    // The corner gave 4 * 90 / 9 = 40; the middle texel counts once in each neighbourhood, 200 /
    // 9, cut to 22. The red corner is out of reach of the bottom-right texel, hence the 0 there.
    // Face 0 starts at the atlas origin, so no offset is needed.
    EXPECT_EQ(atlas.rows[0][1], 22);
    EXPECT_EQ(atlas.rows[2][4 * 2 + 1], 22);
    EXPECT_EQ(atlas.rows[2][4 * 2 + 2], 0);
    EXPECT_TRUE(cube->face_valid[0]);

    ZK_Shared_Image const solid(4, 4, ZK_Image_Format::rgb32, 4, nullptr, false);
    // Nine equal values of 123 average to 123 again, alpha included, though their sum of 1107 does
    // not fit a byte.
    std::memset(solid->pixels, 0x7b, 64);
    cube.filter_face_image(ZK_Cube_Map_Face::negative_z, solid);
    EXPECT_EQ(look(cube, {0, 0, -1}), ZK_RGBA(ZK_RGB32(0x7b, 0x7b, 0x7b, 0x7b)));
}

TEST(CubeMap, CopiesShareTheAtlasAndFacesDropTheDriverCache) {
    struct Cache : ZK_Cached_Data {};
    ZK_Cube_Map_Texture cube;
    cube.set_default_image();
    ZK_Texture const copy(cube->copy());
    EXPECT_EQ(copy->base_image().get(), cube->source_image.get());
    cube->set_cached_data(new Cache);
    // As large as the default faces, so its pixels go into the atlas that the copy shares, and the
    // copy turns white as well. Another size would give the cube a new atlas.
    ZK_Shared_Image const face(64, 64, ZK_Image_Format::rgb32, 4, nullptr, false);
    std::memset(face->pixels, 0xff, 64 * 256);
    cube.set_face_image(ZK_Cube_Map_Face::positive_x, face);
    EXPECT_FALSE(cube->cached_data);
    EXPECT_EQ(look(copy, {1, 0, 0}), (ZK_RGBA{1, 1, 1, 1}));
}

TEST(CubeMap, BuildingFacesLeaksNothingWhenAllocationsFail) {
    support::with_each_allocation_failing([] {
        ZK_Cube_Map_Texture cube;
        cube.set_default_image();
        ZK_Texture const copy(cube->copy());
        // A face of 8 after the default 64 makes the atlas be built again while the copy still
        // holds the old one, so an allocation can fail with both in play.
        cube.filter_face_image(ZK_Cube_Map_Face::positive_y,
                               ZK_Shared_Image(8, 8, ZK_Image_Format::rgb32, 4, nullptr, false));
    });
}

} // namespace
