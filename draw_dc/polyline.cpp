/*
 * Draws connected line segments in four variants: plain, coloured by segment, coloured by vertex,
 * and with normals. Each variant is a small struct that borrows the caller's arrays and offers the
 * same five operations (route, expand, call_dci, spans, clipped); the templates draw_dc and
 * draw_dci hold the control flow once for all four. Both offer the polyline to route first and
 * stop when it reports true. What is left goes from float to integer points, and from there to
 * spans or to the cut. The cut leads back to the DC action, so it depends on a rendition copy
 * without the region.
 */
#include "draw_dc/line_expansion.h"
#include "raster/thin_line.h"

#include <zorvi/draw_dc/complex_clip.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/device_space.h>
#include <zorvi/raster/span_line.h>
#include <zorvi/render/shape_engine.h>
#include <zorvi/render/standard_routines.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

// A polyline goes to the line shape's engine (line pattern 20), to the expander of wide and patterned lines, or, when
// it is thin, segment by segment to the span lines. A DC polyline only rounds its points and asks the DCI action of
// its kind. Under a complex clip the polyline is cut against the region and its pieces are drawn again through the
// DC action of its kind on a copy of the rendition without the clip.

namespace {

using namespace zorvi::detail;
using Id = ZK_Action_Id;

// The parts of `lines` inside the region, each handed to `draw` as (count, points), held to the box of the lines
// so that no point of a piece lies beyond what was cut. A segment that stands clear of every edge of the region is
// drawn whole or not at all, without the boolean.
template <class Draw> bool for_each_piece(ZK_Contour_Set const& region, ZK_Contour_Set const& lines, Draw draw) {
    // The short cut takes a lone segment, which is what segment_contour builds. A longer polyline
    // goes to the boolean below even when it lies wholly inside.
    if (lines->contour_count == 1 && lines->total_points == 2 && lines->points) {
        using Side = ZK_Contour_Set_Data::Segment_Side;
        // A side that is neither outside nor inside leaves the question open, and the segment
        // falls through to the boolean.
        Side const side = region->clear_segment_side(lines->points[0], lines->points[1]);
        if (side == Side::outside)
            return false;
        if (side == Side::inside) {
            ZK_Piece_Bounds const bounds = ZK_Piece_Bounds::of(2, lines->points);
            // When the two ends compare equal, both points of the piece are taken from the first,
            // so a segment without length still goes out as a piece of two points.
            ZK_Point const& last = lines->points[0] == lines->points[1] ? lines->points[0] : lines->points[1];
            ZK_Point const whole[2]{bounds.held(lines->points[0]), bounds.held(last)};
            draw(2, whole);
            return true;
        }
    }
    ZK_Contour_Set pieces;
    region.parts_inside(pieces, lines);
    if (!pieces || pieces->contour_count <= 0 || !pieces->points)
        return false;
    // The box is taken once, from all the points of the input, because a piece does not tell which
    // of the segments it came from.
    ZK_Piece_Bounds const bounds = ZK_Piece_Bounds::of(lines->total_points, lines->points);
    // The points of all contours lie end to end in one array, so a contour starts at the sum of
    // the counts before it: counts 3, 2 and 4 give the starts 0, 3 and 5.
    int start = 0;
    for (int c = 0; c < pieces->contour_count; ++c) {
        int const n = pieces->counts[c];
        if (n > 0) {
            // The held points live just for this turn of the loop, so `draw` must use them before
            // it returns and may not keep the pointer.
            ZK_Scratch_Array<ZK_Point, 64> held(n);
            for (int k = 0; k < n; ++k)
                held[k] = bounds.held(pieces->points[start + k]);
            draw(n, held.data());
        }
        // A negative count adds nothing; taken as it is, it would move the start back into the
        // points of an earlier contour.
        start += std::max(n, 0);
    }
    return true;
}

// The contour of one segment, over the two float points it borrows.
ZK_Contour_Set segment_contour(ZK_Point const* ends) { return ZK_Contour_Set(2, ends, false); }

// Where a point of a piece lies along its segment, as the distance from the first end on the segment's major axis;
// `inverse` is one over the segment's length on that axis, or 0 for a segment that differs only in depth, whose
// pieces then take the first end's values.
struct Segment_Axis {
    // Picks the axis on which the segment is longer, x on a tie, so that the division below is by
    // the larger difference. From (10, 20) to (30, 25) dx is 20 and dy is 5, so x is taken and
    // `inverse` is 0.05. A point at x = 15 has the distance 5, and a value running from 0 to 100
    // gives 5 * (100 * 0.05) + 0 = 25 there.
    Segment_Axis(ZK_Point const& p0, ZK_Point const& p1) : start(p0) {
        float const dx = p1.x - p0.x, dy = p1.y - p0.y;
        along_x = std::fabs(dx) >= std::fabs(dy);
        // The sign is kept on purpose. From x = 30 to x = 10 the inverse is -0.05 and a point at x
        // = 25 has the distance -5; the two signs cancel, and the point lies a quarter of the way
        // along.
        float const d = along_x ? dx : dy;
        inverse = d != 0 ? 1.0F / d : 0.0F;
    }

    float distance(ZK_Point const& q) const { return along_x ? q.x - start.x : q.y - start.y; }
    // `t` is a distance from `distance`, not a fraction from 0 to 1; the scaling by `inverse`
    // happens here.
    float at(float t, float v0, float v1) const { return t * ((v1 - v0) * inverse) + v0; }

    // A reference, not a copy: the first end must outlive the axis. clip_interpolated passes an
    // element of the caller's point array, which does.
    ZK_Point const& start;
    bool along_x;
    float inverse;
};

// Works in float because the second colour may be the smaller one, which makes the difference
// negative.
std::uint8_t channel_at(Segment_Axis const& axis, float t, std::uint8_t c0, std::uint8_t c1) {
    float const value = axis.at(t, static_cast<float>(c0), static_cast<float>(c1));
    // The clamp comes before the narrowing. A point slightly past an end can give a value just
    // outside the range, and 256 cast straight to a byte would wrap to 0.
    return static_cast<std::uint8_t>(std::clamp(to_int(value), 0, 255));
}

ZK_RGB32 color_at(Segment_Axis const& axis, float t, ZK_RGB32 const& c0, ZK_RGB32 const& c1) {
    ZK_RGB32 result;
    result.red = channel_at(axis, t, c0.red, c1.red);
    result.green = channel_at(axis, t, c0.green, c1.green);
    result.blue = channel_at(axis, t, c0.blue, c1.blue);
    result.alpha = channel_at(axis, t, c0.alpha, c1.alpha);
    return result;
}

// The variant without colours, and the pattern for the other three: draw_dc and draw_dci are
// templates over these member names, so a new variant must supply all that they use. True from
// `route` means that the polyline is dealt with and the caller must stop.
struct Plain_Kind {
    template <class Point>
    bool route(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, Point const* points) const {
        // The type of the points picks the overload of `expand` in the lambda, so float points
        // reach the DC expander and integer points the DCI one. The lambda captures by reference
        // and is valid just while this call runs.
        return route_polyline(r, rendition, count, points, nullptr, ZK_Shape_Color::plain, nullptr, nullptr,
                              [&] { expand(r, rendition, count, points); });
    }
    void expand(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_Point const* points) const {
        ZR_Expand_DC_Polyline(r, rendition, count, points);
    }
    void expand(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* points) const {
        ZR_Expand_DCI_Polyline(r, rendition, count, points);
    }
    void call_dci(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* p) const {
        r->call<Id::draw_dci_polyline>(rendition, count, p);
    }
    void spans(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* points) const {
        draw_thin_segments(r, rendition, count, points, nullptr, true);
    }
    // The whole polyline is cut at once.
    void clipped(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, ZK_Contour_Set const& region, int count,
                 ZK_Point const* points) const {
        // The contour borrows the points instead of copying them, so they must stay alive until
        // the pieces are drawn.
        ZK_Contour_Set const lines(count, points, false);
        // The copy is made when the first piece turns up and serves the ones after it; a polyline
        // wholly outside the region costs none.
        std::optional<ZK_Rendition> copy;
        for_each_piece(region, lines, [&](int n, ZK_Point const* piece) {
            if (!copy)
                copy.emplace(ZR_Rendition_Without_Complex_Clip(*rendition));
            // Goes through the renderer's action, not straight to a function here, so an action
            // replaced in the renderer sees the pieces too. The copy must have lost its region:
            // with it, a piece that came back to draw_dci would be cut again without end.
            r->call<Id::draw_dc_polyline>(&*copy, n, piece);
        });
    }
};

struct Colorized_Kind {
    // One colour when `single_color` is set, else one for each segment, which is one fewer than
    // the points: 4 points need 3 colours.
    ZK_RGB32 const* colors;
    bool single_color;

    ZK_RGB32 const* color_of(int segment) const { return single_color ? colors : colors + segment; }

    template <class Point>
    bool route(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, Point const* points) const {
        // The mode tells the receiver how to read `colors`, so it has to follow the same flag as
        // color_of.
        ZK_Shape_Color const mode = single_color ? ZK_Shape_Color::single : ZK_Shape_Color::per_item;
        return route_polyline(r, rendition, count, points, colors, mode, nullptr, nullptr,
                              [&] { expand(r, rendition, count, points); });
    }

    void expand(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_Point const* points) const {
        ZR_Expand_DC_Colorized_Polyline(r, rendition, count, points, colors, single_color);
    }
    void expand(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* points) const {
        ZR_Expand_DCI_Colorized_Polyline(r, rendition, count, points, colors, single_color);
    }
    void call_dci(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* p) const {
        r->call<Id::draw_dci_colorized_polyline>(rendition, count, p, colors, single_color);
    }
    void spans(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* points) const {
        draw_thin_segments(r, rendition, count, points, colors, single_color);
    }
    // Segment by segment, so that each piece keeps its segment's colour.
    void clipped(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, ZK_Contour_Set const& region, int count,
                 ZK_Point const* points) const {
        // Declared outside the loop so that all segments share the one copy.
        std::optional<ZK_Rendition> copy;
        for (int i = 0; i + 1 < count; ++i) {
            // Cutting the whole polyline at once would lose which segment a piece came from, and
            // with it the index for color_of.
            for_each_piece(region, segment_contour(points + i), [&](int n, ZK_Point const* piece) {
                if (!copy)
                    copy.emplace(ZR_Rendition_Without_Complex_Clip(*rendition));
                // `true` because the pointer stands for one colour here; with false, a piece of
                // more than two points would read on into the colours of later segments.
                r->call<Id::draw_dc_colorized_polyline>(&*copy, n, piece, color_of(i), true);
            });
        }
    }
};

// What the Gouraud and Phong pieces share: each point of a piece takes its values from where it lies along its
// segment. The arrays are sized by the piece.
template <class Redraw>
void clip_interpolated(ZK_Rendition const* rendition, ZK_Contour_Set const& region, int count, ZK_Point const* points,
                       Redraw redraw) {
    // Made once, ahead of the loop, and handed to each redraw by reference.
    ZK_Rendition const copy = ZR_Rendition_Without_Complex_Clip(*rendition);
    for (int i = 0; i + 1 < count; ++i) {
        ZK_Point const& p0 = points[i];
        ZK_Point const& p1 = points[i + 1];
        // A segment whose ends agree in x, y and z is dropped. One that differs in z alone stays,
        // and Segment_Axis covers it with an inverse of 0.
        if (p0.x == p1.x && p0.y == p1.y && p0.z == p1.z)
            continue;
        Segment_Axis const axis(p0, p1);
        // The redraw gets the segment index `i` because the values to blend are those of the
        // vertices i and i + 1; the points of a piece carry no link to them.
        for_each_piece(region, segment_contour(points + i),
                       [&](int n, ZK_Point const* piece) { redraw(copy, axis, i, n, piece); });
    }
}

struct Gouraud_Kind {
    // One colour for each point, not for each segment: the segment i runs from colors[i] to
    // colors[i + 1].
    ZK_RGB32 const* colors;

    template <class Point>
    bool route(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, Point const* points) const {
        return route_polyline(r, rendition, count, points, colors, ZK_Shape_Color::per_vertex, nullptr, nullptr,
                              [&] { expand(r, rendition, count, points); });
    }

    void expand(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_Point const* points) const {
        ZR_Expand_DC_Gouraud_Polyline(r, rendition, count, points, colors);
    }
    void expand(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* points) const {
        ZR_Expand_DCI_Gouraud_Polyline(r, rendition, count, points, colors);
    }
    void call_dci(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* p) const {
        r->call<Id::draw_dci_gouraud_polyline>(rendition, count, p, colors);
    }
    void spans(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* points) const {
        // Points and colours advance together, so that both pointers stand at the first end of the
        // same segment.
        for (int i = 0; i + 1 < count; ++i)
            ZR_Span_DCI_Gouraud_Line(r, rendition, points + i, colors + i);
    }
    void clipped(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, ZK_Contour_Set const& region, int count,
                 ZK_Point const* points) const {
        clip_interpolated(rendition, region, count, points,
                          [&](ZK_Rendition const& copy, Segment_Axis const& axis, int i, int n, ZK_Point const* piece) {
                              ZK_Scratch_Array<ZK_RGB32, 64> piece_colors(n);
                              // On a segment from x = 0 to x = 10 whose red runs from 0 to 200, a
                              // piece point at x = 4 gets 4 * (200 * 0.1) + 0 = 80.
                              for (int k = 0; k < n; ++k)
                                  piece_colors[k] = color_at(axis, axis.distance(piece[k]), colors[i], colors[i + 1]);
                              r->call<Id::draw_dc_gouraud_polyline>(&copy, n, piece, piece_colors.data());
                          });
    }
};

struct Phong_Kind {
    // Required: `spans` offsets this pointer and `clipped` reads through it without a test. The
    // three arrays below may be null.
    ZK_Vector const* normals;
    ZK_RGB32 const* colors;
    ZK_Point const* positions;
    float const* w;

    template <class Point>
    bool route(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, Point const* points) const {
        // `w` comes before the normals in this call, unlike the order of the fields. The positions
        // are not passed on here; they reach the expander through the lambda.
        return route_polyline(r, rendition, count, points, colors, ZK_Shape_Color::with_normals, w, normals,
                              [&] { expand(r, rendition, count, points); });
    }
    void expand(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_Point const* points) const {
        ZR_Expand_DC_Phong_Polyline(r, rendition, count, points, normals, colors, positions, w);
    }
    void expand(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* points) const {
        ZR_Expand_DCI_Phong_Polyline(r, rendition, count, points, normals, colors, positions, w);
    }
    void call_dci(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* p) const {
        r->call<Id::draw_dci_phong_polyline>(rendition, count, p, normals, colors, positions, w);
    }
    void spans(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* points) const {
        // An absent array must stay null for each segment. Adding `i` to a null pointer would be
        // undefined and could look like a real array to the callee.
        for (int i = 0; i + 1 < count; ++i)
            ZR_Span_DCI_Phong_Line(r, rendition, points + i, normals + i, colors ? colors + i : nullptr,
                                   positions ? positions + i : nullptr, w ? w + i : nullptr);
    }
    // The pieces carry depth and normals from along the segment, colours when there are any, and no positions or w.
    void clipped(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, ZK_Contour_Set const& region, int count,
                 ZK_Point const* points) const {
        clip_interpolated(
            rendition, region, count, points,
            [&](ZK_Rendition const& copy, Segment_Axis const& axis, int i, int n, ZK_Point const* piece) {
                ZK_Scratch_Array<ZK_Point, 64> piece_points(n);
                ZK_Scratch_Array<ZK_Vector, 64> piece_normals(n);
                // Sized 0 without colours; the call below then passes null instead of this array's
                // pointer, so that the absence is passed on.
                ZK_Scratch_Array<ZK_RGB32, 64> piece_colors(colors ? n : 0);
                ZK_Vector const& n0 = normals[i];
                ZK_Vector const& n1 = normals[i + 1];
                for (int k = 0; k < n; ++k) {
                    float const t = axis.distance(piece[k]);
                    piece_points[k] = piece[k];
                    // Depth is worked out anew from the segment's own ends, in place of the value
                    // that came with the cut point.
                    piece_points[k].z = axis.at(t, points[i].z, points[i + 1].z);
                    piece_normals[k] = {axis.at(t, n0.x, n1.x), axis.at(t, n0.y, n1.y), axis.at(t, n0.z, n1.z)};
                    // Blending shortens a normal: halfway between (1, 0, 0) and (0, 1, 0) lies
                    // (0.5, 0.5, 0), with a length of about 0.71, so the length is restored here.
                    piece_normals[k].normalize();
                    if (colors)
                        piece_colors[k] = color_at(axis, t, colors[i], colors[i + 1]);
                }
                r->call<Id::draw_dc_phong_polyline>(&copy, n, piece_points.data(), piece_normals.data(),
                                                    colors ? piece_colors.data() : nullptr, nullptr, nullptr);
            });
    }
};

// Routing comes before the rounding, so a shape engine or the expander gets the float points as
// they were given. The complex clip is not looked at here; draw_dci does that once the points are
// integers.
template <class Kind>
void draw_dc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, ZK_Point const* points,
             Kind const& kind) {
    if (kind.route(renderer, rendition, count, points))
        return;
    ZK_Local_Point_Buffer<ZK_DCI_Point> rounded(count);
    ZR_Round_Points_To_DCI(points, count, rounded.data());
    kind.call_dci(renderer, rendition, count, rounded.data());
}

// The order matters: a routed polyline leaves before the region is tested, so the cut below
// concerns just the polylines that route declines.
template <class Kind>
void draw_dci(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* points,
              Kind const& kind) {
    if (kind.route(renderer, rendition, count, points))
        return;
    // Fewer than two points make no segment, so there is nothing for the spans or the cut to draw.
    if (count < 2)
        return;
    ZK_Contour_Set const& region = rendition->net()->transform->complex_clip;
    if (!region) {
        kind.spans(renderer, rendition, count, points);
        return;
    }
    // The cut works on float points. Integers beyond 16777216 in size may be rounded by this
    // conversion, as a float has 24 significant bits.
    ZK_Local_Point_Buffer<ZK_Point> floats(count);
    for (int i = 0; i < count; ++i)
        floats[i] = {static_cast<float>(points[i].x), static_cast<float>(points[i].y), static_cast<float>(points[i].z)};
    ZK_Contour_Set const held = region; // the copy without clip lets go of the rendition's reference
    kind.clipped(renderer, rendition, held, count, floats.data());
}

} // namespace

void ZR_Standard_Draw_DC_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                  ZK_Point const* points) {
    draw_dc(renderer, rendition, count, points, Plain_Kind{});
}

void ZR_Standard_Draw_DCI_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                   ZK_DCI_Point const* points) {
    draw_dci(renderer, rendition, count, points, Plain_Kind{});
}

// With `single_color` set one colour is enough; otherwise `colors` must hold count - 1 of them.
void ZR_Standard_Draw_DC_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                            ZK_Point const* points, ZK_RGB32 const* colors, bool single_color) {
    draw_dc(renderer, rendition, count, points, Colorized_Kind{colors, single_color});
}

void ZR_Standard_Draw_DCI_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                             ZK_DCI_Point const* points, ZK_RGB32 const* colors, bool single_color) {
    draw_dci(renderer, rendition, count, points, Colorized_Kind{colors, single_color});
}

// `colors` must hold `count` entries, one for each point.
void ZR_Standard_Draw_DC_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                          ZK_Point const* points, ZK_RGB32 const* colors) {
    draw_dc(renderer, rendition, count, points, Gouraud_Kind{colors});
}

void ZR_Standard_Draw_DCI_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                           ZK_DCI_Point const* points, ZK_RGB32 const* colors) {
    draw_dci(renderer, rendition, count, points, Gouraud_Kind{colors});
}

// `normals` must hold `count` entries; `colors`, `positions` and `w` may each be null, and hold
// one entry for each point when given.
void ZR_Standard_Draw_DC_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                        ZK_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                        ZK_Point const* positions, float const* w) {
    draw_dc(renderer, rendition, count, points, Phong_Kind{normals, colors, positions, w});
}

void ZR_Standard_Draw_DCI_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                         ZK_DCI_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                         ZK_Point const* positions, float const* w) {
    draw_dci(renderer, rendition, count, points, Phong_Kind{normals, colors, positions, w});
}
