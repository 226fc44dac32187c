/*
 * Computes points along an elliptical arc by adding whole-pixel offsets to a centre. The public
 * overloads all end in the one template, compute, whose point types are deduced from the
 * arguments, and the Placement for that pair of types joins centre and offset. The caller supplies
 * an array with room for count points; a count below two leaves it untouched. A sweep above about
 * 0.01 short of a whole turn is treated as a closed ellipse that begins at angle zero.
 */
#include <zorvi/draw_dc/elliptical_points.h>
#include <zorvi/math/numeric.h>

#include <cmath>

namespace {

using zorvi::detail::to_int;

constexpr float whole_turn = 6.2831855F;        // the float nearest 2 pi
constexpr float nearly_whole_turn = 6.2731853F; // the float nearest 2 pi - 0.01

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3, and opposite sides of the ellipse
// stay mirror images.
int rounded_offset(float v) { return to_int(v >= 0 ? v + 0.5F : v - 0.5F); }

// Where each output kind puts a point: the centre (kept in its own precision, or truncated) plus the offset.
template <class In, class Out> struct Placement;
template <> struct Placement<ZK_Point, ZK_Point> {
    static ZK_Point at(ZK_Point const& c, int dx, int dy) {
        return {c.x + static_cast<float>(dx), c.y + static_cast<float>(dy), c.z};
    }
};
template <> struct Placement<ZK_Point, ZK_DCI_Point> {
    static ZK_DCI_Point at(ZK_Point const& c, int dx, int dy) {
        return {zorvi::detail::saturating_add(to_int(c.x), dx), zorvi::detail::saturating_add(to_int(c.y), dy),
                to_int(c.z)};
    }
};
template <> struct Placement<ZK_DCI_Point, ZK_DCI_Point> {
    static ZK_DCI_Point at(ZK_DCI_Point const& c, int dx, int dy) {
        return {zorvi::detail::saturating_add(c.x, dx), zorvi::detail::saturating_add(c.y, dy), c.z};
    }
};

// The angle advances by rotating (cos, sin) by the step, so sine and cosine are evaluated a fixed number of times
// whatever the count; the last point of a partial sweep is computed afresh from the end angle.
template <class In, class Out>
void compute(In const& center, In const& radii, float start, float end, float rotation, int count, Out* out) {
    // The step divides by count - 1, so a single point is turned away as well as none.
    if (count < 2)
        return;
    if (end - start > nearly_whole_turn) {
        // The caller's start angle is dropped here: a sweep from 1 to 7.28 is drawn from angle 0.
        start = 0;
        end = whole_turn;
    }
    // Exact equality is enough, since the branch above has just stored these same constants.
    bool const closed = start == 0 && end == whole_turn;
    float const rx = static_cast<float>(radii.x);
    float const ry = static_cast<float>(radii.y);
    // The count includes both ends, so 5 points over a whole turn lie a quarter turn apart and the
    // fifth falls on the first.
    float const step = (end - start) / static_cast<float>(count - 1);
    float s = std::sin(start), c = std::cos(start);
    float const ds = std::sin(step), dc = std::cos(step);
    float const sr = std::sin(rotation), cr = std::cos(rotation);
    auto place = [&](float sine, float cosine) {
        float const a = cosine * rx;
        float const b = sine * ry;
        float const x = a * cr - b * sr;
        float const y = a * sr + b * cr;
        return Placement<In, Out>::at(center, rounded_offset(x), rounded_offset(y));
    };
    for (int k = 0; k < count - 1; ++k) {
        out[k] = place(s, c);
        // Both sums need the old sine and cosine, hence the temporaries; storing s first would
        // spoil the new cosine.
        float const next_s = dc * s + ds * c;
        float const next_c = dc * c - ds * s;
        s = next_s;
        c = next_c;
    }
    // Copying the first point closes the outline exactly, whatever rounding the stepped angle has
    // gathered.
    out[count - 1] = closed ? out[0] : place(std::sin(end), std::cos(end));
}

} // namespace

void ZR_Compute_Elliptical_Points(ZK_Point const& center, ZK_Point const& radii, float start, float end, float rotation,
                                  int count, ZK_Point* out) {
    compute(center, radii, start, end, rotation, count, out);
}

void ZR_Compute_Elliptical_Points(ZK_Point const& center, ZK_Point const& radii, float start, float end, float rotation,
                                  int count, ZK_DCI_Point* out) {
    compute(center, radii, start, end, rotation, count, out);
}

void ZR_Compute_Elliptical_Points(ZK_DCI_Point const& center, ZK_DCI_Point const& radii, float start, float end,
                                  float rotation, int count, ZK_DCI_Point* out) {
    compute(center, radii, start, end, rotation, count, out);
}

void ZR_Generate_Elliptical_Points(ZK_Point const& center, ZK_Point const& radii, float start, float end,
                                   float rotation, int count, ZK_Point* out) {
    ZR_Compute_Elliptical_Points(center, radii, start, end, rotation, count, out);
}

void ZR_Generate_Elliptical_Points(ZK_Point const& center, ZK_Point const& radii, float start, float end,
                                   float rotation, int count, ZK_DCI_Point* out) {
    ZR_Compute_Elliptical_Points(center, radii, start, end, rotation, count, out);
}

void ZR_Generate_Elliptical_Points(ZK_DCI_Point const& center, ZK_DCI_Point const& radii, float start, float end,
                                   float rotation, int count, ZK_DCI_Point* out) {
    ZR_Compute_Elliptical_Points(center, radii, start, end, rotation, count, out);
}
