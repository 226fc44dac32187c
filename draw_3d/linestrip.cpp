#include <zorvi/core/scratch_array.h>
#include <zorvi/draw_3d/polyline_clip.h>
#include <zorvi/geometry/segment_set.h>
#include <zorvi/raster/clip_code.h>
#include <zorvi/render/cutting_plane.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/standard_routines.h>

#include <algorithm>
#include <cmath>

// A line strip is a list of runs over one point array: a first vertex, then for each segment the vertex it reaches
// and the index of the segment (its colour), the last vertex complemented, and the list's last segment complemented.
// Each run is walked once; what lies behind the w limit is cut off at the limit, and the pieces in front go to the
// 2D polyline actions, which clip them to the window, or to the cut by the screen planes.

namespace {

using Id = ZK_Action_Id;

template <class Point> bool finite(Point const& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// How the strip is coloured when it is not lit.
enum class Coloring { plain, vertex, segment };

template <class Point, class Device> class Linestrip_Walk {
public:
    Linestrip_Walk(ZK_Renderer_Data const& renderer, ZK_Rendition const& caller, ZK_Segment_Set_Data const& set,
                   Point const* points)
        : renderer_(renderer), caller_(caller), local_(caller), set_(set), n_(set.count), device_(n_), w_(n_),
          codes_(n_), run_points_(n_ + 2), run_colors_(n_ + 2) {
        ZK_Clip_Code all = 0;
        inside_ = ZR_Transform_And_Clip(&caller, n_, points, device_.data(), w_.data(), codes_.data(), &all);
        for (int i = 0; i < n_; ++i)
            if (!finite(device_[i]) || !std::isfinite(w_[i]))
                codes_[i] = ZK_Clip::behind_eye; // nothing is drawn through a point that is not a number
        at_limit_ = (all & ZK_Clip::behind_eye) != 0;
        ZK_Cutting_Plane_Set const& set_planes = caller->misc->cutting_planes;
        if (set_planes && set_planes->plane_count > 0) {
            set_planes.validate_screen_planes(caller->transform->world_to_device);
            planes_ = set_planes;
            local_.clear_cutting_planes();
        }
        if (set.vertex_rgb32)
            coloring_ = Coloring::vertex;
        else if (set.segment_rgb32 && set.segment_count > 0)
            coloring_ = Coloring::segment;
    }

    void draw() {
        if (inside_ == 0)
            return;
        bool const whole = set_.natural_connectivity && !at_limit_ && !(coloring_ == Coloring::segment && planes_);
        if (whole) {
            draw_whole();
            return;
        }
        walk_list();
    }

private:
    bool behind(int v) const { return (codes_[v] & ZK_Clip::behind_eye) != 0; }
    bool single_color() const { return set_.segment_count == 1; }
    ZK_RGB32 const& segment_color(int s) const {
        return set_.segment_rgb32[single_color() ? 0 : std::clamp(s, 0, set_.segment_count - 1)];
    }

    void draw_whole() {
        ZK_RGB32 const* vertex_colors = coloring_ == Coloring::vertex ? set_.vertex_rgb32 : nullptr;
        if (planes_) {
            ZR_Cut_2DW_Polyline(&renderer_, &local_, planes_, n_, device_.data(), vertex_colors, false, nullptr, 1,
                                nullptr, nullptr);
            return;
        }
        constexpr bool is_float = std::is_same_v<Device, ZK_Point>;
        bool const dc = is_float && inside_ == n_;
        Device const* p = device_.data();
        switch (coloring_) {
        case Coloring::vertex:
            if constexpr (is_float) {
                if (dc)
                    renderer_.call<Id::draw_dc_gouraud_polyline>(&local_, n_, p, vertex_colors);
                else
                    renderer_.call<Id::draw_2d_gouraud_polyline>(&local_, n_, p, vertex_colors);
            } else {
                renderer_.call<Id::draw_2dd_gouraud_polyline>(&local_, n_, p, vertex_colors);
            }
            break;
        case Coloring::segment:
            if constexpr (is_float) {
                if (dc)
                    renderer_.call<Id::draw_dc_colorized_polyline>(&local_, n_, p, set_.segment_rgb32, single_color());
                else
                    renderer_.call<Id::draw_2d_colorized_polyline>(&local_, n_, p, set_.segment_rgb32, single_color());
            } else {
                renderer_.call<Id::draw_2dd_colorized_polyline>(&local_, n_, p, set_.segment_rgb32, single_color());
            }
            break;
        case Coloring::plain:
            if constexpr (is_float) {
                if (dc)
                    renderer_.call<Id::draw_dc_polyline>(&local_, n_, p);
                else
                    renderer_.call<Id::draw_2d_polyline>(&local_, n_, p);
            } else {
                renderer_.call<Id::draw_2dd_polyline>(&local_, n_, p);
            }
            break;
        }
    }

    // Reads the list run by run: a run's vertices and the segment that ends at each, into `vertices` and `segments`.
    void walk_list() {
        int const* list = set_.connectivity;
        int const length = set_.connectivity_length;
        if (!list || length <= 0)
            return;
        ZK_Scratch_Array<int> vertices(length), segments(length);
        int k = 0;
        while (k < length) {
            int m = 0;
            int const first = list[k++];
            vertices[m] = first < 0 ? ~first : first;
            segments[m++] = -1;
            bool run_ends = first < 0, list_ends = false;
            while (!run_ends && k + 1 < length) {
                int const v = list[k++], s = list[k++];
                vertices[m] = v < 0 ? ~v : v;
                segments[m++] = s < 0 ? ~s : s;
                run_ends = v < 0;
                list_ends = run_ends && s < 0;
            }
            walk_run(vertices.data(), segments.data(), m);
            if (list_ends || !run_ends)
                break;
        }
    }

    bool valid(int v) const { return v >= 0 && v < n_; }

    void walk_run(int const* v, int const* s, int m) {
        for (int i = 0; i < m; ++i)
            if (!valid(v[i]))
                return; // a list that names no point of the strip draws nothing of the run
        int k = 0;
        while (k < m) {
            count_ = 0;
            if (behind(v[k])) {
                while (k + 1 < m && behind(v[k + 1]))
                    ++k;
                if (k + 1 >= m)
                    return;
                add_limit(v[k + 1], v[k], s[k + 1]);
                ++k;
                add(v[k], s[k]);
            } else {
                add(v[k], -1);
            }
            while (k + 1 < m && !behind(v[k + 1])) {
                ++k;
                add(v[k], s[k]);
            }
            if (k + 1 < m) {
                add_limit(v[k], v[k + 1], s[k + 1]);
                draw_run();
                ++k;
                continue;
            }
            draw_run();
            return;
        }
    }

    void add(int vertex, int segment) {
        run_points_[count_] = device_[vertex];
        color_entry(count_, segment, coloring_ == Coloring::vertex ? set_.vertex_rgb32[vertex] : ZK_RGB32{});
        ++count_;
    }

    // The point at the w limit on the segment from `front` towards `back`.
    void add_limit(int front, int back, int segment) {
        ZK_RGB32 color{0, 0, 0, 0};
        ZK_RGB32 const* colors = coloring_ == Coloring::vertex ? set_.vertex_rgb32 : nullptr;
        ZR_Clip_2DW_End_At_W_Limit(&renderer_, &caller_, &device_[front], &device_[back], w_[front], w_[back],
                                   &run_points_[count_], colors ? colors + front : nullptr,
                                   colors ? colors + back : nullptr, colors ? &color : nullptr);
        color_entry(count_, segment, color);
        ++count_;
    }

    // Vertex colours follow the points; a segment's colour goes with the point that ends it.
    void color_entry(int at, int segment, ZK_RGB32 const& vertex_color) {
        if (coloring_ == Coloring::vertex)
            run_colors_[at] = vertex_color;
        else if (coloring_ == Coloring::segment && at > 0)
            run_colors_[at - 1] = segment_color(segment);
    }

    void draw_run() {
        if (count_ < 2)
            return;
        Device const* p = run_points_.data();
        ZK_RGB32 const* colors = coloring_ == Coloring::plain ? nullptr : run_colors_.data();
        if (planes_) {
            ZR_Cut_2DW_Polyline(&renderer_, &local_, planes_, count_, p, colors, coloring_ == Coloring::segment,
                                nullptr, 1, nullptr, nullptr);
            return;
        }
        constexpr bool is_float = std::is_same_v<Device, ZK_Point>;
        switch (coloring_) {
        case Coloring::vertex:
            if constexpr (is_float)
                renderer_.call<Id::draw_2d_gouraud_polyline>(&local_, count_, p, colors);
            else
                renderer_.call<Id::draw_2dd_gouraud_polyline>(&local_, count_, p, colors);
            break;
        case Coloring::segment:
            if constexpr (is_float)
                renderer_.call<Id::draw_2d_colorized_polyline>(&local_, count_, p, colors, false);
            else
                renderer_.call<Id::draw_2dd_colorized_polyline>(&local_, count_, p, colors, false);
            break;
        case Coloring::plain:
            if constexpr (is_float)
                renderer_.call<Id::draw_2d_polyline>(&local_, count_, p);
            else
                renderer_.call<Id::draw_2dd_polyline>(&local_, count_, p);
            break;
        }
    }

    ZK_Renderer_Data const& renderer_;
    ZK_Rendition const& caller_;
    ZK_Rendition local_; // what the actions receive: the caller's, without its cutting planes
    ZK_Segment_Set_Data const& set_;
    int n_;
    ZK_Scratch_Array<Device> device_;
    ZK_Scratch_Array<float> w_;
    ZK_Scratch_Array<ZK_Clip_Code> codes_;
    ZK_Scratch_Array<Device> run_points_;
    ZK_Scratch_Array<ZK_RGB32> run_colors_;
    ZK_Cutting_Plane_Set planes_;
    Coloring coloring_ = Coloring::plain;
    int inside_ = 0;
    int count_ = 0;
    bool at_limit_ = false;
};

} // namespace

void ZR_Standard_Draw_3D_Linestrip(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                   ZK_Linestrip const* linestrip) {
    if ((*linestrip)->count < 2)
        return;
    // The natural list and the packed colours are made in a record of the action's own handle.
    ZK_Linestrip strip = *linestrip;
    if (!strip->connectivity)
        strip.set_natural_connectivity();
    strip.validate_vertex_rgb32();
    strip.validate_segment_rgb32();
    ZK_Segment_Set_Data const& set = *strip;
    if (set.points)
        Linestrip_Walk<ZK_Point, ZK_Point>(*renderer, *rendition, set, set.points).draw();
    else if (set.points_d)
        Linestrip_Walk<ZK_Point_D, ZK_Point_D>(*renderer, *rendition, set, set.points_d).draw();
}
