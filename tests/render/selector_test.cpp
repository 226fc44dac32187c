/*
 * Checks how a selector turns draw calls into a list of hit items, and how key paths, clipping,
 * marks and nested calls affect it. A draw goes through a counting record, which numbers the
 * primitive, and ends at the hit test of Test_Selector; a hit adds an item with the current key
 * path, sorted by proximity. A picture must be begun before drawing, and show_next_selection_item
 * then takes items off the list, nearest first. A randomised test compares the list with a plain
 * sorted vector.
 */
#include "support/counting_hooks.h"
#include "support/random.h"

#include <zorvi/render/rendition.h>
#include <zorvi/render/selector.h>
#include <zorvi/render/standard_routines.h>
#include <zorvi/render/transform.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// A selection device whose hit test is a dot routine: a dot hits when its colour's red byte is not 0, with a
// proximity of green / 100, marked when blue is not 0; it throws when alpha is 0, and with alpha 1 draws a further
// dot through a counting record.
class Test_Selector : public ZK_Selector_Data {
public:
    Test_Selector() { set_action<ZK_Action_Id::draw_dc_dot>(&hit_test); }

    int establish_configuration() override { return 0; }

    static void hit_test(ZK_Renderer_Data const* renderer, ZK_Rendition const*, ZK_Point const*,
                         ZK_RGB32 const* color) {
        // A routine receives its renderer as const, but the result of a hit test is stored in the
        // selector. Casting const away is valid because the selectors in these tests are not const
        // objects.
        auto& selector = const_cast<Test_Selector&>(static_cast<Test_Selector const&>(*renderer));
        if (color->alpha == 0)
            throw std::runtime_error("hit test failed");
        if (color->alpha == 1) {
            // Runs before the results below are written, so the outer dot's own values are the
            // ones left behind.
            ZK_DCI_Point const pixel{0, 0, 0};
            renderer->call<ZK_Action_Id::draw_dci_dot>(nullptr, &pixel, color);
        }
        // For example, the colour {1, 20, 0} is an unmarked hit with a proximity of 0.2.
        selector.hit = color->red != 0;
        selector.proximity = static_cast<float>(color->green) / 100;
        selector.marked = color->blue != 0;
    }

    using ZK_Selector_Data::keys_match;
};

struct Selection : testing::Test {
    Selection() {
        rendition.modify_transform().hard_clip = {0, 100, 0, 100};
        selector.begin_picture_all(nullptr);
    }

    // Draws one dot through the counting record of 2D dots.
    void draw(ZK_RGB32 color, ZK_Point at = {5, 5, 0}) {
        selector.call<ZK_Action_Id::draw_2d_dot>(&rendition, &at, &color);
    }
    void hit(int proximity_percent) { draw({1, proximity_percent, 0}); }

    std::vector<float> proximities() {
        std::vector<float> shown;
        ZK_Selector_Item item(0, nullptr, 0, 0);
        // Showing an item removes it from the list, so a second call returns only hits made since
        // the first.
        while (selector.show_next_selection_item(&item))
            shown.push_back(item.proximity);
        return shown;
    }

    Test_Selector selector;
    ZK_Rendition rendition{nullptr};
};

TEST_F(Selection, WithoutAHitNothingIsRecorded) {
    draw({0, 0, 0});
    // A primitive without points still counts, which brings the index to 2 although nothing was
    // hit.
    selector.call<ZK_Action_Id::draw_2d_polytriangle>(&rendition, 0, nullptr);
    EXPECT_EQ(selector.item_count, 0);
    EXPECT_EQ(selector.primitive_index, 2);
    EXPECT_TRUE(proximities().empty());
}

TEST_F(Selection, ItemsComeOutNearestFirstAndNewestFirstAmongEquals) {
    // Only the addresses serve as keys. Setting a key restarts the primitive numbering, so the
    // hits are 1 under a, then 1 and 2 under b. The two at 0.5 tie, and b's comes first because it
    // is newer.
    int const a = 0, b = 0;
    selector.set_selection_key(&a, 0);
    hit(50);
    selector.set_selection_key(&b, 0);
    hit(20);
    hit(50);
    EXPECT_EQ(selector.item_count, 3);
    ZK_Selector_Item item(0, nullptr, 0, 0);
    std::vector<std::pair<void const*, int>> shown;
    while (selector.show_next_selection_item(&item))
        shown.emplace_back(item.keys[0], item.primitive);
    EXPECT_EQ(shown, (std::vector<std::pair<void const*, int>>{{&b, 1}, {&b, 2}, {&a, 1}}));
}

TEST_F(Selection, UniqueKeysKeepTheNearestItemOfAPath) {
    selector.unique_keys = true;
    hit(20);
    // Ignored, because the same path already has a nearer item at 0.2.
    hit(30);
    EXPECT_EQ(proximities().size(), 1U);

    hit(20);
    hit(10);
    // Showing an item does not lower the count. One remains from the first round, 20 makes it two,
    // and 10 adds one while displacing the 20, which leaves two.
    EXPECT_EQ(selector.item_count, 2);
    EXPECT_EQ(proximities(), (std::vector<float>{0.1F}));
}

TEST_F(Selection, NestedCallsCountAsOnePrimitive) {
    // Alpha 1 makes the hit test draw a second dot from within. Only the outermost call is
    // numbered, so two draws give 2 and not 4.
    draw({1, 10, 0, 1});
    draw({1, 20, 0, 1});
    EXPECT_EQ(selector.primitive_index, 2);
    EXPECT_EQ(selector.nesting, 0);
    EXPECT_EQ(proximities(), (std::vector<float>{0.1F, 0.2F}));
}

TEST_F(Selection, DotsOutsideTheHardClipAreCountedButNotDrawn) {
    // The clip's edge at 100 belongs to the inside, while 100.01 and -0.5 fall outside. These two
    // dots never reach the hit test but still use up a number.
    draw({1, 10, 0}, {100, 100, 0});
    draw({1, 20, 0}, {100.01F, 50, 0});
    draw({1, 30, 0}, {-0.5F, 50, 0});
    EXPECT_EQ(selector.primitive_index, 3);
    EXPECT_EQ(proximities(), (std::vector<float>{0.1F}));
}

TEST_F(Selection, MarkedHitsNeedAcceptMarked) {
    draw({1, 10, 1});
    selector.accept_marked = false;
    draw({1, 20, 1});
    draw({1, 30, 0});
    EXPECT_EQ(proximities(), (std::vector<float>{0.1F, 0.3F}));
}

TEST_F(Selection, KeyPathsKeepTheirDeepestLevelAndGrow) {
    int const keys[3] = {};
    // The deeper level is set first: setting level 0 afterwards must not shorten the path, and the
    // skipped level 1 reads as null.
    selector.set_selection_key(&keys[2], 2);
    selector.set_selection_key(&keys[0], 0);
    hit(10);
    ZK_Selector_Item item(0, nullptr, 0, 0);
    ASSERT_TRUE(selector.show_next_selection_item(&item));
    ASSERT_EQ(item.key_count, 3);
    EXPECT_EQ(item.keys[0], &keys[0]);
    EXPECT_EQ(item.keys[1], nullptr);
    EXPECT_EQ(item.keys[2], &keys[2]);

    EXPECT_EQ(selector.keys.capacity, 16);
    // Capacity doubles until the level fits: level 20 needs 21 places and gets 32, level 40 needs
    // 41 and gets 64. New places that were not set hold null.
    selector.set_selection_key(&keys[1], 20);
    EXPECT_EQ(selector.keys.capacity, 32);
    selector.set_selection_key(&keys[1], 40);
    EXPECT_EQ(selector.keys.capacity, 64);
    EXPECT_EQ(selector.keys[39], nullptr);
    // A negative level is ignored, so the depth stays at 40.
    selector.set_selection_key(&keys[1], -1);
    EXPECT_EQ(selector.key_depth, 40);
    {
        // No array of an int capacity reaches the largest level: it is refused before any memory is asked for.
        support::Counting_Hooks hooks;
        hooks.fail_nth(1);
        EXPECT_THROW(selector.set_selection_key(&keys[1], std::numeric_limits<int>::max()), std::bad_alloc);
        EXPECT_FALSE(hooks.has_failed());
        EXPECT_EQ(selector.key_depth, 40);
        EXPECT_EQ(selector.keys.capacity, 64);
    }

    // The next picture skips level 1 again: it holds no key, not the one set before.
    selector.begin_picture(nullptr);
    selector.set_selection_key(&keys[2], 2);
    hit(10);
    ASSERT_TRUE(selector.show_next_selection_item(&item));
    ASSERT_EQ(item.key_count, 3);
    EXPECT_EQ(item.keys[1], nullptr);
}

TEST_F(Selection, BeginPictureEmptiesItemsButLeavesTheHitFlag) {
    int const key = 0;
    selector.set_selection_key(&key, 3);
    hit(10);
    // Set by hand to show that begin_picture leaves it alone while it clears the items, their
    // count and the key depth.
    selector.hit = true;
    selector.begin_picture(nullptr);
    EXPECT_EQ(selector.items, nullptr);
    EXPECT_EQ(selector.key_depth, 0);
    EXPECT_EQ(selector.item_count, 0);
    EXPECT_TRUE(selector.hit);
}

TEST_F(Selection, RecordsWrapForwardOrEmptyAsListed) {
    EXPECT_EQ(selector.action(ZK_Action_Id::draw_3d_shell).routine,
              reinterpret_cast<ZK_Action::Routine>(&ZR_Standard_Draw_3D_Shell));
    EXPECT_EQ(selector.action(ZK_Action_Id::draw_2dd_polyline).routine,
              reinterpret_cast<ZK_Action::Routine>(&ZR_Standard_Draw_2DD_Polyline));
    EXPECT_TRUE(selector.action(ZK_Action_Id::draw_dci_depth16_image).is_empty());
    EXPECT_TRUE(selector.action(ZK_Action_Id::clear_drawing_buffer).is_empty());
    EXPECT_FALSE(selector.action(ZK_Action_Id::draw_dci_cmyk32_image).is_empty());
    for (ZK_Action const& record : selector.actions)
        EXPECT_EQ(record.renderer, &selector);

    ZK_Option const* is_selector = selector.current_options.find(L"Is Selector");
    ASSERT_NE(is_selector, nullptr);
    EXPECT_TRUE(is_selector->is_local());
    EXPECT_FALSE(is_selector->explicitly_set);
}

// A plain model of the item list: a sorted vector.
struct Model_Item {
    std::vector<void const*> keys;
    int primitive;
    float proximity;
};

TEST(SelectionModel, AgreesWithASortedListThroughFailures) {
    // Each element holds its own address, which gives four distinct keys without further objects.
    void const* const pool[4] = {&pool[0], &pool[1], &pool[2], &pool[3]};
    std::size_t items_seen = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        support::Random random(seed);
        support::Counting_Hooks hooks;
        ZK_Renderer const handle = new Test_Selector;
        auto& selector = static_cast<Test_Selector&>(handle.shared());
        ZK_Rendition rendition(nullptr);
        rendition.modify_transform().hard_clip = {0, 10, 0, 10};
        selector.begin_picture_all(nullptr);
        selector.unique_keys = random.chance();
        selector.accept_marked = random.chance();

        // Mirrors the selector's path, which has a level 0 with a null key before a key is set. As
        // in the selector, the path only grows and skipped levels are null.
        std::vector<void const*> path{nullptr};
        int primitive = 0;
        std::vector<Model_Item> model;
        for (int step = 0; step < 200; ++step) {
            if (random.chance(0.2)) {
                int const level = random.integer(0, 3);
                void const* key = pool[random.integer(0, 3)];
                selector.set_selection_key(key, level);
                path.resize(std::max<std::size_t>(path.size(), level + 1));
                path[level] = key;
                primitive = 0;
                continue;
            }
            // Green from 0 to 5 gives just six proximities, so ties are frequent. Alpha is 0 or
            // 255, never 1, so no nested draws occur here.
            ZK_RGB32 const color(random.chance(0.7), random.integer(0, 5), random.chance(0.2),
                                 random.chance(0.05) ? 0 : 255);
            bool const failing = random.chance(0.2);
            if (failing)
                hooks.fail_nth(random.integer(1, 2),
                               random.chance() ? support::Failure::by_null : support::Failure::by_exception);
            ZK_Point const at{1, 1, 0};
            // Counted before the call, since a primitive that throws or loses its item uses up a
            // number too.
            ++primitive;
            bool thrown = false;
            // Only the hit test's own exception is expected. A bad_alloc must not leave the
            // selector, and one that did would escape this catch and fail the test.
            try {
                selector.call<ZK_Action_Id::draw_2d_dot>(&rendition, &at, &color);
            } catch (std::runtime_error const&) {
                thrown = true;
            }
            // The chosen allocation may not have been reached. The item counts as lost only if the
            // failure really happened.
            bool const allocated = !(failing && hooks.has_failed());
            hooks.stop_failing();
            EXPECT_EQ(selector.nesting, 0);
            bool const hit = color.red != 0 && (color.blue == 0 || selector.accept_marked);
            if (thrown || !hit || !allocated)
                continue;

            float const proximity = static_cast<float>(color.green) / 100;
            std::size_t place = 0;
            bool skipped = false;
            for (; place < model.size(); ++place) {
                // Has to be tested before the place is accepted: an equal proximity on the same
                // path means the new hit is dropped. Without such an item, the hit goes before the
                // first one that is not nearer; 0.03 entering 0.01, 0.03 lands at index 1.
                if (selector.unique_keys && model[place].keys == path && model[place].proximity <= proximity) {
                    skipped = true;
                    break;
                }
                if (model[place].proximity >= proximity)
                    break;
            }
            if (skipped)
                continue;
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(place), {path, primitive, proximity});
            if (selector.unique_keys) {
                // One search is enough, because a unique list holds at most one earlier item of
                // this path.
                auto const later = std::find_if(model.begin() + static_cast<std::ptrdiff_t>(place) + 1, model.end(),
                                                [&](Model_Item const& item) { return item.keys == path; });
                if (later != model.end())
                    model.erase(later);
            }
        }

        EXPECT_EQ(selector.item_count, static_cast<int>(model.size()));
        items_seen += model.size();
        ZK_Selector_Item item(0, nullptr, 0, 0);
        for (Model_Item const& expected : model) {
            ASSERT_TRUE(selector.show_next_selection_item(&item));
            EXPECT_EQ(std::vector<void const*>(item.keys, item.keys + item.key_count), expected.keys);
            EXPECT_EQ(item.primitive, expected.primitive);
            EXPECT_EQ(item.proximity, expected.proximity);
        }
        EXPECT_FALSE(selector.show_next_selection_item(&item));
    }
    // Guards against a run in which hardly anything was recorded and the comparisons prove little.
    EXPECT_GT(items_seen, 400U);
}

TEST(SelectorItem, AssignmentKeepsTheItemWhenNoBlockIsLeft) {
    void const* const keys[3] = {keys, keys + 1, keys + 2};
    ZK_Selector_Item const source(3, keys, 7, 0.5F);
    ZK_Selector_Item target(1, keys, 1, 0.25F);
    support::Counting_Hooks hooks;
    hooks.fail_nth(1, support::Failure::by_exception);
    // The new key array has to be obtained before the target is changed, so a failure leaves its
    // old keys and numbers whole. The second attempt then succeeds.
    EXPECT_THROW(target = source, std::bad_alloc);
    EXPECT_EQ(target.key_count, 1);
    EXPECT_EQ(target.primitive, 1);
    target = source;
    EXPECT_EQ(target.key_count, 3);
    EXPECT_EQ(target.keys[2], keys[2]);
    EXPECT_EQ(target.primitive, 7);

    support::Counting_Hooks const failing_hooks;
    // A negative count gives an item without keys instead of a copy of the array.
    ZK_Selector_Item const negative(-1, keys, 1, 0);
    EXPECT_FALSE(negative.has_keys());
}

} // namespace
