/*
 * Checks how textures turn a coordinate into a colour and how they build and keep a sampled image.
 * The lookup tests use numbered_image(), whose texels encode their own column and row, and compare
 * the answer with texel(), so a wrong column, row or flip shows in the colour. The image tests
 * follow the sampled image from its first creation through reuse, resizing, copying and a failed
 * allocation. Missing or unreadable images have fixed answers, opaque white or transparent black,
 * which are checked for each kind of texture.
 */
#include "support/counting_hooks.h"
#include "support/random.h"

#include <zorvi/shading/image_texture.h>
#include <zorvi/shading/procedural_texture.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr ZK_RGBA transparent_black = {0, 0, 0, 0};
constexpr ZK_RGBA opaque_white = {1, 1, 1, 1};

TEST(Texture, TilesEachCoordinateByItsMode) {
    struct Case {
        ZK_Tiling_Mode mode;
        float x, expected;
    };
    auto const repeat = ZK_Tiling_Mode::repeat;
    auto const mirror = ZK_Tiling_Mode::mirror;
    auto const clamp = ZK_Tiling_Mode::clamp;
    // Repeat keeps the fraction, -0.25 becoming 0.75, but whole numbers other than 0 give 1, so
    // the far edge stays on the last texel. Mirror runs backwards in odd periods: 1.25 gives 1 -
    // 0.25 = 0.75, while -1.25 lies in the even period from -2 to -1 and gives 0.75 directly. Mode
    // 0 matches no tiling mode here and returns its input.
    Case const cases[] = {
        {repeat, 0, 0},          {repeat, 1, 1},
        {repeat, 3, 1},          {repeat, 0.5F, 0.5F},
        {repeat, -0.25F, 0.75F}, {repeat, -2, 1},
        {repeat, 1.25F, 0.25F},  {mirror, 0.25F, 0.25F},
        {mirror, 1.25F, 0.75F},  {mirror, 2.25F, 0.25F},
        {mirror, -1.25F, 0.75F}, {mirror, 1, 1},
        {mirror, 2, 0},          {clamp, -3, 0},
        {clamp, 7, 1},           {static_cast<ZK_Tiling_Mode>(0), 7, 7},
    };
    ZK_Simple_Image_Texture const texture;
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.x);
        EXPECT_FLOAT_EQ(texture->tile_value(c.x, c.mode), c.expected);
    }
    // NaN differs from itself, so only isnan can check it. Infinity has no fractional part and
    // ends as NaN as well.
    EXPECT_TRUE(std::isnan(texture->tile_value(nan, repeat)));
    EXPECT_TRUE(std::isnan(texture->tile_value(std::numeric_limits<float>::infinity(), mirror)));
    // The simple texture also flips v, here 1 - 0.25 = 0.75, while u stays as it is.
    EXPECT_EQ(texture->tile_parameter({0.25F, 0.25F, 0}), (ZK_Parameter{0.25F, 0.75F, 0}));
}

TEST(Texture, MapsChannels) {
    ZK_Simple_Image_Texture const texture;
    ZK_RGBA const c = {0.1F, 0.2F, 0.3F, 0.4F};
    // Indexed by the mapping's numeric value: 0 and 1 give constants, 2 to 5 pick red, green, blue
    // and alpha.
    float const expected[] = {0, 1, 0.1F, 0.2F, 0.3F, 0.4F, 0.19F, 0};
    for (int m = 0; m < 8; ++m)
        EXPECT_FLOAT_EQ(texture->map_value(c, static_cast<ZK_Channel_Mapping>(m)), expected[m]) << m;
}

// An RGB32 image whose texel at column x, row y (from the top) is (x, y, x + y, 255 - x).
ZK_Shared_Image numbered_image(int width, int height, int alignment = 4) {
    ZK_Shared_Image image(width, height, ZK_Image_Format::rgb32, alignment, nullptr, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The mask keeps each number within a byte for images wider or higher than 256: column
            // 300 stores 300 & 255 = 44 in red and (255 - 300) & 255 = 211 in alpha.
            ZK_RGB32 const t(x & 255, y & 255, (x + y) & 255, (255 - x) & 255);
            std::memcpy(image->rows[y] + 4 * x, &t, sizeof t);
        }
    return image;
}

// Has no mask, unlike numbered_image(), so it matches only while x + y is at most 255. Converting
// from the same 8-bit texel lets the tests compare floats exactly.
ZK_RGBA texel(int x, int y) { return ZK_RGBA(ZK_RGB32(x, y, x + y, 255 - x)); }

TEST(SimpleImageTexture, ReadsTheNearestTexelWithVFlipped) {
    ZK_Simple_Image_Texture texture;
    texture.modify().source_image = numbered_image(2, 2);
    struct Case {
        ZK_Parameter p;
        ZK_RGBA expected;
    };
    // The index is the tiled coordinate times size - 1, rounded to the nearest. In a 2 x 2 image
    // 0.5 gives 0.5 and rounds up to 1, while 0.25 rounds down to 0. v = 1 is the top row.
    Case const cases[] = {
        {{0, 1, 0}, texel(0, 0)},
        {{1, 0, 0}, texel(1, 1)},
        {{0.5F, 0.5F, 0}, texel(1, 1)},
        {{0.25F, 0.75F, 0}, texel(0, 0)},
    };
    for (Case const& c : cases)
        EXPECT_EQ(texture->value(&c.p, 1, nullptr, nullptr, nullptr), c.expected) << c.p.u << " " << c.p.v;
    // Without parameters the lookup behaves as at (0, 0), which is the bottom left texel after the
    // flip.
    EXPECT_EQ(texture->value(nullptr, 0, nullptr, nullptr, nullptr), texel(0, 1));

    texture.modify().tiling_u = ZK_Tiling_Mode::clamp;
    ZK_Parameter const beyond = {1.5F, 1, 0};
    EXPECT_EQ(texture->value(&beyond, 1, nullptr, nullptr, nullptr), texel(1, 0));
}

TEST(SimpleImageTexture, AnswersWithoutAUsableImage) {
    ZK_Parameter const p = {0.5F, 0.5F, 0};
    ZK_Simple_Image_Texture texture;
    // No image at all answers opaque white, which leaves a colour unchanged when multiplied. An
    // image that is present but cannot be read answers transparent black instead.
    EXPECT_EQ(texture->value(&p, 1, nullptr, nullptr, nullptr), opaque_white);

    texture.modify().source_image = ZK_Shared_Image(-1, 1, ZK_Image_Format::rgb32, 4, nullptr, false);
    EXPECT_EQ(texture->value(&p, 1, nullptr, nullptr, nullptr), transparent_black);

    texture.modify().source_image = ZK_Shared_Image(2, 2, ZK_Image_Format::gray8, 4, nullptr, false);
    EXPECT_EQ(texture->value(&p, 1, nullptr, nullptr, nullptr), transparent_black);

    texture.modify().source_image = numbered_image(2, 2);
    // With mode 0 the coordinate is not brought back into 0..1, so values outside it, and NaN,
    // must be refused before they become a column index.
    texture.modify().tiling_u = static_cast<ZK_Tiling_Mode>(0);
    for (float u : {-0.5F, 1.5F, nan}) {
        ZK_Parameter const outside = {u, 0.5F, 0};
        EXPECT_EQ(texture->value(&outside, 1, nullptr, nullptr, nullptr), transparent_black) << u;
    }
}

TEST(ComplexImageTexture, ReadsWithoutFlipThroughItsSourceMatrixAndMappings) {
    ZK_Complex_Image_Texture texture;
    texture.modify().source_image = numbered_image(4, 4);
    ZK_Parameter const top = {0, 1, 0};
    // The same parameter reads the top row in the simple texture; here v = 1 is the last row, 3.
    EXPECT_EQ(texture->value(&top, 1, nullptr, nullptr, nullptr), texel(0, 3));

    ZK_Complex_Image_Texture_Data& record = texture.modify();
    record.texture_matrix.scale(2);
    ZK_Parameter const middle = {0.5F, 0.5F, 0};
    // Back through the inverse: (0.25, 0.25) is texel nearest(3 x 0.25) = 1.
    EXPECT_EQ(texture->value(&middle, 1, nullptr, nullptr, nullptr), texel(1, 1));

    // Replaces the scaled matrix, so that `top` reads column 0 again. Alpha there is 255 - 0,
    // which is why the three channels mapped to alpha all become 1.
    texture.modify().texture_matrix = ZK_Matrix();
    texture.modify().red_mapping = ZK_Channel_Mapping::alpha;
    texture.modify().green_mapping = ZK_Channel_Mapping::alpha;
    texture.modify().blue_mapping = ZK_Channel_Mapping::alpha;
    texture.modify().alpha_mapping = ZK_Channel_Mapping::one;
    ZK_RGBA const grey = texture->value(&top, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(grey, (ZK_RGBA{1, 1, 1, 1}));
}

TEST(ComplexImageTexture, TakesCoordinatesFromItsSource) {
    ZK_Complex_Image_Texture texture;
    texture.modify().source_image = numbered_image(5, 5);
    ZK_Parameter const p = {0.25F, 0.5F, 0.75F};
    ZK_Point const point = {1, 0.25F, 0};
    ZK_Vector const vector = {0, 1, 0.5F};
    struct Case {
        ZK_Parameter_Source source;
        ZK_RGBA expected;
    };
    // With five texels a side, multiples of 0.25 fall exactly on a texel, 0.25 x 4 = 1, so
    // rounding plays no part. Source u leaves the row at 0, and w has no effect on a flat image.
    // The value 3 selects no source here and answers as if there were no image.
    Case const cases[] = {
        {ZK_Parameter_Source::u, texel(1, 0)},      {ZK_Parameter_Source::uv, texel(1, 2)},
        {ZK_Parameter_Source::uvw, texel(1, 2)},    {ZK_Parameter_Source::point, texel(4, 1)},
        {ZK_Parameter_Source::vector, texel(0, 4)}, {static_cast<ZK_Parameter_Source>(3), opaque_white},
    };
    for (Case const& c : cases) {
        texture.modify().parameter_source = c.source;
        EXPECT_EQ(texture->value(&p, 1, &point, &vector, nullptr), c.expected) << static_cast<int>(c.source);
    }
    texture.modify().parameter_source = ZK_Parameter_Source::point;
    // The vector is there but is not used in place of the missing point.
    EXPECT_EQ(texture->value(&p, 1, nullptr, &vector, nullptr), opaque_white);
    texture.modify().parameter_source = ZK_Parameter_Source::vector;
    EXPECT_EQ(texture->value(&p, 1, &point, nullptr, nullptr), opaque_white);
}

TEST(ComplexImageTexture, AnswersWithoutAUsableImageOrCoordinate) {
    ZK_Complex_Image_Texture texture;
    ZK_Parameter const p = {0.5F, 0.5F, 0.5F};
    EXPECT_EQ(texture->value(&p, 1, nullptr, nullptr, nullptr), opaque_white);
    texture.modify().source_image = numbered_image(2, 2);
    ZK_Parameter const bad = {nan, 0.5F, 0.5F};
    EXPECT_EQ(texture->value(&bad, 1, nullptr, nullptr, nullptr), transparent_black);
    texture.modify().source_image = ZK_Shared_Image(2, 2, ZK_Image_Format::depth32, 4, nullptr, false);
    // The mappings still apply when the image gives no colour: red, green and blue stay 0, but
    // alpha is forced to 1.
    texture.modify().alpha_mapping = ZK_Channel_Mapping::one;
    EXPECT_EQ(texture->value(&p, 1, nullptr, nullptr, nullptr), (ZK_RGBA{0, 0, 0, 1}));
}

TEST(SimpleImageTexture, SampledImageEqualsItsBaseByteForByte) {
    struct Size {
        int width, height;
    };
    // A side of 1 leaves no distance between first and last texel, and the long sides give float
    // rounding many chances to land on a neighbour. Either would break the equality.
    for (Size const size : {Size{1, 1}, Size{3, 7}, Size{97, 61}, Size{1920, 3}, Size{5, 1081}, Size{2047, 2}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        ZK_Simple_Image_Texture texture;
        texture.modify().source_image = numbered_image(size.width, size.height, 1);
        ZK_Shared_Image const sample = texture.image();
        ASSERT_EQ(sample->width, size.width);
        ASSERT_EQ(sample->height, size.height);
        ZK_Image_Data const& base = *texture->source_image;
        int wrong_rows = 0;
        // Counts the wrong rows so that a fault gives one failure and not up to 1081. Only the
        // pixels are compared, 4 bytes each, because padding at the end of a row carries no
        // meaning.
        for (int y = 0; y < size.height; ++y)
            wrong_rows += std::memcmp(sample->rows[y], base.rows[y], 4 * static_cast<std::size_t>(size.width)) != 0;
        EXPECT_EQ(wrong_rows, 0);
    }
}

TEST(Texture, KeepsItsSampledImageWhileTheSizeMatches) {
    ZK_Simple_Image_Texture texture;
    texture.modify().source_image = numbered_image(16, 8);
    ZK_Shared_Image const first = texture.image();
    EXPECT_EQ(first->width, 16);
    EXPECT_EQ(first->height, 8);
    EXPECT_EQ(texture.image().get(), first.get());
    // A size of 0 stands for the base image's own, so the height stays 8. The new width does not
    // match the kept image, so another is sampled and takes its place.
    ZK_Shared_Image const wide = texture->image(32, 0);
    EXPECT_EQ(wide->width, 32);
    EXPECT_EQ(wide->height, 8);
    EXPECT_EQ(texture->sampled_image.get(), wide.get());

    // A copy shares the sampled image.
    ZK_Texture const copy(texture->copy());
    EXPECT_EQ(copy->sampled_image.get(), wide.get());

    // With no base image to sample, the result is an empty handle and not an image without pixels.
    EXPECT_FALSE(ZK_Simple_Image_Texture().image());
    EXPECT_FALSE(ZK_Procedural_Wood_Texture().image());
}

TEST(Texture, SampledImageTakesTheNameOfAnUnchangedBase) {
    ZK_Simple_Image_Texture texture;
    ZK_Shared_Image base = numbered_image(4, 4);
    // The name is set before the texture receives the image, and the pixels are not touched
    // afterwards, so the sample may still stand for the named file.
    base.modify().set_image_filename(L"brick.png");
    texture.modify().source_image = base;
    ZK_Shared_Image const sample = texture.image();
    EXPECT_EQ(std::wcscmp(sample->filename.text(), L"brick.png"), 0);
    EXPECT_FALSE(sample->base_image_modified());
}

TEST(Texture, AFailedSampleIsBuiltAgainNextTime) {
    ZK_Simple_Image_Texture texture;
    texture.modify().source_image = numbered_image(4, 4);
    {
        // Created after the texture and its base image, so that counting starts with the sampling
        // itself. The block ends the hooks before the second attempt, which must then succeed.
        support::Counting_Hooks hooks;
        hooks.fail_nth(2); // the sampled image's pixels
        ZK_Shared_Image const failed = texture.image();
        ASSERT_TRUE(hooks.has_failed());
        // The image record exists even though its pixels do not. Keeping it as the sampled image
        // would repeat the failure, although its size matches.
        EXPECT_EQ(failed->pixels, nullptr);
    }
    ZK_Shared_Image const sample = texture.image();
    EXPECT_EQ(sample->width, 4);
    EXPECT_NE(sample->pixels, nullptr);
}

TEST(Texture, SamplingAndClonesLeakNothingWhenAllocationsFail) {
    support::with_each_allocation_failing([] {
        ZK_Simple_Image_Texture texture;
        // Built directly and not by numbered_image(), which writes texels and would go through
        // null pointers once the pixels fail to be allocated.
        texture.modify().source_image = ZK_Shared_Image(3, 3, ZK_Image_Format::rgb32, 4, nullptr, false);
        texture->image(0, 0);
        // A different size forces a second sampling, so replacing a kept image is tried under
        // failure as well.
        texture->image(5, 2);
        ZK_Texture const copy(texture->copy());
        ZK_Complex_Image_Texture complex;
        complex.modify().texture_matrix.scale(2);
        ZK_Texture const twin(complex->copy());
    });
}

TEST(ProceduralTexture, IsTransparentBlackWithoutAnImage) {
    std::vector<ZK_Procedural_Texture> const textures = {ZK_Procedural_Wood_Texture(), ZK_Procedural_Marble_Texture(),
                                                         ZK_Procedural_Generic_Texture()};
    // In the same order as `textures`, since both are read with one index.
    ZK_Procedural_Texture_Type const kinds[] = {ZK_Procedural_Texture_Type::wood, ZK_Procedural_Texture_Type::marble,
                                                ZK_Procedural_Texture_Type::generic};
    ZK_Parameter const p = {0.5F, 0.5F, 0.5F};
    for (std::size_t i = 0; i < textures.size(); ++i) {
        EXPECT_EQ(textures[i]->value(&p, 1, nullptr, nullptr, nullptr), transparent_black);
        EXPECT_FALSE(textures[i]->base_image());
        EXPECT_EQ(textures[i]->type(), ZK_Texture_Type::procedural);
        EXPECT_EQ(textures[i]->pm_type(), kinds[i]);
        EXPECT_EQ(textures[i]->tiling_w, ZK_Tiling_Mode::repeat);
    }
}

} // namespace
