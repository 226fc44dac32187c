#pragma once

#include <zorvi/core/api.h>
#include <zorvi/core/memory.h>
#include <zorvi/core/object.h>
#include <zorvi/core/pointer.h>
#include <zorvi/math/point.h>

#include <cstdint>
#include <memory>

// Where an output vertex of triangulation or polygonization comes from: the index of an input point, counted from 0
// across all contours, or a negative id (-1, -2, ... within one call) of a point made where contours cross.
struct ZK_Contour_Point_Source {
    std::int32_t source_index;

    bool operator==(ZK_Contour_Point_Source const&) const = default;
};

// The boolean operation of ZK_Contour_Set_Data::process.
struct ZK_Contour_Operation {
    enum Type : std::int32_t {
        intersection = 0,
        union_of = 1, // with no other operand: this set alone, its fill rule resolved
        this_minus_other = 2,
        other_minus_this = 3,
        lines_inside = 4,  // the other's contours, taken as polylines, inside this set
        lines_outside = 5, // and outside it
    };
    std::int32_t type;
};

// The fill rules of a contour set.
enum ZK_Contour_Mode : std::int32_t {
    even_odd = 0,
    nonzero_winding = 1,     // processed into an even-odd set before it is triangulated or polygonized
    independent_contours = 2 // contours that face one way are separate pieces
};

template <class Real>
using ZK_Contour_Triangle_Callback_Of = void (*)(ZK_Point_Of<Real> const*, ZK_Point_Of<Real> const*,
                                                 ZK_Point_Of<Real> const*, ZK_Contour_Point_Source const*,
                                                 ZK_Contour_Point_Source const*, ZK_Contour_Point_Source const*, void*);
template <class Real>
using ZK_Contour_Polygon_Callback_Of = void (*)(int, ZK_Point_Of<Real> const*, ZK_Contour_Point_Source const*, void*);

// What a set keeps between the operations that project, sweep or process it. One set is worked on by one caller at
// a time; the state of a running sweep belongs to that sweep, so that a callback may start another.
class ZORVI_API ZK_Contour_Processing_Info : public ZK_Object {
public:
    enum Axis : std::int32_t { unset_axis = -1, x_axis = 0, y_axis = 1, z_axis = 2 };
    static constexpr std::int32_t no_operand = -1;
    enum Crossing_Finding : std::int32_t { unsettled = -1, no_crossings = 0, crossings = 1 };

    void* user_data = nullptr;
    std::int32_t axis_u = unset_axis;
    std::int32_t axis_v = unset_axis;
    std::int32_t next_source_id = 0;
    std::int32_t max_polygon_size = 0;
    std::int32_t operand_modes[2]{0, 0};
    // Whether the set's own edges cross or overlap one another.
    std::int32_t self_crossing = unsettled;
};

// The callbacks of the latest sweep, in the precision of the set's points. The edges, events and output polygon of
// a running sweep belong to that sweep.
template <class Real> class ZK_Contour_Processing_Info_Of : public ZK_Contour_Processing_Info {
public:
    ZK_Contour_Triangle_Callback_Of<Real> triangle_callback = nullptr;
    ZK_Contour_Polygon_Callback_Of<Real> polygon_callback = nullptr;
};

using ZK_Contour_Processing_Info_S = ZK_Contour_Processing_Info_Of<float>;
using ZK_Contour_Processing_Info_D = ZK_Contour_Processing_Info_Of<double>;

// Closed contours of 3D points read as one planar region: a polygon with holes, a clip region. The points are in one
// array, float or double, contour after contour. Borrowed arrays belong to the caller and must outlive the record and
// every copy made of it. Operations that read the set may fill its caches, so one record serves one thread at a time.
class ZORVI_API ZK_Contour_Set_Data : public ZK_Counted {
public:
    using Triangle_Callback = ZK_Contour_Triangle_Callback_Of<float>;
    using Triangle_Callback_D = ZK_Contour_Triangle_Callback_Of<double>;
    using Plain_Triangle_Callback = void (*)(ZK_Point const*, ZK_Point const*, ZK_Point const*, void*);
    using Plain_Triangle_Callback_D = void (*)(ZK_Point_D const*, ZK_Point_D const*, ZK_Point_D const*, void*);
    using Polygon_Callback = ZK_Contour_Polygon_Callback_Of<float>;
    using Polygon_Callback_D = ZK_Contour_Polygon_Callback_Of<double>;
    using Plain_Polygon_Callback = void (*)(int, ZK_Point const*, void*);
    using Plain_Polygon_Callback_D = void (*)(int, ZK_Point_D const*, void*);

    // `count` contours of `counts[k]` points each. `copy` makes the record own copies; otherwise it borrows.
    ZK_Contour_Set_Data(int count, int const* counts, ZK_Point const* points, bool copy);
    ZK_Contour_Set_Data(int count, int const* counts, ZK_Point_D const* points, bool copy);
    // One contour of `count` points; none when the count is 0 or below.
    ZK_Contour_Set_Data(int count, ZK_Point const* points, bool copy);
    ZK_Contour_Set_Data(int count, ZK_Point_D const* points, bool copy);
    // The copy has no caches and mode 0, and owns copies of what its source owns.
    ZK_Contour_Set_Data(ZK_Contour_Set_Data const& source);
    ZK_Contour_Set_Data& operator=(ZK_Contour_Set_Data const&) = delete;
    ~ZK_Contour_Set_Data() override;

    ZK_Counted* copy() const override;

    // Replaces borrowed arrays by owned copies.
    void force_allocation();

    // Fixes the projection axes from a normal: the axis of its largest magnitude is dropped. Axes set this way stay.
    void force_projection(ZK_Vector const& normal);

    // Whether the point lies inside, by a ray toward -x in the x-y plane whatever the axes: parity in mode 0, the
    // winding count otherwise. Points on a left or bottom side are outside, on a right or top side inside.
    bool point_inside(ZK_Point const& point) const;
    bool point_inside(ZK_Point_D const& point) const;

    // Where the segment from `a` to `b` lies when every edge of the set stands clearly apart from it, so that cutting
    // it would leave it whole: wholly inside or wholly outside. A segment whose ends are equal is one point, whose
    // piece is the first end twice. Unsettled when that cannot be told at once (an edge near the segment, points that
    // are not numbers, a segment of the other precision, projection axes other than x-y): the segment must be cut.
    enum class Segment_Side { unsettled, outside, inside };
    Segment_Side clear_segment_side(ZK_Point const& a, ZK_Point const& b) const;
    Segment_Side clear_segment_side(ZK_Point_D const& a, ZK_Point_D const& b) const;

    // The processed set of a nonzero-winding set: built once, kept until the record goes.
    void validate_processed_set() const;

    // A new record (unowned, count 0) with the operation's result, or null when the operands differ in precision.
    // `other` may be null. The caches of both operands are filled.
    ZK_Contour_Set_Data const* process(ZK_Contour_Operation const& operation, ZK_Contour_Set_Data const* other) const;

    // Hands every triangle of the region to the callback with the sources of its corners, as it is made. The
    // corners are the set's own points or points made by the sweep, which live only during the call. A set of the
    // other precision yields nothing. The callback must not change the set.
    void triangulate(Triangle_Callback callback, void* user_data) const;
    void triangulate(Triangle_Callback_D callback, void* user_data) const;
    void triangulate(Plain_Triangle_Callback callback, void* user_data) const;
    void triangulate(Plain_Triangle_Callback_D callback, void* user_data) const;

    // Hands pieces of at most `limit` vertices to the callback; a limit below 3 means none. The points and sources
    // handed over live only during that callback.
    void polygonize(Polygon_Callback callback, void* user_data, int limit) const;
    void polygonize(Polygon_Callback_D callback, void* user_data, int limit) const;
    void polygonize(Plain_Polygon_Callback callback, void* user_data, int limit) const;
    void polygonize(Plain_Polygon_Callback_D callback, void* user_data, int limit) const;

    // The adapters through which the plain forms run; their user data is a {callback, user data} pair.
    static void triangle_callback_adapter(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c,
                                          ZK_Contour_Point_Source const*, ZK_Contour_Point_Source const*,
                                          ZK_Contour_Point_Source const*, void* pair);
    static void triangle_callback_adapter(ZK_Point_D const* a, ZK_Point_D const* b, ZK_Point_D const* c,
                                          ZK_Contour_Point_Source const*, ZK_Contour_Point_Source const*,
                                          ZK_Contour_Point_Source const*, void* pair);
    static void polygon_callback_adapter(int count, ZK_Point const* points, ZK_Contour_Point_Source const*, void* pair);
    static void polygon_callback_adapter(int count, ZK_Point_D const* points, ZK_Contour_Point_Source const*,
                                         void* pair);

    // The processing info in the set's precision, made when missing.
    template <class Real> ZK_Contour_Processing_Info_Of<Real>& info() const;

    template <class Real> ZK_Point_Of<Real> const* points_of() const;

    std::int32_t contour_count = 0;
    std::int32_t single_count = 0;
    std::int32_t const* counts = nullptr;
    ZK_Point const* points = nullptr;
    ZK_Point_D const* points_d = nullptr;
    std::int32_t mode = even_odd;
    std::int32_t total_points = 0;
    bool owns_arrays = false;
    mutable std::unique_ptr<ZK_Contour_Processing_Info> processing_info;
    mutable ZK_Pointer<ZK_Contour_Set_Data> processed_set;
};

template <> inline ZK_Point const* ZK_Contour_Set_Data::points_of<float>() const { return points; }
template <> inline ZK_Point_D const* ZK_Contour_Set_Data::points_of<double>() const { return points_d; }

// A handle on a contour set.
class ZORVI_API ZK_Contour_Set : public ZK_Pointer<ZK_Contour_Set_Data> {
public:
    ZK_Contour_Set() = default;
    ZK_Contour_Set(ZK_Contour_Set_Data const* record) noexcept : ZK_Pointer(record) {}
    ZK_Contour_Set(int count, int const* counts, ZK_Point const* points, bool copy);
    ZK_Contour_Set(int count, int const* counts, ZK_Point_D const* points, bool copy);
    ZK_Contour_Set(int count, ZK_Point const* points, bool copy);
    ZK_Contour_Set(int count, ZK_Point_D const* points, bool copy);

    // The intersection of two regions; both handles hold a record. Empty when the precisions differ.
    ZK_Contour_Set intersect(ZK_Contour_Set const& other) const;

    // The parts of `lines`' contours, taken as polylines, that lie inside this region, in `result`, which holds the
    // one reference to the new record (empty when there is none). Returns `result`.
    ZK_Contour_Set& parts_inside(ZK_Contour_Set& result, ZK_Contour_Set const& lines) const;
};

// Removes repeated points and back-and-forth spikes from each contour, in place, and packs the contours together.
ZORVI_API void cleanup_contour_set(int count, int* counts, ZK_Point* points);
ZORVI_API void cleanup_contour_set(int count, int* counts, ZK_Point_D* points);
