/*
 * Exercises the base font engine through a small derived engine, and the font handle on its own.
 * The base class turns a 3D anchor into a device pixel, drops it if it is outside the hard clip or
 * fails the w limit, and otherwise calls the virtual draw_device_text, which here records the
 * pixel and the text. Font and directory lists are reached through virtual accessors too, so the
 * derived class owns the storage while the base class walks it. The fixture sets up a rendition
 * without a device and writes its transform directly.
 */
#include "support/counting_hooks.h"
#include "support/recording_device.h"

#include <zorvi/core/file.h>
#include <zorvi/render/font_engine.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/transform.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// An engine that keeps its lists and notes where it was asked to draw.
class Test_Engine : public ZK_Font_Engine_Data {
public:
    using ZK_Font_Engine_Data::ZK_Font_Engine_Data;

    ZK_Counted* copy() const override { return nullptr; }
    // The driver operations do nothing, since the tests look only at the lists and the recorded
    // text.
    void driver_operation_14() override {}
    void driver_operation_15() override {}
    void driver_operation_16() override {}
    void driver_operation_17() override {}
    void driver_operation_18() override {}
    ZK_PtrList<ZK_Directory>& directory_list() override { return directories; }
    ZK_PtrList<ZK_Directory> const& directory_list() const override { return directories; }
    ZK_HandleList<ZK_Font>& font_list() override { return fonts; }
    ZK_HandleList<ZK_Font> const& font_list() const override { return fonts; }
    void draw_device_text(ZK_Rendition const&, ZK_DCI_Point const& at, wchar_t const* text, int count) override {
        drawn.push_back({at, std::wstring(text, static_cast<std::size_t>(count))});
    }
    // Widens char by char, which is enough for the ASCII text used here. The count sets the
    // length, so no terminator is needed.
    void draw_device_text(ZK_Rendition const&, ZK_DCI_Point const& at, char const* text, int count) override {
        drawn.push_back({at, std::wstring(text, text + count)});
    }
    void driver_operation_27() override {}
    void driver_operation_28() override {}
    void driver_operation_29() override {}
    void driver_operation_30() override {}
    void driver_operation_31() override {}
    void driver_operation_32() override {}
    void driver_operation_33() override {}
    void driver_operation_34() override {}
    void driver_operation_35() override {}

    struct Text {
        ZK_DCI_Point at;
        std::wstring text;
        bool operator==(Text const&) const = default;
    };

    ZK_PtrList<ZK_Directory> directories{true};
    ZK_HandleList<ZK_Font> fonts;
    std::vector<Text> drawn;
};

struct Font_Engine : testing::Test {
    Font_Engine() {
        // The empty matrix acts as the identity, so world coordinates are device coordinates and w
        // is 1, above the limit of 0.5.
        ZK_Transform_Data& transform = rendition.modify_transform();
        transform.hard_clip = {-10, 100, -10, 50};
        transform.object_to_device = ZK_Matrix();
        transform.scaled_w_limit = 0.5;
    }

    // Clears the record first, so a true result comes from this call alone. When nothing is drawn,
    // at is left untouched.
    bool drawn_at(ZK_Point anchor, ZK_DCI_Point* at = nullptr) {
        engine.drawn.clear();
        engine.draw_3d_text(rendition, anchor, "ab", 2);
        if (engine.drawn.empty())
            return false;
        EXPECT_EQ(engine.drawn.back().text, L"ab");
        if (at)
            *at = engine.drawn.back().at;
        return true;
    }

    Test_Engine engine{ZK_Renderer()};
    ZK_Rendition rendition{nullptr};
};

TEST_F(Font_Engine, DrawsAnchorsInsideTheHardClipOnly) {
    // The edges of the clip rectangle count as inside; a hundredth beyond them does not.
    EXPECT_TRUE(drawn_at({100, 50, 0}));
    EXPECT_TRUE(drawn_at({-10, -10, 0}));
    EXPECT_FALSE(drawn_at({100.01F, 20, 0}));
    EXPECT_FALSE(drawn_at({20, 50.01F, 0}));
    // The anchor's w is exactly 1, so a limit of 1 shows that w must be greater than the limit,
    // not equal to it.
    rendition.modify_transform().scaled_w_limit = 1;
    EXPECT_FALSE(drawn_at({20, 20, 0}));
}

TEST_F(Font_Engine, RoundsTheAnchorToThePixel) {
    // Halves round up, towards positive infinity: 2.5 gives 3 but -2.5 gives -2. Rounding halves
    // away from zero would give -3 for the latter, and truncation would give -2 for -2.6.
    struct Case {
        float x;
        int pixel;
    } const cases[] = {{2.5F, 3}, {-2.5F, -2}, {-2.6F, -3}, {2.49F, 2}, {0, 0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.x);
        ZK_DCI_Point at{};
        ASSERT_TRUE(drawn_at({c.x, c.x, c.x}, &at));
        EXPECT_EQ(at, (ZK_DCI_Point{c.pixel, c.pixel, c.pixel}));
    }
    engine.draw_3d_text(rendition, {1, 1, 1}, L"wide", 4);
    EXPECT_EQ(engine.drawn.back().text, L"wide");
}

TEST_F(Font_Engine, ListsFontsAndDirectories) {
    ZK_Font_Engine_Data::Position position = nullptr;
    EXPECT_FALSE(engine.first_font(position));
    ZK_Font a, b;
    a.set_name(L"A");
    b.set_name(L"B");
    ZK_Font_Engine_Data::Position const at_a = engine.add_font(a);
    ZK_Font_Engine_Data::Position const at_b = engine.add_font(b);
    EXPECT_TRUE(engine.font(at_a) == a);
    EXPECT_TRUE(engine.font(at_b) == b);
    EXPECT_TRUE(engine.first_font(position) == a);
    EXPECT_TRUE(engine.next_font(position) == b);
    // The end can be asked for repeatedly: once the list is used up, the position keeps yielding
    // an empty font.
    EXPECT_FALSE(engine.next_font(position));
    EXPECT_FALSE(engine.next_font(position));
    // The engine stores a handle to the same font data, so the local handle and the list make 2.
    EXPECT_EQ(a->reference_count, 2);

    EXPECT_EQ(engine.first_dir(position), nullptr);
    engine.add_dir(L"fonts");
    engine.add_dir(L"more");
    ZK_Directory* first = engine.first_dir(position);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::wstring(first->pathname()), L"fonts");
    EXPECT_EQ(std::wstring(engine.next_dir(position)->pathname()), L"more");
    EXPECT_EQ(engine.next_dir(position), nullptr);
}

TEST_F(Font_Engine, HoldsTheRendererItDrawsFor) {
    support::Call_Log log;
    // The local handle holds the first reference and the engine adds a second, which it must give
    // up when its renderer is set to null.
    ZK_Renderer const device = new support::Recording_Device(log);
    engine.set_renderer(device);
    EXPECT_EQ(device->reference_count, 2);
    engine.set_renderer(nullptr);
    EXPECT_FALSE(engine.renderer);
    EXPECT_EQ(device->reference_count, 1);
    EXPECT_EQ(engine.establish(), 0);
}

TEST(Font, NamesAreCopiedFirstAndNullStaysNull) {
    ZK_Font font;
    font.set_name(L"Sans");
    EXPECT_EQ(font->set_mask, std::uint32_t{ZK_Font_Data::name_set});
    EXPECT_EQ(font->engine, nullptr);
    // The argument points into the very string being replaced, so the new name has to be copied
    // before the old one is freed.
    font.set_name(font->name + 1);
    EXPECT_EQ(std::wstring(font->name), L"ans");
    font.set_full_name(font->name);
    EXPECT_EQ(std::wstring(font->full_name), L"ans");

    ZK_Font blank;
    blank.create_empty_data();
    // The mask is written without giving the font any names. Copying must carry the mask over as
    // it is and leave null names null.
    blank.modify().set_mask = 0x1FF;
    ZK_Font_Data const copy(*blank);
    EXPECT_EQ(copy.name, nullptr);
    EXPECT_EQ(copy.full_name, nullptr);
    EXPECT_EQ(copy.set_mask, 0x1FFU);
    EXPECT_EQ(copy.int_attribute_3, -1);
    EXPECT_EQ(copy.engine_int, 1);

    ZK_Font const shared = font;
    // Naming a font writes to the data its handles share, so the other handle sees the new name as
    // well.
    font.set_name(L"Serif");
    EXPECT_EQ(std::wstring(shared->name), L"Serif");
}

TEST(Font, NothingLeaksWhenAnAllocationFails) {
    support::with_each_allocation_failing([] {
        ZK_Font font;
        font.set_name(L"Sans");
        font.set_full_name(L"Sans Regular");
        ZK_Font copy = font;
        copy.modify();
        copy.set_name(L"Serif");
    });
}

} // namespace
