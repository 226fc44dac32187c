#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>

#include <cstdint>

class ZK_Renderer_Data;

// A colour as requested and as the renderer's device shows it, matched in the renderer's "Palette" when it is set.
struct ZORVI_API ZK_Driver_Color {
    enum : std::int32_t { no_index = -1 };

    // `rgb` itself, or the nearest palette entry in use. Without a renderer, or with no entry in use, the index is
    // -1 and the mapped colour is `rgb`.
    void set_rgb(ZK_RGB32 color, ZK_Renderer_Data const* renderer, bool exact = false);

    // `rgb` shown as palette entry `palette_index`, which is kept as given. Without a renderer, or for an index
    // outside the palette, the mapped colour is transparent black.
    void set_rgb(ZK_RGB32 color, int palette_index, ZK_Renderer_Data const* renderer);

    // The colour of palette entry `palette_index`, which is kept as given; transparent black without a renderer or
    // for an index outside the palette.
    void set_index(int palette_index, ZK_Renderer_Data const* renderer);

    bool operator==(ZK_Driver_Color const&) const = default;

    ZK_RGB32 rgb;
    std::int32_t index;
    ZK_RGB32 mapped_rgb;
};
