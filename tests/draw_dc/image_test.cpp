/*
 * Checks how image blocks are adapted to a device: a block is converted once to the device's
 * levels, packing or bit format and then handed to the device's action. A block that already
 * matches is not sent again by the standard DCI routines. RGB32 results are read from the rows and
 * pixels the device records, while Gray8 and bitonal ones go to a static log that tests reset
 * before a draw. Further tests cover the rounding of DC corners and the choice of action by image
 * format.
 */
#include "support/draw_fixture.h"

#include <zorvi/draw_dc.h>
#include <zorvi/render/renderer_options.h>
#include <zorvi/shading/image.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using support::Pixel_Fixture;

// What reached the device's Gray8 and bitonal routines.
struct Block_Log {
    static inline int calls = 0;
    static inline std::vector<std::uint8_t> bytes;
    static inline int row_step = 0;
    static inline int resolution = 0;
    static inline std::uint32_t format = 0;

    static void gray8(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const* a, ZK_DCI_Point const* b,
                      int step, unsigned char const* pixels, int levels) {
        ++calls;
        // Copies the first row only, one byte for each pixel, so the tests use blocks one row
        // high. The copy is needed because the pixels may be a temporary buffer of the caller.
        bytes.assign(pixels, pixels + (b->x - a->x + 1));
        row_step = step;
        resolution = levels;
    }
    static void bitonal(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const* a, ZK_DCI_Point const* b,
                        int step, unsigned char const* pixels, ZK_Bitonal_Format const* f) {
        ++calls;
        // A width of w pixels takes (w + 7) / 8 bytes. With x from 0 to 11 this is (11 + 8) / 8 =
        // 2.
        bytes.assign(pixels, pixels + (b->x - a->x + 8) / 8);
        row_step = step;
        format = f->flags;
    }
    // Row step, resolution and format keep their old values, so they mean something only after a
    // call has been counted.
    static void reset() {
        calls = 0;
        bytes.clear();
    }
};

ZK_Packing const default_packing;

TEST(RGB32_Image, AMatchingBlockDrawsNothingAndOthersAreAdaptedOnce) {
    Pixel_Fixture fixture(16, 4);
    ZK_RGB32 const pixels[4] = {{0, 5, 15, 0}, {15, 15, 15, 15}, {1, 2, 3, 4}, {8, 8, 8, 8}};
    ZK_DCI_Point const first{0, 2, 0}, second{3, 2, 0};
    // 256 levels and the default packing are what the device takes, so there is nothing to
    // convert. A row step of 0 is enough for a block of one row.
    ZR_Standard_Draw_DCI_RGB32_Image(fixture.device, &fixture.rendition, &first, &second, 0, pixels, 256,
                                     &default_packing);
    EXPECT_TRUE(fixture.device->rows.empty());

    // 16 levels to the device's 256: 15 becomes 255 whatever the dither.
    ZR_Standard_Draw_DCI_RGB32_Image(fixture.device, &fixture.rendition, &first, &second, 0, pixels, 16,
                                     &default_packing);
    ASSERT_EQ(fixture.device->rows.size(), 1U);
    EXPECT_EQ(fixture.device->rows[0].resolution, 256);
    // The adapted copy has a row step of its own, 4 pixels of 4 bytes, although the caller passed
    // 0.
    EXPECT_EQ(fixture.device->rows[0].row_step, 16);
    EXPECT_EQ(fixture.device->color(1, 2), ZK_RGB32(255, 255, 255, 255));
    EXPECT_EQ(fixture.device->color(0, 2).red, 0);
    EXPECT_EQ(fixture.device->color(0, 2).blue, 255);

    // Another packing is repacked: red and blue swapped.
    fixture.device->clear();
    ZK_Packing const swapped{0x00010203};
    ZR_Standard_Draw_DCI_RGB32_Image(fixture.device, &fixture.rendition, &first, &second, 0, pixels, 256, &swapped);
    ASSERT_EQ(fixture.device->rows.size(), 1U);
    // The third source pixel {1, 2, 3, 4} arrives with its first and third components exchanged
    // and its alpha unchanged.
    EXPECT_EQ(fixture.device->color(2, 2), ZK_RGB32(3, 2, 1, 4));
    // The device sees its own packing code, which shows that the pixels were rearranged and the
    // caller's packing was not just passed along.
    EXPECT_EQ(fixture.device->rows[0].packing, default_packing.code);
}

TEST(RGB32_Image, DCCornersAreRoundedAndCMYK32DrawsNothingOffItsDevice) {
    Pixel_Fixture fixture(16, 8);
    // The rounded corners span columns 1 to 10 and rows 4 down to -1: 10 * 6 = 60 pixels, with a
    // row step of 10 * 4 = 40 bytes.
    std::vector<ZK_RGB32> pixels(60, ZK_RGB32(1, 1, 1));
    ZK_Point const first{0.5F, 3.5F, 0.5F}, second{10.4999F, -1.5F, -0.5F};
    ZR_Standard_Draw_DC_RGB32_Image(fixture.device, &fixture.rendition, &first, &second, 40, pixels.data(), 256,
                                    &default_packing);
    // This block matches the device and still arrives, because the DC routine rounds the corners
    // and calls the DCI action, which here is the device's own recorder.
    ASSERT_EQ(fixture.device->rows.size(), 1U);
    EXPECT_EQ(fixture.device->rows[0].first, (ZK_DCI_Point{1, 4, 1}));
    EXPECT_EQ(fixture.device->rows[0].second, (ZK_DCI_Point{10, -1, 0}));

    // Cleared so that the last check covers just the two CMYK draws, one direct and one through a
    // shared image.
    fixture.device->clear();
    std::vector<ZK_CMYK32> cmyk(4, ZK_CMYK32{1, 2, 3, 4});
    ZR_Standard_Draw_DC_CMYK32_Image(fixture.device, &fixture.rendition, &first, &first, 0, cmyk.data(), 256);
    ZK_Shared_Image const image(2, 2, ZK_Image_Format::cmyk32, 4, cmyk.data(), false);
    ZK_DCI_Point const anchor{1, 5, 0};
    ZR_Standard_Draw_DCI_Image(fixture.device, &fixture.rendition, &anchor, &image);
    EXPECT_TRUE(fixture.device->rows.empty());
}

TEST(Image, ASharedImageGoesToTheActionOfItsFormat) {
    Pixel_Fixture fixture(16, 16);
    std::vector<ZK_RGB32> pixels(12, ZK_RGB32(7, 7, 7));
    ZK_Shared_Image const image(4, 3, ZK_Image_Format::rgb32, 4, pixels.data(), false);
    ZK_DCI_Point const anchor{2, 10, 3};
    ZR_Standard_Draw_DCI_Image(fixture.device, &fixture.rendition, &anchor, &image);
    ASSERT_EQ(fixture.device->rows.size(), 1U);
    EXPECT_EQ(fixture.device->rows[0].first, anchor);
    // The anchor is the upper left pixel. Four columns end at x = 2 + 3 = 5, three rows end at y =
    // 10 - 2 = 8, and z is carried over.
    EXPECT_EQ(fixture.device->rows[0].second, (ZK_DCI_Point{5, 8, 3}));
    EXPECT_EQ(fixture.device->rows[0].row_step, 16);
    EXPECT_EQ(fixture.device->writes(5, 8), 1);
}

TEST(Gray8_Image, LevelsAreRescaledSoThatWhiteStaysWhite) {
    Pixel_Fixture fixture(16, 4, ZK_Color_System::gray8);
    fixture.device->set_action<ZK_Action_Id::draw_dci_gray8_image>(Block_Log::gray8);
    Block_Log::reset();
    unsigned char const levels[3] = {0, 1, 1};
    ZK_DCI_Point const first{0, 1, 0}, second{2, 1, 0};
    ZR_Standard_Draw_DCI_Gray8_Image(fixture.device, &fixture.rendition, &first, &second, 0, levels, 2);
    EXPECT_EQ(Block_Log::calls, 1);
    // With 2 levels the top value is 1, and it must map to the device's top value: 1 * 255 / 1 =
    // 255. Scaling by the level counts would give 1 * 256 / 2 = 128, a grey.
    EXPECT_EQ(Block_Log::bytes, (std::vector<std::uint8_t>{0, 255, 255}));
    EXPECT_EQ(Block_Log::resolution, 256);
    // Three bytes of pixels are padded to a row step of 4.
    EXPECT_EQ(Block_Log::row_step, 4);

    // A resolution below 2, an empty block, and a matching one draw nothing.
    Block_Log::reset();
    ZR_Standard_Draw_DCI_Gray8_Image(fixture.device, &fixture.rendition, &first, &second, 0, levels, 1);
    // The corners are exchanged here, so the right edge lies left of the left edge and the block
    // is empty.
    ZR_Standard_Draw_DCI_Gray8_Image(fixture.device, &fixture.rendition, &second, &first, 0, levels, 2);
    ZR_Standard_Draw_DCI_Gray8_Image(fixture.device, &fixture.rendition, &first, &second, 0, levels, 256);
    EXPECT_EQ(Block_Log::calls, 0);
}

TEST(Bitonal_Image, OnlyTheTwoFormatBitsCountAndAOneRowBlockKeepsItsByteCount) {
    Pixel_Fixture fixture(32, 4, ZK_Color_System::bitonal);
    fixture.device->set_action<ZK_Action_Id::draw_dci_bitonal_image>(Block_Log::bitonal);
    unsigned char const bits[2] = {0x01, 0xF0};
    ZK_DCI_Point const first{0, 1, 0}, second{11, 1, 0};
    struct Case {
        std::uint32_t format;
        int calls;
        std::vector<std::uint8_t> bytes;
    };
    // Format 4 has neither of the two low bits and counts as matching. Bit 1 reverses the order
    // within each byte, so 0x01 becomes 0x80. Bit 2 inverts, so 0x01 becomes 0xFE. With both, 0x01
    // becomes 0x80 and then 0x7F, while 0xF0 ends up unchanged.
    for (Case const& c :
         {Case{4, 0, {}}, Case{1, 1, {0x80, 0x0F}}, Case{2, 1, {0xFE, 0x0F}}, Case{3, 1, {0x7F, 0xF0}}}) {
        Block_Log::reset();
        ZK_Bitonal_Format const format{c.format};
        ZR_Standard_Draw_DCI_Bitonal_Image(fixture.device, &fixture.rendition, &first, &second, 0, bits, &format);
        EXPECT_EQ(Block_Log::calls, c.calls) << c.format;
        EXPECT_EQ(Block_Log::bytes, c.bytes) << c.format;
        if (c.calls > 0) {
            EXPECT_EQ(Block_Log::row_step, 2) << c.format;
            // The bits have been converted, so the device must be told the plain format, or it
            // would apply the change a second time.
            EXPECT_EQ(Block_Log::format, 0U);
        }
    }
}

// Drivers may call the adapters themselves: a block that already matches and has no clip to be cut by is left alone.
TEST(Image, AdaptersPassNothingOnForAMatchingBlockWithoutClip) {
    Pixel_Fixture fixture(16, 4, ZK_Color_System::gray8);
    fixture.device->set_action<ZK_Action_Id::draw_dci_gray8_image>(Block_Log::gray8);
    fixture.device->set_action<ZK_Action_Id::draw_dci_bitonal_image>(Block_Log::bitonal);
    Block_Log::reset();
    unsigned char const bytes[4] = {1, 2, 3, 4};
    ZK_RGB32 const pixels[4] = {};
    ZK_Bitonal_Format const format{};
    ZK_DCI_Point const first{0, 1, 0}, second{3, 1, 0};
    ZR_Adapt_DCI_RGB32_Image(fixture.device, &fixture.rendition, &first, &second, 0, pixels, 256, &default_packing);
    // An Index8 block carries no level count, packing or bit format that could differ from the
    // device's.
    ZR_Adapt_DCI_Index8_Image(fixture.device, &fixture.rendition, &first, &second, 0, bytes);
    ZR_Adapt_DCI_Gray8_Image(fixture.device, &fixture.rendition, &first, &second, 0, bytes, 256);
    ZR_Adapt_DCI_Bitonal_Image(fixture.device, &fixture.rendition, &first, &second, 0, bytes, &format);
    EXPECT_EQ(Block_Log::calls, 0);
    // RGB32 output would show up in the device's rows and not in the log, so both places are
    // checked.
    EXPECT_TRUE(fixture.device->rows.empty());
}

} // namespace
