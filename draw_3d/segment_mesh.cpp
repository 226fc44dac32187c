#include <zorvi/core/scratch_array.h>
#include <zorvi/draw_3d/polyline_clip.h>
#include <zorvi/geometry/complex_segment_set.h>
#include <zorvi/geometry/segment_set.h>
#include <zorvi/raster/clip_code.h>
#include <zorvi/render/cutting_plane.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/standard_routines.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// The line strip and the lattice draw runs of segments over one point array. A line strip's list holds its runs: a
// first vertex, then for each segment the vertex it reaches and the index of the segment (its colour), the last
// vertex complemented, and the list's last segment complemented. A lattice's faces are its runs, each position read
// through the index lists. Each run is walked once; what lies behind the w limit is cut off at the limit, and the
// pieces in front go to the 2D polyline actions, which clip them to the window, or to the cut by the screen planes.

namespace {

using Id = ZK_Action_Id;

template <class Point> bool finite(Point const& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// How the strip is coloured when it is not lit.
enum class Coloring { plain, vertex, segment };

template <class Point, class Device> class Segment_Walk {
public:
    // `color_count` vertex colours; `lattice` reads segment colours one a segment, never as a single colour.
    Segment_Walk(ZK_Renderer_Data const& renderer, ZK_Rendition const& caller, ZK_Segment_Set_Data const& set,
                 Point const* points, int color_count, int longest_run, bool lattice)
        : renderer_(renderer), caller_(caller), local_(caller), set_(set), n_(set.count), device_(n_), w_(n_),
          codes_(n_), run_points_(std::int64_t{longest_run} + 2), run_colors_(std::int64_t{longest_run} + 2),
          color_count_(color_count), lattice_(lattice) {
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
        if (set.vertex_rgb32 && color_count > 0)
            coloring_ = Coloring::vertex;
        else if (set.segment_rgb32 && set.segment_count > 0)
            coloring_ = Coloring::segment;
    }

    bool visible() const { return inside_ != 0; }

    // The whole strip in one call: `natural` and nothing at the w limit, segment colours only without planes.
    bool draw_whole(bool natural, int first, int count) {
        if (!natural || at_limit_ || (coloring_ == Coloring::segment && planes_))
            return false;
        // The arrays must reach over every point, or every segment, of the call.
        if (coloring_ == Coloring::vertex && color_count_ < first + count)
            return false;
        int const segments_needed = lattice_ ? first + count : count - 1;
        if (coloring_ == Coloring::segment && !single_color() && set_.segment_count < segments_needed)
            return false;
        draw_points(first, count);
        return true;
    }

    // One run: its vertices, the index of each one's colour and of the segment that ends at it.
    void walk_run(int const* v, int const* c, int const* s, int m) {
        for (int i = 0; i < m; ++i)
            if (!valid(v[i]) || (coloring_ == Coloring::vertex && (c[i] < 0 || c[i] >= color_count_)))
                return; // a list that names no point or colour of the set draws nothing of the run
        int k = 0;
        while (k < m) {
            count_ = 0;
            if (behind(v[k])) {
                while (k + 1 < m && behind(v[k + 1]))
                    ++k;
                if (k + 1 >= m)
                    return;
                add_limit(v[k + 1], v[k], c[k + 1], c[k], s[k + 1]);
                ++k;
                add(v[k], c[k], s[k]);
            } else {
                add(v[k], c[k], -1);
            }
            while (k + 1 < m && !behind(v[k + 1])) {
                ++k;
                add(v[k], c[k], s[k]);
            }
            if (k + 1 < m) {
                add_limit(v[k], v[k + 1], c[k], c[k + 1], s[k + 1]);
                draw_run();
                ++k;
                continue;
            }
            draw_run();
            return;
        }
    }

private:
    bool behind(int v) const { return (codes_[v] & ZK_Clip::behind_eye) != 0; }
    bool single_color() const { return !lattice_ && set_.segment_count == 1; }
    ZK_RGB32 const& segment_color(int s) const {
        return set_.segment_rgb32[single_color() ? 0 : std::clamp(s, 0, set_.segment_count - 1)];
    }

    void draw_points(int first, int count) {
        ZK_RGB32 const* vertex_colors = coloring_ == Coloring::vertex ? set_.vertex_rgb32 + first : nullptr;
        // Each segment's colour is that of the point that ends it.
        ZK_RGB32 const* segment_colors =
            coloring_ == Coloring::segment ? set_.segment_rgb32 + (lattice_ ? first + 1 : 0) : nullptr;
        Device const* p = device_.data() + first;
        if (planes_) {
            ZR_Cut_2DW_Polyline(&renderer_, &local_, planes_, count, p, vertex_colors, false, nullptr, 1, nullptr,
                                nullptr);
            return;
        }
        constexpr bool is_float = std::is_same_v<Device, ZK_Point>;
        bool const dc = is_float && inside_ == n_;
        switch (coloring_) {
        case Coloring::vertex:
            if constexpr (is_float) {
                if (dc)
                    renderer_.call<Id::draw_dc_gouraud_polyline>(&local_, count, p, vertex_colors);
                else
                    renderer_.call<Id::draw_2d_gouraud_polyline>(&local_, count, p, vertex_colors);
            } else {
                renderer_.call<Id::draw_2dd_gouraud_polyline>(&local_, count, p, vertex_colors);
            }
            break;
        case Coloring::segment:
            if constexpr (is_float) {
                if (dc)
                    renderer_.call<Id::draw_dc_colorized_polyline>(&local_, count, p, segment_colors, single_color());
                else
                    renderer_.call<Id::draw_2d_colorized_polyline>(&local_, count, p, segment_colors, single_color());
            } else {
                renderer_.call<Id::draw_2dd_colorized_polyline>(&local_, count, p, segment_colors, single_color());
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

    bool valid(int v) const { return v >= 0 && v < n_; }

    void add(int vertex, int color, int segment) {
        run_points_[count_] = device_[vertex];
        color_entry(count_, segment, coloring_ == Coloring::vertex ? set_.vertex_rgb32[color] : ZK_RGB32{});
        ++count_;
    }

    // The point at the w limit on the segment from `front` towards `back`.
    void add_limit(int front, int back, int front_color, int back_color, int segment) {
        ZK_RGB32 color{0, 0, 0, 0};
        ZK_RGB32 const* colors = coloring_ == Coloring::vertex ? set_.vertex_rgb32 : nullptr;
        ZR_Clip_2DW_End_At_W_Limit(&renderer_, &caller_, &device_[front], &device_[back], w_[front], w_[back],
                                   &run_points_[count_], colors ? colors + front_color : nullptr,
                                   colors ? colors + back_color : nullptr, colors ? &color : nullptr);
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
    int color_count_;
    bool lattice_;
    int inside_ = 0;
    int count_ = 0;
    bool at_limit_ = false;
};

// The runs of a line strip's list, each handed to `walk` as (vertices, segments, count).
template <class Walk> void for_each_list_run(int const* list, int length, Walk walk) {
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
        walk(vertices.data(), segments.data(), m);
        if (list_ends || !run_ends)
            break;
    }
}

template <class Point>
void draw_linestrip(ZK_Renderer_Data const& renderer, ZK_Rendition const& rendition, ZK_Segment_Set_Data const& set,
                    Point const* points) {
    using Device = Point;
    Segment_Walk<Point, Device> walk(renderer, rendition, set, points, set.count, set.count, false);
    if (!walk.visible() || walk.draw_whole(set.natural_connectivity, 0, set.count))
        return;
    for_each_list_run(set.connectivity, set.connectivity_length,
                      [&](int const* v, int const* s, int m) { walk.walk_run(v, v, s, m); });
}

template <class Point>
void draw_lattice(ZK_Renderer_Data const& renderer, ZK_Rendition const& rendition,
                  ZK_Complex_Segment_Set_Data const& set, Point const* points) {
    using Device = Point;
    int const colors = set.vertex_color_count > 0 ? set.vertex_color_count : set.count;
    Segment_Walk<Point, Device> walk(renderer, rendition, set, points, colors, std::max(set.longest_face, 2), true);
    if (!walk.visible())
        return;
    // One natural face whose lists are the defaults is drawn in one call.
    bool const defaults = !set.vertex_color_indices && !set.segment_color_indices;
    if (walk.draw_whole(set.natural_connectivity && set.face_count == 1 && defaults, 0, set.count))
        return;
    int const* index = set.connectivity;
    if (!index || !set.face_lengths)
        return;
    int const longest = std::max(set.longest_face, 0);
    ZK_Scratch_Array<int> vertices(longest), color_at(longest), segment_at(longest);
    std::int64_t position = 0;
    for (int f = 0; f < set.face_count; ++f) {
        int const length = set.face_lengths[f];
        if (length < 0 || position + length > set.connectivity_length || length > longest)
            return; // the lists do not hold the faces they say
        for (int k = 0; k < length; ++k) {
            std::int64_t const at = position + k;
            vertices[k] = index[at];
            color_at[k] = set.vertex_color_indices ? set.vertex_color_indices[at] : index[at];
            segment_at[k] = set.segment_color_indices ? set.segment_color_indices[at] : index[at];
        }
        // A face of fewer than two entries has no segment.
        if (length >= 2)
            walk.walk_run(vertices.data(), color_at.data(), segment_at.data(), length);
        position += length;
    }
}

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
        draw_linestrip(*renderer, *rendition, set, set.points);
    else if (set.points_d)
        draw_linestrip(*renderer, *rendition, set, set.points_d);
}

void ZR_Standard_Draw_3D_Lattice(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                 ZK_Lattice const* lattice) {
    if ((*lattice)->count < 3)
        return;
    ZK_Lattice mesh = *lattice;
    if (!mesh->connectivity)
        mesh.modify().set_natural_connectivity();
    mesh.validate_vertex_rgb32();
    mesh.validate_segment_rgb32();
    ZK_Complex_Segment_Set_Data const& set = *mesh;
    if (set.points)
        draw_lattice(*renderer, *rendition, set, set.points);
    else if (set.points_d)
        draw_lattice(*renderer, *rendition, set, set.points_d);
}
