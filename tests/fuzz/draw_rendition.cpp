/*
 * Turns fuzz input into a rendition, one group of attributes after another. The steps share a
 * single Draw_Input, so the bytes one step takes decide what the next one reads, and moving a draw
 * changes the meaning of everything after it. Most steps toss a flag or a chance first and
 * otherwise leave the attribute as the caller set it. Values mix the plausible with the slightly
 * out of range and the arbitrary, while arrays stay small and the counts given with them never
 * exceed their size. When the input runs out, flag() gives false, rarely() gives true and counts
 * give 0, so the steps still finish.
 */
#include "draw_rendition.h"

#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/camera.h>
#include <zorvi/math/matrix.h>
#include <zorvi/render/pattern.h>
#include <zorvi/shading.h>

#include <vector>

namespace fuzz {
namespace {

// These limits keep one input's work and memory small. A fill side of 16 means at most 2 bytes by
// 16 rows, 32 bytes in all, and an image side of 8 at most 64 pixels.
constexpr int most_dashes = 8;
constexpr int most_hatch_sets = 3;
constexpr int most_fill_side = 16;
constexpr int most_planes = 3;
constexpr int most_lights = 3;
constexpr int most_clip_contours = 3;
constexpr int most_clip_points = 8;
constexpr int most_image_side = 8;

void choose_colors(Draw_Input& in, ZK_Rendition& rendition) {
    if (in.flag())
        rendition.set_color(in.color(), false);
    // -2 to 300 passes both ends of what 8 bits can index, 0 to 255.
    if (in.rarely(4))
        rendition.set_color_index(in.in_range(-2, 300), false);
    if (in.flag())
        rendition.set_back_color(in.color(), false);
    if (in.flag())
        rendition.set_contrast_color(in.color(), false);
    if (in.flag())
        rendition.set_background_color(in.color(), false);
}

// Leaves the line alone half the time. The thickness is needed only to bound the weight; the other
// values are drawn without regard to it.
void choose_line(Draw_Input& in, ZK_Rendition& rendition, float line_thickness) {
    if (in.flag())
        return;
    // One time in six any int, and the rest split evenly between user dashes and the codes from 0
    // to shape. User dashes get a share of their own because the dash pattern built below would
    // otherwise seldom come with the code that names it.
    rendition.set_line_pattern(in.rarely(6) ? in.any_int()
                               : in.flag()  ? ZK_Line_Pattern_Code::user_dashes
                                            : in.in_range(0, ZK_Line_Pattern_Code::shape));
    ZK_Line_Data& line = rendition.modify_line();
    if (in.flag()) {
        // The array holds exactly count dashes, while the pattern may be told a negative number
        // instead: for 5 dashes it receives 5, or one time in eight -1, -6 or the lowest int. It
        // is never told of more dashes than there are.
        int const count = in.count(most_dashes);
        auto const dashes = in.array<short>(count, [&] { return static_cast<short>(in.in_range(-3, 40)); });
        line.dash_pattern = ZK_Dash_Pattern(in.count_for(count), dashes.get(), static_cast<short>(in.in_range(-2, 90)));
    }
    // Styles are drawn as plain numbers and cast, so a negative one can reach the line as well.
    line.start_cap = static_cast<ZK_Line_Cap_Style>(in.in_range(-1, 5));
    line.end_cap = static_cast<ZK_Line_Cap_Style>(in.in_range(-1, 5));
    line.dash_start_cap = static_cast<ZK_Line_Cap_Style>(in.in_range(-1, 5));
    line.dash_end_cap = static_cast<ZK_Line_Cap_Style>(in.in_range(-1, 5));
    line.join = static_cast<ZK_Line_Join_Style>(in.in_range(-1, 5));
    // Every piece of a wide line that reaches the window is drawn, and a piece reaches it from as far as half the
    // width across the line, or along it with dash caps: the work grows with the width times the pieces, of which an
    // arc has up to some 185,000. The width stays within 2^11.
    line.weight = in.capped_width(line_thickness);
    // Unlike the weight, these limits and the pattern scale have no bound and may be NaN or
    // infinite.
    if (in.flag()) {
        line.miter_angle_limit = in.any_float();
        line.miter_length_limit = in.any_float();
    }
    if (in.flag())
        line.pattern_scale = in.any_float();
    line.fit_pattern = in.flag();
    line.joins_in_gaps = in.flag();
    line.end_cap_in_gaps = in.flag();
    line.keep_fill_in_plain_form = in.flag();
    line.no_outline = in.flag();
}

// Builds up to three line sets, each with its own dash array. A negative count can be given at two
// levels, for the dashes of a set and for the sets of the pattern, independently of each other.
ZK_Hatch_Pattern hatch(Draw_Input& in) {
    std::vector<ZK_Parallel_Line_Set> sets;
    int const count = in.count(most_hatch_sets);
    for (int k = 0; k < count; ++k) {
        int const dash_count = in.count(most_dashes);
        auto const dashes = in.array<float>(dash_count, [&] { return in.any_float(); });
        sets.emplace_back(in.any_float(), in.any_float(), in.any_float(), in.any_float(), in.any_float(),
                          in.count_for(dash_count), dashes.get());
    }
    return ZK_Hatch_Pattern(in.count_for(count), sets.data(), true);
}

void choose_face(Draw_Input& in, ZK_Rendition& rendition) {
    if (in.flag())
        return;
    using Code = ZK_Face_Pattern_Code;
    // Each way of filling, drawn as often as chance draws any code.
    constexpr ZK_Face_Pattern kinds[] = {
        Code::solid,          Code::hatch,         Code::user_bitmap,      Code::shape,
        Code::first_line,     Code::first_large,   Code::last_small,       Code::last_large,
        Code::first_variable, Code::last_variable, Code::last_halftone / 2};
    // The same split as for line patterns: one time in six any int, else evenly a pick from kinds
    // or a code from 0 to last_variable. The list gives single codes such as solid the same weight
    // as the ends of the long ranges.
    rendition.set_face_pattern(in.rarely(6) ? in.any_int()
                               : in.flag()  ? in.provider.PickValueInArray(kinds)
                                            : in.in_range(0, Code::last_variable));
    ZK_Face_Data& face = rendition.modify_face();
    if (in.flag()) {
        int const width = in.count(most_fill_side), height = in.count(most_fill_side);
        // Each row is rounded up to whole bytes: a width of 9 takes (9 + 7) / 8 = 2 bytes, so 3
        // rows take 6. A side of 0 gives an empty array.
        int const bytes = (width + 7) / 8 * height;
        auto const bits = in.array<unsigned char>(bytes, [&] { return in.byte(); });
        // The negated width is given with bits sized for the positive one; a width of 0 stays 0.
        face.fill_pattern = ZK_Fill_Pattern(in.rarely(8) ? -width : width, height, bits.get(), true);
    }
    if (in.flag())
        face.hatch_pattern = hatch(in);
    if (in.flag())
        face.depth_offset = in.any_int();
    if (in.flag())
        face.pattern_scale = in.any_float();
    if (in.flag())
        face.density = in.any_float();
}

// The marker is touched half the time, but the misc record is always modified: its flags, shading
// mode and culling are overwritten on every call.
void choose_marker_and_misc(Draw_Input& in, ZK_Rendition& rendition) {
    if (in.flag()) {
        ZK_Marker_Data& marker = rendition.modify_marker();
        marker.size = in.pixel_size();
        // Runs two past each end, from -2 to shape_symbol + 2.
        marker.symbol = in.in_range(-2, ZK_Marker_Data::shape_symbol + 2);
    }
    ZK_Misc_Data& misc = rendition.modify_misc();
    if (in.flag()) {
        misc.pattern_origin_x = in.any_int();
        misc.pattern_origin_y = in.any_int();
    }
    // The upper end is both flags together, so neither, either one or both can come up.
    misc.pattern_flags = in.in_range(0, ZK_Pattern_Flags::opaque | ZK_Pattern_Flags::inverted);
    misc.perspective_flags = in.rarely(4) ? in.in_range(0, 7) : 0;
    misc.shading_mode = in.in_range(0, 4);
    misc.cull = in.flag();
    misc.advanced_options.flags = in.rarely(3) ? in.bits() : 0;
    int const planes = in.rarely(3) ? in.count(most_planes) : 0;
    for (int k = 0; k < planes; ++k) {
        ZK_Plane const plane{in.any_float(), in.any_float(), in.any_float(), in.any_float()};
        // The first plane has to create the set, since an empty one cannot be dereferenced. Later
        // planes are added in place, and the cast is needed because the set gives only const
        // access to its data. If the rendition already has a set, every plane goes into that one.
        if (!misc.cutting_planes)
            misc.cutting_planes = ZK_Cutting_Plane_Set(ZK_Cutting_Plane(plane));
        else
            const_cast<ZK_Cutting_Plane_Set_Data&>(*misc.cutting_planes).add(ZK_Cutting_Plane(plane));
    }
}

// Each of eye, target, up, width and height is a sensible default half the time, so about 1 camera
// in 32 has them all and looks from (0, 0, -5) at the origin. Mixed draws give degenerate views
// too, such as an eye on its target or an up vector of zero.
ZK_Camera camera(Draw_Input& in) {
    ZK_Point const eye = in.flag() ? ZK_Point{0, 0, -5} : in.point();
    ZK_Point const target = in.flag() ? ZK_Point{0, 0, 0} : in.point();
    ZK_Vector const up = in.flag() ? ZK_Vector{0, 1, 0} : in.vector();
    float const width = in.flag() ? 2.5F : in.any_float(), height = in.flag() ? 2.5F : in.any_float();
    ZK_Camera made;
    if (in.flag()) {
        ZK_Camera_Single single;
        single.allocate();
        single.modify().set_position(eye, target, up);
        single.modify().set_field({width, height});
        made = single;
    } else {
        // Built from the same float values widened to double, so the two kinds of camera differ in
        // precision and not in what they are given.
        ZK_Camera_Double twin;
        twin.allocate();
        twin.modify().set_position(ZK_Point_D{eye.x, eye.y, eye.z}, ZK_Point_D{target.x, target.y, target.z},
                                   ZK_Vector_D{up.x, up.y, up.z});
        twin.modify().set_field({width, height});
        made = twin;
    }
    ZK_Camera_Data& record = made.modify();
    record.set_projection(in.flag() ? ZK_Camera_Projection::perspective : ZK_Camera_Projection::orthographic);
    record.set_stretched(in.flag());
    if (in.flag())
        record.set_wlimit(in.any_float());
    return made;
}

// Chains up to three random operations on a new matrix; with none, the matrix stays as allocate()
// left it.
ZK_Matrix modelling(Draw_Input& in) {
    ZK_Matrix matrix;
    matrix.allocate(in.flag() ? ZK_Precision::single_precision : ZK_Precision::double_precision, true);
    int const steps = in.count(3);
    for (int k = 0; k < steps; ++k) {
        switch (in.in_range(0, 4)) {
        case 0: matrix.translate(in.any_float(), in.any_float(), in.any_float()); break;
        case 1: matrix.scale(in.any_float(), in.any_float(), in.any_float()); break;
        case 2: matrix.rotate(in.vector(), in.any_float()); break;
        case 3: matrix.shear_z(in.any_float(), in.any_float()); break;
        // Sixteen unrelated elements, so the matrix need not be affine or invertible.
        default: {
            float elements[4][4];
            for (auto& row : elements)
                for (float& e : row)
                    e = in.any_float();
            matrix.set_as_4x4(elements);
        }
        }
    }
    return matrix;
}

// The points of all contours lie end to end and counts divides them: counts of 3, 0 and 5 go with
// eight points, of which the last contour has points 3 to 7. The counts must add up to the number
// of points. Contours of 0, 1 or 2 points do occur. Three points in four fall inside the window,
// so that the clip often meets what is drawn.
ZK_Contour_Set complex_clip(Draw_Input& in, ZK_Int_Rectangle const& window) {
    std::vector<int> counts;
    std::vector<ZK_Point> points;
    int const contours = in.count(most_clip_contours);
    for (int k = 0; k < contours; ++k) {
        int const size = in.count(most_clip_points);
        counts.push_back(size);
        for (int i = 0; i < size; ++i)
            points.push_back(in.rarely(4) ? in.point() : in.float_point_in<float>(window));
    }
    return ZK_Contour_Set(static_cast<int>(counts.size()), counts.data(), points.data(), true);
}

void choose_transform(Draw_Input& in, ZK_Rendition& rendition, ZK_Int_Rectangle const& window) {
    if (in.flag())
        rendition.set_camera(camera(in), false);
    if (in.flag())
        rendition.set_modelling_matrix(modelling(in), false);
    if (in.rarely(4))
        rendition.set_viewport({in.any_int(), in.any_int(), in.any_int(), in.any_int()}, false);
    // Each edge is drawn on its own from two pixels outside the window to two outside the opposite
    // side. For a window from 0 to 63 that is -2 to 65, and the two edges of a pair may come out
    // reversed.
    if (in.rarely(3))
        rendition.set_hard_clip(
            {in.in_range(window.left - 2, window.right + 2), in.in_range(window.left - 2, window.right + 2),
             in.in_range(window.bottom - 2, window.top + 2), in.in_range(window.bottom - 2, window.top + 2)},
            false);
    if (in.rarely(4))
        rendition.set_complex_clip(complex_clip(in, window), false);
    if (in.rarely(4))
        rendition.set_handedness(ZK_Handedness{ZK_Handedness::mirrored}, false);
}

// Either side may be 0, which gives an image without pixels.
ZK_Shared_Image small_image(Draw_Input& in) {
    int const width = in.in_range(0, most_image_side), height = in.in_range(0, most_image_side);
    auto const pixels = in.array<ZK_RGB32>(width * height, [&] { return in.color(); });
    return ZK_Shared_Image(width, height, ZK_Image_Format::rgb32, 4, pixels.get(), false);
}

ZK_Texture texture(Draw_Input& in) {
    if (in.flag()) {
        ZK_Simple_Image_Texture simple;
        simple.modify().source_image = small_image(in);
        simple.modify().tiling_u = static_cast<ZK_Tiling_Mode>(in.in_range(0, 4));
        simple.modify().tiling_v = static_cast<ZK_Tiling_Mode>(in.in_range(0, 4));
        simple.modify().modulate = in.flag();
        simple.modify().blend_by_alpha = in.flag();
        return simple;
    }
    ZK_Cube_Map_Texture cube;
    // Each face is given half the time and with its own size, so a cube may have faces missing,
    // sizes that differ, or no face at all.
    for (int f = 0; f < 6; ++f)
        if (in.flag())
            cube.set_face_image(static_cast<ZK_Cube_Map_Face>(f), small_image(in));
    return cube;
}

// Case 0 keeps the material the rendition came with, whereas case 1 replaces it with an empty one.
void choose_material(Draw_Input& in, ZK_Rendition& rendition) {
    switch (in.in_range(0, 5)) {
    case 0: return;
    case 1: rendition.set_material(ZK_Material()); return;
    case 2: {
        ZK_Basic_Textured_Material material;
        material.modify().texture = texture(in);
        material.modify().power = in.any_float();
        rendition.set_material(material);
        return;
    }
    case 3: {
        ZK_Complex_Textured_Material material;
        // Filling each slot by chance leaves gaps, such as slots 0 and 4 without 1.
        for (int slot : {0, 1, 4})
            if (in.flag())
                material.modify().textures[slot] = texture(in);
        material.modify().parameter_sets[0] = in.in_range(-1, 3);
        rendition.set_material(material);
        return;
    }
    case 4: rendition.set_material(ZK_Gooch_Material()); return;
    default: rendition.set_material(ZK_Zebra_Material()); return;
    }
}

// Collects the lights in a local set and hands it over only once it is complete. With a count of 0
// the set stays empty and the rendition keeps the lights it had.
void choose_lights(Draw_Input& in, ZK_Rendition& rendition) {
    int const count = in.count(most_lights);
    ZK_Light_Set set;
    for (int k = 0; k < count; ++k) {
        ZK_Filter light;
        switch (in.in_range(0, 3)) {
        case 0: light = ZK_Ambient_Light(); break;
        case 1: light = ZK_Distant_Light(in.vector()); break;
        case 2: light = ZK_Point_Light(in.point()); break;
        default:
            light =
                ZK_Spot_Light(in.point(), in.vector(), in.any_float(), in.any_float(), in.any_float(), in.any_float());
        }
        // As with the cutting planes, the first light creates the set and the others are added to
        // its data.
        if (!set)
            set = ZK_Light_Set(light);
        else
            const_cast<ZK_Light_Set_Data&>(*set).add(light);
    }
    if (set)
        rendition.modify_color().light_set = set;
}

} // namespace

// Only the line step needs the thickness and only the transform step the window.
void choose_rendition(Draw_Input& in, ZK_Rendition& rendition, ZK_Int_Rectangle const& window, float line_thickness) {
    choose_colors(in, rendition);
    choose_line(in, rendition, line_thickness);
    choose_face(in, rendition);
    choose_marker_and_misc(in, rendition);
    choose_transform(in, rendition, window);
    choose_material(in, rendition);
    choose_lights(in, rendition);
}

} // namespace fuzz
