/*
 * Keeps the per-vertex colours, normals and parameters of a point set, and the connectivity list
 * that joins its vertices. The setters borrow or copy an array, note ownership in owned_arrays and
 * invalidate the driver's cache. The list is either given by the caller or generated in natural
 * order, and natural_connectivity tells which. Cloning depends on that flag: a given list is
 * copied, a natural one is left out.
 */
#include "geometry/connectivity.h"
#include "geometry/set_arrays.h"

#include <zorvi/core/owned_array.h>
#include <zorvi/geometry/vertex_set.h>

#include <cstdint>
#include <memory>

using zorvi::detail::assign_array;
using zorvi::detail::drop_owned;

ZK_Vertex_Set_Data::~ZK_Vertex_Set_Data() {
    drop_owned(vertex_rgba, owned_arrays, ZK_Owned_Array::vertex_rgba);
    drop_owned(vertex_rgb32, owned_arrays, ZK_Owned_Array::vertex_rgb32);
    drop_owned(vertex_normals, owned_arrays, ZK_Owned_Array::vertex_normals);
    drop_owned(vertex_parameters, owned_arrays, ZK_Owned_Array::vertex_parameters);
    drop_owned(connectivity, owned_arrays, ZK_Owned_Array::connectivity);
}

// Here copy alone decides ownership, unlike in the segment setters: null colours without a copy
// leave this form null instead of allocating an array.
void ZK_Vertex_Set_Data::set_vertex_colors(ZK_RGBA const* colors, bool copy) {
    zorvi::detail::replace_color_form(owned_arrays, vertex_rgba, ZK_Owned_Array::vertex_rgba, vertex_rgb32,
                                      ZK_Owned_Array::vertex_rgb32, colors, count, copy);
    cached_data.invalidate();
}

void ZK_Vertex_Set_Data::set_vertex_colors(ZK_RGB32 const* colors, bool copy) {
    zorvi::detail::replace_color_form(owned_arrays, vertex_rgb32, ZK_Owned_Array::vertex_rgb32, vertex_rgba,
                                      ZK_Owned_Array::vertex_rgba, colors, count, copy);
    cached_data.invalidate();
}

void ZK_Vertex_Set_Data::set_vertex_normals(ZK_Vector const* normals, bool copy) {
    assign_array(vertex_normals, owned_arrays, ZK_Owned_Array::vertex_normals, normals, count, copy);
    cached_data.invalidate();
}

void ZK_Vertex_Set_Data::set_vertex_parameters(ZK_Parameter const* parameters, int width, bool copy) {
    // The product is 64-bit: 70000 points with 40000 parameters each would overflow an int.
    assign_array(vertex_parameters, owned_arrays, ZK_Owned_Array::vertex_parameters, parameters,
                 std::int64_t{count} * width, copy);
    parameter_width = width;
    cached_data.invalidate();
}

void ZK_Vertex_Set_Data::set_connectivity(int length, int const* list, bool two_negatives_end, bool copy) {
    // A length of 0 with a list means that the caller wants it measured; two_negatives_end tells
    // the scan how the list ends.
    if (length == 0 && list)
        length = zorvi::detail::scan_connectivity(list, two_negatives_end);
    assign_array(connectivity, owned_arrays, ZK_Owned_Array::connectivity, list, length,
                 zorvi::detail::counted_setter_owns(length, list, copy));
    connectivity_length = length;
    // Marks the list as the caller's, so that copy_vertex_arrays carries it over to a clone.
    natural_connectivity = false;
    cached_data.invalidate();
}

// Joins all vertices in index order, as one strip of elements with vertices_less_one + 1 vertices
// each, or as a plain run of indices when that argument is 0 or less. Four vertices with an
// argument of 2 give 0 1 2 0 3 1, stored as 0 1 2 0 -4 -2.
void ZK_Vertex_Set_Data::set_natural_connectivity(int vertices_less_one) {
    std::int64_t const c = vertices_less_one;
    std::int64_t const n = count;
    std::int64_t const length = c <= 0 ? n : 2 * n - c;
    // Too few vertices for one element: the former list is dropped and the set counts as natural
    // with no list. Past this point the list has the entries that the complements below rewrite.
    if (n < (c > 0 ? c + 1 : 1) || length < 0) {
        zorvi::detail::borrow_array(connectivity, owned_arrays, ZK_Owned_Array::connectivity, nullptr);
        connectivity_length = 0;
        natural_connectivity = true;
        return;
    }

    // 0, 1, ..., c - 1, then each further vertex with the element that ends at it, the last two complemented.
    auto list = zorvi::detail::make_block<int>(zorvi::detail::block_count(length));
    int* entry = list.get();
    if (c <= 0) {
        for (int i = 0; i < count; ++i)
            *entry++ = i;
    } else {
        for (int i = 0; i < count; ++i) {
            *entry++ = i;
            // Element i - c is the one that vertex i completes, so with c = 2 vertex 3 is followed
            // by element 1.
            if (i >= c)
                *entry++ = static_cast<int>(i - c);
        }
    }
    // The complement turns even index 0 negative, as -1, which a change of sign could not do.
    entry[-1] = ~entry[-1];
    if (c > 0)
        entry[-2] = ~entry[-2];
    zorvi::detail::adopt_array(connectivity, owned_arrays, ZK_Owned_Array::connectivity, std::move(list));
    connectivity_length = static_cast<int>(length);
    natural_connectivity = true;
}

// Needs n to be within the length of the rgb32 array, and leaves an existing rgba array as it is.
void ZK_Vertex_Set_Data::validate_vertex_rgba(int n) {
    zorvi::detail::derive_colors(vertex_rgb32, vertex_rgba, owned_arrays, ZK_Owned_Array::vertex_rgba, n);
}

void ZK_Vertex_Set_Data::validate_vertex_rgb32(int n) {
    zorvi::detail::derive_colors(vertex_rgba, vertex_rgb32, owned_arrays, ZK_Owned_Array::vertex_rgb32, n);
}

// Sizes the arrays by this record's count, so the clone must already have the source's count.
// Colours bypass set_vertex_colors, which would release the form copied first.
void ZK_Vertex_Set_Data::copy_vertex_arrays(ZK_Vertex_Set_Data const& source, bool two_negatives_end) {
    // Both colour forms are kept: a clone differs from its source in nothing that a reader sees.
    if (source.vertex_rgba)
        assign_array(vertex_rgba, owned_arrays, ZK_Owned_Array::vertex_rgba, source.vertex_rgba, count, true);
    if (source.vertex_rgb32)
        assign_array(vertex_rgb32, owned_arrays, ZK_Owned_Array::vertex_rgb32, source.vertex_rgb32, count, true);
    if (source.vertex_normals)
        set_vertex_normals(source.vertex_normals, true);
    if (source.vertex_parameters)
        set_vertex_parameters(source.vertex_parameters, source.parameter_width, true);
    // A natural list can be generated again from the count, so only a given one is copied.
    if (!source.natural_connectivity)
        set_connectivity(source.connectivity_length, source.connectivity, two_negatives_end, true);
}

ZK_Vertex_Set_Data* ZK_Vertex_Set_Data::copy() const {
    std::unique_ptr<ZK_Vertex_Set_Data> clone(new ZK_Vertex_Set_Data(this));
    // The flag matters only for a list stored with length 0, which set_connectivity then measures
    // again.
    clone->copy_vertex_arrays(*this, false);
    return clone.release();
}
