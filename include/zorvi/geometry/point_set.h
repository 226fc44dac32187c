#pragma once

#include <zorvi/core/cached_data.h>
#include <zorvi/core/pointer.h>
#include <zorvi/math/point.h>

#include <cstdint>

// The bits of the ownership word of a point set and of the sets derived from it. A set bit means that the record
// allocated the array through the memory hooks and releases it; a clear bit means that the array, if any, is the
// caller's, who keeps it alive and unchanged while the record lives.
struct ZK_Owned_Array {
    static constexpr std::uint32_t points = 0x1; // `points` or `points_d`, whichever is set
    static constexpr std::uint32_t vertex_rgba = 0x2;
    static constexpr std::uint32_t vertex_rgb32 = 0x4;
    static constexpr std::uint32_t vertex_normals = 0x8;
    static constexpr std::uint32_t vertex_parameters = 0x10;
    static constexpr std::uint32_t segment_rgba = 0x20;
    static constexpr std::uint32_t segment_rgb32 = 0x40;
    static constexpr std::uint32_t segment_normals = 0x80;
    static constexpr std::uint32_t connectivity = 0x100; // also the index list of a complex segment set
    static constexpr std::uint32_t face_lengths = 0x200;
    static constexpr std::uint32_t vertex_color_indices = 0x400;
    static constexpr std::uint32_t vertex_normal_indices = 0x800;
    static constexpr std::uint32_t vertex_parameter_indices = 0x1000;
    static constexpr std::uint32_t segment_color_indices = 0x2000;
    static constexpr std::uint32_t segment_normal_indices = 0x4000;
    static constexpr std::uint32_t materials = 0x8000;
    static constexpr std::uint32_t material_indices = 0x10000;
};

// The points of a primitive, in single or double precision. Readers test `points` first and take `points_d` when it
// is null. A polyline runs through the points in order, a polymarker puts a marker on each, and a polytriangle is one
// strip whose triangle k is points k, k + 1 and k + 2.
class ZORVI_API ZK_Point_Set_Data : public ZK_Counted {
public:
    // With `copy`, or without points, the record owns an array of `count` points: a copy of `points`, or unfilled for
    // the caller to fill through the public field. Otherwise it borrows `points`. `count` is 0 or more.
    ZK_Point_Set_Data(int count, ZK_Point const* points, bool copy);
    ZK_Point_Set_Data(int count, ZK_Point_D const* points, bool copy);
    ZK_Point_Set_Data(ZK_Point_Set_Data const&) = delete;
    ZK_Point_Set_Data& operator=(ZK_Point_Set_Data const&) = delete;
    ~ZK_Point_Set_Data() override;

    // A record that owns a copy of every array, the points included, and has no driver cache.
    ZK_Point_Set_Data* copy() const override;

    // Hangs a driver's cache on the record without deleting one that is already there.
    void set_cached_data(ZK_Cached_Data const* data) const noexcept { cached_data.store(data); }
    void invalidate_cached_data() const noexcept { cached_data.invalidate(); }

    ZK_Point* points = nullptr;
    ZK_Point_D* points_d = nullptr;
    int count = 0;
    std::uint32_t owned_arrays = 0; // ZK_Owned_Array bits
    ZK_Cache_Slot cached_data;

protected:
    // An owned copy of the points of `source`, in its precision; every other field as constructed.
    explicit ZK_Point_Set_Data(ZK_Point_Set_Data const* source);
};

// One planar polygon; its points are in order and the first is not repeated at the end.
class ZORVI_API ZK_Polygon_Data : public ZK_Point_Set_Data {
public:
    using ZK_Point_Set_Data::ZK_Point_Set_Data;

    ZK_Polygon_Data* copy() const override;
};

class ZK_Point_Set : public ZK_Pointer<ZK_Point_Set_Data> {
public:
    using ZK_Pointer::ZK_Pointer;
    ZK_Point_Set(int count, ZK_Point const* points, bool copy)
        : ZK_Pointer(new ZK_Point_Set_Data(count, points, copy)) {}
    ZK_Point_Set(int count, ZK_Point_D const* points, bool copy)
        : ZK_Pointer(new ZK_Point_Set_Data(count, points, copy)) {}
};

class ZK_Polygon : public ZK_Derived_Pointer<ZK_Polygon_Data, ZK_Point_Set> {
public:
    using ZK_Derived_Pointer::ZK_Derived_Pointer;
    ZK_Polygon(int count, ZK_Point const* points, bool copy)
        : ZK_Derived_Pointer(new ZK_Polygon_Data(count, points, copy)) {}
    ZK_Polygon(int count, ZK_Point_D const* points, bool copy)
        : ZK_Derived_Pointer(new ZK_Polygon_Data(count, points, copy)) {}
};

// The primitives of the polyline, polymarker and polytriangle actions: point sets by another name.
class ZK_Polyline : public ZK_Point_Set {
public:
    using ZK_Point_Set::ZK_Point_Set;
    explicit ZK_Polyline(ZK_Point_Set const& points) : ZK_Point_Set(points) {}
};

class ZK_Polymarker : public ZK_Point_Set {
public:
    using ZK_Point_Set::ZK_Point_Set;
    explicit ZK_Polymarker(ZK_Point_Set const& points) : ZK_Point_Set(points) {}
};

class ZK_Polytriangle : public ZK_Point_Set {
public:
    using ZK_Point_Set::ZK_Point_Set;
    explicit ZK_Polytriangle(ZK_Point_Set const& points) : ZK_Point_Set(points) {}
};
