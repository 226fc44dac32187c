#pragma once

#include <zorvi/geometry/point_set.h>
#include <zorvi/math/color.h>

// A point set with data per vertex and a connectivity list that orders the vertices. In a list, a negative entry e
// stands for the index ~e and ends a run. A marker strip is one run: p0, p1, ..., ~pk.
//
// Colours come as floats for shading and packed for unlit drawing; either form may be missing, and the validate
// operations derive it from the other. Setters release what they replace when it is owned and delete the driver cache;
// none takes a change serial: reach a shared record through `modify()` first.
class ZORVI_API ZK_Vertex_Set_Data : public ZK_Point_Set_Data {
public:
    using ZK_Point_Set_Data::ZK_Point_Set_Data;
    ~ZK_Vertex_Set_Data() override;

    // Owns a copy of every array; the list only when it is not the natural one.
    ZK_Vertex_Set_Data* copy() const override;

    // Each array covers `count` vertices. With `copy` the record owns a copy (left unfilled for a null array);
    // otherwise it borrows the array, and null removes that form. A colour setter also releases the other form when it
    // is owned; a borrowed one stays.
    void set_vertex_colors(ZK_RGBA const* colors, bool copy);
    void set_vertex_colors(ZK_RGB32 const* colors, bool copy);
    void set_vertex_normals(ZK_Vector const* normals, bool copy);
    void set_vertex_parameters(ZK_Parameter const* parameters, int width, bool copy);

    // A list of `length` entries, or, for a length of 0, as far as its first negative entry (with `two_negatives_end`,
    // its first two negative entries in a row). A length below 1 or a list given without `copy` is borrowed.
    void set_connectivity(int length, int const* list, bool two_negatives_end, bool copy);

    // The list of elements of `vertices_less_one` + 1 vertices each over all points in order: for 0 or less one vertex
    // run, for 1 a line strip, for 2 a triangle strip. Too few points leave no list. The cache stays.
    void set_natural_connectivity(int vertices_less_one);

    // Derive the missing colour form for `n` vertices when only the other form exists. The cache stays.
    void validate_vertex_rgba(int n);
    void validate_vertex_rgb32(int n);

    ZK_RGBA* vertex_rgba = nullptr;
    ZK_RGB32* vertex_rgb32 = nullptr;
    ZK_Vector* vertex_normals = nullptr;
    // `parameter_width` sets per vertex, vertex after vertex.
    ZK_Parameter* vertex_parameters = nullptr;
    int parameter_width = 1;
    int* connectivity = nullptr;
    int connectivity_length = 0;
    // The list is the primitive's natural one, or is to be built as such when needed.
    bool natural_connectivity = true;

protected:
    // The vertex arrays of `source` as owned copies, and its list unless it is natural; a list without a length is
    // measured as `set_connectivity` does.
    void copy_vertex_arrays(ZK_Vertex_Set_Data const& source, bool two_negatives_end);
};

namespace zorvi::detail {

// Lets `derive` fill a missing colour form in a record of the handle's own, when the form is missing and the other one
// is there; otherwise the handle keeps its record.
template <class Handle, class Derive>
void derive_in_own_record(Handle& handle, void const* missing, void const* other, Derive derive) {
    if (!missing && other)
        derive(handle.modify());
}

} // namespace zorvi::detail

class ZK_Vertex_Set : public ZK_Derived_Pointer<ZK_Vertex_Set_Data, ZK_Point_Set> {
public:
    using ZK_Derived_Pointer::ZK_Derived_Pointer;
    ZK_Vertex_Set(int count, ZK_Point const* points, bool copy)
        : ZK_Derived_Pointer(new ZK_Vertex_Set_Data(count, points, copy)) {}
    ZK_Vertex_Set(int count, ZK_Point_D const* points, bool copy)
        : ZK_Derived_Pointer(new ZK_Vertex_Set_Data(count, points, copy)) {}

    // Derive the missing vertex colour form for every point, in a record of this handle's own, when only the other
    // form exists; otherwise nothing changes.
    void validate_vertex_rgba() {
        zorvi::detail::derive_in_own_record(*this, (*this)->vertex_rgba, (*this)->vertex_rgb32,
                                            [](ZK_Vertex_Set_Data& set) { set.validate_vertex_rgba(set.count); });
    }
    void validate_vertex_rgb32() {
        zorvi::detail::derive_in_own_record(*this, (*this)->vertex_rgb32, (*this)->vertex_rgba,
                                            [](ZK_Vertex_Set_Data& set) { set.validate_vertex_rgb32(set.count); });
    }
};

// The primitive of the marker strip action.
class ZK_Markerstrip : public ZK_Vertex_Set {
public:
    using ZK_Vertex_Set::ZK_Vertex_Set;
    explicit ZK_Markerstrip(ZK_Vertex_Set const& vertices) : ZK_Vertex_Set(vertices) {}
};
