/*
 * Turns the pieces that a walk cuts from a polyline into draw calls, coloured by kind. The walks
 * are templates that call a painter's methods by name, so each kind answers the same set of calls,
 * with empty bodies where it has nothing to track. Within a segment, begin_segment sets the start
 * edge's value; then, at a change of state, change sets the end edge's value, the piece is drawn
 * between the two, and move_on makes that end the next start. For the piece that runs up to the
 * segment's end, reach_end takes the place of change. Renderer, style and renditions are borrowed
 * by the shared base and must outlive the painter.
 */
#pragma once

#include "draw_dc/dash_walk.h"

#include <zorvi/math/numeric.h>
#include <zorvi/render/renderer.h>
#include <zorvi/shading/material.h>

#include <algorithm>

// What each kind of polyline carries into the pieces of the walk, and the actions that draw them. Wide pieces go to
// the 2D actions, which clip them to the window; thin pieces lie on the centre line and go to the DC actions.

namespace zorvi::detail {

// Two pi rounded to float precision but kept as a double: about 1.7e-7 above 6.283185307179586, so
// narrowing it to float changes nothing.
inline constexpr double full_turn = 6.2831854820251465;

// The renditions and actions that every kind shares.
struct Painter_Base {
    // With reference members and no constructor, a painter is built by aggregate initialisation,
    // so the order of the fields here and in the derived structs is part of how they are used.
    ZK_Renderer_Data const& renderer;
    Line_Style const& style;
    ZK_Rendition const* plain; // wide pieces but dots: solid fill, thin outlines
    ZK_Rendition const* solid; // wide dots, of the caller's weight
    ZK_Rendition const* thin;  // thin pieces
    // The pieces of a 2D line: thin ones go to the 2D actions, which clip them, a colorized join takes the colour
    // leaving it and a Gouraud one the vertex's, and alpha is interpolated with the other channels.
    bool two_d = false;

    // A null colour outlines in the rendition's own colour.
    void outline(int count, ZK_Point const* points, ZK_RGB32 const* color) const {
        // The final true says that one colour serves the whole line. It has to be set, since color
        // points at a single value, sometimes in the middle of a longer array.
        if (color)
            renderer.call<ZK_Action_Id::draw_2d_colorized_polyline>(plain, count, points, color, true);
        else
            renderer.call<ZK_Action_Id::draw_2d_polyline>(plain, count, points);
    }
    void disc(ZK_Point const& centre, ZK_RGB32 const* color) const {
        // Equal radii make the ellipse a circle as wide as the line, so a zero-length round dash
        // matches the line's width.
        ZK_Point const radii{style.half_width, style.half_width, 0};
        renderer.call<ZK_Action_Id::draw_2d_ellipse>(plain, &centre, &radii, 0.0, full_turn, 0.0, color);
        if (style.outlines)
            renderer.call<ZK_Action_Id::draw_2d_elliptical_arc>(plain, &centre, &radii, 0.0, full_turn, 0.0, color);
    }
    void wide_dot(Edge const& start, ZK_RGB32 const* color) const {
        renderer.call<ZK_Action_Id::draw_2d_dot>(solid, &start.centre, color);
    }
    // A ring body and its outline of seven points.
    void ring(Edge const& s, Edge const& e, ZK_RGB32 const* color, bool body) const {
        // The body takes the first six points and the outline all seven. With body false the
        // outline alone remains, and without style.outlines such a call draws nothing.
        Ring const ring(s, e);
        if (body)
            renderer.call<ZK_Action_Id::draw_2d_polygon>(plain, 6, ring.points, color);
        if (style.outlines)
            outline(7, ring.points, color);
    }
    // A strip gap in the contrast colour, its outline of five points whatever its length.
    void strip_gap(Edge const& s, Edge const& e, float length) const {
        Strip const strip(s, e);
        // A gap too short for a body still gets its outline, so only the fill depends on the
        // length.
        if (length > wide_short_piece)
            renderer.call<ZK_Action_Id::draw_2d_colorized_polytriangle>(plain, 6, strip.points, &style.contrast, true);
        if (style.outlines)
            outline(5, strip.outline, &style.contrast);
    }
    void thin_segment(ZK_Point const& s, ZK_Point const& e, ZK_RGB32 const* color) const {
        ZK_Point const ends[2] = {s, e};
        // Two independent choices give four actions: a null colour selects the uncoloured
        // polyline, which draws in the rendition's own colour, and two_d selects the 2D family.
        if (color && two_d)
            renderer.call<ZK_Action_Id::draw_2d_colorized_polyline>(thin, 2, ends, color, true);
        else if (color)
            renderer.call<ZK_Action_Id::draw_dc_colorized_polyline>(thin, 2, ends, color, true);
        else if (two_d)
            renderer.call<ZK_Action_Id::draw_2d_polyline>(thin, 2, ends);
        else
            renderer.call<ZK_Action_Id::draw_dc_polyline>(thin, 2, ends);
    }
    void thin_dot(ZK_Point const& s, ZK_RGB32 const* color) const {
        if (two_d)
            renderer.call<ZK_Action_Id::draw_2d_dot>(thin, &s, color);
        else
            renderer.call<ZK_Action_Id::draw_dc_dot>(thin, &s, color);
    }
    // Thin gaps are the same for every kind.
    void thin_gap(float length, ZK_Point const& s, ZK_Point const& e) const {
        // Transparent gaps end here, before any action is called; only opaque ones are painted in
        // the contrast colour.
        if (!style.opaque_gaps)
            return;
        if (length > thin_short_piece)
            thin_segment(s, e, &style.contrast);
        else
            thin_dot(s, &style.contrast);
    }
};

// One colour along a segment: exact at the segment's ends, each channel truncated in between. Alpha is the first
// end's unless it is interpolated too.
class Color_Ramp {
public:
    void begin(ZK_RGB32 const& c0, ZK_RGB32 const& c1, float length, bool with_alpha) {
        first_ = c0;
        last_ = c1;
        with_alpha_ = with_alpha;
        // A segment without length gets slope zero instead of a division by zero, so each change
        // then yields the first end's colour.
        float const inverse = length > 0 ? 1 / length : 0;
        slope_[0] = static_cast<float>(c1.blue - c0.blue) * inverse;
        slope_[1] = static_cast<float>(c1.green - c0.green) * inverse;
        slope_[2] = static_cast<float>(c1.red - c0.red) * inverse;
        slope_[3] = static_cast<float>(c1.alpha - c0.alpha) * inverse;
        start = c0;
        // The distance passed belongs to one segment; left standing, it would shift the colours of
        // the next.
        passed_ = 0;
    }
    // Later changes count from `at`, whose colour is truncated first.
    void skip(float at) {
        change(at);
        // The truncated colour becomes the new base. With blue going from 10 to 20 over length 4,
        // the slope is 2.5: skip(1) stores 12, and change(1) then gives 14.5, cut to 14. After
        // pass(1) instead, change(1) gives exactly 15. The walk skips before it passes, so passed_
        // is still zero here.
        first_ = end;
        start = end;
    }
    // Later changes count from `by` further on, without truncating the colour there.
    void pass(float by) { passed_ += by; }
    // `at` is measured from the walk's current origin, not from the segment's start, hence the
    // added passed_. The result goes to `end` alone; `start` keeps its value until move_on.
    void change(float at) {
        at += passed_;
        end.blue = channel(slope_[0], at, first_.blue);
        end.green = channel(slope_[1], at, first_.green);
        end.red = channel(slope_[2], at, first_.red);
        end.alpha = with_alpha_ ? channel(slope_[3], at, first_.alpha) : first_.alpha;
    }
    // Takes the stored colour instead of computing it, so rounding in the slope can't make the
    // segment miss its end colour.
    void reach_end() { end = last_; }
    void move_on() { start = end; }

    ZK_RGB32 start{0, 0, 0}, end{0, 0, 0};

private:
    static std::uint8_t channel(float slope, float at, std::uint8_t base) {
        // Clamping comes before the narrowing cast: a sum of 256 from rounding stays at 255, where
        // the cast alone would wrap it to 0.
        return static_cast<std::uint8_t>(std::clamp(to_int(slope * at + static_cast<float>(base)), 0, 255));
    }

    ZK_RGB32 first_{0, 0, 0}, last_{0, 0, 0};
    float slope_[4] = {};
    float passed_ = 0;
    bool with_alpha_ = false;
};

// With no colour that varies, the progress calls are empty and the colour queries answer null.
struct Plain_Painter : Painter_Base {
    void begin_segment(int, int, float) {}
    void skip(float) {}
    void pass(float) {}
    void change(float) {}
    void reach_end() {}
    void move_on() {}
    bool closes(int, int) const { return true; }

    void wide_piece(bool on, float length, Edge const& s, Edge const& e) const {
        if (!on && !style.opaque_gaps)
            return;
        ZK_RGB32 const* color = on ? nullptr : &style.contrast;
        // Long pieces can pass null for the rendition's own colour, but a short one becomes a dot,
        // and a dash's dot names the front colour explicitly.
        if (length > wide_short_piece)
            ring(s, e, color, true);
        else
            wide_dot(s, on ? &style.front : &style.contrast);
    }
    void thin_piece(bool on, float length, ZK_Point const& s, ZK_Point const& e) const {
        if (!on)
            thin_gap(length, s, e);
        else if (length > thin_short_piece)
            thin_segment(s, e, nullptr);
        else
            thin_dot(s, nullptr);
    }

    ZK_RGB32 const* start_color(int) const { return nullptr; }
    ZK_RGB32 const* edge_color() const { return nullptr; }
    ZK_RGB32 const* join_color(int, int, int) const { return nullptr; }
    ZK_RGB32 const* end_color() const { return nullptr; }
    ZK_RGB32 const* closing_color(int) const { return nullptr; }
};

// One colour a segment, or the first for all.
struct Colorized_Painter : Painter_Base {
    ZK_RGB32 const* colors;
    bool single_color;
    int count;
    int segment = 0;

    // Clamped to the segments there are; null without colours, or with no segment.
    ZK_RGB32 const* color_of(int i) const {
        // With single_color the array's start is returned whatever the index, so only its first
        // entry is read.
        if (!colors || single_color)
            return colors;
        // This test must precede the clamp: with one point the upper bound would be -1, below the
        // lower one, which std::clamp doesn't allow.
        if (count < 2)
            return nullptr;
        // Four points make three segments, so valid indices run from 0 to 2, and an index of 3
        // gives the last segment's colour.
        return colors + std::clamp(i, 0, count - 2);
    }

    // A segment is numbered by the point it starts from, which is also its index into the colours.
    void begin_segment(int from, int, float) { segment = from; }
    void skip(float) {}
    void pass(float) {}
    void change(float) {}
    void reach_end() {}
    void move_on() {}
    bool closes(int, int) const { return true; }

    // Unlike the plain kind, short pieces never become dots here: they lose their body and keep at
    // most the outline.
    void wide_piece(bool on, float length, Edge const& s, Edge const& e) const {
        if (on)
            ring(s, e, color_of(segment), length > wide_short_piece);
        else if (style.opaque_gaps)
            ring(s, e, &style.contrast, length > wide_short_piece);
    }
    void thin_piece(bool on, float length, ZK_Point const& s, ZK_Point const& e) const {
        if (!on)
            thin_gap(length, s, e);
        else if (length > thin_short_piece)
            thin_segment(s, e, color_of(segment));
        else
            thin_dot(s, color_of(segment));
    }

    ZK_RGB32 const* start_color(int first) const { return color_of(first); }
    ZK_RGB32 const* edge_color() const { return color_of(segment); }
    // On closing, the walk passes the first segment as `leaving`, so a 2D line's closing join
    // takes that segment's colour.
    ZK_RGB32 const* join_color(int arriving, int, int leaving) const { return color_of(two_d ? leaving : arriving); }
    ZK_RGB32 const* end_color() const { return color_of(count - 2); }
    ZK_RGB32 const* closing_color(int) const { return colors; }
};

// One colour a point, interpolated along the segments.
struct Gouraud_Painter : Painter_Base {
    // Must hold one entry per point and not be null: it is indexed without a test, unlike the
    // Phong colours.
    ZK_RGB32 const* colors;
    int count;
    Color_Ramp ramp;

    void begin_segment(int from, int to, float length) { ramp.begin(colors[from], colors[to], length, two_d); }
    void skip(float at) { ramp.skip(at); }
    void pass(float by) { ramp.pass(by); }
    void change(float at) { ramp.change(at); }
    void reach_end() { ramp.reach_end(); }
    void move_on() { ramp.move_on(); }
    // Coincident end points with different colours leave the polyline open, so it gets a start and
    // an end cap instead of a closing join.
    bool closes(int first, int last) const { return colors[first] == colors[last]; }

    void wide_piece(bool on, float length, Edge const& s, Edge const& e) const {
        if (!on) {
            if (style.opaque_gaps)
                strip_gap(s, e, length);
            return;
        }
        Strip const strip(s, e);
        ZK_RGB32 const& c0 = ramp.start;
        ZK_RGB32 const& c1 = ramp.end;
        if (length > wide_short_piece) {
            // The colours run parallel to the strip's points, three for the start edge and then
            // three for the end edge; a change to the order in Strip has to be matched here and in
            // the Phong body.
            ZK_RGB32 const body[6] = {c0, c0, c0, c1, c1, c1};
            renderer.call<ZK_Action_Id::draw_2d_gouraud_polytriangle>(plain, 6, strip.points, body);
        }
        if (style.outlines) {
            // The fifth value repeats the first, as the outline returns to the start edge.
            ZK_RGB32 const corners[5] = {c0, c0, c1, c1, c0};
            renderer.call<ZK_Action_Id::draw_2d_gouraud_polyline>(plain, 5, strip.outline, corners);
        }
    }
    void thin_piece(bool on, float length, ZK_Point const& s, ZK_Point const& e) const {
        if (!on) {
            thin_gap(length, s, e);
        } else if (length > thin_short_piece) {
            ZK_Point const ends[2] = {s, e};
            ZK_RGB32 const values[2] = {ramp.start, ramp.end};
            if (two_d)
                renderer.call<ZK_Action_Id::draw_2d_gouraud_polyline>(thin, 2, ends, values);
            else
                renderer.call<ZK_Action_Id::draw_dc_gouraud_polyline>(thin, 2, ends, values);
        } else {
            thin_dot(s, &ramp.start);
        }
    }

    ZK_RGB32 const* start_color(int first) const { return colors + first; }
    ZK_RGB32 const* edge_color() const { return &ramp.start; }
    // The two indices differ only where points coincide. If points 2 and 3 coincide after the
    // segment from point 1, the walk passes arriving 1 and vertex 3: a 2D line takes colour 3, a
    // DC line colour 2.
    ZK_RGB32 const* join_color(int arriving, int vertex, int) const { return colors + (two_d ? vertex : arriving + 1); }
    ZK_RGB32 const* end_color() const { return colors + count - 1; }
    ZK_RGB32 const* closing_color(int) const { return colors; }
};

// Normals per point, colours per point or none; bodies hand the normals on, caps, joins and dots are shaded here.
struct Phong_Painter : Painter_Base {
    ZK_Vector const* normals;
    ZK_RGB32 const* colors;      // or null: the front colour
    ZK_Point const* positions;   // or null
    ZK_Material material;        // the front material, held for the call
    ZK_Rendition const* shading; // what the material reads
    int count;
    Color_Ramp ramp;
    ZK_Vector n0{0, 0, 1}, n1{0, 0, 1}, slope{0, 0, 0};
    ZK_Vector start_normal{0, 0, 1}, end_normal{0, 0, 1};
    float along_segment = 0; // where a skip moved the segment's start
    // Storage behind the pointers that shade returns, mutable because the queries are const. The
    // next shade call overwrites it, so a returned colour must be used before another is asked
    // for.
    mutable ZK_RGB32 shaded{0, 0, 0};

    // Without colours both ends of the ramp are the front colour, so the slopes are zero and the
    // ramp stays constant.
    ZK_RGB32 base_of(int i) const { return colors ? colors[i] : style.front; }

    ZK_RGB32 const* shade(ZK_Vector const& normal, ZK_Point const* position, ZK_RGB32 const& base) const {
        constexpr float to_unit = 0.003921569F;
        constexpr float to_byte = 255.99F;
        // Without a material the base colour passes through unlit, still copied so that the result
        // has the same lifetime either way.
        if (!material) {
            shaded = base;
            return &shaded;
        }
        ZK_RGBA const in(base.red * to_unit, base.green * to_unit, base.blue * to_unit, base.alpha * to_unit);
        ZK_RGBA const out = material->shade(shading, &normal, position, &in, nullptr, 1, nullptr);
        // The factor just under 256 offsets the truncation, so an unlit byte survives the round
        // trip: 128 becomes about 0.50196, then 128.497, and is cut back to 128. The clamp catches
        // results the material pushes outside 0 to 1.
        auto const byte = [](float channel) { return std::clamp(to_int(channel * to_byte), 0, 255); };
        shaded = ZK_RGB32(byte(out.red), byte(out.green), byte(out.blue), byte(out.alpha));
        return &shaded;
    }
    ZK_RGB32 const* shade_point(int i) const {
        return shade(normals[i], positions ? positions + i : nullptr, base_of(i));
    }

    void begin_segment(int from, int to, float length) {
        along_segment = 0;
        ramp.begin(base_of(from), base_of(to), length, two_d);
        n0 = normals[from];
        n1 = normals[to];
        float const inverse = length > 0 ? 1 / length : 0;
        // Change of the normal per unit of length, not itself a unit vector. From (0, 0, 1) to (1,
        // 0, 0) over length 2 it is (0.5, 0, -0.5); halfway along, the sum (0.5, 0, 0.5) is
        // normalized to about (0.707, 0, 0.707).
        slope = {(n1.x - n0.x) * inverse, (n1.y - n0.y) * inverse, (n1.z - n0.z) * inverse};
        start_normal = n0;
    }
    // Normals count from the segment's own start, colours from the skipped one.
    void skip(float at) {
        ramp.skip(at);
        // Has to be set before normal_at(0), which adds it to its argument and so yields the
        // normal at the new start.
        along_segment = at;
        start_normal = normal_at(0);
        start_normal.normalize();
    }
    void pass(float by) {
        ramp.pass(by);
        along_segment += by;
        start_normal = normal_at(0);
        start_normal.normalize();
    }
    ZK_Vector normal_at(float at) const {
        float const t = along_segment + at;
        return {n0.x + slope.x * t, n0.y + slope.y * t, n0.z + slope.z * t};
    }
    void change(float at) {
        ramp.change(at);
        end_normal = normal_at(at);
        end_normal.normalize();
    }
    void reach_end() {
        ramp.reach_end();
        // The caller's normal is taken as given, neither interpolated nor normalized.
        end_normal = n1;
    }
    void move_on() {
        ramp.move_on();
        start_normal = end_normal;
    }
    // Only colours can keep the line open; normals that differ at the coincident ends don't.
    bool closes(int first, int last) const { return !colors || colors[first] == colors[last]; }

    void wide_piece(bool on, float length, Edge const& s, Edge const& e) const {
        if (!on) {
            if (!style.opaque_gaps)
                return;
            if (length > wide_short_piece)
                strip_gap(s, e, length);
            else
                wide_dot(s, &style.contrast);
            return;
        }
        if (!(length > wide_short_piece)) {
            wide_dot(s, &ramp.start);
            return;
        }
        Strip const strip(s, e);
        ZK_Vector const& a = start_normal;
        ZK_Vector const& b = end_normal;
        ZK_RGB32 const& c0 = ramp.start;
        ZK_RGB32 const& c1 = ramp.end;
        ZK_Vector const body_normals[6] = {a, a, a, b, b, b};
        ZK_RGB32 const body_colors[6] = {c0, c0, c0, c1, c1, c1};
        // The pieces end at computed points for which no position is interpolated, so the last two
        // arguments are null. Colours are null too when the caller gave none, although the ramp
        // holds the front colour.
        renderer.call<ZK_Action_Id::draw_2d_phong_polytriangle>(plain, 6, strip.points, body_normals,
                                                                colors ? body_colors : nullptr, nullptr, nullptr);
        if (style.outlines) {
            ZK_Vector const corner_normals[5] = {a, a, b, b, a};
            ZK_RGB32 const corner_colors[5] = {c0, c0, c1, c1, c0};
            renderer.call<ZK_Action_Id::draw_2d_phong_polyline>(plain, 5, strip.outline, corner_normals,
                                                                colors ? corner_colors : nullptr, nullptr, nullptr);
        }
    }
    void thin_piece(bool on, float length, ZK_Point const& s, ZK_Point const& e) const {
        if (!on) {
            thin_gap(length, s, e);
        } else if (length > thin_short_piece) {
            ZK_Point const ends[2] = {s, e};
            ZK_Vector const end_normals[2] = {start_normal, end_normal};
            ZK_RGB32 const end_colors[2] = {ramp.start, ramp.end};
            ZK_RGB32 const* given = colors ? end_colors : nullptr;
            if (two_d)
                renderer.call<ZK_Action_Id::draw_2d_phong_polyline>(thin, 2, ends, end_normals, given, nullptr,
                                                                    nullptr);
            else
                renderer.call<ZK_Action_Id::draw_dc_phong_polyline>(thin, 2, ends, end_normals, given, nullptr,
                                                                    nullptr);
        } else {
            // A dot action takes a colour but no normal, so the lighting has to be worked out
            // before the call.
            thin_dot(s, shade(start_normal, nullptr, ramp.start));
        }
    }

    ZK_RGB32 const* start_color(int first) const { return shade_point(first); }
    // Right for a dash cap only after move_on, which the walk calls first: the start edge then
    // holds the normal and colour at the change of state.
    ZK_RGB32 const* edge_color() const { return shade(start_normal, nullptr, ramp.start); }
    // Joins, like the line's own end caps, sit on a given point, so they are shaded with that
    // point's normal and, if supplied, its position.
    ZK_RGB32 const* join_color(int, int vertex, int) const { return shade_point(vertex); }
    ZK_RGB32 const* end_color() const { return shade_point(count - 1); }
    ZK_RGB32 const* closing_color(int first) const { return shade_point(first); }
};

} // namespace zorvi::detail
