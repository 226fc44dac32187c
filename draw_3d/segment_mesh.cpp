#include "draw_3d/mesh_frame.h"

#include <zorvi/core/scratch_array.h>
#include <zorvi/draw_3d/polyline_clip.h>
#include <zorvi/geometry/complex_segment_set.h>
#include <zorvi/geometry/segment_set.h>
#include <zorvi/raster/clip_code.h>
#include <zorvi/render/cutting_plane.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/standard_routines.h>
#include <zorvi/shading/material.h>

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
using zorvi::detail::facing_margin;
using zorvi::detail::to_rgb32;

template <class Point> bool finite(Point const& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// How the segments are coloured: not at all, by colours that follow the points, or by one colour a segment.
enum class Coloring { plain, vertex, segment };
// How the segments are lit. Phong interpolates normals along the line; Gouraud shades both ends of every segment by
// their vertex normals; flat shades by the segment normal.
enum class Lighting { none, phong, gouraud, flat };

// Where each entry of a run reads its values: its point, vertex colour, vertex normal, and the colour and segment
// normal of the segment that ends at it.
struct Run {
    int const* vertices;
    int const* colors;
    int const* segments;
    int const* vertex_normals;
    int const* segment_normals;
    int count;
};

template <class Point, class Device> class Segment_Walk {
public:
    // `color_count` vertex colours and `normal_count` vertex normals; `lattice` reads segment colours one a segment,
    // never as a single colour.
    Segment_Walk(ZK_Renderer_Data const& renderer, ZK_Rendition const& caller, ZK_Segment_Set_Data const& set,
                 Point const* points, int color_count, int normal_count, int longest_run, bool lattice)
        : renderer_(renderer), caller_(caller), local_(caller), set_(set), points_(points), n_(set.count), device_(n_),
          w_(n_), codes_(n_), run_points_(std::int64_t{longest_run} + 2), run_colors_(std::int64_t{longest_run} + 2),
          run_capacity_(std::int64_t{longest_run} + 2), color_count_(color_count), normal_count_(normal_count),
          lattice_(lattice) {
        ZK_Clip_Code all = 0;
        inside_ = ZR_Transform_And_Clip(&caller, n_, points, device_.data(), w_.data(), codes_.data(), &all);
        // Nothing is drawn through a point that is not a number, so such a point keeps the strip from going whole.
        for (int i = 0; i < n_; ++i)
            if (!finite(device_[i]) || !std::isfinite(w_[i])) {
                codes_[i] = ZK_Clip::behind_eye;
                all |= ZK_Clip::behind_eye;
            }
        at_limit_ = (all & ZK_Clip::behind_eye) != 0;
        ZK_Cutting_Plane_Set const& set_planes = caller->misc->cutting_planes;
        if (set_planes && set_planes->plane_count > 0) {
            set_planes.validate_screen_planes(caller->transform->world_to_device);
            planes_ = set_planes;
            local_.clear_cutting_planes();
        }
        ZK_Misc_Data const& misc = *caller->misc;
        cull_back_ = misc.cull;
        cull_front_ = misc.advanced_options.has(ZK_Advanced_Options::cull_other_side);
        mode_ = misc.shading_mode;
        h_ = float(caller->transform->scaled_w_limit);
        unlit_coloring();
    }

    bool visible() const { return inside_ != 0; }

    // Facing values need segment normals; without them the call is not culled.
    void prepare_normals() {
        bool const lights = bool(caller_->color->light_set);
        if (!set_.segment_normals)
            cull_back_ = cull_front_ = false;
        else if (cull_back_ || cull_front_ || (set_.vertex_normals && lights))
            eye_ = local_.object_to_projected().adjoint();
        lit_possible_ = lights && ((mode_ != ZK_Shading_Mode::flat && set_.vertex_normals) || set_.segment_normals);
        if (!lit_possible_)
            return;
        ZK_Adjoint_Matrix const modelling = local_->transform->modelling.adjoint();
        if (set_.vertex_normals && mode_ != ZK_Shading_Mode::flat) {
            turned_vertex_normals_.reserve(normal_count_);
            modelling.transform(normal_count_, set_.vertex_normals, turned_vertex_normals_.data());
        }
        if (set_.segment_normals) {
            turned_segment_normals_.reserve(set_.segment_normal_count);
            modelling.transform(set_.segment_normal_count, set_.segment_normals, turned_segment_normals_.data());
            flat_colors_.reserve(set_.segment_normal_count);
        }
        world_.reserve(n_);
        local_->transform->modelling.transform(n_, points_, world_.data());
        std::int64_t const run = run_capacity_;
        run_normals_.reserve(run);
        run_world_.reserve(run);
        run_w_.reserve(run);
    }

    // The material of what follows; it chooses whether and how the segments are lit.
    void choose(ZK_Material const& material) {
        material_ = material;
        lighting_ = Lighting::none;
        computed_ = false;
        if (!lit_possible_ || !material) {
            unlit_coloring();
            return;
        }
        bool const vertex_normals = set_.vertex_normals && mode_ != ZK_Shading_Mode::flat;
        lighting_ = mode_ == ZK_Shading_Mode::per_pixel && vertex_normals ? Lighting::phong
                    : vertex_normals                                      ? Lighting::gouraud
                                                                          : Lighting::flat;
        bool const segment_colors = set_.segment_count > 0;
        if (lighting_ == Lighting::phong)
            coloring_ = set_.vertex_rgb32 && color_count_ > 0  ? Coloring::vertex
                        : set_.segment_rgb32 && segment_colors ? Coloring::segment
                                                               : Coloring::plain;
        else
            coloring_ = set_.vertex_rgba && color_count_ > 0  ? Coloring::vertex
                        : set_.segment_rgba && segment_colors ? Coloring::segment
                                                              : Coloring::plain;
        // Flat segments without vertex colours are drawn in one computed colour each, as segment colours are.
        if (lighting_ == Lighting::flat && coloring_ != Coloring::vertex) {
            computed_ = true;
            coloring_ = Coloring::segment;
        }
    }

    // A lattice face's material becomes the front and back material of the actions' rendition.
    void set_face_material(ZK_Material const& material, bool own) {
        if (own)
            local_.set_material(material);
        choose(material);
    }

    // A line strip's flat colours, one per segment normal, each shaded at the point that ends the segment.
    void compute_flat_colors(Run const& r) {
        if (!computed_ || !fits(r))
            return;
        for (int k = 1; k < r.count; ++k)
            flat_colors_[r.segment_normals[k]] = flat_color(r, k);
    }

    // The whole strip in one call: `natural` and nothing at the w limit, segment colours only without planes.
    bool draw_whole(bool natural, int first, int count, bool default_lists) {
        if (!natural || at_limit_ || per_segment())
            return false;
        if (coloring_ == Coloring::segment && (planes_ || (computed_ && lattice_)))
            return false;
        if (lattice_ && planes_ && (coloring_ != Coloring::plain || lighting_ != Lighting::none))
            return false;
        if (!default_lists)
            return false;
        // The arrays must reach over every point, or every segment, of the call.
        if (coloring_ == Coloring::vertex && color_count_ < first + count)
            return false;
        if (lighting_ == Lighting::phong && normal_count_ < first + count)
            return false;
        int const segments_needed = lattice_ ? first + count : count - 1;
        if (coloring_ == Coloring::segment && !single_color() && segment_color_count() < segments_needed)
            return false;
        draw_points(first, count);
        return true;
    }

    // One run of the list, walked for its visible runs or segment by segment.
    void walk(Run const& r) {
        if (!fits(r))
            return; // a list that names no point, colour or normal of the set draws nothing of the run
        if (per_segment())
            walk_segments(r);
        else
            walk_run(r);
    }

private:
    bool behind(int v) const { return (codes_[v] & ZK_Clip::behind_eye) != 0; }
    bool single_color() const { return !lattice_ && segment_color_count() == 1; }
    bool per_segment() const {
        return lighting_ == Lighting::gouraud || (lighting_ == Lighting::flat && coloring_ == Coloring::vertex) ||
               (lighting_ == Lighting::phong && coloring_ == Coloring::segment);
    }
    bool lit() const { return lighting_ != Lighting::none; }

    void unlit_coloring() {
        coloring_ = set_.vertex_rgb32 && color_count_ > 0          ? Coloring::vertex
                    : set_.segment_rgb32 && set_.segment_count > 0 ? Coloring::segment
                                                                   : Coloring::plain;
    }

    int segment_color_count() const { return computed_ ? set_.segment_normal_count : set_.segment_count; }
    ZK_RGB32 const* segment_colors() const { return computed_ ? flat_colors_.data() : set_.segment_rgb32; }

    // Which segment colour a segment index reads: the only one when there is one, else its own.
    int segment_index(int s) const {
        int const count = lit() ? set_.segment_count : segment_color_count();
        return count == 1 ? 0 : std::clamp(s, 0, std::max(count - 1, 0));
    }

    bool fits(Run const& r) const {
        auto const inside = [](int const* list, int m, int count) {
            return std::all_of(list, list + m, [count](int i) { return i >= 0 && i < count; });
        };
        if (!inside(r.vertices, r.count, n_))
            return false;
        if (coloring_ == Coloring::vertex && !inside(r.colors, r.count, color_count_))
            return false;
        bool const vertex_normals = lighting_ == Lighting::phong || lighting_ == Lighting::gouraud;
        if (vertex_normals && !inside(r.vertex_normals, r.count, normal_count_))
            return false;
        bool const segment_normals =
            set_.segment_normals &&
            (cull_back_ || cull_front_ || lighting_ == Lighting::flat || lighting_ == Lighting::gouraud);
        return !segment_normals || r.count < 2 || inside(r.segment_normals + 1, r.count - 1, set_.segment_normal_count);
    }

    // Whether the segment ending at entry k survives the culling.
    bool kept(Run const& r, int k) const {
        if (!cull_back_ && !cull_front_)
            return true;
        float facing = 0;
        eye_.facing(set_.segment_normals[r.segment_normals[k]], points_[r.vertices[k]], facing);
        if (cull_back_ && !(facing < -facing_margin))
            return false;
        return !(cull_front_ && !(facing > facing_margin));
    }

    ZK_RGB32 shade(ZK_Vector const* normal, int vertex, ZK_RGBA const* base, ZK_Vector const* orientation,
                   int width) const {
        ZK_RGBA color;
        if constexpr (std::is_same_v<Point, ZK_Point>)
            color = material_->shade(&local_, normal, &world_[vertex], base, nullptr, width, orientation);
        else
            color = material_->shade_d(&local_, normal, &world_[vertex], base, nullptr, width, orientation);
        return to_rgb32(color);
    }

    ZK_RGBA const* segment_base(Run const& r, int k) const {
        return set_.segment_rgba && set_.segment_count > 0 ? &set_.segment_rgba[segment_index(r.segments[k])] : nullptr;
    }

    ZK_RGB32 flat_color(Run const& r, int k) const {
        return shade(&turned_segment_normals_[r.segment_normals[k]], r.vertices[k], segment_base(r, k), nullptr, 1);
    }

    // The colour of the segment that ends at entry k.
    ZK_RGB32 segment_color(Run const& r, int k) const {
        if (computed_)
            return lattice_ ? flat_color(r, k) : flat_colors_[r.segment_normals[k]];
        return set_.segment_rgb32[single_color() ? 0 : segment_index(r.segments[k])];
    }

    // ---- Whole strip and visible runs ----

    void draw_points(int first, int count) {
        ZK_RGB32 const* vertex_colors = coloring_ == Coloring::vertex ? set_.vertex_rgb32 + first : nullptr;
        // Each segment's colour is that of the point that ends it.
        ZK_RGB32 const* colors_of_segments =
            coloring_ == Coloring::segment ? segment_colors() + (lattice_ ? first + 1 : 0) : nullptr;
        Device const* p = device_.data() + first;
        if (lighting_ == Lighting::phong) {
            draw_phong(count, p, turned_vertex_normals_.data() + first, vertex_colors, world_.data() + first,
                       w_.data() + first, inside_ == n_);
            return;
        }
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
                    renderer_.call<Id::draw_dc_colorized_polyline>(&local_, count, p, colors_of_segments,
                                                                   single_color());
                else
                    renderer_.call<Id::draw_2d_colorized_polyline>(&local_, count, p, colors_of_segments,
                                                                   single_color());
            } else {
                renderer_.call<Id::draw_2dd_colorized_polyline>(&local_, count, p, colors_of_segments, single_color());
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

    // A Phong line, cut by the planes when there are any; `dc` when every point of it is inside the window.
    void draw_phong(int count, Device const* p, ZK_Vector const* normals, ZK_RGB32 const* colors, Point const* world,
                    float const* w, bool dc) {
        if (planes_) {
            ZR_Cut_2DW_Polyline(&renderer_, &local_, planes_, count, p, colors, colors == nullptr, nullptr, 1, w,
                                normals);
            return;
        }
        if constexpr (std::is_same_v<Device, ZK_Point>) {
            if (dc)
                renderer_.call<Id::draw_dc_phong_polyline>(&local_, count, p, normals, colors, world, w);
            else
                renderer_.call<Id::draw_2d_phong_polyline>(&local_, count, p, normals, colors, world, w);
        } else {
            renderer_.call<Id::draw_2dd_phong_polyline>(&local_, count, p, normals, colors, world, w);
        }
    }

    void walk_run(Run const& r) {
        int const* v = r.vertices;
        int const m = r.count;
        int k = 0;
        while (k < m) {
            count_ = 0;
            if (behind(v[k])) {
                while (k + 1 < m && behind(v[k + 1]))
                    ++k;
                if (k + 1 >= m)
                    return;
                add_limit(r, k + 1, k, k + 1);
                ++k;
                add(r, k, k);
            } else {
                add(r, k, -1);
            }
            while (k + 1 < m && !behind(v[k + 1])) {
                ++k;
                add(r, k, k);
            }
            if (k + 1 < m) {
                add_limit(r, k, k + 1, k + 1);
                draw_run();
                ++k;
                continue;
            }
            draw_run();
            return;
        }
    }

    // Entry k of the run; `segment` is the entry that ends the segment arriving at it, -1 for none.
    void add(Run const& r, int k, int segment) {
        int const vertex = r.vertices[k];
        run_points_[count_] = device_[vertex];
        if (lighting_ == Lighting::phong) {
            run_normals_[count_] = turned_vertex_normals_[r.vertex_normals[k]];
            run_world_[count_] = world_[vertex];
            run_w_[count_] = w_[vertex];
        }
        color_entry(r, segment, coloring_ == Coloring::vertex ? set_.vertex_rgb32[r.colors[k]] : ZK_RGB32{});
        ++count_;
    }

    // The point at the w limit on the segment from entry `front` towards entry `back`; `segment` ends it.
    void add_limit(Run const& r, int front, int back, int segment) {
        int const f = r.vertices[front], b = r.vertices[back];
        ZK_RGB32 color{0, 0, 0, 0};
        ZK_RGB32 const* colors = coloring_ == Coloring::vertex ? set_.vertex_rgb32 : nullptr;
        auto const t =
            ZR_Clip_2DW_End_At_W_Limit(&renderer_, &caller_, &device_[f], &device_[b], w_[f], w_[b],
                                       &run_points_[count_], colors ? colors + r.colors[front] : nullptr,
                                       colors ? colors + r.colors[back] : nullptr, colors ? &color : nullptr);
        if (lighting_ == Lighting::phong) {
            run_normals_[count_] = between(turned_vertex_normals_[r.vertex_normals[front]],
                                           turned_vertex_normals_[r.vertex_normals[back]], t);
            run_world_[count_] = between(world_[f], world_[b], t);
            run_w_[count_] = h_;
        }
        color_entry(r, segment, color);
        ++count_;
    }

    template <class T, class Real> static T between(T const& a, T const& b, Real t) {
        T out = a;
        out.x = decltype(a.x)(a.x + (b.x - a.x) * t);
        out.y = decltype(a.y)(a.y + (b.y - a.y) * t);
        out.z = decltype(a.z)(a.z + (b.z - a.z) * t);
        return out;
    }

    // Vertex colours follow the points; a segment's colour goes with the point that ends it.
    void color_entry(Run const& r, int segment, ZK_RGB32 const& vertex_color) {
        if (coloring_ == Coloring::vertex)
            run_colors_[count_] = vertex_color;
        else if (coloring_ == Coloring::segment && count_ > 0 && segment >= 0)
            run_colors_[count_ - 1] = segment_color(r, segment);
    }

    void draw_run() {
        if (count_ < 2)
            return;
        Device const* p = run_points_.data();
        ZK_RGB32 const* colors = coloring_ == Coloring::plain ? nullptr : run_colors_.data();
        if (lighting_ == Lighting::phong) {
            draw_phong(count_, p, run_normals_.data(), colors, run_world_.data(), run_w_.data(), false);
            return;
        }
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

    // ---- Segment by segment ----

    // The colour of entry e at the end of the segment that ends at entry k, shaded before any cut.
    ZK_RGB32 end_color(Run const& r, int e, int k) const {
        int const vertex = r.vertices[e];
        if (lighting_ == Lighting::phong)
            return set_.segment_rgb32[segment_index(r.segments[k])];
        ZK_RGBA const* base = coloring_ == Coloring::vertex ? &set_.vertex_rgba[r.colors[e]] : segment_base(r, k);
        ZK_Vector const* segment_normal =
            set_.segment_normals ? &turned_segment_normals_[r.segment_normals[k]] : nullptr;
        if (lighting_ == Lighting::flat)
            return shade(segment_normal, vertex, base, nullptr, 1);
        return shade(&turned_vertex_normals_[r.vertex_normals[e]], vertex, base, segment_normal, 0);
    }

    void walk_segments(Run const& r) {
        for (int k = 1; k < r.count; ++k) {
            int const u = r.vertices[k - 1], v = r.vertices[k];
            if ((codes_[u] & codes_[v]) != 0 || !kept(r, k))
                continue;
            int const ends[2] = {k - 1, k};
            Device p[2];
            float w[2];
            ZK_RGB32 colors[2];
            ZK_Vector normals[2];
            Point world[2];
            for (int e = 0; e < 2; ++e) {
                int const vertex = r.vertices[ends[e]];
                p[e] = device_[vertex];
                w[e] = w_[vertex];
                colors[e] = end_color(r, ends[e], k);
                if (lighting_ == Lighting::phong) {
                    normals[e] = turned_vertex_normals_[r.vertex_normals[ends[e]]];
                    world[e] = world_[vertex];
                }
            }
            for (int back = 0; back < 2; ++back) {
                int const front = 1 - back;
                if (!behind(r.vertices[ends[back]]))
                    continue;
                Device cut;
                ZK_RGB32 color;
                auto const t = ZR_Clip_2DW_End_At_W_Limit(&renderer_, &caller_, &p[front], &p[back], w[front], w[back],
                                                          &cut, &colors[front], &colors[back], &color);
                p[back] = cut;
                w[back] = h_;
                if (lighting_ != Lighting::phong)
                    colors[back] = color;
                if (lighting_ == Lighting::phong) {
                    normals[back] = between(normals[front], normals[back], t);
                    world[back] = between(world[front], world[back], t);
                }
            }
            draw_pair(p, w, colors, normals, world);
        }
    }

    void draw_pair(Device const (&p)[2], float const (&w)[2], ZK_RGB32 const (&colors)[2],
                   ZK_Vector const (&normals)[2], Point const (&world)[2]) {
        constexpr bool is_float = std::is_same_v<Device, ZK_Point>;
        if (lighting_ == Lighting::phong) {
            if (planes_)
                ZR_Cut_2DW_Polyline(&renderer_, &local_, planes_, 2, p, colors, true, nullptr, 1, nullptr, normals);
            else if constexpr (is_float)
                renderer_.call<Id::draw_2d_phong_polyline>(&local_, 2, p, normals, colors, nullptr, w);
            else
                renderer_.call<Id::draw_2dd_phong_polyline>(&local_, 2, p, normals, colors, nullptr, w);
            static_cast<void>(world);
            return;
        }
        if (planes_)
            ZR_Cut_2DW_Polyline(&renderer_, &local_, planes_, 2, p, colors, false, nullptr, 1, nullptr, nullptr);
        else if constexpr (is_float)
            renderer_.call<Id::draw_2d_gouraud_polyline>(&local_, 2, p, colors);
        else
            renderer_.call<Id::draw_2dd_gouraud_polyline>(&local_, 2, p, colors);
    }

    ZK_Renderer_Data const& renderer_;
    ZK_Rendition const& caller_;
    ZK_Rendition local_; // what the actions receive: the caller's, without its cutting planes
    ZK_Segment_Set_Data const& set_;
    Point const* points_;
    int n_;
    ZK_Scratch_Array<Device> device_;
    ZK_Scratch_Array<float> w_;
    ZK_Scratch_Array<ZK_Clip_Code> codes_;
    ZK_Scratch_Array<Device> run_points_;
    ZK_Scratch_Array<ZK_RGB32> run_colors_;
    ZK_Scratch_Array<ZK_Vector> run_normals_;
    ZK_Scratch_Array<Point> run_world_;
    ZK_Scratch_Array<float> run_w_;
    ZK_Scratch_Array<ZK_Vector> turned_vertex_normals_;
    ZK_Scratch_Array<ZK_Vector> turned_segment_normals_;
    ZK_Scratch_Array<Point> world_;
    ZK_Scratch_Array<ZK_RGB32> flat_colors_;
    ZK_Cutting_Plane_Set planes_;
    ZK_Adjoint_Matrix eye_;
    ZK_Material material_;
    Coloring coloring_ = Coloring::plain;
    Lighting lighting_ = Lighting::none;
    bool computed_ = false; // segment colours are the flat colours computed for the call
    bool lit_possible_ = false;
    bool cull_back_ = false;
    bool cull_front_ = false;
    int mode_ = 0;
    float h_ = 0;
    std::int64_t run_capacity_;
    int color_count_;
    int normal_count_;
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
    Segment_Walk<Point, Device> walk(renderer, rendition, set, points, set.count, set.count, set.count, false);
    if (!walk.visible())
        return;
    walk.prepare_normals();
    walk.choose(rendition->color->front_material);
    // A segment index names the segment's colour, its normal and its facing value alike.
    auto const run = [](int const* v, int const* s, int m) { return Run{v, v, s, v, s, m}; };
    for_each_list_run(set.connectivity, set.connectivity_length,
                      [&](int const* v, int const* s, int m) { walk.compute_flat_colors(run(v, s, m)); });
    if (walk.draw_whole(set.natural_connectivity, 0, set.count, true))
        return;
    for_each_list_run(set.connectivity, set.connectivity_length,
                      [&](int const* v, int const* s, int m) { walk.walk(run(v, s, m)); });
}

// A face's material: its own entry when that names one, else the rendition's.
ZK_Material face_material(ZK_Complex_Segment_Set_Data const& set, int face, ZK_Material const& caller) {
    if (!set.materials)
        return caller;
    int const entry = set.material_indices ? set.material_indices[face] : face;
    if (entry >= 0 && entry < set.material_count && set.materials[entry])
        return set.materials[entry];
    return caller;
}

template <class Point>
void draw_lattice(ZK_Renderer_Data const& renderer, ZK_Rendition const& rendition,
                  ZK_Complex_Segment_Set_Data const& set, Point const* points) {
    using Device = Point;
    int const colors = set.vertex_color_count > 0 ? set.vertex_color_count : set.count;
    int const normals = set.vertex_normal_count > 0 ? set.vertex_normal_count : set.count;
    Segment_Walk<Point, Device> walk(renderer, rendition, set, points, colors, normals, std::max(set.longest_face, 2),
                                     true);
    if (!walk.visible())
        return;
    walk.prepare_normals();
    ZK_Material const caller_material = rendition->color->front_material;
    int const* index = set.connectivity;
    if (!index || !set.face_lengths)
        return;
    // One natural face whose lists are the defaults is drawn in one call.
    if (set.face_count == 1) {
        walk.choose(face_material(set, 0, caller_material));
        bool const defaults =
            !set.vertex_color_indices && !set.segment_color_indices && !set.vertex_normal_indices && !set.materials;
        if (walk.draw_whole(set.natural_connectivity, 0, set.count, defaults))
            return;
    }
    int const longest = std::max(set.longest_face, 0);
    ZK_Scratch_Array<int> vertices(longest), color_at(longest), segment_at(longest), normal_at(longest),
        segment_normal_at(longest);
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
            normal_at[k] = set.vertex_normal_indices ? set.vertex_normal_indices[at] : index[at];
            segment_normal_at[k] = set.segment_normal_indices ? set.segment_normal_indices[at] : int(at);
        }
        walk.set_face_material(face_material(set, f, caller_material), bool(set.materials));
        // A face of fewer than two entries has no segment.
        if (length >= 2)
            walk.walk(Run{vertices.data(), color_at.data(), segment_at.data(), normal_at.data(),
                          segment_normal_at.data(), length});
        position += length;
    }
}

// What the action derives for the set, made in a record of the action's own handle before any pointer into it is
// taken: the segment normals that facing and lighting need, and the colour forms that the drawing will read.
template <class Handle> void prepare_record(Handle& handle, ZK_Rendition const& rendition) {
    ZK_Misc_Data const& misc = *rendition->misc;
    bool const lights = bool(rendition->color->light_set);
    bool const culling = misc.cull || misc.advanced_options.has(ZK_Advanced_Options::cull_other_side);
    if ((culling || (handle->vertex_normals && lights)) && !handle->segment_normals && handle->vertex_normals)
        handle.modify().generate_segment_normals(ZK_Segment_Mode::lines);
    bool const vertex_normals = handle->vertex_normals && misc.shading_mode != ZK_Shading_Mode::flat;
    bool const lit = lights && (vertex_normals || handle->segment_normals);
    handle.validate_vertex_rgb32();
    handle.validate_segment_rgb32();
    if (lit && !(vertex_normals && misc.shading_mode == ZK_Shading_Mode::per_pixel)) {
        handle.validate_vertex_rgba();
        if (!handle->vertex_rgba)
            handle.validate_segment_rgba();
    }
}

} // namespace

void ZR_Standard_Draw_3D_Linestrip(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                   ZK_Linestrip const* linestrip) {
    if ((*linestrip)->count < 2)
        return;
    // The natural list, the normals and the colour forms are made in a record of the action's own handle.
    ZK_Linestrip strip = *linestrip;
    if (!strip->connectivity)
        strip.set_natural_connectivity();
    prepare_record(strip, *rendition);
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
    prepare_record(mesh, *rendition);
    if (mesh->segment_normals && !mesh->segment_normal_indices)
        mesh.modify().generate_segment_normal_indices();
    ZK_Complex_Segment_Set_Data const& set = *mesh;
    if (set.points)
        draw_lattice(*renderer, *rendition, set, set.points);
    else if (set.points_d)
        draw_lattice(*renderer, *rendition, set, set.points_d);
}
