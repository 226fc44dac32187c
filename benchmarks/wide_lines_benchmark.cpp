// Wide dashed lines with round caps and joins, in device space, drawn into a frame of the example off-screen driver.

#include "../examples/offscreen_driver/offscreen_driver.h"
#include "scenes.h"

#include <zorvi/core/loader.h>
#include <zorvi/render.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

ZK_Device_Data* load_frame(Offscreen_Pixels& pixels) {
#if defined(_WIN32)
    std::wstring const module = std::wstring(offscreen_module_name) + L".dll";
#else
    std::wstring const module = std::wstring(offscreen_module_name) + L".so";
#endif
    std::wstring const folder = std::filesystem::path(ZORVI_DRIVER_FOLDER).wstring();
    auto const create = reinterpret_cast<Offscreen_Create>(
        ZR_Load_Dynamic_Routine(module.c_str(), offscreen_create_routine, folder.c_str(), nullptr));
    pixels = reinterpret_cast<Offscreen_Pixels>(
        ZR_Load_Dynamic_Routine(module.c_str(), offscreen_pixels_routine, folder.c_str(), nullptr));
    return create && pixels ? create(scenes::frame_width, scenes::frame_height, false) : nullptr;
}

void lines_wide(benchmark::State& state) {
    constexpr int count = 300, corners = 8;
    Offscreen_Pixels pixels = nullptr;
    ZK_Device_Data* const device = load_frame(pixels);
    if (!device) {
        state.SkipWithError("the off-screen driver did not load");
        return;
    }
    ZK_Renderer const holder(device);
    std::vector<scenes::Xyz> const corner_points = scenes::figures(count, corners, 200);
    std::vector<ZK_RGB32> colors;
    for (int i = 0; i < count; ++i) {
        std::uint32_t const argb = scenes::figure_color(i);
        colors.push_back(ZK_RGB32(int(argb >> 16 & 0xff), int(argb >> 8 & 0xff), int(argb & 0xff), int(argb >> 24)));
    }
    ZK_Rendition rendition(device);
    rendition.set_background_color(ZK_RGB32(0, 0, 0), false);
    // Dashes of 24 pixels and gaps of 16 at the default dash unit of half a pixel.
    short const dashes[2] = {48, 32};
    ZK_Line_Data& line = rendition.modify_line();
    line.weight = 7;
    line.pattern = ZK_Line_Pattern_Code::user_dashes;
    line.dash_pattern = ZK_Dash_Pattern(2, dashes, 80);
    line.start_cap = line.end_cap = line.dash_start_cap = line.dash_end_cap = 2;
    line.join = 2;
    auto const* points = reinterpret_cast<ZK_Point const*>(corner_points.data());
    for (auto _ : state) {
        device->call<ZK_Action_Id::clear_drawing_buffer>(&rendition);
        for (int i = 0; i < count; ++i)
            device->call<ZK_Action_Id::draw_2d_colorized_polyline>(&rendition, corners, points + corners * i,
                                                                   &colors[std::size_t(i)], true);
    }
    ZK_RGB32 const* frame = pixels(device);
    double lit = 0;
    for (std::size_t i = 0; i < std::size_t(scenes::frame_width) * scenes::frame_height; ++i)
        lit += frame[i].red || frame[i].green || frame[i].blue ? 1 : 0;
    state.counters["work"] = lit;
}

} // namespace

BENCHMARK(lines_wide)->Unit(benchmark::kMillisecond);
