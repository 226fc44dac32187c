#include "offscreen_module.h"

#include <zorvi/render.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using pictures_test::Offscreen_Module;

constexpr int width = 16;
constexpr int int_max = std::numeric_limits<int>::max();
constexpr int int_min = std::numeric_limits<int>::min();
constexpr int height = 3;
constexpr int row_y = 1;
constexpr int full_resolution = 256; // of the rows that the rasterizers send
constexpr ZK_RGB32 ramp_color(200, 10, 10);
constexpr ZK_RGB32 probe_color(10, 200, 10);

struct Ramp {
    int x0, x1; // first and last column, either beyond the frame
    int z0, z1; // depth of the first column and of the column after the last
};

// Column i of a row of n takes the depth z0 + (z1 - z0) i / n, truncated, and below 0 counts as 0.
std::int64_t expected_depth(Ramp const& ramp, int x) {
    std::int64_t const n = std::int64_t{ramp.x1} - ramp.x0 + 1;
    std::int64_t const z = ramp.z0 + (std::int64_t{ramp.z1} - ramp.z0) * (x - ramp.x0) / n;
    return z < 0 ? 0 : z;
}

// One row of the device's own pixels at row_y, as the rasterizers send it.
void draw_row(ZK_Device_Data& device, ZK_Rendition const& rendition, int x0, int x1, int z0, int z1, ZK_RGB32 color) {
    std::vector<ZK_RGB32> const row(std::size_t(x1 - x0 + 1), color);
    ZK_DCI_Point const first{x0, row_y, z0};
    ZK_DCI_Point const last{x1, row_y, z1};
    ZK_Packing const packing;
    device.call<ZK_Action_Id::draw_dci_rgb32_image>(&rendition, &first, &last, 0, row.data(), full_resolution,
                                                    &packing);
}

// After a ramp, a probe one deeper than the ramp's depth at a column is hidden and a probe at that depth is shown,
// for every column the frame holds: the ramp's depth is stepped exactly, from wherever the frame cuts it. No pixel
// beyond the ramp's columns changes.
TEST(OffscreenDepth, RowsKeepTheirDepthWhereverTheFrameCutsThem) {
    Offscreen_Module const driver;
    ASSERT_TRUE(driver.create && driver.pixels) << "the off-screen driver did not load";
    Ramp const ramps[] = {
        {0, 12, 100, 37},              // falling, inside
        {-7, 12, 100, 37},             // cut on the left
        {-3, 20, 5000, 90000},         // rising, cut on both sides
        {2, 9, -50, 30},               // partly below 0
        {4, 4, 77, 1000},              // one pixel
        {15, 15, -9, 4},               // one pixel at the right edge, below 0
        {-1, -1, 5, 5},                // one pixel left of the frame
        {16, 16, 5, 5},                // one pixel right of it
        {6, 7, 10, 17},                // two pixels, an odd rise
        {-2, 1, 40, 3},                // four pixels, cut on the left
        {11, 14, 3, -6},               // four pixels, falling below 0
        {-40, 5, 1 << 30, 3},          // a long, steep fall
        {0, 15, int_max - 1, int_min}, // the steepest fall there is
        {-1, 17, 1, -3},               // a shallow fall below 0
        {-70000, 9, -5, 1 << 30},      // longer than the rows whose depth is stepped
    };
    for (Ramp const& ramp : ramps) {
        SCOPED_TRACE(testing::Message() << ramp.x0 << " to " << ramp.x1 << ", depth " << ramp.z0 << " to " << ramp.z1);
        ZK_Device_Data* const device = driver.create(width, height, true);
        ZK_Renderer const holder(device);
        ZK_Rendition const rendition(device);
        ZK_RGB32 const* const frame = driver.pixels(device);
        std::vector<ZK_RGB32> const before(frame, frame + std::size_t(width) * height);
        draw_row(*device, rendition, ramp.x0, ramp.x1, ramp.z0, ramp.z1, ramp_color);
        std::size_t const row = std::size_t(height - 1 - row_y) * width;
        for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
            auto const x = static_cast<int>(i % width);
            bool const covered = i / width == row / width && x >= ramp.x0 && x <= ramp.x1;
            ASSERT_EQ(frame[i], covered ? ramp_color : before[i]) << "pixel " << i;
        }
        for (int x = std::max(ramp.x0, 0); x <= std::min(ramp.x1, width - 1); ++x) {
            auto const depth = static_cast<int>(expected_depth(ramp, x));
            draw_row(*device, rendition, x, x, depth + 1, depth + 1, probe_color);
            ASSERT_EQ(frame[row + std::size_t(x)], ramp_color) << "a deeper probe shows at " << x;
            draw_row(*device, rendition, x, x, depth, depth, probe_color);
            ASSERT_EQ(frame[row + std::size_t(x)], probe_color) << "a probe as deep is hidden at " << x;
        }
    }
}

} // namespace
