/*
 * Stores the faces, index lists, vertex attributes and materials of a set whose faces are
 * consecutive runs in one connectivity list, and derives normals for them on request. An array is
 * either borrowed from the caller or owned by the set, and a bit in owned_arrays tells the two
 * apart when the array is replaced or dropped. The index list setters take no length and measure
 * by the faces the set has at that moment, so faces must be set first. generate_segment_normals
 * builds whatever it lacks on the way: the face list, then the normal indices, then the normals.
 * copy() replays the setters on a new set in an order that respects these dependencies.
 */
#include "geometry/element_normals.h"
#include "geometry/set_arrays.h"

#include <zorvi/core/owned_array.h>
#include <zorvi/geometry/complex_segment_set.h>
#include <zorvi/math/numeric.h>
#include <zorvi/shading/material.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>

using zorvi::detail::adopt_array;
using zorvi::detail::assign_array;
using zorvi::detail::block_count;
using zorvi::detail::counted_setter_owns;
using zorvi::detail::drop_owned;
using zorvi::detail::make_block;

namespace {

// Writes the normal of every element of every face whose indices lie inside their arrays.
template <bool Lines, class Real> class Face_Normal_Writer {
public:
    Face_Normal_Writer(ZK_Complex_Segment_Set_Data const& faces, ZK_Point_Of<Real> const* at, ZK_Vector* out)
        : set(faces), points(at), normals(out) {}

    // Walks the faces by adding up their lengths, since a face has no stored start. A face too
    // short for one segment or triangle writes nothing but still moves the start of the next.
    void write_all() const {
        constexpr int shortest = Lines ? 2 : 3;
        if (!set.face_lengths)
            return;
        int first = 0;
        for (int face = 0; face < set.face_count; ++face) {
            // A negative length counts as zero, so the walk never steps backwards.
            int const length = std::max(0, set.face_lengths[face]);
            // Comparing with what is left avoids a sum that could overflow. With 7 positions and
            // lengths 4 and 4, the first face covers 0 to 3, and the second needs 4 where 3
            // remain, so the walk ends there.
            if (length > set.connectivity_length - first)
                return;
            if (length >= shortest)
                write_face(first, first + length);
            first += length;
        }
    }

private:
    // Positions whose vertex and vertex normal exist.
    bool usable(int position) const {
        int const vertex = set.connectivity[position];
        // Without a list of its own, a position uses its vertex index for the normal too, so the
        // same number must fit both vertex_count limits below.
        int const normal = set.vertex_normal_indices ? set.vertex_normal_indices[position] : vertex;
        return vertex >= 0 && vertex < set.count && normal >= 0 && normal < set.vertex_normal_count;
    }

    // Does no range check: call it only for positions that usable() has accepted. The same holds
    // for normal().
    ZK_Point_Of<Real> const& point(int position) const { return points[set.connectivity[position]]; }

    ZK_Vector const& normal(int position) const {
        int const* indices = set.vertex_normal_indices ? set.vertex_normal_indices : set.connectivity;
        return set.vertex_normals[indices[position]];
    }

    // Treats the face as a polyline or a triangle strip, where position k closes the element made
    // with the one or two positions before it. A strip of 5 positions gives 3 triangles, at k = 2,
    // 3 and 4.
    void write_face(int first, int end) const {
        for (int k = first + (Lines ? 1 : 2); k < end; ++k) {
            // The result goes where the index list says, not to k itself. If two positions name
            // the same element, the later one wins.
            int const element = set.segment_normal_indices[k];
            // The output array has connectivity_length entries, hence the bound on element. One
            // bad position costs only the elements that touch it: in a strip of 6 with position 3
            // unusable, k = 3, 4 and 5 are skipped and k = 2 is still written.
            if (element < 0 || element >= set.connectivity_length || !usable(k) || !usable(k - 1) ||
                (!Lines && !usable(k - 2)))
                continue;
            if constexpr (Lines)
                normals[element] = zorvi::detail::segment_normal(point(k - 1), point(k), normal(k - 1), normal(k));
            else
                normals[element] = zorvi::detail::triangle_normal(point(k - 2), point(k - 1), point(k), normal(k));
        }
    }

    // The set is held by reference and the arrays by plain pointer, so a writer must not outlive
    // the call that made it.
    ZK_Complex_Segment_Set_Data const& set;
    ZK_Point_Of<Real> const* points;
    ZK_Vector* normals;
};

// Picks the precision by which point array is present: single if points is set, otherwise
// points_d.
template <bool Lines> void write_face_normals(ZK_Complex_Segment_Set_Data const& set, ZK_Vector* normals) {
    if (set.points)
        Face_Normal_Writer<Lines, float>(set, set.points, normals).write_all();
    else
        Face_Normal_Writer<Lines, double>(set, set.points_d, normals).write_all();
}

// A natural set whose face list is not built yet gets one face over all its points when it is; until then its index
// lists are measured by that face, so that a copy made now covers what the face will read.
bool face_list_pending(ZK_Complex_Segment_Set_Data const& set) { return !set.connectivity && set.natural_connectivity; }

// For a pending set of 5 points this gives 5, whatever connectivity_length holds.
int index_list_length(ZK_Complex_Segment_Set_Data const& set) {
    return face_list_pending(set) ? set.count : set.connectivity_length;
}

int face_total(ZK_Complex_Segment_Set_Data const& set) { return face_list_pending(set) ? 1 : set.face_count; }

// An array of `n` handles from the memory hooks, each sharing the given material or empty.
ZK_Material* copy_materials(int n, ZK_Material const* given) {
    // The block is raw memory, so the handles below are constructed in place; assigning to them
    // would treat garbage as live handles. release_materials is the counterpart that destroys
    // them.
    ZK_Material* handles = zorvi::detail::allocate_array<ZK_Material>(block_count(n));
    if (given)
        std::uninitialized_copy_n(given, n, handles);
    else
        std::uninitialized_default_construct_n(handles, n);
    return handles;
}

} // namespace

ZK_Complex_Segment_Set_Data::~ZK_Complex_Segment_Set_Data() {
    drop_owned(face_lengths, owned_arrays, ZK_Owned_Array::face_lengths);
    drop_owned(vertex_color_indices, owned_arrays, ZK_Owned_Array::vertex_color_indices);
    drop_owned(vertex_normal_indices, owned_arrays, ZK_Owned_Array::vertex_normal_indices);
    drop_owned(vertex_parameter_indices, owned_arrays, ZK_Owned_Array::vertex_parameter_indices);
    drop_owned(segment_color_indices, owned_arrays, ZK_Owned_Array::segment_color_indices);
    drop_owned(segment_normal_indices, owned_arrays, ZK_Owned_Array::segment_normal_indices);
    // Materials need more than freeing their block, because their handles have to be destroyed
    // first.
    release_materials();
    drop_owned(material_indices, owned_arrays, ZK_Owned_Array::material_indices);
}

void ZK_Complex_Segment_Set_Data::set_vertex_colors(int n, ZK_RGBA const* colors, bool copy) {
    zorvi::detail::replace_color_form(owned_arrays, vertex_rgba, ZK_Owned_Array::vertex_rgba, vertex_rgb32,
                                      ZK_Owned_Array::vertex_rgb32, colors, n, counted_setter_owns(n, colors, copy));
    vertex_color_count = n;
    cached_data.invalidate();
}

void ZK_Complex_Segment_Set_Data::set_vertex_colors(int n, ZK_RGB32 const* colors, bool copy) {
    zorvi::detail::replace_color_form(owned_arrays, vertex_rgb32, ZK_Owned_Array::vertex_rgb32, vertex_rgba,
                                      ZK_Owned_Array::vertex_rgba, colors, n, counted_setter_owns(n, colors, copy));
    vertex_color_count = n;
    cached_data.invalidate();
}

void ZK_Complex_Segment_Set_Data::set_vertex_normals(int n, ZK_Vector const* normals, bool copy) {
    assign_array(vertex_normals, owned_arrays, ZK_Owned_Array::vertex_normals, normals, n,
                 counted_setter_owns(n, normals, copy));
    vertex_normal_count = n;
    cached_data.invalidate();
}

void ZK_Complex_Segment_Set_Data::set_vertex_parameters(int n, ZK_Parameter const* parameters, int width, bool copy) {
    // The product is taken in 64 bits: 100000 entries of width 30000 make 3000000000 values, more
    // than a 32-bit int holds.
    assign_array(vertex_parameters, owned_arrays, ZK_Owned_Array::vertex_parameters, parameters,
                 std::int64_t{n} * width, counted_setter_owns(n, parameters, copy));
    parameter_width = width;
    vertex_parameter_count = n;
    cached_data.invalidate();
}

// Replaces both face lists together. Lists are borrowed only when both are given and copy is
// false; lengths 3 and 4 without indices still allocate an index block of 7 entries.
void ZK_Complex_Segment_Set_Data::set_indices(int faces, int const* lengths, int const* indices, bool copy) {
    std::int64_t total = 0;
    int longest = 0;
    if (faces >= 1 && lengths) {
        total = std::accumulate(lengths, lengths + faces, std::int64_t{0});
        longest = *std::max_element(lengths, lengths + faces);
    }
    if (faces < 1) {
        // No faces: no lists, and nothing left of the former length.
        zorvi::detail::borrow_array(connectivity, owned_arrays, ZK_Owned_Array::connectivity, nullptr);
        zorvi::detail::borrow_array(face_lengths, owned_arrays, ZK_Owned_Array::face_lengths, nullptr);
        longest = 0;
    } else if (total < 1 || (!copy && lengths && indices)) {
        zorvi::detail::borrow_array(connectivity, owned_arrays, ZK_Owned_Array::connectivity, indices);
        zorvi::detail::borrow_array(face_lengths, owned_arrays, ZK_Owned_Array::face_lengths, lengths);
    } else {
        // Both blocks are made and filled before either field changes, so the arguments may be the
        // set's own current lists.
        auto index_list = make_block<int>(block_count(total));
        auto length_list = make_block<int>(block_count(faces));
        if (indices)
            std::copy_n(indices, total, index_list.get());
        if (lengths)
            std::copy_n(lengths, faces, length_list.get());
        adopt_array(connectivity, owned_arrays, ZK_Owned_Array::connectivity, std::move(index_list));
        adopt_array(face_lengths, owned_arrays, ZK_Owned_Array::face_lengths, std::move(length_list));
    }
    connectivity_length = zorvi::detail::saturate(total);
    face_count = faces;
    longest_face = longest;
    // With no faces connectivity is null, and a flag left true would make the set look pending,
    // with one face over all its points.
    natural_connectivity = false;
    cached_data.invalidate();
}

void ZK_Complex_Segment_Set_Data::set_index_list(int*& field, std::uint32_t bit, int const* list, int length,
                                                 bool copy) {
    // The length is used here and not stored, so a later change of faces does not resize the list.
    assign_array(field, owned_arrays, bit, list, length, copy);
    cached_data.invalidate();
}

void ZK_Complex_Segment_Set_Data::set_vertex_color_indices(int const* list, bool copy) {
    set_index_list(vertex_color_indices, ZK_Owned_Array::vertex_color_indices, list, index_list_length(*this), copy);
}

void ZK_Complex_Segment_Set_Data::set_vertex_normal_indices(int const* list, bool copy) {
    set_index_list(vertex_normal_indices, ZK_Owned_Array::vertex_normal_indices, list, index_list_length(*this), copy);
}

void ZK_Complex_Segment_Set_Data::set_vertex_parameter_indices(int const* list, bool copy) {
    set_index_list(vertex_parameter_indices, ZK_Owned_Array::vertex_parameter_indices, list, index_list_length(*this),
                   copy);
}

void ZK_Complex_Segment_Set_Data::set_segment_color_indices(int const* list, bool copy) {
    set_index_list(segment_color_indices, ZK_Owned_Array::segment_color_indices, list, index_list_length(*this), copy);
}

void ZK_Complex_Segment_Set_Data::set_segment_normal_indices(int const* list, bool copy) {
    set_index_list(segment_normal_indices, ZK_Owned_Array::segment_normal_indices, list, index_list_length(*this),
                   copy);
}

// Holds one entry per face, unlike the other index lists, which have one per position: 3 faces
// over 12 positions take 3 entries.
void ZK_Complex_Segment_Set_Data::set_material_indices(int const* list, bool copy) {
    set_index_list(material_indices, ZK_Owned_Array::material_indices, list, face_total(*this), copy);
}

// Destroys handles only in an owned array, as borrowed ones belong to the caller. It relies on
// material_count still being the count of the old array.
void ZK_Complex_Segment_Set_Data::release_materials() noexcept {
    if ((owned_arrays & ZK_Owned_Array::materials) && materials)
        std::destroy_n(materials, material_count);
    drop_owned(materials, owned_arrays, ZK_Owned_Array::materials);
}

void ZK_Complex_Segment_Set_Data::set_materials(int n, ZK_Material const* given, bool copy) {
    bool const own = n > 0 && copy;
    // The copy is made before the old array is released, so the given handles may lie in that
    // array. The cast only lets a borrowed pointer fit the field; without the ownership bit its
    // handles are not destroyed here.
    ZK_Material* fresh = own ? copy_materials(n, given) : const_cast<ZK_Material*>(given);
    release_materials();
    materials = fresh;
    // Set after the release, which reads this same bit to decide the fate of the old array.
    if (own)
        owned_arrays |= ZK_Owned_Array::materials;
    material_count = n;
    cached_data.invalidate();
}

// Builds one face that visits the points in order: for 4 points the indices are 0, 1, 2, 3 and the
// single length is 4.
void ZK_Complex_Segment_Set_Data::set_natural_connectivity() {
    auto index_list = make_block<int>(block_count(count));
    auto length_list = make_block<int>(1);
    std::iota(index_list.get(), index_list.get() + count, 0);
    length_list[0] = count;
    adopt_array(connectivity, owned_arrays, ZK_Owned_Array::connectivity, std::move(index_list));
    adopt_array(face_lengths, owned_arrays, ZK_Owned_Array::face_lengths, std::move(length_list));
    connectivity_length = count;
    face_count = 1;
    longest_face = count;
    natural_connectivity = true;
}

// Face lengths that sum to less than one, holes only, leave a negative list length: such a list has no positions.
int const* ZK_Complex_Segment_Set_Data::generate_segment_normal_indices() {
    int const positions = std::max(connectivity_length, 0);
    auto list = make_block<int>(block_count(positions));
    // Position k gets element k, so every position has a normal of its own.
    std::iota(list.get(), list.get() + positions, 0);
    adopt_array(segment_normal_indices, owned_arrays, ZK_Owned_Array::segment_normal_indices, std::move(list));
    return segment_normal_indices;
}

// The result is kept and returned as it is by later calls, so the mode matters only when the array
// is built. Without vertex normals it returns null and builds nothing.
ZK_Vector const* ZK_Complex_Segment_Set_Data::generate_segment_normals(int mode) {
    if (segment_normals)
        return segment_normals;
    if (!vertex_normals)
        return nullptr;
    // Must come before the normal indices, whose number is taken from connectivity_length.
    if (!connectivity)
        set_natural_connectivity();
    if (!segment_normal_indices)
        generate_segment_normal_indices();

    int const positions = std::max(connectivity_length, 0);
    auto normals = make_block<ZK_Vector>(block_count(positions));
    // Elements the writer does not reach stay zero, such as the first position of a polyline, the
    // first two of a strip, and those with unusable indices.
    std::fill_n(normals.get(), positions, ZK_Vector{0, 0, 0});
    if (mode == ZK_Segment_Mode::lines)
        write_face_normals<true>(*this, normals.get());
    else
        write_face_normals<false>(*this, normals.get());
    // Adopted only once filled, because a non-null segment_normals is what marks the normals as
    // ready.
    adopt_array(segment_normals, owned_arrays, ZK_Owned_Array::segment_normals, std::move(normals));
    segment_normal_count = positions;
    return segment_normals;
}

ZK_Complex_Segment_Set_Data* ZK_Complex_Segment_Set_Data::copy() const {
    // The clone stays in a unique_ptr until it is complete, so an exception on the way frees it.
    std::unique_ptr<ZK_Complex_Segment_Set_Data> clone(new ZK_Complex_Segment_Set_Data(this));
    ZK_Complex_Segment_Set_Data& target = *clone;
    // Writes the field directly, because the colour setters each deal with both forms and could
    // not leave the two side by side.
    auto copy_counted = [&](auto*& field, std::uint32_t bit, auto const* source, int n) {
        assign_array(field, target.owned_arrays, bit, source, n, counted_setter_owns(n, source, true));
    };
    // Both colour forms are kept: a clone differs from its source in nothing that a reader sees.
    if (vertex_rgba)
        copy_counted(target.vertex_rgba, ZK_Owned_Array::vertex_rgba, vertex_rgba, vertex_color_count);
    if (vertex_rgb32)
        copy_counted(target.vertex_rgb32, ZK_Owned_Array::vertex_rgb32, vertex_rgb32, vertex_color_count);
    if (vertex_rgba || vertex_rgb32)
        target.vertex_color_count = vertex_color_count;
    if (vertex_normals)
        target.set_vertex_normals(vertex_normal_count, vertex_normals, true);
    if (vertex_parameters)
        target.set_vertex_parameters(vertex_parameter_count, vertex_parameters, parameter_width, true);
    target.copy_segment_arrays(*this);
    if (materials)
        target.set_materials(material_count, materials, true);
    // A set without faces has no index lists worth a copy, unless its natural face is still to be built.
    if (face_count == 0 && !natural_connectivity)
        return clone.release();

    // The natural face is rebuilt rather than copied, since set_indices would clear the flag that
    // marks it as natural.
    if (face_count != 0) {
        if (natural_connectivity)
            target.set_natural_connectivity();
        else
            target.set_indices(face_count, face_lengths, connectivity, true);
    }
    // From here on the setters measure by the target's own faces, which is why those had to be in
    // place first.
    if (vertex_color_indices)
        target.set_vertex_color_indices(vertex_color_indices, true);
    if (vertex_normal_indices)
        target.set_vertex_normal_indices(vertex_normal_indices, true);
    if (vertex_parameter_indices)
        target.set_vertex_parameter_indices(vertex_parameter_indices, true);
    if (segment_color_indices)
        target.set_segment_color_indices(segment_color_indices, true);
    if (segment_normal_indices)
        target.set_segment_normal_indices(segment_normal_indices, true);
    if (material_indices)
        target.set_material_indices(material_indices, true);
    return clone.release();
}
