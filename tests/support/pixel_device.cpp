/*
 * Draws RGB32 and Index8 blocks into a frame in memory that tests can read back. The constructor
 * registers two static routines as actions; each casts the renderer it receives back to the
 * device, logs the block and has `write_block` visit its pixels. They see a const device, so what
 * they change is mutable.
 */
#include "support/pixel_device.h"

#include <zorvi/render/action.h>

namespace support {

Pixel_Device::Pixel_Device(int frame_width, int frame_height, ZK_Color_System system)
    : width(frame_width), height(frame_height) {
    current_renderer_options.set_window_origin({0, 0});
    current_renderer_options.set_window_size({frame_width, frame_height});
    current_renderer_options.set_color_system(system);
    set_action<ZK_Action_Id::draw_dci_rgb32_image>(draw_rgb32);
    set_action<ZK_Action_Id::draw_dci_index8_image>(draw_index8);
    clear();
}

void Pixel_Device::clear() {
    std::size_t const size = static_cast<std::size_t>(width) * height;
    colors.assign(size, ZK_RGB32(0, 0, 0, 0));
    indices.assign(size, 0);
    counts.assign(size, 0);
    depths.assign(size, 0);
    rows.clear();
    outside = 0;
}

// Both corners are included, and y falls from `first` to `second`. `write` gets the frame index,
// the row k and the column i, for pixels inside the frame only.
template <class Write>
void Pixel_Device::write_block(ZK_DCI_Point const& first, ZK_DCI_Point const& second, Write write) const {
    int const w = second.x - first.x + 1;
    for (int k = 0; first.y - k >= second.y; ++k) {
        int const y = first.y - k;
        for (int i = 0; i < w; ++i) {
            int const x = first.x + i;
            if (!inside(x, y)) {
                ++outside;
                continue;
            }
            // Depths 0 and 100 over w = 4 give 0, 25, 50, 75. The 64-bit difference cannot
            // overflow.
            std::int64_t const z = first.z + (std::int64_t{second.z} - first.z) * i / w;
            ++counts[index(x, y)];
            depths[index(x, y)] = static_cast<int>(z);
            write(index(x, y), k, i);
        }
    }
}

void Pixel_Device::draw_rgb32(ZK_Renderer_Data const* renderer, ZK_Rendition const*, ZK_DCI_Point const* first,
                              ZK_DCI_Point const* second, int row_step, ZK_RGB32 const* pixels, int resolution,
                              ZK_Packing const* packing) {
    auto const& device = *static_cast<Pixel_Device const*>(renderer);
    device.rows.push_back({*first, *second, row_step, resolution, packing->code});
    auto const* bytes = reinterpret_cast<unsigned char const*>(pixels);
    device.write_block(*first, *second, [&](std::size_t at, int k, int i) {
        // `row_step` counts bytes, so it is applied before the pointer becomes one to pixels.
        device.colors[at] = reinterpret_cast<ZK_RGB32 const*>(bytes + static_cast<std::ptrdiff_t>(k) * row_step)[i];
    });
}

void Pixel_Device::draw_index8(ZK_Renderer_Data const* renderer, ZK_Rendition const*, ZK_DCI_Point const* first,
                               ZK_DCI_Point const* second, int row_step, unsigned char const* pixels) {
    auto const& device = *static_cast<Pixel_Device const*>(renderer);
    // This routine receives no resolution or packing, so both are logged as 0.
    device.rows.push_back({*first, *second, row_step, 0, 0});
    device.write_block(*first, *second, [&](std::size_t at, int k, int i) {
        device.indices[at] = pixels[static_cast<std::ptrdiff_t>(k) * row_step + i];
    });
}

} // namespace support
