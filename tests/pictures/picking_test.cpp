#include "offscreen_module.h"
#include "pick_scene.h"

#include <zorvi/core/loader.h>
#include <zorvi/render.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using gallery::Pick_Item;
using pictures_test::Offscreen_Module;

constexpr int size = 240; // the window of the picture tests

// A selection device that picks at one pixel. Its hit test sees every block of rows that a primitive becomes: a
// primitive hits when one of its blocks covers the pixel, as near as its depth there. The blocks go on to `output`,
// when there is one, so that the same pass also draws.
class Pixel_Selector : public ZK_Selector_Data {
public:
    Pixel_Selector(ZK_Int_XY pixel, ZK_Renderer_Data const* output_renderer) : at(pixel), output(output_renderer) {
        ZK_Renderer_Options const& shown = output ? output->current_renderer_options : current_renderer_options;
        current_renderer_options.set_window_origin({0, 0});
        current_renderer_options.set_window_size(output ? shown.window_size() : ZK_Int_XY{size, size});
        current_renderer_options.set_buffer_depth(output ? shown.buffer_depth() : depth_bits);
        // Every span then comes as RGB32 rows.
        current_renderer_options.set_color_system(ZK_Color_System::rgb32);
        set_action<ZK_Action_Id::draw_dci_rgb32_image>(hit_test);
    }

    int establish_configuration() override { return 0; }

    // The items found, nearest first, by the item each was drawn as.
    std::vector<Pick_Item> picked() {
        std::vector<Pick_Item> out;
        ZK_Selector_Item item(0, nullptr, 0, 0);
        while (show_next_selection_item(&item)) {
            EXPECT_EQ(item.key_count, 1);
            EXPECT_EQ(item.primitive, 1) << "one primitive a key";
            out.push_back(*static_cast<Pick_Item const*>(item.keys[0]));
        }
        return out;
    }

private:
    static constexpr int depth_bits = 24;

    // The depth runs along a row from first.z to second.z, the depth of the column after the last.
    static void hit_test(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* first,
                         ZK_DCI_Point const* second, int row_step, ZK_RGB32 const* block, int resolution,
                         ZK_Packing const* packing) {
        auto& selector = const_cast<Pixel_Selector&>(static_cast<Pixel_Selector const&>(*renderer));
        ZK_Int_XY const p = selector.at;
        if (first->x <= p.x && p.x <= second->x && second->y <= p.y && p.y <= first->y) {
            std::int64_t const columns = std::int64_t{second->x} - first->x + 1;
            std::int64_t const z = first->z + (std::int64_t{second->z} - first->z) * (p.x - first->x) / columns;
            float const proximity = float(z);
            selector.proximity = selector.hit ? std::min(selector.proximity, proximity) : proximity;
            selector.hit = true;
        }
        if (selector.output)
            selector.output->call<ZK_Action_Id::draw_dci_rgb32_image>(rendition, first, second, row_step, block,
                                                                      resolution, packing);
    }

    ZK_Int_XY at;
    ZK_Renderer_Data const* output;
};

// The item numbers that the keys point at.
constexpr Pick_Item item_keys[3] = {gallery::back_square, gallery::middle_square, gallery::front_square};

void draw_keyed(Pixel_Selector& selector) {
    selector.begin_picture_all(nullptr);
    gallery::draw_pick_scene(selector, [&](Pick_Item item) { selector.set_selection_key(&item_keys[item], 0); });
    selector.end_picture_all();
}

// Device points, from the bottom left, and what lies under each, nearest first.
struct Pick {
    ZK_Int_XY at;
    std::vector<Pick_Item> found;
};
std::vector<Pick> const picks = {
    {{120, 99}, {gallery::front_square, gallery::middle_square, gallery::back_square}},
    {{95, 124}, {gallery::middle_square, gallery::back_square}},
    {{70, 99}, {gallery::back_square}},
    {{20, 219}, {}},
};

// A frame, row after row from the top, shows the nearest item at the point picked, or the white background.
void expect_nearest_shown(ZK_RGB32 const* frame, Pick const& pick) {
    ZK_RGB32 const shown = frame[std::size_t(size - 1 - pick.at.y) * size + std::size_t(pick.at.x)];
    EXPECT_EQ(shown, pick.found.empty() ? ZK_RGB32(255, 255, 255) : gallery::color_of(pick.found.front()));
}

TEST(Picking, FindsTheItemsUnderAPointOfAGallerySceneNearestFirst) {
    std::string error;
    auto const& scenes = gallery::scenes();
    auto const overlap = std::find_if(scenes.begin(), scenes.end(),
                                      [](gallery::Scene const& s) { return std::string(s.name) == "overlap"; });
    ASSERT_NE(overlap, scenes.end());
    gallery::Picture const picture =
        gallery::render_scene(std::size_t(overlap - scenes.begin()), size, size, L"drivers", error);
    ASSERT_FALSE(picture.pixels.empty()) << error;
    for (Pick const& pick : picks) {
        SCOPED_TRACE(testing::Message() << "at " << pick.at.x << ", " << pick.at.y);
        Pixel_Selector selector(pick.at, nullptr);
        draw_keyed(selector);
        EXPECT_EQ(selector.item_count, int(pick.found.size()));
        EXPECT_EQ(selector.picked(), pick.found);
        expect_nearest_shown(picture.pixels.data(), pick);
    }
}

// A renderer of the host's, layered on the off-screen device; it keeps the device's actions.
class Layer : public ZK_Renderer_Data {
public:
    explicit Layer(ZK_Renderer_Data const* device) : ZK_Renderer_Data(device) {}
    int establish_configuration() override { return 0; }
    void begin_picture(ZK_Document_Info*) override {}
    void end_picture() override {}
    void update(ZK_Int_Rectangle const&) override {}
    using ZK_Renderer_Data::update;
};

// Picking through a renderer layered on the example device: the selection device takes the layer's window and depth,
// and its hit test hands every block on to the layer, whose device keeps the nearest of them at each pixel. The items
// come out as before, and the nearest is what the device shows.
TEST(Picking, ThroughARendererLayeredOnTheExampleDevice) {
    Offscreen_Module const driver;
    ASSERT_TRUE(driver.create && driver.pixels) << "the off-screen driver did not load";
    for (Pick const& pick : picks) {
        SCOPED_TRACE(testing::Message() << "at " << pick.at.x << ", " << pick.at.y);
        ZK_Device_Data* const device = driver.create(size, size, true);
        ZK_Renderer const device_holder(device);
        ZK_Renderer const layer(new Layer(device));
        ASSERT_EQ(layer.shared().establish_all(), 0);
        Pixel_Selector selector(pick.at, &*layer);
        draw_keyed(selector);
        EXPECT_EQ(selector.picked(), pick.found);
        expect_nearest_shown(driver.pixels(device), pick);
    }
}

} // namespace
