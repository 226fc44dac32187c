#pragma once

#include "support/draw_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

// Whether a small window shows the crop of a large one: every pixel drawn in the small window lies within a pixel of
// one drawn in the whole window, and every pixel drawn well inside the small window also appears there within a
// pixel.
namespace crop_test {

using Pixels = std::set<std::pair<int, int>>;

inline Pixels drawn(support::Pixel_Fixture const& fixture) {
    Pixels result;
    for (int y = 0; y < fixture.device->height; ++y)
        for (int x = 0; x < fixture.device->width; ++x)
            if (fixture.device->writes(x, y) > 0)
                result.insert({x, y});
    return result;
}

inline bool near_all(Pixels const& a, Pixels const& b) {
    for (auto const& [x, y] : a) {
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx)
                found = b.count({x + dx, y + dy}) > 0;
        if (!found)
            return false;
    }
    return true;
}

inline constexpr ZK_Int_Rectangle small_window{40, 119, 30, 109};

// Draws with `draw` in a 160 x 140 window and again with the small window as hard clip.
inline ::testing::AssertionResult shows_crop(std::function<void(support::Pixel_Fixture&)> const& draw) {
    support::Pixel_Fixture whole(160, 140);
    draw(whole);
    support::Pixel_Fixture part(160, 140);
    part.rendition.set_hard_clip(small_window, false);
    draw(part);
    ZK_Int_Rectangle const& w = small_window;
    Pixels inside, well_inside;
    for (auto const& [x, y] : drawn(whole)) {
        if (x >= w.left && x <= w.right && y >= w.bottom && y <= w.top)
            inside.insert({x, y});
        if (x > w.left + 1 && x < w.right - 1 && y > w.bottom + 1 && y < w.top - 1)
            well_inside.insert({x, y});
    }
    Pixels const shown = drawn(part);
    for (auto const& [x, y] : shown)
        if (!(x >= w.left && x <= w.right && y >= w.bottom && y <= w.top))
            return ::testing::AssertionFailure() << "pixel " << x << "," << y << " outside the small window";
    if (!near_all(shown, inside))
        return ::testing::AssertionFailure() << "the small window shows pixels the whole one has not";
    if (!near_all(well_inside, shown))
        return ::testing::AssertionFailure() << "the small window misses pixels of the whole one";
    return ::testing::AssertionSuccess();
}

} // namespace crop_test
