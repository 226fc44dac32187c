/*
 * Defines the options of renderers and devices as named entries in an option table and gives typed
 * access to them. The constructors add the entries with their defaults and keep pointers to them,
 * which the setters write through; the table must therefore outlive the options object and keep
 * its entries in place. The extent functions convert between an origin with a size and inclusive
 * edges, while checkit and optimize settle a child's window and palette against its parent's.
 */
#include <zorvi/core/string.h>
#include <zorvi/render/option_definition.h>
#include <zorvi/render/renderer_options.h>

#include <algorithm>

namespace {

ZK_Option* append(ZK_Option_Table& table, wchar_t const* name, ZK_Option_Enum::Scope scope,
                  ZK_Option_Value const& initial) {
    // Type and count come from the initial value, so changing the type of a default also changes
    // the definition of the option.
    ZK_Option_Definition const definition(ZK_String(name), initial->type, initial->count, scope);
    return table.add(ZK_Option(definition, initial));
}

ZK_Option* append_global(ZK_Option_Table& table, wchar_t const* name, ZK_Option_Value const& initial) {
    return append(table, name, ZK_Option_Enum::Global, initial);
}

// Has the same type as the ids passed to the setters, so the default and later values are built
// alike.
void const* const no_handle = nullptr;

int clamp_into(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// The last pixel of a run of `size` from `start`, saturating.
int last_of(int start, int size) {
    // The result is inclusive: a size of 5 from 10 ends at 14. A size of 0 ends at 9, one before
    // the start, which marks an empty run.
    return zorvi::detail::saturating_add(start, zorvi::detail::saturating_subtract(size, 1));
}

} // namespace

// "Color System" comes before "Color Resolution" and "Pixel Aspect" before "Packing Order" in the table, though not
// among the members.
ZK_Renderer_Options::ZK_Renderer_Options(ZK_Option_Table& table) {
    alpha_blending_option = append_global(table, L"Alpha Blending", ZK_Option_Value(false));
    backing_store_option = append_global(table, L"Backing Store", ZK_Option_Value(false));
    bitonal_format_option = append_global(table, L"Bitonal Format", ZK_Option_Value(0));
    buffer_depth_option = append_global(table, L"Buffer Depth", ZK_Option_Value(0));
    color_system_option = append_global(table, L"Color System", ZK_Option_Value(0));
    color_resolution_option =
        append_global(table, L"Color Resolution", ZK_Option_Value(static_cast<int>(default_color_resolution)));
    double_buffer_option = append_global(table, L"Double Buffer", ZK_Option_Value(false));
    line_thickness_option = append_global(table, L"Line Thickness", ZK_Option_Value(1.0F));
    local_coordinates_option = append_global(table, L"Local Coordinates", ZK_Option_Value(false));
    palette_option = append_global(table, L"Palette", ZK_Option_Value(default_palette));
    pattern_scale_option = append_global(table, L"Pattern_Scale", ZK_Option_Value(ZK_Pattern_Scale_Default::value));
    pixel_aspect_option = append_global(table, L"Pixel Aspect", ZK_Option_Value(1.0F));
    packing_order_option = append_global(table, L"Packing Order", ZK_Option_Value(static_cast<int>(ZK_Packing{}.code)));
    supports_complex_clip_option = append_global(table, L"Supports Complex Clip", ZK_Option_Value(false));
    window_origin_option = append_global(table, L"Window Origin", ZK_Option_Value(0, 0));
    window_size_option = append_global(table, L"Window Size", ZK_Option_Value(0, 0));
}

void ZK_Renderer_Options::set_alpha_blending(bool value) { alpha_blending_option->set(ZK_Option_Value(value)); }
void ZK_Renderer_Options::set_backing_store(bool value) { backing_store_option->set(ZK_Option_Value(value)); }
void ZK_Renderer_Options::set_bitonal_format(ZK_Bitonal_Format value) {
    // Stored as a plain int, like the option's default; the colour system and packing order are
    // converted in the same way.
    bitonal_format_option->set(ZK_Option_Value(static_cast<int>(value.flags)));
}
void ZK_Renderer_Options::set_buffer_depth(int value) { buffer_depth_option->set(ZK_Option_Value(value)); }
void ZK_Renderer_Options::set_color_resolution(int value) { color_resolution_option->set(ZK_Option_Value(value)); }
void ZK_Renderer_Options::set_color_system(ZK_Color_System value) {
    color_system_option->set(ZK_Option_Value(static_cast<int>(value)));
}
void ZK_Renderer_Options::set_double_buffer(bool value) { double_buffer_option->set(ZK_Option_Value(value)); }
void ZK_Renderer_Options::set_line_thickness(float value) { line_thickness_option->set(ZK_Option_Value(value)); }
void ZK_Renderer_Options::set_local_coordinates(bool value) { local_coordinates_option->set(ZK_Option_Value(value)); }
void ZK_Renderer_Options::set_palette(ZK_Palette const& value) { palette_option->set(ZK_Option_Value(value)); }
void ZK_Renderer_Options::set_pattern_scale(float value) { pattern_scale_option->set(ZK_Option_Value(value)); }
void ZK_Renderer_Options::set_packing_order(ZK_Packing value) {
    packing_order_option->set(ZK_Option_Value(static_cast<int>(value.code)));
}
void ZK_Renderer_Options::set_pixel_aspect(float value) { pixel_aspect_option->set(ZK_Option_Value(value)); }
void ZK_Renderer_Options::set_supports_complex_clip(bool value) {
    supports_complex_clip_option->set(ZK_Option_Value(value));
}
void ZK_Renderer_Options::set_window_origin(ZK_Int_XY value) {
    window_origin_option->set(ZK_Option_Value(value.x, value.y));
}
void ZK_Renderer_Options::set_window_size(ZK_Int_XY value) {
    window_size_option->set(ZK_Option_Value(value.x, value.y));
}

ZK_Int_Rectangle ZK_Renderer_Options::window_extent() const noexcept {
    // The edges come in the order left, right, bottom, top. Origin (10, 20) with size (100, 50)
    // gives 10, 109, 20, 69.
    ZK_Int_XY const origin = window_origin(), size = window_size();
    return {origin.x, last_of(origin.x, size.x), origin.y, last_of(origin.y, size.y)};
}

void ZK_Renderer_Options::set_window_extent(ZK_Int_Rectangle const& extent) {
    using zorvi::detail::saturating_add, zorvi::detail::saturating_subtract;
    // Reverses window_extent: edges 10 and 109 give an origin of 10 and a size of 109 - 10 + 1 =
    // 100. The origin is taken from the left and bottom edges.
    set_window_origin({extent.left, extent.bottom});
    set_window_size({saturating_add(saturating_subtract(extent.right, extent.left), 1),
                     saturating_add(saturating_subtract(extent.top, extent.bottom), 1)});
}

ZK_Int_Rectangle ZK_Renderer_Options::local_extent() const noexcept {
    // The same size as the window, but counted from 0, so a width of 100 gives the edges 0 and 99.
    ZK_Int_XY const size = window_size();
    return {0, last_of(0, size.x), 0, last_of(0, size.y)};
}

void ZK_Renderer_Options::checkit(ZK_Renderer_Options& parent) {
    bool const all_set = window_origin_option->explicitly_set && window_size_option->explicitly_set &&
                         parent.window_origin_option->explicitly_set && parent.window_size_option->explicitly_set;
    // Unless both windows have an explicit origin and size there is nothing reliable to compare,
    // and the child's window stays as it is.
    if (!all_set)
        return;
    ZK_Int_Rectangle const mine = window_extent(), bounds = parent.window_extent();
    // Edges are clamped one by one. Within parent edges 0 to 99, a child at 50 to 149 becomes 50
    // to 99 with size 50, while one at 120 to 150 lies wholly outside and shrinks to the single
    // pixel 99.
    set_window_extent(
        {clamp_into(mine.left, bounds.left, bounds.right), clamp_into(mine.right, bounds.left, bounds.right),
         clamp_into(mine.bottom, bounds.bottom, bounds.top), clamp_into(mine.top, bounds.bottom, bounds.top)});
}

bool ZK_Renderer_Options::optimize(ZK_Renderer_Options& child) {
    if (!child.palette_option->explicitly_set)
        return false;
    // Merging into a copy means that a conflict returns false with both palettes unchanged.
    ZK_Palette merged = palette();
    if (!merged.install(child.palette()))
        return false;
    ZK_Option_Value const shared(merged);
    child.palette_option->set(shared);
    // The child now holds a shared value and not a request of its own. The flag on this side is
    // left alone, since the device uses it to tell that its palette must be shown.
    child.palette_option->explicitly_set = false;
    palette_option->set(shared);
    return true;
}

// These handles are defined with Local scope, unlike the renderer options above, which are Global.
ZK_Device_Options::ZK_Device_Options(ZK_Option_Table& table)
    : window_id_option(append(table, L"Window ID", ZK_Option_Enum::Local, ZK_Option_Value(no_handle))),
      context_id_option(append(table, L"Context ID", ZK_Option_Enum::Local, ZK_Option_Value(no_handle))),
      colormap_id_option(append(table, L"Colormap ID", ZK_Option_Enum::Local, ZK_Option_Value(no_handle))) {}

void ZK_Device_Options::set_window_id(void const* id) { window_id_option->set(ZK_Option_Value(id)); }
void ZK_Device_Options::set_context_id(void const* id) { context_id_option->set(ZK_Option_Value(id)); }
void ZK_Device_Options::set_colormap_id(void const* id) { colormap_id_option->set(ZK_Option_Value(id)); }
