// Thin lines: short colorized polylines in device space, drawn into a frame of the example off-screen driver.

#include "frame.h"

#include <zorvi/render.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void lines_thin(benchmark::State& state) {
    constexpr int count = 20000;
    bench::Frame const frame(false);
    if (!frame.device) {
        state.SkipWithError("the off-screen driver did not load");
        return;
    }
    std::vector<scenes::Xyz> const ends = scenes::figures(count, 2, 100);
    std::vector<ZK_RGB32> colors;
    for (int i = 0; i < count; ++i)
        colors.push_back(bench::figure_rgb32(i));
    ZK_Rendition rendition(frame.device);
    rendition.set_background_color(ZK_RGB32(0, 0, 0), false);
    auto const* points = reinterpret_cast<ZK_Point const*>(ends.data());
    for (auto _ : state) {
        frame.clear(rendition, false);
        for (int i = 0; i < count; ++i)
            frame.device->call<ZK_Action_Id::draw_2d_colorized_polyline>(&rendition, 2, points + 2 * i,
                                                                         &colors[std::size_t(i)], true);
    }
    state.counters["work"] = frame.lit_pixels();
}

} // namespace

BENCHMARK(lines_thin)->Unit(benchmark::kMillisecond);
