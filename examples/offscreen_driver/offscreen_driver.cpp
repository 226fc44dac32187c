// A driver that keeps its frame in memory: the least a device must do to show what the library draws. It takes over
// three actions: the RGB32 image action, which writes rows of pixels into the frame, and the two clears. Every other
// action keeps its standard routine, which ends in those three.

#include "offscreen_driver.h"

#include <zorvi/core/loader.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/standard_routines.h>

#include <cstdint>
#include <limits>
#include <vector>

#if defined(_WIN32)
#define OFFSCREEN_EXPORT extern "C" __declspec(dllexport)
#else
#define OFFSCREEN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

ZORVI_MODULE_VERSION(10, 1, "");

namespace {

constexpr int depth_bits = 24;
constexpr std::uint32_t farthest = std::numeric_limits<std::uint32_t>::max();

class Offscreen_Device final : public ZK_Device_Data {
public:
    Offscreen_Device(int frame_width, int frame_height, bool with_depth)
        : width(frame_width), height(frame_height),
          pixels(std::size_t(frame_width) * std::size_t(frame_height), ZK_RGB32(255, 255, 255)) {
        current_renderer_options.set_window_origin({0, 0});
        current_renderer_options.set_window_size({frame_width, frame_height});
        current_renderer_options.set_color_system(ZK_Color_System::rgb32);
        if (with_depth) {
            current_renderer_options.set_buffer_depth(depth_bits);
            depth.assign(pixels.size(), farthest);
        }
        remember_pixel_form();
        set_action<ZK_Action_Id::draw_dci_rgb32_image>(draw_rows);
        set_action<ZK_Action_Id::clear_drawing_buffer>(clear_frame);
        set_action<ZK_Action_Id::clear_z_buffer>(clear_depth);
    }

    // The form of this frame's pixels, read again whenever the options may have changed.
    int establish_configuration() override {
        remember_pixel_form();
        return 0;
    }
    void begin_picture(ZK_Document_Info*) override {}
    void end_picture() override {}
    void update(ZK_Int_Rectangle const&) override {}
    void realize_palette() override {}

    int const width;
    int const height;
    std::vector<ZK_RGB32> pixels; // row 0 is the top row of the window
    std::vector<std::uint32_t> depth;
    ZK_Packing packing_order;
    int color_resolution = 0;

private:
    static Offscreen_Device& of(ZK_Renderer_Data const* renderer) {
        return const_cast<Offscreen_Device&>(static_cast<Offscreen_Device const&>(*renderer));
    }

    void remember_pixel_form() {
        packing_order = current_renderer_options.packing_order();
        color_resolution = current_renderer_options.color_resolution();
    }

    bool native(ZK_Rendition const* rendition, int resolution, ZK_Packing const& packing) const {
        return packing == packing_order && resolution == color_resolution && !(*rendition)->transform->complex_clip;
    }

    // A block from `first` (top left) to `second` (bottom right), `row_step` bytes a row. The depth runs along each
    // row from first.z to second.z, the depth of the column after the last; a pixel is kept where it is not farther
    // than what the frame holds.
    static void draw_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* first,
                          ZK_DCI_Point const* second, int row_step, ZK_RGB32 const* block, int resolution,
                          ZK_Packing const* packing) {
        Offscreen_Device& device = of(renderer);
        if (!device.native(rendition, resolution, *packing)) {
            // The standard routine brings the block into this device's form and sends it back here.
            ZR_Standard_Draw_DCI_RGB32_Image(renderer, rendition, first, second, row_step, block, resolution, packing);
            return;
        }
        std::int64_t const columns = std::int64_t{second->x} - first->x + 1;
        for (int y = first->y, k = 0; y >= second->y; --y, ++k) {
            auto const* row = reinterpret_cast<ZK_RGB32 const*>(reinterpret_cast<unsigned char const*>(block) +
                                                                std::int64_t{k} * row_step);
            device.put_row(first->x, y, columns, row, first->z, second->z);
        }
    }

    // Column i of the row takes the depth z0 + (z1 - z0) i / columns, truncated, stepped without a division.
    void put_row(std::int64_t x0, int y, std::int64_t columns, ZK_RGB32 const* row, std::int64_t z0, std::int64_t z1) {
        if (y < 0 || y >= height)
            return;
        std::int64_t const first = std::max<std::int64_t>(x0, 0);
        std::int64_t const last = std::min<std::int64_t>(x0 + columns, width);
        if (first >= last)
            return;
        std::size_t const top_row = std::size_t(height - 1 - y) * std::size_t(width);
        if (depth.empty()) {
            std::copy(row + (first - x0), row + (last - x0), pixels.begin() + std::ptrdiff_t(top_row + first));
            return;
        }
        std::int64_t const span = z1 - z0;
        std::int64_t const magnitude = span < 0 ? -span : span;
        std::int64_t const sign = span < 0 ? -1 : 1;
        std::int64_t const step = magnitude / columns;
        std::int64_t const carry = magnitude % columns;
        std::int64_t quotient = magnitude * (first - x0) / columns;
        std::int64_t remainder = magnitude * (first - x0) % columns;
        for (std::int64_t x = first; x < last; ++x) {
            std::int64_t const z = z0 + sign * quotient;
            std::uint32_t const d = z < 0 ? 0 : z > farthest ? farthest : static_cast<std::uint32_t>(z);
            std::size_t const at = top_row + std::size_t(x);
            if (d <= depth[at]) {
                depth[at] = d;
                pixels[at] = row[x - x0];
            }
            quotient += step;
            remainder += carry;
            if (remainder >= columns) {
                ++quotient;
                remainder -= columns;
            }
        }
    }

    static void clear_frame(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition) {
        Offscreen_Device& device = of(renderer);
        std::fill(device.pixels.begin(), device.pixels.end(), (*rendition)->color->background_color.rgb);
    }

    static void clear_depth(ZK_Renderer_Data const* renderer, ZK_Rendition const*) {
        Offscreen_Device& device = of(renderer);
        std::fill(device.depth.begin(), device.depth.end(), farthest);
    }
};

} // namespace

OFFSCREEN_EXPORT ZK_Device_Data* zorvi_offscreen_create(int width, int height, bool depth) {
    if (width <= 0 || height <= 0)
        return nullptr;
    return new Offscreen_Device(width, height, depth);
}

OFFSCREEN_EXPORT ZK_RGB32 const* zorvi_offscreen_pixels(ZK_Device_Data const* device) {
    return static_cast<Offscreen_Device const*>(device)->pixels.data();
}
