#include "../offscreen_driver/offscreen_driver.h"
#include "scenes.h"
#include "support/counting_hooks.h"

#include <zorvi/core/loader.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>

namespace {

constexpr int width = 64;
constexpr int height = 48;
// About as many failures are tried per scene and way of failing, at every kth allocation: every second one of the
// some 450 that most scenes make, one in fifty of the clip region's ten thousand. The whole runs in about a minute
// under the sanitizers; with a step of 1 it passes as well, in some two minutes of a release build.
constexpr int failures_per_scene = 200;

std::wstring const drivers = L"drivers";

gallery::Picture render(std::size_t scene) {
    std::string error;
    return gallery::render_scene(scene, width, height, drivers, error);
}

// The driver stays loaded while the test runs, so that a scene's load is a look-up and not a fresh load each time.
class Allocation_Failure : public testing::TestWithParam<std::size_t> {
protected:
    static void SetUpTestSuite() {
        ZK_Dynamic_Load_Status status;
        held = ZR_Load_Dynamic_Routine(offscreen_module_file, routine, drivers.c_str(), &status);
    }
    static void TearDownTestSuite() {
        if (held)
            ZR_Unload_Dynamic_Routine(offscreen_module_file, routine, drivers.c_str());
    }

    static inline wchar_t const* const routine = offscreen_pixels_routine;
    static inline ZK_Dynamic_Routine held = nullptr;
};

// Every allocation of the scene may fail, by null or by exception: the scene ends without a leak or a crash, and the
// next picture, drawn without failures, is the clean one.
TEST_P(Allocation_Failure, LeavesNothingBehindAndTheNextPictureIsRight) {
    ASSERT_TRUE(held) << "the off-screen driver did not load";
    std::size_t const scene = GetParam();
    gallery::Picture const clean = render(scene);
    ASSERT_FALSE(clean.pixels.empty());
    int allocations = 0;
    {
        support::Counting_Hooks hooks;
        render(scene);
        allocations = hooks.allocations();
        EXPECT_EQ(hooks.live_blocks(), 0);
    }
    int const step = std::max(1, allocations / failures_per_scene);
    for (support::Failure how : {support::Failure::by_null, support::Failure::by_exception}) {
        for (int n = 1; n <= allocations; n += step) {
            SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << allocations << " fails by "
                                            << (how == support::Failure::by_null ? "null" : "exception"));
            {
                support::Counting_Hooks hooks;
                hooks.fail_nth(n, how);
                // The scene ends by the exception or draws what it can; either way nothing may stay behind.
                try {
                    render(scene);
                } catch (std::bad_alloc const&) {
                }
                ASSERT_TRUE(hooks.has_failed());
                ASSERT_EQ(hooks.live_blocks(), 0);
            }
            gallery::Picture const again = render(scene);
            ASSERT_EQ(again.checksum(), clean.checksum());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Gallery, Allocation_Failure, testing::Range<std::size_t>(0, gallery::scenes().size()),
                         [](testing::TestParamInfo<std::size_t> const& param) {
                             return std::string(gallery::scenes()[param.param].name);
                         });

} // namespace
