/*
 * Covers a wide line with strokes of a narrower pen and sends them to the 2D polyline actions.
 * Both polyline entry points share one template, which hands shape patterns to their engine, codes
 * the points against a window grown by the line's width, and then walks the line wide, walks it
 * thin, or draws it as a thin solid. In the wide walk the painter passes long pieces to
 * ZR_Vector_Fill_Piece, which can also be called by itself, and draws short ones as a single
 * stroke.
 */
#include "draw_2d/grown_window.h"
#include "draw_dc/line_painters.h"
#include "draw_dc/line_walk.h"

#include <zorvi/core/scratch_array.h>
#include <zorvi/draw_2d/vector_fill.h>
#include <zorvi/render/shape_engine.h>

#include <cmath>

// A wide line walked as the 2D expanders walk it, each piece covered by pen strokes:
//
//     +-------------------------------+   the outline, half a pen inside the piece
//     |  ---------------------------> |
//     |  <--------------------------- |   strokes a pen apart, end to end
//     +-------------------------------+

namespace {

using namespace zorvi::detail;
using Id = ZK_Action_Id;

// Beyond this many strokes across a piece the pen is far too fine for the line; the band is spread over these.
constexpr int most_strokes = 4096;

// Holds the pen width and the latest direction. The direction must be set before a piece is
// painted, since both the long and the short branch take their normal from it.
struct Vector_Fill_Painter : Plain_Painter {
    int pen;
    ZK_Vector direction_{1, 0, 0};

    void direction(ZK_Vector const& d) { direction_ = d; }

    void wide_piece(bool on, float length, Edge const& s, Edge const& e) const {
        if (!on && !style.opaque_gaps)
            return;
        // A null colour leaves the piece to the plain rendition's own; a gap that must be painted
        // gets the contrast colour instead.
        ZK_RGB32 const* color = on ? nullptr : &style.contrast;
        if (length > wide_short_piece) {
            ZK_Point const ends[2] = {s.centre, e.centre};
            // The full style.width goes in, not the narrowed half_width, because the callee takes
            // the pen off itself.
            ZR_Vector_Fill_Piece(&renderer, plain, ends, &direction_, pen, style.width, true, color);
            return;
        }
        // One stroke across the line at the piece's middle.
        float const half = (style.width - static_cast<float>(pen)) * 0.5F;
        ZK_Point const m{(s.centre.x + e.centre.x) * 0.5F, (s.centre.y + e.centre.y) * 0.5F,
                         (s.centre.z + e.centre.z) * 0.5F};
        // The normal is the direction turned by a quarter. With width 10 and pen 2, half is 4, so
        // the stroke runs from 4 to -4 and the pen's own half adds 1 on each side, which makes 10.
        float const nx = -direction_.y * half, ny = direction_.x * half;
        ZK_Point const stroke[2] = {offset(m, nx, ny), offset(m, -nx, -ny)};
        outline(2, stroke, color);
    }
    // Discs of zero-length dashes are filled only.
    void disc(ZK_Point const& centre, ZK_RGB32 const*) const {
        ZK_Point const radii{style.half_width, style.half_width, 0};
        renderer.call<Id::draw_2d_ellipse>(plain, &centre, &radii, 0.0, full_turn, 0.0, nullptr);
    }
};

// Integer points keep their own action, so they are never turned into floats on this path. The
// weight is changed on a local handle because the caller's rendition is const.
template <class Point>
void thin_solid(ZK_Renderer_Data const* renderer, ZK_Rendition const& rendition, int count, Point const* points) {
    ZK_Rendition copy = rendition;
    if (copy->line->weight != 0)
        copy.modify_line().weight = 0;
    if constexpr (std::is_same_v<Point, ZK_Point>)
        renderer->call<Id::draw_2d_polyline>(&copy, count, points);
    else
        renderer->call<Id::draw_2di_polyline>(&copy, count, points);
}

template <class Point>
void vector_fill(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, Point const* points,
                 int pen) {
    // This test comes before the pen is checked, so a shape pattern is handed over whatever the
    // pen width; without an engine nothing is drawn.
    ZK_Line_Data const& line = *rendition->net()->line;
    if (line.pattern == ZK_Line_Pattern_Code::shape) {
        if (ZK_Shape_Engine_Data const* engine = line.line_shape ? line.line_shape->engine : nullptr)
            engine->draw_2d_polyline(renderer, rendition, count, points, nullptr, ZK_Shape_Color::plain, nullptr, 1,
                                     nullptr, nullptr);
        return;
    }
    if (count <= 0 || pen < 1)
        return;
    Line_Style style(*renderer, *rendition);
    // A line whose centre runs outside the clip can still reach into it. Width 10 gives a margin
    // of 60 on each side.
    int const margin = std::max(0, to_int(style.width * 6.0F));
    ZK_Int_Rectangle const& clip = rendition->net()->transform->hard_clip;
    ZK_Int_Rectangle const window = grown(clip, margin);
    ZK_Scratch_Array<ZK_Clip_Code> codes(count);
    if (ZR_Clip(window, count, points, codes.data()) == 0)
        return;
    // The codes were made against the grown window, so these bounds must be the same ones; the
    // true clip goes along separately.
    Grown_Window const grown_window{static_cast<float>(window.left),
                                    static_cast<float>(window.right),
                                    static_cast<float>(window.bottom),
                                    static_cast<float>(window.top),
                                    codes.data(),
                                    clip,
                                    wider_than(clip, margin)};
    Line_Points<Point> const line_points{points, count};
    auto const pen_width = static_cast<float>(pen);
    // A line exactly as wide as the pen takes a thin path, since no band would be left to fill.
    if (style.width > pen_width) {
        // From here half_width measures to the pen's centre, not to the line's edge: width 10 and
        // pen 2 give 4. It must be set before the painter and the walk receive the style.
        style.half_width = (style.width - pen_width) * 0.5F;
        style.scale_diagonals = false;
        ZK_Rendition const plain = plain_copy(*rendition);
        Vector_Fill_Painter painter{{{*renderer, style, &plain, nullptr, nullptr, true}}, pen};
        Wide_Walk(*renderer, plain, style, line_points, painter, grown_window).run();
    } else if (style.solid) {
        thin_solid(renderer, *rendition, count, points);
    } else {
        ZK_Rendition const thin = thin_copy(*rendition);
        Plain_Painter painter{{*renderer, style, nullptr, nullptr, &thin, true}};
        walk_thin(style, line_points, painter, grown_window);
    }
}

} // namespace

void ZR_Vector_Fill_Piece(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* ends,
                          ZK_Vector const* direction, int pen_width, float width, bool single_color,
                          ZK_RGB32 const* color) {
    // This also keeps the division by pen below from meeting zero.
    if (pen_width < 1)
        return;
    auto const pen = static_cast<float>(pen_width);
    float const band = width - pen;
    float const half = band * 0.5F;
    float const strokes = std::ceil(band / pen);
    // v is the number of steps across the band. Width 10 and pen 3 leave a band of 7, and 7/3
    // rounds up to 3, so strokes lie 2.33 apart and the pen covers the space between. The cap is
    // tested on the float, before conversion; the lower bound of 1 serves a band of zero or less.
    int const v = strokes >= most_strokes ? most_strokes : std::max(1, to_int(strokes));
    ZK_Vector const& d = *direction;
    ZK_Point const& p = ends[0];
    ZK_Point const& q = ends[1];
    // Each end is pulled in by at most half the piece, so that a short piece's ends never cross.
    float const length = (q.x - p.x) * d.x + (q.y - p.y) * d.y;
    // The direction must have unit length in x and y for this to be a distance.
    float const limit = std::max(0.0F, length * 0.5F);
    // With pen 2 and length 20 the outline starts at 1, so the pen's edge meets the piece's end,
    // and the inner strokes run from 2 to 18.
    float const outer = std::min(pen * 0.5F, limit), inner = std::min(pen, limit);
    float const nx = -d.y, ny = d.x;
    auto const at = [&](ZK_Point const& from, float along_d, float across) {
        return ZK_Point{from.x + along_d * d.x + across * nx, from.y + along_d * d.y + across * ny,
                        from.z + along_d * d.z};
    };
    // Five points close the outline and each of the v - 1 inner strokes adds two, so v = 3 fills
    // exactly 9.
    ZK_Scratch_Array<ZK_Point> points(2 * std::int64_t{v} + 3);
    int n = 0;
    points[n++] = at(p, outer, half);
    points[n++] = at(q, -outer, half);
    points[n++] = at(q, -outer, -half);
    points[n++] = at(p, outer, -half);
    points[n++] = at(p, outer, half);
    float const step = band / static_cast<float>(v);
    // Offsets 0 and v are left out because they are the outline's long sides.
    for (int k = 1; k < v; ++k) {
        float const o = half - static_cast<float>(k) * step;
        ZK_Point const a = at(p, inner, o), b = at(q, -inner, o);
        // The outline ends at p, so odd strokes start there and even ones at q. This keeps
        // everything one connected polyline with short links between strokes.
        points[n++] = k % 2 != 0 ? a : b;
        points[n++] = k % 2 != 0 ? b : a;
    }
    if (color)
        renderer->call<Id::draw_2d_colorized_polyline>(rendition, n, points.data(), color, single_color);
    else
        renderer->call<Id::draw_2d_polyline>(rendition, n, points.data());
}

void ZR_Vector_Fill_2D_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                ZK_Point const* points, int pen_width, bool) {
    vector_fill(renderer, rendition, count, points, pen_width);
}

void ZR_Vector_Fill_2DI_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                 ZK_DCI_Point const* points, int pen_width, bool) {
    vector_fill(renderer, rendition, count, points, pen_width);
}
