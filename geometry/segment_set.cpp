/*
 * Keeps the per-element colours and normals of a set whose connectivity list strings vertices into
 * strips of segments or triangles. Bits in owned_arrays tell the setters and the destructor which
 * arrays the record must release, and the setters end by invalidating the driver's cache. Normals
 * are made on demand: the request supplies a natural list if there is none, finds the highest
 * element number, then walks the strips again to fill one normal per element. A clone takes the
 * vertex arrays first, then the segment arrays.
 */
#include "geometry/connectivity.h"
#include "geometry/element_normals.h"
#include "geometry/set_arrays.h"

#include <zorvi/core/owned_array.h>
#include <zorvi/geometry/segment_set.h>

#include <algorithm>
#include <cstdint>
#include <memory>

using zorvi::detail::assign_array;
using zorvi::detail::counted_setter_owns;
using zorvi::detail::drop_owned;

namespace {

// Fills `normals` with the normal of every element of the strip list whose vertices lie among the points.
template <int Leading, class Real>
void fill_element_normals(ZK_Segment_Set_Data const& set, ZK_Point_Of<Real> const* points, int length,
                          ZK_Vector* normals) {
    // Read without a null check: generate_segment_normals returns before it gets here when there
    // are no vertex normals.
    ZK_Vector const* vertex_normals = set.vertex_normals;
    zorvi::detail::walk_strips<Leading>(set.connectivity, length, [&](auto const& vertices, int element) {
        // An element that names a vertex outside 0 to count - 1 is skipped and keeps the zero
        // normal that the caller filled in.
        if (std::any_of(vertices.begin(), vertices.end(), [&](int v) { return v < 0 || v >= set.count; }))
            return;
        // Leading is an element's vertex count less one. A segment uses the normals of both its
        // ends, a triangle only that of its last vertex.
        if constexpr (Leading == 1)
            normals[element] = zorvi::detail::segment_normal(points[vertices[0]], points[vertices[1]],
                                                             vertex_normals[vertices[0]], vertex_normals[vertices[1]]);
        else
            normals[element] = zorvi::detail::triangle_normal(points[vertices[0]], points[vertices[1]],
                                                              points[vertices[2]], vertex_normals[vertices[2]]);
    });
}

// Picks the precision: a set without single precision points is read from points_d.
template <int Leading> void fill_element_normals(ZK_Segment_Set_Data const& set, int length, ZK_Vector* normals) {
    if (set.points)
        fill_element_normals<Leading>(set, set.points, length, normals);
    else
        fill_element_normals<Leading>(set, set.points_d, length, normals);
}

// Gives -1 when the walk meets no element, so that one more than the result is still a valid
// count, 0.
template <int Leading> int largest_element(int const* list, int length) {
    int largest = -1;
    zorvi::detail::walk_strips<Leading>(list, length,
                                        [&](auto const&, int element) { largest = std::max(largest, element); });
    return largest;
}

} // namespace

ZK_Segment_Set_Data::~ZK_Segment_Set_Data() {
    drop_owned(segment_rgba, owned_arrays, ZK_Owned_Array::segment_rgba);
    drop_owned(segment_rgb32, owned_arrays, ZK_Owned_Array::segment_rgb32);
    drop_owned(segment_normals, owned_arrays, ZK_Owned_Array::segment_normals);
}

// A count below 1 stores the given pointer as borrowed even when a copy is asked for; a null array
// with a count of 8 gives an owned, unfilled array of 8.
void ZK_Segment_Set_Data::set_segment_colors(int element_count, ZK_RGBA const* colors, bool copy) {
    zorvi::detail::replace_color_form(owned_arrays, segment_rgba, ZK_Owned_Array::segment_rgba, segment_rgb32,
                                      ZK_Owned_Array::segment_rgb32, colors, element_count,
                                      counted_setter_owns(element_count, colors, copy));
    segment_count = element_count;
    cached_data.invalidate();
}

void ZK_Segment_Set_Data::set_segment_colors(int element_count, ZK_RGB32 const* colors, bool copy) {
    zorvi::detail::replace_color_form(owned_arrays, segment_rgb32, ZK_Owned_Array::segment_rgb32, segment_rgba,
                                      ZK_Owned_Array::segment_rgba, colors, element_count,
                                      counted_setter_owns(element_count, colors, copy));
    segment_count = element_count;
    cached_data.invalidate();
}

// Normals have their own count, because they need not match the colours in number.
void ZK_Segment_Set_Data::set_segment_normals(int element_count, ZK_Vector const* normals, bool copy) {
    assign_array(segment_normals, owned_arrays, ZK_Owned_Array::segment_normals, normals, element_count,
                 counted_setter_owns(element_count, normals, copy));
    segment_normal_count = element_count;
    cached_data.invalidate();
}

// Does nothing when this form exists or the other is missing. Otherwise it reads n source colours,
// so n must not exceed what the source array holds.
void ZK_Segment_Set_Data::validate_segment_rgba(int n) {
    zorvi::detail::derive_colors(segment_rgb32, segment_rgba, owned_arrays, ZK_Owned_Array::segment_rgba, n);
}

void ZK_Segment_Set_Data::validate_segment_rgb32(int n) {
    zorvi::detail::derive_colors(segment_rgba, segment_rgb32, owned_arrays, ZK_Owned_Array::segment_rgb32, n);
}

// Returns the normals already there, or makes and keeps them; the record owns what it makes. Null
// means that they can't be made. A mode other than lines is treated as triangles.
ZK_Vector const* ZK_Segment_Set_Data::generate_segment_normals(int mode) {
    if (segment_normals)
        return segment_normals;
    bool const lines = mode == ZK_Segment_Mode::lines;
    int const leading = lines ? 1 : 2;
    // Two points make no triangle and one makes no segment. This also keeps count - leading at 1
    // or more below.
    if (!vertex_normals || count <= leading)
        return nullptr;
    if (!connectivity)
        set_natural_connectivity(lines ? ZK_Segment_Mode::lines : ZK_Segment_Mode::triangles);
    // A stored length of zero or less says nothing about the list's extent, so the list is scanned
    // for its end.
    int const length =
        connectivity_length > 0 ? connectivity_length : zorvi::detail::scan_connectivity(connectivity, true);

    // Every index that the list names gets a normal, however few colours the set has.
    std::int64_t elements = natural_connectivity ? count - leading : segment_count;
    // With 2 colours and a list that names element 7, this gives 8 normals. The sum is taken in 64
    // bits, since the largest int plus one would overflow.
    elements = std::max<std::int64_t>(elements, 1 + std::int64_t{lines ? largest_element<1>(connectivity, length)
                                                                       : largest_element<2>(connectivity, length)});
    auto normals = zorvi::detail::make_block<ZK_Vector>(zorvi::detail::block_count(elements));
    // Numbers that the walk never reaches, or whose element is skipped, must still read as a
    // defined value.
    std::fill_n(normals.get(), elements, ZK_Vector{0, 0, 0});
    if (lines)
        fill_element_normals<1>(*this, length, normals.get());
    else
        fill_element_normals<2>(*this, length, normals.get());
    zorvi::detail::adopt_array(segment_normals, owned_arrays, ZK_Owned_Array::segment_normals, std::move(normals));
    segment_normal_count = static_cast<int>(elements);
    return segment_normals;
}

// Assigns the colour forms directly, because set_segment_colors would release the form copied just
// before.
void ZK_Segment_Set_Data::copy_segment_arrays(ZK_Segment_Set_Data const& source) {
    // Both colour forms are kept: a clone differs from its source in nothing that a reader sees.
    int const colors = source.segment_count;
    if (source.segment_rgba)
        assign_array(segment_rgba, owned_arrays, ZK_Owned_Array::segment_rgba, source.segment_rgba, colors,
                     counted_setter_owns(colors, source.segment_rgba, true));
    if (source.segment_rgb32)
        assign_array(segment_rgb32, owned_arrays, ZK_Owned_Array::segment_rgb32, source.segment_rgb32, colors,
                     counted_setter_owns(colors, source.segment_rgb32, true));
    if (source.segment_rgba || source.segment_rgb32)
        segment_count = colors;
    if (source.segment_normals)
        set_segment_normals(source.segment_normal_count, source.segment_normals, true);
}

// The unique_ptr deletes a half-built clone if a later allocation throws.
ZK_Segment_Set_Data* ZK_Segment_Set_Data::copy() const {
    std::unique_ptr<ZK_Segment_Set_Data> clone(new ZK_Segment_Set_Data(this));
    clone->copy_vertex_arrays(*this, true);
    clone->copy_segment_arrays(*this);
    return clone.release();
}
