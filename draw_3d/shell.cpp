#include "draw_3d/mesh_frame.h"
#include "draw_3d/triangle_2dw.h"
#include "math/matrix_transforms.h"
#include "shading/material_shading.h"

#include <zorvi/draw_3d/triangle_clip.h>
#include <zorvi/geometry/complex_segment_set.h>
#include <zorvi/render/standard_routines.h>
#include <zorvi/shading/material.h>
#include <zorvi/shading/texture.h>

#include <algorithm>
#include <cstdint>
#include <optional>

// A shell draws each face as a triangle strip: triangle k of a face has the corners at its positions k, k + 1 and
// k + 2 of the index list, and what belongs to the triangle (face colour, face normal, facing value) is read at
// position k + 2. Clean stretches of a face go to the 2D strip action of the face's kind in runs; a triangle that
// touches the w limit, and every triangle when there are cutting planes, goes to the clippers alone; kinds whose
// triangles carry data of their own go alone as three-point strips.

namespace zorvi::detail {
namespace {

enum class Face_Kind { unlit, textured, per_pixel, per_vertex, flat };
enum class Color_Source { none, vertex, face };

// An attribute read through an index list, or absent.
template <class T> struct Indexed {
    T const* values = nullptr;
    int const* indices = nullptr; // per index-list position

    explicit operator bool() const { return values != nullptr; }
    T const& at(int position) const { return values[indices[position]]; }
};

// A list given for an attribute, or the index list in its place; absent when any entry lies outside the array.
bool indices_fit(int const* list, int length, int count) {
    return std::all_of(list, list + length, [count](int i) { return i >= 0 && i < count; });
}

template <class Real> class Shell_Drawer {
public:
    using Point = ZK_Point_Of<Real>;
    static constexpr Space space = strip_space<Real>;

    Shell_Drawer(ZK_Renderer_Data const& renderer, ZK_Rendition const& caller, ZK_Shell& shell_handle)
        : frame(renderer, caller), shell(shell_handle), caller_material(caller->color->front_material) {}

    void draw(Point const* object_points, int n) {
        if (!frame.transform(n, object_points))
            return;
        if (!prepare_records())
            return;
        ZK_Complex_Segment_Set_Data const& set = *shell;
        Point const* points = points_of(set);
        read_attributes(set);
        frame.take_cutting_planes();
        prepare_normals(set, points);
        if (any_lit)
            prepare_world_points(set, points);
        walk_faces(set);
    }

private:
    static Point const* points_of(ZK_Complex_Segment_Set_Data const& set) {
        if constexpr (std::is_same_v<Real, float>)
            return set.points;
        else
            return set.points_d;
    }

    // Every change to the shell's record happens here, before any pointer into it is taken: a change may clone it.
    bool prepare_records() {
        if (!shell->connectivity)
            shell.modify().set_natural_connectivity();
        ZK_Complex_Segment_Set_Data const& set = *shell;
        if (!set.connectivity || !indices_fit(set.connectivity, set.connectivity_length, set.count))
            return false;
        classify_faces(set);
        bool const lights = bool(frame.local->color->light_set);
        bool const has_normals = set.vertex_normals || set.segment_normals;
        // Textured faces are sent turned normals too, so they are turned whenever such faces exist.
        normals_wanted = frame.culling() || (has_normals && (lights || any_textured));
        if (normals_wanted) {
            if (!set.segment_normals && set.vertex_normals)
                shell.modify().generate_segment_normals(ZK_Segment_Mode::triangles);
            else if (set.segment_normals && !set.segment_normal_indices)
                shell.modify().generate_segment_normal_indices();
        }
        derive_colors();
        return true;
    }

    // Which kinds the faces will be, from their materials, so that only the colour forms they need are derived.
    void classify_faces(ZK_Complex_Segment_Set_Data const& set) {
        bool const lit = frame.local->color->light_set && (set.vertex_normals || set.segment_normals);
        bool const parameters_readable = static_cast<bool>(readable_parameters(set)); // the same for every face
        for_each_face(set, [&](int f, int, int) {
            ZK_Material const material = face_material(set, f);
            if (material && parameters_readable && material.diffuse_texture())
                any_textured = true;
            else if (material && lit)
                any_lit = true;
            else
                any_unlit = true;
        });
    }

    // Colours are base colours of shading (RGBA) on lit faces and are drawn as they are (RGB32) on the others. On
    // lit and textured faces the source is chosen by the advanced options first, and only its form is derived.
    void derive_colors() {
        ZK_Complex_Segment_Set_Data const& set = *shell;
        bool const vertex = set.vertex_rgba || set.vertex_rgb32;
        bool const per_face = set.segment_rgba || set.segment_rgb32;
        auto const derive = [&](bool rgba, Color_Source source) {
            if (source == Color_Source::vertex)
                rgba ? shell.validate_vertex_rgba() : shell.validate_vertex_rgb32();
            else if (source == Color_Source::face)
                rgba ? shell.validate_segment_rgba() : shell.validate_segment_rgb32();
        };
        Color_Source const shaded = vertex && !frame.ignore_vertex_colors   ? Color_Source::vertex
                                    : per_face && !frame.ignore_face_colors ? Color_Source::face
                                                                            : Color_Source::none;
        Color_Source const plain = vertex ? Color_Source::vertex : per_face ? Color_Source::face : Color_Source::none;
        if (any_unlit)
            derive(false, plain);
        if (any_textured || (any_lit && frame.shading_mode == ZK_Shading_Mode::per_pixel))
            derive(false, shaded);
        if (any_lit)
            derive(true, shaded);
    }

    ZK_Material face_material(ZK_Complex_Segment_Set_Data const& set, int f) const {
        if (!set.materials)
            return frame.local->color->front_material;
        int const entry = set.material_indices ? set.material_indices[f] : f;
        if (entry >= 0 && entry < set.material_count && set.materials[entry])
            return set.materials[entry];
        return caller_material;
    }

    // The index list itself was checked against the point count before.
    template <class T>
    Indexed<T> attribute(ZK_Complex_Segment_Set_Data const& set, T const* values, int const* list, int count) const {
        int const* indices = list ? list : set.connectivity;
        if (!values || (!(indices == set.connectivity && count >= set.count) &&
                        !indices_fit(indices, set.connectivity_length, count)))
            return {};
        return {values, indices};
    }

    // The texture parameters, absent when the faces cannot read them; the kinds of the faces are told by them.
    Indexed<ZK_Parameter> readable_parameters(ZK_Complex_Segment_Set_Data const& set) const {
        if (set.parameter_width < 1)
            return {};
        return attribute(set, set.vertex_parameters, set.vertex_parameter_indices, set.vertex_parameter_count);
    }

    void read_attributes(ZK_Complex_Segment_Set_Data const& set) {
        vertex_rgba = attribute(set, set.vertex_rgba, set.vertex_color_indices, set.vertex_color_count);
        vertex_rgb32 = attribute(set, set.vertex_rgb32, set.vertex_color_indices, set.vertex_color_count);
        face_rgba = attribute(set, set.segment_rgba, set.segment_color_indices, set.segment_count);
        face_rgb32 = attribute(set, set.segment_rgb32, set.segment_color_indices, set.segment_count);
        vertex_normals = attribute(set, set.vertex_normals, set.vertex_normal_indices, set.vertex_normal_count);
        parameters = readable_parameters(set);
        width = set.parameter_width;
        if (set.segment_normals && set.segment_normal_indices)
            face_normals = attribute(set, set.segment_normals, set.segment_normal_indices, set.segment_normal_count);
    }

    // The record of a matrix when it is of single precision, else null. Loops over faces call it directly, without
    // the handle's choice of precision for every face.
    static ZK_Matrix_Single_Data const* single_record(ZK_Adjoint_Matrix const& matrix) {
        if (matrix->precision != ZK_Precision::single_precision)
            return nullptr;
        return static_cast<ZK_Matrix_Single_Data const*>(&*matrix);
    }

    // Facing values, per face normal; turned vertex normals. Face normals are turned one triangle at a time, as it is
    // drawn: the culled half of a closed mesh never needs theirs.
    void prepare_normals(ZK_Complex_Segment_Set_Data const& set, Point const* points) {
        if (!normals_wanted || !face_normals) {
            frame.cull_back = frame.cull_front = false;
            if (!normals_wanted)
                return;
        }
        modelling = frame.local->transform->modelling.adjoint();
        single_modelling = single_record(modelling);
        if (face_normals) {
            ZK_Adjoint_Matrix const eye = frame.local.object_to_projected().adjoint();
            facing.reserve(set.segment_normal_count);
            // Float points against a single-precision record are measured inline, by the record's own arithmetic.
            ZK_Matrix_Single_Data const* const single_eye = single_record(eye);
            if constexpr (std::is_same_v<Real, float>)
                if (single_eye)
                    in_best_encoding([&] { single_facing(set, points, single_eye->elements); });
            if (!std::is_same_v<Real, float> || !single_eye)
                for_each_triangle(set, [&](int position) {
                    int const index = face_normals.indices[position];
                    eye.facing(face_normals.values[index], points[set.connectivity[position]], facing[index]);
                });
        }
        if (vertex_normals && frame.shading_mode != ZK_Shading_Mode::flat) {
            turned_vertex_normals.reserve(set.vertex_normal_count);
            modelling.transform(set.vertex_normal_count, vertex_normals.values, turned_vertex_normals.data());
        }
    }

    // The facing values against a single-precision record, by the arithmetic of its own `transform`, in the VEX
    // encoding where the processor has it.
    void single_facing(ZK_Complex_Segment_Set_Data const& set, Point const* points, float const (&eye)[4][4]) {
        for_each_triangle(set, [&](int position) {
            int const index = face_normals.indices[position];
            facing[index] = plane_depth(eye, face_normals.values[index], points[set.connectivity[position]]);
        });
    }

    void prepare_world_points(ZK_Complex_Segment_Set_Data const& set, Point const* points) {
        world.reserve(set.count);
        frame.local->transform->modelling.transform(set.count, points, world.data());
    }

    // Calls `visit(position)` with the last position of every triangle of every face.
    template <class Visit> void for_each_triangle(ZK_Complex_Segment_Set_Data const& set, Visit&& visit) const {
        for_each_face(set, [&](int, int first, int length) {
            for (int k = 0; k + 2 < length; ++k)
                visit(first + k + 2);
        });
    }

    // Calls `visit(face, first position, length)` for the faces that fit in the index list.
    template <class Visit> static void for_each_face(ZK_Complex_Segment_Set_Data const& set, Visit&& visit) {
        if (!set.face_lengths) {
            visit(0, 0, set.connectivity_length);
            return;
        }
        int first = 0;
        for (int f = 0; f < set.face_count; ++f) {
            int const length = std::max(set.face_lengths[f], 0);
            if (length > set.connectivity_length - first)
                return;
            visit(f, first, length);
            first += length;
        }
    }

    void walk_faces(ZK_Complex_Segment_Set_Data const& set) {
        int longest = 0;
        for_each_face(set, [&](int, int, int length) { longest = std::max(longest, length); });
        reserve_run(longest);
        for_each_face(set, [&](int f, int first, int length) {
            if (set.materials) {
                ZK_Material const material = face_material(set, f);
                frame.local.set_material(material);
            }
            face.material = frame.local->color->front_material;
            if constexpr (std::is_same_v<Real, float>) {
                face.shading.reset();
                if (face.material)
                    face.shading.emplace(*face.material, &frame.local);
            }
            choose_kind(set);
            if (f == 0)
                prepare_vertex_shades(set);
            if (length >= 3)
                draw_face(set, first, length);
        });
    }

    void choose_kind(ZK_Complex_Segment_Set_Data const& set) {
        bool const lights = bool(frame.local->color->light_set);
        int const mode = frame.shading_mode;
        // Turned vertex normals exist only when the normals were prepared and the mode uses them.
        bool const has_vertex_normals = bool(vertex_normals) && mode != ZK_Shading_Mode::flat && normals_wanted;
        bool const material = bool(face.material);
        if (material && parameters && face.material.diffuse_texture())
            face.kind = Face_Kind::textured;
        else if (material && lights && normals_wanted && (has_vertex_normals || face_normals))
            face.kind = mode == ZK_Shading_Mode::per_pixel && has_vertex_normals ? Face_Kind::per_pixel
                        : has_vertex_normals && mode != ZK_Shading_Mode::flat    ? Face_Kind::per_vertex
                                                                                 : Face_Kind::flat;
        else
            face.kind = Face_Kind::unlit;
        bool const unlit = face.kind == Face_Kind::unlit;
        bool const vertex = unlit ? bool(vertex_rgb32) : !frame.ignore_vertex_colors && (vertex_rgba || vertex_rgb32);
        bool const per_face = unlit ? bool(face_rgb32) : !frame.ignore_face_colors && (face_rgba || face_rgb32);
        face.colors = vertex ? Color_Source::vertex : per_face ? Color_Source::face : Color_Source::none;
        face.vertex_normals = has_vertex_normals && face.kind != Face_Kind::flat && face.kind != Face_Kind::unlit;
        face.face_normals_only = face.kind == Face_Kind::textured && !face.vertex_normals && face_normals;
        // A triangle that carries data of its own cannot share corners with its neighbours in a strip.
        face.alone = face.kind == Face_Kind::flat ||
                     (face.colors == Color_Source::face && face.kind != Face_Kind::unlit) || face.face_normals_only;
        static_cast<void>(set);
    }

    void draw_face(ZK_Complex_Segment_Set_Data const& set, int first, int length) {
        if (draw_whole_face(set, first, length))
            return;
        run_count = 0;
        reset_cache();
        int const* index = set.connectivity + first;
        for (int k = 0; k + 2 < length; ++k) {
            int const position = first + k + 2;
            int const a = index[k], b = index[k + 1], c = index[k + 2];
            ZK_Clip_Code const ca = frame.codes[a], cb = frame.codes[b], cc = frame.codes[c];
            if (Mesh_Frame<Real>::rejected(ca, cb, cc) || !kept(position)) {
                flush_run();
                reset_cache();
                continue;
            }
            Triangle const t{position, {position - 2, position - 1, position}, {a, b, c}};
            turn_face_normal(t);
            if (frame.planes || ((ca | cb | cc) & ZK_Clip::behind_eye) != 0) {
                flush_run();
                dispatch(t, ca | cb | cc);
            } else if (face.alone) {
                draw_alone(t);
            } else {
                extend_run(t);
            }
            shift_cache();
        }
        flush_run();
    }

    bool kept(int position) const {
        if (!frame.culling())
            return true;
        return frame.kept(facing[face_normals.indices[position]]);
    }

    struct Triangle {
        int position;     // where its own data is read
        int positions[3]; // of its corners
        int vertices[3];
    };

    // ---- What each corner carries ----

    ZK_RGB32 const* plain_color(Triangle const& t, int corner) const {
        if (face.colors == Color_Source::vertex)
            return &vertex_rgb32.at(t.positions[corner]);
        if (face.colors == Color_Source::face && corner == 0)
            return &face_rgb32.at(t.position);
        return nullptr;
    }

    ZK_RGBA const* base_color(Triangle const& t, int corner) const {
        if (face.colors == Color_Source::vertex)
            return &vertex_rgba.at(t.positions[corner]);
        if (face.colors == Color_Source::face)
            return &face_rgba.at(t.position);
        return nullptr;
    }

    ZK_Vector const* turned_vertex_normal(Triangle const& t, int corner) const {
        return &turned_vertex_normals[vertex_normals.indices[t.positions[corner]]];
    }

    void turn_face_normal(Triangle const& t) {
        if (!face_normals || !normals_wanted)
            return;
        ZK_Vector const& normal = face_normals.at(t.position);
        if (single_modelling)
            single_modelling->transform(normal, turned_face_normal_now);
        else
            modelling.transform(1, &normal, &turned_face_normal_now);
    }

    // The turned face normal of the triangle being drawn.
    ZK_Vector const* turned_face_normal(Triangle const&) const {
        return face_normals ? &turned_face_normal_now : nullptr;
    }

    ZK_Parameter const* parameter_sets(Triangle const& t, int corner) const {
        return parameters.values + std::ptrdiff_t{parameters.indices[t.positions[corner]]} * width;
    }

    // ---- Shading ----

    // `sets_width` is what the material is told of the (absent) parameters: a triangle shaded once says 1.
    ZK_RGB32 shade(Triangle const& t, int corner, ZK_Vector const* normal, ZK_RGBA const* base,
                   ZK_Vector const* orientation, int sets_width = 0) const {
        Point const& at = world[t.vertices[corner]];
        ZK_RGBA color;
        if constexpr (std::is_same_v<Real, float>)
            color = face.shading->shade(normal, &at, base, nullptr, sets_width, orientation);
        else
            color = face.material->shade_d(&frame.local, normal, &at, base, nullptr, sets_width, orientation);
        return to_rgb32(color);
    }

    // The side of a triangle: 0 when it faces away (facing value below 0), else 1.
    int side(Triangle const& t) const { return face_normals && facing[face_normals.indices[t.position]] < 0 ? 0 : 1; }

    // A corner's colour on a per-vertex face, through the cache of its side; the last corner is always shaded.
    ZK_RGB32 shaded_corner(Triangle const& t, int corner, int triangle_side) {
        ZK_RGB32& slot = cache[triangle_side][corner];
        if (corner == 2 || slot == ZK_RGB32(0, 0, 0, 0)) {
            slot = shaded_vertex(t, corner);
            cache_used = true;
        }
        return slot;
    }

    // A corner shaded under the triangle's face normal. Where the result depends only on the vertex and on which way
    // its normal is turned, each vertex is shaded at most once for each way.
    ZK_RGB32 shaded_vertex(Triangle const& t, int corner) {
        ZK_Vector const* normal = turned_vertex_normal(t, corner);
        ZK_RGBA const* base = base_color(t, corner);
        ZK_Vector const* orientation = turned_face_normal(t);
        if (!by_vertex)
            return shade(t, corner, normal, base, orientation);
        int const vertex = t.vertices[corner];
        int const way = face.shading->reversed(*normal, orientation) ? 1 : 0;
        auto const bit = static_cast<std::uint8_t>(1U << way);
        ZK_RGB32& kept = vertex_shades[2 * std::ptrdiff_t{vertex} + way];
        if ((vertex_ways[vertex] & bit) == 0) {
            if (group_shades) {
                if (runs_vex())
                    shade_vertex_group_vex(vertex, orientation);
                else
                    shade_vertex_group(vertex, orientation);
            } else {
                kept = shade(t, corner, normal, base, orientation);
                vertex_ways[vertex] = static_cast<std::uint8_t>(vertex_ways[vertex] | bit);
            }
        }
        return kept;
    }

    // Shades the vertex and the next few at once, each kept for the way that the triangle's normal gives it; the
    // neighbours of a vertex in the list are mostly drawn soon after it. Out of line, in either encoding, so that the
    // path of a vertex already shaded stays small.
    static constexpr int vertex_group = 8;
    [[gnu::noinline]] void shade_vertex_group(int first, ZK_Vector const* orientation) {
        shade_vertex_group_here(first, orientation);
    }
    [[gnu::noinline]] void shade_vertex_group_vex(int first, ZK_Vector const* orientation) {
        run_vex([&] { shade_vertex_group_here(first, orientation); });
    }

    void shade_vertex_group_here(int first, ZK_Vector const* orientation) {
        int const count = std::min(vertex_group, vertex_count - first);
        ZK_Vector const towards = face.shading->viewer(orientation);
        ZK_RGBA const front = face.shading->base_or_front(nullptr);
        bool const by_color = face.colors == Color_Source::vertex;
        float normal[3][vertex_group] = {};
        float base[4][vertex_group] = {};
        int way[vertex_group] = {};
        for (int k = 0; k < count; ++k) {
            int const vertex = first + k;
            ZK_Vector const& n = turned_vertex_normals[vertex];
            way[k] = dot(n, towards) > 0 ? 0 : 1;
            ZK_RGBA const& color = by_color ? vertex_rgba.values[vertex] : front;
            normal[0][k] = n.x, normal[1][k] = n.y, normal[2][k] = n.z;
            base[0][k] = color.red, base[1][k] = color.green, base[2][k] = color.blue, base[3][k] = color.alpha;
        }
        float shaded[4][vertex_group];
        face.shading->shade_group(normal, base, count, orientation, shaded);
        for (int k = 0; k < count; ++k) {
            int const vertex = first + k;
            vertex_shades[2 * std::ptrdiff_t{vertex} + way[k]] =
                unit_to_rgb32(shaded[0][k], shaded[1][k], shaded[2][k], shaded[3][k]);
            vertex_ways[vertex] = static_cast<std::uint8_t>(vertex_ways[vertex] | (1U << way[k]));
        }
    }

    // Shades are kept by vertex when the faces share one shading that depends on nothing but the normal, the base
    // colour and the way, and normals and colours are read by vertex.
    void prepare_vertex_shades(ZK_Complex_Segment_Set_Data const& set) {
        by_vertex = false;
        if constexpr (std::is_same_v<Real, float>) {
            if (set.materials || face.kind != Face_Kind::per_vertex || !face.shading ||
                !face.shading->depends_on_way_only() || set.vertex_normal_indices ||
                (face.colors == Color_Source::vertex && set.vertex_color_indices))
                return;
            by_vertex = true;
            vertex_count = set.count;
            group_shades = face.shading->shades_groups() && face.colors != Color_Source::face;
            vertex_shades.reserve(2 * std::ptrdiff_t{set.count});
            std::fill_n(vertex_ways.reserve(set.count), set.count, std::uint8_t{0});
        }
    }

    // Culled triangles reset it again and again; once clear, it stays so until a corner is shaded.
    void reset_cache() {
        if (!cache_used)
            return;
        std::fill_n(&cache[0][0], 6, ZK_RGB32(0, 0, 0, 0));
        cache_used = false;
    }

    void shift_cache() {
        if (!cache_used)
            return;
        for (ZK_RGB32* triple : {cache[0], cache[1]}) {
            triple[0] = triple[1];
            triple[1] = triple[2];
            triple[2] = ZK_RGB32(0, 0, 0, 0);
        }
    }

    // The three colours of a triangle drawn with shaded colours, the first alone when the face has one colour.
    int shade_triangle(Triangle const& t, ZK_RGB32 (&colors)[3]) {
        if (face.kind == Face_Kind::flat) {
            ZK_Vector const* normal = turned_face_normal(t);
            if (face.colors == Color_Source::vertex) {
                for (int corner = 0; corner < 3; ++corner)
                    colors[corner] = shade(t, corner, normal, base_color(t, corner), nullptr);
                return 3;
            }
            colors[0] = shade(t, 0, normal, base_color(t, 0), nullptr, 1);
            return 1;
        }
        if (face.colors == Color_Source::face) {
            for (int corner = 0; corner < 3; ++corner)
                colors[corner] =
                    shade(t, corner, turned_vertex_normal(t, corner), base_color(t, corner), turned_face_normal(t));
            return 3;
        }
        int const s = side(t);
        for (int corner = 0; corner < 3; ++corner)
            colors[corner] = shaded_corner(t, corner, s);
        return 3;
    }

    // ---- One triangle to the clippers ----

    void dispatch(Triangle const& t, int codes) {
        Point const* p[3];
        float w[3];
        for (int corner = 0; corner < 3; ++corner) {
            p[corner] = &frame.device[t.vertices[corner]];
            w[corner] = frame.w[t.vertices[corner]];
        }
        ZK_RGB32 const* c[3] = {nullptr, nullptr, nullptr};
        ZK_Parameter const* sets[3] = {nullptr, nullptr, nullptr};
        ZK_Vector const* n[3] = {nullptr, nullptr, nullptr};
        ZK_RGB32 shaded[3];
        int dispatch_width = 1;
        switch (face.kind) {
        case Face_Kind::unlit:
            for (int corner = 0; corner < 3; ++corner)
                c[corner] = plain_color(t, corner);
            break;
        case Face_Kind::textured:
            corner_colors(t, c);
            for (int corner = 0; corner < 3; ++corner) {
                sets[corner] = parameter_sets(t, corner);
                n[corner] = face.vertex_normals      ? turned_vertex_normal(t, corner)
                            : face.face_normals_only ? turned_face_normal(t)
                                                     : nullptr;
            }
            dispatch_width = width;
            if (face.colors == Color_Source::face)
                c[1] = c[2] = nullptr;
            break;
        case Face_Kind::per_pixel:
            corner_colors(t, c);
            for (int corner = 0; corner < 3; ++corner)
                n[corner] = turned_vertex_normal(t, corner);
            dispatch_width = 0;
            break;
        case Face_Kind::per_vertex:
        case Face_Kind::flat:
            if (shade_triangle(t, shaded) == 3)
                c[1] = &shaded[1], c[2] = &shaded[2];
            c[0] = &shaded[0];
            break;
        }
        ZR_Clip_Or_Cut_2DW_Triangle(&frame.renderer, &frame.local, codes, frame.plane_set(), p[0], p[1], p[2], w[0],
                                    w[1], w[2], c[0], c[1], c[2], sets[0], sets[1], sets[2], dispatch_width, n[0], n[1],
                                    n[2]);
    }

    // The corner colours of textured and per-pixel faces: vertex colours, or the face colour at every corner.
    void corner_colors(Triangle const& t, ZK_RGB32 const* (&c)[3]) const {
        for (int corner = 0; corner < 3; ++corner)
            c[corner] = face.colors == Color_Source::vertex ? &vertex_rgb32.at(t.positions[corner])
                        : face.colors == Color_Source::face ? &face_rgb32.at(t.position)
                                                            : nullptr;
    }

    // ---- One triangle alone, as a three-point strip ----

    void draw_alone(Triangle const& t) {
        Point const p[3] = {frame.device[t.vertices[0]], frame.device[t.vertices[1]], frame.device[t.vertices[2]]};
        float const w[3] = {frame.w[t.vertices[0]], frame.w[t.vertices[1]], frame.w[t.vertices[2]]};
        ZK_Renderer_Data const& r = frame.renderer;
        ZK_Rendition const* rendition = &frame.local;
        ZK_RGB32 colors[3];
        ZK_RGB32 const* c[3];
        ZK_Vector normals[3];
        switch (face.kind) {
        case Face_Kind::textured: {
            corner_colors(t, c);
            ZK_Vector const* face_normal = face.face_normals_only ? turned_face_normal(t) : nullptr;
            for (int corner = 0; corner < 3; ++corner) {
                if (c[corner])
                    colors[corner] = *c[corner];
                if (face.vertex_normals)
                    normals[corner] = *turned_vertex_normal(t, corner);
                else if (face_normal)
                    normals[corner] = *face_normal;
                std::copy_n(parameter_sets(t, corner), width, &run_parameters[std::ptrdiff_t{corner} * width]);
            }
            bool const with_normals = face.vertex_normals || face_normal;
            Textured{run_parameters.data(), width, c[0] ? colors : nullptr, w, with_normals ? normals : nullptr}
                .draw<space>(r, rendition, 3, p);
            break;
        }
        case Face_Kind::per_pixel: {
            corner_colors(t, c);
            Point const positions[3] = {world[t.vertices[0]], world[t.vertices[1]], world[t.vertices[2]]};
            for (int corner = 0; corner < 3; ++corner) {
                if (c[corner])
                    colors[corner] = *c[corner];
                normals[corner] = *turned_vertex_normal(t, corner);
            }
            Phong_Of<Point>{normals, c[0] ? colors : nullptr, positions, w}.template draw<space>(r, rendition, 3, p);
            break;
        }
        case Face_Kind::per_vertex:
        case Face_Kind::flat:
            if (shade_triangle(t, colors) == 3)
                Gouraud{colors}.draw<space>(r, rendition, 3, p);
            else
                Colorized{colors, true}.draw<space>(r, rendition, 3, p);
            break;
        case Face_Kind::unlit: break;
        }
    }

    // ---- Runs ----

    void reserve_run(int longest) {
        run_points.reserve(longest);
        run_w.reserve(longest);
        run_colors.reserve(longest);
        run_normals.reserve(longest);
        run_world.reserve(longest);
        run_parameters.reserve(std::ptrdiff_t{std::max(longest, 3)} * std::max(width, 0));
    }

    void append_corner(Triangle const& t, int corner, ZK_RGB32 const* shaded) {
        int const k = run_count++;
        int const vertex = t.vertices[corner];
        int const position = t.positions[corner];
        run_points[k] = frame.device[vertex];
        run_w[k] = frame.w[vertex];
        if (shaded)
            run_colors[k] = *shaded;
        else if (face.colors == Color_Source::vertex)
            run_colors[k] = vertex_rgb32.at(position);
        if (face.vertex_normals && face.kind != Face_Kind::per_vertex) // a per-vertex run carries its shades instead
            run_normals[k] = turned_vertex_normals[vertex_normals.indices[position]];
        if (face.kind == Face_Kind::per_pixel)
            run_world[k] = world[vertex];
        if (face.kind == Face_Kind::textured)
            std::copy_n(parameters.values + std::ptrdiff_t{parameters.indices[position]} * width, width,
                        &run_parameters[std::ptrdiff_t{k} * width]);
    }

    void extend_run(Triangle const& t) {
        bool const per_vertex = face.kind == Face_Kind::per_vertex;
        int const s = per_vertex ? side(t) : 0;
        if (per_vertex && run_count > 0 && s != run_side) {
            // The shading turns to the other side: draw what there is and go on from its last two points.
            Point const last[2] = {run_points[run_count - 2], run_points[run_count - 1]};
            float const last_w[2] = {run_w[run_count - 2], run_w[run_count - 1]};
            flush_run(false);
            for (int corner = 0; corner < 2; ++corner) {
                run_points[corner] = last[corner];
                run_w[corner] = last_w[corner];
                run_colors[corner] = shaded_corner(t, corner, s);
            }
            run_count = 2;
        }
        run_side = s;
        if (face.colors == Color_Source::face && face.kind == Face_Kind::unlit)
            run_colors[run_count == 0 ? 0 : run_count - 2] = face_rgb32.at(t.position);
        if (run_count == 0) {
            for (int corner = 0; corner < 3; ++corner)
                append_corner(t, corner, per_vertex ? &(shaded_triangle_corner(t, corner, s)) : nullptr);
        } else {
            if (per_vertex) {
                // The first two corners are already in the run; only the new one is shaded.
                static_cast<void>(shaded_corner(t, 0, s));
                static_cast<void>(shaded_corner(t, 1, s));
            }
            append_corner(t, 2, per_vertex ? &(shaded_triangle_corner(t, 2, s)) : nullptr);
        }
    }

    ZK_RGB32 const& shaded_triangle_corner(Triangle const& t, int corner, int s) {
        scratch_color = shaded_corner(t, corner, s);
        return scratch_color;
    }

    // Draws the run, if there is one. The shading cache starts over after a run, but not where there was none:
    // triangles sent alone one after the other share their corners' colours like those of a run.
    void flush_run(bool reset = true) {
        if (run_count == 0)
            return;
        if (run_count >= 3)
            draw_run(run_count, run_points.data(), run_w.data(), run_colors.data(), run_normals.data(),
                     run_world.data(), run_parameters.data(), false);
        run_count = 0;
        if (reset)
            reset_cache();
    }

    // A strip of the face's kind: a run, or a whole face (`whole` allows the device-coordinate action).
    void draw_run(int count, Point const* p, float const* w, ZK_RGB32 const* colors, ZK_Vector const* normals,
                  Point const* positions, ZK_Parameter const* sets, bool whole) {
        ZK_Renderer_Data const& r = frame.renderer;
        ZK_Rendition const* rendition = &frame.local;
        bool const direct = whole && frame.all_inside && std::is_same_v<Real, float>;
        constexpr Space dc = std::is_same_v<Real, float> ? Space::dc : space;
        auto const go = [&](auto const& view) {
            if (direct) // NOLINT(bugprone-branch-clone): one action for doubles, two for floats
                view.template draw<dc>(r, rendition, count, p);
            else
                view.template draw<space>(r, rendition, count, p);
        };
        bool const with_colors = face.colors == Color_Source::vertex;
        switch (face.kind) {
        case Face_Kind::unlit:
            if (face.colors == Color_Source::vertex)
                go(Gouraud{colors});
            else if (face.colors == Color_Source::face)
                go(Colorized{colors, false});
            else
                go(Plain{});
            break;
        case Face_Kind::textured:
            go(Textured{sets, width, with_colors ? colors : nullptr, w, face.vertex_normals ? normals : nullptr});
            break;
        case Face_Kind::per_pixel: go(Phong_Of<Point>{normals, with_colors ? colors : nullptr, positions, w}); break;
        case Face_Kind::per_vertex: go(Gouraud{colors}); break;
        case Face_Kind::flat: break;
        }
    }

    // One call for a natural face when nothing needs the walk.
    bool draw_whole_face(ZK_Complex_Segment_Set_Data const& set, int first, int length) {
        bool const kind_fits = face.kind == Face_Kind::unlit || (face.kind == Face_Kind::textured && !face.alone);
        if (!kind_fits || !set.natural_connectivity || frame.behind_eye || frame.culling_requested || frame.planes)
            return false;
        int const v0 = set.connectivity[first];
        bool lists_fit = true;
        if (face.colors == Color_Source::vertex)
            lists_fit = !set.vertex_color_indices;
        if (face.colors == Color_Source::face)
            lists_fit = !set.segment_color_indices;
        if (face.kind == Face_Kind::textured)
            lists_fit =
                lists_fit && !set.vertex_parameter_indices && (!face.vertex_normals || !set.vertex_normal_indices);
        if (!lists_fit)
            return false;
        ZK_RGB32 const* colors = face.colors == Color_Source::vertex ? &vertex_rgb32.at(first)
                                 : face.colors == Color_Source::face ? &face_rgb32.at(first + 2)
                                                                     : nullptr;
        ZK_Parameter const* sets =
            face.kind == Face_Kind::textured ? parameters.values + std::ptrdiff_t{v0} * width : nullptr;
        ZK_Vector const* normals = face.vertex_normals ? &turned_vertex_normals[v0] : nullptr;
        draw_run(length, &frame.device[v0], &frame.w[v0], colors, normals, nullptr, sets, true);
        return true;
    }

    struct Face_State {
        ZK_Material material;
        std::optional<Material_Shading> shading; // of the material, for float points
        Face_Kind kind = Face_Kind::unlit;
        Color_Source colors = Color_Source::none;
        bool vertex_normals = false;    // turned vertex normals go with the corners
        bool face_normals_only = false; // a textured face gets its face normal at every corner
        bool alone = false;             // every triangle is drawn by itself
    };

    Mesh_Frame<Real> frame;
    ZK_Shell& shell;
    ZK_Material const caller_material;
    bool any_textured = false;
    bool any_lit = false;
    bool any_unlit = false;
    bool normals_wanted = false;

    Indexed<ZK_RGBA> vertex_rgba;
    Indexed<ZK_RGB32> vertex_rgb32;
    Indexed<ZK_RGBA> face_rgba;
    Indexed<ZK_RGB32> face_rgb32;
    Indexed<ZK_Vector> vertex_normals;
    Indexed<ZK_Vector> face_normals;
    Indexed<ZK_Parameter> parameters;
    int width = 0;

    ZK_Scratch_Array<float> facing;
    ZK_Adjoint_Matrix modelling;
    ZK_Matrix_Single_Data const* single_modelling = nullptr; // its record, when that is of single precision
    ZK_Vector turned_face_normal_now{0, 0, 0};
    ZK_Scratch_Array<ZK_Vector> turned_vertex_normals;
    ZK_Scratch_Array<Point> world;

    Face_State face;
    bool by_vertex = false;
    ZK_Scratch_Array<ZK_RGB32, 2 * 64> vertex_shades; // two a vertex, by way, where vertex_ways has the way's bit
    ZK_Scratch_Array<std::uint8_t> vertex_ways;
    int vertex_count = 0;
    bool group_shades = false; // vertex shades are taken in groups
    ZK_RGB32 cache[2][3];
    bool cache_used = true; // whether the cache may hold a shade; true until it is first cleared
    ZK_RGB32 scratch_color;
    int run_side = 0;
    int run_count = 0;
    ZK_Scratch_Array<Point> run_points;
    ZK_Scratch_Array<float> run_w;
    ZK_Scratch_Array<ZK_RGB32> run_colors;
    ZK_Scratch_Array<ZK_Vector> run_normals;
    ZK_Scratch_Array<Point> run_world;
    ZK_Scratch_Array<ZK_Parameter, 512> run_parameters;
};

} // namespace
} // namespace zorvi::detail

void ZR_Standard_Draw_3D_Shell(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Shell const* shell) {
    // The shell may keep what the action derives for it, in a record of the caller's handle's own.
    ZK_Shell& handle = const_cast<ZK_Shell&>(*shell);
    if (!handle || handle->count < 3)
        return;
    if (ZK_Point const* points = handle->points) {
        zorvi::detail::Shell_Drawer<float> drawer(*renderer, *rendition, handle);
        drawer.draw(points, handle->count);
    } else if (ZK_Point_D const* points_d = handle->points_d) {
        zorvi::detail::Shell_Drawer<double> drawer(*renderer, *rendition, handle);
        drawer.draw(points_d, handle->count);
    }
}
