// Triangulation and intersection of long outlines, as in a map's coast.
#include "scenes.h"

#include <zorvi/geometry/contour_set.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double second_coast_x = 300;

std::vector<ZK_Point_D> coast_points(int count, double center_x) {
    std::vector<ZK_Point_D> points;
    for (scenes::Xy p : scenes::coast(count, center_x))
        points.push_back({p.x, p.y, 0});
    return points;
}

void add_triangle(ZK_Point_D const* a, ZK_Point_D const* b, ZK_Point_D const* c, void* sum) {
    *static_cast<double*>(sum) += std::abs((b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x)) / 2;
}

void triangulate(benchmark::State& state, int count) {
    std::vector<ZK_Point_D> const points = coast_points(count, 0);
    for (auto _ : state) {
        ZK_Contour_Set set(count, points.data(), false);
        double area = 0;
        set->triangulate(add_triangle, &area);
        state.counters["work"] = area;
    }
}

double signed_area(ZK_Contour_Set const& set) {
    double sum = 0;
    int offset = 0;
    for (int k = 0; k < set->contour_count; offset += set->counts[k], ++k) {
        ZK_Point_D const* p = set->points_d + offset;
        for (int i = 0, n = set->counts[k]; i < n; ++i) {
            ZK_Point_D const& a = p[i == 0 ? n - 1 : i - 1];
            sum += (a.x * p[i].y - p[i].x * a.y) / 2;
        }
    }
    return sum;
}

void intersect(benchmark::State& state, int count) {
    std::vector<ZK_Point_D> const a = coast_points(count, 0), b = coast_points(count, second_coast_x);
    for (auto _ : state) {
        ZK_Contour_Set first(count, a.data(), false), second(count, b.data(), false);
        ZK_Contour_Set const result = first.intersect(second);
        state.counters["work"] = result && result->points_d ? std::abs(signed_area(result)) : 0;
    }
}

[[maybe_unused]] bool const registered = [] {
    for (int count : {10000, 100000}) {
        std::string const size = std::to_string(count / 1000) + "k";
        benchmark::RegisterBenchmark(("triangulate_" + size).c_str(), triangulate, count)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("intersect_" + size).c_str(), intersect, count)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
