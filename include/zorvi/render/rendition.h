#pragma once

#include <zorvi/core/pointer.h>
#include <zorvi/render/attributes.h>
#include <zorvi/render/transform.h>

class ZK_Renderer;
class ZK_Renderer_Data;

// The seven attribute records of a rendition. Copies share them.
class ZORVI_API ZK_Net_Data : public ZK_Counted {
public:
    // New records with their defaults; the transform record takes the renderer.
    explicit ZK_Net_Data(ZK_Renderer_Data const* renderer);

    ZK_Net_Data* copy() const override;

    ZK_Pointer<ZK_Transform_Data> transform;
    ZK_Pointer<ZK_Color_Data> color;
    ZK_Pointer<ZK_Line_Data> line;
    ZK_Pointer<ZK_Face_Data> face;
    ZK_Pointer<ZK_Marker_Data> marker;
    ZK_Pointer<ZK_Text_Attribute_Data> text_attributes;
    ZK_Pointer<ZK_Misc_Data> misc;
};

// The drawing state that every action receives. Copies share the net and its records; a change makes the net and the
// one record it touches private first, unless `in_place` asks that every rendition sharing the record see it. Either
// way the changed records take a new change serial.
class ZORVI_API ZK_Rendition : public ZK_Pointer<ZK_Net_Data> {
public:
    // A new net for the renderer, which may be null; its colours are matched in the renderer's palette.
    explicit ZK_Rendition(ZK_Renderer_Data const* renderer);
    explicit ZK_Rendition(ZK_Renderer const& renderer);

    ZK_Net_Data const* net() const noexcept { return get(); }

    // The records ready to be changed.
    ZK_Transform_Data& modify_transform(bool in_place = false) { return modify(in_place).transform.modify(in_place); }
    ZK_Color_Data& modify_color(bool in_place = false) { return modify(in_place).color.modify(in_place); }
    ZK_Misc_Data& modify_misc(bool in_place = false) { return modify(in_place).misc.modify(in_place); }
    ZK_Line_Data& modify_line() { return modify().line.modify(); }
    ZK_Face_Data& modify_face() { return modify().face.modify(); }
    ZK_Marker_Data& modify_marker() { return modify().marker.modify(); }
    ZK_Text_Attribute_Data& modify_text_attributes() { return modify().text_attributes.modify(); }

    // Front and back colour, matched in the renderer's palette.
    void set_color(ZK_RGB32 const& rgb, bool in_place, bool exact);
    void set_color(ZK_RGB32 const& rgb, bool in_place);
    // Front and back colour shown as a palette index.
    void set_color(ZK_RGB32 const& rgb, int index, bool in_place);
    void set_front_color(ZK_RGB32 const& rgb, bool in_place);
    void set_front_color(ZK_RGB32 const& rgb, int index, bool in_place);
    void set_back_color(ZK_RGB32 const& rgb, bool in_place);
    void set_back_color(ZK_RGB32 const& rgb, int index, bool in_place);
    void set_contrast_color(ZK_RGB32 const& rgb, bool in_place);
    void set_contrast_color(ZK_RGB32 const& rgb, int index, bool in_place);
    void set_background_color(ZK_RGB32 const& rgb, bool in_place);
    void set_background_color(ZK_RGB32 const& rgb, int index, bool in_place);
    // Front and back colour of a palette entry.
    void set_color_index(int index, bool in_place);
    void set_front_color_index(int index, bool in_place);
    void set_back_color_index(int index, bool in_place);
    void set_contrast_color_index(int index, bool in_place);
    void set_background_color_index(int index, bool in_place);
    void swap_contrast_color();
    // Swaps the front and back colours and materials.
    void swap_backface_color();

    // Both front and back material; an empty handle empties both.
    void set_material(ZK_Material const& material);
    void remove_light_set();
    void clear_cutting_planes();

    // Changes nothing, and copies nothing, when the flags are already these.
    void set_advanced_options(ZK_Advanced_Options const& options, bool in_place);

    // Solid lines of `weight`, no depth offset and, unless the line record keeps the fill, a solid face without
    // pattern flags: what outlines, markers and the pieces of wide lines are drawn with.
    void use_plain_form(int weight);

    // Both change nothing when the code is already this one. Otherwise they release the patterns and shape attached
    // to the record, so attach a new one after setting its code.
    void set_line_pattern(int code);
    void set_face_pattern(int code);

    void set_viewport(ZK_Int_Rectangle const& viewport, bool in_place);
    void set_camera(ZK_Camera const& camera, bool in_place);
    void set_modelling_matrix(ZK_Matrix const& modelling, bool in_place);
    void set_handedness(ZK_Handedness const& handedness, bool in_place);
    // Takes the renderer's window as hard clip, and as viewport unless one was set. Null changes nothing.
    void renew_renderer(ZK_Renderer_Data const* renderer, bool in_place);
    // Each edge clamped into the renderer's window; edges are not reordered.
    void set_hard_clip(ZK_Int_Rectangle const& clip, bool in_place);
    void set_hard_clip_unrestricted(ZK_Int_Rectangle const& clip, bool in_place);
    // Each edge of the hard clip clamped into `bounds`.
    void restrict_hard_clip(ZK_Int_Rectangle const& bounds, bool in_place);
    // The renderer's window; nothing without a renderer.
    void reset_hard_clip(bool in_place);
    void set_complex_clip(ZK_Contour_Set const& clip, bool in_place);
    // Removes the complex clip; the pointer is not read.
    void set_complex_clip(void const* none, bool in_place);

    // The complex clip moved by the viewport origin, cached in the transform record.
    ZK_Contour_Set const& shifted_complex_clip() const;

    // Makes the transform record's `hard_complex_clip` the hard clip rectangle intersected with the complex clip,
    // in place, and marks it valid. For drivers that clip by region.
    void validate_hard_complex_clip() const;

    // Modelling x viewing x projection, made in place when first asked for.
    ZK_Matrix const& object_to_projected() const;

private:
    // The renderer of the transform record, which colours are matched for.
    ZK_Renderer_Data const* renderer() const noexcept;

    using Color_Field = ZK_Driver_Color ZK_Color_Data::*;

    ZK_Driver_Color& modify_color_field(Color_Field field, bool in_place);
    template <class Change> void change_transform(bool in_place, Change change);
    void stamp_for_cache() const;
};
