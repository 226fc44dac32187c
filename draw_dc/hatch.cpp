#include <zorvi/draw_dc/polygon.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/numeric.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/standard_routines.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

// A hatch is drawn as thin lines over the bounding box of the polygon, on a copy of the rendition whose complex clip
// is the polygon itself, so the line actions cut every line to the outline. The lines lie in the polygon's plane.

namespace {

using namespace zorvi::detail;
using Id = ZK_Action_Id;

constexpr float edge_on = 1e-6F;
constexpr ZK_Vector screen_normal{0, 0, 1};

struct Box {
    float left, right, bottom, top;
};

Box bounding_box(ZK_Contour_Set_Data const& region) {
    Box box{region.points[0].x, region.points[0].x, region.points[0].y, region.points[0].y};
    for (int i = 1; i < region.total_points; ++i) {
        box.left = std::min(box.left, region.points[i].x);
        box.right = std::max(box.right, region.points[i].x);
        box.bottom = std::min(box.bottom, region.points[i].y);
        box.top = std::max(box.top, region.points[i].y);
    }
    return box;
}

// Indices are held within this bound, so that one more or one fewer, or a count of them added, stays exact.
constexpr std::int64_t index_bound = std::int64_t{1} << 61;

std::int64_t bounded_index(float value) { return std::clamp(to_int<std::int64_t>(value), -index_bound, index_bound); }

// The first index below a value and the one past the last above it, as the hatch counts them.
std::int64_t first_index(float value) {
    std::int64_t const i = bounded_index(value);
    return value < 0 ? i - 1 : i;
}
std::int64_t end_index(float value) { return bounded_index(value) + 1; }

// Lines closer than a pixel, or dash periods shorter than one, cannot all be seen. Such a distance, in pattern units,
// is widened to the least whole multiple of itself that spans a pixel, so that the hatch draws every so many lines or
// periods and never more than its box has pixels across or along; one too small for a multiple spans a pixel.
float at_least_a_pixel(float distance, float unit) {
    float const pixels = std::fabs(distance * unit);
    if (!(pixels < 1))
        return distance;
    float const times = std::ceil(1 / pixels);
    return std::isfinite(times) ? distance * times : std::copysign(1 / std::fabs(unit), distance);
}

// No more indices from `first` than a distance of `reach` pixels holds at `pixels` apart, and one at each end.
std::int64_t end_within(std::int64_t first, std::int64_t end, float reach, float pixels) {
    return std::min(end, first + bounded_index(reach / std::fabs(pixels)) + 2);
}

// One family of lines as it is drawn: each line j starts at base + j offset, and t pattern units along it move by
// `along` (with the plane's depth change).
struct Line_Family {
    ZK_Point origin;
    float offset_x, offset_y;
    ZK_Point along;
    std::int64_t first_line, end_line, first_period, end_period;
    float period; // of the dashes, as drawn
};

// Where the lines of one set cross the box, in line indices (across) and in periods (along).
Line_Family line_family(ZK_Parallel_Line_Set const& set, ZK_Plane const& plane, float unit, int origin_x, int origin_y,
                        Box const& box) {
    float const cs = std::cos(set.angle), sn = std::sin(set.angle);
    float const h = cs * unit, l = sn * unit;
    float const g = at_least_a_pixel(set.spacing, unit), e = set.shift / set.spacing * g;
    Line_Family family{};
    family.period = at_least_a_pixel(set.period, unit);
    family.along = {h, l, -(plane.a * h + plane.b * l) / plane.c};
    family.offset_x = e * h - g * l;
    family.offset_y = e * l + g * h;
    family.origin = {set.origin_x * unit + static_cast<float>(origin_x),
                     set.origin_y * unit + static_cast<float>(origin_y), 0};
    float v_low = 0, v_high = 0, w_low = 0, w_high = 0;
    float const corners[4][2] = {
        {box.left, box.bottom}, {box.right, box.bottom}, {box.left, box.top}, {box.right, box.top}};
    for (int k = 0; k < 4; ++k) {
        float const rx = corners[k][0] - family.origin.x, ry = corners[k][1] - family.origin.y;
        float const across = ry * cs - rx * sn;
        float const along = ry * sn + rx * cs;
        float const v = across / (g * unit);
        float const w = (along - across * e / g) / (family.period * unit);
        v_low = k == 0 ? v : std::min(v_low, v);
        v_high = k == 0 ? v : std::max(v_high, v);
        w_low = k == 0 ? w : std::min(w_low, w);
        w_high = k == 0 ? w : std::max(w_high, w);
    }
    family.first_line = first_index(v_low);
    family.end_line = end_index(v_high);
    family.first_period = first_index(w_low);
    family.end_period = end_index(w_high);
    float const reach = std::hypot(box.right - box.left, box.top - box.bottom);
    family.end_line = end_within(family.first_line, family.end_line, reach, g * unit);
    family.end_period = end_within(family.first_period, family.end_period, reach, family.period * unit);
    return family;
}

struct Hatch_Pen {
    ZK_Renderer_Data const* renderer;
    ZK_Rendition const* rendition;
    ZK_RGB32 const* color; // null: the rendition's line colour
    bool device_level;     // every point lies in the window: the DC actions, else the 2D ones

    void line(ZK_Point const& a, ZK_Point const& b) const {
        ZK_Point const ends[2] = {a, b};
        if (device_level) {
            if (color)
                renderer->call<Id::draw_dc_colorized_polyline>(rendition, 2, ends, color, true);
            else
                renderer->call<Id::draw_dc_polyline>(rendition, 2, ends);
        } else if (color) {
            renderer->call<Id::draw_2d_colorized_polyline>(rendition, 2, ends, color, true);
        } else {
            renderer->call<Id::draw_2d_polyline>(rendition, 2, ends);
        }
    }
    void dot(ZK_Point const& p) const {
        if (device_level)
            renderer->call<Id::draw_dc_dot>(rendition, &p, color);
        else
            renderer->call<Id::draw_2d_dot>(rendition, &p, color);
    }
};

bool inside(ZK_Int_Rectangle const& clip, ZK_Point const& p) {
    return p.x >= static_cast<float>(clip.left) && p.x <= static_cast<float>(clip.right) &&
           p.y >= static_cast<float>(clip.bottom) && p.y <= static_cast<float>(clip.top);
}

void draw_family(ZK_Renderer_Data const* renderer, ZK_Rendition const& copy, ZK_RGB32 const* color,
                 ZK_Parallel_Line_Set const& set, Line_Family const& family, ZK_Plane const& plane) {
    ZK_Int_Rectangle const& clip = copy->transform->hard_clip;
    for (std::int64_t j = family.first_line; j < family.end_line; ++j) {
        float const jf = static_cast<float>(j);
        float const bx = family.origin.x + jf * family.offset_x;
        float const by = family.origin.y + jf * family.offset_y;
        ZK_Point const base{bx, by, -(plane.a * bx + plane.b * by + plane.d) / plane.c};
        auto at = [&](float t) {
            return ZK_Point{base.x + t * family.along.x, base.y + t * family.along.y, base.z + t * family.along.z};
        };
        float const first_t = static_cast<float>(family.first_period) * family.period;
        float const end_t = static_cast<float>(family.end_period) * family.period;
        if (set.dash_count <= 0) {
            Hatch_Pen{renderer, &copy, color, false}.line(at(first_t), at(end_t));
            continue;
        }
        Hatch_Pen const pen{renderer, &copy, color, inside(clip, at(first_t)) && inside(clip, at(end_t))};
        for (std::int64_t period = family.first_period; period < family.end_period; ++period) {
            float t = static_cast<float>(period) * family.period;
            for (int k = 0; k < set.dash_count; ++k) {
                float const length = set.dashes[k];
                bool const drawn = k % 2 == 0;
                if (drawn && length == 0)
                    pen.dot(at(t));
                else if (drawn)
                    pen.line(at(t), at(t + length));
                t += length;
            }
        }
    }
}

// A copy that draws solid weight-1 lines and solid fills whatever the line record keeps, so that the background fill
// never comes back here.
ZK_Rendition plain_copy(ZK_Rendition const& rendition) {
    ZK_Rendition copy = rendition;
    copy.use_plain_form(1);
    if (copy->face->pattern != ZK_Face_Pattern_Code::solid)
        copy.set_face_pattern(ZK_Face_Pattern_Code::solid);
    if (copy->misc->pattern_flags != 0)
        copy.modify_misc().pattern_flags = 0;
    return copy;
}

} // namespace

ZK_Plane ZR_Newell_Plane(int count, ZK_Point const* points) {
    if (count < 3)
        return {0, 0, 0, 0};
    ZK_Vector n{0, 0, 0};
    ZK_Point sum{0, 0, 0};
    for (int i = 0; i < count; ++i) {
        ZK_Point const& p = points[i];
        ZK_Point const& q = points[(i + 1) % count];
        n.x += (p.y + q.y) * (q.z - p.z);
        n.y += (p.z + q.z) * (q.x - p.x);
        n.z += (p.x + q.x) * (q.y - p.y);
        sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
    }
    n.normalize();
    float const inverse = 1.0F / static_cast<float>(count);
    ZK_Point const centroid{sum.x * inverse, sum.y * inverse, sum.z * inverse};
    return {n.x, n.y, n.z, -(n.x * centroid.x + n.y * centroid.y + n.z * centroid.z)};
}

void ZR_Hatch_DC_Polygon(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                         ZK_Point const* points, ZK_RGB32 const* color) {
    if (count < 3 || !renderer)
        return;
    ZK_Net_Data const& net = *rendition->net();
    // The polygon and any clip are taken on the screen's x-y plane, however the polygon slopes in depth.
    ZK_Contour_Set polygon(count, points, false);
    polygon.modify().force_projection(screen_normal);
    ZK_Contour_Set const region =
        net.transform->complex_clip ? polygon.intersect(net.transform->complex_clip) : polygon;
    if (!region || region->contour_count <= 0 || region->total_points <= 0 || !region->points)
        return;
    ZK_Plane const plane = ZR_Newell_Plane(count, points);
    if (!(std::fabs(plane.c) >= edge_on))
        return;
    float const unit = net.face->pattern_scale * renderer->current_renderer_options.pattern_scale();
    ZK_Hatch_Pattern_Data const* hatch = net.face->hatch_pattern.get();
    if (!hatch || !std::isfinite(unit) || unit == 0)
        return;

    int const flags = net.misc->pattern_flags;
    bool const inverted = (flags & ZK_Pattern_Flags::inverted) != 0;
    ZK_RGB32 const contrast = net.color->contrast_color.rgb;
    ZK_Rendition copy = plain_copy(*rendition);
    if (flags & ZK_Pattern_Flags::opaque)
        renderer->call<Id::draw_dc_polygon>(&copy, count, points, inverted ? &contrast : color);
    ZK_RGB32 const* line_color = inverted ? color : &contrast;
    copy.set_complex_clip(region, false);

    Box const box = bounding_box(*region);
    for (int s = 0; s < hatch->set_count; ++s) {
        ZK_Parallel_Line_Set const& set = hatch->sets[s];
        // A family without spacing or period has no lines to count.
        if (set.spacing == 0 || set.period == 0 || !std::isfinite(set.spacing) || !std::isfinite(set.period))
            continue;
        Line_Family const family =
            line_family(set, plane, unit, net.misc->pattern_origin_x, net.misc->pattern_origin_y, box);
        draw_family(renderer, copy, line_color, set, family, plane);
    }
}
