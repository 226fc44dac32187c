/*
 * Checks how the standard 2D image routines clip an image to the window, pixel by pixel and for
 * several pixel formats. Image_Device points the device's image actions at Frame, which decodes
 * the memory it is handed into raw values keyed by window position. Test_Image computes the same
 * raw values straight from the image's rows, so expected and received pixels compare without any
 * colour conversion. Frame's state is static and shared by all tests, so it must be cleared before
 * each drawing that is measured.
 */
#include "support/draw_fixture.h"
#include "support/random.h"

#include <zorvi/draw_2d/image.h>
#include <zorvi/render/renderer_options.h>
#include <zorvi/render/standard_routines.h>
#include <zorvi/render/transform.h>
#include <zorvi/shading/image.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

using Id = ZK_Action_Id;
using Raw = std::array<int, 4>;

// What the device's image routines received, pixel by pixel, as raw values; every call is counted by record.
struct Frame {
    static inline std::map<std::pair<int, int>, Raw> raw;
    // Counts repeated pixels too, which the map would hide by overwriting them.
    static inline int writes = 0;
    static inline std::map<int, int> calls;

    static void clear() {
        raw.clear();
        writes = 0;
        calls.clear();
    }
    // Corner a is the top left and b the bottom right, both inclusive. Row k = 0 is the top one
    // and y falls as k grows, which matches the order of the rows in memory.
    template <class Read> static void each(int record, ZK_DCI_Point const* a, ZK_DCI_Point const* b, Read read) {
        ++calls[record];
        for (int k = 0; a->y - k >= b->y; ++k)
            for (int i = 0; a->x + i <= b->x; ++i) {
                raw[{a->x + i, a->y - k}] = read(k, i);
                ++writes;
            }
    }
    // Step is the distance between rows in bytes, whatever the pixel type, hence the cast to bytes
    // before indexing. Rest takes up the trailing arguments in which the actions differ, and
    // channels beyond Bytes stay 0.
    template <int Bytes, int Record, class Pixel, class... Rest>
    static void bytes(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const* a, ZK_DCI_Point const* b,
                      int step, Pixel const* p, Rest...) {
        auto const* q = reinterpret_cast<std::uint8_t const*>(p);
        each(Record, a, b, [&](int k, int i) {
            Raw r{};
            for (int c = 0; c < Bytes; ++c)
                r[c] = q[k * step + Bytes * i + c];
            return r;
        });
    }
    static void bitonal(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const* a, ZK_DCI_Point const* b,
                        int step, unsigned char const* p, ZK_Bitonal_Format const* f) {
        // Pixel 0 is the first bit of the byte at p, so a call can only start on a byte boundary
        // of its data. Pixel 10 is in byte 1, at bit 2 with the low bit first or bit 5 with the
        // high bit first. The flags go into the second value, so that a format lost on the way
        // shows up as a mismatch.
        each(105, a, b, [&](int k, int i) {
            int const bit = f->has(ZK_Bitonal_Format::high_bit_first) ? 7 - i % 8 : i % 8;
            return Raw{p[k * step + i / 8] >> bit & 1, static_cast<int>(f->flags), 0, 0};
        });
    }
};

// Members are initialised before the constructor's body runs, so it can use the fixture and the
// window declared further down.
struct Image_Device {
    Image_Device() {
        auto* d = fixture.device;
        d->set_action<Id::draw_dci_rgb32_image>(Frame::bytes<4, 97, ZK_RGB32, int, ZK_Packing const*>);
        d->set_action<Id::draw_dci_cmyk32_image>(Frame::bytes<4, 99, ZK_CMYK32, int>);
        d->set_action<Id::draw_dci_index8_image>(Frame::bytes<1, 101, unsigned char>);
        d->set_action<Id::draw_dci_gray8_image>(Frame::bytes<1, 103, unsigned char, int>);
        d->set_action<Id::draw_dci_depth16_image>(Frame::bytes<2, 107, std::uint16_t>);
        d->set_action<Id::draw_dci_depth32_image>(Frame::bytes<4, 109, std::uint32_t>);
        d->set_action<Id::draw_dci_bitonal_image>(Frame::bitonal);
        fixture.rendition.set_hard_clip(window, false);
        Frame::clear();
    }
    ZK_Renderer_Data const* renderer() const { return fixture.device; }
    ZK_Rendition const* rendition() const { return &fixture.rendition; }

    support::Pixel_Fixture fixture{64, 64};
    // Left, right, bottom and top, all inclusive: 31 columns by 39 rows.
    ZK_Int_Rectangle window{10, 40, 12, 50};
};

// An image of random bytes, and the raw value of each of its pixels as the device should see it.
struct Test_Image {
    ZK_Shared_Image image;
    int pixel_bytes;

    Raw pixel(int column, int row) const {
        std::uint8_t const* r = image->rows[row];
        if (image->format == ZK_Image_Format::bitonal) {
            bool const high = image->bitonal_format.has(ZK_Bitonal_Format::high_bit_first);
            int const bit = high ? 7 - column % 8 : column % 8;
            return {r[column / 8] >> bit & 1, static_cast<int>(image->bitonal_format.flags), 0, 0};
        }
        Raw v{};
        for (int c = 0; c < pixel_bytes; ++c)
            v[c] = r[column * pixel_bytes + c];
        return v;
    }
};

// Bitonal images get a pixel size of 0 because eight pixels share a byte; pixel() handles them
// before it would use the size.
Test_Image make_image(support::Random& random, ZK_Image_Format format, int w, int h, ZK_Bitonal_Format bits = {}) {
    int const bytes = format == ZK_Image_Format::index8 || format == ZK_Image_Format::gray8 ? 1
                      : format == ZK_Image_Format::depth16                                  ? 2
                      : format == ZK_Image_Format::bitonal                                  ? 0
                                                                                            : 4;
    ZK_Shared_Image image = format == ZK_Image_Format::bitonal ? ZK_Shared_Image(w, h, format, 0, nullptr, bits, false)
                                                               : ZK_Shared_Image(w, h, format, 0, nullptr, false);
    ZK_Image_Data& data = image.modify();
    // Whole rows are filled, including whatever lies past the last pixel, so that reading with a
    // wrong offset or row step gives values that do not match.
    for (int k = 0; k < h; ++k)
        for (int b = 0; b < data.bytes_per_row; ++b)
            data.rows[k][b] = static_cast<std::uint8_t>(random.integer(0, 255));
    return {image, bytes};
}

TEST(Image_2DI, AnImageAcrossAnyEdgeIsExactlyTheCrop) {
    support::Random random(21);
    Image_Device device;
    ZK_Int_Rectangle const& w = device.window;
    for (ZK_Image_Format format :
         {ZK_Image_Format::bitonal, ZK_Image_Format::index8, ZK_Image_Format::rgb32, ZK_Image_Format::depth16,
          ZK_Image_Format::depth32, ZK_Image_Format::gray8, ZK_Image_Format::cmyk32}) {
        // The flag combinations matter for bitonal images alone; other formats run once, with 0.
        for (std::uint32_t bits : {0U, 1U, 2U, 3U}) {
            if (format != ZK_Image_Format::bitonal && bits != 0)
                continue;
            for (int trial = 0; trial < 40; ++trial) {
                int const iw = random.integer(1, 40), ih = random.integer(1, 45);
                Test_Image const t = make_image(random, format, iw, ih, {bits});
                // The range runs from wholly outside on one side to wholly outside on the other.
                // An image 5 wide starts at x = 3 at the least and ends at 7, three short of the
                // left edge at 10. Sizes go up to 40 x 45, so an image can also cover the whole
                // window.
                ZK_DCI_Point const anchor{random.integer(w.left - iw - 2, w.right + 2),
                                          random.integer(w.bottom - 2, w.top + ih + 2), 7};
                Frame::clear();
                ZR_Standard_Draw_2DI_Image(device.renderer(), device.rendition(), &anchor, &t.image);
                int expected = 0;
                for (int row = 0; row < ih; ++row)
                    for (int column = 0; column < iw; ++column) {
                        int const x = anchor.x + column, y = anchor.y - row;
                        if (x < w.left || x > w.right || y < w.bottom || y > w.top)
                            continue;
                        ++expected;
                        auto const found = Frame::raw.find({x, y});
                        // Stops the test on a missing pixel, since the next check dereferences the
                        // iterator.
                        ASSERT_NE(found, Frame::raw.end())
                            << int(format) << " " << bits << " trial " << trial << " at " << x << " " << y;
                        EXPECT_EQ(found->second, t.pixel(column, row))
                            << int(format) << " " << bits << " trial " << trial << " at " << x << " " << y;
                    }
                // Every expected pixel was found above, so an equal count also rules out pixels
                // drawn twice or outside the window.
                EXPECT_EQ(Frame::writes, expected) << int(format) << " " << bits << " trial " << trial;
            }
        }
    }
}

TEST(Image_2DI, AWhollyInsideImageGoesToTheImageActionAndACutByteGoesAsAColumn) {
    support::Random random(22);
    Image_Device device;
    device.fixture.device->set_action<Id::draw_dci_image>([](ZK_Renderer_Data const*, ZK_Rendition const*,
                                                             ZK_DCI_Point const*,
                                                             ZK_Shared_Image const*) { ++Frame::calls[91]; });
    Test_Image const inside = make_image(random, ZK_Image_Format::rgb32, 31, 39);
    // Columns 10 to 40 and rows 50 down to 12: the image fills the window exactly and still counts
    // as inside. The pixel routines then see nothing, because the replaced action only counts.
    ZK_DCI_Point const exact{10, 50, 0};
    ZR_Standard_Draw_2DI_Image(device.renderer(), device.rendition(), &exact, &inside.image);
    EXPECT_EQ(Frame::calls[91], 1);
    EXPECT_EQ(Frame::writes, 0);

    // Three pixels left of the window: the bytes from x + 8 on in one call, then a column of five pixels.
    Frame::clear();
    Test_Image const bits = make_image(random, ZK_Image_Format::bitonal, 20, 4, {1});
    ZK_DCI_Point const left{7, 30, 0};
    ZR_Standard_Draw_2DI_Image(device.renderer(), device.rendition(), &left, &bits.image);
    // Columns 7 to 26 leave 10 to 26 visible, which is 17. The first whole byte inside starts at
    // 15 and gives 12 of them, the column from 10 to 14 the other 5.
    EXPECT_EQ(Frame::calls[105], 2);
    EXPECT_EQ(Frame::writes, 17 * 4);
}

TEST(Image_2D, TheAnchorIsRoundedAndImagesOutsideOrWithoutPixelsDrawNothing) {
    support::Random random(23);
    Image_Device device;
    // Static so that the lambda below can reach it without a capture, which would keep it from
    // converting to a plain function pointer.
    static ZK_DCI_Point received;
    device.fixture.device->set_action<Id::draw_2di_image>(
        [](ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const* anchor, ZK_Shared_Image const*) {
            received = *anchor;
            ++Frame::calls[90];
        });
    Test_Image const t = make_image(random, ZK_Image_Format::gray8, 4, 4);
    struct Case {
        ZK_Point anchor;
        bool drawn;
        ZK_DCI_Point rounded;
    };
    float const nan = std::numeric_limits<float>::quiet_NaN();
    // The image is 4 x 4, so its far column and row lie 3 from the anchor. Visibility is decided
    // before rounding: 6.999 puts the last column at 9.999 and is dropped, although an anchor
    // rounded to 7 would touch the edge. A half rounds up, 10.5 to 11.
    Case const cases[] = {
        {{10.5F, 20.4F, 0}, true, {11, 20, 0}},
        {{7, 20, 0}, true, {7, 20, 0}}, // the last column lies on the left edge
        {{6.999F, 20, 0}, false, {}},   // just left of it
        {{20, 11.999F, 0}, false, {}},  // below the window
        {{20, 53.001F, 0}, false, {}},  // the last row just above it
        {{nan, 20, 0}, false, {}},
        {{20, nan, 0}, false, {}},
    };
    for (Case const& c : cases) {
        Frame::clear();
        ZR_Standard_Draw_2D_Image(device.renderer(), device.rendition(), &c.anchor, &t.image);
        EXPECT_EQ(Frame::calls[90], c.drawn ? 1 : 0) << c.anchor.x << " " << c.anchor.y;
        // When nothing is drawn, received still holds the anchor of an earlier case.
        if (c.drawn) {
            EXPECT_EQ(received.x, c.rounded.x);
            EXPECT_EQ(received.y, c.rounded.y);
        }
    }

    // An image of no rows, or none at all, draws nothing.
    ZK_Shared_Image const empty(4, 0, ZK_Image_Format::gray8, 0, nullptr, false);
    ZK_Shared_Image const none;
    ZK_DCI_Point const anchor{5, 30, 0};
    // Reading calls[90] in the loop inserts the key even when the count is 0, so without this the
    // map could not be empty at the end.
    Frame::clear();
    ZR_Standard_Draw_2DI_Image(device.renderer(), device.rendition(), &anchor, &empty);
    ZR_Standard_Draw_2DI_Image(device.renderer(), device.rendition(), &anchor, &none);
    ZK_Point const float_anchor{5, 30, 0};
    ZR_Standard_Draw_2D_Image(device.renderer(), device.rendition(), &float_anchor, &empty);
    EXPECT_TRUE(Frame::calls.empty());
}

TEST(Image_2DI, ATallBitonalImageCutInsideAByteTakesAHeapColumn) {
    support::Random random(24);
    support::Pixel_Fixture fixture(64, 2000);
    fixture.device->set_action<Id::draw_dci_bitonal_image>(Frame::bitonal);
    // This test does not use Image_Device, whose constructor would otherwise clear the frame.
    Frame::clear();
    Test_Image const t = make_image(random, ZK_Image_Format::bitonal, 12, 1500, {0});
    ZK_DCI_Point const anchor{-3, 1600, 0};
    ZR_Standard_Draw_2DI_Image(fixture.device, &fixture.rendition, &anchor, &t.image);
    // Columns -3 to 8 leave 0 to 8 visible, and rows 1600 down to 101 all lie inside. This count
    // is what detects a missing pixel, since the lookup below inserts zeros for one, which could
    // equal a real value.
    EXPECT_EQ(Frame::writes, 9 * 1500);
    for (int row = 0; row < 1500; row += 97)
        EXPECT_EQ(Frame::raw[std::make_pair(0, 1600 - row)], t.pixel(3, row));
}

} // namespace
