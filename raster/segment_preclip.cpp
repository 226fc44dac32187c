/*
 * Cuts a segment against a rectangle and writes the cut ends as rounded pixel points, with
 * interpolated colours on request. The clip codes passed in say which bounds each end lies beyond;
 * they are taken as given, not recomputed. Each entry point builds a Segment, turns a code into a
 * parameter t measured from the first point (0 there, 1 at the second), and evaluates point and
 * colour at that t. The head and tail forms write one cut unconditionally, while the form for both
 * ends can report that nothing is left.
 */
#include <zorvi/raster/segment_preclip.h>

namespace {

using zorvi::detail::round_to_pixel;

// The differences and edge offsets of a segment, formed in the points' own precision and then widened, so that the
// float form cuts where the float arithmetic of its callers would.
template <class Real> struct Segment {
    // The initialisers read p0, so it has to stay declared ahead of the differences. Bounds are
    // converted to Real before subtracting: in float, an edge at 16777217 becomes 16777216.
    Segment(ZK_Point_Of<Real> const* points, ZK_Int_Rectangle const& rectangle)
        : p0(points[0]), dx(points[1].x - p0.x), dy(points[1].y - p0.y), dz(points[1].z - p0.z),
          to_left(static_cast<Real>(rectangle.left) - p0.x), to_right(static_cast<Real>(rectangle.right) - p0.x),
          to_bottom(static_cast<Real>(rectangle.bottom) - p0.y), to_top(static_cast<Real>(rectangle.top) - p0.y) {}

    // Refers to the caller's first point, which must outlive the Segment.
    ZK_Point_Of<Real> const& p0;
    double dx, dy, dz;
    double to_left, to_right, to_bottom, to_top;

    // The parameter at which the x bound of the code is crossed, if it names one.
    bool x_crossing(ZK_Clip_Code code, double& t) const {
        // Solves p0.x + t * dx = left. If dx is 0 and the start lies left of the bound, the
        // quotient is infinite, which preclip_ends rejects as not below 1.
        if (code & ZK_Clip::left) {
            t = to_left / dx;
            return true;
        }
        if (code & ZK_Clip::right) {
            t = to_right / dx;
            return true;
        }
        // t is left untouched here, so the default set in entry or exit stands.
        return false;
    }

    bool y_crossing(ZK_Clip_Code code, double& t) const {
        if (code & ZK_Clip::bottom) {
            t = to_bottom / dy;
            return true;
        }
        if (code & ZK_Clip::top) {
            t = to_top / dy;
            return true;
        }
        return false;
    }

    // The segment is inside past both crossings of the start's bounds: the later one.
    double entry(ZK_Clip_Code code) const {
        // With left and bottom at 0, a segment from (-10, -30) to (30, 10) crosses them at 10/40 =
        // 0.25 and 30/40 = 0.75; entry is 0.75, the point (20, 0).
        double t = 0;
        x_crossing(code, t);
        double u;
        // u is read only after y_crossing has set it.
        if (y_crossing(code, u) && u > t)
            t = u;
        return t;
    }

    // ... and inside before both crossings of the end's bounds: the earlier one.
    double exit(ZK_Clip_Code code) const {
        // The code describes the second point, yet t still runs from the first. From (0, 0) to
        // (40, 40) with right 30 and top 10, the crossings are 0.75 and 0.25, so the exit is 0.25.
        double t = 1;
        x_crossing(code, t);
        double u;
        if (y_crossing(code, u) && u < t)
            t = u;
        return t;
    }

    ZK_DCI_Point at(double t) const {
        return {round_to_pixel(static_cast<double>(p0.x) + t * dx), round_to_pixel(static_cast<double>(p0.y) + t * dy),
                round_to_pixel(static_cast<double>(p0.z) + t * dz)};
    }
};

std::uint8_t channel_at(std::uint8_t c0, std::uint8_t c1, double t) {
    // Signed, so a falling channel works: 200 to 100 at 0.25 gives 175. For t from 0 to 1 the
    // result stays between the two ends and fits the byte.
    int const difference = int{c1} - int{c0};
    return static_cast<std::uint8_t>(round_to_pixel(c0 + t * difference));
}

// All four channels: a cut through a translucent line keeps its alpha.
ZK_RGB32 color_at(ZK_RGB32 const* colors, double t) {
    ZK_RGB32 result;
    result.red = channel_at(colors[0].red, colors[1].red, t);
    result.green = channel_at(colors[0].green, colors[1].green, t);
    result.blue = channel_at(colors[0].blue, colors[1].blue, t);
    result.alpha = channel_at(colors[0].alpha, colors[1].alpha, t);
    return result;
}

template <class Real>
void write_cut(Segment<Real> const& segment, double t, ZK_DCI_Point* out, ZK_RGB32 const* colors, ZK_RGB32* color_out) {
    *out = segment.at(t);
    // Without colors, color_out is never dereferenced and may be null.
    if (colors)
        *color_out = color_at(colors, t);
}

template <class Real>
void preclip_head(ZK_Clip_Code code, ZK_Int_Rectangle const& rectangle, ZK_Point_Of<Real> const* points,
                  ZK_DCI_Point* out, ZK_RGB32 const* colors, ZK_RGB32* color_out) {
    // There is no test that the segment meets the rectangle; the caller has to know that it does.
    Segment<Real> const segment(points, rectangle);
    write_cut(segment, segment.entry(code), out, colors, color_out);
}

template <class Real>
void preclip_tail(ZK_Clip_Code code, ZK_Int_Rectangle const& rectangle, ZK_Point_Of<Real> const* points,
                  ZK_DCI_Point* out, ZK_RGB32 const* colors, ZK_RGB32* color_out) {
    Segment<Real> const segment(points, rectangle);
    write_cut(segment, segment.exit(code), out, colors, color_out);
}

template <class Real>
bool preclip_ends(ZK_Clip_Code const* codes, ZK_Int_Rectangle const& rectangle, ZK_Point_Of<Real> const* points,
                  ZK_DCI_Point* out, ZK_RGB32 const* colors, ZK_RGB32* color_out) {
    Segment<Real> const segment(points, rectangle);
    double const t0 = segment.entry(codes[0]);
    // Written so that a NaN parameter, from a segment that is not a number, counts as missing.
    if (!(t0 < 1))
        return false;
    double const t1 = segment.exit(codes[1]);
    // Strict, so a segment that only touches a corner, with t0 equal to t1, is dropped. Both tests
    // precede the writes, so the outputs are unchanged on false.
    if (!(t0 < t1))
        return false;
    write_cut(segment, t0, out, colors, color_out);
    // Interpolates from the original ends again, so color_out must not overlap colors: the first
    // cut would already have replaced colors[0].
    write_cut(segment, t1, out + 1, colors, colors ? color_out + 1 : nullptr);
    return true;
}

} // namespace

void ZR_Preclip_Head(ZK_Clip_Code code, ZK_Int_Rectangle const& rectangle, ZK_Point const* points, ZK_DCI_Point* out,
                     ZK_RGB32 const* colors, ZK_RGB32* color_out) {
    // Real is deduced from the point type, so the chosen overload sets the precision in which the
    // differences are formed.
    preclip_head(code, rectangle, points, out, colors, color_out);
}

void ZR_Preclip_Head(ZK_Clip_Code code, ZK_Int_Rectangle const& rectangle, ZK_Point_D const* points, ZK_DCI_Point* out,
                     ZK_RGB32 const* colors, ZK_RGB32* color_out) {
    preclip_head(code, rectangle, points, out, colors, color_out);
}

void ZR_Preclip_Tail(ZK_Clip_Code code, ZK_Int_Rectangle const& rectangle, ZK_Point const* points, ZK_DCI_Point* out,
                     ZK_RGB32 const* colors, ZK_RGB32* color_out) {
    preclip_tail(code, rectangle, points, out, colors, color_out);
}

void ZR_Preclip_Tail(ZK_Clip_Code code, ZK_Int_Rectangle const& rectangle, ZK_Point_D const* points, ZK_DCI_Point* out,
                     ZK_RGB32 const* colors, ZK_RGB32* color_out) {
    preclip_tail(code, rectangle, points, out, colors, color_out);
}

bool ZR_Preclip_Ends(ZK_Clip_Code const* codes, ZK_Int_Rectangle const& rectangle, ZK_Point const* points,
                     ZK_DCI_Point* out, ZK_RGB32 const* colors, ZK_RGB32* color_out) {
    return preclip_ends(codes, rectangle, points, out, colors, color_out);
}

bool ZR_Preclip_Ends(ZK_Clip_Code const* codes, ZK_Int_Rectangle const& rectangle, ZK_Point_D const* points,
                     ZK_DCI_Point* out, ZK_RGB32 const* colors, ZK_RGB32* color_out) {
    return preclip_ends(codes, rectangle, points, out, colors, color_out);
}
