#include <zorvi/math/numeric.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/standard_routines.h>
#include <zorvi/render/transform.h>
#include <zorvi/shading/image.h>

namespace {

// The advanced-options word of a rendition that shows a frame buffer.
constexpr std::uint32_t frame_buffer_display = 1U << 2;

bool overlaps(ZK_Int_Rectangle const& a, ZK_Int_Rectangle const& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

} // namespace

void ZR_Standard_Create_Frame_Buffer(ZK_Renderer_Data const*, int width, int height, ZK_Image_Format const* format,
                                     ZK_Shared_Image* output) {
    if (!format || !output)
        return;
    ZK_Shared_Image const buffer(width, height, *format, 0, nullptr, false);
    *output = buffer;
}

// Buffer column x offset and row y offset (from the top) land on p1; only the rectangle from p1 to p2, within the
// window, is drawn.
void ZR_Standard_Display_Frame_Buffer(ZK_Renderer_Data const* renderer, ZK_DCI_Point const* first,
                                      ZK_DCI_Point const* second, ZK_Shared_Image const* buffer, int x_offset,
                                      int y_offset) {
    if (!renderer || !first || !second || !buffer || !*buffer)
        return;
    ZK_Rendition rendition(renderer);
    ZK_Int_Rectangle const area{first->x, second->x, second->y, first->y};
    // A rectangle that misses the window, or is turned inside out, shows nothing.
    if (area.left > area.right || area.bottom > area.top || !overlaps(area, rendition->transform->hard_clip))
        return;
    rendition.set_hard_clip(area, false);
    if (rendition->transform->depth_buffer)
        rendition.modify_transform().depth_buffer = false;
    if (rendition->misc->advanced_options.flags != frame_buffer_display)
        rendition.modify_misc().advanced_options.flags = frame_buffer_display;
    ZK_DCI_Point const anchor{zorvi::detail::saturating_subtract(first->x, x_offset),
                              zorvi::detail::saturating_add(first->y, y_offset), 0};
    renderer->call<ZK_Action_Id::draw_2di_image>(&rendition, &anchor, buffer);
}
