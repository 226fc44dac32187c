/*
 * Checks the codes that say beyond which sides of a window a point lies, and the single result
 * drawn from the codes of many points. That result is the number of points inside if there are
 * some, 0 if all points share a side, and -1 if the shape may still cross the window. The later
 * tests put the transformation in front of the coding, where a point whose w does not exceed a
 * limit gets the code behind_eye and no division.
 */
#include "support/draw_fixture.h"

#include <zorvi/raster/clip_code.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The limits belong to the window: (99, 49) is inside and (100, 50) is not.
constexpr ZK_Int_Rectangle window{0, 99, 0, 49};

TEST(Clip, CodesEachPointAndTellsInsideBeyondOneSideAndCrossing) {
    std::vector<ZK_Point> const points = {{0, 0, 0}, {-0.5F, 10, 0}, {100, 50, 0}, {50, -1, 0}, {99, 49, 0}};
    std::vector<ZK_Clip_Code> codes(points.size());
    // The two points inside are the first and the last. Code 6 is right and top together.
    EXPECT_EQ(ZR_Clip(window, 5, points.data(), codes.data()), 2);
    EXPECT_EQ(codes, (std::vector<ZK_Clip_Code>{0, 1, 6, 8, 0}));

    struct Case {
        std::vector<ZK_DCI_Point> points;
        int result;
    };
    // With no point inside, the common bits decide: 3, 9 and 1 share bit 1 and give 0, while left
    // and right share none and give -1.
    for (Case const& c : {Case{{{-1, 60, 0}, {-5, -5, 0}, {-2, 20, 0}}, 0}, // codes 3, 9, 1: all left
                          Case{{{-1, 20, 0}, {120, 20, 0}}, -1},            // left and right: may cross
                          Case{{{5, 5, 0}, {-1, 5, 0}, {120, 5, 0}}, 1}, Case{{{1, 1, 0}, {2, 2, 0}}, 2}}) {
        std::vector<ZK_Clip_Code> c_codes(c.points.size());
        EXPECT_EQ(ZR_Clip(window, static_cast<int>(c.points.size()), c.points.data(), c_codes.data()), c.result);
    }
    // No points give 0, the same answer as for points that all lie beyond one side.
    EXPECT_EQ(ZR_Clip(window, 0, points.data(), codes.data()), 0);
}

TEST(Clip, ComparesInThePrecisionOfThePoints) {
    // Floats near 99 are about 0.0000076 apart, so narrowing makes this x exactly 99, which is
    // inside.
    ZK_Point_D const just_outside{99.0000001, 10, 0};
    ZK_Point const rounded_in{static_cast<float>(just_outside.x), 10, 0};
    ZK_Clip_Code code = 0;
    EXPECT_EQ(ZR_Clip(window, 1, &just_outside, &code), 0);
    EXPECT_EQ(code, ZK_Clip::right);
    EXPECT_EQ(ZR_Clip(window, 1, &rounded_in, &code), 1);
}

TEST(Transform_And_Clip, PointsAtOrBehindTheLimitAreCodedAloneAndLeftUndivided) {
    support::Pixel_Fixture fixture(100, 50);
    {
        ZK_Transform_Data& transform = fixture.rendition.modify_transform();
        transform.object_to_device = ZK_Matrix();
        // The identity matrix gives w = 1, which is at this limit and not above it.
        transform.scaled_w_limit = 1.0;
    }
    std::vector<ZK_Point_D> const points = {{-20, 5, 0}, {300, 70, 0}};
    std::vector<ZK_Point_D> device(2);
    std::vector<float> w(2);
    std::vector<ZK_Clip_Code> codes(2);
    ZK_Clip_Code all = 0;
    EXPECT_EQ(ZR_Transform_And_Clip(&fixture.rendition, 2, points.data(), device.data(), w.data(), codes.data(), &all),
              0);
    EXPECT_EQ(codes, (std::vector<ZK_Clip_Code>{ZK_Clip::behind_eye, ZK_Clip::behind_eye}));
    EXPECT_EQ(all, ZK_Clip::behind_eye);

    // The same w of 1 now passes, and the points get their window codes: (300, 70) is right and
    // top.
    fixture.rendition.modify_transform().scaled_w_limit = 0.0;
    EXPECT_EQ(ZR_Transform_And_Clip(&fixture.rendition, 2, points.data(), device.data(), w.data(), codes.data(), &all),
              -1);
    EXPECT_EQ(codes, (std::vector<ZK_Clip_Code>{ZK_Clip::left, ZK_Clip::right | ZK_Clip::top}));
    EXPECT_EQ(all, ZK_Clip::left | ZK_Clip::right | ZK_Clip::top);
    EXPECT_EQ(device[1].x, 300);

    // The codes need no w array from the caller.
    EXPECT_EQ(
        ZR_Transform_And_Clip(&fixture.rendition, 2, points.data(), device.data(), nullptr, codes.data(), nullptr), -1);
    EXPECT_EQ(codes[0], ZK_Clip::left);

    // Without codes the points are only transformed.
    std::vector<ZK_Point> const inside = {{1, 1, 0}};
    std::vector<ZK_Point> out(1);
    // The -1 says nothing about crossing here, since the point lies inside the window.
    EXPECT_EQ(ZR_Transform_And_Clip(&fixture.rendition, 1, inside.data(), out.data(), w.data(), nullptr, nullptr), -1);
    EXPECT_EQ(out[0], inside[0]);
}

// A double w just above the limit narrows to the limit itself: the code and the division must read the same value.
TEST(Transform_And_Clip, APointCodedAtTheLimitIsNeverDivided) {
    support::Pixel_Fixture fixture(100, 50);
    {
        // This makes w = z + 0.5, which is 0.5 + 1e-12 for the point below and exactly 0.5 as a
        // float. Dividing by it would turn x = 40 into 80, so an x of 40 shows that no division
        // took place.
        float const depth_to_w[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 0.5F}};
        ZK_Transform_Data& transform = fixture.rendition.modify_transform();
        transform.object_to_device.set_as_4x4(depth_to_w);
        transform.scaled_w_limit = 0.5;
    }
    ZK_Point_D const point{40, 10, 1e-12};
    ZK_Point_D wide{};
    ZK_Point narrow{};
    float w = 0;
    ZK_Clip_Code code = 0;
    EXPECT_EQ(ZR_Transform_And_Clip(&fixture.rendition, 1, &point, &wide, &w, &code, nullptr), 0);
    EXPECT_EQ(code, ZK_Clip::behind_eye);
    EXPECT_EQ(wide.x, 40);
    EXPECT_EQ(ZR_Transform_And_Clip(&fixture.rendition, 1, &point, &narrow, &w, &code, nullptr), 0);
    EXPECT_EQ(code, ZK_Clip::behind_eye);
    EXPECT_EQ(narrow.x, 40);
}

} // namespace
