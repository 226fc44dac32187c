/*
 * Draws text through the standard 2D text actions with a font engine that records its calls
 * instead of painting. The engine is placed in the rendition's text attributes, so a draw goes
 * from the action to draw_device_text, which adds a Note. The test then reads the notes back in
 * call order, the narrow text first and the wide one second. A last call uses a rendition that was
 * given no font.
 */
#include "support/draw_fixture.h"

#include <zorvi/core/file.h>
#include <zorvi/render/font_engine.h>
#include <zorvi/render/standard_routines.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using support::Pixel_Fixture;

// An engine that notes the anchor, the text and the renderer it was bound to when asked to draw.
struct Noting_Engine : ZK_Font_Engine_Data {
    // The base starts with an empty renderer handle, so the renderer found in a note must come
    // from a binding made for that draw.
    Noting_Engine() : ZK_Font_Engine_Data(ZK_Renderer()) {}
    ZK_Counted* copy() const override { return nullptr; }
    void driver_operation_14() override {}
    void driver_operation_15() override {}
    void driver_operation_16() override {}
    void driver_operation_17() override {}
    void driver_operation_18() override {}
    void driver_operation_27() override {}
    void driver_operation_28() override {}
    void driver_operation_29() override {}
    void driver_operation_30() override {}
    void driver_operation_31() override {}
    void driver_operation_32() override {}
    void driver_operation_33() override {}
    void driver_operation_34() override {}
    void driver_operation_35() override {}
    ZK_PtrList<ZK_Directory>& directory_list() override { return directories; }
    ZK_PtrList<ZK_Directory> const& directory_list() const override { return directories; }
    ZK_HandleList<ZK_Font>& font_list() override { return fonts; }
    ZK_HandleList<ZK_Font> const& font_list() const override { return fonts; }
    // count gives the number of characters to read, so no terminator is relied on. The renderer is
    // noted here because it is bound for the time of the call and cannot be read from the engine
    // afterwards.
    void draw_device_text(ZK_Rendition const&, ZK_DCI_Point const& anchor, wchar_t const* text, int count) override {
        noted.push_back({anchor, std::string(text, text + count), renderer.get()});
    }
    void draw_device_text(ZK_Rendition const&, ZK_DCI_Point const& anchor, char const* text, int count) override {
        noted.push_back({anchor, std::string(text, text + count), renderer.get()});
    }
    struct Note {
        ZK_DCI_Point anchor;
        std::string text;
        ZK_Renderer_Data const* renderer;
    };
    std::vector<Note> noted;
    ZK_PtrList<ZK_Directory> directories{true};
    ZK_HandleList<ZK_Font> fonts;
};

TEST(Text_2D, TheFontEngineDrawsAtTheRoundedAnchorBoundToTheActionsRenderer) {
    Pixel_Fixture fixture(100, 100);
    ZK_Pointer<Noting_Engine> engine(new Noting_Engine);
    fixture.rendition.modify_text_attributes().font = ZK_Font(new ZK_Font_Data(&engine.shared()));
    // Both coordinates end in a half to pin the rounding: halves go up, so -0.5 gives 0 and 2.5
    // gives 3. Rounding away from zero would give -1 for the first, rounding to even 2 for the
    // second.
    ZK_Point const anchor{-0.5F, 2.5F, 0};
    ZR_Standard_Draw_2D_Text(fixture.device, &fixture.rendition, &anchor, "abc", 3);
    ZR_Standard_Draw_2D_Text_Wide(fixture.device, &fixture.rendition, &anchor, L"de", 2);
    ASSERT_EQ(engine->noted.size(), 2U);
    EXPECT_EQ(engine->noted[0].anchor, (ZK_DCI_Point{0, 3, 0}));
    EXPECT_EQ(engine->noted[0].text, "abc");
    EXPECT_EQ(engine->noted[1].text, "de");
    EXPECT_EQ(engine->noted[0].renderer, fixture.device);
    EXPECT_FALSE(engine->renderer) << "the engine had no renderer before and has none after";

    // Without a font engine nothing is drawn.
    Pixel_Fixture plain(10, 10);
    ZK_DCI_Point const point{1, 1, 0};
    ZR_Standard_Draw_2DI_Text(plain.device, &plain.rendition, &point, "x", 1);
}

} // namespace
