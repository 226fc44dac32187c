// Wide dashed lines with round caps and joins, in device space, drawn into a frame of the example off-screen driver.

#include "frame.h"

#include <zorvi/draw_dc/line_caps.h>
#include <zorvi/render.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void lines_wide(benchmark::State& state) {
    constexpr int count = 300, corners = 8;
    bench::Frame const frame(false);
    ZK_Device_Data* const device = frame.device;
    if (!device) {
        state.SkipWithError("the off-screen driver did not load");
        return;
    }
    std::vector<scenes::Xyz> const corner_points = scenes::figures(count, corners, 200);
    std::vector<ZK_RGB32> colors;
    for (int i = 0; i < count; ++i)
        colors.push_back(bench::figure_rgb32(i));
    ZK_Rendition rendition(device);
    rendition.set_background_color(ZK_RGB32(0, 0, 0), false);
    // Dashes of 24 pixels and gaps of 16 at the default dash unit of half a pixel.
    short const dashes[2] = {48, 32};
    ZK_Line_Data& line = rendition.modify_line();
    line.weight = 7;
    line.pattern = ZK_Line_Pattern_Code::user_dashes;
    line.dash_pattern = ZK_Dash_Pattern(2, dashes, 80);
    line.start_cap = line.end_cap = line.dash_start_cap = line.dash_end_cap = ZK_Line_Cap_Style::round;
    line.join = ZK_Line_Join_Style::round;
    auto const* points = reinterpret_cast<ZK_Point const*>(corner_points.data());
    for (auto _ : state) {
        frame.clear(rendition, false);
        for (int i = 0; i < count; ++i)
            device->call<ZK_Action_Id::draw_2d_colorized_polyline>(&rendition, corners, points + corners * i,
                                                                   &colors[std::size_t(i)], true);
    }
    state.counters["work"] = frame.lit_pixels();
}

} // namespace

BENCHMARK(lines_wide)->Unit(benchmark::kMillisecond);
