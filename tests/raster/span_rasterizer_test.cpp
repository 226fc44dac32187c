/*
 * Checks the span rasterizers and the rectangle fill by the rows and pixels that reach a recording
 * device. Tests build spans with span, set colours or a pattern in the shared data, and hand them
 * to a rasterizer through run, one span per row upwards from first_y. They then inspect the
 * recorded row images or the stored pixels. Colours, pattern and flags persist between runs within
 * a test, so later steps start from what earlier ones set.
 */
#include "support/draw_fixture.h"
#include "support/random.h"

#include <zorvi/raster.h>
#include <zorvi/render/attributes.h>

#include <gtest/gtest.h>

namespace {

using support::Pixel_Fixture;

// Builds a span covering columns x0 up to but not including x1. Equal start and target values give
// steppers that hold one column, while depths are stored directly in value, so they are read back
// unscaled. Colour steppers are not set here; Gouraud tests fill them in themselves.
ZK_Span span(int x0, int x1, int z0 = 0, int z1 = 0) {
    ZK_Span s;
    ZR_Setup_Fixed_Step(s.start.x, x0, x0, 1);
    ZR_Setup_Fixed_Step(s.end.x, x1, x1, 1);
    s.start.z.value = z0;
    s.end.z.value = z1;
    return s;
}

struct Rasterizer_Test : ::testing::Test {
    Pixel_Fixture fixture{128, 64};
    ZK_Span_Data data;

    Rasterizer_Test() {
        data.color.set_rgb(ZK_RGB32(10, 20, 30), nullptr);
        data.contrast_color.set_rgb(ZK_RGB32(200, 210, 220), nullptr);
    }
    void run(ZK_Span_Rasterizer* rasterizer, std::vector<ZK_Span> const& spans, int first_y) {
        rasterizer(fixture.device, &fixture.rendition, &data, spans.data(), static_cast<int>(spans.size()), first_y);
    }
    // A user pattern of 8 x 8 pixels with the one bit set at (column, row).
    void use_pattern_bit(int column, int row) {
        // Clearing first drops the bit of an earlier call. A bitmap row is one byte, with column 0
        // in its lowest bit.
        bits.fill(0);
        bits[row] = static_cast<unsigned char>(1U << column);
        data.pattern = ZK_Fill_Pattern(8, 8, bits.data(), false);
    }
    std::array<unsigned char, 8> bits{};
};

TEST_F(Rasterizer_Test, EmptySpansSendNothingAndARowCarriesTheDepthOfTheColumnAfterIt) {
    // One span has no width and the other ends before it starts; neither may produce a row.
    run(ZR_Rasterize_DC_Spans_C24_C, {span(5, 5), span(9, 4)}, 3);
    EXPECT_TRUE(fixture.device->rows.empty());

    run(ZR_Rasterize_DC_Spans_C24_C, {span(2, 6, 100, 140)}, 7);
    ASSERT_EQ(fixture.device->rows.size(), 1U);
    support::Row_Image const& row = fixture.device->rows[0];
    EXPECT_EQ(row.first, (ZK_DCI_Point{2, 7, 100}));
    // The last pixel is column 5, yet its end carries 140, the depth belonging to column 6. Depth
    // therefore advances by 40 / 4 = 10 per column, and column 5 itself would be at 130.
    EXPECT_EQ(row.second, (ZK_DCI_Point{5, 7, 140}));
    EXPECT_EQ(row.row_step, 0);
    EXPECT_EQ(row.resolution, 256);
    EXPECT_EQ(row.packing, 0x02010003U);
    for (int x = 2; x < 6; ++x)
        EXPECT_EQ(fixture.device->color(x, 7), ZK_RGB32(10, 20, 30));
    EXPECT_EQ(fixture.device->writes(6, 7), 0);
}

TEST_F(Rasterizer_Test, RowsBeyondTheStackUseTheRenderersGrowingBuffer) {
    fixture.device->width = 1; // only the buffer is looked at
    struct Case {
        int pixels;
        int buffer_size;
    };
    // The cases share one device, so their order matters. 4096 pixels leave the buffer at 0, one
    // more pixel makes it 4097 * 4 = 16388 bytes, 100 pixels leave that size alone, and 5000
    // pixels grow it to 20000.
    for (Case const c : {Case{4096, 0}, Case{4097, 16388}, Case{100, 16388}, Case{5000, 20000}}) {
        run(ZR_Rasterize_DC_Spans_C24_C, {span(0, c.pixels)}, 0);
        EXPECT_EQ(fixture.device->raster_buffer_size, c.buffer_size) << c.pixels;
    }
}

// Solid rows reuse what earlier rows of their batch left in the row buffer, never what an earlier batch left there:
// a row that narrows, widens again or passes through the raster buffer is all in its own colour.
TEST_F(Rasterizer_Test, SolidRowsOfEveryWidthInABatchTakeItsColour) {
    // This batch leaves the old colour behind in whatever row storage is reused. It is drawn at
    // rows 10 and 11, clear of the rows 0 to 5 checked below, so no clearing is needed before the
    // write counts.
    run(ZR_Rasterize_DC_Spans_C24_C, {span(0, 128), span(0, 128)}, 10);
    data.color.set_rgb(ZK_RGB32(90, 80, 70), nullptr);
    // Widths go 3, 40, 10, 90, 5000 and 126: growing past earlier rows, shrinking, exceeding the
    // 4096 pixels that fit without the raster buffer, and coming back.
    std::vector<ZK_Span> const rows = {span(2, 5), span(2, 42), span(6, 16), span(2, 92), span(0, 5000), span(1, 127)};
    run(ZR_Rasterize_DC_Spans_C24_C, rows, 0);
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < 128; ++x) {
            bool const covered = x >= rows[y].start.x.column() && x < rows[y].end.x.column();
            ASSERT_EQ(fixture.device->writes(x, y), covered ? 1 : 0) << x << ", " << y;
            if (covered) {
                ASSERT_EQ(fixture.device->color(x, y), ZK_RGB32(90, 80, 70)) << x << ", " << y;
            }
        }
}

TEST_F(Rasterizer_Test, PatternBitsFollowTheOriginAndFlags) {
    // With origin (3, 5), pixel (2, 4) reads row 7, column 7 of the bitmap.
    use_pattern_bit(7, 7);
    ZK_Misc_Data& misc = fixture.rendition.modify_misc();
    // Pattern coordinates are the pixel minus the origin, wrapped to the 8 x 8 bitmap: 2 - 3 and 4
    // - 5 are both -1, which wraps to 7.
    misc.pattern_origin_x = 3;
    misc.pattern_origin_y = 5;
    misc.pattern_flags = ZK_Pattern_Flags::opaque;
    run(ZR_Rasterize_DC_Spans_C24_C, {span(1, 4)}, 4);
    EXPECT_EQ(fixture.device->color(1, 4), ZK_RGB32(10, 20, 30));
    // In opaque mode a set bit takes the contrast colour and a clear bit the main colour; the
    // inverted flag below swaps the two.
    EXPECT_EQ(fixture.device->color(2, 4), ZK_RGB32(200, 210, 220));
    EXPECT_EQ(fixture.device->color(3, 4), ZK_RGB32(10, 20, 30));

    fixture.rendition.modify_misc().pattern_flags = ZK_Pattern_Flags::opaque | ZK_Pattern_Flags::inverted;
    run(ZR_Rasterize_DC_Spans_C24_C, {span(1, 4)}, 4);
    EXPECT_EQ(fixture.device->color(1, 4), ZK_RGB32(200, 210, 220));
    EXPECT_EQ(fixture.device->color(2, 4), ZK_RGB32(10, 20, 30));
}

TEST_F(Rasterizer_Test, TransparentPatternsDrawTheClearBitsAsDotsAtFullDepth) {
    use_pattern_bit(2, 0); // set bits are left alone
    for (int z0 : {100, 1000000}) {
        fixture.device->clear();
        run(ZR_Rasterize_DC_Spans_C24_C, {span(0, 4, z0, z0 + 8)}, 0);
        // Columns 0, 1 and 3 are clear bits and arrive as three separate row images. Depth climbs
        // 8 over 4 columns, so column 3 is at z0 + 6 although column 2 is skipped.
        EXPECT_EQ(fixture.device->rows.size(), 3U);
        EXPECT_EQ(fixture.device->depth(0, 0), z0);
        EXPECT_EQ(fixture.device->depth(1, 0), z0 + 2);
        EXPECT_EQ(fixture.device->writes(2, 0), 0);
        EXPECT_EQ(fixture.device->depth(3, 0), z0 + 6);
    }
    // The 8-bit rasterizer gives its dots their depth too.
    Pixel_Fixture mapped(16, 16, ZK_Color_System::mapped);
    // The temporary vector lives until the end of the full expression, so its data pointer stays
    // valid throughout the call.
    ZR_Rasterize_DC_Spans_C08_U(mapped.device, &mapped.rendition, &data, std::vector{span(0, 4, 500, 508)}.data(), 1,
                                0);
    EXPECT_EQ(mapped.device->rows.size(), 3U);
    EXPECT_EQ(mapped.device->depth(3, 0), 506);
}

TEST_F(Rasterizer_Test, PatternFlagsOfTwoAreTransparentForFlatAndOpaqueForGouraud) {
    use_pattern_bit(1, 0);
    fixture.rendition.modify_misc().pattern_flags = ZK_Pattern_Flags::inverted;
    run(ZR_Rasterize_DC_Spans_C24_C, {span(0, 3)}, 0);
    // Inversion turns the set bit at column 1 into a clear one, which is drawn, and the clear bits
    // at columns 0 and 2 into set ones, which are left alone.
    EXPECT_EQ(fixture.device->rows.size(), 1U); // only the inverted clear bit (1, 0)
    fixture.device->clear();
    ZK_Span gouraud = span(0, 8);
    ZR_Setup_Fixed_Step(gouraud.start.red, 0, 0, 1);
    ZR_Setup_Fixed_Step(gouraud.end.red, 255, 255, 1);
    gouraud.start.green = gouraud.start.blue = gouraud.start.alpha = gouraud.start.red;
    // The other channels end at the start value of red, which is 0, so red alone changes along the
    // row.
    gouraud.end.green = gouraud.end.blue = gouraud.end.alpha = gouraud.start.red;
    fixture.rendition.modify_misc().pattern_flags = 0;
    data.pattern.release();
    run(ZR_Rasterize_DC_Spans_C24_G, {gouraud}, 0);
    // Red gains 255 / 8 = 31.875 per column and is rounded to the nearest integer: column 4 is
    // 127.5 and gives 128, column 5 is 159.375 and gives 159. The end value 255 belongs to column
    // 8, just past the span.
    int const reds[] = {0, 32, 64, 96, 128, 159, 191, 223};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(fixture.device->color(x, 0).red, reds[x]) << x;
}

TEST_F(Rasterizer_Test, GouraudPixelsAreTheChannelSteppersAdvancedOncePerColumn) {
    support::Random random(12);
    for (int trial = 0; trial < 40; ++trial) {
        int const x0 = random.integer(0, 20);
        // At least one column keeps the span from being empty and gives the reference steppers a
        // positive step count; the furthest end, 120, still fits the 128-pixel width.
        int const x1 = x0 + random.integer(1, 100);
        ZK_Span s = span(x0, x1);
        ZK_Fixed_Step* const starts[] = {&s.start.red, &s.start.green, &s.start.blue, &s.start.alpha};
        ZK_Fixed_Step* const ends[] = {&s.end.red, &s.end.green, &s.end.blue, &s.end.alpha};
        // Every fourth row steps across the whole range of a channel's integer part, where the steps wrap.
        int const low = trial % 4 == 0 ? -32768 : 0, high = trial % 4 == 0 ? 32767 : 255;
        for (int c = 0; c < 4; ++c) {
            int const a = random.integer(low, high), b = random.integer(low, high);
            ZR_Setup_Fixed_Step(*starts[c], a, a, 1);
            ZR_Setup_Fixed_Step(*ends[c], b, b, 1);
        }
        fixture.device->clear();
        run(ZR_Rasterize_DC_Spans_C24_G, {s}, 2);
        ZK_Fixed_Step steppers[4];
        for (int c = 0; c < 4; ++c)
            ZR_Setup_Fixed_Step(steppers[c], starts[c]->integer(), ends[c]->integer(), x1 - x0);
        for (int x = x0; x < x1; ++x) {
            ZK_RGB32 const expected(steppers[0].integer(), steppers[1].integer(), steppers[2].integer(),
                                    steppers[3].integer());
            ASSERT_EQ(fixture.device->color(x, 2), expected) << trial << " " << x;
            for (ZK_Fixed_Step& stepper : steppers)
                stepper.advance();
        }
    }
}

TEST(Span_Rectangle, FillsTheClippedRectangleInBatchesFromTheBottomRow) {
    Pixel_Fixture fixture(64, 200);
    ZR_Span_DC_Rectangle(fixture.device, &fixture.rendition, 10, 20, 5, 6);
    ASSERT_EQ(fixture.device->rows.size(), 2U);
    // The x range leaves out its right end while the y range includes its last row: 10 to 20 draws
    // columns 10 to 19, and 5 to 6 draws two rows.
    EXPECT_EQ(fixture.device->rows[0].first, (ZK_DCI_Point{10, 5, 0}));
    EXPECT_EQ(fixture.device->rows[1].second, (ZK_DCI_Point{19, 6, 0}));

    fixture.device->clear();
    // Equal x bounds make an empty rectangle, and so does a last row below the first.
    ZR_Span_DC_Rectangle(fixture.device, &fixture.rendition, 20, 20, 5, 6);
    ZR_Span_DC_Rectangle(fixture.device, &fixture.rendition, 0, 10, 8, 7);
    EXPECT_TRUE(fixture.device->rows.empty());

    ZR_Span_DC_Rectangle(fixture.device, &fixture.rendition, -5, 80, 10, 139);
    // Rows 10 to 139 inclusive make 130, all within the height of 200, so clipping affects just
    // the columns here.
    ASSERT_EQ(fixture.device->rows.size(), 130U);
    EXPECT_EQ(fixture.device->rows[0].first.x, 0);
    EXPECT_EQ(fixture.device->rows[0].second.x, 62); // the hard clip's right end is left out
    EXPECT_EQ(fixture.device->outside, 0);
}

} // namespace
