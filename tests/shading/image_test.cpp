/*
 * Checks how image records lay out, own, copy and name their pixels. A constructor turns width,
 * format and alignment into a row size, then allocates pixels or borrows the caller's, as its last
 * argument says, and fills a top-down and a bottom-up table of pointers into that one buffer. A
 * copy needs tables of its own, and pixels of its own too unless they are borrowed. Sizes or
 * allocations that fail end in an empty image with zero sizes and null pixels.
 */
#include "support/counting_hooks.h"

#include <zorvi/shading/image.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

struct Layout_Case {
    ZK_Image_Format format;
    int width;
    int alignment;
    int bytes_per_row;
    float bytes_per_pixel;
};

TEST(Image, SizesRowsByFormatAndAlignment) {
    // Rows are rounded up to the alignment: nine gray8 pixels take 9 bytes and become 16 at
    // alignment 8. Ten bitonal pixels need 10 bits, hence 2 bytes, which alignment 0 turns into 8.
    Layout_Case const cases[] = {
        {ZK_Image_Format::rgb32, 3, 4, 12, 4},    {ZK_Image_Format::bitonal, 10, 0, 8, 0.125F},
        {ZK_Image_Format::index8, 5, 1, 5, 1},    {ZK_Image_Format::depth16, 3, 1, 6, 2},
        {ZK_Image_Format::depth32, 3, 16, 16, 4}, {ZK_Image_Format::cmyk32, 2, 1, 8, 4},
        {ZK_Image_Format::gray8, 9, 8, 16, 1},
    };
    for (Layout_Case const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        ZK_Shared_Image const image(c.width, 2, c.format, c.alignment, nullptr, false);
        EXPECT_EQ(image->bytes_per_row, c.bytes_per_row);
        EXPECT_EQ(image->bytes_per_pixel, c.bytes_per_pixel);
        EXPECT_EQ(image->rows[0], image->pixels);
        EXPECT_EQ(image->rows[1], image->pixels + c.bytes_per_row);
        EXPECT_EQ(image->rows_bottom_up[1], image->pixels);
        EXPECT_EQ(image->color_resolution, 256);
        EXPECT_EQ(image->packing, ZK_Packing{});
    }
}

TEST(Image, ColorResolutionConstructorsSizeRowsByTheirFormat) {
    ZK_Shared_Image const resolution(3, 1, ZK_Image_Format::rgb32, 1, nullptr, 16, false);
    EXPECT_EQ(resolution->bytes_per_row, 12);
    EXPECT_EQ(resolution->color_resolution, 16);
    EXPECT_EQ(resolution->packing, ZK_Packing{0});

    ZK_Shared_Image const packed(3, 1, ZK_Image_Format::depth16, 1, nullptr, 8, ZK_Packing{0x03020100}, false);
    EXPECT_EQ(packed->bytes_per_row, 6);
    EXPECT_EQ(packed->packing, ZK_Packing{0x03020100});

    // The bitonal constructor sizes the row at one bit per pixel whatever format is passed: 10
    // pixels take 2 bytes, where rgb32 would take 40.
    ZK_Shared_Image const bits(10, 1, ZK_Image_Format::rgb32, 1, nullptr, ZK_Bitonal_Format{1}, false);
    EXPECT_EQ(bits->bytes_per_row, 2);
    EXPECT_EQ(bits->bytes_per_pixel, 0.125F);
    EXPECT_EQ(bits->color_resolution, 0);
    EXPECT_EQ(bits->bitonal_format, ZK_Bitonal_Format{1});
}

// Writes every byte of every row through the top-down table, and checks it through the bottom-up one.
void touch_rows(ZK_Image_Data const& image, std::uint8_t seed) {
    // Each row gets its own value, seed + i. Rows that overlapped would show in the last byte of a
    // row, which the next row's write would have replaced.
    for (int i = 0; i < image.height; ++i)
        std::memset(image.rows[i], seed + i, static_cast<std::size_t>(image.bytes_per_row));
    // Row i from the top is entry height - 1 - i from the bottom: of 5 rows, row 0 is entry 4.
    for (int i = 0; i < image.height; ++i)
        EXPECT_EQ(image.rows_bottom_up[image.height - 1 - i][image.bytes_per_row - 1], std::uint8_t(seed + i));
}

TEST(Image, EveryFormatAndConstructorCanBeTouchedRowByRowInOriginalAndCopy) {
    std::vector<std::function<ZK_Shared_Image(ZK_Image_Format)>> const constructors = {
        [](ZK_Image_Format f) { return ZK_Shared_Image(7, 5, f, 0, nullptr, false); },
        [](ZK_Image_Format f) { return ZK_Shared_Image(7, 5, f, 1, nullptr, 256, false); },
        [](ZK_Image_Format f) { return ZK_Shared_Image(7, 5, f, 3, nullptr, 256, ZK_Packing{}, false); },
        [](ZK_Image_Format f) { return ZK_Shared_Image(7, 5, f, 1, nullptr, ZK_Bitonal_Format{}, false); },
    };
    // The bytes format is left out because it has no row tables for touch_rows to walk.
    for (int code = 0; code <= 16; ++code) {
        if (code == static_cast<int>(ZK_Image_Format::bytes))
            continue;
        for (auto const& construct : constructors) {
            SCOPED_TRACE(code);
            ZK_Shared_Image image = construct(static_cast<ZK_Image_Format>(code));
            // An empty image has height 0, and touch_rows would then pass without checking
            // anything.
            ASSERT_EQ(image->height, 5);
            touch_rows(*image, 1);
            // The second handle makes the record shared, so modify() has to duplicate it. Seed 100
            // then reaches only the copy, and the original still starts with 1.
            ZK_Shared_Image const original = image;
            image.modify();
            ASSERT_NE(image.get(), original.get());
            EXPECT_NE(image->pixels, original->pixels);
            EXPECT_EQ(image->rows[0], image->pixels);
            touch_rows(*image, 100);
            EXPECT_EQ(original->rows[0][0], 1);
        }
    }
}

TEST(Image, PlainBufferHoldsItsByteCountWithoutRowsAndCopiesAllOfIt) {
    std::uint8_t bytes[100];
    for (int i = 0; i < 100; ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    // For the bytes format the alignment argument carries the size of the buffer, here 100 bytes,
    // and not the 1 by 1 dimensions.
    ZK_Shared_Image const buffer(1, 1, ZK_Image_Format::bytes, 100, bytes, false);
    EXPECT_FALSE(buffer->rows);
    EXPECT_FALSE(buffer->rows_bottom_up);
    ZK_Shared_Image const copy(buffer->copy());
    EXPECT_FALSE(copy->rows);
    EXPECT_EQ(std::memcmp(copy->pixels, bytes, sizeof bytes), 0);
}

TEST(Image, BorrowedPixelsAreSharedByCopiesAndNeverReleased) {
    support::Counting_Hooks hooks;
    std::uint32_t pixels[6] = {1, 2, 3, 4, 5, 6};
    {
        ZK_Shared_Image const image(3, 2, ZK_Image_Format::rgb32, 4, pixels, true);
        EXPECT_TRUE(image->borrowed);
        EXPECT_EQ(image->pixels, reinterpret_cast<std::uint8_t*>(pixels));
        EXPECT_EQ(image->rows[1], reinterpret_cast<std::uint8_t*>(pixels + 3));
        ZK_Shared_Image const copy(image->copy());
        EXPECT_TRUE(copy->borrowed);
        EXPECT_EQ(copy->pixels, image->pixels);
        EXPECT_NE(copy->rows.get(), image->rows.get());
    }
    // Records and tables are freed by now. The pixels lie on the stack, so releasing them with the
    // image would be an error.
    EXPECT_EQ(hooks.live_blocks(), 0);

    ZK_Shared_Image const owned(3, 2, ZK_Image_Format::rgb32, 4, pixels, false);
    EXPECT_FALSE(owned->borrowed);
    EXPECT_NE(owned->pixels, reinterpret_cast<std::uint8_t*>(pixels));
    EXPECT_EQ(std::memcmp(owned->pixels, pixels, sizeof pixels), 0);
}

TEST(Image, SizesThatCannotBeHadGiveTheEmptyImage) {
    struct Case {
        int width, height;
        ZK_Image_Format format;
    };
    // The last case has rows of 2^29 bytes, which an int can hold, but 2^20 of them make 2^49
    // bytes, so the total matters as well as the row.
    Case const cases[] = {
        {-1, 4, ZK_Image_Format::rgb32},
        {4, -1, ZK_Image_Format::rgb32},
        {1 << 30, 1, ZK_Image_Format::rgb32}, // rows of 2^32 bytes
        {1 << 29, 1 << 20, ZK_Image_Format::index8},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.width);
        ZK_Shared_Image const image(c.width, c.height, c.format, 8, nullptr, false);
        EXPECT_EQ(image->width, 0);
        EXPECT_EQ(image->height, 0);
        EXPECT_EQ(image->bytes_per_row, 0);
        EXPECT_EQ(image->pixels, nullptr);
        EXPECT_FALSE(image->rows);
        ZK_Shared_Image const copy(image->copy());
        EXPECT_EQ(copy->pixels, nullptr);
    }
}

TEST(Image, NoRowsGivesNoTables) {
    ZK_Shared_Image const image(4, 0, ZK_Image_Format::rgb32, 4, nullptr, false);
    EXPECT_EQ(image->height, 0);
    EXPECT_FALSE(image->rows);
}

TEST(Image, FilenameStaysTrueUntilThePixelsChange) {
    ZK_Shared_Image image(2, 2, ZK_Image_Format::rgb32, 4, nullptr, false);
    EXPECT_TRUE(image->base_image_modified());
    // The order counts: modify() marks the pixels as changed, and naming the file afterwards
    // clears the mark.
    image.modify().set_image_filename(L"wall.png");
    EXPECT_FALSE(image->base_image_modified());

    ZK_Shared_Image const copy(image->copy());
    EXPECT_FALSE(copy->base_image_modified());
    EXPECT_EQ(std::wcscmp(copy->filename.text(), L"wall.png"), 0);

    // Asking for write access is enough to make the filename stale, even if nothing is written,
    // and a copy takes the mark over.
    image.modify();
    EXPECT_TRUE(image->base_image_modified());
    ZK_Shared_Image const stale(image->copy());
    EXPECT_TRUE(stale->base_image_modified());
}

TEST(Image, ConstructionAndCopyLeakNothingWhenAllocationsFail) {
    std::uint8_t pixels[64] = {};
    support::with_each_allocation_failing([&] {
        ZK_Shared_Image image(4, 4, ZK_Image_Format::rgb32, 4, pixels, false);
        image.modify().set_image_filename(L"name");
        ZK_Shared_Image const borrowed(4, 4, ZK_Image_Format::rgb32, 4, pixels, true);
        // Copying a borrowed image duplicates the tables but not the pixels; the owned one below
        // needs new pixels as well, so both paths are run.
        ZK_Shared_Image const copy(borrowed->copy());
        ZK_Shared_Image const other(image->copy());
    });
}

TEST(Image, AFailedPixelAllocationGivesTheEmptyImage) {
    support::Counting_Hooks hooks;
    // The record is the first allocation and the pixels are the second. Checking has_failed()
    // shows that the failure really took place.
    hooks.fail_nth(2);
    ZK_Shared_Image const image(4, 4, ZK_Image_Format::rgb32, 4, nullptr, false);
    EXPECT_TRUE(hooks.has_failed());
    EXPECT_EQ(image->width, 0);
    EXPECT_EQ(image->pixels, nullptr);
}

TEST(Image, CopiesStartWithoutTheDriverCache) {
    struct Cache : ZK_Cached_Data {};
    ZK_Shared_Image const image(2, 2, ZK_Image_Format::rgb32, 4, nullptr, false);
    image->set_cached_data(new Cache);
    ZK_Shared_Image const copy(image->copy());
    EXPECT_FALSE(copy->cached_data);
    image->invalidate_cached_data();
    EXPECT_FALSE(image->cached_data);
}

} // namespace
