/*
 * Chooses, for dots, ellipses and elliptical arcs, between a direct device-level action and
 * tessellation, once for float coordinates and once for integer ones. The choice rests on a box
 * around the whole shape compared with the hard clip rectangle; dots are tested by themselves and
 * dropped when outside. The direct route gets angles rounded to float, while the tessellators get
 * the full doubles. Integer shapes whose box does not fit in an int change over to the float
 * tessellators.
 */
#include "draw_dc/ellipse_tessellation.h"

#include <zorvi/draw_2d/ellipse.h>
#include <zorvi/raster/triangle_clip.h>
#include <zorvi/render/standard_routines.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

// A dot, ellipse or arc that lies wholly in the window goes to the device level as it is; any other ellipse or arc
// is tessellated into integer points for the 2DI polygon and polyline actions, which clip it.

namespace {

using namespace zorvi::detail;
using Id = ZK_Action_Id;

// The action ids that the tessellation templates take as a parameter. The polygon and polyline ids
// are integer actions even for float input.
struct Level_2D {
    static constexpr Id dot = Id::draw_2d_dot;
    static constexpr Id polygon = Id::draw_2di_polygon;
    static constexpr Id polyline = Id::draw_2di_polyline;
    static constexpr Id colorized_polyline = Id::draw_2di_colorized_polyline;
    static constexpr bool clips_arcs = false;
};

// Differs from the float level in the dot action alone; the other constants are inherited.
struct Level_2DI : Level_2D {
    static constexpr Id dot = Id::draw_2di_dot;
};

double narrowed(double angle) { return static_cast<double>(static_cast<float>(angle)); }

bool finite(ZK_Point const& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

template <class Number> struct Box { Number left, right, bottom, top; };

// The box that holds the whole ellipse, sector or arc, whatever the signs of its radii: axis-aligned without a
// rotation, else the square of the larger radius.
template <class Number> Box<Number> ellipse_box(Number cx, Number cy, Number rx, Number ry, double rotation) {
    // Radii of 10 and -4 give half sizes of 10 and 4 without a rotation and 10 and 10 with one.
    // Start and end angles play no part, so a short arc inside the window is still tessellated
    // when its full ellipse reaches out.
    Number const x = rx < 0 ? -rx : rx;
    Number const y = ry < 0 ? -ry : ry;
    Number const half_x = rotation == 0 ? x : std::max(x, y);
    Number const half_y = rotation == 0 ? y : std::max(x, y);
    return {cx - half_x, cx + half_x, cy - half_y, cy + half_y};
}

// Inside the window shrunk by half a pixel; a box that is not a number is outside.
bool inside_shrunk(ZK_Rendition const& rendition, ZK_Point const& center, ZK_Point const& radii, double rotation) {
    ZK_Int_Rectangle const& w = rendition->transform->hard_clip;
    // With a window from 0 to 100 the box must lie between 0.5 and 99.5: a centre at 50 passes
    // with a radius of 49.5 and fails with 50.
    Box<float> const box = ellipse_box(center.x, center.y, radii.x, radii.y, rotation);
    return static_cast<float>(w.left) + 0.5F <= box.left && box.right <= static_cast<float>(w.right) - 0.5F &&
           static_cast<float>(w.bottom) + 0.5F <= box.bottom && box.top <= static_cast<float>(w.top) - 0.5F;
}

// The third value means that at least one side of the box cannot be held in an int, wherever the
// window lies.
enum class Integer_Box { inside, outside, beyond_integers };

Integer_Box place_integer_box(ZK_Rendition const& rendition, ZK_DCI_Point const& center, ZK_DCI_Point const& radii,
                              double rotation) {
    // The sums are done in 64 bits because they can pass the int range: a centre at 2,000,000,000
    // with a radius of 200,000,000 ends at 2,200,000,000, above the int limit of 2,147,483,647.
    Box<std::int64_t> const box = ellipse_box<std::int64_t>(center.x, center.y, radii.x, radii.y, rotation);
    constexpr std::int64_t lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    // One test for each side is enough: the centre is itself an int, so the left side cannot be
    // too high nor the right side too low.
    if (box.left < lowest || box.right > highest || box.bottom < lowest || box.top > highest)
        return Integer_Box::beyond_integers;
    ZK_Int_Rectangle const& w = rendition->transform->hard_clip;
    // No half pixel is taken off here, unlike the float test: in a window from 0 to 100, centre 50
    // with radius 50 is inside.
    bool const inside = box.left >= w.left && box.right <= w.right && box.bottom >= w.bottom && box.top <= w.top;
    return inside ? Integer_Box::inside : Integer_Box::outside;
}

// Exact up to 16,777,216 in size; larger values go to a nearby float, so 2,000,000,001 becomes
// 2,000,000,000.
ZK_Point as_float(ZK_DCI_Point const& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

} // namespace

void ZR_Standard_Draw_2D_Dot(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* point,
                             ZK_RGB32 const* color) {
    // Points on the border count as inside. The comparisons also reject infinite x and y, but z
    // has no bounds in the window and needs its own test.
    ZK_Int_Rectangle const& w = (*rendition)->transform->hard_clip;
    // Written so that a coordinate that is not a number drops the dot.
    bool const inside = point->x >= static_cast<float>(w.left) && point->x <= static_cast<float>(w.right) &&
                        point->y >= static_cast<float>(w.bottom) && point->y <= static_cast<float>(w.top) &&
                        std::isfinite(point->z);
    if (inside)
        renderer->call<Id::draw_dc_dot>(rendition, point, color);
}

void ZR_Standard_Draw_2DI_Dot(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                              ZK_DCI_Point const* point, ZK_RGB32 const* color) {
    ZK_Int_Rectangle const& w = (*rendition)->transform->hard_clip;
    // Integers have no infinite or undefined values, so four comparisons settle it; z is passed on
    // untested.
    if (point->x >= w.left && point->x <= w.right && point->y >= w.bottom && point->y <= w.top)
        renderer->call<Id::draw_dci_dot>(rendition, point, color);
}

// Does not test the box, so a direct call tessellates even an ellipse that lies wholly inside the
// window. The standard routines below use it as their second route.
void ZR_Tessellate_2D_Ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* center,
                              ZK_Point const* radii, double start, double end, double rotation, ZK_RGB32 const* color) {
    tessellate_ellipse<Level_2D>(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Tessellate_2DI_Ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                               ZK_DCI_Point const* center, ZK_DCI_Point const* radii, double start, double end,
                               double rotation, ZK_RGB32 const* color) {
    tessellate_ellipse<Level_2DI>(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Tessellate_2D_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                     ZK_Point const* center, ZK_Point const* radii, double start, double end,
                                     double rotation, ZK_RGB32 const* color) {
    tessellate_arc<Level_2D>(renderer, rendition, center, radii, start, end, rotation, color);
}

// The integer points go to the template as they are; only the level type sets this call apart from
// the float one.
void ZR_Tessellate_2DI_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                      ZK_DCI_Point const* center, ZK_DCI_Point const* radii, double start, double end,
                                      double rotation, ZK_RGB32 const* color) {
    tessellate_arc<Level_2DI>(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Standard_Draw_2D_Ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                 ZK_Point const* center, ZK_Point const* radii, double start, double end,
                                 double rotation, ZK_RGB32 const* color) {
    // The box test looks at x and y alone, so finite() is what keeps a bad z away from the device
    // action. Shapes that fail either test go to the tessellator with their angles unrounded.
    if (finite(*center) && finite(*radii) && inside_shrunk(*rendition, *center, *radii, rotation))
        renderer->call<Id::draw_dc_ellipse>(rendition, center, radii, narrowed(start), narrowed(end),
                                            narrowed(rotation), color);
    else
        ZR_Tessellate_2D_Ellipse(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Standard_Draw_2D_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                        ZK_Point const* center, ZK_Point const* radii, double start, double end,
                                        double rotation, ZK_RGB32 const* color) {
    // The same test as for the ellipse, but the direct route runs through a helper function that
    // takes the angles as float, not through an action call on the renderer.
    if (finite(*center) && finite(*radii) && inside_shrunk(*rendition, *center, *radii, rotation))
        ZR_Call_Draw_DC_Elliptical_Arc(renderer, rendition, center, radii, static_cast<float>(start),
                                       static_cast<float>(end), static_cast<float>(rotation), color);
    else
        ZR_Tessellate_2D_Elliptical_Arc(renderer, rendition, center, radii, start, end, rotation, color);
}

void ZR_Standard_Draw_2DI_Ellipse(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                  ZK_DCI_Point const* center, ZK_DCI_Point const* radii, double start, double end,
                                  double rotation, ZK_RGB32 const* color) {
    // Each of the three placements returns from its own case, so a new value in Integer_Box needs
    // a case here and in the arc routine below.
    switch (place_integer_box(*rendition, *center, *radii, rotation)) {
    case Integer_Box::beyond_integers: {
        // Integer positions on such an outline could overflow, so the shape is handed over in
        // floats, at the price of the rounding in as_float. The two copies are locals and last
        // only for this call.
        ZK_Point const c = as_float(*center), r = as_float(*radii);
        return ZR_Tessellate_2D_Ellipse(renderer, rendition, &c, &r, start, end, rotation, color);
    }
    case Integer_Box::inside:
        return renderer->call<Id::draw_dci_ellipse>(rendition, center, radii, narrowed(start), narrowed(end),
                                                    narrowed(rotation), color);
    // Also covers a box that lies completely off the window: nothing is dropped at this point, and
    // the tessellated pieces are left to the clipping of the 2DI actions.
    case Integer_Box::outside:
        return ZR_Tessellate_2DI_Ellipse(renderer, rendition, center, radii, start, end, rotation, color);
    }
}

void ZR_Standard_Draw_2DI_Elliptical_Arc(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                         ZK_DCI_Point const* center, ZK_DCI_Point const* radii, double start,
                                         double end, double rotation, ZK_RGB32 const* color) {
    // Takes the same three routes as the integer ellipse, with the arc versions of the
    // tessellators.
    switch (place_integer_box(*rendition, *center, *radii, rotation)) {
    case Integer_Box::beyond_integers: {
        ZK_Point const c = as_float(*center), r = as_float(*radii);
        return ZR_Tessellate_2D_Elliptical_Arc(renderer, rendition, &c, &r, start, end, rotation, color);
    }
    case Integer_Box::inside:
        // The integer arc has a device action of its own and calls it directly, with angles
        // rounded by narrowed().
        return renderer->call<Id::draw_dci_elliptical_arc>(rendition, center, radii, narrowed(start), narrowed(end),
                                                           narrowed(rotation), color);
    case Integer_Box::outside:
        return ZR_Tessellate_2DI_Elliptical_Arc(renderer, rendition, center, radii, start, end, rotation, color);
    }
}
