/*
 * Draws single dots through the standard dot routines and checks what arrives at the next stage.
 * The first test replaces the device's integer dot action with a recorder and reads back the
 * rounded point. The second leaves the device's own row recorder in place, because there the dot
 * should arrive as an image of one pixel.
 */
#include "support/draw_fixture.h"

#include <zorvi/draw_dc.h>

#include <gtest/gtest.h>

namespace {

struct Dot_Log {
    static inline ZK_DCI_Point point{};
    static inline ZK_RGB32 const* color = nullptr;
    static void record(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const* p, ZK_RGB32 const* c) {
        // The point is copied but the colour stays a pointer, so a test can tell that the caller's
        // own colour object was passed on.
        point = *p;
        color = c;
    }
};

TEST(DC_Dot, RoundsHalvesUpwardOnBothSidesOfZero) {
    support::Pixel_Fixture fixture(8, 8);
    fixture.device->set_action<ZK_Action_Id::draw_dci_dot>(Dot_Log::record);
    struct Case {
        ZK_Point point;
        ZK_DCI_Point rounded;
    };
    ZK_RGB32 const color(1, 2, 3);
    // Halves go towards positive infinity: -0.5 becomes 0 and -1.5 becomes -1, while -2.6 goes to
    // the nearer -3.
    for (Case const& c : {Case{{10.5F, 20.49F, -0.5F}, {11, 20, 0}}, Case{{-1.5F, -2.6F, 3.0F}, {-1, -3, 3}}}) {
        ZR_Standard_Draw_DC_Dot(fixture.device, &fixture.rendition, &c.point, &color);
        EXPECT_EQ(Dot_Log::point, c.rounded);
        EXPECT_EQ(Dot_Log::color, &color);
    }
}

TEST(DCI_Dot, SendsAOnePixelImageInTheGivenOrFrontColour) {
    support::Pixel_Fixture fixture(8, 8);
    ZK_DCI_Point const point{3, 4, 77};
    ZK_RGB32 const color(9, 8, 7);
    ZR_Standard_Draw_DCI_Dot(fixture.device, &fixture.rendition, &point, &color);
    ASSERT_EQ(fixture.device->rows.size(), 1U);
    support::Row_Image const& row = fixture.device->rows[0];
    EXPECT_EQ(row.first, point);
    EXPECT_EQ(row.second, point);
    EXPECT_EQ(row.row_step, 0);
    EXPECT_EQ(row.resolution, 256);
    EXPECT_EQ(row.packing, 0x2010003U);
    EXPECT_EQ(fixture.device->color(3, 4), color);

    // Without a colour argument the dot takes the rendition's colour, overwriting the same pixel.
    fixture.rendition.set_color(ZK_RGB32(40, 50, 60), false);
    ZR_Standard_Draw_DCI_Dot(fixture.device, &fixture.rendition, &point, nullptr);
    EXPECT_EQ(fixture.device->color(3, 4), ZK_RGB32(40, 50, 60));
}

} // namespace
