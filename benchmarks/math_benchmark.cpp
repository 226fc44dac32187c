#include "scenes.h"

#include <zorvi/math.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// The scene's camera, through its viewing and projection matrices.
ZK_Matrix scene_projection() {
    ZK_Camera_Single camera;
    camera.allocate();
    ZK_Camera_Single_Data& record = camera.modify();
    record.set_position({0, 0, -scenes::eye_distance}, {0, 0, 0}, {0, 1, 0});
    record.set_field({scenes::field_width, scenes::field_height});
    ZK_Camera const view = camera;
    return view.viewing_matrix().product(view.projection_matrix());
}

void project_points(benchmark::State& state) {
    scenes::Mesh const mesh = scenes::torus(512, 256);
    std::vector<ZK_Point> points;
    points.reserve(mesh.points.size());
    for (scenes::Xyz const& p : mesh.points)
        points.push_back({p.x, p.y, p.z});
    int const count = static_cast<int>(points.size());
    std::vector<ZK_Point> projected(points.size());
    std::vector<float> w(points.size());
    ZK_Matrix const matrix = scene_projection();
    for (auto _ : state) {
        matrix.transform(count, points.data(), projected.data(), w.data(), 0);
        benchmark::DoNotOptimize(projected.data());
        benchmark::ClobberMemory();
    }
    double work = 0;
    for (ZK_Point const& p : projected)
        work += std::abs(p.x);
    state.counters["work"] = work;
}
BENCHMARK(project_points);

} // namespace
