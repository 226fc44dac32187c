/*
 * Replaces a device's line-piece actions with functions that copy their arguments into one log
 * shared by the whole program instead of drawing. The recorders are templates on the action id,
 * because the arguments do not tell which action was called. Building a Fixture empties the logs
 * and installs the recorders, so a later Fixture wipes what an earlier one recorded.
 */
#pragma once

#include "support/draw_fixture.h"

#include <zorvi/render/renderer.h>

#include <vector>

// Records the pieces that wide and patterned lines hand to the 2D and DC actions, in order.
namespace pieces {

using Id = ZK_Action_Id;

// Points and colours are copies, so an entry stays readable after the action has returned.
struct Call {
    Id id;
    std::vector<ZK_Point> points;
    std::vector<ZK_RGB32> colors; // empty for a null colour
    int weight;                   // the line weight of the rendition received
};

// Handed out for writing, so a test can clear it between two drawings with the same fixture.
inline std::vector<Call>& log() {
    static std::vector<Call> calls;
    return calls;
}

// The normals of each Phong call, in the order of the calls.
inline std::vector<std::vector<ZK_Vector>>& normal_log() {
    // Entry k belongs to the k-th Phong call, not to the k-th entry of the main log.
    static std::vector<std::vector<ZK_Vector>> normals;
    return normals;
}

inline int weight_of(ZK_Rendition const* r) { return r->net()->line->weight; }

inline std::vector<ZK_RGB32> colors_of(ZK_RGB32 const* colors, int n) {
    // Null becomes an empty list, which lets a test tell "no colour" from a colour.
    return colors ? std::vector<ZK_RGB32>(colors, colors + n) : std::vector<ZK_RGB32>{};
}

template <Id I> void points(ZK_Renderer_Data const*, ZK_Rendition const* r, int n, ZK_Point const* p) {
    log().push_back({I, {p, p + n}, {}, weight_of(r)});
}
template <Id I>
void polygon(ZK_Renderer_Data const*, ZK_Rendition const* r, int n, ZK_Point const* p, ZK_RGB32 const* c) {
    log().push_back({I, {p, p + n}, colors_of(c, 1), weight_of(r)});
}
template <Id I>
void colorized(ZK_Renderer_Data const*, ZK_Rendition const* r, int n, ZK_Point const* p, ZK_RGB32 const* c,
               bool single) {
    // A line of three points has two segments and so two colours, or one when they share it.
    log().push_back({I, {p, p + n}, colors_of(c, single ? 1 : n - 1), weight_of(r)});
}
template <Id I>
void gouraud(ZK_Renderer_Data const*, ZK_Rendition const* r, int n, ZK_Point const* p, ZK_RGB32 const* c) {
    // One colour for each point.
    log().push_back({I, {p, p + n}, colors_of(c, n), weight_of(r)});
}
template <Id I>
void phong(ZK_Renderer_Data const*, ZK_Rendition const* r, int n, ZK_Point const* p, ZK_Vector const* normals,
           ZK_RGB32 const* c, ZK_Point const*, float const*) {
    log().push_back({I, {p, p + n}, colors_of(c, n), weight_of(r)});
    // The normals are read without a check and must not be null.
    normal_log().emplace_back(normals, normals + n);
}
template <Id I> void dot(ZK_Renderer_Data const*, ZK_Rendition const* r, ZK_Point const* p, ZK_RGB32 const* c) {
    log().push_back({I, {*p}, colors_of(c, 1), weight_of(r)});
}
template <Id I>
void ellipse(ZK_Renderer_Data const*, ZK_Rendition const* r, ZK_Point const* centre, ZK_Point const* radii, double,
             double, double, ZK_RGB32 const* c) {
    // Centre first, then radii. The angles are dropped.
    log().push_back({I, {*centre, *radii}, colors_of(c, 1), weight_of(r)});
}

// A pixel device whose line pieces land in the log.
struct Fixture : support::Pixel_Fixture {
    Fixture() : Pixel_Fixture(64, 64) {
        log().clear();
        normal_log().clear();
        ZK_Renderer_Data& d = *device;
        // The id appears twice on these lines, and both must agree, or the log would name the
        // wrong action.
        d.set_action<Id::draw_2d_polygon>(polygon<Id::draw_2d_polygon>);
        d.set_action<Id::draw_2d_polyline>(points<Id::draw_2d_polyline>);
        d.set_action<Id::draw_dc_polyline>(points<Id::draw_dc_polyline>);
        d.set_action<Id::draw_2d_colorized_polyline>(colorized<Id::draw_2d_colorized_polyline>);
        d.set_action<Id::draw_dc_colorized_polyline>(colorized<Id::draw_dc_colorized_polyline>);
        d.set_action<Id::draw_2d_colorized_polytriangle>(colorized<Id::draw_2d_colorized_polytriangle>);
        d.set_action<Id::draw_2d_gouraud_polytriangle>(gouraud<Id::draw_2d_gouraud_polytriangle>);
        d.set_action<Id::draw_2d_gouraud_polyline>(gouraud<Id::draw_2d_gouraud_polyline>);
        d.set_action<Id::draw_dc_gouraud_polyline>(gouraud<Id::draw_dc_gouraud_polyline>);
        d.set_action<Id::draw_2d_phong_polytriangle>(phong<Id::draw_2d_phong_polytriangle>);
        d.set_action<Id::draw_2d_phong_polyline>(phong<Id::draw_2d_phong_polyline>);
        d.set_action<Id::draw_dc_phong_polyline>(phong<Id::draw_dc_phong_polyline>);
        d.set_action<Id::draw_2d_dot>(dot<Id::draw_2d_dot>);
        d.set_action<Id::draw_dc_dot>(dot<Id::draw_dc_dot>);
        d.set_action<Id::draw_2d_ellipse>(ellipse<Id::draw_2d_ellipse>);
        d.set_action<Id::draw_2d_elliptical_arc>(ellipse<Id::draw_2d_elliptical_arc>);
    }

    // Refers to the live log, so keep a copy before drawing again.
    std::vector<Call> const& calls() const { return log(); }
};

} // namespace pieces
