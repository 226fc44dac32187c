/*
 * Fills polygons and triangle strips by stroking them with a pen, in the face pattern of the
 * rendition. The float entry points round their points and hand over to the integer ones, which
 * share one fill routine. That routine draws with a thin, solid copy of the rendition: line
 * patterns go to the hatching functions, while a solid area is covered by pen strokes and then
 * outlined by a callback that knows the shape's boundary.
 */
#include <zorvi/core/scratch_array.h>
#include <zorvi/math/numeric.h>
#include <zorvi/raster/pen_fill.h>
#include <zorvi/raster/pen_hatch.h>
#include <zorvi/render/pattern.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>

#include <algorithm>
#include <cstdint>

namespace {

using Code = ZK_Face_Pattern_Code;

// The line patterns of the face record, stroked instead of painted.
constexpr ZK_Face_Pattern small_squares = Code::first_line; // 65
constexpr ZK_Face_Pattern grid = Code::first_line + 1;      // 66
constexpr ZK_Face_Pattern diagonal_cross = Code::first_line + 2;
constexpr ZK_Face_Pattern horizontal_lines = Code::first_line + 3;
constexpr ZK_Face_Pattern rising_lines = Code::first_line + 4;  // x + y constant
constexpr ZK_Face_Pattern falling_lines = Code::first_line + 5; // y - x constant
constexpr ZK_Face_Pattern large_squares = Code::first_line + 6;
constexpr ZK_Face_Pattern vertical_lines = Code::last_line; // 72

constexpr int triangle = 3;
constexpr int quadrilateral = 4;
constexpr int pattern_solid = 0; // the line pattern code of a solid line

// A copy of the rendition whose lines are thin and solid; the caller's records stay as they are.
ZK_Rendition thin_lines(ZK_Rendition const& rendition) {
    ZK_Rendition plain = rendition;
    // Each setting is changed only where it differs, so a rendition that is already thin and solid
    // is returned as a plain copy.
    if (plain->line->pattern != pattern_solid)
        plain.set_line_pattern(pattern_solid);
    if (plain->line->weight != 0)
        plain.modify_line().weight = 0;
    return plain;
}

// Multiplies in 64 bits, since a product such as 100000 * 100000 does not fit an int.
int saturated_product(int a, int b) { return zorvi::detail::saturate(std::int64_t{a} * b); }

// The strokes of every pattern but solid. The square patterns draw, at every point (i S, j S), the four sides of a
// square of side D.
void stroke_pattern(ZK_Renderer_Data const* renderer, ZK_Rendition const* plain, ZK_Face_Pattern pattern, int count,
                    ZK_DCI_Point const* points, int pen, int spacing, bool polygon) {
    int const s = saturated_product(pen, spacing);
    // Each pass draws one side of the squares. The dashes start at the multiples of s along a
    // line, and the phase moves the lines themselves, so phase 0 gives one side and phase `side`
    // the side opposite.
    auto squares = [&](int side) {
        ZR_Pen_Hatch_Horizontal_Dashes(renderer, plain, count, points, s, side, 0, polygon);
        ZR_Pen_Hatch_Horizontal_Dashes(renderer, plain, count, points, s, side, side, polygon);
        ZR_Pen_Hatch_Vertical_Dashes(renderer, plain, count, points, s, side, 0, polygon);
        ZR_Pen_Hatch_Vertical_Dashes(renderer, plain, count, points, s, side, side, polygon);
    };
    switch (pattern) {
    // The side is a third of the spacing, rounded up, in pen widths: spacing 4 gives (4 + 2) / 3 =
    // 2, so a pen of 3 draws sides of 6 at a period of 12. Since spacing is at least 1, the side
    // is never 0.
    case small_squares: squares(saturated_product(pen, (spacing + 2) / 3)); return;
    case grid:
        // Joining is off, so the strokes stay separate lines with no connections along the edge of
        // the area.
        ZR_Pen_Hatch_Horizontal(renderer, plain, count, points, s, false, polygon);
        ZR_Pen_Hatch_Vertical(renderer, plain, count, points, s, false, polygon);
        return;
    case diagonal_cross:
        ZR_Pen_Hatch_X_Plus_Y(renderer, plain, count, points, s, polygon);
        ZR_Pen_Hatch_Y_Minus_X(renderer, plain, count, points, s, polygon);
        return;
    case horizontal_lines: ZR_Pen_Hatch_Horizontal(renderer, plain, count, points, s, false, polygon); return;
    case rising_lines: ZR_Pen_Hatch_X_Plus_Y(renderer, plain, count, points, s, polygon); return;
    case falling_lines: ZR_Pen_Hatch_Y_Minus_X(renderer, plain, count, points, s, polygon); return;
    case large_squares: squares(pen); return;
    case vertical_lines: ZR_Pen_Hatch_Vertical(renderer, plain, count, points, s, false, polygon); return;
    default: return;
    }
}

// A face pattern outside this range draws nothing at all here, not even an outline.
bool strokes_pattern(ZK_Face_Pattern pattern) { return pattern >= Code::solid && pattern <= Code::last_line; }

void solid_hatch(ZK_Renderer_Data const* renderer, ZK_Rendition const* plain, int count, ZK_DCI_Point const* points,
                 int pen, bool horizontal, bool polygon) {
    // The pen width is the spacing, so neighbouring strokes lie one pen apart. Joining links them
    // into long polylines where their runs overlap.
    if (horizontal)
        ZR_Pen_Hatch_Horizontal(renderer, plain, count, points, pen, true, polygon);
    else
        ZR_Pen_Hatch_Vertical(renderer, plain, count, points, pen, true, polygon);
}

// The strokes of an area in the rendition's face pattern and, for the solid pattern, the outline that `outline`
// draws. A polygon of four points is filled as a quadrilateral; a strip never is.
template <class Outline>
void fill(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* p,
          int pen_width, int spacing, bool horizontal, bool polygon, Outline outline) {
    ZK_Face_Pattern const pattern = (*rendition)->face->pattern;
    if (!strokes_pattern(pattern))
        return;
    // A width of 0 or less counts as 1; the spacing passed on would otherwise be 0 or negative.
    int const pen = std::max(pen_width, 1);
    ZK_Rendition const plain = thin_lines(*rendition);
    // The patterns get strokes only; the outline belongs to the solid fill.
    if (pattern != Code::solid) {
        stroke_pattern(renderer, &plain, pattern, count, p, pen, std::max(spacing, 1), polygon);
        return;
    }
    // Three points are the same single triangle as a polygon or as a strip. Four points of a strip
    // zigzag between its two sides, so they are not in the order of a quadrilateral's corners and
    // go to the hatching.
    if (count == triangle)
        ZR_Pen_Fill_Triangle(renderer, &plain, p[0], p[1], p[2], pen);
    else if (polygon && count == quadrilateral)
        ZR_Pen_Fill_Quadrilateral(renderer, &plain, p[0], p[1], p[2], p[3], pen);
    else
        solid_hatch(renderer, &plain, count, p, pen, horizontal, polygon);
    // Drawn after the strokes. With one or two points the hatching draws nothing, and the outline
    // is all that appears.
    outline(plain);
}

} // namespace

void ZR_Fill_2DI_Polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                         ZK_DCI_Point const* points, int pen_width, int spacing, bool horizontal, bool shrink) {
    if (count < 1 || !points)
        return;
    // Integer division: a pen of 5 gives 2, and a pen of 1 gives 0, which makes shrinking
    // pointless and skips it below.
    int const half_pen = std::max(pen_width, 1) / 2;
    // The points to fill, closed by the first point again for the outline.
    ZK_Scratch_Array<ZK_DCI_Point, 65> closed(std::int64_t{count} + 1);
    if (shrink && half_pen >= 1) {
        // Shrinking works in place on float points, so the caller's integer points are converted
        // first and rounded back afterwards.
        ZK_Scratch_Array<ZK_Point> moved(count);
        for (int i = 0; i < count; ++i)
            moved[i] = {static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                        static_cast<float>(points[i].z)};
        ZR_Shrink_DC_Polygon(count, moved.data(), half_pen);
        ZR_Round_Points_To_DCI(moved.data(), count, closed.data());
    } else {
        std::copy_n(points, count, closed.data());
    }
    // Set only now, so that the closing point equals the first point as moved and rounded. The
    // fill still gets `count` points; only the outline uses the extra one.
    closed[count] = closed[0];
    fill(renderer, rendition, count, closed.data(), pen_width, spacing, horizontal, true,
         [&](ZK_Rendition const& plain) {
             renderer->call<ZK_Action_Id::draw_2di_polyline>(&plain, count + 1, closed.data());
         });
}

void ZR_Fill_2D_Polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                        ZK_Point const* points, int pen_width, int spacing, bool horizontal, bool shrink) {
    if (count < 1 || !points)
        return;
    int const half_pen = std::max(pen_width, 1) / 2;
    ZK_Scratch_Array<ZK_DCI_Point> rounded(count);
    // Shrinks the exact points before rounding. The integer function is then called with shrink
    // off, or the area would lose half a pen twice.
    if (shrink && half_pen >= 1) {
        ZK_Scratch_Array<ZK_Point> moved(count);
        std::copy_n(points, count, moved.data());
        ZR_Shrink_DC_Polygon(count, moved.data(), half_pen);
        ZR_Round_Points_To_DCI(moved.data(), count, rounded.data());
    } else {
        ZR_Round_Points_To_DCI(points, count, rounded.data());
    }
    ZR_Fill_2DI_Polygon(renderer, rendition, count, rounded.data(), pen_width, spacing, horizontal, false);
}

// The outline of a strip runs along its boundary: the even points forward, then the odd points back.
void ZR_Fill_2DI_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                              ZK_DCI_Point const* points, int pen_width, int spacing, bool horizontal) {
    if (count < 1 || !points)
        return;
    fill(renderer, rendition, count, points, pen_width, spacing, horizontal, false, [&](ZK_Rendition const& plain) {
        // Each point appears once and the first again at the end, which makes count + 1.
        ZK_Scratch_Array<ZK_DCI_Point, 65> outline(std::int64_t{count} + 1);
        int used = 0;
        for (int i = 0; i < count; i += 2)
            outline[used++] = points[i];
        // Starts at the last odd index. Five points give the order 0, 2, 4, 3, 1, 0 and four give
        // 0, 2, 3, 1, 0. A single point skips this loop and is drawn to itself.
        for (int i = (count - 1) % 2 == 1 ? count - 1 : count - 2; i >= 1; i -= 2)
            outline[used++] = points[i];
        outline[used++] = points[0];
        renderer->call<ZK_Action_Id::draw_2di_polyline>(&plain, used, outline.data());
    });
}

void ZR_Fill_2D_Polytriangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                             ZK_Point const* points, int pen_width, int spacing, bool horizontal) {
    if (count < 1 || !points)
        return;
    ZK_Scratch_Array<ZK_DCI_Point> rounded(count);
    ZR_Round_Points_To_DCI(points, count, rounded.data());
    ZR_Fill_2DI_Polytriangle(renderer, rendition, count, rounded.data(), pen_width, spacing, horizontal);
}
