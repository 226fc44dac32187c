#include <zorvi/core/scratch_array.h>
#include <zorvi/draw_3d/polyline_clip.h>
#include <zorvi/geometry/point_set.h>
#include <zorvi/geometry/text.h>
#include <zorvi/geometry/vertex_set.h>
#include <zorvi/raster/clip_code.h>
#include <zorvi/render/cutting_plane.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/standard_routines.h>

#include <cmath>
#include <cstdint>

// The polyline, polymarker, markerstrip and text actions: points are projected with their w, what lies at or behind
// the w limit or beyond a cutting plane is removed, and the rest goes to the 2D actions, which clip to the window.
// A polyline is cut at the limit segment by segment; markers and texts are dropped whole.

namespace {

using namespace zorvi::detail;
using Id = ZK_Action_Id;

constexpr double full_turn = 6.2831854820251465;

template <class Point> bool finite(Point const& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The rendition's cutting planes, brought to screen space, or an empty set.
ZK_Cutting_Plane_Set screen_planes(ZK_Rendition const& rendition) {
    ZK_Cutting_Plane_Set const& set = rendition->misc->cutting_planes;
    if (!set || set->plane_count == 0)
        return {};
    set.validate_screen_planes(rendition->transform->world_to_device);
    return set;
}

float w_limit(ZK_Rendition const& rendition) { return static_cast<float>(rendition->transform->scaled_w_limit); }

// Points projected with their w; with `codes`, also coded against the window.
template <class Point, class Device> struct Projected {
    ZK_Scratch_Array<Device> device;
    ZK_Scratch_Array<float> w;
    ZK_Scratch_Array<ZK_Clip_Code> codes;
    int inside = 0;

    Projected(ZK_Rendition const& rendition, int n, Point const* points, bool coded) : device(n), w(n) {
        if (coded)
            codes.reserve(n);
        inside = ZR_Transform_And_Clip(&rendition, n, points, device.data(), w.data(), coded ? codes.data() : nullptr,
                                       nullptr);
    }

    // In front of the w limit, with every coordinate a number.
    bool visible(int i, float h) const { return w[i] > h && finite(device[i]) && std::isfinite(w[i]); }
};

// One polyline: runs of points in front of the w limit, each run ended at the limit where it crosses it.
template <class Point, class Device> class Polyline_Runs {
public:
    Polyline_Runs(ZK_Renderer_Data const& renderer, ZK_Rendition const& caller, int n, Point const* points)
        : renderer_(renderer), caller_(caller), local_(caller), planes_(screen_planes(caller)),
          projected_(caller, n, points, true), run_(n), n_(n) {
        if (planes_)
            local_.clear_cutting_planes();
    }

    void draw() {
        if constexpr (std::is_same_v<Device, ZK_Point>) {
            if (projected_.inside == n_ && !planes_ && all_finite()) {
                renderer_.call<Id::draw_dc_polyline>(&local_, n_, projected_.device.data());
                return;
            }
        }
        if (projected_.inside == 0)
            return;
        for (int i = 0; i + 1 < n_;) {
            if (!usable(i) || !usable(i + 1) || (behind(i) && behind(i + 1))) {
                ++i;
                continue;
            }
            int end = i + 1;
            while (end + 1 < n_ && !behind(end) && usable(end + 1))
                ++end;
            draw_run(i, end);
            i = end;
        }
    }

private:
    bool behind(int i) const { return (projected_.codes[i] & ZK_Clip::behind_eye) != 0; }
    bool usable(int i) const { return finite(projected_.device[i]) && std::isfinite(projected_.w[i]); }
    bool all_finite() const {
        for (int i = 0; i < n_; ++i)
            if (!usable(i))
                return false;
        return true;
    }

    // The point at the w limit on the segment from `front` towards `back`.
    Device at_limit(int front, int back) const {
        Device out;
        ZR_Clip_2DW_End_At_W_Limit(&renderer_, &caller_, &projected_.device[front], &projected_.device[back],
                                   projected_.w[front], projected_.w[back], &out, nullptr, nullptr, nullptr);
        return out;
    }

    void draw_run(int first, int last) {
        int const count = last - first + 1;
        for (int k = 0; k < count; ++k)
            run_[k] = projected_.device[first + k];
        if (behind(first))
            run_[0] = at_limit(first + 1, first);
        if (behind(last))
            run_[count - 1] = at_limit(last - 1, last);
        if (planes_)
            ZR_Cut_2DW_Polyline(&renderer_, &local_, planes_, count, run_.data(), nullptr, false, nullptr, 1, nullptr,
                                nullptr);
        else if constexpr (std::is_same_v<Device, ZK_Point>)
            renderer_.call<Id::draw_2d_polyline>(&local_, count, run_.data());
        else
            renderer_.call<Id::draw_2dd_polyline>(&local_, count, run_.data());
    }

    ZK_Renderer_Data const& renderer_;
    ZK_Rendition const& caller_;
    ZK_Rendition local_; // what the actions receive: the caller's, without its cutting planes
    ZK_Cutting_Plane_Set planes_;
    Projected<Point, Device> projected_;
    ZK_Scratch_Array<Device> run_;
    int n_;
};

// Each marker point in front of the w limit and kept by the planes, in order.
template <class Point, class Draw>
void for_each_marker(ZK_Rendition const& rendition, int n, Point const* points, int const* order, int order_length,
                     Draw draw) {
    if (n <= 0 || !points)
        return;
    ZK_Cutting_Plane_Set const planes = screen_planes(rendition);
    Projected<Point, ZK_Point> const projected(rendition, n, points, false);
    float const h = w_limit(rendition);
    auto const visit = [&](int i) {
        if (i < 0 || i >= n || !projected.visible(i, h))
            return;
        if (planes && ZR_Is_2DW_Point_Cut(&projected.device[i], &planes))
            return;
        draw(i, projected.device[i]);
    };
    if (!order) {
        for (int i = 0; i < n; ++i)
            visit(i);
        return;
    }
    // A negative entry e is the last vertex, ~e.
    for (int k = 0; order_length <= 0 || k < order_length; ++k) {
        int const e = order[k];
        visit(e < 0 ? ~e : e);
        if (e < 0)
            break;
    }
}

template <class Point>
void draw_polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int n, Point const* points) {
    if (n < 2 || !points)
        return;
    using Device = std::conditional_t<std::is_same_v<Point, ZK_Point>, ZK_Point, ZK_Point_D>;
    Polyline_Runs<Point, Device>(*renderer, *rendition, n, points).draw();
}

template <class Point>
void draw_polymarker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int n, Point const* points) {
    int const weight = rendition->net()->line->weight;
    auto const r =
        static_cast<float>((std::int64_t{weight} - 1) / 2); // NOLINT(bugprone-integer-division): whole pixels
    ZK_Point const radii{r, r, 0};
    for_each_marker(*rendition, n, points, nullptr, 0, [&](int, ZK_Point const& at) {
        if (weight <= 1)
            renderer->call<Id::draw_2d_polymarker>(rendition, 1, &at);
        else
            renderer->call<Id::draw_2d_ellipse>(rendition, &at, &radii, 0.0, full_turn, 0.0, nullptr);
    });
}

template <class Point>
void draw_text(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Text_Data const& text,
               Point const& anchor) {
    Projected<Point, ZK_Point> const projected(*rendition, 1, &anchor, false);
    float const h = w_limit(*rendition);
    if (!projected.visible(0, h))
        return;
    ZK_Point const& at = projected.device[0];
    ZK_Int_Rectangle const& clip = rendition->net()->transform->hard_clip;
    if (at.x < static_cast<float>(clip.left) || at.x > static_cast<float>(clip.right) ||
        at.y < static_cast<float>(clip.bottom) || at.y > static_cast<float>(clip.top))
        return;
    // A text whose anchor the planes remove is dropped whole, as one outside the window is.
    ZK_Cutting_Plane_Set const planes = screen_planes(*rendition);
    if (planes && ZR_Is_2DW_Point_Cut(&at, &planes))
        return;
    if (text.wide_text)
        renderer->call<Id::draw_2d_text_wide>(rendition, &at, text.wide_text, text.length);
    else
        renderer->call<Id::draw_2d_text>(rendition, &at, text.text, text.length);
}

} // namespace

void ZR_Standard_Draw_3D_Polyline(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                  ZK_Polyline const* polyline) {
    ZK_Point_Set_Data const& set = **polyline;
    if (set.points)
        draw_polyline(renderer, rendition, set.count, set.points);
    else
        draw_polyline(renderer, rendition, set.count, set.points_d);
}

void ZR_Standard_Draw_3D_Polymarker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                    ZK_Polymarker const* polymarker) {
    ZK_Point_Set_Data const& set = **polymarker;
    if (set.points)
        draw_polymarker(renderer, rendition, set.count, set.points);
    else
        draw_polymarker(renderer, rendition, set.count, set.points_d);
}

void ZR_Standard_Draw_3D_Markerstrip(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                     ZK_Markerstrip const* markerstrip) {
    // Packed colours derived from float ones stay for later calls, in a record of the caller's handle's own.
    auto& strip = const_cast<ZK_Markerstrip&>(*markerstrip);
    if (!strip)
        return;
    strip.validate_vertex_rgb32();
    ZK_Vertex_Set_Data const& set = *strip;
    ZK_RGB32 const* colors = set.vertex_rgb32;
    int const* order = set.natural_connectivity ? nullptr : set.connectivity;
    auto const draw = [&](int i, ZK_Point const& at) {
        if (colors)
            renderer->call<Id::draw_2d_colorized_polymarker>(rendition, 1, &at, colors + i, true);
        else
            renderer->call<Id::draw_2d_polymarker>(rendition, 1, &at);
    };
    if (set.points)
        for_each_marker(*rendition, set.count, set.points, order, set.connectivity_length, draw);
    else
        for_each_marker(*rendition, set.count, set.points_d, order, set.connectivity_length, draw);
}

void ZR_Standard_Draw_3D_Text(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Text const* text) {
    ZK_Text_Data const& data = **text;
    if (data.anchor)
        draw_text(renderer, rendition, data, *data.anchor);
    else if (data.anchor_d)
        draw_text(renderer, rendition, data, *data.anchor_d);
}
