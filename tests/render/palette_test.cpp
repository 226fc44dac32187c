/*
 * Checks how colour cubes and grey ramps map colours to entry numbers, how palettes count the uses
 * of their entries, and how a device merges the palettes of its renderers. The block tests ask a
 * cube or ramp directly; the palette tests install such blocks and then look at use counts,
 * matches and the match cache. The last tests build a device with child renderers: a palette is
 * requested through a renderer's options, takes effect when that renderer is established, and is
 * then looked up in the device's default options. Use counts tie these levels together, since an
 * entry stays occupied until the last install on it is taken back.
 */
#include "support/random.h"
#include "support/recording_device.h"

#include <zorvi/render/palette.h>

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>

namespace {

using Counts = std::array<int, ZK_Palette_Data::entry_count>;

// Takes a snapshot of the use counts only, so palettes with different colours in the same entries
// give equal results.
Counts counts_of(ZK_Palette const& palette) {
    Counts counts{};
    for (int i = 0; i < ZK_Palette_Data::entry_count; ++i)
        counts[i] = palette->entries[i].use_count;
    return counts;
}

// Uses EXPECT_TRUE because gtest's ASSERT macros need a function that returns void; a refused ramp
// is reported and the caller gets a palette without it.
ZK_Palette ramp_palette(int levels, int first) {
    ZK_Palette palette;
    EXPECT_TRUE(palette.install(ZK_Gray_Ramp(levels, 1.0F, first)));
    return palette;
}

TEST(ColorCube, ColoursAndNearestEntries) {
    ZK_Color_Cube const cube;
    EXPECT_EQ(cube.total, 8);
    EXPECT_EQ(cube.color(7), ZK_RGB32(255, 255, 255, 255));
    // Red has the largest stride and blue the smallest: with two levels per channel an index is 4
    // * red + 2 * green + blue, so 4 is pure red and 7 is white.
    EXPECT_EQ(cube.color(4), ZK_RGB32(255, 0, 0, 255));
    // Each channel rounds to its nearest level: 127 / 255 is just under one half and gives level
    // 0, 128 / 255 is just over it and gives level 1.
    EXPECT_EQ(cube.closest_match({127, 127, 127}), 0);
    EXPECT_EQ(cube.closest_match({128, 128, 128}), 7);
    // Six levels give red a stride of 6 * 6 = 36 and full red is level 5, so the answer is 16 +
    // 180 = 196.
    EXPECT_EQ(ZK_Color_Cube({6, 6, 6}, 1.0F, 16).closest_match({255, 0, 0}), 16 + 5 * 36);
    EXPECT_EQ(ZK_Color_Cube({2, 2, 2}, 2.0F).color(7), ZK_RGB32(255, 255, 255, 255));
}

// The match steps from the base entry towards brighter ones, adding channels in order of falling
// value. For {200, 100, 0} the base is 0, red (4) comes in at 200 and red with green (6) at 100.
// Equal channels share one step, so {100, 100, 200} goes from blue (1) straight to white (7). A
// full channel gives the pattern 252, not 255.
TEST(ColorCube, DithersBetweenCornersDensestFirst) {
    struct Case {
        ZK_RGB32 color;
        std::vector<int> indices;
        std::vector<int> patterns;
    } const cases[] = {
        {{200, 100, 0}, {0, 4, 6}, {200, 100}},
        {{0, 0, 0}, {0}, {}},
        {{255, 255, 255}, {0, 7}, {252}},
        {{100, 100, 200}, {0, 1, 7}, {200, 100}},
        {{64, 128, 192}, {0, 1, 3, 7}, {192, 128, 64}},
    };
    ZK_Color_Cube const cube;
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.color.red) << " " << int(c.color.green) << " " << int(c.color.blue));
        int indices[4];
        ZK_Face_Pattern patterns[3];
        // The result holds one pattern fewer than indices, because the base entry has none; four
        // indices and three patterns are the most that three channels can need.
        int const count = cube.dithered_match(c.color, indices, patterns);
        EXPECT_EQ(std::vector<int>(indices, indices + count), c.indices);
        EXPECT_EQ(std::vector<int>(patterns, patterns + c.patterns.size()), c.patterns);
    }
}

// Blocks that cannot be installed may still be asked: the answers are meaningless, but defined.
TEST(ColorCube, ExtremeBlocksAnswerWithoutOverflow) {
    int constexpr most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    ZK_Color_Cube const cube({most, least, most}, std::numeric_limits<float>::quiet_NaN(), most);
    // The highest level is the level count minus one; for the smallest int that subtraction would
    // overflow, so g_max stays at the smallest int.
    EXPECT_EQ(cube.r_max, most - 1);
    EXPECT_EQ(cube.g_max, least);
    // These two calls only have to finish without undefined behaviour, so their results are
    // dropped.
    cube.color(least);
    cube.closest_match({255, 255, 255});
    int indices[4];
    ZK_Face_Pattern patterns[3];
    int const count = cube.dithered_match({200, 100, 50}, indices, patterns);
    EXPECT_TRUE(count >= 1 && count <= 4);

    ZK_Gray_Ramp const ramp(least, 0.5F, most);
    EXPECT_EQ(ramp.max, least);
    EXPECT_EQ(ramp.color(least), ZK_RGB32(0, 0, 0, 255));
    // The scaled luminance saturates at the largest int.
    EXPECT_EQ(ZK_Gray_Ramp(most, 1.0F, least).closest_match({255, 255, 255}), least + 32768);
}

TEST(GrayRamp, NearestEntryRoundsTheLuminance) {
    ZK_Gray_Ramp const ramp(16);
    EXPECT_EQ(ramp.closest_match({255, 255, 255}), 15);
    EXPECT_EQ(ramp.closest_match({0, 0, 0}), 0);
    EXPECT_EQ(ramp.color(15), ZK_RGB32(255, 255, 255, 255));
    // Sixteen levels make 15 steps, so entry 5 is 5 * 255 / 15 = 85.
    EXPECT_EQ(ramp.color(5), ZK_RGB32(85, 85, 85, 255));
}

TEST(Palette, ExactMatchesSearchEntriesInUse) {
    ZK_Palette palette;
    // An exact match searches the entries in use for the nearest colour; it does not require
    // equality. With no entry in use it answers -1, and that failure is not put in the cache.
    EXPECT_EQ(palette.closest_match({1, 2, 3}, true), -1);
    EXPECT_EQ(palette.closest_match({1, 2, 3}, false), -1);
    EXPECT_TRUE(palette->match_cache.empty());

    // Entries 0 (black) and 1 (white) of a two-level ramp; entry 2 is unused.
    palette.install(ZK_Gray_Ramp(2));
    EXPECT_EQ(palette.closest_match({10, 10, 10}, true), 0);
    EXPECT_EQ(palette.closest_match({200, 180, 190}, true), 1);
    // The alpha byte does not prevent a match: grey 205 is 50 away from white and 205 away from
    // black, so white wins.
    EXPECT_EQ(palette.closest_match({0xCD, 0xCD, 0xCD, 0xCD}, true), 1);
    // Equally near both: the lower index.
    ZK_Palette twins;
    twins.install(ZK_Gray_Ramp(2));
    twins.install(ZK_Gray_Ramp(2, 1.0F, 2));
    // Entries 2 and 3 repeat black and white, so both queries have two equally near answers.
    EXPECT_EQ(twins.closest_match({255, 255, 255}, true), 1);
    EXPECT_EQ(twins.closest_match({0, 0, 0}, true), 0);
}

TEST(Palette, ApproximateMatchesUseTheRampForGreysAndTheCubeElse) {
    ZK_Palette palette;
    ASSERT_TRUE(palette.install(ZK_Color_Cube({2, 2, 2}, 1.0F, 0)));
    ASSERT_TRUE(palette.install(ZK_Gray_Ramp(16, 1.0F, 16)));
    // The channels differ by at most 3 here, which still counts as grey and gives the ramp's last
    // entry, 16 + 15 = 31. A difference of 4 in the next query sends the colour to the cube.
    EXPECT_EQ(palette.closest_match({255, 252, 253}, false), 31);
    EXPECT_EQ(palette.closest_match({255, 251, 253}, false), 7);

    // Found approximately, then asked exactly: searched again, and remembered as exact.
    ZK_RGB32 const color{40, 200, 90};
    int const approximate = palette.closest_match(color, false);
    // The cache key is the colour's four bytes read as one integer, so alpha is part of it.
    EXPECT_FALSE(palette->match_cache.at(std::bit_cast<std::int32_t>(color)).exact);
    int const exact = palette.closest_match(color, true);
    EXPECT_TRUE(palette->match_cache.at(std::bit_cast<std::int32_t>(color)).exact);
    // Rounding the channels gives levels {0, 1, 0}, entry 2. The full search agrees, if narrowly:
    // in squared distance pure green is 12725 away and the nearest grey, 102, is 13592 away.
    EXPECT_EQ(approximate, 2);
    EXPECT_EQ(exact, 2);
}

TEST(Palette, InstallAndRemoveCountUses) {
    ZK_Palette palette;
    ZK_Color_Cube const cube;
    ASSERT_TRUE(palette.install(cube));
    ASSERT_TRUE(palette.install(cube));
    EXPECT_EQ(palette->entries[7].use_count, 2);
    // Removal takes a palette, not a block: a second palette with the same cube names the entries
    // that lose one use.
    ZK_Palette holder;
    holder.install(cube);
    ASSERT_TRUE(palette.remove(holder));
    EXPECT_EQ(palette->entries[7].use_count, 1);
    // The cube is forgotten although its entries still have one use left.
    EXPECT_FALSE(palette->cube);

    // A conflicting entry changes nothing.
    ZK_Palette other = ramp_palette(3, 6);
    // The ramp wants black, mid grey and white in entries 6, 7 and 8, while the cube holds yellow
    // in 6 and white in 7. Entry 8 is free, so comparing all the counts also shows that no part of
    // the ramp was installed.
    Counts const before = counts_of(palette);
    EXPECT_FALSE(palette.install(other));
    EXPECT_FALSE(palette.remove(other));
    EXPECT_EQ(counts_of(palette), before);
}

// The last entry is 255, so a block fits only if its first entry plus its size is at most 256. For
// the ramp of 2^31 - 1 levels starting at 1 that sum does not fit in an int, so the range check
// must reject it without adding the two.
TEST(Palette, BlocksBeyondTheEntriesAreRefused) {
    struct Case {
        char const* what;
        bool installed;
        // A function pointer lets one table hold both cubes and ramps, which are different types;
        // lambdas without captures convert to it.
        bool (*install)(ZK_Palette&);
    } const cases[] = {
        {"cube at 250", false,
         [](ZK_Palette& p) {
             // Eight entries from 250 would reach 257.
             return p.install(ZK_Color_Cube({2, 2, 2}, 1.0F, 250));
         }},
        {"cube at -1", false,
         [](ZK_Palette& p) {
             return p.install(ZK_Color_Cube({2, 2, 2}, 1.0F, -1));
         }},
        {"cube of 7 levels", false,
         [](ZK_Palette& p) {
             // 7 * 7 * 7 = 343 entries are more than a palette has, wherever the cube starts.
             return p.install(ZK_Color_Cube({7, 7, 7}));
         }},
        {"cube without levels", false,
         [](ZK_Palette& p) {
             return p.install(ZK_Color_Cube({0, 2, 2}));
         }},
        {"cube at 248", true,
         [](ZK_Palette& p) {
             // Entries 248 to 255 end exactly at the last one.
             return p.install(ZK_Color_Cube({2, 2, 2}, 1.0F, 248));
         }},
        {"ramp past 255", false, [](ZK_Palette& p) { return p.install(ZK_Gray_Ramp(10, 1.0F, 250)); }},
        {"ramp of 2^31 - 1", false, [](ZK_Palette& p) { return p.install(ZK_Gray_Ramp(2147483647, 1.0F, 1)); }},
        {"ramp up to 255", true, [](ZK_Palette& p) { return p.install(ZK_Gray_Ramp(6, 1.0F, 250)); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        ZK_Palette palette;
        EXPECT_EQ(c.install(palette), c.installed);
        if (!c.installed) {
            // A refused block leaves no use behind and is not remembered as the palette's cube or
            // ramp.
            EXPECT_EQ(counts_of(palette), Counts{});
            EXPECT_FALSE(palette->cube || palette->ramp);
        }
    }
}

TEST(Palette, FirstAvailableBlockAndEquality) {
    ZK_Palette palette = ramp_palette(1, 0);
    palette.install(ZK_Gray_Ramp(1, 1.0F, 4));
    // Entries 0 and 4 are taken, so three entries fit at 1 to 3 but four only from 5 on.
    EXPECT_EQ(palette.first_available_block(3), 1);
    EXPECT_EQ(palette.first_available_block(4), 5);
    // A size of zero still answers with the first free entry rather than 0 or a failure.
    EXPECT_EQ(palette.first_available_block(0), 1);
    EXPECT_EQ(palette.first_available_block(300), -1);

    ZK_Palette const copy = palette;
    EXPECT_TRUE(palette.is_equal_to(copy));
    // Palettes count as equal as long as no entry used by both differs in colour, so these two,
    // which have no entry in common, are equal. In the next line they meet at entry 4 with
    // different colours.
    EXPECT_TRUE(palette.is_equal_to(ramp_palette(2, 100)));
    EXPECT_FALSE(palette.is_equal_to(ramp_palette(2, 3)));
}

TEST(Palette, ChangesCopyASharedRecord) {
    ZK_Palette first = ramp_palette(2, 0);
    ZK_Palette const second = first;
    // Both handles share one record up to here; the install must give first a record of its own
    // before it writes.
    first.install(ZK_Gray_Ramp(2, 1.0F, 10));
    EXPECT_TRUE(first->entries[10].in_use());
    EXPECT_FALSE(second->entries[10].in_use());
}

// Each renderer of the chain asks for grey ramps in entries of its own, so that their requests never conflict; the
// device realises what all live renderers asked for at their last establish.
TEST(Palette, RealisedPaletteIsTheUnionOfTheLiveRequests) {
    for (int seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        support::Random random(seed);
        // Locals are destroyed in reverse order, so b and a go before the device, and the log
        // outlives all three.
        support::Call_Log log;
        ZK_Renderer const device_handle = new support::Recording_Device(log);
        auto& device = static_cast<support::Recording_Device&>(device_handle.shared());
        ZK_Renderer const a = new support::Recording_Renderer(&device, log, "A");
        ZK_Renderer b;
        ZK_Renderer_Data* renderers[3] = {&device, &a.shared(), nullptr};
        std::optional<ZK_Palette> established[3];

        for (int step = 0; step < 60; ++step) {
            int const which = random.integer(0, 2);
            // About 60 / 3 * 0.2 = 4 steps per seed create or destroy b; any other pick of b while
            // it does not exist is skipped below.
            if (which == 2 && random.chance(0.2)) {
                if (b) {
                    b.release();
                    // A destroyed renderer's entries must leave the device, so they leave the
                    // expected union too.
                    established[2].reset();
                } else {
                    b = new support::Recording_Renderer(&a.shared(), log, "B");
                }
                // The raw pointer must follow the handle, or later steps would use a destroyed
                // renderer.
                renderers[2] = b ? &b.shared() : nullptr;
                continue;
            }
            ZK_Renderer_Data* renderer = renderers[which];
            if (!renderer)
                continue;
            if (random.chance()) {
                // Each renderer has a band of 60 entries and reaches at most offset 50 + 4 = 54 in
                // it, so the bands never overlap.
                ZK_Palette const request = ramp_palette(random.integer(1, 5), which * 60 + random.integer(0, 50));
                renderer->requested_renderer_options.set_palette(request);
            } else {
                renderer->establish();
                if (renderer->palette_installed)
                    established[which] = renderer->palette;
            }
        }

        auto const union_of_requests = [&] {
            Counts counts{};
            for (std::optional<ZK_Palette> const& request : established) {
                // An empty slot ends the loop at once. As the bands do not overlap, each sum is 0
                // or 1, the use count expected on the device.
                for (int i = 0; request && i < ZK_Palette_Data::entry_count; ++i)
                    counts[i] += (*request)->entries[i].in_use();
            }
            return counts;
        };
        ZK_Palette_Data const& realised = *device.default_renderer_options.palette();
        EXPECT_EQ(counts_of(&realised), union_of_requests());

        // The first round brings in requests that were set but not yet established; the second has
        // nothing new to install and must leave the counts as they are.
        for (int round = 0; round < 2; ++round) {
            for (int which = 0; which < 3; ++which) {
                if (renderers[which] && renderers[which]->establish() == 0 && renderers[which]->palette_installed)
                    established[which] = renderers[which]->palette;
            }
            EXPECT_EQ(counts_of(device.default_renderer_options.palette()), union_of_requests());
        }
    }
}

TEST(Palette, AChildThatChangesAnEntryIsRealised) {
    support::Call_Log log;
    ZK_Renderer const device_handle = new support::Recording_Device(log);
    auto& device = static_cast<support::Recording_Device&>(device_handle.shared());
    ZK_Renderer a = new support::Recording_Renderer(&device, log, "A");
    a.shared().requested_renderer_options.set_palette(ramp_palette(2, 10));
    a.shared().establish_all();
    // Entry 11 turns from white to mid grey, which would conflict with the child's own earlier
    // ramp unless that is taken back first.
    a.shared().requested_renderer_options.set_palette(ramp_palette(3, 10));
    int const realized = device.palettes_realized;
    a.shared().establish();
    ZK_Palette const& shown = device.default_renderer_options.palette();
    EXPECT_EQ(device.palettes_realized, realized + 1);
    // The middle of three levels is 255 / 2 = 127.5, cut to 127.
    EXPECT_EQ(shown->entries[11].color, ZK_RGB32(127, 127, 127, 255));
    // A count of 1, not 2, shows that the use from the first ramp was removed.
    EXPECT_EQ(shown->entries[11].use_count, 1);
    EXPECT_EQ(shown->entries[12].use_count, 1);
    EXPECT_EQ(a->current_renderer_options.palette().closest_match({128, 128, 128}, true), 11);

    // Destroying the child takes its colours back and shows that at once.
    a.release();
    EXPECT_EQ(device.palettes_realized, realized + 2);
    EXPECT_FALSE(device.default_renderer_options.palette()->entries[11].in_use());
}

TEST(Palette, AWithdrawnRequestIsShownAtOnce) {
    support::Call_Log log;
    ZK_Renderer const device_handle = new support::Recording_Device(log);
    auto& device = static_cast<support::Recording_Device&>(device_handle.shared());
    ZK_Renderer const a = new support::Recording_Renderer(&device, log, "A");
    a.shared().requested_renderer_options.set_palette(ramp_palette(2, 10));
    a.shared().establish_all();
    ASSERT_TRUE(device.default_renderer_options.palette()->entries[10].in_use());

    // Setting an empty option value withdraws the request; the next establish must take the
    // entries back without installing others.
    a.shared().requested_renderer_options.palette_option->set(ZK_Option_Value());
    int const realized = device.palettes_realized;
    a.shared().establish();
    EXPECT_FALSE(a->palette_installed);
    EXPECT_FALSE(device.default_renderer_options.palette()->entries[10].in_use());
    EXPECT_EQ(device.palettes_realized, realized + 1);
    // With no request left, the device's palette option goes back to not being explicitly set.
    EXPECT_FALSE(device.default_renderer_options.palette_option->explicitly_set);
}

} // namespace
