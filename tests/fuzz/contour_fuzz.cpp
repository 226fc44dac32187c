// Contour sets of any values, in both precisions, through every operation that reads them, and the face routines on
// the same points. The arrays are valid and of exact size; the values in them are anything.

#include <zorvi/geometry/contour_set.h>
#include <zorvi/geometry/face_triangulation.h>
#include <zorvi/geometry/polygon_rank.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// Few and short contours keep every input quick; the sweeps' cost grows with the square of the points at worst.
constexpr int max_contours = 5;
constexpr int max_points_per_contour = 12;
constexpr int max_face_entries = 32;
constexpr int max_face_loops = 4;
constexpr int max_probes = 4;
constexpr int max_polygon_limit = 10;
constexpr int operation_count = 6;
constexpr int mode_count = 3;

// Values that break arithmetic, drawn more often than chance would draw them.
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double special_values[] = {0.0,
                                     1.0,
                                     -1.0,
                                     0.5,
                                     2.0,
                                     3.0,
                                     -0.0,
                                     1e30,
                                     -1e30,
                                     1e-30,
                                     2147483648.0,
                                     -2147483648.0,
                                     1e300,
                                     -1e300,
                                     infinity,
                                     -infinity,
                                     std::numeric_limits<double>::quiet_NaN(),
                                     1e-320,
                                     16777217.0,
                                     0.1};

double next_value(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: return special_values[input.ConsumeIntegralInRange<std::size_t>(0, std::size(special_values) - 1)];
    case 1: return input.ConsumeIntegralInRange<int>(-4, 4);
    default: return input.ConsumeFloatingPoint<double>();
    }
}

struct Contours {
    std::vector<int> counts;
    std::vector<ZK_Point_D> points;
};

Contours next_contours(FuzzedDataProvider& input) {
    Contours made;
    int const count = input.ConsumeIntegralInRange<int>(0, max_contours);
    for (int k = 0; k < count; ++k) {
        int const size = input.ConsumeIntegralInRange<int>(0, max_points_per_contour);
        made.counts.push_back(size);
        for (int i = 0; i < size; ++i) {
            // Repeats of the previous point make repeated and collinear runs common.
            if (!made.points.empty() && input.ConsumeIntegralInRange<int>(0, 7) == 0) {
                made.points.push_back(made.points.back());
                continue;
            }
            double const x = next_value(input);
            double const y = next_value(input);
            double const z = input.ConsumeBool() ? 0.0 : next_value(input);
            made.points.push_back({x, y, z});
        }
    }
    return made;
}

template <class Real> std::vector<ZK_Point_Of<Real>> in_precision(std::vector<ZK_Point_D> const& points) {
    std::vector<ZK_Point_Of<Real>> converted;
    converted.reserve(points.size());
    // A double beyond the float range becomes an infinity, as a caller's conversion would make it.
    for (ZK_Point_D const& p : points)
        converted.push_back({static_cast<Real>(p.x), static_cast<Real>(p.y), static_cast<Real>(p.z)});
    return converted;
}

template <class Real>
ZK_Contour_Set make_set(Contours const& contours, std::vector<ZK_Point_Of<Real>> const& points, int mode, bool copy) {
    ZK_Contour_Set set(static_cast<int>(contours.counts.size()), contours.counts.data(), points.data(), copy);
    set.modify().mode = mode;
    return set;
}

// Sources index the array that the work ran on: a nonzero-winding set's is its processed set.
int source_bound(ZK_Contour_Set_Data const& set) {
    if (set.mode != nonzero_winding)
        return set.total_points;
    set.validate_processed_set();
    return set.processed_set ? std::max(set.total_points, set.processed_set->total_points) : set.total_points;
}

struct Tally {
    int total_points = 0;
    std::size_t calls = 0;
};

// Every corner must be an input point or one made by the sweep.
void check_source(ZK_Contour_Point_Source const* source, Tally const& tally) {
    if (source && source->source_index >= tally.total_points)
        std::abort();
}

template <class Real>
void on_triangle(ZK_Point_Of<Real> const* a, ZK_Point_Of<Real> const* b, ZK_Point_Of<Real> const* c,
                 ZK_Contour_Point_Source const* sa, ZK_Contour_Point_Source const* sb,
                 ZK_Contour_Point_Source const* sc, void* user_data) {
    auto& tally = *static_cast<Tally*>(user_data);
    if (!a || !b || !c)
        std::abort();
    check_source(sa, tally);
    check_source(sb, tally);
    check_source(sc, tally);
    ++tally.calls;
}

template <class Real>
void on_polygon(int count, ZK_Point_Of<Real> const* points, ZK_Contour_Point_Source const* sources, void* user_data) {
    auto& tally = *static_cast<Tally*>(user_data);
    // Whole contours come as they are, of two points or none in some modes.
    if (count < 0 || (count > 0 && !points))
        std::abort();
    // Reading every vertex lets the address sanitizer see an array shorter than its count.
    Real sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += points[i].x;
        if (sources)
            check_source(&sources[i], tally);
    }
    static_cast<void>(sum);
    ++tally.calls;
}

void on_face_triangle(void* user_data, long, long i1, long i2, long i3) {
    auto const count = *static_cast<long const*>(user_data);
    if (i1 < 0 || i2 < 0 || i3 < 0 || i1 >= count || i2 >= count || i3 >= count)
        std::abort();
}

template <class Real> void read_whole(ZK_Contour_Set const& set) {
    if (!set)
        return;
    Tally tally{source_bound(*set), 0};
    set->triangulate(on_triangle<Real>, &tally);
    set->polygonize(on_polygon<Real>, &tally, max_polygon_limit);
}

template <class Real> void run_contours(FuzzedDataProvider& input, Contours const& first, Contours const& second) {
    std::vector<ZK_Point_Of<Real>> const first_points = in_precision<Real>(first.points);
    std::vector<ZK_Point_Of<Real>> const second_points = in_precision<Real>(second.points);
    ZK_Contour_Set const a =
        make_set<Real>(first, first_points, input.ConsumeIntegralInRange<int>(0, mode_count - 1), input.ConsumeBool());
    ZK_Contour_Set const b = make_set<Real>(second, second_points, input.ConsumeIntegralInRange<int>(0, mode_count - 1),
                                            input.ConsumeBool());

    Tally tally{source_bound(*a), 0};
    a->triangulate(on_triangle<Real>, &tally);
    a->polygonize(on_polygon<Real>, &tally, input.ConsumeIntegralInRange<int>(-1, max_polygon_limit));

    for (int type = 0; type < operation_count; ++type) {
        read_whole<Real>(ZK_Contour_Set(a->process(ZK_Contour_Operation{type}, b.get())));
        read_whole<Real>(ZK_Contour_Set(a->process(ZK_Contour_Operation{type}, nullptr)));
    }

    int const probes = input.ConsumeIntegralInRange<int>(0, max_probes);
    for (int i = 0; i < probes; ++i) {
        ZK_Point_D const probe{next_value(input), next_value(input), next_value(input)};
        static_cast<void>(a->point_inside(probe));
        static_cast<void>(a->point_inside(
            ZK_Point{static_cast<float>(probe.x), static_cast<float>(probe.y), static_cast<float>(probe.z)}));
    }

    ZK_Contour_Set inside;
    read_whole<Real>(a.parts_inside(inside, b));
    read_whole<Real>(a.intersect(b));
}

// A face list of loops over the first contours' points: counts of any value, indices always inside the array.
void run_faces(FuzzedDataProvider& input, Contours const& contours) {
    std::vector<ZK_Point> const points = in_precision<float>(contours.points);
    int const size = static_cast<int>(points.size());
    std::vector<int> face_list;
    int const loops = size == 0 ? 0 : input.ConsumeIntegralInRange<int>(0, max_face_loops);
    for (int k = 0; k < loops; ++k) {
        // Holes have negated counts; an extreme count is cut short by the end of the list.
        int const count =
            input.ConsumeIntegralInRange<int>(0, 7) == 0
                ? input.PickValueInArray({std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
                : input.ConsumeIntegralInRange<int>(-max_points_per_contour, max_points_per_contour);
        face_list.push_back(count);
        int const present = std::min(count == std::numeric_limits<int>::min() ? max_face_entries : std::abs(count),
                                     max_face_entries - static_cast<int>(face_list.size()));
        for (int i = 0; i < present; ++i)
            face_list.push_back(input.ConsumeIntegralInRange<int>(0, size - 1));
        if (static_cast<int>(face_list.size()) >= max_face_entries)
            break;
    }
    ZK_Vector const normal{static_cast<float>(next_value(input)), static_cast<float>(next_value(input)),
                           static_cast<float>(next_value(input))};
    long point_count = size;
    int const* begin = face_list.data();
    int const* end = begin + face_list.size();
    ZR_Triangulate_Face(points.data(), input.ConsumeBool() ? &normal : nullptr, begin, end, on_face_triangle,
                        &point_count);
    static_cast<void>(ZR_Rank_Polygon(points.data(), begin, end));
    static_cast<void>(ZR_Rank_Polygon(size, points.data()));
    static_cast<void>(ZR_Rank_Polygon(size, contours.points.data()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    bool const in_double = input.ConsumeBool();
    Contours const first = next_contours(input);
    Contours const second = next_contours(input);
    if (in_double)
        run_contours<double>(input, first, second);
    else
        run_contours<float>(input, first, second);
    run_faces(input, first);
    return 0;
}
