/*
 * Tests creating a frame buffer image and showing part of it in a rectangle of the window. One
 * display test swaps the 2D image action for a recorder and checks the anchor, clip and options it
 * receives. The other lets the image run through to the device's pixels, which shows that anchor
 * and clip together select the right part of the buffer.
 */
#include "support/draw_fixture.h"

#include <zorvi/render/attributes.h>
#include <zorvi/render/standard_routines.h>
#include <zorvi/render/transform.h>
#include <zorvi/shading/image.h>

#include <gtest/gtest.h>

namespace {

using Id = ZK_Action_Id;

// What draw_2di_image received from the display routine.
struct Shown {
    static inline int calls = 0;
    static inline ZK_DCI_Point anchor;
    static inline ZK_Int_Rectangle clip;
    // Starts as the opposite of what is expected, so the first check cannot pass on the initial
    // value.
    static inline bool depth_buffer = true;
    static inline std::uint32_t advanced = 0;
    // Kept only to compare addresses: the display routine must pass the buffer itself, not a copy
    // of its pixels.
    static inline ZK_Image_Data const* image = nullptr;

    static void record(ZK_Renderer_Data const*, ZK_Rendition const* rendition, ZK_DCI_Point const* a,
                       ZK_Shared_Image const* i) {
        ++calls;
        anchor = *a;
        clip = (*rendition)->transform->hard_clip;
        depth_buffer = (*rendition)->transform->depth_buffer;
        advanced = (*rendition)->misc->advanced_options.flags;
        image = i->get();
    }
};

TEST(Frame_Buffer, CreatingAgainReplacesTheBuffer) {
    support::Pixel_Fixture fixture(640, 480);
    ZK_Shared_Image buffer;
    ZK_Image_Format const format = ZK_Image_Format::rgb32;
    ZR_Standard_Create_Frame_Buffer(fixture.device, 640, 480, &format, &buffer);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->width, 640);
    EXPECT_EQ(buffer->height, 480);
    EXPECT_EQ(buffer->format, ZK_Image_Format::rgb32);
    // This second handle keeps the first buffer alive. Its address therefore cannot be reused,
    // which makes the comparison of pointers below meaningful.
    ZK_Shared_Image const first = buffer;
    ZR_Standard_Create_Frame_Buffer(fixture.device, 8, 8, &format, &buffer);
    EXPECT_NE(buffer.get(), first.get());
    EXPECT_EQ(first->width, 640);
}

TEST(Frame_Buffer, DisplayPlacesTheOffsetOnTheFirstCornerAndClipsToTheRectangle) {
    support::Pixel_Fixture fixture(640, 480);
    fixture.device->current_renderer_options.set_buffer_depth(16);
    fixture.device->set_action<Id::draw_2di_image>(Shown::record);
    ZK_Shared_Image const buffer(300, 300, ZK_Image_Format::gray8, 0, nullptr, false);
    struct Case {
        ZK_DCI_Point p1, p2;
        int dx, dy;
        bool shown;
        ZK_DCI_Point anchor;
        ZK_Int_Rectangle clip;
    };
    // P1 is the upper left corner and P2 the lower right, with y growing upwards. The anchor is P1
    // moved left by dx and up by dy: (100 - 10, 400 + 20) = (90, 420). The clip lists left, right,
    // bottom and top, and ends at 639 and 479 in this window.
    Case const cases[] = {
        {{100, 400, 0}, {199, 301, 0}, 10, 20, true, {90, 420, 0}, {100, 199, 301, 400}},
        {{0, 479, 0}, {639, 0, 0}, 0, 0, true, {0, 479, 0}, {0, 639, 0, 479}},
        {{600, 470, 0}, {700, 400, 0}, 0, 0, true, {600, 470, 0}, {600, 639, 400, 470}}, // cut to the window
        {{700, 470, 0}, {800, 400, 0}, 0, 0, false, {}, {}},                             // wholly outside
        {{100, 300, 0}, {50, 200, 0}, 0, 0, false, {}, {}},                              // inside out
    };
    for (Case const& c : cases) {
        Shown::calls = 0;
        ZR_Standard_Display_Frame_Buffer(fixture.device, &c.p1, &c.p2, &buffer, c.dx, c.dy);
        ASSERT_EQ(Shown::calls, c.shown ? 1 : 0) << c.p1.x;
        // The recorded fields still hold the values of an earlier case when nothing was drawn, so
        // they must not be read.
        if (!c.shown)
            continue;
        EXPECT_EQ(Shown::anchor.x, c.anchor.x);
        EXPECT_EQ(Shown::anchor.y, c.anchor.y);
        EXPECT_EQ(Shown::clip, c.clip);
        EXPECT_FALSE(Shown::depth_buffer);
        EXPECT_EQ(Shown::advanced, 4U);
        EXPECT_EQ(Shown::image, buffer.get());
    }
}

TEST(Frame_Buffer, DisplayShowsExactlyTheChosenPixels) {
    support::Pixel_Fixture fixture(64, 64);
    ZK_Shared_Image buffer(32, 32, ZK_Image_Format::rgb32, 0, nullptr, false);
    ZK_Image_Data& data = buffer.modify();
    // Every pixel stores its own column in red and its row in green, so a colour read back tells
    // where in the buffer it came from.
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 32; ++column)
            reinterpret_cast<ZK_RGB32*>(data.rows[row])[column] = ZK_RGB32(column, row, 1, 255);
    ZK_DCI_Point const p1{20, 40, 0}, p2{29, 31, 0};
    ZR_Standard_Display_Frame_Buffer(fixture.device, &p1, &p2, &buffer, 5, 7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool const inside = x >= 20 && x <= 29 && y >= 31 && y <= 40;
            // The write count catches pixels outside the rectangle as well as pixels drawn twice,
            // which colours alone would not show.
            ASSERT_EQ(fixture.device->writes(x, y), inside ? 1 : 0) << x << " " << y;
            if (inside) {
                // Rows run down while y runs up. Corner (20, 40) shows column 5 of row 7, and (29,
                // 31) shows column 14 of row 16.
                EXPECT_EQ(fixture.device->color(x, y), ZK_RGB32(x - 20 + 5, 40 - y + 7, 1, 255));
            }
        }
}

} // namespace
