/*
 * Checks colour bytes and device pixels made from floating-point values, each against a table of
 * inputs and exact results.
 */
#include <zorvi/math/color.h>
#include <zorvi/math/device_space.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Color, ConvertsByTruncationAndKeepsTheLowByte) {
    struct Case {
        float channel;
        int byte;
    };
    float const nan = std::numeric_limits<float>::quiet_NaN();
    // The factor lies just under 256: 0.99 gives 253, where 255 would give 252, and 0.5 gives 127,
    // where 256 would give 128. 1.5 truncates to 383, whose low byte is 127; -0.1 gives -25, whose
    // low byte is 231.
    Case const cases[] = {{0, 0}, {1, 255}, {0.5F, 127}, {0.99F, 253}, {1.5F, 127}, {-0.1F, 231}, {nan, 0}};
    for (Case const& c : cases)
        EXPECT_EQ(ZK_RGBA(c.channel, 0, 0, 1).rgb32(), ZK_RGB32(c.byte, 0, 0, 255)) << "channel " << c.channel;

    for (int byte : {0, 1, 128, 254, 255})
        EXPECT_EQ(ZK_RGBA(ZK_RGB32(byte, byte, byte, byte)).rgb32(), ZK_RGB32(byte, byte, byte, byte)) << byte;

    // A NaN clamps to the upper bound, here 1.
    ZK_RGBA color(-1, 0.25F, 2, nan);
    color.clamp();
    EXPECT_EQ(color, ZK_RGBA(0, 0.25F, 1, 1));
}

TEST(DeviceSpace, RoundsHalvesUpAndSaturates) {
    struct Case {
        float coordinate;
        int pixel;
    };
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const infinity = std::numeric_limits<float>::infinity();
    int const most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    // Halves go towards positive infinity, so -2.5 gives -2. The last value is 2 to the power 31,
    // one more than an int holds.
    Case const cases[] = {{0.5F, 1},        {0.49F, 0},  {-0.5F, 0},          {-0.51F, -1},
                          {2.5F, 3},        {-2.5F, -2}, {3e9F, most},        {-3e9F, least},
                          {infinity, most}, {nan, 0},    {2147483648.F, most}};
    for (Case const& c : cases) {
        ZK_Point const point{c.coordinate, c.coordinate, c.coordinate};
        ZK_DCI_Point rounded;
        ZR_Round_Points_To_DCI(&point, 1, &rounded);
        EXPECT_EQ(rounded, (ZK_DCI_Point{c.pixel, c.pixel, c.pixel})) << "coordinate " << c.coordinate;
        ZK_Point_D const wide = precision_cast<double>(point);
        ZR_Round_Points_D_To_DCI(&wide, 1, &rounded);
        EXPECT_EQ(rounded.x, c.pixel) << "coordinate " << c.coordinate;
    }
}

} // namespace
