/*
 * Replaces renderer actions by recorders that copy their arguments into one log, with points of
 * each form turned into doubles so that different forms can be compared. capture picks the
 * recorder from an action's signature and installs it; from then on a call to that action is
 * logged and goes no further down. Making a Fixture empties the log, so it comes before the
 * drawing, and a second one in the same test discards what the first had recorded.
 */
#pragma once

#include "render/test_device.h"

#include <zorvi/render.h>

#include <algorithm>
#include <vector>

// A device whose strip and line actions record what they receive, for the tests of the drawing folders. Records that
// are not captured keep their standard routines, so a test chooses how deep a call goes.
namespace strip_test {

// One logged call. Fields that the action's signature does not have keep their defaults, and an
// empty vector can mean either a null pointer or no elements.
struct Strip_Call {
    int record = -1;
    std::vector<ZK_Point_D> points;
    std::vector<ZK_RGB32> colors;
    bool single_color = false;
    std::vector<ZK_Vector> normals;
    std::vector<float> w;
    std::vector<ZK_Parameter> parameters;
    int width = 0;
    bool has_positions = false;
    std::vector<ZK_Point_D> positions;
    bool rendition_has_planes = false;
};

// A static local in an inline function gives all source files of the program the same log.
// References to its elements become invalid when another call is logged or the log is cleared.
inline std::vector<Strip_Call>& calls() {
    static std::vector<Strip_Call> log;
    return log;
}

// The record of each captured call, in order.
inline std::vector<int> records() {
    std::vector<int> out;
    for (Strip_Call const& call : calls())
        out.push_back(call.record);
    return out;
}

template <class P> void add_points(std::vector<ZK_Point_D>& out, int count, P const* points) {
    for (int i = 0; i < count; ++i)
        out.push_back({double(points[i].x), double(points[i].y), double(points[i].z)});
}
template <class P> void add_points(Strip_Call& call, int count, P const* points) {
    add_points(call.points, count, points);
}

// Null gives an empty vector, so optional arrays can be passed without a check. The count must not
// be negative.
template <class T> std::vector<T> copy_of(T const* values, int count) {
    return values ? std::vector<T>(values, values + count) : std::vector<T>{};
}

// Adds the entry first and lets the recorder fill it in. The reference holds until the next entry
// is added, which is long enough because a recorder calls no other action.
inline Strip_Call& begin(int record, ZK_Rendition const* rendition) {
    Strip_Call& call = calls().emplace_back();
    call.record = record;
    call.rendition_has_planes = bool((*rendition)->misc->cutting_planes);
    return call;
}

// Left undefined on purpose of matching: an action whose signature fits none of the
// specializations below does not compile in capture.
template <int Record, class Signature> struct Recorder;

template <int Record, class P> struct Recorder<Record, zorvi::actions::Points<P>> {
    static void routine(ZK_Renderer_Data const*, ZK_Rendition const* r, int count, P const* points) {
        add_points(begin(Record, r), count, points);
    }
};

template <int Record, class P> struct Recorder<Record, zorvi::actions::Colorized<P>> {
    static void routine(ZK_Renderer_Data const*, ZK_Rendition const* r, int count, P const* points,
                        ZK_RGB32 const* colors, bool single) {
        Strip_Call& call = begin(Record, r);
        add_points(call, count, points);
        // Counted as for a triangle strip, where each point after the second adds a triangle: 5
        // points have 3 colours. With fewer than 2 points the count is held at 0. A single colour
        // is copied whatever the number of points.
        call.colors = copy_of(colors, single ? 1 : std::max(count - 2, 0));
        call.single_color = single;
    }
};

template <int Record, class P> struct Recorder<Record, zorvi::actions::Gouraud<P>> {
    static void routine(ZK_Renderer_Data const*, ZK_Rendition const* r, int count, P const* points,
                        ZK_RGB32 const* colors) {
        Strip_Call& call = begin(Record, r);
        add_points(call, count, points);
        call.colors = copy_of(colors, count);
    }
};

template <int Record, class P> struct Recorder<Record, zorvi::actions::Phong<P>> {
    static void routine(ZK_Renderer_Data const*, ZK_Rendition const* r, int count, P const* points,
                        ZK_Vector const* normals, ZK_RGB32 const* colors, zorvi::actions::Position<P> const* positions,
                        float const* w) {
        Strip_Call& call = begin(Record, r);
        add_points(call, count, points);
        call.normals = copy_of(normals, count);
        call.colors = copy_of(colors, count);
        // Kept apart from the vector, so that null can be told from an array with no points.
        call.has_positions = positions != nullptr;
        // Positions may have another point type than the points, so they are converted to doubles
        // and not copied as they are.
        if (positions)
            add_points(call.positions, count, positions);
        call.w = copy_of(w, count);
    }
};

template <int Record, class P> struct Recorder<Record, zorvi::actions::Textured<P>> {
    static void routine(ZK_Renderer_Data const*, ZK_Rendition const* r, int count, P const* points,
                        ZK_RGB32 const* colors, ZK_Parameter const* parameters, int width, float const* w,
                        ZK_Vector const* normals) {
        Strip_Call& call = begin(Record, r);
        add_points(call, count, points);
        call.colors = copy_of(colors, count);
        // Each point has width parameters in a row, so 4 points of width 3 have 12 values.
        call.parameters = copy_of(parameters, count * width);
        call.width = width;
        call.w = copy_of(w, count);
        call.normals = copy_of(normals, count);
    }
};

// Replaces the routine of each record by one that records its calls.
template <ZK_Action_Id... Ids> void capture(ZK_Renderer_Data& renderer) {
    (renderer.set_action<Ids>(&Recorder<int(Ids), ZK_Action_Signature<Ids>>::routine), ...);
}

// Every strip action of the 2D and device-coordinate levels.
inline void capture_strips(ZK_Renderer_Data& renderer) {
    using enum ZK_Action_Id;
    // With all levels captured, a call is logged at the first strip action it reaches. A test that
    // wants to see the device-coordinate strips made from a 2D one must capture just those.
    capture<draw_2d_polytriangle, draw_2dd_polytriangle, draw_2di_polytriangle, draw_dc_polytriangle,
            draw_dci_polytriangle, draw_2d_colorized_polytriangle, draw_2dd_colorized_polytriangle,
            draw_2di_colorized_polytriangle, draw_dc_colorized_polytriangle, draw_dci_colorized_polytriangle,
            draw_2d_gouraud_polytriangle, draw_2dd_gouraud_polytriangle, draw_2di_gouraud_polytriangle,
            draw_dc_gouraud_polytriangle, draw_dci_gouraud_polytriangle, draw_2d_phong_polytriangle,
            draw_2dd_phong_polytriangle, draw_2di_phong_polytriangle, draw_dc_phong_polytriangle,
            draw_dci_phong_polytriangle, draw_2d_textured_polytriangle, draw_2dd_textured_polytriangle,
            draw_2di_textured_polytriangle, draw_dc_textured_polytriangle, draw_dci_textured_polytriangle>(renderer);
}

// The device, held for the test, and a fresh log.
struct Fixture {
    explicit Fixture(ZK_Int_XY size = {100, 100}, int depth_bits = 0)
        : device(new render_test::Test_Device({0, 0}, size, depth_bits)), handle(device), rendition(device) {
        calls().clear();
    }

    // Must stay the first member: handle and rendition are initialized from it, and members are
    // initialized in the order of their declaration.
    render_test::Test_Device* device;
    ZK_Renderer handle;
    ZK_Rendition rendition;
};

} // namespace strip_test
