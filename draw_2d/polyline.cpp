/*
 * Turns a polyline into pieces that fit the window. A float routine first offers the line to
 * route_polyline, with an expander as callback, and stops if that returns true; otherwise
 * guard_band_walk rounds it and sends pieces to the 2DI action. The integer routines make the same
 * offer, then window_walk splits the line between the DCI action and the clipped line. Both walks
 * are templates: a small struct passed by the routine decides which action is called and which
 * colours go along. The double routines make no offer, and the float and double Phong routines
 * round their points without cutting.
 */
#include "draw_2d/line_expansion.h"
#include "raster/thin_line.h"

#include <zorvi/draw_2d/clipped_line.h>
#include <zorvi/math/device_space.h>
#include <zorvi/raster/clip_code.h>
#include <zorvi/raster/segment_preclip.h>
#include <zorvi/render/standard_routines.h>

#include <algorithm>

// Thin polylines whose points may lie beyond the window. The float and double kinds cut their polyline at the guard
// band, round what is left and hand the pieces to the integer action of their kind; the integer kind cuts at the
// window, passing runs of inside points on whole and drawing each crossing segment through the clipped 2D line.

namespace {

using namespace zorvi::detail;
using Id = ZK_Action_Id;

// A power of two, which float holds exactly, and half the reach of an int, so points cut to the
// band round to values that fit an int with room left.
constexpr int guard = 1 << 30;
constexpr ZK_Int_Rectangle guard_band{-guard, guard, -guard, guard};
constexpr ZK_Clip_Code any_side = ZK_Clip::left | ZK_Clip::top | ZK_Clip::right | ZK_Clip::bottom;

void round_points(ZK_Point const* points, int count, ZK_DCI_Point* out) { ZR_Round_Points_To_DCI(points, count, out); }
void round_points(ZK_Point_D const* points, int count, ZK_DCI_Point* out) {
    ZR_Round_Points_D_To_DCI(points, count, out);
}

// What travels along the guard-band walk beside the points: nothing (plain), a colour per segment chosen by the
// piece's first segment (colorized), or a colour per point, cut with the points (Gouraud).
struct Plain_Pieces {
    // Null tells guard_band_walk that no colours are cut along with the points; all three piece
    // types carry this name so the walk can read it from each.
    static constexpr ZK_RGB32 const* point_colors = nullptr;
    void send(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int n, ZK_DCI_Point const* points,
              ZK_RGB32 const*, int) const {
        r->call<Id::draw_2di_polyline>(rendition, n, points);
    }
};

struct Colorized_Pieces {
    static constexpr ZK_RGB32 const* point_colors = nullptr;
    ZK_RGB32 const* colors;
    bool single_color;
    void send(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int n, ZK_DCI_Point const* points,
              ZK_RGB32 const*, int first_segment) const {
        // Cut points add no segments of their own, so a piece's first segment picks the colour: a
        // piece that starts on segment 3 reads from colors + 3, and its later segments follow in
        // step.
        ZK_RGB32 const* first = single_color ? colors : colors + first_segment;
        r->call<Id::draw_2di_colorized_polyline>(rendition, n, points, first, single_color);
    }
};

struct Gouraud_Pieces {
    ZK_RGB32 const* point_colors;
    void send(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int n, ZK_DCI_Point const* points,
              ZK_RGB32 const* colors, int) const {
        // Uses the colours handed in, not point_colors: for a cut piece they are the piece's own
        // list, with a colour at each cut.
        r->call<Id::draw_2di_gouraud_polyline>(rendition, n, points, colors);
    }
};

// The walk over runs of points inside the guard band: each run gains the point where its segment enters and the one
// where it leaves, and a segment with both ends outside is cut at both.
template <class Real, class Pieces>
void guard_band_walk(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int n, ZK_Point_Of<Real> const* points,
                     Pieces const& pieces) {
    // One code more than there are points, for the end marker; max keeps a negative count from
    // giving a negative size.
    ZK_Scratch_Array<ZK_Clip_Code, 65> codes(std::max(n, 0) + 1);
    int const inside = ZR_Clip(guard_band, n, points, codes.data());
    ZK_RGB32 const* colors = pieces.point_colors;
    if (inside == n) {
        ZK_Local_Point_Buffer<ZK_DCI_Point> rounded(n);
        round_points(points, n, rounded.data());
        pieces.send(r, rendition, n, rounded.data(), colors, 0);
        return;
    }
    if (inside == 0)
        return;
    // Must be nonzero: run_end has no bounds test and stops at n only because of this code.
    codes[n] = ZK_Clip::end_marker;
    auto outside = [&](int i) { return (codes[i] & any_side) != 0; };
    // n points are enough: a run that needs a cut at both ends leaves at least one point outside
    // on each side, so its k - j points plus two cuts are at most n.
    ZK_Local_Point_Buffer<ZK_DCI_Point> piece(n);
    ZK_Scratch_Array<ZK_RGB32, 64> piece_colors(colors ? n : 0);
    // Rounds points from..to-1 into the piece from `at` on, with their colours.
    auto take = [&](int from, int to, int at) {
        round_points(points + from, to - from, piece.data() + at);
        if (colors)
            std::copy(colors + from, colors + to, piece_colors.data() + at);
    };
    auto color_in = [&](int i) { return colors ? colors + i : nullptr; };
    auto color_out = [&](int at) { return colors ? piece_colors.data() + at : nullptr; };
    auto send = [&](int count, int first_segment) {
        pieces.send(r, rendition, count, piece.data(), colors ? piece_colors.data() : nullptr, first_segment);
    };
    // First index at or after `from` that is not inside, or n if the line ends inside.
    auto run_end = [&](int from) {
        int k = from;
        while (codes[k] == 0)
            ++k;
        return k;
    };

    int i = 0;
    // A line that starts inside has no entry cut. With points 0..2 inside and 3 outside, k is 3:
    // the three points fill slots 0..2, the cut on segment 2-3 fills slot 3 and four points go
    // out.
    if (!outside(0)) {
        int const k = run_end(0);
        take(0, k, 0);
        ZR_Preclip_Tail(codes[k], guard_band, points + k - 1, &piece[k], color_in(k - 1), color_out(k));
        send(k + 1, 0);
        i = k;
    }
    // Point i is outside whenever the loop starts over: either point 0 was, or i was set to the k
    // that ended a run.
    for (;;) {
        for (; i + 1 < n && outside(i + 1); ++i) {
            // A side bit shared by both ends puts the whole segment beyond that side.
            if ((codes[i] & codes[i + 1]) != 0)
                continue;
            ZK_Clip_Code const ends[2] = {codes[i], codes[i + 1]};
            // Ends beyond different sides do not prove a crossing, since a segment can pass a
            // corner of the band; the return value decides whether there is a piece to send.
            if (ZR_Preclip_Ends(ends, guard_band, points + i, piece.data(), color_in(i), color_out(0)))
                send(2, i);
        }
        if (i + 1 >= n)
            return;
        // Point j is the first one inside again: the entry cut on segment i takes slot 0 and the
        // run follows from slot 1.
        int const j = i + 1;
        ZR_Preclip_Head(codes[i], guard_band, points + i, &piece[0], color_in(i), color_out(0));
        int const k = run_end(j);
        take(j, k, 1);
        if (k == n) {
            send(k - j + 1, i);
            return;
        }
        // With 3 outside, 4 and 5 inside and 6 outside, j is 4 and k is 6: the exit cut takes slot
        // 3, four points go out as a piece that starts on segment 3, and the walk goes on from 6.
        ZR_Preclip_Tail(codes[k], guard_band, points + k - 1, &piece[k - j + 1], color_in(k - 1), color_out(k - j + 1));
        send(k - j + 2, i);
        i = k;
    }
}

// What the window walk hands on: a run of inside points from `s` to the DCI action, and a crossing segment to the
// clipped 2D line with the colours of its ends.
struct Plain_Run {
    void run(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* p, int) const {
        r->call<Id::draw_dci_polyline>(rendition, count, p);
    }
    void cross(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, ZK_DCI_Point const* p, int) const {
        ZR_Draw_Clipped_2D_Line(r, rendition, p, p + 1, nullptr, nullptr, false);
    }
};

struct Colorized_Run {
    ZK_RGB32 const* colors;
    bool single_color;
    // A run that begins at point s has segment s as its first, so the same index serves runs and
    // single segments.
    ZK_RGB32 const* color_of(int segment) const { return single_color ? colors : colors + segment; }
    void run(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* p, int s) const {
        r->call<Id::draw_dci_colorized_polyline>(rendition, count, p, color_of(s), single_color);
    }
    void cross(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, ZK_DCI_Point const* p, int i) const {
        ZR_Draw_Clipped_2D_Line(r, rendition, p, p + 1, color_of(i), color_of(i), false);
    }
};

// Colours go by point: a run from s starts at colors + s, and segment i takes colours i and i + 1.
struct Gouraud_Run {
    ZK_RGB32 const* colors;
    void run(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* p, int s) const {
        r->call<Id::draw_dci_gouraud_polyline>(rendition, count, p, colors + s);
    }
    void cross(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, ZK_DCI_Point const* p, int i) const {
        ZR_Draw_Clipped_2D_Line(r, rendition, p, p + 1, colors + i, colors + i + 1, false);
    }
};

// Each list has one entry per point and is moved on by the run's start. Colours, positions and w
// may be null and then stay null; normals are offset without a test, so they must be present.
struct Phong_Run {
    ZK_Vector const* normals;
    ZK_RGB32 const* colors;
    ZK_Point const* positions;
    float const* w;
    void run(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* p, int s) const {
        r->call<Id::draw_dci_phong_polyline>(rendition, count, p, normals + s, colors ? colors + s : nullptr,
                                             positions ? positions + s : nullptr, w ? w + s : nullptr);
    }
    // The clipped line gets the end colours only; normals, positions and w are not passed on.
    void cross(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, ZK_DCI_Point const* p, int i) const {
        ZR_Draw_Clipped_2D_Line(r, rendition, p, p + 1, colors ? colors + i : nullptr,
                                colors ? colors + i + 1 : nullptr, false);
    }
};

template <class Runs>
void window_walk(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int n, ZK_DCI_Point const* points,
                 Runs const& runs) {
    if (n < 2)
        return;
    ZK_Scratch_Array<ZK_Clip_Code, 64> codes(n);
    int const inside = ZR_Clip(rendition->net()->transform->hard_clip, n, points, codes.data());
    if (inside == n) {
        runs.run(r, rendition, n, points, 0);
        return;
    }
    if (inside == 0)
        return;
    // Traced with points 0..2 inside, 3 and 4 beyond the right side and 5 inside: a run of three
    // points, segment 2-3 as a crossing, 3-4 passed over, 4-5 as a crossing.
    for (int i = 0; i + 1 < n;) {
        if ((codes[i] & codes[i + 1]) != 0) {
            ++i;
        } else if (codes[i] != 0 || codes[i + 1] != 0) {
            runs.cross(r, rendition, points + i, i);
            ++i;
        } else {
            int e = i + 1;
            while (e + 1 < n && codes[e + 1] == 0)
                ++e;
            runs.run(r, rendition, e - i + 1, points + i, i);
            // The run's last point also begins the next segment, so the walk resumes at e, not
            // after it.
            i = e;
        }
    }
}

// No points are added or dropped, so the normals, colours, positions and w still match the rounded
// points one to one.
template <class Point>
void round_phong(ZK_Renderer_Data const* r, ZK_Rendition const* rendition, int n, Point const* points,
                 ZK_Vector const* normals, ZK_RGB32 const* colors, ZK_Point const* positions, float const* w) {
    ZK_Local_Point_Buffer<ZK_DCI_Point> rounded(n);
    round_points(points, n, rounded.data());
    r->call<Id::draw_2di_phong_polyline>(rendition, n, rounded.data(), normals, colors, positions, w);
}

} // namespace

void ZR_Standard_Draw_2D_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                  ZK_Point const* points) {
    if (route_polyline(renderer, rendition, count, points, nullptr, ZK_Shape_Color::plain, nullptr, nullptr,
                       [&] { ZR_Expand_2D_Polyline(renderer, rendition, count, points); }))
        return;
    guard_band_walk(renderer, rendition, count, points, Plain_Pieces{});
}

void ZR_Standard_Draw_2DD_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                   ZK_Point_D const* points) {
    // A wide or patterned line can still be routed later, piece by piece, when the integer routine
    // below serves draw_2di_polyline.
    guard_band_walk(renderer, rendition, count, points, Plain_Pieces{});
}

void ZR_Standard_Draw_2DI_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                   ZK_DCI_Point const* points) {
    // Fewer than two points make no segment; leaving here keeps them from route_polyline and its
    // expander as well.
    if (count < 2)
        return;
    if (route_polyline(renderer, rendition, count, points, nullptr, ZK_Shape_Color::plain, nullptr, nullptr,
                       [&] { ZR_Expand_2DI_Polyline(renderer, rendition, count, points); }))
        return;
    window_walk(renderer, rendition, count, points, Plain_Run{});
}

void ZR_Standard_Draw_2D_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                            ZK_Point const* points, ZK_RGB32 const* colors, bool single_color) {
    // per_item goes with one colour per segment, the layout Colorized_Run reads.
    ZK_Shape_Color const mode = single_color ? ZK_Shape_Color::single : ZK_Shape_Color::per_item;
    if (route_polyline(renderer, rendition, count, points, colors, mode, nullptr, nullptr, [&] {
            ZR_Expand_2D_Colorized_Polyline(renderer, rendition, count, points, colors, single_color);
        }))
        return;
    guard_band_walk(renderer, rendition, count, points, Colorized_Pieces{colors, single_color});
}

void ZR_Standard_Draw_2DD_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                             ZK_Point_D const* points, ZK_RGB32 const* colors, bool single_color) {
    guard_band_walk(renderer, rendition, count, points, Colorized_Pieces{colors, single_color});
}

void ZR_Standard_Draw_2DI_Colorized_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                             ZK_DCI_Point const* points, ZK_RGB32 const* colors, bool single_color) {
    ZK_Shape_Color const mode = single_color ? ZK_Shape_Color::single : ZK_Shape_Color::per_item;
    if (route_polyline(renderer, rendition, count, points, colors, mode, nullptr, nullptr, [&] {
            ZR_Expand_2DI_Colorized_Polyline(renderer, rendition, count, points, colors, single_color);
        }))
        return;
    window_walk(renderer, rendition, count, points, Colorized_Run{colors, single_color});
}

void ZR_Standard_Draw_2D_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                          ZK_Point const* points, ZK_RGB32 const* colors) {
    if (route_polyline(renderer, rendition, count, points, colors, ZK_Shape_Color::per_vertex, nullptr, nullptr,
                       [&] { ZR_Expand_2D_Gouraud_Polyline(renderer, rendition, count, points, colors); }))
        return;
    guard_band_walk(renderer, rendition, count, points, Gouraud_Pieces{colors});
}

void ZR_Standard_Draw_2DD_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                           ZK_Point_D const* points, ZK_RGB32 const* colors) {
    guard_band_walk(renderer, rendition, count, points, Gouraud_Pieces{colors});
}

void ZR_Standard_Draw_2DI_Gouraud_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                           ZK_DCI_Point const* points, ZK_RGB32 const* colors) {
    if (route_polyline(renderer, rendition, count, points, colors, ZK_Shape_Color::per_vertex, nullptr, nullptr,
                       [&] { ZR_Expand_2DI_Gouraud_Polyline(renderer, rendition, count, points, colors); }))
        return;
    window_walk(renderer, rendition, count, points, Gouraud_Run{colors});
}

void ZR_Standard_Draw_2D_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                        ZK_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                        ZK_Point const* positions, float const* w) {
    // w comes before the normals in this call, and positions reach the expander only through the
    // lambda.
    if (route_polyline(renderer, rendition, count, points, colors, ZK_Shape_Color::with_normals, w, normals, [&] {
            ZR_Expand_2D_Phong_Polyline(renderer, rendition, count, points, normals, colors, positions, w);
        }))
        return;
    round_phong(renderer, rendition, count, points, normals, colors, positions, w);
}

// The integer routine can take the null positions passed on here, since Phong_Run tests them
// before offsetting.
void ZR_Standard_Draw_2DD_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                         ZK_Point_D const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                         ZK_Point_D const*, float const* w) {
    // Its world points are doubles, which the integer action does not take.
    round_phong(renderer, rendition, count, points, normals, colors, nullptr, w);
}

void ZR_Standard_Draw_2DI_Phong_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                         ZK_DCI_Point const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                                         ZK_Point const* positions, float const* w) {
    if (route_polyline(renderer, rendition, count, points, colors, ZK_Shape_Color::with_normals, w, normals, [&] {
            ZR_Expand_2DI_Phong_Polyline(renderer, rendition, count, points, normals, colors, positions, w);
        }))
        return;
    window_walk(renderer, rendition, count, points, Phong_Run{normals, colors, positions, w});
}
