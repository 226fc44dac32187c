/*
 * Implements the handle to a drawing state that is split into separate records for transform,
 * colour, line, face, marker, text and miscellaneous attributes. Changes go through the modify
 * functions, which supply a writable record and receive the caller's in_place choice where a
 * setter offers one. Colours are set for the renderer that the transform record names. Changing a
 * pattern code drops the data of the former pattern, and the projection matrix is computed when
 * first asked for and then kept.
 */
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>

#include <utility>

namespace {

constexpr ZK_RGB32 opaque_black(0, 0, 0);
constexpr ZK_RGB32 opaque_white(255, 255, 255);

} // namespace

ZK_Net_Data::ZK_Net_Data(ZK_Renderer_Data const* renderer)
    : transform(new ZK_Transform_Data(renderer)), color(new ZK_Color_Data), line(new ZK_Line_Data),
      face(new ZK_Face_Data), marker(new ZK_Marker_Data), text_attributes(new ZK_Text_Attribute_Data),
      misc(new ZK_Misc_Data) {}

ZK_Net_Data* ZK_Net_Data::copy() const { return new ZK_Net_Data(*this); }

ZK_Rendition::ZK_Rendition(ZK_Renderer_Data const* renderer) : ZK_Pointer(new ZK_Net_Data(renderer)) {
    // A new rendition draws in black on both sides, with white as the contrast and background
    // colours.
    ZK_Color_Data& color = modify_color();
    color.front_color.set_rgb(opaque_black, renderer);
    color.back_color.set_rgb(opaque_black, renderer);
    color.contrast_color.set_rgb(opaque_white, renderer);
    color.background_color.set_rgb(opaque_white, renderer);
}

ZK_Rendition::ZK_Rendition(ZK_Renderer const& renderer) : ZK_Rendition(renderer.get()) {}

// The renderer is kept in the transform record alone, so the colour setters below depend on that
// record being present.
ZK_Renderer_Data const* ZK_Rendition::renderer() const noexcept { return get()->transform->renderer; }

// The pointer to member picks the colour, so one function serves the front, back, contrast and
// background setters.
ZK_Driver_Color& ZK_Rendition::modify_color_field(Color_Field field, bool in_place) {
    return modify_color(in_place).*field;
}

void ZK_Rendition::set_color(ZK_RGB32 const& rgb, bool in_place, bool exact) {
    ZK_Color_Data& color = modify_color(in_place);
    color.front_color.set_rgb(rgb, renderer(), exact);
    // Copying the finished front colour gives both sides the same result without setting the
    // colour a second time.
    color.back_color = color.front_color;
}

void ZK_Rendition::set_color(ZK_RGB32 const& rgb, bool in_place) { set_color(rgb, in_place, false); }

void ZK_Rendition::set_color(ZK_RGB32 const& rgb, int index, bool in_place) {
    ZK_Color_Data& color = modify_color(in_place);
    color.front_color.set_rgb(rgb, index, renderer());
    color.back_color = color.front_color;
}

void ZK_Rendition::set_color_index(int index, bool in_place) {
    ZK_Color_Data& color = modify_color(in_place);
    color.front_color.set_index(index, renderer());
    color.back_color = color.front_color;
}

void ZK_Rendition::set_front_color(ZK_RGB32 const& rgb, bool in_place) {
    modify_color_field(&ZK_Color_Data::front_color, in_place).set_rgb(rgb, renderer());
}

void ZK_Rendition::set_front_color(ZK_RGB32 const& rgb, int index, bool in_place) {
    modify_color_field(&ZK_Color_Data::front_color, in_place).set_rgb(rgb, index, renderer());
}

void ZK_Rendition::set_front_color_index(int index, bool in_place) {
    modify_color_field(&ZK_Color_Data::front_color, in_place).set_index(index, renderer());
}

void ZK_Rendition::set_back_color(ZK_RGB32 const& rgb, bool in_place) {
    modify_color_field(&ZK_Color_Data::back_color, in_place).set_rgb(rgb, renderer());
}

void ZK_Rendition::set_back_color(ZK_RGB32 const& rgb, int index, bool in_place) {
    modify_color_field(&ZK_Color_Data::back_color, in_place).set_rgb(rgb, index, renderer());
}

void ZK_Rendition::set_back_color_index(int index, bool in_place) {
    modify_color_field(&ZK_Color_Data::back_color, in_place).set_index(index, renderer());
}

void ZK_Rendition::set_contrast_color(ZK_RGB32 const& rgb, bool in_place) {
    modify_color_field(&ZK_Color_Data::contrast_color, in_place).set_rgb(rgb, renderer());
}

void ZK_Rendition::set_contrast_color(ZK_RGB32 const& rgb, int index, bool in_place) {
    modify_color_field(&ZK_Color_Data::contrast_color, in_place).set_rgb(rgb, index, renderer());
}

void ZK_Rendition::set_contrast_color_index(int index, bool in_place) {
    modify_color_field(&ZK_Color_Data::contrast_color, in_place).set_index(index, renderer());
}

void ZK_Rendition::set_background_color(ZK_RGB32 const& rgb, bool in_place) {
    modify_color_field(&ZK_Color_Data::background_color, in_place).set_rgb(rgb, renderer());
}

void ZK_Rendition::set_background_color(ZK_RGB32 const& rgb, int index, bool in_place) {
    modify_color_field(&ZK_Color_Data::background_color, in_place).set_rgb(rgb, index, renderer());
}

void ZK_Rendition::set_background_color_index(int index, bool in_place) {
    modify_color_field(&ZK_Color_Data::background_color, in_place).set_index(index, renderer());
}

void ZK_Rendition::swap_contrast_color() {
    ZK_Color_Data& color = modify_color();
    // Only the front colour takes part; the back colour keeps its value. A second call restores
    // the first state.
    std::swap(color.front_color, color.contrast_color);
}

void ZK_Rendition::swap_backface_color() {
    ZK_Color_Data& color = modify_color();
    std::swap(color.front_color, color.back_color);
    // The materials move with the colours, so that each side keeps its own pair.
    std::swap(color.front_material, color.back_material);
}

void ZK_Rendition::set_material(ZK_Material const& material) {
    ZK_Color_Data& color = modify_color();
    color.front_material = material;
    color.back_material = material;
}

void ZK_Rendition::remove_light_set() { modify_color().light_set.release(); }

void ZK_Rendition::clear_cutting_planes() { modify_misc().cutting_planes.release(); }

void ZK_Rendition::set_advanced_options(ZK_Advanced_Options const& options, bool in_place) {
    // Comparing first avoids asking for a writable record when nothing would change.
    if (get()->misc->advanced_options != options)
        modify_misc(in_place).advanced_options = options;
}

void ZK_Rendition::use_plain_form(int weight) {
    ZK_Line_Data& line = modify_line();
    // The code is set directly and not through set_line_pattern, so the dash pattern and line
    // shape stay attached although the line is now solid.
    line.pattern = ZK_Line_Pattern_Code::solid;
    line.weight = weight;
    ZK_Face_Data& face = modify_face();
    face.depth_offset = 0;
    // With this flag set, the face keeps its pattern and the pattern flags stay, but the depth
    // offset has already been cleared.
    if (line.keep_fill_in_plain_form)
        return;
    // The net is private by now, so the misc record is the only one that may still be copied.
    face.pattern = ZK_Face_Pattern_Code::solid;
    modify_misc().pattern_flags = 0;
}

void ZK_Rendition::set_line_pattern(int code) {
    // The same code leaves the attached dash pattern and shape in place. A different code releases
    // both, so a caller that wants user dashes must set the code first and attach the pattern
    // afterwards.
    if (get()->line->pattern == code)
        return;
    ZK_Line_Data& line = modify_line();
    line.pattern = code;
    line.dash_pattern.release();
    line.line_shape.release();
}

void ZK_Rendition::set_face_pattern(int code) {
    // Works as for lines: new bitmap, hatch or shape data must be attached after the code, or the
    // releases below would drop it.
    if (get()->face->pattern == code)
        return;
    ZK_Face_Data& face = modify_face();
    face.pattern = code;
    face.fill_pattern.release();
    face.hatch_pattern.release();
    face.fill_shape.release();
}

void ZK_Rendition::stamp_for_cache() const {
    get()->stamp();
    get()->transform->stamp();
}

ZK_Matrix const& ZK_Rendition::object_to_projected() const {
    ZK_Transform_Data const& transform = *get()->transform;
    // The matrix is computed on the first call and reused until it is unset. Stamping comes before
    // the computation, and the returned reference points into the transform record, so it is valid
    // only as long as that record is.
    if (!transform.object_to_projected) {
        stamp_for_cache();
        transform.validate_object_to_projected();
    }
    return transform.object_to_projected;
}
