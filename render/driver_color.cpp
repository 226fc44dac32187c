/*
 * Fills the three related fields of a driver colour: the requested colour, a palette index and the
 * colour the palette shows at that index. The setters start from a colour, from a colour with a
 * known index, or from an index alone, and they read the palette from the current options of the
 * renderer passed in.
 */
#include <zorvi/render/driver_color.h>
#include <zorvi/render/renderer.h>

namespace {

constexpr ZK_RGB32 transparent_black(0, 0, 0, 0);

// The colour that palette entry `index` of the renderer's "Palette" shows; transparent black without a renderer or
// for an index outside the palette.
ZK_RGB32 palette_color(int index, ZK_Renderer_Data const* renderer) {
    if (!renderer || index < 0 || index >= ZK_Palette_Data::entry_count)
        return transparent_black;
    ZK_Palette const& palette = renderer->current_renderer_options.palette();
    return palette ? palette->entries[index].color : transparent_black;
}

} // namespace

void ZK_Driver_Color::set_rgb(ZK_RGB32 color, ZK_Renderer_Data const* renderer, bool exact) {
    rgb = color;
    mapped_rgb = color;
    index = no_index;
    if (!renderer || !renderer->current_renderer_options.palette())
        return;
    ZK_Palette const& palette = renderer->current_renderer_options.palette();
    index = palette.closest_match(color, exact);
    // closest_match gives -1 when no entry is found; index then keeps -1 and mapped_rgb stays the
    // requested colour.
    if (index >= 0 && index < ZK_Palette_Data::entry_count)
        mapped_rgb = palette->entries[index].color;
}

// The index is stored unchecked; outside the palette, mapped_rgb becomes transparent black while
// rgb keeps the caller's colour.
void ZK_Driver_Color::set_rgb(ZK_RGB32 color, int palette_index, ZK_Renderer_Data const* renderer) {
    rgb = color;
    index = palette_index;
    mapped_rgb = palette_color(palette_index, renderer);
}

void ZK_Driver_Color::set_index(int palette_index, ZK_Renderer_Data const* renderer) {
    index = palette_index;
    rgb = palette_color(palette_index, renderer);
    mapped_rgb = rgb;
}
