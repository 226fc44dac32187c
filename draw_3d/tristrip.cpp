/*
 * Draws a tristrip by transforming its points once, choosing one way of drawing for the whole set,
 * and then walking the connectivity list. The entry function picks float or double precision and
 * hands over to a drawer object that serves a single draw. The drawer settles connectivity, facing
 * values, kind and working arrays in that order, since each step reads what earlier ones left. It
 * then tries to send the whole set in one call, and otherwise walks the list, collecting triangles
 * into run buffers that are flushed whenever the strip is interrupted. The same list walker also
 * serves the facing and flat colour passes.
 */
#include "draw_3d/mesh_frame.h"
#include "draw_3d/triangle_2dw.h"

#include <zorvi/draw_3d/triangle_clip.h>
#include <zorvi/geometry/segment_set.h>
#include <zorvi/raster/attribute_view.h>
#include <zorvi/render/standard_routines.h>
#include <zorvi/shading/material.h>

#include <algorithm>
#include <cstddef>

// A tristrip is one or more triangle strips over a set's points, listed by its connectivity: each strip opens with
// two vertex indices, then a (vertex, segment) pair for every triangle, the pair's vertex closing the triangle with
// the two points before it. The last pair of a strip has its vertex complemented, and its segment too when it is the
// list's last strip. Clean stretches of a strip go as runs to the 2D action of the set's kind; a triangle at the w
// limit, and every triangle under cutting planes, goes to the dispatcher; kinds whose triangles carry data of their
// own are drawn triangle by triangle.
namespace zorvi::detail {
namespace {

// How triangles get their colour. Colorized means one colour for each triangle, whether stored in
// the set or lit beforehand; per_vertex means lit at the points and drawn through the Gouraud
// action; flat_vertex_colors lights the vertex colours with the segment's normal, so a shared
// point can differ from triangle to triangle.
enum class Kind { plain, colorized, gouraud, textured, phong, per_vertex, flat_vertex_colors };
enum class Normals { none, vertex, segment };
enum class Colors { none, vertex, segment };

// Calls visit(a, b, c, s) for every triangle of the list, and end_strip() after each strip. Stops at the end mark,
// at the end of the list, and at an entry that does not fit the points.
template <class Visit, class End> void walk_list(int const* list, int length, int n, Visit&& visit, End&& end_strip) {
    // A negative opening index fails this test as well, so a complement mark is accepted on the
    // pairs that follow the opening but not on the opening itself.
    auto fits = [&](int v) { return v >= 0 && v < n; };
    int pos = 0;
    // Both loops need two entries left, so an odd entry at the end of the list is ignored.
    while (pos + 1 < length) {
        int a = list[pos], b = list[pos + 1];
        pos += 2;
        if (!fits(a) || !fits(b))
            return;
        // Stays true when the list runs out right after the two opening indices, which makes the
        // walk stop after this strip.
        bool list_ends = true;
        while (pos + 1 < length) {
            int c = list[pos], s = list[pos + 1];
            pos += 2;
            // The marks are complements rather than negations so that index 0 can carry one (~0 is
            // -1). With four points, the list 0 1 2 0 -4 -2 gives triangle (0, 1, 2) of segment 0,
            // then c = ~-4 = 3 and s = ~-2 = 1, so triangle (1, 2, 3) of segment 1, and both the
            // strip and the list end.
            bool const strip_ends = c < 0;
            list_ends = s < 0;
            c = strip_ends ? ~c : c;
            s = list_ends ? ~s : s;
            // Leaves without calling end_strip, so a caller that collects triangles has to finish
            // its last batch itself. The segment index is not tested here at all: visitors get s
            // >= 0 but must check it against their own arrays.
            if (!fits(c))
                return;
            visit(a, b, c, s);
            a = b;
            b = c;
            if (strip_ends)
                break;
            // Reached when the strip has not ended; if the entries run out now, the outer loop
            // must not look for another strip.
            list_ends = true;
        }
        end_strip();
        if (list_ends)
            return;
    }
}

// Draws one set once. The scratch arrays are filled by the prepare steps and indexed in three
// ways: by vertex, by segment, or by position in the current run. Mixing these up reads the wrong
// element without any other sign.
template <class Real> class Tristrip_Drawer {
public:
    using Point = ZK_Point_Of<Real>;
    static constexpr Space space = strip_space<Real>;

    Tristrip_Drawer(ZK_Renderer_Data const& renderer, ZK_Rendition const& caller, ZK_Tristrip& set_handle)
        : frame(renderer, caller), tristrip(set_handle) {}

    void draw(Point const* object_points, int count) {
        n = count;
        if (!frame.transform(n, object_points))
            return;
        natural = true;
        // A set without a list gets the natural one stored through the handle; for a list already
        // there, the set's own flag says whether it is natural, which later decides if the points
        // may be sent in stored order.
        if (!tristrip->connectivity)
            tristrip.set_natural_connectivity();
        else
            natural = tristrip->natural_connectivity;
        if (!tristrip->connectivity)
            return;
        frame.take_cutting_planes();
        // Must come before choose_kind, which looks at the segment normals that this step may
        // generate.
        prepare_facing();
        choose_kind();
        // Taken only after the steps above, because generating normals or deriving colours goes
        // through the handle and may change the record behind it. Nothing below modifies the set.
        ZK_Segment_Set_Data const& set = *tristrip;
        points = points_of(set);
        // The most points one strip of the list can hold; n for the natural list. Taken from the list even when it
        // is marked natural, so that a longer list marked so cannot overrun the run buffers.
        capacity = set.connectivity_length / 2 + 1;
        // Has to precede make_flat_colors, which shades with the turned segment normals and the
        // world points filled here.
        prepare_arrays(set);
        if (flat_colors_kind)
            make_flat_colors(set);
        if (whole_strip_allowed() && draw_whole())
            return;
        walk(set);
    }

private:
    static Point const* points_of(ZK_Segment_Set_Data const& set) {
        if constexpr (std::is_same_v<Real, float>)
            return set.points;
        else
            return set.points_d;
    }

    // Facing values, when culling asks for them or lighting may; segment normals are generated when missing.
    void prepare_facing() {
        bool const lights = bool(frame.local->color->light_set);
        // Lighting with vertex normals needs facing too, since per-vertex colours are kept
        // separately for the two sides of the surface.
        if (!(frame.culling() || (tristrip->vertex_normals && lights)))
            return;
        if (!tristrip->segment_normals)
            tristrip.modify().generate_segment_normals(ZK_Segment_Mode::triangles);
        ZK_Segment_Set_Data const& set = *tristrip;
        // With no normals to judge by, culling is switched off for this draw, so the set is drawn
        // from both sides instead of vanishing.
        if (!set.segment_normals) {
            frame.cull_back = frame.cull_front = false;
            return;
        }
        Point const* object = points_of(set);
        // The facing test is made with object-space normals and points, so the adjoint covers the
        // whole way from object to projected space.
        ZK_Adjoint_Matrix const eye = frame.local.object_to_projected().adjoint();
        facing.reserve(set.segment_normal_count);
        std::fill_n(facing.data(), set.segment_normal_count, 0.0F);
        has_facing = true;
        // Each segment's value comes from its normal and the closing point of a triangle; if
        // several triangles share a segment, the last one sets it. Segments that no triangle names
        // keep 0, which does not count as front.
        walk_list(
            set.connectivity, set.connectivity_length, n,
            [&](int, int, int c, int s) {
                if (s < set.segment_normal_count)
                    eye.facing(set.segment_normals[s], object[c], facing[s]);
            },
            [] {});
    }

    // The kind of the whole set, and the colour forms it reads, derived before any pointer into the set is taken.
    void choose_kind() {
        // The tests run from the most demanding kind to the simplest: texture, then lighting, then
        // stored colours, then none. The choice of `shaded` lets vertex colours win over segment
        // colours unless the rendition ignores them.
        ZK_Segment_Set_Data const& set = *tristrip;
        material = frame.local->color->front_material;
        bool const lights = bool(frame.local->color->light_set);
        bool const vertex_colors = set.vertex_rgba || set.vertex_rgb32;
        bool const segment_colors = set.segment_rgba || set.segment_rgb32;
        Colors const shaded = vertex_colors && !frame.ignore_vertex_colors  ? Colors::vertex
                              : segment_colors && !frame.ignore_face_colors ? Colors::segment
                                                                            : Colors::none;
        bool const mode_flat = frame.shading_mode == ZK_Shading_Mode::flat;
        if (material && set.vertex_parameters && set.parameter_width > 0 && material.diffuse_texture()) {
            kind = Kind::textured;
            normals = set.vertex_normals && !mode_flat ? Normals::vertex
                      : set.segment_normals            ? Normals::segment
                                                       : Normals::none;
            colors = shaded;
            // The material and texture actions take packed colours, while shading on the CPU takes
            // the RGBA form as its base; the flag passed to derive follows from that in each
            // branch.
            derive(false, colors);
        } else if (material && lights && ((!mode_flat && set.vertex_normals) || set.segment_normals)) {
            colors = shaded;
            if (frame.shading_mode == ZK_Shading_Mode::per_pixel && set.vertex_normals) {
                kind = Kind::phong;
                derive(false, colors);
            } else if (!mode_flat && set.vertex_normals) {
                kind = Kind::per_vertex;
                derive(true, colors);
            } else if (colors == Colors::vertex) {
                // Segment normals are certain to exist from here down: this point is reached only
                // in flat mode or without vertex normals, and then the enclosing condition held
                // because of the segment normals.
                kind = Kind::flat_vertex_colors;
                derive(true, colors);
            } else {
                kind = Kind::colorized;
                // Lit flat colours and stored segment colours share the colorized kind; this flag
                // tells later steps which array to read and which count bounds it.
                flat_colors_kind = true;
                derive(true, colors);
            }
        } else {
            tristrip.validate_vertex_rgb32();
            // Read through the handle again, not through `set`, because validating may have just
            // produced the packed colours.
            if (tristrip->vertex_rgb32) {
                kind = Kind::gouraud;
                colors = Colors::vertex;
            } else {
                tristrip.validate_segment_rgb32();
                kind = tristrip->segment_rgb32 ? Kind::colorized : Kind::plain;
                colors = tristrip->segment_rgb32 ? Colors::segment : Colors::none;
            }
        }
    }

    void derive(bool rgba, Colors source) {
        if (source == Colors::vertex)
            rgba ? tristrip.validate_vertex_rgba() : tristrip.validate_vertex_rgb32();
        else if (source == Colors::segment)
            rgba ? tristrip.validate_segment_rgba() : tristrip.validate_segment_rgb32();
    }

    void prepare_arrays(ZK_Segment_Set_Data const& set) {
        // The other kinds carry no parameters; a width of 1 keeps the buffer size valid for them.
        width = kind == Kind::textured ? set.parameter_width : 1;
        run_points.reserve(capacity);
        run_colors.reserve(capacity);
        run_w.reserve(capacity);
        run_normals.reserve(capacity);
        run_world.reserve(capacity);
        run_parameters.reserve(static_cast<std::ptrdiff_t>(capacity) * width);
        // Normals go through the adjoint, not the modelling matrix itself, so that they stay
        // perpendicular to their surfaces under uneven scaling.
        ZK_Adjoint_Matrix const modelling = frame.local->transform->modelling.adjoint();
        bool const lit =
            kind == Kind::phong || kind == Kind::per_vertex || kind == Kind::flat_vertex_colors || flat_colors_kind;
        if (set.vertex_normals && (kind == Kind::phong || kind == Kind::per_vertex ||
                                   (kind == Kind::textured && normals == Normals::vertex))) {
            turned_vertex.reserve(n);
            modelling.transform(n, set.vertex_normals, turned_vertex.data());
        }
        if (set.segment_normals && (lit || (kind == Kind::textured && normals == Normals::segment))) {
            turned_segment.reserve(set.segment_normal_count);
            modelling.transform(set.segment_normal_count, set.segment_normals, turned_segment.data());
        }
        // World points serve CPU shading and the float Phong action, so the unlit and textured
        // kinds skip the cost.
        if (lit) {
            world.reserve(n);
            frame.local->transform->modelling.transform(n, points, world.data());
        }
        // All zero bytes, alpha included, mean "not shaded yet" in both caches, so they must be
        // cleared before the first lookup.
        if (kind == Kind::per_vertex) {
            front_cache.reserve(n);
            back_cache.reserve(n);
            std::fill_n(front_cache.data(), n, ZK_RGB32(0, 0, 0, 0));
            std::fill_n(back_cache.data(), n, ZK_RGB32(0, 0, 0, 0));
        }
    }

    // The entry of a per-segment array for triangle s: entry 0 for a set of one, none beyond the array.
    static int entry(int s, int count) { return count == 1 ? 0 : s < count ? s : -1; }

    ZK_RGB32 const* segment_rgb32(int s) const {
        int const e = entry(s, tristrip->segment_count);
        return e >= 0 && tristrip->segment_rgb32 ? &tristrip->segment_rgb32[e] : nullptr;
    }
    ZK_RGBA const* segment_rgba(int s) const {
        int const e = entry(s, tristrip->segment_count);
        return e >= 0 && tristrip->segment_rgba ? &tristrip->segment_rgba[e] : nullptr;
    }
    // Null when the index lies beyond the normals or none were turned, so callers have to be ready
    // for a triangle without a normal.
    ZK_Vector const* segment_normal(int s) const {
        return s < tristrip->segment_normal_count && turned_segment.capacity() > 0 && tristrip->segment_normals
                   ? &turned_segment[s]
                   : nullptr;
    }
    // A negative facing value is the front. Without facing values the answer is false for each
    // triangle, which puts them all on one side and keeps runs from being split.
    bool facing_front(int s) const { return has_facing && s < tristrip->segment_normal_count && facing[s] < 0; }

    // Lights vertex v at its world point. Needs a material and the `world` array, so it may be
    // called for the lit kinds only. The two branches differ in the point type the material
    // accepts.
    ZK_RGB32 shade(int v, ZK_Vector const* normal, ZK_RGBA const* base, int parameter_width,
                   ZK_Vector const* orientation) const {
        if constexpr (std::is_same_v<Real, float>)
            return to_rgb32(
                material->shade(&frame.local, normal, &world[v], base, nullptr, parameter_width, orientation));
        else
            return to_rgb32(
                material->shade_d(&frame.local, normal, &world[v], base, nullptr, parameter_width, orientation));
    }

    // Flat colours: one shading per segment index, at the point that closes its first triangle.
    void make_flat_colors(ZK_Segment_Set_Data const& set) {
        // At least one entry, because add_triangle_color and dispatch fall back to entry 0 for an
        // index beyond the normals.
        flat.reserve(std::max(set.segment_normal_count, 1));
        std::fill_n(flat.data(), std::max(set.segment_normal_count, 1), ZK_RGB32(0, 0, 0, 0));
        bool const base = colors == Colors::segment;
        walk_list(
            set.connectivity, set.connectivity_length, n,
            [&](int, int, int c, int s) {
                ZK_Vector const* normal = segment_normal(s);
                // The normal test also bounds s: a non-null normal means s is below the count that
                // `flat` was sized by.
                if (!normal || !(flat[s] == ZK_RGB32(0, 0, 0, 0)))
                    return;
                // A culled triangle is not going to be drawn, so its shading is saved.
                if (frame.culling() && !(has_facing && frame.kept(facing[s])))
                    return;
                flat[s] = shade(c, normal, base ? segment_rgba(s) : nullptr, 1, nullptr);
            },
            [] {});
    }

    // One call for all points works when they are drawn in stored order and no triangle needs a
    // decision of its own, which culling, planes and points behind the eye each require.
    // Per-vertex lighting is left out because its colours are filled in during the walk and depend
    // on the side.
    bool whole_strip_allowed() const {
        if (!natural || frame.behind_eye || frame.culling() || frame.plane_set())
            return false;
        switch (kind) {
        case Kind::plain:
        case Kind::gouraud:
        case Kind::colorized: return true;
        case Kind::textured: return normals != Normals::segment && colors != Colors::segment;
        default: return false;
        }
    }

    // The colour array of the colorized kind and whether it holds one colour.
    ZK_RGB32 const* colorized_colors(bool& single) const {
        if (flat_colors_kind) {
            single = tristrip->segment_normal_count == 1;
            return flat.data();
        }
        single = tristrip->segment_count == 1;
        return tristrip->segment_rgb32;
    }

    // The whole set in one call, the DC action when every point is inside. False when the kind cannot.
    bool draw_whole() {
        ZK_Segment_Set_Data const& set = *tristrip;
        Point const* device = frame.device.data();
        auto const send = [&](auto const& view) {
            // Only float points can take the DC action; in double precision a set that lies fully
            // inside still goes through the 2D one.
            if constexpr (std::is_same_v<Real, float>)
                if (frame.all_inside) {
                    view.template draw<Space::dc>(frame.renderer, &frame.local, n, device);
                    return;
                }
            view.template draw<space>(frame.renderer, &frame.local, n, device);
        };
        switch (kind) {
        case Kind::plain: send(Plain{}); return true;
        case Kind::gouraud: send(Gouraud{set.vertex_rgb32}); return true;
        case Kind::colorized: {
            bool single = false;
            ZK_RGB32 const* c = colorized_colors(single);
            send(Colorized{c, single});
            return true;
        }
        case Kind::textured:
            send(Textured{set.vertex_parameters, width, colors == Colors::vertex ? set.vertex_rgb32 : nullptr,
                          frame.w.data(), normals == Normals::vertex ? turned_vertex.data() : nullptr});
            return true;
        default: return false;
        }
    }

    // With culling on, a triangle whose segment has no facing value is dropped: given four segment
    // normals, a triangle of segment 9 is not drawn.
    bool culled(int s) const {
        return frame.culling() && !(has_facing && s < tristrip->segment_normal_count && frame.kept(facing[s]));
    }

    void walk(ZK_Segment_Set_Data const& set) {
        ZK_Clip_Code const* codes = frame.codes.data();
        // These combinations give a shared point different data in neighbouring triangles, which a
        // strip with one value per point cannot hold. Segment colours rule out per-vertex runs as
        // well, since the base colour enters the shading at each point.
        bool const alone = kind == Kind::flat_vertex_colors ||
                           (kind == Kind::textured && (normals == Normals::segment || colors == Colors::segment)) ||
                           ((kind == Kind::phong || kind == Kind::per_vertex) && colors == Colors::segment);
        walk_list(
            set.connectivity, set.connectivity_length, n,
            [&](int a, int b, int c, int s) {
                if (Mesh_Frame<Real>::rejected(codes[a], codes[b], codes[c]) || culled(s)) {
                    close_run();
                    return;
                }
                int const all = codes[a] | codes[b] | codes[c];
                if (frame.plane_set() || (all & ZK_Clip::behind_eye) != 0) {
                    // Flushed before dispatching so that triangles reach the screen in list order.
                    close_run();
                    dispatch(all, a, b, c, s);
                    return;
                }
                // No run needs closing here: `alone` is fixed for the whole walk, so when it is
                // true none is ever opened.
                if (alone) {
                    draw_alone(a, b, c, s);
                    return;
                }
                // After (0, 1, 2) run_last is {1, 2}, so (1, 2, 3) adds just point 3. If (1, 2, 3)
                // was culled, (2, 3, 4) starts a new run with all three points. The count is
                // tested first because close_run leaves the old indices in run_last.
                if (run_count > 0 && run_last[0] == a && run_last[1] == b)
                    extend_run(c, s);
                else {
                    close_run();
                    open_run(a, b, c, s);
                }
            },
            [&] { close_run(); });
        // Draws what was collected when the walk stopped at an entry that does not fit, where
        // end_strip is not called; after a normal end the run is already empty and this does
        // nothing.
        close_run();
    }

    // The colour of point v in a per-vertex lit triangle of side `front`, shaded once per side.
    ZK_RGB32 vertex_color(int v, int s, bool front) {
        ZK_RGB32& cached = (front ? front_cache : back_cache)[v];
        if (cached == ZK_RGB32(0, 0, 0, 0))
            cached = shade(v, &turned_vertex[v], colors == Colors::vertex ? &tristrip->vertex_rgba[v] : nullptr, 0,
                           segment_normal(s));
        return cached;
    }

    // Copies all that the kind reads at vertex v into the next slot and shifts run_last. For
    // per-vertex lighting run_front must already be set, as it picks the cache.
    void add_point(int v, int s) {
        ZK_Segment_Set_Data const& set = *tristrip;
        int const k = run_count++;
        run_points[k] = frame.device[v];
        run_w[k] = frame.w[v];
        switch (kind) {
        case Kind::gouraud: run_colors[k] = set.vertex_rgb32[v]; break;
        case Kind::per_vertex: run_colors[k] = vertex_color(v, s, run_front); break;
        case Kind::phong:
            run_normals[k] = turned_vertex[v];
            if (colors == Colors::vertex)
                run_colors[k] = set.vertex_rgb32[v];
            if constexpr (std::is_same_v<Real, float>)
                run_world[k] = world[v];
            break;
        case Kind::textured:
            // Each point owns `width` consecutive parameter sets; the offsets are widened before
            // multiplying so that large sets do not overflow int.
            std::copy_n(set.vertex_parameters + static_cast<std::ptrdiff_t>(v) * width, width,
                        run_parameters.data() + static_cast<std::ptrdiff_t>(k) * width);
            if (colors == Colors::vertex)
                run_colors[k] = set.vertex_rgb32[v];
            if (normals == Normals::vertex)
                run_normals[k] = turned_vertex[v];
            break;
        default: break;
        }
        run_last[0] = run_last[1];
        run_last[1] = v;
    }

    // The colour of a colorized triangle, kept beside its closing point.
    void add_triangle_color(int s) {
        bool single = false;
        ZK_RGB32 const* c = colorized_colors(single);
        int const e =
            flat_colors_kind ? (s < tristrip->segment_normal_count ? s : 0) : entry(s, tristrip->segment_count);
        run_colors[run_count - 3] = c && e >= 0 ? c[single ? 0 : e] : frame.local->color->front_color.rgb;
    }

    void open_run(int a, int b, int c, int s) {
        run_count = 0;
        // Set ahead of the points, whose colours depend on it.
        run_front = facing_front(s);
        add_point(a, s);
        add_point(b, s);
        add_point(c, s);
        if (kind == Kind::colorized)
            add_triangle_color(s);
    }

    void extend_run(int c, int s) {
        // Suppose a run ends in points 4 and 5 with front colours and the next triangle (4, 5, 6)
        // faces back. The run is drawn as it is, and a new one begins with 4, 5 and 6 in back
        // colours, so both sides keep their own colour along the shared edge.
        if (kind == Kind::per_vertex && facing_front(s) != run_front) {
            // The other side: what is there is drawn, and the last two points start again in the new side's colours.
            int const a = run_last[0], b = run_last[1];
            close_run();
            open_run(a, b, c, s);
            return;
        }
        add_point(c, s);
        if (kind == Kind::colorized)
            add_triangle_color(s);
    }

    // Draws the collected points and empties the run, so a second call in a row draws nothing.
    // Runs open with three points, hence a smaller count means there is none.
    void close_run() {
        if (run_count < 3) {
            run_count = 0;
            return;
        }
        int const k = run_count;
        run_count = 0;
        Point const* p = run_points.data();
        ZK_Renderer_Data const& r = frame.renderer;
        ZK_Rendition const* rendition = &frame.local;
        switch (kind) {
        case Kind::plain: Plain{}.draw<space>(r, rendition, k, p); break;
        case Kind::colorized: Colorized{run_colors.data(), false}.draw<space>(r, rendition, k, p); break;
        case Kind::gouraud:
        case Kind::per_vertex: Gouraud{run_colors.data()}.draw<space>(r, rendition, k, p); break;
        case Kind::phong: {
            // Segment colours do not occur here, since Phong triangles with them are drawn alone;
            // without vertex colours the action gets null.
            ZK_RGB32 const* c = colors == Colors::vertex ? run_colors.data() : nullptr;
            if constexpr (std::is_same_v<Real, float>)
                Phong{run_normals.data(), c, run_world.data(), run_w.data()}.draw<space>(r, rendition, k, p);
            else
                Phong_D{run_normals.data(), c, nullptr, run_w.data()}.draw<space>(r, rendition, k, p);
            break;
        }
        case Kind::textured:
            Textured{run_parameters.data(), width, colors == Colors::vertex ? run_colors.data() : nullptr, run_w.data(),
                     normals == Normals::vertex ? run_normals.data() : nullptr}
                .draw<space>(r, rendition, k, p);
            break;
        default: break;
        }
    }

    // A triangle whose attributes are its own, as a strip of three points.
    void draw_alone(int a, int b, int c, int s) {
        ZK_Segment_Set_Data const& set = *tristrip;
        int const v[3] = {a, b, c};
        Point const p[3] = {frame.device[a], frame.device[b], frame.device[c]};
        float const w[3] = {frame.w[a], frame.w[b], frame.w[c]};
        ZK_RGB32 shaded[3];
        ZK_Renderer_Data const& r = frame.renderer;
        ZK_Rendition const* rendition = &frame.local;
        if (kind == Kind::flat_vertex_colors || kind == Kind::per_vertex) {
            ZK_Vector const* orientation = segment_normal(s);
            for (int i = 0; i < 3; ++i) {
                // A triangle whose segment has no normal cannot be lit and shows its vertex
                // colours as stored.
                if (kind == Kind::flat_vertex_colors)
                    shaded[i] = orientation       ? shade(v[i], orientation, &set.vertex_rgba[v[i]], 1, nullptr)
                                : set.vertex_rgba ? to_rgb32(set.vertex_rgba[v[i]])
                                                  : ZK_RGB32(0, 0, 0);
                else
                    shaded[i] = shade(v[i], &turned_vertex[v[i]], segment_rgba(s), 0, orientation);
            }
            Gouraud{shaded}.draw<space>(r, rendition, 3, p);
            return;
        }
        ZK_RGB32 const* segment = segment_rgb32(s);
        ZK_RGB32 const* c3 = nullptr;
        // If the segment has no colour entry, c3 stays null and the triangle is drawn without
        // colours of its own.
        if (colors == Colors::segment && segment) {
            std::fill_n(shaded, 3, *segment);
            c3 = shaded;
        }
        if (kind == Kind::phong) {
            ZK_Vector const n3[3] = {turned_vertex[a], turned_vertex[b], turned_vertex[c]};
            if constexpr (std::is_same_v<Real, float>) {
                Point const w3[3] = {world[a], world[b], world[c]};
                Phong{n3, c3, w3, w}.draw<space>(r, rendition, 3, p);
            } else {
                Phong_D{n3, c3, nullptr, w}.draw<space>(r, rendition, 3, p);
            }
            return;
        }
        // Textured.
        ZK_Scratch_Array<ZK_Parameter, 24> sets(3 * static_cast<std::ptrdiff_t>(width));
        for (int i = 0; i < 3; ++i)
            std::copy_n(set.vertex_parameters + static_cast<std::ptrdiff_t>(v[i]) * width, width,
                        sets.data() + static_cast<std::ptrdiff_t>(i) * width);
        // Vertex colours can meet segment normals in a textured triangle, so colours and normals
        // are gathered independently of each other.
        if (colors == Colors::vertex) {
            for (int i = 0; i < 3; ++i)
                shaded[i] = set.vertex_rgb32[v[i]];
            c3 = shaded;
        }
        ZK_Vector n3[3];
        ZK_Vector const* normal3 = nullptr;
        if (normals == Normals::vertex) {
            for (int i = 0; i < 3; ++i)
                n3[i] = turned_vertex[v[i]];
            normal3 = n3;
        } else if (ZK_Vector const* sn = normals == Normals::segment ? segment_normal(s) : nullptr) {
            // The same normal at all three corners gives the triangle even lighting.
            std::fill_n(n3, 3, *sn);
            normal3 = n3;
        }
        Textured{sets.data(), width, c3, w, normal3}.draw<space>(r, rendition, 3, p);
    }

    // Gathers pointers to one triangle's data for the clipper and plane cutter. Unused attributes
    // stay null, and c0 without c1 and c2 means a single colour for the whole triangle.
    void dispatch(int codes, int a, int b, int c, int s) {
        ZK_Segment_Set_Data const& set = *tristrip;
        Point const* d = frame.device.data();
        float const* w = frame.w.data();
        ZK_RGB32 const* c0 = nullptr;
        ZK_RGB32 const* c1 = nullptr;
        ZK_RGB32 const* c2 = nullptr;
        ZK_Parameter const* t[3] = {nullptr, nullptr, nullptr};
        ZK_Vector const* n3[3] = {nullptr, nullptr, nullptr};
        int parameter_width = 1;
        // Declared outside the switch because c0, c1 and c2 may point into it until the call at
        // the end.
        ZK_RGB32 shaded[3];
        switch (kind) {
        case Kind::plain: break;
        case Kind::colorized: {
            bool single = false;
            ZK_RGB32 const* all = colorized_colors(single);
            int const e = flat_colors_kind ? (s < set.segment_normal_count ? s : 0) : entry(s, set.segment_count);
            c0 = all && e >= 0 ? &all[single ? 0 : e] : nullptr;
            break;
        }
        case Kind::gouraud: c0 = &set.vertex_rgb32[a], c1 = &set.vertex_rgb32[b], c2 = &set.vertex_rgb32[c]; break;
        case Kind::per_vertex:
        case Kind::flat_vertex_colors: {
            bool const front = facing_front(s);
            int const v[3] = {a, b, c};
            // Per-vertex colours come from the same caches as the runs, so a clipped triangle
            // matches its unclipped neighbours at the points they share.
            for (int i = 0; i < 3; ++i)
                shaded[i] = kind == Kind::per_vertex && colors != Colors::segment ? vertex_color(v[i], s, front)
                            : kind == Kind::per_vertex
                                ? shade(v[i], &turned_vertex[v[i]], segment_rgba(s), 0, segment_normal(s))
                                : shade(v[i], segment_normal(s), set.vertex_rgba ? &set.vertex_rgba[v[i]] : nullptr, 1,
                                        nullptr);
            c0 = &shaded[0], c1 = &shaded[1], c2 = &shaded[2];
            break;
        }
        case Kind::phong:
            parameter_width = 0;
            n3[0] = &turned_vertex[a], n3[1] = &turned_vertex[b], n3[2] = &turned_vertex[c];
            if (colors == Colors::vertex)
                c0 = &set.vertex_rgb32[a], c1 = &set.vertex_rgb32[b], c2 = &set.vertex_rgb32[c];
            else if (colors == Colors::segment)
                c0 = c1 = c2 = segment_rgb32(s);
            break;
        case Kind::textured:
            parameter_width = width;
            t[0] = set.vertex_parameters + static_cast<std::ptrdiff_t>(a) * width;
            t[1] = set.vertex_parameters + static_cast<std::ptrdiff_t>(b) * width;
            t[2] = set.vertex_parameters + static_cast<std::ptrdiff_t>(c) * width;
            if (colors == Colors::vertex)
                c0 = &set.vertex_rgb32[a], c1 = &set.vertex_rgb32[b], c2 = &set.vertex_rgb32[c];
            else if (colors == Colors::segment)
                c0 = segment_rgb32(s);
            if (normals == Normals::vertex)
                n3[0] = &turned_vertex[a], n3[1] = &turned_vertex[b], n3[2] = &turned_vertex[c];
            else if (normals == Normals::segment)
                n3[0] = n3[1] = n3[2] = segment_normal(s);
            break;
        }
        ZR_Clip_Or_Cut_2DW_Triangle(&frame.renderer, &frame.local, codes, frame.plane_set(), &d[a], &d[b], &d[c], w[a],
                                    w[b], w[c], c0, c1, c2, t[0], t[1], t[2], parameter_width, n3[0], n3[1], n3[2]);
    }

    Mesh_Frame<Real> frame;
    // A reference to the caller's handle, so lists, normals and colours derived here remain in it
    // after the drawer is gone; the handle must outlive the drawer.
    ZK_Tristrip& tristrip;
    ZK_Material material;
    int n = 0;
    bool natural = true;
    // Bounds each run buffer. Five points in natural order make three triangles and a list of 2 +
    // 3 * 2 = 8 entries, so 8 / 2 + 1 = 5 points.
    int capacity = 0;
    Point const* points = nullptr;
    Kind kind = Kind::plain;
    Normals normals = Normals::none;
    Colors colors = Colors::none;
    bool flat_colors_kind = false;
    int width = 1;
    bool has_facing = false;
    // Indexed by segment and valid only while has_facing is set.
    ZK_Scratch_Array<float> facing;
    ZK_Scratch_Array<ZK_Vector> turned_vertex, turned_segment;
    ZK_Scratch_Array<Point> world;
    // The two caches are indexed by vertex, `flat` by segment.
    ZK_Scratch_Array<ZK_RGB32> front_cache, back_cache, flat;
    // The run being collected.
    ZK_Scratch_Array<Point> run_points, run_world;
    ZK_Scratch_Array<ZK_RGB32> run_colors;
    ZK_Scratch_Array<float> run_w;
    ZK_Scratch_Array<ZK_Vector> run_normals;
    ZK_Scratch_Array<ZK_Parameter, 512> run_parameters;
    int run_count = 0;
    // Vertex indices of the run's last two points, meaningful only while run_count is above zero.
    int run_last[2] = {-1, -1};
    bool run_front = false;
};

} // namespace
} // namespace zorvi::detail

void ZR_Standard_Draw_3D_Tristrip(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                  ZK_Tristrip const* tristrip) {
    // The set may keep the natural list, generated normals and derived colours, in a record of the caller's
    // handle's own.
    auto& handle = const_cast<ZK_Tristrip&>(*tristrip);
    // Fewer than three points cannot form a triangle.
    if (!handle || handle->count < 3)
        return;
    // Double points take precedence when a set has both forms; a set with neither draws nothing.
    if (ZK_Point_D const* points_d = handle->points_d) {
        zorvi::detail::Tristrip_Drawer<double> drawer(*renderer, *rendition, handle);
        drawer.draw(points_d, handle->count);
    } else if (ZK_Point const* points = handle->points) {
        zorvi::detail::Tristrip_Drawer<float> drawer(*renderer, *rendition, handle);
        drawer.draw(points, handle->count);
    }
}
