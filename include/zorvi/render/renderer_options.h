#pragma once

#include <zorvi/math/device_space.h>
#include <zorvi/math/pixel_format.h>
#include <zorvi/render/option_table.h>
#include <zorvi/render/palette.h>

// The "Pattern_Scale" of a renderer that sets none. Kept outside the exported class, whose static data a host could
// not take by reference.
struct ZK_Pattern_Scale_Default {
    static constexpr float value = 50.0F;
};

// The sixteen renderer options of a table, read and written by type. Built over a table, it appends them there and
// keeps a pointer to each; it owns nothing and lives no longer than the table. A getter gives the option's default
// when its value lacks the declared type or count.
class ZORVI_API ZK_Renderer_Options {
public:
    explicit ZK_Renderer_Options(ZK_Option_Table& table);
    ZK_Renderer_Options(ZK_Renderer_Options const&) = delete;
    ZK_Renderer_Options& operator=(ZK_Renderer_Options const&) = delete;

    bool alpha_blending() const noexcept { return read<bool>(alpha_blending_option, ZK_Option_Enum::Bool, false); }
    bool backing_store() const noexcept { return read<bool>(backing_store_option, ZK_Option_Enum::Bool, false); }
    ZK_Bitonal_Format bitonal_format() const noexcept {
        return {static_cast<std::uint32_t>(read<int>(bitonal_format_option, ZK_Option_Enum::Int, 0))};
    }
    int buffer_depth() const noexcept { return read<int>(buffer_depth_option, ZK_Option_Enum::Int, 0); }
    int color_resolution() const noexcept {
        return read<int>(color_resolution_option, ZK_Option_Enum::Int, default_color_resolution);
    }
    ZK_Color_System color_system() const noexcept {
        return static_cast<ZK_Color_System>(read<int>(color_system_option, ZK_Option_Enum::Int, 0));
    }
    bool double_buffer() const noexcept { return read<bool>(double_buffer_option, ZK_Option_Enum::Bool, false); }
    float line_thickness() const noexcept { return read<float>(line_thickness_option, ZK_Option_Enum::Float, 1.0F); }
    bool local_coordinates() const noexcept {
        return read<bool>(local_coordinates_option, ZK_Option_Enum::Bool, false);
    }
    ZK_Palette const& palette() const noexcept {
        ZK_Palette const* held = palette_option->value->elements<ZK_Palette>(ZK_Option_Enum::Palette);
        return held ? *held : default_palette;
    }
    float pattern_scale() const noexcept {
        return read<float>(pattern_scale_option, ZK_Option_Enum::Float, ZK_Pattern_Scale_Default::value);
    }
    ZK_Packing packing_order() const noexcept {
        return {static_cast<std::uint32_t>(
            read<int>(packing_order_option, ZK_Option_Enum::Int, static_cast<int>(ZK_Packing{}.code)))};
    }
    float pixel_aspect() const noexcept { return read<float>(pixel_aspect_option, ZK_Option_Enum::Float, 1.0F); }
    bool supports_complex_clip() const noexcept {
        return read<bool>(supports_complex_clip_option, ZK_Option_Enum::Bool, false);
    }
    ZK_Int_XY window_origin() const noexcept { return read_pair(window_origin_option); }
    ZK_Int_XY window_size() const noexcept { return read_pair(window_size_option); }

    void set_alpha_blending(bool value);
    void set_backing_store(bool value);
    void set_bitonal_format(ZK_Bitonal_Format value);
    void set_buffer_depth(int value);
    void set_color_resolution(int value);
    void set_color_system(ZK_Color_System value);
    void set_double_buffer(bool value);
    void set_line_thickness(float value);
    void set_local_coordinates(bool value);
    void set_palette(ZK_Palette const& value);
    void set_pattern_scale(float value);
    void set_packing_order(ZK_Packing value);
    void set_pixel_aspect(float value);
    void set_supports_complex_clip(bool value);
    void set_window_origin(ZK_Int_XY value);
    void set_window_size(ZK_Int_XY value);

    // {x, x + width - 1, y, y + height - 1} of the window, and the same with the origin at (0, 0).
    ZK_Int_Rectangle window_extent() const noexcept;
    void set_window_extent(ZK_Int_Rectangle const& extent);
    ZK_Int_Rectangle local_extent() const noexcept;

    // Clamps this window into the parent's, when both have their origin and size set explicitly.
    void checkit(ZK_Renderer_Options& parent);

    // Installs the child's explicitly set palette into this one; then both options hold the merged palette, this one
    // explicitly set. False, changing nothing, when the child set no palette or its colours conflict.
    bool optimize(ZK_Renderer_Options& child);

    enum : int { default_color_resolution = 256 };

    // In member order; the table holds them in the order they were appended.
    ZK_Option* alpha_blending_option = nullptr;
    ZK_Option* backing_store_option = nullptr;
    ZK_Option* bitonal_format_option = nullptr;
    ZK_Option* buffer_depth_option = nullptr;
    ZK_Option* color_resolution_option = nullptr;
    ZK_Option* color_system_option = nullptr;
    ZK_Option* double_buffer_option = nullptr;
    ZK_Option* line_thickness_option = nullptr;
    ZK_Option* local_coordinates_option = nullptr;
    ZK_Option* palette_option = nullptr;
    ZK_Option* pattern_scale_option = nullptr;
    ZK_Option* packing_order_option = nullptr;
    ZK_Option* pixel_aspect_option = nullptr;
    ZK_Option* supports_complex_clip_option = nullptr;
    ZK_Option* window_origin_option = nullptr;
    ZK_Option* window_size_option = nullptr;

private:
    template <class T> static T read(ZK_Option const* option, ZK_Option_Enum::Type type, T fallback) noexcept {
        T const* held = option->value->elements<T>(type);
        return held ? *held : fallback;
    }
    static ZK_Int_XY read_pair(ZK_Option const* option) noexcept {
        int const* held = option->value->elements<int>(ZK_Option_Enum::Int, 2);
        return held ? ZK_Int_XY{held[0], held[1]} : ZK_Int_XY{0, 0};
    }

    // The palette this view made for its option, for a value that holds none.
    ZK_Palette default_palette;
};

// The three local options through which a driver keeps its platform handles; the library never reads them.
class ZORVI_API ZK_Device_Options {
public:
    explicit ZK_Device_Options(ZK_Option_Table& table);
    ZK_Device_Options(ZK_Device_Options const&) = delete;
    ZK_Device_Options& operator=(ZK_Device_Options const&) = delete;

    void const* window_id() const noexcept { return read(window_id_option); }
    void const* context_id() const noexcept { return read(context_id_option); }
    void const* colormap_id() const noexcept { return read(colormap_id_option); }

    void set_window_id(void const* id);
    void set_context_id(void const* id);
    void set_colormap_id(void const* id);

    ZK_Option* window_id_option = nullptr;
    ZK_Option* context_id_option = nullptr;
    ZK_Option* colormap_id_option = nullptr;

private:
    static void const* read(ZK_Option const* option) noexcept {
        void const* const* held = option->value->elements<void const*>(ZK_Option_Enum::Pointer);
        return held ? *held : nullptr;
    }
};
