#pragma once

#include <zorvi/geometry/vertex_set.h>

// What `generate_segment_normals` takes the elements of a set to be.
struct ZK_Segment_Mode {
    static constexpr int lines = 1;
    static constexpr int triangles = 2;
};

// A vertex set drawn as line strips or triangle strips, with colours and normals per element. Its list pairs each
// vertex after the first one (lines) or two (triangles) with the index of the element that ends there, and that index
// is the element's position in the arrays below.
class ZORVI_API ZK_Segment_Set_Data : public ZK_Vertex_Set_Data {
public:
    using ZK_Vertex_Set_Data::ZK_Vertex_Set_Data;
    ~ZK_Segment_Set_Data() override;

    // Owns a copy of every array; the list only when it is not the natural one.
    ZK_Segment_Set_Data* copy() const override;

    // Arrays of `element_count` elements. Borrowed when the count is below 1 or when an array is given without `copy`;
    // otherwise owned, copied from the array or left unfilled. A colour setter releases the other form when it is
    // owned; a borrowed one stays. Each deletes the driver cache.
    void set_segment_colors(int element_count, ZK_RGBA const* colors, bool copy);
    void set_segment_colors(int element_count, ZK_RGB32 const* colors, bool copy);
    void set_segment_normals(int element_count, ZK_Vector const* normals, bool copy);

    // The element normals, made once from the vertex normals when there are none; null without vertex normals or with
    // too few points for one element. A set without a list gets its natural one for `mode` first (a ZK_Segment_Mode;
    // anything but lines is triangles). Segment normals are perpendicular to their segment, triangle normals face the
    // side of the vertex normal at the triangle's last vertex. Elements whose indices lie outside the arrays keep the
    // zero vector.
    ZK_Vector const* generate_segment_normals(int mode);

    // Derive the missing element colour form for `n` elements when only the other form exists. The cache stays.
    void validate_segment_rgba(int n);
    void validate_segment_rgb32(int n);

    ZK_RGBA* segment_rgba = nullptr;
    ZK_RGB32* segment_rgb32 = nullptr;
    ZK_Vector* segment_normals = nullptr;
    int segment_count = 0; // element colours, of either form
    int segment_normal_count = 0;

protected:
    // The element arrays of `source` as a clone takes them.
    void copy_segment_arrays(ZK_Segment_Set_Data const& source);
};

class ZK_Segment_Set : public ZK_Derived_Pointer<ZK_Segment_Set_Data, ZK_Vertex_Set> {
public:
    using ZK_Derived_Pointer::ZK_Derived_Pointer;
    ZK_Segment_Set(int count, ZK_Point const* points, bool copy)
        : ZK_Derived_Pointer(new ZK_Segment_Set_Data(count, points, copy)) {}
    ZK_Segment_Set(int count, ZK_Point_D const* points, bool copy)
        : ZK_Derived_Pointer(new ZK_Segment_Set_Data(count, points, copy)) {}

    // Derive the missing element colour form over `segment_count`, in a record of this handle's own, when only the
    // other form exists; otherwise nothing changes.
    void validate_segment_rgba() {
        zorvi::detail::derive_in_own_record(
            *this, (*this)->segment_rgba, (*this)->segment_rgb32,
            [](ZK_Segment_Set_Data& set) { set.validate_segment_rgba(set.segment_count); });
    }
    void validate_segment_rgb32() {
        zorvi::detail::derive_in_own_record(
            *this, (*this)->segment_rgb32, (*this)->segment_rgba,
            [](ZK_Segment_Set_Data& set) { set.validate_segment_rgb32(set.segment_count); });
    }
};

// The primitives of the line strip and triangle strip actions.
class ZK_Linestrip : public ZK_Segment_Set {
public:
    using ZK_Segment_Set::ZK_Segment_Set;
    explicit ZK_Linestrip(ZK_Segment_Set const& set) : ZK_Segment_Set(set) {}

    // The natural line strip list over all points, in a record of this handle's own.
    void set_natural_connectivity() { modify().set_natural_connectivity(ZK_Segment_Mode::lines); }
};

class ZK_Tristrip : public ZK_Segment_Set {
public:
    using ZK_Segment_Set::ZK_Segment_Set;
    explicit ZK_Tristrip(ZK_Segment_Set const& set) : ZK_Segment_Set(set) {}

    // The natural triangle strip list over all points, in a record of this handle's own.
    void set_natural_connectivity() { modify().set_natural_connectivity(ZK_Segment_Mode::triangles); }
};
