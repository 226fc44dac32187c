#pragma once

#include <zorvi/geometry/segment_set.h>

class ZK_Material;

// A segment set whose vertices form faces of any length over one index list, and whose every kind of vertex and element
// data is reached through an index list of its own. A shell draws its faces as polygons (face strips: the triangle
// of positions k - 2, k - 1, k), a lattice as polylines (the segment of positions k - 1, k); either element is named by
// the position k of its last vertex.
//
// `connectivity` is the index list: the vertex indices of every face, face after face, `connectivity_length` of them.
// The per-vertex arrays have counts of their own, and every index list has `connectivity_length` entries except
// `material_indices`, which has one per face. Setters release what they replace when it is owned and delete the driver
// cache. No index is tested by the setters: each must lie inside its array.
class ZORVI_API ZK_Complex_Segment_Set_Data : public ZK_Segment_Set_Data {
public:
    using ZK_Segment_Set_Data::ZK_Segment_Set_Data;
    ~ZK_Complex_Segment_Set_Data() override;

    // Owns a copy of every array and one more reference to each material.
    ZK_Complex_Segment_Set_Data* copy() const override;

    // Arrays of `n` entries (`n` times `width` parameters), borrowed when `n` is below 1 or when an array is given
    // without `copy`; otherwise owned, copied or left unfilled. A colour setter releases the other form when it is
    // owned; a borrowed one stays.
    void set_vertex_colors(int n, ZK_RGBA const* colors, bool copy);
    void set_vertex_colors(int n, ZK_RGB32 const* colors, bool copy);
    void set_vertex_normals(int n, ZK_Vector const* normals, bool copy);
    void set_vertex_parameters(int n, ZK_Parameter const* parameters, int width, bool copy);

    // `faces` faces of the given lengths over the index list. Both lists are borrowed when the lengths sum to less than
    // 1 or when both are given without `copy`; otherwise both are owned, each copied when given. No faces leave no
    // lists. The other index lists keep their entries: set them again when the lengths change.
    void set_indices(int faces, int const* lengths, int const* indices, bool copy);

    // Per-position index lists, and one material index per face: owned copies with `copy` (unfilled for a null list),
    // else the caller's. A natural set whose face is not built yet counts the one face over all its points.
    void set_vertex_color_indices(int const* list, bool copy);
    void set_vertex_normal_indices(int const* list, bool copy);
    void set_vertex_parameter_indices(int const* list, bool copy);
    void set_segment_color_indices(int const* list, bool copy);
    void set_segment_normal_indices(int const* list, bool copy);
    void set_material_indices(int const* list, bool copy);

    // With `copy` and `n` above 0, an owned array of `n` handles, sharing the given materials (empty when none are
    // given); otherwise the caller's array.
    void set_materials(int n, ZK_Material const* given, bool copy);

    // One face over all points in order. The cache stays.
    void set_natural_connectivity();

    // Makes the element normal index list 0, 1, 2, ... over the index list and returns it. The cache stays.
    int const* generate_segment_normal_indices();

    // The element normals, made once from the vertex normals (through their index list when there is one) when there
    // are none, one per index-list position; null without vertex normals. A set without faces gets the natural one,
    // and one without an element normal index list the identity. `mode` is ZK_Segment_Mode::lines for polylines and
    // anything else for faces. Faces too short for an element, and elements whose indices lie outside the arrays, are
    // skipped; what no element names stays the zero vector. The cache stays.
    ZK_Vector const* generate_segment_normals(int mode);

    int vertex_color_count = 0; // of either form
    int vertex_normal_count = 0;
    int vertex_parameter_count = 0; // vertices with `parameter_width` sets each
    int face_count = 0;
    int longest_face = 0;
    int material_count = 0;
    int* face_lengths = nullptr;
    int* vertex_color_indices = nullptr;
    int* vertex_normal_indices = nullptr;
    int* vertex_parameter_indices = nullptr; // the vertex whose parameter sets to use
    int* segment_color_indices = nullptr;
    int* segment_normal_indices = nullptr;
    ZK_Material* materials = nullptr;
    int* material_indices = nullptr;

private:
    void set_index_list(int*& field, std::uint32_t bit, int const* list, int length, bool copy);
    void release_materials() noexcept;
};

class ZK_Complex_Segment_Set : public ZK_Derived_Pointer<ZK_Complex_Segment_Set_Data, ZK_Segment_Set> {
public:
    using ZK_Derived_Pointer::ZK_Derived_Pointer;
    ZK_Complex_Segment_Set(int count, ZK_Point const* points, bool copy)
        : ZK_Derived_Pointer(new ZK_Complex_Segment_Set_Data(count, points, copy)) {}
    ZK_Complex_Segment_Set(int count, ZK_Point_D const* points, bool copy)
        : ZK_Derived_Pointer(new ZK_Complex_Segment_Set_Data(count, points, copy)) {}

    // Derive the missing vertex colour form over `vertex_color_count`, in a record of this handle's own, when only the
    // other form exists; otherwise nothing changes.
    void validate_vertex_rgba() {
        zorvi::detail::derive_in_own_record(
            *this, (*this)->vertex_rgba, (*this)->vertex_rgb32,
            [](ZK_Complex_Segment_Set_Data& set) { set.validate_vertex_rgba(set.vertex_color_count); });
    }
    void validate_vertex_rgb32() {
        zorvi::detail::derive_in_own_record(
            *this, (*this)->vertex_rgb32, (*this)->vertex_rgba,
            [](ZK_Complex_Segment_Set_Data& set) { set.validate_vertex_rgb32(set.vertex_color_count); });
    }
};

// The primitives of the shell and lattice actions.
class ZK_Shell : public ZK_Complex_Segment_Set {
public:
    using ZK_Complex_Segment_Set::ZK_Complex_Segment_Set;
    explicit ZK_Shell(ZK_Complex_Segment_Set const& set) : ZK_Complex_Segment_Set(set) {}
};

class ZK_Lattice : public ZK_Complex_Segment_Set {
public:
    using ZK_Complex_Segment_Set::ZK_Complex_Segment_Set;
    explicit ZK_Lattice(ZK_Complex_Segment_Set const& set) : ZK_Complex_Segment_Set(set) {}
};
