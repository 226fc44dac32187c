#include "offscreen_module.h"

#include <zorvi/render.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using pictures_test::Offscreen_Module;

constexpr int frame_width = 5, frame_height = 4;
constexpr int full_resolution = 256;

struct Block_Case {
    int left, top, right, bottom; // corners in window coordinates, top >= bottom
};

// Blocks inside, across each edge of the frame, wholly outside it, and single rows, the form lines and triangles send.
Block_Case const blocks[] = {
    {1, 2, 3, 1},  {-2, 3, 1, 2}, {3, 1, 7, 0},   {-1, 5, 6, -2}, {0, 0, 4, 0},
    {-3, 2, 2, 2}, {2, 3, 9, 3},  {4, -1, 6, -1}, {6, 2, 8, 0},   {1, 4, 2, 4},
};

// The one frame the block must leave: every pixel of the block inside the frame in the block's colour, every other
// pixel as the clear left it. The frame's row 0 is the window's top row.
std::vector<ZK_RGB32> expected_frame(Block_Case const& c, std::vector<ZK_RGB32> const& block, int columns) {
    std::vector<ZK_RGB32> frame(std::size_t(frame_width) * frame_height, ZK_RGB32(0, 0, 0));
    for (int y = c.bottom; y <= c.top; ++y)
        for (int x = c.left; x <= c.right; ++x)
            if (x >= 0 && x < frame_width && y >= 0 && y < frame_height)
                frame[std::size_t(frame_height - 1 - y) * frame_width + std::size_t(x)] =
                    block[std::size_t(c.top - y) * columns + std::size_t(x - c.left)];
    return frame;
}

// The device copies the rows of an RGB32 block that lie in its frame, and no pixel outside them, whether the block
// is one row or several.
TEST(Offscreen_Rows, CopyTheBlockWhereItMeetsTheFrame) {
    Offscreen_Module const driver;
    ASSERT_TRUE(driver.create && driver.pixels) << "the off-screen driver did not load";
    for (Block_Case const& c : blocks) {
        SCOPED_TRACE(testing::Message() << "block " << c.left << ", " << c.top << " to " << c.right << ", "
                                        << c.bottom);
        ZK_Device_Data* const device = driver.create(frame_width, frame_height, false);
        ZK_Renderer const holder(device);
        ZK_Rendition rendition(device);
        rendition.set_background_color(ZK_RGB32(0, 0, 0), false);
        device->call<ZK_Action_Id::clear_drawing_buffer>(&rendition);

        int const columns = c.right - c.left + 1;
        int const rows = c.top - c.bottom + 1;
        std::vector<ZK_RGB32> block;
        block.reserve(std::size_t(columns) * std::size_t(rows));
        for (int k = 0; k < columns * rows; ++k)
            block.emplace_back(10 + k, 20 + k, 30 + k);
        ZK_DCI_Point const first{c.left, c.top, 0};
        ZK_DCI_Point const second{c.right, c.bottom, 0};
        ZK_Packing const packing{};
        device->call<ZK_Action_Id::draw_dci_rgb32_image>(&rendition, &first, &second, columns * int(sizeof(ZK_RGB32)),
                                                         block.data(), full_resolution, &packing);

        ZK_RGB32 const* frame = driver.pixels(device);
        std::vector<ZK_RGB32> const shown(frame, frame + std::size_t(frame_width) * frame_height);
        EXPECT_EQ(shown, expected_frame(c, block, columns));
    }
}

} // namespace
