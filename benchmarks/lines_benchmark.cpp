// Thin lines: short colorized polylines in device space, drawn into a frame of the example off-screen driver.

#include "../examples/offscreen_driver/offscreen_driver.h"
#include "scenes.h"

#include <zorvi/core/loader.h>
#include <zorvi/render.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Line_Frame {
    Line_Frame() {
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
        if (create && pixels) {
            device = create(scenes::frame_width, scenes::frame_height, false);
            holder = device;
        }
    }

    double lit_pixels() const {
        ZK_RGB32 const* frame = pixels(device);
        double count = 0;
        for (std::size_t i = 0; i < std::size_t(scenes::frame_width) * scenes::frame_height; ++i)
            count += frame[i].red || frame[i].green || frame[i].blue ? 1 : 0;
        return count;
    }

    ZK_Device_Data* device = nullptr;
    ZK_Renderer holder;
    Offscreen_Pixels pixels = nullptr;
};

void lines_thin(benchmark::State& state) {
    constexpr int count = 20000;
    Line_Frame const frame;
    if (!frame.device) {
        state.SkipWithError("the off-screen driver did not load");
        return;
    }
    std::vector<scenes::Xyz> const ends = scenes::figures(count, 2, 100);
    std::vector<ZK_RGB32> colors;
    for (int i = 0; i < count; ++i) {
        std::uint32_t const argb = scenes::figure_color(i);
        colors.push_back(ZK_RGB32(int(argb >> 16 & 0xff), int(argb >> 8 & 0xff), int(argb & 0xff), int(argb >> 24)));
    }
    ZK_Rendition rendition(frame.device);
    rendition.set_background_color(ZK_RGB32(0, 0, 0), false);
    auto const* points = reinterpret_cast<ZK_Point const*>(ends.data());
    for (auto _ : state) {
        frame.device->call<ZK_Action_Id::clear_drawing_buffer>(&rendition);
        for (int i = 0; i < count; ++i)
            frame.device->call<ZK_Action_Id::draw_2d_colorized_polyline>(&rendition, 2, points + 2 * i,
                                                                         &colors[std::size_t(i)], true);
    }
    state.counters["work"] = frame.lit_pixels();
}

} // namespace

BENCHMARK(lines_thin)->Unit(benchmark::kMillisecond);
