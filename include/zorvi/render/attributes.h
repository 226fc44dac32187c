#pragma once

#include <zorvi/core/pointer.h>
#include <zorvi/render/cutting_plane.h>
#include <zorvi/render/driver_color.h>
#include <zorvi/render/font_engine.h>
#include <zorvi/render/line_styles.h>
#include <zorvi/render/pattern.h>
#include <zorvi/render/shape.h>
#include <zorvi/shading/light.h>
#include <zorvi/shading/material.h>

#include <cstdint>

// The attribute records of a rendition. Renditions share them until one changes them: write them only through the
// rendition's accessors. A copy shares every record that the original refers to.

// The flag word of the misc record. The bits not named here are carried for drivers.
struct ZK_Advanced_Options {
    static constexpr std::uint32_t cull_other_side = 1U << 4;      // keep faces whose facing value is above 1e-6
    static constexpr std::uint32_t ignore_vertex_colors = 1U << 6; // the mesh actions ignore vertex colours
    static constexpr std::uint32_t ignore_face_colors = 1U << 7;   // and face colours

    std::uint32_t flags = 0;

    constexpr bool has(std::uint32_t flag) const { return (flags & flag) != 0; }

    bool operator==(ZK_Advanced_Options const&) const = default;
};

// Bits of the misc record's `pattern_flags`.
struct ZK_Pattern_Flags {
    // Set bits of a fill bitmap are drawn in the contrast colour instead of being left alone; a dashed line whose
    // flags are exactly this one draws its gaps in the contrast colour.
    static constexpr int opaque = 1;
    // The bitmap's bits count inverted, and a hatch swaps its two colours.
    static constexpr int inverted = 2;
};

// Bits of the misc record's `perspective_flags`. Any bit makes the 2D and DC textured and Phong actions recover
// missing w values from the world-to-device matrix.
struct ZK_Perspective_Flags {
    static constexpr int parameters = 1; // texture parameters are interpolated divided by w
    static constexpr int positions = 4;  // so are positions, for lighting per pixel
};

// Values of the misc record's `shading_mode`.
struct ZK_Shading_Mode {
    static constexpr int flat = 1;      // the mesh actions neither transform nor use vertex normals
    static constexpr int per_pixel = 3; // textured strips interpolate the vertex normals
};

class ZORVI_API ZK_Color_Data : public ZK_Counted {
public:
    // Opaque black front and back, opaque white contrast and background, unmatched; one new basic material as both
    // front and back material.
    ZK_Color_Data();

    ZK_Color_Data* copy() const override;

    ZK_Driver_Color front_color{ZK_RGB32(0, 0, 0), ZK_Driver_Color::no_index, ZK_RGB32(0, 0, 0)};
    ZK_Driver_Color back_color = front_color;
    ZK_Driver_Color contrast_color{ZK_RGB32(255, 255, 255), ZK_Driver_Color::no_index, ZK_RGB32(255, 255, 255)};
    ZK_Driver_Color background_color = contrast_color;
    ZK_Material front_material;
    ZK_Material back_material;
    ZK_Light_Set light_set;

    // Carried for drivers; nothing in the library reads them.
    bool driver_flag_1 = false;
    bool driver_flag_2 = true;
    ZK_Pointer<ZK_Counted> driver_reference;
};

// Line styles. Widths are in pixels before the renderer's "Line Thickness".
class ZORVI_API ZK_Line_Data : public ZK_Counted {
public:
    ZK_Line_Data() = default;

    ZK_Line_Data* copy() const override;

    int pattern = ZK_Line_Pattern_Code::solid;
    ZK_Dash_Pattern dash_pattern; // with pattern 19
    ZK_Line_Shape line_shape;     // with pattern 20
    ZK_Line_Cap_Style start_cap = ZK_Line_Cap_Style::none;
    ZK_Line_Cap_Style end_cap = ZK_Line_Cap_Style::none;
    ZK_Line_Cap_Style dash_start_cap = ZK_Line_Cap_Style::none;
    ZK_Line_Cap_Style dash_end_cap = ZK_Line_Cap_Style::none;
    ZK_Line_Join_Style join = ZK_Line_Join_Style::miter;
    int weight = 1;
    float miter_angle_limit = 0.17453294F; // radians
    float miter_length_limit = 6.0F;
    float pattern_scale = 1.0F; // a dash unit is "Pattern_Scale" x 0.01 x this
    bool fit_pattern = false;   // a whole number of dash periods in every segment
    bool joins_in_gaps = false;
    bool end_cap_in_gaps = false;
    bool keep_fill_in_plain_form = false; // use_plain_form leaves the face pattern and the pattern flags alone
    bool no_outline = false;              // wide bodies are filled without their outline
    int driver_value = 0;                 // for drivers
};

class ZORVI_API ZK_Face_Data : public ZK_Counted {
public:
    ZK_Face_Data() = default;

    ZK_Face_Data* copy() const override;

    ZK_Face_Pattern pattern = ZK_Face_Pattern_Code::solid;
    ZK_Fill_Pattern fill_pattern;   // with pattern 74
    ZK_Hatch_Pattern hatch_pattern; // with pattern 75
    ZK_Fill_Shape fill_shape;       // with pattern 76
    int depth_offset = 0;           // added to every integer depth of a filled strip
    float pattern_scale = 1.0F;     // hatch distances are multiplied by this and by "Pattern_Scale"
    float density = 0;              // the percentage that chooses the bitmap of patterns 190 to 194
};

class ZORVI_API ZK_Marker_Data : public ZK_Counted {
public:
    enum : int {
        first_glyph = 0,
        last_glyph = 37,
        shape_symbol = 40, // draws `marker_shape`
    };

    ZK_Marker_Data() = default;

    ZK_Marker_Data* copy() const override;

    int size = 10; // pixels
    int symbol = 4;
    ZK_Marker_Shape marker_shape;
};

// Text attributes. The font engine alone gives the values their meaning.
class ZORVI_API ZK_Text_Attribute_Data : public ZK_Counted {
public:
    ZK_Text_Attribute_Data() = default;

    ZK_Text_Attribute_Data* copy() const override;

    std::int32_t text_value_1 = 0;
    float text_value_2 = 1.0F;
    float text_value_3 = 1.0F;
    std::int32_t text_value_4 = 0;
    std::int32_t text_value_5 = 0;
    std::int32_t text_value_6 = 0;
    float text_value_7 = 10.0F;
    ZK_Font font; // the 2DI text actions ask its engine to draw
};

class ZORVI_API ZK_Misc_Data : public ZK_Counted {
public:
    ZK_Misc_Data() = default;

    ZK_Misc_Data* copy() const override;

    // The device pixel at which fill bitmaps and hatches are anchored.
    int pattern_origin_x = 0;
    int pattern_origin_y = 0;
    int misc_code = 13; // for drivers
    int pattern_flags = 0;
    int perspective_flags = 0;
    int shading_mode = 0;
    bool cull = false; // keep only faces whose facing value is below -1e-6
    ZK_Cutting_Plane_Set cutting_planes;
    ZK_Advanced_Options advanced_options;
};
