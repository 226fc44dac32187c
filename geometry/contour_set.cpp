/*
 * Keeps a set of contours as an array of counts and one flat array of points, in single or double
 * precision, borrowed from the caller or owned. A walk over the set finds a contour's points by a
 * running offset that reads negative counts as zero. Point tests cast a ray over those points, and
 * segment tests use the same ray once no edge stands near. Projection axes and the union are
 * stored in the set when first asked for. The handle class forwards to this data, plain callbacks
 * reach the sourced overloads through adapters, and a separate cleanup rewrites raw arrays in
 * place.
 */
#include "geometry/contour_graph.h"

#include <zorvi/core/scratch_array.h>
#include <zorvi/geometry/contour_set.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using zorvi::detail::Block;
using zorvi::detail::copy_block;

namespace {

// A negative count reads as an empty contour here too, so that the points after it are counted and copied.
int sum_of_counts(int count, int const* counts) {
    long long total = 0;
    for (int k = 0; k < count; ++k)
        total += std::max(counts[k], 0);
    return static_cast<int>(total);
}

} // namespace

ZK_Contour_Set_Data::ZK_Contour_Set_Data(int count, int const* counts_in, ZK_Point const* points_in, bool copy)
    : contour_count(count), counts(counts_in), points(points_in),
      total_points(count > 0 ? sum_of_counts(count, counts_in) : 0) {
    if (copy)
        force_allocation();
}

ZK_Contour_Set_Data::ZK_Contour_Set_Data(int count, int const* counts_in, ZK_Point_D const* points_in, bool copy)
    : contour_count(count), counts(counts_in), points_d(points_in),
      total_points(count > 0 ? sum_of_counts(count, counts_in) : 0) {
    if (copy)
        force_allocation();
}

// A lone contour needs no array of counts: `counts` points at the member single_count. A count of
// zero or less gives no contours, though total_points keeps the raw value.
ZK_Contour_Set_Data::ZK_Contour_Set_Data(int count, ZK_Point const* points_in, bool copy)
    : contour_count(count > 0 ? 1 : 0), single_count(count), counts(&single_count), points(points_in),
      total_points(count) {
    if (copy)
        force_allocation();
}

ZK_Contour_Set_Data::ZK_Contour_Set_Data(int count, ZK_Point_D const* points_in, bool copy)
    : contour_count(count > 0 ? 1 : 0), single_count(count), counts(&single_count), points_d(points_in),
      total_points(count) {
    if (copy)
        force_allocation();
}

// A source's pointer to its own single_count has to become a pointer to this object's, or it would
// dangle once the source goes. Arrays the source owns are duplicated, since two owners would
// release them twice; borrowed arrays are borrowed here too.
ZK_Contour_Set_Data::ZK_Contour_Set_Data(ZK_Contour_Set_Data const& source)
    : ZK_Counted(source), contour_count(source.contour_count), single_count(source.single_count),
      counts(source.counts == &source.single_count ? &single_count : source.counts), points(source.points),
      points_d(source.points_d), total_points(source.total_points) {
    if (source.owns_arrays)
        force_allocation();
}

ZK_Contour_Set_Data::~ZK_Contour_Set_Data() {
    if (owns_arrays) {
        if (counts != &single_count)
            ZR_ReleaseMemory(const_cast<std::int32_t*>(counts));
        ZR_ReleaseMemory(const_cast<ZK_Point*>(points));
        ZR_ReleaseMemory(const_cast<ZK_Point_D*>(points_d));
    }
}

ZK_Counted* ZK_Contour_Set_Data::copy() const { return new ZK_Contour_Set_Data(*this); }

void ZK_Contour_Set_Data::force_allocation() {
    if (owns_arrays)
        return;
    // A lone contour built with a negative count has a negative total_points, which cast to size_t
    // would ask for a huge block.
    int const contours = contour_count > 0 ? contour_count : 0;
    int const count = total_points > 0 ? total_points : 0;
    // Everything is built before anything is let go of.
    Block<std::int32_t> new_counts = copy_block(counts ? counts : &single_count, static_cast<std::size_t>(contours));
    Block<ZK_Point> new_points = points ? copy_block(points, static_cast<std::size_t>(count)) : nullptr;
    Block<ZK_Point_D> new_points_d =
        !points && points_d ? copy_block(points_d, static_cast<std::size_t>(count)) : nullptr;
    counts = new_counts.release();
    points = new_points.release();
    points_d = new_points_d.release();
    owns_arrays = true;
}

// Makes the record on first use and returns the same one afterwards. The cast is unchecked, so
// `Real` must be float where `points` is set and double otherwise, as force_projection chooses it.
template <class Real> ZK_Contour_Processing_Info_Of<Real>& ZK_Contour_Set_Data::info() const {
    if (!processing_info)
        processing_info = std::make_unique<ZK_Contour_Processing_Info_Of<Real>>();
    // A set never changes precision, so the info made for it is of its kind.
    return static_cast<ZK_Contour_Processing_Info_Of<Real>&>(*processing_info);
}

template ZORVI_API ZK_Contour_Processing_Info_Of<float>& ZK_Contour_Set_Data::info<float>() const;
template ZORVI_API ZK_Contour_Processing_Info_Of<double>& ZK_Contour_Set_Data::info<double>() const;

// Drops the axis along which the normal is longest. For (0, -3, 1) the magnitudes are 0, 3 and 1:
// x is not the largest and y exceeds z, so x and z are kept. A zero normal stays with x and y.
void ZK_Contour_Set_Data::force_projection(ZK_Vector const& normal) {
    // Magnitudes decide, so a normal and its opposite give the same plane.
    float const x = std::abs(normal.x), y = std::abs(normal.y), z = std::abs(normal.z);
    ZK_Contour_Processing_Info& state =
        points ? static_cast<ZK_Contour_Processing_Info&>(info<float>()) : info<double>();
    state.axis_u = ZK_Contour_Processing_Info::x_axis;
    state.axis_v = ZK_Contour_Processing_Info::y_axis;
    if (x > y && x > z) {
        state.axis_u = ZK_Contour_Processing_Info::y_axis;
        state.axis_v = ZK_Contour_Processing_Info::z_axis;
    } else if (y > z) {
        state.axis_v = ZK_Contour_Processing_Info::z_axis;
    }
}

namespace {

// A ray from the point toward -x. A vertex on the ray counts once, by where its contour comes from and goes to.
template <class Real>
bool inside_by_ray(ZK_Contour_Set_Data const& set, ZK_Point_Of<Real> const* points, ZK_Point_Of<Real> const& at) {
    // Works in x and y alone; z is ignored. `start` has to move past skipped contours too, so it
    // advances in the loop header, before `k` does.
    int crossings = 0;
    int start = 0;
    // Under even_odd the count flips between 0 and 1. Otherwise upward edges add one and downward
    // edges take one away, so a point within two nested contours gets 2 or -2 if they run the same
    // way, and 0, which is outside, if they run opposite ways.
    auto const count_one = [&](bool upward) {
        if (set.mode == even_odd)
            crossings = 1 - crossings;
        else
            crossings += upward ? 1 : -1;
    };
    for (int k = 0; k < set.contour_count; start += std::max(set.counts[k], 0), ++k) {
        int const n = set.counts[k];
        if (n < 1)
            continue;
        ZK_Point_Of<Real> const* contour = points + start;
        for (int i = 0; i < n; ++i) {
            ZK_Point_Of<Real> const& b = contour[i == 0 ? n - 1 : i - 1];
            ZK_Point_Of<Real> const& q = contour[i];
            // Negative only when the ends lie strictly on either side of the ray, so the division
            // cannot be by zero. From b = (0, 0) to q = (4, 2) with at.y = 1, xi is 0 + 1 * 4 / 2
            // = 2: a point at x = 3 counts the edge, one at x = 2 does not.
            if ((q.y - at.y) * (b.y - at.y) < 0) {
                Real const xi = b.x + (at.y - b.y) * (q.x - b.x) / (q.y - b.y);
                if (at.x > xi)
                    count_one(q.y > b.y);
            } else if (q.y == at.y && b.y != at.y && at.x > q.x) {
                // The contour reaches the ray's level here, and `g` becomes the first level after
                // it that differs. A stretch of levels 0, 1, 1, 3 with the ray at 1 counts once,
                // at the first 1; the second is skipped because its predecessor is on the ray. A
                // stretch 0, 1, 0 only touches and counts nothing.
                Real g = at.y;
                for (int j = 1; j < n; ++j) {
                    if (Real const y = contour[(i + j) % n].y; y != at.y) {
                        g = y;
                        break;
                    }
                }
                if (b.y < at.y && at.y < g)
                    count_one(true);
                else if (b.y > at.y && at.y > g)
                    count_one(false);
            }
        }
    }
    return crossings != 0;
}

} // namespace

bool ZK_Contour_Set_Data::point_inside(ZK_Point const& point) const {
    if (points)
        return inside_by_ray(*this, points, point);
    // The point is brought to the precision of the stored points. A set without points answers
    // false.
    return points_d && inside_by_ray(*this, points_d, precision_cast<double>(point));
}

bool ZK_Contour_Set_Data::point_inside(ZK_Point_D const& point) const {
    if (points_d)
        return inside_by_ray(*this, points_d, point);
    return points && inside_by_ray(*this, points, precision_cast<float>(point));
}

namespace {

// How far apart an edge and a segment must stand, as a fraction of the largest coordinate of either, for the segment
// to be taken as clear of the edge without cutting. Far beyond the boolean's own tolerances, which take points for
// one crossing or pieces for collinear only within a few millionths of an edge's length, and beyond any rounding.
constexpr double clear_segment_margin = 1e-4;
static_assert(clear_segment_margin > -20 * zorvi::detail::Graph_Traits<float>::below_start);
static_assert(clear_segment_margin > 20 * zorvi::detail::Graph_Traits<float>::collinear_sine);

template <class Real> bool finite_point(ZK_Point_Of<Real> const& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Whether both ends of `pq` lie strictly on one side of the line through `ab`, by more than the margin.
bool clear_of_line(double ax, double ay, double bx, double by, double px, double py, double qx, double qy,
                   double scale) {
    // Each cross product is the distance from the line times the length of `ab`, and |dx| + |dy|
    // is at least that length. For `ab` from (0, 0) to (10, 0) and scale 10 the limit is 1e-4 * 10
    // * 10 = 0.01 while cp is 10 * py, so both ends must be more than 0.001 off, on the same side.
    // If a and b coincide, the answer is false.
    double const dx = bx - ax, dy = by - ay;
    double const limit = clear_segment_margin * scale * (std::abs(dx) + std::abs(dy));
    double const cp = dx * (py - ay) - dy * (px - ax);
    double const cq = dx * (qy - ay) - dy * (qx - ax);
    return (cp > limit && cq > limit) || (cp < -limit && cq < -limit);
}

using Side = ZK_Contour_Set_Data::Segment_Side;

template <class Real>
Side clear_side(ZK_Contour_Set_Data const& set, ZK_Point_Of<Real> const* points, ZK_Point_Of<Real> const& a,
                ZK_Point_Of<Real> const& b) {
    if (!points || !finite_point<Real>(a) || !finite_point<Real>(b))
        return Side::unsettled;
    // A segment that is one point is kept, as that point twice, where the point lies inside.
    if (a == b)
        return inside_by_ray(set, points, a) ? Side::inside : Side::outside;
    if (a.x == b.x && a.y == b.y)
        return Side::unsettled;
    // The boolean works in the set's projection axes: those of a set whose points share one depth are x-y.
    if (auto const* info = set.processing_info.get(); info && info->axis_u != ZK_Contour_Processing_Info::unset_axis) {
        if (info->axis_u != ZK_Contour_Processing_Info::x_axis || info->axis_v != ZK_Contour_Processing_Info::y_axis)
            return Side::unsettled;
    } else {
        // With no axes chosen yet, x-y is taken only if the points share one z. The negated
        // equality also rejects a z that is not a number.
        for (int i = 1; i < set.total_points; ++i)
            if (!(points[i].z == points[0].z))
                return Side::unsettled;
    }
    auto const magnitude = [](ZK_Point_Of<Real> const& p) {
        return std::max(std::abs(static_cast<double>(p.x)), std::abs(static_cast<double>(p.y)));
    };
    double const ax = a.x, ay = a.y, bx = b.x, by = b.y;
    double const own_scale = std::max(magnitude(a), magnitude(b));
    int start = 0;
    for (int k = 0; k < set.contour_count; start += std::max(set.counts[k], 0), ++k) {
        int const n = set.counts[k];
        ZK_Point_Of<Real> const* contour = points + start;
        for (int i = 0; i < n; ++i) {
            ZK_Point_Of<Real> const& p = contour[i == 0 ? n - 1 : i - 1];
            ZK_Point_Of<Real> const& q = contour[i];
            if (!finite_point<Real>(p) || !finite_point<Real>(q))
                return Side::unsettled;
            double const scale = std::max({own_scale, magnitude(p), magnitude(q)});
            double const px = p.x, py = p.y, qx = q.x, qy = q.y;
            // Two segments are apart if the ends of one lie on one side of the other's line, and
            // it may take either line to show it, hence both orders. Collinear segments give zero
            // cross products and stay unsettled even with a gap between them.
            if (!clear_of_line(ax, ay, bx, by, px, py, qx, qy, scale) &&
                !clear_of_line(px, py, qx, qy, ax, ay, bx, by, scale))
                return Side::unsettled;
        }
    }
    // The boolean classifies a piece by its midpoint, which stands as far from every edge as the segment does.
    ZK_Point_Of<Real> const middle{(a.x + b.x) * Real(0.5), (a.y + b.y) * Real(0.5), (a.z + b.z) * Real(0.5)};
    return inside_by_ray(set, points, middle) ? Side::inside : Side::outside;
}

} // namespace

// Unlike point_inside, this converts no precision: where the set holds double points, `points` is
// null and the answer is unsettled.
ZK_Contour_Set_Data::Segment_Side ZK_Contour_Set_Data::clear_segment_side(ZK_Point const& a, ZK_Point const& b) const {
    return clear_side(*this, points, a, b);
}

ZK_Contour_Set_Data::Segment_Side ZK_Contour_Set_Data::clear_segment_side(ZK_Point_D const& a,
                                                                          ZK_Point_D const& b) const {
    return clear_side(*this, points_d, a, b);
}

// The union of this set alone, with no second operand, is computed on the first call and kept;
// later calls find it and do nothing.
void ZK_Contour_Set_Data::validate_processed_set() const {
    if (!processed_set)
        processed_set = process(ZK_Contour_Operation{ZK_Contour_Operation::union_of}, nullptr);
}

void ZK_Contour_Set_Data::triangle_callback_adapter(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c,
                                                    ZK_Contour_Point_Source const*, ZK_Contour_Point_Source const*,
                                                    ZK_Contour_Point_Source const*, void* pair) {
    auto const& plain = *static_cast<std::pair<Plain_Triangle_Callback, void*> const*>(pair);
    plain.first(a, b, c, plain.second);
}

void ZK_Contour_Set_Data::triangle_callback_adapter(ZK_Point_D const* a, ZK_Point_D const* b, ZK_Point_D const* c,
                                                    ZK_Contour_Point_Source const*, ZK_Contour_Point_Source const*,
                                                    ZK_Contour_Point_Source const*, void* pair) {
    auto const& plain = *static_cast<std::pair<Plain_Triangle_Callback_D, void*> const*>(pair);
    plain.first(a, b, c, plain.second);
}

// The plain callback and its data travel together as the user data of the overload that passes
// sources, and the adapter unpacks them. The pair lives in this stack frame, so its address is
// good only until the call returns.
void ZK_Contour_Set_Data::triangulate(Plain_Triangle_Callback callback, void* user_data) const {
    std::pair<Plain_Triangle_Callback, void*> pair{callback, user_data};
    triangulate(static_cast<Triangle_Callback>(triangle_callback_adapter), &pair);
}

void ZK_Contour_Set_Data::triangulate(Plain_Triangle_Callback_D callback, void* user_data) const {
    std::pair<Plain_Triangle_Callback_D, void*> pair{callback, user_data};
    triangulate(static_cast<Triangle_Callback_D>(triangle_callback_adapter), &pair);
}

void ZK_Contour_Set_Data::polygon_callback_adapter(int count, ZK_Point const* points_in, ZK_Contour_Point_Source const*,
                                                   void* pair) {
    auto const& plain = *static_cast<std::pair<Plain_Polygon_Callback, void*> const*>(pair);
    plain.first(count, points_in, plain.second);
}

void ZK_Contour_Set_Data::polygon_callback_adapter(int count, ZK_Point_D const* points_in,
                                                   ZK_Contour_Point_Source const*, void* pair) {
    auto const& plain = *static_cast<std::pair<Plain_Polygon_Callback_D, void*> const*>(pair);
    plain.first(count, points_in, plain.second);
}

void ZK_Contour_Set_Data::polygonize(Plain_Polygon_Callback callback, void* user_data, int limit) const {
    std::pair<Plain_Polygon_Callback, void*> pair{callback, user_data};
    polygonize(static_cast<Polygon_Callback>(polygon_callback_adapter), &pair, limit);
}

void ZK_Contour_Set_Data::polygonize(Plain_Polygon_Callback_D callback, void* user_data, int limit) const {
    std::pair<Plain_Polygon_Callback_D, void*> pair{callback, user_data};
    polygonize(static_cast<Polygon_Callback_D>(polygon_callback_adapter), &pair, limit);
}

ZK_Contour_Set::ZK_Contour_Set(int count, int const* counts, ZK_Point const* points, bool copy)
    : ZK_Pointer(new ZK_Contour_Set_Data(count, counts, points, copy)) {}
ZK_Contour_Set::ZK_Contour_Set(int count, int const* counts, ZK_Point_D const* points, bool copy)
    : ZK_Pointer(new ZK_Contour_Set_Data(count, counts, points, copy)) {}
ZK_Contour_Set::ZK_Contour_Set(int count, ZK_Point const* points, bool copy)
    : ZK_Pointer(new ZK_Contour_Set_Data(count, points, copy)) {}
ZK_Contour_Set::ZK_Contour_Set(int count, ZK_Point_D const* points, bool copy)
    : ZK_Pointer(new ZK_Contour_Set_Data(count, points, copy)) {}

ZK_Contour_Set ZK_Contour_Set::intersect(ZK_Contour_Set const& other) const {
    return ZK_Contour_Set(get()->process(ZK_Contour_Operation{ZK_Contour_Operation::intersection}, other.get()));
}

ZK_Contour_Set& ZK_Contour_Set::parts_inside(ZK_Contour_Set& result, ZK_Contour_Set const& lines) const {
    result = get()->process(ZK_Contour_Operation{ZK_Contour_Operation::lines_inside}, lines.get());
    return result;
}

namespace {

// Keeps the first point and every later one that differs from the last kept; a last point equal to the first goes.
template <class Real> int remove_repeated_points(ZK_Point_Of<Real>* p, int n) {
    if (n <= 0)
        return 0;
    int kept = 1;
    for (int i = 1; i < n; ++i)
        if (!(p[i] == p[kept - 1]))
            p[kept++] = p[i];
    // Neighbours among the kept points differ, so at most one has to go: A, B, B, A becomes A, B,
    // A and then A, B. A contour that is one point throughout compares with itself and ends up
    // empty.
    if (p[kept - 1] == p[0])
        --kept;
    return kept;
}

// A back-and-forth excursion P, Q, P becomes P, P, P; the seam is treated the same way.
template <class Real> bool flatten_spikes(ZK_Point_Of<Real>* p, int n) {
    if (n < 2)
        return false;
    bool changed = false;
    // In A, B, C, D, C both neighbours of D are C, so D becomes C, and remove_repeated_points then
    // leaves A, B, C.
    for (int k = 1; k + 1 < n; ++k) {
        if (p[k - 1] == p[k + 1]) {
            changed = changed || !(p[k] == p[k - 1]);
            p[k] = p[k - 1];
        }
    }
    // Here p[0] is the tip between p[n - 1] and p[1]; in the next test p[n - 1] is the tip. With n
    // = 2 the contour collapses to one repeated point, which the next removal empties.
    if (p[1] == p[n - 1]) {
        changed = true;
        p[0] = p[1];
    }
    if (p[0] == p[n - 2]) {
        changed = true;
        p[n - 1] = p[0];
    }
    return changed;
}

template <class Real> void cleanup(int count, int* counts, ZK_Point_Of<Real>* points) {
    if (count <= 0)
        return;
    ZK_Scratch_Array<int, 8> new_counts(count);
    long long offset = 0;
    // A negative count reads as an empty contour, so that no offset runs before the array.
    for (int k = 0; k < count; offset += std::max(counts[k], 0), ++k) {
        ZK_Point_Of<Real>* contour = points + offset;
        int n = remove_repeated_points(contour, counts[k]);
        // Taking off one tip can bare another: A, E, B, C, D, C, B goes to A, E, B, C, B and then
        // to A, E, B. A round that changes something leaves equal neighbours, so the removal
        // shortens the contour and the loop ends.
        while (flatten_spikes(contour, n))
            n = remove_repeated_points(contour, n);
        new_counts[k] = n;
    }
    // Closes the gaps. No contour grew, so `write` never passes `read` and points still to be
    // moved are not overwritten; the ranges may overlap, hence memmove. Counts 5, 4 cleaned to 3,
    // 4 move the second contour from index 5 to index 3. Emptied contours stay in the list with a
    // count of 0.
    long long read = 0, write = 0;
    for (int k = 0; k < count; ++k) {
        int const old_count = std::max(counts[k], 0);
        if (write != read)
            std::memmove(points + write, points + read, static_cast<std::size_t>(new_counts[k]) * sizeof *points);
        counts[k] = new_counts[k];
        read += old_count;
        write += new_counts[k];
    }
}

} // namespace

void cleanup_contour_set(int count, int* counts, ZK_Point* points) { cleanup(count, counts, points); }
void cleanup_contour_set(int count, int* counts, ZK_Point_D* points) { cleanup(count, counts, points); }
