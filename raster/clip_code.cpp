#include "core/processor.h"

#include <zorvi/core/scratch_array.h>
#include <zorvi/raster/clip_code.h>
#include <zorvi/render/rendition.h>

#include <limits>

namespace {

// The bounds in the precision in which a point of this kind is compared.
template <class Coordinate> struct Bounds {
    Coordinate left, right, bottom, top;

    explicit Bounds(ZK_Int_Rectangle const& r)
        : left(static_cast<Coordinate>(r.left)), right(static_cast<Coordinate>(r.right)),
          bottom(static_cast<Coordinate>(r.bottom)), top(static_cast<Coordinate>(r.top)) {}

    // A coordinate that is not a number fails both tests of its axis.
    template <class Value> ZK_Clip_Code code(Value x, Value y) const {
        ZK_Clip_Code code = 0;
        if (x < left)
            code = ZK_Clip::left;
        else if (x > right)
            code = ZK_Clip::right;
        if (y < bottom)
            code |= ZK_Clip::bottom;
        else if (y > top)
            code |= ZK_Clip::top;
        return code;
    }
};

// Counts inside points and keeps the intersection of all codes.
struct Tally {
    int inside = 0;
    ZK_Clip_Code common = ZK_Clip::all;
    ZK_Clip_Code any = 0;

    void add(ZK_Clip_Code code) {
        inside += code == 0;
        common &= code;
        any |= code;
    }
    int result() const { return inside > 0 ? inside : common != 0 ? 0 : -1; }
};

template <class Coordinate, class Point>
int clip(ZK_Int_Rectangle const& rectangle, int count, Point const* points, ZK_Clip_Code* codes) {
    if (count <= 0)
        return 0;
    Bounds<Coordinate> const bounds(rectangle);
    Tally tally;
    for (int i = 0; i < count; ++i) {
        codes[i] = bounds.code(points[i].x, points[i].y);
        tally.add(codes[i]);
    }
    return tally.result();
}

template <class Coordinate, class In, class Out>
Tally code_transformed(ZK_Transform_Data const& transform, float limit, int count, In const* points, Out* device,
                       float const* w, ZK_Clip_Code* codes) {
    Bounds<Coordinate> const bounds(transform.hard_clip);
    constexpr float never_divide = std::numeric_limits<float>::infinity();
    Tally tally;
    for (int i = 0; i < count; ++i) {
        bool const behind = w[i] <= limit; // NaN counts as above
        if (behind && w[i] == limit)
            transform.object_to_device.transform(points[i], device[i], nullptr, never_divide);
        codes[i] = behind ? ZK_Clip::behind_eye
                          : bounds.code(static_cast<Coordinate>(device[i].x), static_cast<Coordinate>(device[i].y));
        tally.add(codes[i]);
    }
    return tally;
}

// Points are divided by w exactly where their code says that w is above the limit. The transform of double points
// compares a double w, which can lie just above the limit and yet narrow to it; such a point is coded by its stored
// float w and so is transformed again undivided.
template <class Coordinate, class In, class Out>
int transform_and_clip(ZK_Rendition const* rendition, int count, In const* points, Out* device, float* w,
                       ZK_Clip_Code* codes, ZK_Clip_Code* all_codes) {
    if (count <= 0)
        return 0;
    ZK_Transform_Data const& transform = *rendition->net()->transform;
    auto const limit = static_cast<float>(transform.scaled_w_limit);
    ZK_Scratch_Array<float> own_w; // codes need the w values even when the caller keeps none
    if (codes && !w)
        w = own_w.reserve(count);
    transform.object_to_device.transform(count, points, device, w, limit);
    if (!codes)
        return -1;
    // In the VEX encoding where the processor has it.
    Tally const tally = zorvi::detail::in_best_encoding(
        [&] { return code_transformed<Coordinate>(transform, limit, count, points, device, w, codes); });
    if (all_codes)
        *all_codes = tally.any;
    return tally.result();
}

} // namespace

int ZR_Clip(ZK_Int_Rectangle const& rectangle, int count, ZK_Point const* points, ZK_Clip_Code* codes) {
    return clip<float>(rectangle, count, points, codes);
}
int ZR_Clip(ZK_Int_Rectangle const& rectangle, int count, ZK_Point_D const* points, ZK_Clip_Code* codes) {
    return clip<double>(rectangle, count, points, codes);
}
int ZR_Clip(ZK_Int_Rectangle const& rectangle, int count, ZK_DCI_Point const* points, ZK_Clip_Code* codes) {
    return clip<int>(rectangle, count, points, codes);
}

int ZR_Transform_And_Clip(ZK_Rendition const* rendition, int count, ZK_Point const* points, ZK_Point* device, float* w,
                          ZK_Clip_Code* codes, ZK_Clip_Code* all_codes) {
    return transform_and_clip<float>(rendition, count, points, device, w, codes, all_codes);
}
int ZR_Transform_And_Clip(ZK_Rendition const* rendition, int count, ZK_Point_D const* points, ZK_Point* device,
                          float* w, ZK_Clip_Code* codes, ZK_Clip_Code* all_codes) {
    return transform_and_clip<float>(rendition, count, points, device, w, codes, all_codes);
}
int ZR_Transform_And_Clip(ZK_Rendition const* rendition, int count, ZK_Point_D const* points, ZK_Point_D* device,
                          float* w, ZK_Clip_Code* codes, ZK_Clip_Code* all_codes) {
    return transform_and_clip<double>(rendition, count, points, device, w, codes, all_codes);
}
